// Helpers of the console tests: the test child program and a redirection that records.
#pragma once

#include "TestSupport.h"
#include "console/Redirect.h"

#include <windows.h>

#include <mutex>
#include <string>

namespace consoletest
{
// The command line that runs the test child program (beside the test program) with args.
std::wstring ChildCommand(const wchar_t* args);

// Waits for condition, pumping this thread's messages; false after qvtest::Patient(timeoutMs).
template <typename F>
bool PumpUntil(F condition, DWORD timeoutMs = 15000)
{
    const ULONGLONG end = ::GetTickCount64() + qvtest::Patient(timeoutMs);
    while (!condition())
    {
        if (::GetTickCount64() > end)
            return false;
        // One message per look at the condition: a pane that posts to itself while output
        // waits keeps the queue from ever running dry.
        MSG msg;
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        else
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// Pumps this thread's messages for ms: for the checks that something does not come (a
// stopped child's late output, a notice to a window that is gone), which no wait can prove.
inline void PumpFor(DWORD ms)
{
    const ULONGLONG end = ::GetTickCount64() + ms;
    while (::GetTickCount64() < end)
    {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Keeps everything the child says and counts its ends.
class CRecordingRedirect : public CRedirect
{
public:
    ~CRecordingRedirect() override { StopProcess(); }

    std::wstring Output()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_output;
    }
    int Ends() const { return m_ends; }
    int Starts() const { return m_starts; }
    DWORD EndThread() const { return m_endThread; }
    bool WaitForOutput(const wchar_t* text, DWORD timeoutMs = 15000)
    {
        return PumpUntil([&] { return Output().find(text) != std::wstring::npos; }, timeoutMs);
    }
    bool WaitForEnd(DWORD timeoutMs = 15000)
    {
        return PumpUntil([&] { return m_ends > 0; }, timeoutMs);
    }

protected:
    void OnProcessStarted(LPCWSTR) override { ++m_starts; }
    void OnProcessOutput(const std::wstring& text) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_output += text;
    }
    void OnProcessEnded() override
    {
        m_endThread = ::GetCurrentThreadId();
        ++m_ends;
    }

private:
    std::mutex m_lock;
    std::wstring m_output;
    std::atomic<int> m_ends{0};
    std::atomic<int> m_starts{0};
    std::atomic<DWORD> m_endThread{0};
};
} // namespace consoletest
