// The test programs' wait for a window a timer looks for (TestSupport.h); apart from the
// rest of the support, which the benchmarks also build, as it reports a failure to googletest.
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace qvtest
{
namespace
{
void LookFor(std::function<HWND()> find, std::function<void(HWND)> act, ULONGLONG end)
{
    if (HWND found = find())
    {
        act(found);
        return;
    }
    if (::GetTickCount64() >= end)
    {
        ADD_FAILURE() << "the window the test waited for did not come";
        return;
    }
    After(20, [find = std::move(find), act = std::move(act), end]() mutable { LookFor(std::move(find), std::move(act), end); });
}
}

void WhenFound(std::function<HWND()> find, std::function<void(HWND)> act, DWORD ms)
{
    const ULONGLONG end = ::GetTickCount64() + Patient(ms);
    After(0, [find = std::move(find), act = std::move(act), end]() mutable { LookFor(std::move(find), std::move(act), end); });
}
}
