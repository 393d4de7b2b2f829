// The text view's editing and column commands on real views: comments, the Delete submenu,
// tabs and spaces, pasting at line ends, colours, Insert File, the column commands and the
// undo of each.
#include "TextEditViewTestSupport.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/dialogs/ColorDialogEx.h"
#include "editor/syntax/SyntaxColoring.h"
#include "kit/ControlPopupColor.h"
#include "kit/KitMessages.h"
#include "kit/res/DockingRes.h"
#include "res/resource.h"

#include <psapi.h>

#include <climits>
#include <iostream>

using tevtest::CTestTextEditView;
using tevtest::TextEditViewTest;

namespace
{
// Goes through the ANSI code page, which is enough for gtest failure messages. A character that
// page lacks would be replaced, so no expectation compares the result.
std::string Narrow(const std::wstring& text)
{
    return std::string(CStringA(text.c_str()).GetString());
}

// "a\nb" as the bytes of a file with CR LF line ends.
std::string CrLf(const std::wstring& text)
{
    std::string bytes;
    for (wchar_t c : text)
    {
        // Adds the CR in front of each LF, so the input must use bare \n; "\r\n" would come out as
        // CR CR LF. The cast below keeps one byte per character, which limits the texts to ASCII.
        if (c == L'\n')
            bytes += '\r';
        bytes += static_cast<char>(c);
    }
    return bytes;
}

// Fixture for the command tests. OpenAt puts a view into a known state, the test sends a command,
// and the text, caret, selection or clipboard is compared afterwards. Positions are CPoints with x
// as the character index and y as the line, both from 0.
class EditCommandsTest : public TextEditViewTest
{
protected:
    // Opens the text as a file of that name with the caret at caret, or a selection from
    // selStart to caret.
    CTestTextEditView* OpenAt(const wchar_t* name, const std::wstring& text, CPoint caret,
                              CPoint selStart = CPoint(-1, -1))
    {
        CTestTextEditView* v = Open(name, CrLf(text));
        if (!v)
            return nullptr;
        // The expected texts count on 4 columns per tab, for example "a\tb" turning into "a   b",
        // so the size is set here for each view opened.
        v->SetTabSize(4);
        // A negative selStart.x stands for no selection. Anchor and caret are then the same point
        // and the range set below is empty.
        const CPoint anchor = selStart.x < 0 ? caret : selStart;
        v->SetSelectionAnchor(anchor);
        // The range is passed with the earlier point first, whichever end the caret is on. The
        // anchor and the caret position are set separately, so a selection made backwards keeps
        // its direction.
        v->SetSelectionRange(anchor.y < caret.y || (anchor.y == caret.y && anchor.x <= caret.x) ? anchor : caret,
                             anchor.y < caret.y || (anchor.y == caret.y && anchor.x <= caret.x) ? caret : anchor);
        v->SetCaretTextPos(caret);
        return v;
    }
    // A failed read gives an empty string. The tests expect non-empty clipboard texts, so such a
    // failure shows up as a mismatch.
    std::wstring Clipboard()
    {
        CString text;
        if (!view->ReadClipboardText(text))
            return std::wstring();
        return text.GetString();
    }
};

// Puts the index of each line, from 0, into the format, which must take exactly one int and yield
// fewer than 64 characters. No line break follows the last line: "ab%02dcdef" with a count of 20
// ends in "ab19cdef".
std::wstring NumberedLines(int count, const wchar_t* format)
{
    std::wstring text;
    for (int i = 0; i < count; ++i)
    {
        wchar_t line[64];
        swprintf(line, 64, format, i);
        text += line;
        if (i + 1 < count)
            text += L"\n";
    }
    return text;
}
}

