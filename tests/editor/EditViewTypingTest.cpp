// Typing into the edit view and InsertTextAtCursor: Enter with automatic indentation, insert
// and overwrite mode, column insertion, re-indenting, tabs as spaces, automatic wrapping, the
// caret marker, and a read-only buffer that refuses every command.
#include "EditViewTestSupport.h"

#include "framework/ole/Clipboard.h"
#include "framework/res/FrameworkRes.h"
#include "res/resource.h"

using viewtest::EditViewTest;

TEST_F(EditViewTest, EnterCopiesTheIndentationAsAStepOfItsOwn)
{
    Show({L"\t\tif (x)", L"next"});
    view->GoToTextPos(0, 8);
    Type(L"\r");
    EXPECT_EQ(L"\t\tif (x)\n\t\t\nnext", Text());
    EXPECT_EQ(CPoint(2, 1), Caret());
    EXPECT_EQ(L"<Autoindent>", UndoName());

    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"\t\tif (x)\n\nnext", Text());
    EXPECT_EQ(L"<Typing>", UndoName());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"\t\tif (x)\nnext", Text());
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_EQ(CPoint(8, 0), Caret());

    // After an unindented line nothing is added; a line of blanks only is copied whole.
    view->GoToTextPos(1, 4);
    Type(L"\r");
    EXPECT_EQ(L"<Typing>", UndoName());
    Show({L"  "});
    view->GoToTextPos(0, 2);
    Type(L"\r");
    EXPECT_EQ(L"  \n  ", Text());
}

TEST_F(EditViewTest, EnterInOverwriteModeMovesExceptOnTheLastLine)
{
    Show({L"abc", L"def"});
    view->SetOverwriteMode(TRUE);
    view->GoToTextPos(0, 1);
    Type(L"\r");
    EXPECT_EQ(L"abc\ndef", Text());
    EXPECT_EQ(CPoint(0, 1), Caret());
    EXPECT_FALSE(buffer.CanUndo());

    view->GoToTextPos(1, 2);
    Type(L"\r");
    EXPECT_EQ(L"abc\nde\nf", Text());
    EXPECT_EQ(CPoint(0, 2), Caret());
}

TEST_F(EditViewTest, TypingInsertsAndOverwritesOneCharacterAStep)
{
    Show({L"abc"});
    view->GoToTextPos(0, 1);
    Type(L"xy");
    EXPECT_EQ(L"axybc", Text());
    EXPECT_EQ(CPoint(3, 0), Caret());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"axbc", Text());

    Command(ID_EDIT_OVERWRITE);
    EXPECT_TRUE(view->m_bOverwrite);
    EXPECT_EQ(view->GetCharWidth(), view->GetCaretWidth());
    EXPECT_EQ(1, Update(ID_EDIT_OVERWRITE).m_nCheck);
    EXPECT_TRUE(Update(ID_INDICATOR_OVR).m_bEnabled);
    Type(L"QRS"); // over "bc", then at the end of the line
    EXPECT_EQ(L"axQRS", Text());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"axQR", Text());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"axQc", Text());

    // A selection is replaced in either mode; control characters other than Enter and
    // Backspace are ignored.
    Command(ID_EDIT_OVERWRITE);
    EXPECT_FALSE(Update(ID_INDICATOR_OVR).m_bEnabled);
    Select(CPoint(1, 0), CPoint(3, 0));
    Type(L"\t\x1b-");
    EXPECT_EQ(L"a-c", Text());
}

TEST_F(EditViewTest, ACharacterTypedAsASurrogatePairIsOneStepAndOverwritesAPairWhole)
{
    Show({L"a\xD83D\xDE00z"});
    view->GoToTextPos(0, 1);
    view->SetOverwriteMode(TRUE);
    Type(L"\xD83D\xDE03"); // the two messages of one character
    EXPECT_EQ(L"a\xD83D\xDE03z", Text());
    EXPECT_EQ(CPoint(3, 0), Caret());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"a\xD83D\xDE00z", Text());
    view->GoToTextPos(0, 1);
    Type(L"x");
    EXPECT_EQ(L"axz", Text());
}

TEST_F(EditViewTest, ALetterOverAColumnBlockFillsTheBlockOnEveryLine)
{
    Show({L"abcdef", L"abcdef", L"abcdef", L"abcdef", L"abcdef"});
    view->SetColumnMode(TRUE);
    Select(CPoint(1, 0), CPoint(4, 3));
    Type(L"x");
    EXPECT_EQ(L"axxxef\naxxxef\naxxxef\naxxxef\nabcdef", Text());
    EXPECT_EQ(std::make_pair(CPoint(1, 0), CPoint(4, 3)), Selection());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"abcdef\nabcdef\nabcdef\nabcdef\nabcdef", Text());
}

