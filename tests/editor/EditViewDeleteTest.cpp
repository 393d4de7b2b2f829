// Deleting in the edit view (Delete, Backspace, DeleteSelection, ReplaceSelection), the
// clipboard commands that change text (Cut, Cut (Append), Paste) and Undo and Redo with their
// item texts.
#include "EditViewTestSupport.h"
#include "TestSupport.h"

#include "editor/IntelliSenseOptions.h"
#include "editor/document/TextEditDoc.h"
#include "editor/syntax/SyntaxColoring.h"
#include "framework/ole/Clipboard.h"
#include "framework/ole/Ole.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/Menu.h"
#include "res/resource.h"

#include <thread>

using viewtest::EditViewTest;

namespace
{
CString ClipboardText()
{
    // No text and an unreadable clipboard both come back as an empty string, so tests compare with
    // text that is not empty.
    CString text;
    if (!AfxGetClipboardText(text))
        return CString();
    return text;
}

// Another thread keeps the clipboard open, as a program busy with it would.
class ClipboardHolder
{
public:
    // The constructor waits until the thread has tried to open the clipboard, so Opened() has its
    // final value when a test asks. The thread's own wait is limited too, and it closes the
    // clipboard itself, because the thread that opened it has to.
    ClipboardHolder()
    {
        m_thread = std::thread([this] {
            m_opened = ::OpenClipboard(nullptr) != FALSE;
            ::SetEvent(m_ready);
            ::WaitForSingleObject(m_release, qvtest::Patient(10000));
            if (m_opened)
                ::CloseClipboard();
        });
        ::WaitForSingleObject(m_ready, qvtest::Patient(10000));
    }
    ~ClipboardHolder()
    {
        ::SetEvent(m_release);
        // The thread may still be using the events, so they are closed after the join, and the
        // release is signalled before it, or the join would last until the thread's wait runs out.
        m_thread.join();
        ::CloseHandle(m_ready);
        ::CloseHandle(m_release);
    }
    bool Opened() const { return m_opened; }

private:
    // Manual-reset events, not signalled at first: once set they stay set, so it does not matter
    // which side gets to its wait first.
    HANDLE m_ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE m_release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool m_opened = false;
    std::thread m_thread;
};
}

TEST_F(EditViewTest, BackspaceJoinsLinesAtTheirStartAndStopsAtTheDocumentsStart)
{
    Show({L"l0", L"l1", L"l2", L"l3", L"line4", L"l5"});
    view->GoToTextPos(5, 0);
    // The caret lands at character 5, the length line4 had before l5 was joined to it; the next
    // Backspace therefore takes the 4.
    Type(L"\b");
    EXPECT_EQ(L"l0\nl1\nl2\nl3\nline4l5", Text());
    EXPECT_EQ(CPoint(5, 4), Caret());
    EXPECT_EQ(L"<Delete>", UndoName());
    Type(L"\b");
    EXPECT_EQ(L"l0\nl1\nl2\nl3\nlinel5", Text());

    // With nothing before the caret, the text and the caret stay as they are.
    view->GoToTextPos(0, 0);
    Command(ID_EDIT_DELETE_BACK);
    EXPECT_EQ(L"l0\nl1\nl2\nl3\nlinel5", Text());
    EXPECT_EQ(CPoint(0, 0), Caret());

    // A selection goes as with Delete.
    Select(CPoint(1, 0), CPoint(1, 1));
    Type(L"\b");
    EXPECT_EQ(L"l1\nl2\nl3\nlinel5", Text());
}

TEST_F(EditViewTest, DeleteJoinsTheNextLineAtALineEndButNotAtTheLastOne)
{
    Show({L"ab", L"cd"});
    view->GoToTextPos(0, 2);
    Command(ID_EDIT_DELETE);
    EXPECT_EQ(L"abcd", Text());
    EXPECT_EQ(CPoint(2, 0), Caret());
    EXPECT_EQ(L"<Delete>", UndoName());
    // Character 4 is the end of the only line left, so there is no next line to join.
    view->GoToTextPos(0, 4);
    Command(ID_EDIT_DELETE);
    EXPECT_EQ(L"abcd", Text());
    view->GoToTextPos(0, 1);
    Command(ID_EDIT_DELETE);
    EXPECT_EQ(L"acd", Text());
}

TEST_F(EditViewTest, DeleteAndBackspaceTakeASurrogatePairWhole)
{
    // The literal is split before b because b is a hexadecimal digit and would be read as part of
    // the escape.
    Show({L"a\xD83D\xDE00" L"b"});
    // The pair takes characters 1 and 2, so the caret behind it is at 3, and one Backspace brings
    // it to 1.
    view->GoToTextPos(0, 3);
    Type(L"\b");
    EXPECT_EQ(L"ab", Text());
    EXPECT_EQ(CPoint(1, 0), Caret());
    Command(ID_EDIT_UNDO);
    view->GoToTextPos(0, 1);
    Command(ID_EDIT_DELETE);
    EXPECT_EQ(L"ab", Text());
}

