// The real program under Wine, driven by messages: the "Window List" closes a selected
// window, Always On Top makes the main window topmost, and in tray mode a minimised window
// goes out of sight until the tray icon is clicked.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "core/RegKeyEx.h"

#include <gtest/gtest.h>

namespace
{
const UINT kWindowList = 33030;
const UINT kAlwaysOnTop = 32873;
const int kWindowListEntries = 9150;
const int kCloseWindow = 9153;
const UINT kTrayNotify = 0x0DD8;

void PostClick(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

using qvtest::WaitFor;
using qvtest::WaitForReport;

class WindowEndToEndTest : public testing::Test
{
protected:
    WindowEndToEndTest() { qvtest::ClearProgramState(); }
    ~WindowEndToEndTest() override { qvtest::ClearProgramState(); }

    qvtest::ScratchDir dir;
};
}

TEST_F(WindowEndToEndTest, WindowListClosesTheSelectedWindowAndAlwaysOnTopMakesTheWindowTopmost)
{
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"a.txt", "alpha\r\n"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"b.txt", "beta\r\n"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"a.txt b.txt", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);

    ::PostMessageW(window, WM_COMMAND, kWindowList, 0);
    HWND dialog = qvtest::WaitForDialogOf(program.ProcessId(), L"Window List", 15000);
    ASSERT_NE(nullptr, dialog);
    HWND list = ::GetDlgItem(dialog, kWindowListEntries);
    ASSERT_EQ(2, ::SendMessageW(list, LB_GETCOUNT, 0, 0));
    ::SendMessageW(list, LB_SETSEL, FALSE, -1);
    ::SendMessageW(list, LB_SETSEL, TRUE, 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kWindowListEntries, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    PostClick(dialog, kCloseWindow);
    EXPECT_TRUE(WaitFor([list] { return ::SendMessageW(list, LB_GETCOUNT, 0, 0) == 1; }));
    PostClick(dialog, IDOK);
    EXPECT_TRUE(WaitFor([dialog] { return !::IsWindow(dialog); }));
    EXPECT_TRUE(WaitForReport(program, [](const qvtest::ProbeReport& report) {
        return report.complete && report.OfKind(L"document").size() == 1;
    }));

    // Wine keeps a window that owns tooltips out of the topmost band once it exists: the
    // frame takes the state at once and the style from the next start on (Windows moves it
    // at once as well).
    ::PostMessageW(window, WM_COMMAND, kAlwaysOnTop, 0);
    EXPECT_TRUE(WaitForReport(program, [](const qvtest::ProbeReport& report) {
        return report.Find(L"frame", L"alwaysontop", L"1") != nullptr;
    }));
    EXPECT_EQ(1, ReadRegDword(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey, L"KeepWindowVisible", -1));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit(30000));

    qvtest::QuilvernProcess again;
    ASSERT_TRUE(again.Start(L"", dir.Path()));
    window = again.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_NE(nullptr, again.Probe().Find(L"frame", L"topmost", L"1"));
    again.Close();
    EXPECT_EQ(0, again.WaitForExit(30000));
}

TEST_F(WindowEndToEndTest, InTrayModeMinimisingHidesTheWindowAndTheTrayClickShowsIt)
{
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey, L"ShowTrayIcon", 1));
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey, L"HideOnMinimize", 1));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(::IsWindowVisible(window));

    // Where the shell offers no notification area (Wine without a desktop) the icon cannot
    // show: the window then only minimises, never out of reach.
    const bool trayShown = program.Probe().Find(L"frame", L"tray", L"1") != nullptr;
    ::ShowWindowAsync(window, SW_MINIMIZE);
    EXPECT_TRUE(WaitFor([window, trayShown] {
        const bool visible = ::IsWindowVisible(window) != FALSE;
        return (::IsIconic(window) || !visible) && visible == !trayShown;
    }));
    EXPECT_EQ(!trayShown, ::IsWindowVisible(window) != FALSE);
    ::SendMessageW(window, kTrayNotify, 0, WM_LBUTTONUP);
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_FALSE(::IsIconic(window));

    program.Close();
    EXPECT_EQ(0, program.WaitForExit(30000));
}