TEST_F(EditViewTest, ALetterOverAZeroWidthCaretOfLinesTypesOnEachAndTheCaretStaysOne)
{
    Show({L"0", L"1", L"ab", L"ab", L"a\tb", L"ab", L"6"});
    view->SetColumnMode(TRUE);
    Select(CPoint(1, 2), CPoint(1, 5));
    Type(L"x");
    // A tab under the column turns into spaces first.
    EXPECT_EQ(L"0\n1\naxb\naxb\nax   b\naxb\n6", Text());
    EXPECT_EQ(std::make_pair(CPoint(2, 2), CPoint(2, 5)), Selection());
    EXPECT_EQ(CPoint(2, 5), Caret());

    // Overwriting: the character at the column goes from each line that reaches it.
    view->SetOverwriteMode(TRUE);
    Type(L"y");
    EXPECT_EQ(L"0\n1\naxy\naxy\naxy  b\naxy\n6", Text());
}

TEST_F(EditViewTest, PasteColumnsOnTheLastLineAppendsLinesPaddedToTheColumn)
{
    Show({L"first", L"ab"});
    view->GoToTextPos(1, 2);
    EXPECT_TRUE(view->InsertTextAtCursor(L"1\r\n2\r\n3", EditActionPaste, InsertFlags::AsColumns));
    EXPECT_EQ(L"first\nab1\n  2\n  3", Text());
    EXPECT_EQ(CPoint(3, 3), Caret());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"first\nab", Text());

    // Short lines are padded, a tab under the column becomes spaces first, and a run of line
    // breaks separates like one.
    Show({L"abcdef", L"x", L"\tz"});
    view->GoToTextPos(0, 2);
    view->InsertTextAtCursor(L"P\n\nQ\r\nR", EditActionPaste, InsertFlags::AsColumns);
    EXPECT_EQ(L"abPcdef\nx Q\n  R  z", Text());
}

TEST_F(EditViewTest, ReindentDropsTheCommonLevelAndTakesTheCaretLinesIndentation)
{
    struct Case
    {
        const wchar_t* line;
        int caret;
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        // Every line starts with a tab or four spaces: one level goes.
        {L"", 0, L"\tif\r\n        a;\r\n\r\n    b;", L"if\n    a;\n\nb;"},
        // One line starts with two spaces: everything stays.
        {L"", 0, L"\tif\r\n  a;", L"\tif\n  a;"},
        // The caret line's blanks up to the caret go before every further non-empty line.
        {L"    x", 4, L"a\r\n\r\nb", L"    a\n\n    bx"},
        {L"\t\tx", 1, L"\ta\r\n\tb\r\n", L"\ta\n\tb\n\tx"},
    };
    for (const Case& c : cases)
    {
        Show({c.line});
        view->GoToTextPos(0, c.caret);
        view->InsertTextAtCursor(c.text, EditActionPaste, InsertFlags::Reindent);
        EXPECT_EQ(c.expected, Text()) << "text " << CStringA(CString(c.text)).GetString();
    }
}

TEST_F(EditViewTest, TabsBecomeAsManySpacesAsTheTabSize)
{
    Show({L"xy"});
    view->SetReplaceTabsWithSpaces(TRUE);
    view->GoToTextPos(0, 1);
    view->InsertTextAtCursor(L"a\tb", EditActionTyping);
    EXPECT_EQ(L"xa    by", Text());
    EXPECT_EQ(CPoint(7, 0), Caret());
}

TEST_F(EditViewTest, TheCaretMarkerIsRemovedAndTheCaretPutThere)
{
    Show({L"x"});
    view->GoToTextPos(0, 1);
    view->InsertTextAtCursor(L" if (^$)\r\n{^$}", EditActionPaste, InsertFlags::PlaceCaretAtMarker);
    EXPECT_EQ(L"x if ()\n{^$}", Text());
    EXPECT_EQ(CPoint(6, 0), Caret());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"x", Text());
}

TEST_F(EditViewTest, AutomaticWrapBreaksAtTheLastBlankAndTheCaretFollowsTheLetter)
{
    Show({L"first", L"aaaa bbbb cccc dddd"});
    view->SetAutoWrapWidth(20);
    view->GoToTextPos(1, 19);
    Type(L" ");
    EXPECT_EQ(L"first\naaaa bbbb cccc dddd ", Text());
    Type(L"e");
    EXPECT_EQ(L"first\naaaa bbbb cccc dddd \ne", Text());
    EXPECT_EQ(CPoint(1, 2), Caret());
    Type(L"e");
    EXPECT_EQ(L"first\naaaa bbbb cccc dddd \nee", Text());
    EXPECT_EQ(3, buffer.GetLineCount()); // no empty line after the last one
    Command(ID_EDIT_UNDO);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"first\naaaa bbbb cccc dddd ", Text());

    // Typed in the middle, the caret stays behind its letter on the line it moved to.
    Show({L"aaaa bbbb cccc dddd"});
    view->SetAutoWrapWidth(20);
    view->GoToTextPos(0, 17);
    Type(L"XY");
    EXPECT_EQ(L"aaaa bbbb cccc \nddXYdd", Text());
    EXPECT_EQ(CPoint(4, 1), Caret());

    // A word wider than the width is never broken.
    Show({L""});
    view->SetAutoWrapWidth(20);
    Type(L"abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ(L"abcdefghijklmnopqrstuvwxyz0123", Text());
    EXPECT_EQ(1, buffer.GetLineCount());
}