TEST_F(EditCommandsTest, CommentsWithTheDefinitionsDelimiters)
{
    const struct
    {
        const wchar_t* file;
        const wchar_t* text;
        CPoint selStart, caret;
        int commentColumn;
        const wchar_t* expected;
        CPoint expectedStart, expectedEnd;
    } cases[] = {
        {L"a.cpp", L"ab", {-1, -1}, {0, 0}, 5, L"ab  //", {6, 0}, {6, 0}},
        {L"b.cpp", L"abcdefg", {-1, -1}, {3, 0}, 5, L"abcd//efg", {6, 0}, {6, 0}},
        {L"c.cpp", L"ab", {-1, -1}, {1, 0}, 0, L"a//b", {3, 0}, {3, 0}},
        {L"d.css", L"x\nab cd\ny", {-1, -1}, {2, 1}, 0, L"x\n/*ab cd*/\ny", {0, 1}, {9, 1}},
        {L"e.bat", L"l0\nl1\nabcd\nl3\nl4\nl5", {2, 2}, {0, 4}, 0, L"l0\nl1\nabrem cd\nrem l3\nrem l4\nl5", {0, 2}, {6, 4}},
        {L"f.cpp", L"ab\ncd", {1, 0}, {1, 1}, 0, L"a/*b\nc*/d", {1, 0}, {3, 1}},
    };
    for (const auto& c : cases)
    {
        ASSERT_NE(nullptr, OpenAt(c.file, c.text, c.caret, c.selStart));
        CSyntaxColoring* syntax = view->GetSyntaxColoring();
        ASSERT_NE(nullptr, syntax);
        // The column belongs to the syntax definition and not to the view. It is put back right
        // after the command, before any check, so that the next case starts from the original
        // value.
        const short column = syntax->m_nCommentColumn;
        syntax->m_nCommentColumn = static_cast<short>(c.commentColumn);
        Command(ID_EDIT_COMMENT);
        syntax->m_nCommentColumn = column;
        EXPECT_EQ(c.expected, Text()) << Narrow(c.file);
        CPoint start, end;
        view->GetSelectionRange(start, end);
        EXPECT_EQ(c.expectedStart, start) << Narrow(c.file);
        EXPECT_EQ(c.expectedEnd, end) << Narrow(c.file);
        // The caret ends up at the start of the resulting range, also where the selection was made
        // with the caret at its end, as in the .bat and f.cpp cases.
        EXPECT_EQ(c.expectedStart, view->GetCaretTextPos()) << Narrow(c.file);
    }
}

TEST_F(EditCommandsTest, UncommentsLineAndBlockComments)
{
    // Both "//" of a.cpp go, not just the first. For the block comment the caret decides: at 5,
    // inside it, nothing changes; at 9, just behind the closing delimiter, both delimiters go. The
    // selection in d.cpp removes a block comment and a line comment in one command. Blanks beside
    // a delimiter stay, hence the double blank in " a  b".
    const struct
    {
        const wchar_t* file;
        const wchar_t* text;
        CPoint selStart, caret;
        const wchar_t* expected;
    } cases[] = {
        {L"a.cpp", L"// a // b", {-1, -1}, {9, 0}, L" a  b"},
        {L"b.cpp", L"x /* a */ y", {-1, -1}, {5, 0}, L"x /* a */ y"},
        {L"c.cpp", L"x /* a */ y", {-1, -1}, {9, 0}, L"x  a  y"},
        {L"d.cpp", L"/* a */\n// b\nc", {0, 0}, {4, 1}, L" a \n b\nc"},
        {L"e.py", L"x = 1 # a", {-1, -1}, {9, 0}, L"x = 1  a"},
        {L"f.sql", L"select 1 -- a", {-1, -1}, {13, 0}, L"select 1  a"},
        {L"g.cpp", L"plain", {-1, -1}, {5, 0}, L"plain"},
    };
    for (const auto& c : cases)
    {
        ASSERT_NE(nullptr, OpenAt(c.file, c.text, c.caret, c.selStart));
        Command(ID_EDIT_UNCOMMENT);
        EXPECT_EQ(c.expected, Text()) << Narrow(c.file);
        // Holds for d.cpp too, which starts with a selection: uncommenting drops it, whereas
        // commenting leaves the commented text selected.
        EXPECT_FALSE(view->IsSelection()) << Narrow(c.file);
    }
}

TEST_F(EditCommandsTest, CommentCommandsNeedDelimitersAndAWritableBuffer)
{
    ASSERT_NE(nullptr, OpenAt(L"a.txt", L"ab", {0, 0}));
    EXPECT_FALSE(Update(ID_EDIT_COMMENT).m_bEnabled);
    // Sent although the update above reports it disabled: the text must stay as it is even then.
    Command(ID_EDIT_COMMENT);
    EXPECT_EQ(L"ab", Text());
    ASSERT_NE(nullptr, OpenAt(L"b.cpp", L"ab", {0, 0}));
    // Checked while the buffer is still writable, so that the disabled state that follows can be
    // put down to SetReadOnly and not to missing delimiters.
    EXPECT_TRUE(Update(ID_EDIT_UNCOMMENT).m_bEnabled);
    view->GetTextBuffer()->SetReadOnly(TRUE);
    EXPECT_FALSE(Update(ID_EDIT_UNCOMMENT).m_bEnabled);
    EXPECT_FALSE(Update(ID_EDIT_DELETE_LINE).m_bEnabled);
    EXPECT_FALSE(Update(ID_COLUMN_FILL).m_bEnabled);
    // Copying a column block does not change the buffer, so it stays available when the buffer is
    // read-only.
    EXPECT_TRUE(Update(ID_COLUMN_COPY).m_bEnabled);
    EXPECT_FALSE(Update(ID_EDIT_INSERT_HTML_COLOR).m_bEnabled);
}