TEST_F(EditViewTest, ColumnDeleteAndBackspaceWorkOnEveryLineOfTheCaret)
{
    Show({L"\tx", L"\tyz", L"s"});
    view->SetColumnMode(TRUE);
    Select(CPoint(4, 0), CPoint(4, 2));
    // Backspace: a tab before the column gives up one column; a short line is skipped.
    Type(L"\b");
    EXPECT_EQ(L"   x\n   yz\ns", Text());
    EXPECT_EQ(std::make_pair(CPoint(3, 0), CPoint(3, 2)), Selection());
    EXPECT_EQ(L"<Delete>", UndoName());
    // Delete: the character at the column, never joining lines.
    Command(ID_EDIT_DELETE);
    EXPECT_EQ(L"   \n   z\ns", Text());
    Command(ID_EDIT_DELETE);
    EXPECT_EQ(L"   \n   \ns", Text());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"   \n   z\ns", Text());

    // A block wider than zero columns is deleted whole by either key.
    Show({L"abcd", L"efgh"});
    view->SetColumnMode(TRUE);
    // Columns 1 to 3 hold bc in the first line and fg in the second.
    Select(CPoint(1, 0), CPoint(3, 1));
    Type(L"\b");
    EXPECT_EQ(L"ad\neh", Text());
}

TEST_F(EditViewTest, ABlockSelectedWithAltOutsideColumnModeLeavesACaretOfCharacters)
{
    Show({L"\tabc", L"\tdef"});
    // The tab fills columns 0 to 3, so column 5 is character 2: b and e are deleted. The caret
    // afterwards is at 2, counted in characters again, and not at 5.
    Select(CPoint(5, 0), CPoint(6, 1)); // visual columns
    view->m_bAltColumnSelection = TRUE;
    EXPECT_TRUE(view->DeleteSelection());
    EXPECT_EQ(L"\tac\n\tdf", Text());
    EXPECT_FALSE(view->IsColumnSelection());
    EXPECT_EQ(CPoint(2, 0), Caret());
}

TEST_F(EditViewTest, ReplaceSelectionSelectsTheNewTextAsOneStep)
{
    Show({L"hello world"});
    // Without a selection there is nothing to replace, and the call reports that.
    EXPECT_FALSE(view->ReplaceSelection(L"x"));
    Select(CPoint(6, 0), CPoint(11, 0));
    EXPECT_TRUE(view->ReplaceSelection(L"there\r\nfolks"));
    EXPECT_EQ(L"hello there\nfolks", Text());
    // The new selection spans both inserted lines and ends at 5, the length of folks. Deletion and
    // insertion form one group, so a single undo restores the old text.
    EXPECT_EQ(std::make_pair(CPoint(6, 0), CPoint(5, 1)), Selection());
    EXPECT_EQ(CPoint(5, 1), Caret());
    EXPECT_EQ(L"<Delete>", UndoName()); // the group's first step names it
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"hello world", Text());
}

TEST_F(EditViewTest, CutNamesItsStepDeleteAndCutAppendNamesItsStepCut)
{
    Show({L"abc def", L"ghi"});
    Select(CPoint(4, 0), CPoint(1, 1));
    EXPECT_TRUE(Update(ID_EDIT_CUT).m_bEnabled);
    Command(ID_EDIT_CUT);
    EXPECT_EQ(L"abc hi", Text());
    // The line break reaches the clipboard as CR LF, although Text() joins lines with a bare line
    // feed.
    EXPECT_EQ(CString(L"def\r\ng"), ClipboardText());
    EXPECT_EQ(L"<Delete>", UndoName());
    // The cut has used up the selection, so the command is grey again.
    EXPECT_FALSE(Update(ID_EDIT_CUT).m_bEnabled);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"abc def\nghi", Text());

    // Known text on the clipboard shows that the append puts the cut text behind it.
    ASSERT_TRUE(AfxSetClipboardText(nullptr, L">"));
    Select(CPoint(0, 0), CPoint(3, 0));
    Command(ID_EDIT_CUT_APPEND);
    EXPECT_EQ(L" def\nghi", Text());
    EXPECT_EQ(CString(L">abc"), ClipboardText());
    EXPECT_EQ(L"<Cut>", UndoName());
    EXPECT_EQ(CPoint(0, 0), Caret());
}

TEST_F(EditViewTest, ACutThatTheClipboardDoesNotTakeDeletesNothing)
{
    Show({L"keep this"});
    ASSERT_TRUE(AfxSetClipboardText(nullptr, L"before"));
    Select(CPoint(0, 0), CPoint(4, 0));
    {
        // The holder lives in its own block, so the clipboard is free again when ClipboardText
        // reads it. Both cuts must leave not even an undo step behind.
        ClipboardHolder holder;
        ASSERT_TRUE(holder.Opened());
        Command(ID_EDIT_CUT);
        Command(ID_EDIT_CUT_APPEND);
    }
    EXPECT_EQ(L"keep this", Text());
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_EQ(CString(L"before"), ClipboardText());
}