TEST_F(EditViewTest, AReadOnlyBufferRefusesEveryCommand)
{
    Show({L"\tabc def", L"ghi"});
    Select(CPoint(1, 0), CPoint(2, 1));
    ASSERT_TRUE(AfxSetClipboardText(nullptr, L"clip"));
    buffer.SetReadOnly(TRUE);
    const UINT commands[] = {ID_EDIT_DELETE,          ID_EDIT_CUT,           ID_EDIT_CUT_APPEND,
                             ID_EDIT_PASTE,           ID_EDIT_UNDO,          ID_EDIT_REDO,
                             ID_EDIT_UPPERCASE,       ID_EDIT_LOWERCASE,     ID_EDIT_INVERT_CASE,
                             ID_EDIT_TITLE_CASE,      ID_EDIT_PHRASE_CASE,   ID_EDIT_INCREASE_INDENT,
                             ID_EDIT_DECREASE_INDENT, ID_EDIT_TAB,           ID_EDIT_UNTAB,
                             ID_EDIT_ADJUST_SELECTION, ID_EDIT_ADJUST_LINE,  ID_EDIT_ADJUST_ALL,
                             ID_EDIT_INSERT_DATE_LONG, ID_EDIT_INSERT_DATE_SHORT, ID_EDIT_INSERT_TIME_12,
                             ID_EDIT_INSERT_TIME_24,  ID_EDIT_INSERT_DATE_CUSTOM};
    view->dateFormat = L"%Y";
    view->wrapWidth = 2;
    for (UINT id : commands)
    {
        EXPECT_FALSE(Update(id).m_bEnabled) << id;
        Command(id);
        EXPECT_EQ(L"\tabc def\nghi", Text()) << id;
    }
    EXPECT_EQ(0, view->wrapAsked);
    Command(ID_EDIT_DELETE_BACK);
    Type(L"x\r\b");
    EXPECT_FALSE(view->InsertTextAtCursor(L"y", EditActionTyping));
    EXPECT_FALSE(view->DeleteSelection());
    EXPECT_FALSE(view->ReplaceSelection(L"z"));
    EXPECT_EQ(0, view->AdjustLines(0, 1, 2));
    EXPECT_EQ(L"\tabc def\nghi", Text());
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), view->QueryDropEffect());
    // Overwrite mode is the view's, not the text's.
    EXPECT_TRUE(Update(ID_EDIT_OVERWRITE).m_bEnabled);
}

// A typed character places the system caret once, when the edit is done: after a letter,
// after Enter whose indentation moves the caret again and whose new line scrolls the rows
// below, and after Enter on the last row shown, which scrolls the window.
TEST_F(EditViewTest, TheSystemCaretStandsAtTheCaretAfterEachTypedCharacter)
{
    ShowLinesView(40, 400, 10, L"\tlast");
    view->ShowWindow(SW_SHOWNOACTIVATE);
    view->SendMessage(WM_SETFOCUS);
    const struct
    {
        int top;
        int line;
        int x;
        const wchar_t* typed;
        int topAfter;
        CPoint caretAfter;
    } cases[] = {
        {0, 2, 1, L"x", 0, {2, 2}},         // a letter
        {30, 39, 5, L"\r", 31, {1, 40}},   // Enter after the indented last line: the indentation follows
        {0, 3, 0, L"\r\r", 0, {0, 5}},      // two lines inside the window: the rows below scroll
        {0, 9, 2, L"ab\rc", 1, {1, 10}},    // Enter on the window's last row scrolls it by one
    };
    for (const auto& c : cases)
    {
        view->ScrollToTopLine(c.top);
        view->GoToTextPos(c.line, c.x);
        Type(c.typed);
        EXPECT_EQ(c.caretAfter, Caret()) << c.line;
        EXPECT_EQ(c.topAfter, view->GetTopLine()) << c.line;
        EXPECT_EQ(view->TextPosToClient(Caret()), SystemCaret()) << c.line;
    }
}

// Typing hides the mouse pointer; once hidden it is not hidden again for each key, only after
// the mouse moved over the view or the view lost the focus.
TEST_F(EditViewTest, TypingHidesThePointerAgainOnlyAfterTheMouseOrTheFocusMoved)
{
    Show({L"text"});
    const HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    ::SetCursor(arrow);
    Type(L"a");
    EXPECT_EQ(nullptr, ::GetCursor());
    ::SetCursor(arrow);
    Type(L"b");
    EXPECT_EQ(arrow, ::GetCursor()); // nothing moved: the view takes it as still hidden
    const struct
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } moves[] = {
        {WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)},
        {WM_SETCURSOR, reinterpret_cast<WPARAM>(view->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)},
        {WM_KILLFOCUS, 0, 0},
    };
    for (const auto& move : moves)
    {
        view->SendMessage(move.message, move.wParam, move.lParam);
        ::SetCursor(arrow);
        Type(L"c");
        EXPECT_EQ(nullptr, ::GetCursor()) << move.message;
    }
    EXPECT_EQ(L"abccctext", Text());
}