TEST_F(EditCommandsTest, DeleteSubmenuRemovesBlanksLinesAndWords)
{
    // The caret moves with the text it stood on: removing three leading blanks takes it from 4 to
    // 1. Deleting the last line also removes the break before it and puts the caret on the line
    // above, while a sole line is just emptied. A line holding a blank is not empty, so "\na\n \n"
    // keeps its " ". Inserting a tab as spaces adds the full 4 blanks, not the 3 that would reach
    // the next tab stop from column 1.
    const struct
    {
        UINT id;
        const wchar_t* text;
        CPoint caret;
        const wchar_t* expected;
        CPoint expectedCaret;
    } cases[] = {
        {ID_EDIT_DELETE_SPACES_LINE_BEGIN, L" \t ab  ", {4, 0}, L"ab  ", {1, 0}},
        {ID_EDIT_DELETE_SPACES_LINE_END, L"  ab \t", {1, 0}, L"  ab", {1, 0}},
        {ID_EDIT_DELETE_SPACES_LEFT, L"ab \t cd", {5, 0}, L"abcd", {2, 0}},
        {ID_EDIT_DELETE_SPACES_LEFT, L"abcd", {2, 0}, L"abcd", {2, 0}},
        {ID_EDIT_DELETE_SPACES_RIGHT, L"ab \t cd", {2, 0}, L"abcd", {2, 0}},
        {ID_EDIT_DELETE_SPACES_RIGHT, L"ab  ", {4, 0}, L"ab  ", {4, 0}},
        {ID_EDIT_DELETE_SPACES_ALL_BEGIN, L"  a\n\t b\n   ", {3, 2}, L"a\nb\n", {0, 2}},
        {ID_EDIT_DELETE_SPACES_ALL_END, L"a  \nb\t\n   ", {3, 0}, L"a\nb\n", {1, 0}},
        {ID_EDIT_DELETE_LINE, L"a\nb\nc", {1, 2}, L"a\nb", {1, 1}},
        {ID_EDIT_DELETE_LINE, L"a\nb\nc", {0, 0}, L"b\nc", {0, 0}},
        {ID_EDIT_DELETE_LINE, L"only", {2, 0}, L"", {0, 0}},
        {ID_EDIT_DELETE_EMPTY_LINES, L"a\n\n\nb\n", {0, 0}, L"a\nb", {0, 0}},
        {ID_EDIT_DELETE_EMPTY_LINES, L"\na\n \n", {0, 1}, L"a\n ", {0, 0}},
        {ID_EDIT_DELETE_EMPTY_LINES, L"", {0, 0}, L"", {0, 0}},
        {ID_EDIT_INSERT_TAB_SPACES, L"ab", {1, 0}, L"a    b", {5, 0}},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // The counter gives each case its own file name, so no case opens a file that an earlier
        // one has used.
        ASSERT_NE(nullptr, OpenAt((L"d" + std::to_wstring(n++) + L".txt").c_str(), c.text, c.caret));
        Command(c.id);
        EXPECT_EQ(c.expected, Text()) << c.id << " on " << Narrow(c.text);
        EXPECT_EQ(c.expectedCaret, view->GetCaretTextPos()) << c.id << " on " << Narrow(c.text);
    }
}

