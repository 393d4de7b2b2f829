// The main frame's status bar: its ten panes, the words of the key panes through the
// language pack, and the pane tips that follow the panes.
#include "AppTestSupport.h"

#include "app/StatusBarEx.h"
#include "framework/res/FrameworkRes.h"
#include "res/resource.h"

#include <commctrl.h>

namespace apptest
{
namespace
{
// Compares what the status bar reports about its panes with what its tool tip control holds for
// them. In these tests the tool of a pane has the pane's index plus one as its id, so pane 9 is
// tool 10. ToolRect and PaneRect ask the two controls separately, which shows whether a tip still
// lies over its pane. The language pack below is written to a file by the one test that builds the
// frame a second time.
const char kPack[] = "[INFO]\r\nLanguageID=1031\r\nLanguage=Deutsch\r\n"
                     "[STRINGTABLE]\r\nID59140=\xC3\x9c" "BR\r\nID33041=Uhrzeit\r\n";

CRect ToolRect(CStatusBarEx& bar, UINT_PTR tool)
{
    TTTOOLINFOW info{};
    EXPECT_TRUE(bar.GetToolTip().GetToolInfo(info, &bar, tool));
    return CRect(info.rect);
}

CString ToolText(CStatusBarEx& bar, UINT_PTR tool)
{
    // The buffer starts zeroed, so a tool without text gives an empty string.
    wchar_t text[256] = {};
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = bar.m_hWnd;
    info.uId = tool;
    info.lpszText = text;
    bar.GetToolTip().SendMessage(TTM_GETTEXTW, _countof(text), reinterpret_cast<LPARAM>(&info));
    return text;
}

CRect PaneRect(CStatusBarEx& bar, int index)
{
    CRect rect;
    bar.SendMessage(SB_GETRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
}
}

class StatusBarExTest : public ShellTest
{
protected:
    // Asked for anew on each call, because a test may replace the frame and a kept reference would
    // then dangle.
    CStatusBarEx& Bar() { return Frame()->GetStatusBar(); }
};

TEST_F(StatusBarExTest, HasTenPanesInOrderWithTheTipsOfTheTimes)
{
    const UINT expected[] = {0, 33017, 33257, 33016, 59140, 59137, 59138, 59139, 33040, 33039};
    ASSERT_EQ(static_cast<int>(_countof(expected)), Bar().GetCount());
    for (int i = 0; i < Bar().GetCount(); ++i)
        EXPECT_EQ(expected[i], Bar().GetItemID(i)) << i;
    EXPECT_EQ(CString(L"OVR"), Bar().GetPaneText(4));
    EXPECT_EQ(CString(L"SCRL"), Bar().GetPaneText(7));
    // The position pane is as wide as its string of 78 spaces: wider than the clock's.
    EXPECT_GT(Bar().GetPaneWidth(1), Bar().GetPaneWidth(9));
    EXPECT_EQ(static_cast<UINT>(IDS_TIP_CLOCK), Bar().GetPaneTip(9));
    EXPECT_EQ(static_cast<UINT>(IDS_TIP_ELAPSED), Bar().GetPaneTip(8));
    EXPECT_EQ(CString(L"Current Time"), ToolText(Bar(), 10));
    // Just the two panes of the times have a tip at the start.
    EXPECT_EQ(2, Bar().GetToolTip().GetToolCount());
}

TEST_F(StatusBarExTest, KeyPanesSpeakTheLanguageOfThePack)
{
    ASSERT_TRUE(::CreateDirectoryW(dir / L"lang", nullptr));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"lang\\German.lng", kPack));
    app.SetLanguageFolder(dir / L"lang", L"*.lng");
    ASSERT_TRUE(app.SetLanguage(1031));
    CMainFrame* old = Frame();
    // Cleared first, so that the old frame is no longer the application's main window when it is
    // destroyed.
    app.m_pMainWnd = nullptr;
    old->DestroyWindow();
    // The new frame is built with the pack already chosen, so its panes are made with the pack's
    // words.
    ASSERT_TRUE(app.CreateMainFrame(dir / L"CommandBars"));

    // The bytes C3 9C in the pack are UTF-8 for U+00DC. The literal is split after them because
    // the B would be read as another hex digit.
    EXPECT_EQ(CString(L"\u00DCBR"), Bar().GetPaneText(4));
    // The pack has no entry for 59137, so the built-in word stays.
    EXPECT_EQ(CString(L"CAP"), Bar().GetPaneText(5));
    EXPECT_EQ(CString(L"Uhrzeit"), ToolText(Bar(), 10));
}

TEST_F(StatusBarExTest, ATipSetTwiceIsOneToolWithTheSecondText)
{
    const int before = Bar().GetToolTip().GetToolCount();
    Bar().SetPaneTip(2, IDS_TIP_CLOCK);
    Bar().SetPaneTip(2, IDS_TIP_ELAPSED);
    // One tool more, not two: the second call changes the text of the tool that the first one
    // added.
    EXPECT_EQ(before + 1, Bar().GetToolTip().GetToolCount());
    EXPECT_EQ(CString(L"Elapsed time since the file was opened"), ToolText(Bar(), 3));
    EXPECT_EQ(PaneRect(Bar(), 2), ToolRect(Bar(), 3));

    // A tip of 0 takes the tool away again.
    Bar().SetPaneTip(2, 0);
    EXPECT_EQ(before, Bar().GetToolTip().GetToolCount());
    EXPECT_EQ(0u, Bar().GetPaneTip(2));

    // Past the last pane nothing happens.
    Bar().SetPaneTip(10, IDS_TIP_CLOCK);
    Bar().SetPaneTip(-1, IDS_TIP_CLOCK);
    EXPECT_EQ(before, Bar().GetToolTip().GetToolCount());
    // An index outside 0 to 9 reads as 0, just like a pane without a tip.
    EXPECT_EQ(0u, Bar().GetPaneTip(10));
}

TEST_F(StatusBarExTest, TheClockTipCoversItsPaneAfterAResize)
{
    Frame()->SetWindowPos(nullptr, 0, 0, 900, 500, SWP_NOZORDER | SWP_NOACTIVATE);
    Frame()->RecalcLayout();
    const CRect wide = PaneRect(Bar(), 9);
    EXPECT_EQ(wide, ToolRect(Bar(), 10));

    Frame()->SetWindowPos(nullptr, 0, 0, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE);
    Frame()->RecalcLayout();
    const CRect narrow = PaneRect(Bar(), 9);
    // Proves that the pane really changed; otherwise a tip rectangle that is never updated would
    // pass the next check too.
    EXPECT_NE(wide, narrow);
    EXPECT_EQ(narrow, ToolRect(Bar(), 10));
    EXPECT_EQ(PaneRect(Bar(), 8), ToolRect(Bar(), 9));
}
}