TEST_F(EditViewTest, PasteInsertsTheClipboardTextAsOneStep)
{
    Show({L"ab"});
    ASSERT_TRUE(AfxSetClipboardText(nullptr, L"1\r\n2"));
    EXPECT_TRUE(Update(ID_EDIT_PASTE).m_bEnabled);
    view->GoToTextPos(0, 1);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(L"a1\n2b", Text());
    EXPECT_EQ(CPoint(1, 1), Caret());
    EXPECT_EQ(L"<Paste>", UndoName());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"ab", Text());
    Command(ID_EDIT_REDO);
    EXPECT_EQ(L"a1\n2b", Text());
    EXPECT_EQ(CPoint(1, 1), Caret());
}

TEST_F(EditViewTest, PasteBelowATabIndentedLineReindentsInADocumentWithASyntax)
{
    Show({L"\tif (x)", L"", L""});
    CSyntaxColoring syntax;
    auto* doc = new CTextEditDoc;
    doc->m_pSyntaxColoring = &syntax;
    doc->AddView(view);
    // The option is global, so its value is kept and put back at the end for the tests that
    // follow.
    const BOOL formatBefore = g_IntelliSenseOptions.m_bFormatAfterPaste;
    g_IntelliSenseOptions.m_bFormatAfterPaste = TRUE;
    ASSERT_TRUE(AfxSetClipboardText(nullptr, L"    a();\r\n        b();\r\n    c();"));

    view->GoToTextPos(2, 0);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(L"\tif (x)\n\n\ta();\n\t    b();\n\tc();", Text());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"\tif (x)\n\n", Text());

    // Without the option, or without a definition, the text comes as it is.
    g_IntelliSenseOptions.m_bFormatAfterPaste = FALSE;
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(L"\tif (x)\n\n    a();\n        b();\n    c();", Text());

    g_IntelliSenseOptions.m_bFormatAfterPaste = formatBefore;
    // A document that deletes itself would go with its last view, and the delete below would then
    // be a second one. The view is taken off first because it belongs to the fixture.
    doc->m_bAutoDelete = FALSE;
    doc->RemoveView(view);
    delete doc;
}

TEST_F(EditViewTest, UndoAndRedoItemsNameTheirStep)
{
    Show({L"ab"});
    CMenu menu; // only a menu item gets a text
    // With m_pMenu set the view takes the update for a menu item and writes a text. Update() comes
    // without a menu, as a toolbar button does, so m_bTextSet stays false there.
    auto item = [&](UINT id) {
        CTestCmdUI ui;
        ui.m_nID = id;
        ui.m_pMenu = &menu;
        view->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui;
    };
    EXPECT_FALSE(item(ID_EDIT_UNDO).m_bEnabled);
    EXPECT_EQ(CString(L"&Undo\tCtrl+Z"), item(ID_EDIT_UNDO).m_strText);
    EXPECT_EQ(CString(L"&Redo\tCtrl+Y"), item(ID_EDIT_REDO).m_strText);
    EXPECT_FALSE(Update(ID_EDIT_UNDO).m_bTextSet);

    view->GoToTextPos(0, 2);
    Type(L"c");
    EXPECT_TRUE(item(ID_EDIT_UNDO).m_bEnabled);
    // The step's name goes between the command's word and the tab that sets off the shortcut; with
    // no step to undo, the plain text is used.
    EXPECT_EQ(CString(L"&Undo <Typing>\tCtrl+Z"), item(ID_EDIT_UNDO).m_strText);
    Command(ID_EDIT_UNDO);
    EXPECT_TRUE(item(ID_EDIT_REDO).m_bEnabled);
    EXPECT_EQ(CString(L"&Redo <Typing>\tCtrl+Y"), item(ID_EDIT_REDO).m_strText);
    EXPECT_EQ(CPoint(2, 0), Caret());
}

TEST_F(EditViewTest, DeletingNeverJoinsWrappedLinesAndBreaksALineStillTooWide)
{
    Show({L"aaaa bbbb", L"cccc", L"dddd eeee ffff gggg hhhh"});
    view->SetAutoWrapWidth(20);
    // Joining gives 13 characters, within the width of 20, so nothing wraps. The last line has 24
    // but is left alone, since nothing in it changed.
    view->GoToTextPos(0, 9);
    Command(ID_EDIT_DELETE);
    EXPECT_EQ(L"aaaa bbbbcccc\ndddd eeee ffff gggg hhhh", Text());

    // A loaded line wider than the width breaks when a character of it goes; the caret
    // stays before the character that followed the deleted one.
    view->GoToTextPos(1, 22);
    Type(L"\b");
    EXPECT_EQ(L"aaaa bbbbcccc\ndddd eeee ffff gggg \nhhh", Text());
    EXPECT_EQ(CPoint(1, 2), Caret());
    // The wrap is a step of its own.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"aaaa bbbbcccc\ndddd eeee ffff gggg hhh", Text());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"aaaa bbbbcccc\ndddd eeee ffff gggg hhhh", Text());
}