TEST_F(EditCommandsTest, TabsToSpacesReportsTheTotalAndContiguousSpacesCollapse)
{
    // A tab is filled up to the next stop: after "a" it becomes 3 blanks, at column 0 it becomes
    // 4. The total counts tabs and not blanks, and the message comes even when it is 0. Where
    // there is a selection, only its lines change. Collapsing shortens runs of spaces to one,
    // leaves the two tabs alone and reports nothing.
    const struct
    {
        UINT id;
        const wchar_t* text;
        CPoint selStart, caret;
        const wchar_t* expected;
        const wchar_t* prompt; // nullptr: no message
    } cases[] = {
        {ID_EDIT_TABS_TO_SPACES, L"a\tb", {-1, -1}, {0, 0}, L"a   b", L"Total Replaces: 1"},
        {ID_EDIT_TABS_TO_SPACES, L"ab", {-1, -1}, {0, 0}, L"ab", L"Total Replaces: 0"},
        {ID_EDIT_TABS_TO_SPACES, L"\tx\n\ty\n\tz", {0, 1}, {1, 1}, L"\tx\n    y\n\tz", L"Total Replaces: 1"},
        {ID_EDIT_COLLAPSE_SPACES, L"a    b\t\tc  d", {-1, -1}, {0, 0}, L"a b\t\tc d", nullptr},
        {ID_EDIT_COLLAPSE_SPACES, L"a  b\nc  d", {0, 1}, {4, 1}, L"a  b\nc d", nullptr},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        ASSERT_NE(nullptr, OpenAt((L"t" + std::to_wstring(n++) + L".txt").c_str(), c.text, c.caret, c.selStart));
        // Cleared so that the size checked below counts the messages of this command alone. An
        // answer is queued only for the cases that expect a message.
        app.prompts.clear();
        if (c.prompt)
            app.answers.push_back(IDOK);
        Command(c.id);
        EXPECT_EQ(c.expected, Text()) << Narrow(c.text);
        ASSERT_EQ(c.prompt ? 1u : 0u, app.prompts.size()) << Narrow(c.text);
        if (c.prompt)
        {
            EXPECT_EQ(CString(c.prompt), app.prompts[0]);
        }
    }
}

TEST_F(EditCommandsTest, CopyAllTakesTheWholeTextAndKeepsTheSelection)
{
    ASSERT_NE(nullptr, OpenAt(L"a.txt", L"one\ntwo", {2, 1}, {1, 0}));
    Command(ID_EDIT_COPY_ALL);
    // The selection spans only part of both lines, yet the whole text is copied. Line breaks go to
    // the clipboard as CR LF.
    EXPECT_EQ(L"one\r\ntwo", Clipboard());
    EXPECT_TRUE(view->IsSelection());
}

