// Openers registered with the probe: the main frame answers their message only while the
// probe is active, and runs the opener after the sender got its answer.
#include "AppTestSupport.h"

#include "app/MainFrame.h"
#include "app/Probe.h"

#include <vector>

namespace apptest
{
namespace
{
// Sets the probe's variable for the life of the object and takes it away afterwards.
class ScopedProbeFile
{
public:
    explicit ScopedProbeFile(const CString& path) { ::SetEnvironmentVariableW(kProbeFileVariable, path); }
    ~ScopedProbeFile() { ::SetEnvironmentVariableW(kProbeFileVariable, nullptr); }
};

void PumpWaiting()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}
}

class ProbeOpenerTest : public ShellTest
{
};

TEST_F(ProbeOpenerTest, RunsTheOpenerAfterAnsweringOnlyWhileTheProbeIsActive)
{
    std::vector<std::pair<WPARAM, LPARAM>> calls;
    bool ranInsideSend = false;
    bool sending = false;
    AddProbeOpener(L"QuilvernProbeTestOpener", [&](WPARAM wParam, LPARAM lParam) {
        ranInsideSend = ranInsideSend || sending;
        calls.emplace_back(wParam, lParam);
    });
    const UINT message = ::RegisterWindowMessageW(L"QuilvernProbeTestOpener");
    HWND frame = Frame()->GetSafeHwnd();

    // Without the probe the message is refused and nothing runs.
    EXPECT_EQ(0, ::SendMessageW(frame, message, 7, 8));
    PumpWaiting();
    EXPECT_TRUE(calls.empty());

    ScopedProbeFile probe(dir / L"probe.txt");
    sending = true;
    EXPECT_EQ(1, ::SendMessageW(frame, message, 7, 8));
    EXPECT_EQ(1, ::SendMessageW(frame, message, 9, 10));
    sending = false;
    EXPECT_TRUE(calls.empty());
    PumpWaiting();
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(7u, calls[0].first);
    EXPECT_EQ(8, calls[0].second);
    EXPECT_EQ(9u, calls[1].first);
    EXPECT_FALSE(ranInsideSend);

    // A registered message nobody opens for passes through untouched.
    EXPECT_EQ(0, ::SendMessageW(frame, ::RegisterWindowMessageW(L"QuilvernProbeNobody"), 1, 1));
    AddProbeOpener(L"QuilvernProbeTestOpener", [](WPARAM, LPARAM) {});
}
}
