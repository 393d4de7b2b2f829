// The real program under Wine with its HTML windows: the About box's HTML statics (the name and
// version in the white band, the home page as a link) and the update balloon shown at the tray
// icon, whose message link reaches the main frame.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using qvtest::ProbeReport;

// Program state is cleared both before and after each test, so settings left by an earlier run
// cannot change what a test sees, and none are left behind for the next.
class HtmlWindowsEndToEndTest : public testing::Test
{
protected:
    HtmlWindowsEndToEndTest() { qvtest::ClearProgramState(); }
    ~HtmlWindowsEndToEndTest() override { qvtest::ClearProgramState(); }
};

// Reads "left,top,right,bottom" as the probe writes it: "10,20,110,40" gives a width of 100 and a
// height of 20. The rectangle starts zeroed, so fields that cannot be read stay 0 and an empty
// text gives an empty area.
RECT ParseWindowRect(const CString& text)
{
    RECT rect = {};
    swscanf_s(text, L"%ld,%ld,%ld,%ld", &rect.left, &rect.top, &rect.right, &rect.bottom);
    return rect;
}
}

TEST_F(HtmlWindowsEndToEndTest, AboutBoxShowsItsHtmlStatics)
{
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L""));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    ::PostMessageW(window, WM_COMMAND, 57664, 0);
    // The command is posted, not sent, so the test runs on while the box is open and has to wait
    // for its window to appear.
    HWND about = qvtest::WaitForDialogOf(program.ProcessId(), L"About Quilvern", 10000);
    ASSERT_NE(nullptr, about);

    const ProbeReport report = qvtest::WaitForMatchingReport(program, [](const ProbeReport& r) {
        return r.OfKind(L"htmlstatic").size() == 3;
    });
    const qvtest::ProbeRecord* title = report.Find(L"htmlstatic", L"id", L"1455");
    ASSERT_NE(nullptr, title);
    // Find gives the position of the match, so 0 means the text begins with this markup; -1 would
    // mean it is absent.
    EXPECT_EQ(0, title->Get(L"text").Find(L"<b><font color=\"#000000\" size=\"+5\">Quilvern</font><br>"));
    EXPECT_EQ(CString(L"1"), title->Get(L"renders"));
    const qvtest::ProbeRecord* band = report.Find(L"htmlstatic", L"id", L"1636");
    ASSERT_NE(nullptr, band);
    EXPECT_EQ(CString(L"<br>"), band->Get(L"text"));
    const qvtest::ProbeRecord* link = report.Find(L"htmlstatic", L"id", L"1638");
    ASSERT_NE(nullptr, link);
    const CString links = link->Get(L"links");
    // The field reads "left,top,right,bottom=target". Splitting at the first equals sign keeps any
    // later one inside the address, and a position above 0 means there is something before it to
    // parse as the area.
    const int equals = links.Find(L'=');
    ASSERT_GT(equals, 0) << CStringA(links).GetString();
    EXPECT_EQ(CString(L"https://www.brasmoor.com/quilvern/"), links.Mid(equals + 1));
    const RECT area = ParseWindowRect(links.Left(equals));
    EXPECT_GT(area.right - area.left, 0);
    EXPECT_GT(area.bottom - area.top, 0);

    ::PostMessageW(about, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(about); }));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

TEST_F(HtmlWindowsEndToEndTest, UpdateBalloonShowsByTheTrayIconAndItsLinkReachesTheFrame)
{
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L""));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    // Registering the same name gives the same message number in both processes. Sending waits for
    // the frame's answer, which must be 1.
    ASSERT_EQ(1, ::SendMessageW(window, ::RegisterWindowMessageW(L"QuilvernProbeTip"), 0, 0));

    // The balloon may still be on its way to state 2, so reports are read until it gets there; the
    // check for an empty list must come first, as front() needs a record.
    const ProbeReport report = qvtest::WaitForMatchingReport(program, [](const ProbeReport& r) {
        return !r.OfKind(L"tip").empty() && r.OfKind(L"tip").front().Get(L"state") == L"2";
    });
    ASSERT_EQ(1u, report.OfKind(L"tip").size());
    const qvtest::ProbeRecord tip = report.OfKind(L"tip").front();
    EXPECT_EQ(CString(L"2"), tip.Get(L"state"));
    EXPECT_EQ(CString(L"1"), tip.Get(L"visible"));
    // Wine's tray has no toolbar of buttons and the null driver no screen to scan: the
    // locator answers 0 with its point in the bottom-right corner, where the balloon points.
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(CString(L"0"), tip.Get(L"result"));
    CString expectedPoint;
    // On a 1024 by 768 screen this is "990,758".
    expectedPoint.Format(L"%d,%d", width - 34, height - 10);
    EXPECT_EQ(expectedPoint, tip.Get(L"point"));
    const RECT rect = ParseWindowRect(tip.Get(L"rect"));
    EXPECT_LE(rect.right, width + 6); // the shadow may pass the edge by its offset
    EXPECT_LT(rect.top, height - 10);

    const std::vector<qvtest::ProbeRecord> links = report.OfKind(L"tiplink");
    ASSERT_EQ(1u, links.size());
    EXPECT_EQ(CString(L"install"), links[0].Get(L"target"));
    const RECT area = ParseWindowRect(links[0].Get(L"rect"));
    // The report gives the window handle as a decimal number, and a handle is valid across
    // processes, so the test can post to the window directly.
    HWND tipWindow = reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wtoi64(tip.Get(L"window"))));
    ASSERT_TRUE(::IsWindow(tipWindow));
    // Mouse messages carry client coordinates, so the link's area is used as reported, without
    // conversion. An area from 10 to 110 across is clicked at 60.
    const LPARAM at = MAKELPARAM((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    ::PostMessageW(tipWindow, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(tipWindow, WM_LBUTTONUP, 0, at);
    // One report must show both effects of the click: the frame has recorded the link's target and
    // the balloon is no longer visible.
    EXPECT_TRUE(qvtest::WaitForReport(program, [](const ProbeReport& r) {
        const qvtest::ProbeRecord* last = r.Find(L"balloonlink", L"last", L"install");
        const std::vector<qvtest::ProbeRecord> tips = r.OfKind(L"tip");
        return last && !tips.empty() && tips.front().Get(L"visible") == L"0";
    }));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}
