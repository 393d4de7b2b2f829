// End to end through the test MDI shell's editor mode: a fixture opens in an MDI child, keys
// go to the view through the application's message loop (accelerators first), and the
// caret, the selection and word wrap are read back from the view.
#include "ShellEditorTestSupport.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "framework/docview/MDIFrame.h"
#include "framework/ole/Clipboard.h"
#include "framework/ole/Ole.h"
#include "framework/win/CmdUI.h"
#include "res/resource.h"

#include <gtest/gtest.h>

TEST_F(ShellEditorTest, KeysMoveTheCaretAndExtendTheSelection)
{
    ASSERT_EQ(4, view->GetLineCount());
    EXPECT_EQ(CString(L"Courier New"), CString(view->GetViewFont().lfFaceName));
    EXPECT_EQ(STextColors()[STextColors::Background], view->m_colors[STextColors::Background]);

    Key(VK_DOWN);
    Key(VK_END); // the accelerator's end of the screen row
    EXPECT_EQ(CPoint(25, 1), view->GetCaretTextPos());
    Key(VK_HOME); // begin of the screen row: smart home on an unwrapped line
    EXPECT_EQ(CPoint(4, 1), view->GetCaretTextPos());
    Key(VK_RIGHT, false, true);
    Key(VK_RIGHT, true, true);
    EXPECT_EQ(CPoint(18, 1), view->GetCaretTextPos());
    EXPECT_EQ(CString(L"line "), Selected());
    Key(VK_LEFT, true);
    EXPECT_EQ(CString(L"line"), Selected());
    Key(VK_HOME, true, true);
    EXPECT_EQ(CPoint(0, 0), view->GetCaretTextPos());
    EXPECT_EQ(CString(L"Quilvern shell fixture\r\n    indented "), Selected());
    Key(VK_END, false, true); // Ctrl+End through the accelerator
    EXPECT_EQ(CPoint(4, 3), view->GetCaretTextPos());
    EXPECT_FALSE(view->IsSelection());
    Key('A', false, true);
    EXPECT_EQ(CPoint(4, 3), view->GetCaretTextPos());
    EXPECT_TRUE(view->IsSelection());
    EXPECT_EQ(doc->GetTextBuffer(), view->GetTextBuffer());
}

TEST_F(ShellEditorTest, WordWrapCommandSentToTheFrameSwitchesTheActiveView)
{
    ASSERT_EQ(1, view->GetRowCount(2));
    frame->SendMessage(WM_COMMAND, ID_VIEW_WORD_WRAP);
    Pump();
    EXPECT_TRUE(view->GetWordWrap());
    EXPECT_GT(view->GetRowCount(2), 1);
    EXPECT_EQ(view->GetLineCount() - 1 + view->GetRowCount(2), view->GetScreenRowCount());

    CTestCmdUI ui;
    ui.m_nID = ID_VIEW_WORD_WRAP;
    ASSERT_TRUE(frame->OnCmdMsg(ID_VIEW_WORD_WRAP, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_EQ(1, ui.m_nCheck);

    // End on a wrapped line stops at the end of the screen row.
    view->GoToTextPos(2, 0);
    Key(VK_END);
    const int firstRowEnd = view->GetRowLength(2, 0) - 1;
    EXPECT_EQ(CPoint(firstRowEnd, 2), view->GetCaretTextPos());

    frame->SendMessage(WM_COMMAND, ID_VIEW_WORD_WRAP);
    Pump();
    EXPECT_FALSE(view->GetWordWrap());
    EXPECT_EQ(1, view->GetRowCount(2));
}

TEST_F(ShellEditorTest, AMarginClickAndCtrlCCopyTheLineAndF2MovesBetweenBookmarks)
{
    // A click in the margin of the second line selects the whole line; Ctrl+C copies it.
    const int rowHeight = view->GetLineHeight();
    const LPARAM margin = MAKELPARAM(4, rowHeight + rowHeight / 2);
    view->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, margin);
    view->PostMessage(WM_LBUTTONUP, 0, margin);
    Pump();
    Key('C', false, true);
    CString copied;
    ASSERT_TRUE(AfxGetClipboardText(copied));
    EXPECT_EQ(CString(L"    indented line of text\r\n"), copied);
    EXPECT_EQ(CPoint(0, 2), view->GetCaretTextPos());

    // Ctrl+F2 on lines 2 and 0, then F2 and Shift+F2 go round them.
    Key(VK_F2, false, true);
    Key(VK_UP);
    Key(VK_UP);
    Key(VK_F2, false, true);
    EXPECT_EQ(static_cast<DWORD>(LineFlagBookmark), doc->GetTextBuffer()->GetLineFlags(0));
    EXPECT_EQ(static_cast<DWORD>(LineFlagBookmark), doc->GetTextBuffer()->GetLineFlags(2));
    Key(VK_F2);
    EXPECT_EQ(CPoint(0, 2), view->GetCaretTextPos());
    Key(VK_F2);
    EXPECT_EQ(CPoint(0, 0), view->GetCaretTextPos());
    Key(VK_F2, true);
    EXPECT_EQ(CPoint(0, 2), view->GetCaretTextPos());

    // The menu item follows: Ctrl+Shift+F2 clears them and Next Bookmark turns grey.
    CTestCmdUI ui;
    ui.m_nID = ID_EDIT_GOTO_NEXT_BOOKMARK;
    ASSERT_TRUE(frame->OnCmdMsg(ID_EDIT_GOTO_NEXT_BOOKMARK, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_TRUE(ui.m_bEnabled);
    Key(VK_F2, true, true);
    EXPECT_EQ(0u, doc->GetTextBuffer()->GetLineFlags(0));
    ASSERT_TRUE(frame->OnCmdMsg(ID_EDIT_GOTO_NEXT_BOOKMARK, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_FALSE(ui.m_bEnabled);
}