TEST_F(EditCommandsTest, PasteToEndOfLinesAppendsEachClipboardLine)
{
    // The line ends of the clipboard matter. With bare LF the empty line is skipped, so "2" lands
    // on line b; with CR LF it counts and uses up line b, so "2" lands on c. Appending starts at
    // the caret's line, and clipboard lines beyond the end of the text become new lines.
    const struct
    {
        const wchar_t* clip;
        const wchar_t* text;
        CPoint caret;
        const wchar_t* expected;
    } cases[] = {
        {L"1\n\n2", L"a\nb\nc", {0, 0}, L"a1\nb2\nc"},
        {L"1\r\n\r\n2", L"a\nb\nc", {0, 0}, L"a1\nb\nc2"},
        {L"1\n2\n3", L"a\nb", {0, 1}, L"a\nb1\n2\n3"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        ASSERT_NE(nullptr, OpenAt((L"p" + std::to_wstring(n++) + L".txt").c_str(), c.text, c.caret));
        ASSERT_TRUE(view->CopyTextToClipboard(c.clip));
        Command(ID_EDIT_PASTE_LINE_ENDS);
        EXPECT_EQ(c.expected, Text()) << Narrow(c.clip);
        // The caret stays where it was, even when the text grew by several lines.
        EXPECT_EQ(c.caret, view->GetCaretTextPos());
    }
}

TEST_F(EditCommandsTest, InsertsHtmlColorsFromTheSelectorAndMoreColors)
{
    ASSERT_NE(nullptr, OpenAt(L"a.html", L"", {0, 0}));
    view->InsertColor(RGB(255, 0, 0));
    // The digits are written in the order red, green, blue, although a COLORREF holds red in its
    // lowest byte.
    EXPECT_EQ(L"#FF0000", Text());

    // The control is reference counted, so it lives on the heap and is given up with
    // InternalRelease instead of delete. SendMessage returns only after the view has handled the
    // notification, so the release below comes late enough.
    auto* selector = new CXTPControlColorSelector;
    selector->SetColor(RGB(0x12, 0x34, 0xAB));
    NMXTPCONTROL notify{};
    notify.hdr.code = CBN_XTP_EXECUTE;
    notify.hdr.idFrom = ID_HTML_COLOR_SELECTOR;
    notify.pControl = selector;
    EXPECT_EQ(1, view->SendMessage(WM_NOTIFY, ID_HTML_COLOR_SELECTOR, reinterpret_cast<LPARAM>(&notify)));
    selector->InternalRelease();
    EXPECT_EQ(L"#FF0000#1234AB", Text());

    // More Colors: the real dialog, localised OK and Cancel, its colour inserted.
    static CXTColorDialog* s_dialog;
    // The timer callback has to convert to a plain function pointer and can't capture anything, so
    // the dialog and the captions it reads are passed through statics.
    static CString s_ok, s_cancel;
    CTestTextEditView::s_runColorDialog = [](CXTColorDialog& dialog) {
        EXPECT_NE(nullptr, dynamic_cast<CXTColorDialogEx*>(&dialog));
        s_dialog = &dialog;
        // A timer without a window is served by the modal loop of DoModal. It ticks every 50 ms,
        // and the callback does nothing until the dialog has its window; then it stops the timer,
        // so the dialog is filled in once.
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
            if (!s_dialog->GetSafeHwnd())
                return;
            ::KillTimer(nullptr, id);
            s_dialog->GetDlgItemText(IDOK, s_ok);
            s_dialog->GetDlgItemText(IDCANCEL, s_cancel);
            s_dialog->SetNewColor(RGB(0, 0x80, 0xFF));
            // Posted rather than sent, so the callback returns before the dialog handles OK and
            // closes.
            s_dialog->PostMessage(WM_COMMAND, IDOK, 0);
        });
        const INT_PTR result = dialog.DoModal();
        ::KillTimer(nullptr, timer);
        // The KillTimer before this covers a dialog that never gets a window, for which the
        // callback would never stop the timer itself.
        return result;
    };
    Command(XTP_ID_MORE_COLORS);
    EXPECT_EQ(CString(L"OK"), s_ok);
    EXPECT_EQ(CString(L"Cancel"), s_cancel);
    EXPECT_EQ(L"#FF0000#1234AB#0080FF", Text());
}

TEST_F(EditCommandsTest, InsertFileInsertsItsLinesAsOneStep)
{
    ASSERT_NE(nullptr, OpenAt(L"a.txt", L"xy", {1, 0}));
    const CString path = dir / L"be.txt";
    {
        // Big-endian UTF-16 with a byte order mark: 2 bytes for the mark and 28 for 14 characters.
        // The length is given because the text contains zero bytes and would otherwise end at the
        // first one. The first line ends in CR LF and the second in a bare LF.
        const std::string bytes("\xFE\xFF\0o\0n\0e\0\r\0\n\0t\0w\0o\0\n\0t\0h\0r\0e\0e", 30);
        qvtest::WriteBytes(path, bytes);
    }
    CTestTextEditView::s_askFile = [path](CString& chosen) {
        chosen = path;
        return TRUE;
    };
    Command(ID_EDIT_INSERT_FILE);
    // The last line of the file has no line end, but one is added after "three", so the rest of
    // the split line starts on a line of its own.
    EXPECT_EQ(L"xone\ntwo\nthree\ny", Text());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"xy", Text());
    // With nothing left to undo after a single Undo, the insertion was one step.
    EXPECT_FALSE(view->GetTextBuffer()->CanUndo());

    CTestTextEditView::s_askFile = [this](CString& chosen) {
        chosen = dir / L"missing.txt";
        return TRUE;
    };
    app.prompts.clear();
    app.answers.push_back(IDOK);
    Command(ID_EDIT_INSERT_FILE);
    EXPECT_EQ(1u, app.prompts.size());
    EXPECT_EQ(L"xy", Text());
    // A file that can't be read gives one message and must not leave an empty undo step behind.
    EXPECT_FALSE(view->GetTextBuffer()->CanUndo());
}

TEST_F(EditCommandsTest, ColumnBlocksAreCopiedCutAndDeleted)
{
    // Copy 3 columns from column 2 of line 10 of 20 lines.
    ASSERT_NE(nullptr, OpenAt(L"a.txt", NumberedLines(20, L"ab%02dcdef"), {2, 10}));
    CTestTextEditView::s_askColumnCount = [](UINT prompt, CString& text) {
        EXPECT_EQ(static_cast<UINT>(IDS_COLUMN_COPY_PROMPT), prompt);
        text = L"3";
        return TRUE;
    };
    Command(ID_COLUMN_COPY);
    std::wstring expected;
    // The lines read "ab10cdef" and so on, so 3 columns from column 2 give "10c". The block runs
    // from the caret's line to the last one, 10 lines in all, with no line break after the final
    // one.
    for (int i = 10; i < 20; ++i)
        expected += std::to_wstring(i) + L"c" + (i < 19 ? L"\r\n" : L"");
    EXPECT_EQ(expected, Clipboard());
    // The command works on a column block, but the view must not be left in column mode.
    EXPECT_FALSE(view->IsColumnMode());
    EXPECT_EQ(NumberedLines(20, L"ab%02dcdef"), Text());

    // 0: the highlighted block, lines 1 to 3 from column 4 to 8.
    ASSERT_NE(nullptr, OpenAt(L"b.txt", L"0123456789\n0123456789\n0123456789\n0123456789\n0123456789", {8, 3}, {4, 1}));
    CTestTextEditView::s_askColumnCount = [](UINT, CString& text) {
        text = L"";
        return TRUE;
    };
    Command(ID_COLUMN_COPY);
    EXPECT_EQ(L"4567\r\n4567\r\n4567", Clipboard());

    // Delete wider than some lines; an overflowing count is the largest int.
    const struct
    {
        const wchar_t* count;
        const wchar_t* expected;
    } deletes[] = {
        {L"4", L"abgh\nab\nab"},
        {L"99999999999999999999", L"ab\nab\nab"},
    };
    int n = 0;
    for (const auto& d : deletes)
    {
        // From column 2, a count of 4 takes "cdef" out of the first line, nothing from "ab", which
        // ends there, and the "cd" that is left of "abcd". The huge count removes the rest of each
        // line.
        ASSERT_NE(nullptr, OpenAt((L"c" + std::to_wstring(n++) + L".txt").c_str(), L"abcdefgh\nab\nabcd", {2, 0}));
        const CString count = d.count;
        CTestTextEditView::s_askColumnCount = [count](UINT, CString& text) {
            text = count;
            return TRUE;
        };
        Command(ID_COLUMN_DELETE);
        EXPECT_EQ(d.expected, Text()) << Narrow(d.count);
        EXPECT_FALSE(view->IsColumnMode());
    }
    // One above INT_MAX is held at INT_MAX instead of wrapping to a negative count; INT_MAX itself
    // parses exactly.
    EXPECT_EQ(INT_MAX, ParseColumnCount(L"2147483648"));
    EXPECT_EQ(2147483647, ParseColumnCount(L"2147483647"));
    EXPECT_EQ(0, ParseColumnCount(L""));

    // Cut takes the block to the clipboard and out of the text.
    ASSERT_NE(nullptr, OpenAt(L"d.txt", L"abcd\nefgh", {1, 0}));
    CTestTextEditView::s_askColumnCount = [](UINT, CString& text) {
        text = L"2";
        return TRUE;
    };
    Command(ID_COLUMN_CUT);
    EXPECT_EQ(L"ad\neh", Text());
    EXPECT_EQ(L"bc\r\nfg", Clipboard());

    // Paste Columns puts each clipboard line into the next line at the caret's column.
    ASSERT_NE(nullptr, OpenAt(L"e.txt", L"abcd\nefgh", {2, 0}));
    ASSERT_TRUE(view->CopyTextToClipboard(L"1\r\n2"));
    Command(ID_COLUMN_PASTE);
    EXPECT_EQ(L"ab1cd\nef2gh", Text());
}

TEST_F(EditCommandsTest, ColumnModeTogglesExceptUnderWordWrap)
{
    ASSERT_NE(nullptr, OpenAt(L"a.txt", L"abc", {1, 0}));
    Command(ID_COLUMN_MODE);
    EXPECT_TRUE(view->IsColumnMode());
    EXPECT_EQ(1, Update(ID_COLUMN_MODE).m_nCheck);
    Command(ID_COLUMN_MODE);
    EXPECT_FALSE(view->IsColumnMode());
    // Column mode was switched off just before, so the disabled state comes from word wrap alone.
    view->SetWordWrap(TRUE);
    EXPECT_FALSE(Update(ID_COLUMN_MODE).m_bEnabled);
}

TEST_F(EditCommandsTest, FillsAndNumbersColumns)
{
    ASSERT_NE(nullptr, OpenAt(L"a.txt", L"abcdefg\nabcdefg\nab", {5, 0}));
    CTestTextEditView::s_askColumnText = [](CString& text) {
        text = L"x";
        return TRUE;
    };
    Command(ID_COLUMN_FILL);
    // The fill goes from the caret's line to the last one. "ab" is shorter than column 5, so it
    // gets 3 blanks before the "x".
    EXPECT_EQ(L"abcdexfg\nabcdexfg\nab   x", Text());

    using Seq = CTextEditView::SSequence;
    // The values are first, step, last, hexadecimal and leading zeros. Numbers are as wide as the
    // last one: 14 to 16 in hex gives " E", " F" and "10", while 9 to 11 needs one digit. Numbers
    // beyond the last text line add new lines, padded to the caret's column. A first value above
    // the last inserts nothing. Near INT_MAX the sequence stops where the next step would
    // overflow, so 2147483640 with step 1000 gives one number.
    const struct
    {
        Seq sequence;
        const wchar_t* text;
        CPoint caret;
        const wchar_t* expected;
    } cases[] = {
        {{8, 2, 12, FALSE, TRUE}, L"a\nb\nc", {0, 0}, L"08a\n10b\n12c"},
        {{14, 1, 16, TRUE, FALSE}, L"a\nb\nc", {1, 0}, L"a E\nb F\nc10"},
        {{9, 1, 11, TRUE, FALSE}, L"a\nb\nc", {0, 0}, L"9a\nAb\nBc"},
        {{1, 1, 3, FALSE, FALSE}, L"ab", {2, 0}, L"ab1\n  2\n  3"},
        {{5, 1, 4, FALSE, TRUE}, L"ab", {0, 0}, L"ab"},
        {{2147483646, 1, 2147483647, FALSE, FALSE}, L"", {0, 0}, L"2147483646\n2147483647"},
        {{2147483640, 1000, 2147483647, FALSE, FALSE}, L"", {0, 0}, L"2147483640"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        ASSERT_NE(nullptr, OpenAt((L"s" + std::to_wstring(n++) + L".txt").c_str(), c.text, c.caret));
        const Seq sequence = c.sequence;
        CTestTextEditView::s_askSequence = [sequence](Seq& asked) {
            asked = sequence;
            return TRUE;
        };
        Command(ID_COLUMN_SEQUENCE);
        EXPECT_EQ(c.expected, Text()) << n;
    }
}

TEST_F(EditCommandsTest, EveryCommandUndoesAndRedoesAsOneStep)
{
    CTestTextEditView::s_askColumnCount = [](UINT, CString& text) {
        text = L"2";
        return TRUE;
    };
    CTestTextEditView::s_askColumnText = [](CString& text) {
        text = L"--";
        return TRUE;
    };
    CTestTextEditView::s_askSequence = [](CTextEditView::SSequence& s) {
        // Twelve numbers on a text of five lines, so undo also has to take away the lines that the
        // sequence added.
        s = {1, 1, 12, FALSE, TRUE};
        return TRUE;
    };
    // Mixes both comment styles, tabs, runs of blanks, an empty line and a line of blanks only, so
    // that each command below finds something to change.
    const std::wstring original = L"  // one \t two  \n\n/* x */  three\t\n  \n   four  five";
    const UINT commands[] = {
        ID_EDIT_COMMENT, ID_EDIT_UNCOMMENT, ID_EDIT_DELETE_SPACES_LINE_BEGIN, ID_EDIT_DELETE_SPACES_LINE_END,
        ID_EDIT_DELETE_SPACES_LEFT, ID_EDIT_DELETE_SPACES_RIGHT, ID_EDIT_DELETE_SPACES_ALL_BEGIN,
        ID_EDIT_DELETE_SPACES_ALL_END, ID_EDIT_DELETE_LINE, ID_EDIT_DELETE_EMPTY_LINES, ID_EDIT_DELETE_WORD_RIGHT,
        ID_EDIT_DELETE_WORD_LEFT, ID_EDIT_INSERT_TAB_SPACES, ID_EDIT_TABS_TO_SPACES, ID_EDIT_COLLAPSE_SPACES,
        ID_EDIT_PASTE_LINE_ENDS, ID_COLUMN_CUT, ID_COLUMN_DELETE, ID_COLUMN_PASTE, ID_COLUMN_FILL,
        ID_COLUMN_SEQUENCE,
    };
    int n = 0;
    for (UINT id : commands)
    {
        const CPoint caret = id == ID_EDIT_DELETE_SPACES_LEFT ? CPoint(2, 0) : id == ID_EDIT_DELETE_SPACES_RIGHT ? CPoint(0, 0) : CPoint(3, 0);
        ASSERT_NE(nullptr, OpenAt((L"u" + std::to_wstring(n++) + L".cpp").c_str(), original, caret));
        // Set anew for each command, since ID_COLUMN_CUT replaces the clipboard before
        // ID_COLUMN_PASTE needs it.
        ASSERT_TRUE(view->CopyTextToClipboard(L"a\r\nb"));
        if (id == ID_EDIT_TABS_TO_SPACES)
            app.answers.push_back(IDOK);
        Command(id);
        const std::wstring result = Text();
        // Without a change, the undo and redo checks below would pass without proving anything.
        EXPECT_NE(original, result) << id;
        Command(ID_EDIT_UNDO);
        EXPECT_EQ(original, Text()) << id;
        EXPECT_FALSE(view->GetTextBuffer()->CanUndo()) << id;
        Command(ID_EDIT_REDO);
        EXPECT_EQ(result, Text()) << id;
    }
}

TEST_F(EditCommandsTest, CancelInEveryDialogChangesNothing)
{
    const UINT commands[] = {ID_COLUMN_COPY,  ID_COLUMN_CUT, ID_COLUMN_DELETE, ID_COLUMN_FILL, ID_COLUMN_SEQUENCE,
                             ID_EDIT_INSERT_FILE, XTP_ID_MORE_COLORS};
    // One view serves all the commands, so a change left by one of them would also show in the
    // later rounds. The selection spans two lines so that a command which drops or reshapes it is
    // noticed.
    ASSERT_NE(nullptr, OpenAt(L"a.txt", L"abcd\nefgh", {3, 1}, {1, 0}));
    for (UINT id : commands)
    {
        Command(id);
        EXPECT_EQ(L"abcd\nefgh", Text()) << id;
        EXPECT_FALSE(DocOf(view)->IsModified()) << id;
        EXPECT_FALSE(view->IsColumnMode()) << id;
        CPoint start, end;
        view->GetSelectionRange(start, end);
        EXPECT_EQ(CPoint(1, 0), start) << id;
        EXPECT_EQ(CPoint(3, 1), end) << id;
    }
}

TEST_F(EditCommandsTest, SpacesToEndOfAllLinesOnALargeTextUndoesWhole)
{
    const std::wstring original = NumberedLines(20000, L"line %d  \t ");
    ASSERT_NE(nullptr, OpenAt(L"big.txt", original, {0, 0}));
    CCrystalTextBuffer* buffer = view->GetTextBuffer();
    const size_t linesBefore = buffer->GetLineStorageBytes();
    PROCESS_MEMORY_COUNTERS before{};
    ::K32GetProcessMemoryInfo(::GetCurrentProcess(), &before, sizeof(before));
    Command(ID_EDIT_DELETE_SPACES_ALL_END);
    PROCESS_MEMORY_COUNTERS after{};
    ::K32GetProcessMemoryInfo(::GetCurrentProcess(), &after, sizeof(after));
    // The memory figures are printed for information and not checked. The difference is taken in
    // signed numbers because the working set can also shrink.
    std::cout << "spaces-to-end 20000 lines: line storage " << linesBefore / 1024 << " KiB before, "
              << buffer->GetLineStorageBytes() / 1024 << " KiB after; working set grew by "
              << (static_cast<long long>(after.WorkingSetSize) - static_cast<long long>(before.WorkingSetSize)) / 1024
              << " KiB (undo records included)\n";
    EXPECT_EQ(NumberedLines(20000, L"line %d"), Text());
    // Typing after the command adds a second undo step on top of it, so it takes two undos to get
    // the original text back.
    Type(L"x");
    Command(ID_EDIT_UNDO);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(original, Text());
    // Saving checks the undone text down to its bytes: the trailing blanks and the CR LF line ends
    // of all 20000 lines must be back in the file.
    ASSERT_TRUE(DocOf(view)->OnSaveDocument(nullptr));
    EXPECT_EQ(CrLf(original), qvtest::ReadBytes(dir / L"big.txt"));
}
