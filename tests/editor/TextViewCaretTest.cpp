// Caret, selection and navigation of the text view: the keys of WM_KEYDOWN, the movement
// commands, column mode, word characters and the text of ranges.
#include "TextViewTestSupport.h"

#include "res/resource.h"

using viewtest::TextViewTest;

namespace
{
// Six lines; line 5 is the one the selection tests use.
const std::initializer_list<const wchar_t*> kSixLines = {L"zero", L"one", L"two", L"three", L"four",
                                                          L"0123456789"};
}

TEST_F(TextViewTest, LeftCollapsesASelectionAndShiftLeftExtendsIt)
{
    Show(kSixLines);
    Select(CPoint(2, 5), CPoint(8, 5));
    // Without Shift the caret jumps from 8 to the selection's start at 2 instead of stepping to 7.
    Press(VK_LEFT);
    EXPECT_EQ(CPoint(2, 5), view->GetCaretTextPos());
    EXPECT_FALSE(view->IsSelection());

    Select(CPoint(2, 5), CPoint(8, 5));
    Press(VK_LEFT, Shift);
    EXPECT_EQ(CPoint(7, 5), view->GetCaretTextPos());
    EXPECT_EQ(CPoint(2, 5), view->m_ptSelFrom);
    EXPECT_EQ(CPoint(7, 5), view->m_ptSelTo);
    // The end position is exclusive: 2 to 7 yields the five characters at 2 to 6.
    CString text;
    view->GetSelectedText(text);
    EXPECT_EQ(CString(L"23456"), text);

    // Right collapses to the selection's end.
    Press(VK_RIGHT);
    EXPECT_EQ(CPoint(7, 5), view->GetCaretTextPos());
    EXPECT_FALSE(view->IsSelection());
}

TEST_F(TextViewTest, CharacterMovesCrossLineEnds)
{
    Show({L"ab", L"cd"});
    // GoToTextPos takes the line first while CPoint takes the character first, so this is
    // CPoint(0, 1), the start of "cd".
    view->GoToTextPos(1, 0);
    Press(VK_LEFT);
    EXPECT_EQ(CPoint(2, 0), view->GetCaretTextPos());
    Press(VK_RIGHT);
    EXPECT_EQ(CPoint(0, 1), view->GetCaretTextPos());
    view->GoToTextPos(0, 0);
    Press(VK_LEFT);
    EXPECT_EQ(CPoint(0, 0), view->GetCaretTextPos());
    // A caret a caller left outside the text comes back inside before it moves.
    view->m_ptCaret = CPoint(9, 7);
    Press(VK_LEFT);
    EXPECT_EQ(CPoint(1, 1), view->GetCaretTextPos());
    view->m_ptCaret = CPoint(9, 7);
    Press(VK_RIGHT);
    EXPECT_EQ(CPoint(2, 1), view->GetCaretTextPos());
}

TEST_F(TextViewTest, RightAtTheEndOfTheLastLineStaysUnlessInColumnMode)
{
    Show({L"ab", L"last"});
    view->GoToTextPos(1, 4);
    Press(VK_RIGHT);
    EXPECT_EQ(CPoint(4, 1), view->GetCaretTextPos());
    // Column mode lets the caret stand beyond the text, so Right goes on from 4 to 5, and
    // Shift+Right then selects from 5 to 6.
    view->SetColumnMode(TRUE);
    Press(VK_RIGHT);
    EXPECT_EQ(CPoint(5, 1), view->GetCaretTextPos());
    Press(VK_RIGHT, Shift);
    EXPECT_EQ(CPoint(6, 1), view->GetCaretTextPos());
    EXPECT_EQ(CPoint(5, 1), view->m_ptSelFrom);
}

// Home toggles between the first non-blank character and position 0. A line of blanks has no text
// to stop at, so the caret goes straight to 0, as it does on a line without indentation.
TEST_F(TextViewTest, SmartHomeGoesToTheTextThenToTheLineStart)
{
    Show({L"    text", L"   ", L"none"});
    view->GoToTextPos(0, 7);
    Press(VK_HOME);
    EXPECT_EQ(CPoint(4, 0), view->GetCaretTextPos());
    Press(VK_HOME);
    EXPECT_EQ(CPoint(0, 0), view->GetCaretTextPos());
    Press(VK_HOME);
    EXPECT_EQ(CPoint(4, 0), view->GetCaretTextPos());
    view->GoToTextPos(1, 2);
    Press(VK_HOME);
    EXPECT_EQ(CPoint(0, 1), view->GetCaretTextPos());
    view->GoToTextPos(2, 2);
    Press(VK_HOME, Shift);
    EXPECT_EQ(CPoint(0, 2), view->GetCaretTextPos());
    EXPECT_EQ(CPoint(2, 2), view->m_ptSelFrom);
}

TEST_F(TextViewTest, WordRightSkipsPunctuationThenSpaces)
{
    Show({L"ab ,.;  cd_e", L"next"});
    // From 4 the move passes the remaining ".;" and the spaces at 6 and 7, landing on "c" at 8.
    // The next stop is the line's end at 12, and one more press is needed to reach the next line.
    view->GoToTextPos(0, 4); // inside ",.;"
    Press(VK_RIGHT, Ctrl);
    EXPECT_EQ(CPoint(8, 0), view->GetCaretTextPos());
    Press(VK_RIGHT, Ctrl); // "cd_e" is one word
    EXPECT_EQ(CPoint(12, 0), view->GetCaretTextPos());
    Press(VK_RIGHT, Ctrl);
    EXPECT_EQ(CPoint(0, 1), view->GetCaretTextPos());
    view->GoToTextPos(0, 0);
    Press(VK_RIGHT, Ctrl);
    EXPECT_EQ(CPoint(3, 0), view->GetCaretTextPos());
}

TEST_F(TextViewTest, WordLeftSkipsSpacesThenAWordOrPunctuation)
{
    Show({L"first word", L"ab ,.;  cd"});
    // From the end at 10 the stops are 8, the start of "cd"; 3, past two spaces and ",.;"; and 0,
    // past one space and "ab".
    view->GoToTextPos(1, 10);
    Press(VK_LEFT, Ctrl);
    EXPECT_EQ(CPoint(8, 1), view->GetCaretTextPos());
    Press(VK_LEFT, Ctrl);
    EXPECT_EQ(CPoint(3, 1), view->GetCaretTextPos());
    Press(VK_LEFT, Ctrl);
    EXPECT_EQ(CPoint(0, 1), view->GetCaretTextPos());
    // From a line's start into the last word of the line above.
    Press(VK_LEFT, Ctrl | Shift);
    EXPECT_EQ(CPoint(6, 0), view->GetCaretTextPos());
    EXPECT_EQ(CPoint(0, 1), view->m_ptSelFrom);
}

TEST_F(TextViewTest, WordCharactersOfCaretMoves)
{
    EXPECT_TRUE(CCrystalTextView::IsWordChar(0x00D7)); // multiplication sign
    EXPECT_TRUE(CCrystalTextView::IsWordChar(L'_'));
    EXPECT_TRUE(CCrystalTextView::IsWordChar(0x0120));
    EXPECT_FALSE(CCrystalTextView::IsWordChar(0x00F7));
    EXPECT_FALSE(CCrystalTextView::IsWordChar(L'-'));
    EXPECT_FALSE(CCrystalTextView::IsWhiteSpace(0x0120)); // not a space in disguise
    EXPECT_FALSE(CCrystalTextView::IsWhiteSpace(0x00A0));
    EXPECT_TRUE(CCrystalTextView::IsWhiteSpace(L'\v'));

    // The word fills positions 2 to 4, with a space at 5 and "y" at 6. Home, Ctrl+arrows and the
    // word bounds must all agree on it; WordEndAt gives 5, the position behind the last character.
    Show({L"  \x0120\x00D7x y"});
    view->GoToTextPos(0, 7);
    Press(VK_HOME);
    EXPECT_EQ(CPoint(2, 0), view->GetCaretTextPos());
    Press(VK_RIGHT, Ctrl);
    EXPECT_EQ(CPoint(6, 0), view->GetCaretTextPos());
    Press(VK_LEFT, Ctrl);
    EXPECT_EQ(CPoint(2, 0), view->GetCaretTextPos());
    EXPECT_EQ(CPoint(2, 0), view->WordStartAt(CPoint(4, 0)));
    EXPECT_EQ(CPoint(5, 0), view->WordEndAt(CPoint(3, 0)));
    EXPECT_EQ(CPoint(6, 0), view->WordStartAt(CPoint(6, 0)));
}

// The tab covers columns 0 to 3, so "a" is at column 4 and "b" at column 5. Keeping column 5
// therefore means character 2, not character 5.
TEST_F(TextViewTest, LineDownOntoATabLineKeepsTheVisualColumn)
{
    Show({L"abcdefg", L"\tabc"});
    view->SetTabSize(4);
    view->GoToTextPos(0, 5);
    Press(VK_DOWN);
    EXPECT_EQ(CPoint(2, 1), view->GetCaretTextPos());
    EXPECT_EQ(5, view->CharPosToColumn(view->GetCaretTextPos()).x);
}

TEST_F(TextViewTest, VerticalMovesKeepTheirColumnOverShortLines)
{
    Show({L"abcdefgh", L"ab", L"abcdefgh", L""});
    // This sets the column to keep at 6. The short line shows the caret at its end, 2, but the
    // next Down returns to 6, so the kept column must not be overwritten by the clamped one.
    view->GoToTextPos(0, 6);
    Press(VK_DOWN);
    EXPECT_EQ(CPoint(2, 1), view->GetCaretTextPos());
    Press(VK_DOWN);
    EXPECT_EQ(CPoint(6, 2), view->GetCaretTextPos());
    Press(VK_UP, Shift);
    EXPECT_EQ(CPoint(2, 1), view->GetCaretTextPos());
    EXPECT_EQ(CPoint(6, 2), view->m_ptSelFrom);
    // Down with a selection starts from its end; on the last row the caret stays.
    Press(VK_DOWN);
    EXPECT_EQ(CPoint(0, 3), view->GetCaretTextPos());
    Press(VK_DOWN);
    EXPECT_EQ(CPoint(0, 3), view->GetCaretTextPos());
    // On the first row Up has no row to go to and leaves the caret at 3.
    view->GoToTextPos(0, 3);
    Press(VK_UP);
    EXPECT_EQ(CPoint(3, 0), view->GetCaretTextPos());
}

TEST_F(TextViewTest, ColumnTextTakesTheBlockFromEveryLine)
{
    Show({L"0123456789", L"ab", L"abcdefghij"});
    CString text;
    // The block covers columns 4 to 7 of each line. "ab" ends before column 4 but still
    // contributes an empty row, so the rows of the block stay aligned with the lines.
    view->GetText(CPoint(4, 0), CPoint(8, 2), text, TRUE);
    EXPECT_EQ(CString(L"4567\r\n\r\nefgh"), text);
    // Columns given right to left are the same block; tabs count their cells.
    buffer.InitEmpty();
    buffer.AppendToLine(0, L"\tabcdef");
    buffer.AddLine(L"abcdefghij");
    view->ConnectBuffer(&buffer);
    // The tab fills columns 0 to 3, so columns 4 and 5 hold "ab" on the first line and "ef" on the
    // second.
    view->GetText(CPoint(6, 1), CPoint(4, 0), text, TRUE);
    EXPECT_EQ(CString(L"ab\r\nef"), text);
    // A stream range.
    view->GetText(CPoint(2, 0), CPoint(3, 1), text);
    EXPECT_EQ(CString(L"bcdef\r\nabc"), text);
    view->GetText(CPoint(3, 1), CPoint(3, 1), text);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(TextViewTest, GoToTextPosPastTheEndDoesNothing)
{
    Show({L"one", L"two"});
    view->GoToTextPos(1, 2);
    Select(CPoint(0, 0), CPoint(2, 1));
    view->GoToTextPos(2, 0);
    EXPECT_EQ(CPoint(2, 1), view->GetCaretTextPos());
    EXPECT_TRUE(view->IsSelection());
    view->GoToTextPos(0, 99);
    EXPECT_EQ(CPoint(3, 0), view->GetCaretTextPos(TRUE));
    EXPECT_FALSE(view->IsSelection());
}

TEST_F(TextViewTest, ClampKeepsPositionsInsideTheText)
{
    Show({L"one", L"two"});
    // Past the end of a line that has a successor, the position moves to the start of the next
    // line. The last line has none, so there the character is cut to the line's length, 3.
    EXPECT_EQ(CPoint(0, 1), view->ClampTextPos(CPoint(7, 0)));
    EXPECT_EQ(CPoint(3, 1), view->ClampTextPos(CPoint(7, 1)));
    EXPECT_EQ(CPoint(2, 1), view->ClampTextPos(CPoint(2, 9)));
    EXPECT_EQ(CPoint(0, 0), view->ClampTextPos(CPoint(-4, -1)));
}

TEST_F(TextViewTest, SelectAllLeavesTheAnchor)
{
    Show({L"one", L"three", L"xy"});
    view->GoToTextPos(1, 2);
    Command(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(CPoint(0, 0), view->m_ptSelFrom);
    EXPECT_EQ(CPoint(2, 2), view->m_ptSelTo);
    EXPECT_EQ(CPoint(2, 2), view->GetCaretTextPos());
    EXPECT_EQ(CPoint(2, 1), view->GetSelectionAnchor());
    view->SetColumnMode(TRUE);
    Command(ID_EDIT_SELECT_ALL);
    // A block has to be as wide as the longest line, "three" with 5 columns, so its corner lies
    // beyond the end of "xy".
    EXPECT_EQ(CPoint(5, 2), view->m_ptSelTo);
}

TEST_F(TextViewTest, SelectionMembership)
{
    Show({L"0123456789", L"0123456789", L"\t23456789"});
    Select(CPoint(3, 0), CPoint(5, 2));
    view->NormalizeSelection();
    EXPECT_FALSE(view->IsPosInSelection(CPoint(2, 0)));
    EXPECT_TRUE(view->IsPosInSelection(CPoint(3, 0)));
    EXPECT_TRUE(view->IsPosInSelection(CPoint(0, 1)));
    EXPECT_TRUE(view->IsPosInSelection(CPoint(4, 2)));
    EXPECT_FALSE(view->IsPosInSelection(CPoint(5, 2)));
    // Selected from right to left: the same.
    Select(CPoint(5, 2), CPoint(3, 0));
    EXPECT_TRUE(view->IsInsideSelectionNow(CPoint(9, 1)));
    // A column block holds columns 3 to 4 on every line; the tab spans columns 0 to 3.
    view->SetColumnMode(TRUE);
    Select(CPoint(5, 0), CPoint(3, 2));
    EXPECT_TRUE(view->IsInsideSelectionNow(CPoint(3, 1)));
    EXPECT_FALSE(view->IsInsideSelectionNow(CPoint(6, 1)));
    EXPECT_FALSE(view->IsInsideSelectionNow(CPoint(0, 2))); // the tab starts at column 0
    EXPECT_TRUE(view->IsInsideSelectionNow(CPoint(1, 2)));  // '2' at column 4
    CPoint start, end;
    // The block's columns come back as character positions: column 5 on the tab line is character
    // 2, since the tab takes four columns and "2" the fifth.
    view->GetSelectionRange(start, end, TRUE);
    EXPECT_EQ(CPoint(3, 0), start);
    EXPECT_EQ(CPoint(2, 2), end);
}

TEST_F(TextViewTest, ColumnModeTurnsTheCaretIntoAVisualColumnAndBack)
{
    Show({L"\tab"});
    view->SetTabSize(4);
    view->GoToTextPos(0, 2);
    view->SetColumnMode(TRUE);
    // Character 2 is "b", which stands at column 5: four for the tab and one for "a".
    EXPECT_EQ(CPoint(5, 0), view->GetCaretTextPos());
    view->m_ptCaret = CPoint(2, 0); // inside the tab
    view->SetColumnMode(FALSE);
    EXPECT_EQ(CPoint(0, 0), view->GetCaretTextPos());
}

TEST_F(TextViewTest, CaretNeverStopsInsideASurrogatePair)
{
    // The pair occupies positions 1 and 2, so a move passes from 1 to 3 and back. The literal is
    // split because "b" is a hex digit and would extend the escape before it.
    Show({L"a\xD83D\xDE00" L"b"});
    view->GoToTextPos(0, 1);
    Press(VK_RIGHT);
    EXPECT_EQ(CPoint(3, 0), view->GetCaretTextPos());
    Press(VK_LEFT);
    EXPECT_EQ(CPoint(1, 0), view->GetCaretTextPos());
    // A click on the second half lands before the pair.
    const CPoint click(view->GetMarginWidth() + 2 * cw + 1, 1);
    EXPECT_EQ(CPoint(1, 0), view->ClientToTextPos(click));
}

TEST_F(TextViewTest, KeysOfTheKeyDownTable)
{
    Show({L"alpha beta", L"gamma", L"delta", L"epsilon", L"zeta", L"eta", L"theta", L"iota", L"kappa", L"lambda"},
         400, 0);
    SetClientSize(400, 4 * rh); // four rows: a page moves three
    struct
    {
        UINT vk;
        unsigned modifiers;
        CPoint from;
        CPoint caret;
        CPoint selFrom; // where the selection starts (the caret when none)
    } cases[] = {
        {VK_END, None, CPoint(1, 1), CPoint(5, 1), CPoint(5, 1)},
        {VK_END, Shift, CPoint(1, 1), CPoint(5, 1), CPoint(1, 1)},
        {VK_END, Ctrl, CPoint(1, 1), CPoint(6, 9), CPoint(6, 9)},
        {VK_END, Ctrl | Shift, CPoint(1, 1), CPoint(6, 9), CPoint(1, 1)},
        {VK_HOME, Ctrl, CPoint(3, 4), CPoint(0, 0), CPoint(0, 0)},
        {VK_HOME, Ctrl | Shift, CPoint(3, 4), CPoint(0, 0), CPoint(3, 4)},
        {VK_LEFT, None, CPoint(3, 4), CPoint(2, 4), CPoint(2, 4)},
        {VK_LEFT, Ctrl, CPoint(8, 0), CPoint(6, 0), CPoint(6, 0)},
        {VK_RIGHT, None, CPoint(3, 4), CPoint(4, 4), CPoint(4, 4)},
        {VK_RIGHT, Ctrl, CPoint(1, 0), CPoint(6, 0), CPoint(6, 0)},
        {VK_RIGHT, Ctrl | Shift, CPoint(1, 0), CPoint(6, 0), CPoint(1, 0)},
        {VK_UP, None, CPoint(3, 4), CPoint(3, 3), CPoint(3, 3)},
        {VK_DOWN, Shift, CPoint(3, 4), CPoint(3, 5), CPoint(3, 4)},
        {VK_NEXT, None, CPoint(2, 0), CPoint(2, 3), CPoint(2, 3)},
        {VK_NEXT, Shift, CPoint(2, 8), CPoint(2, 9), CPoint(2, 8)},
        {VK_PRIOR, None, CPoint(2, 5), CPoint(2, 2), CPoint(2, 2)},
        {VK_PRIOR, None, CPoint(4, 1), CPoint(4, 0), CPoint(4, 0)},
        {VK_F5, None, CPoint(3, 4), CPoint(3, 4), CPoint(3, 4)},
    };
    for (const auto& c : cases)
    {
        view->GoToTextPos(c.from.y, c.from.x);
        Press(c.vk, c.modifiers);
        EXPECT_EQ(c.caret, view->GetCaretTextPos()) << "key " << c.vk << " modifiers " << c.modifiers;
        EXPECT_EQ(c.selFrom, view->m_ptSelFrom) << "key " << c.vk << " modifiers " << c.modifiers;
        EXPECT_EQ(c.caret, view->m_ptSelTo) << "key " << c.vk << " modifiers " << c.modifiers;
        // With four rows in the window, the caret's line must lie between the top line and top +
        // 3.
        const int top = view->GetTopLine();
        EXPECT_TRUE(c.caret.y >= top && c.caret.y < top + 4) << "key " << c.vk << ": caret line " << c.caret.y
                                                             << " not shown from line " << top;
    }
}

TEST_F(TextViewTest, PagesMoveTheWindowAndTheCaretTogether)
{
    ShowLines(100, 400, 10);
    view->GoToTextPos(5, 2);
    Press(VK_NEXT);
    EXPECT_EQ(9, view->GetTopLine());
    EXPECT_EQ(CPoint(2, 14), view->GetCaretTextPos());
    view->GoToTextPos(95, 1);
    Press(VK_NEXT);
    EXPECT_EQ(90, view->GetTopLine()); // the last line at the bottom
    EXPECT_EQ(CPoint(1, 99), view->GetCaretTextPos());
    Press(VK_PRIOR);
    EXPECT_EQ(81, view->GetTopLine());
    EXPECT_EQ(CPoint(1, 90), view->GetCaretTextPos());
    // Ctrl+Down and Ctrl+Up scroll without moving the caret.
    Command(ID_EDIT_SCROLL_DOWN);
    EXPECT_EQ(82, view->GetTopLine());
    Command(ID_EDIT_SCROLL_UP);
    Command(ID_EDIT_SCROLL_UP);
    EXPECT_EQ(80, view->GetTopLine());
    EXPECT_EQ(CPoint(1, 90), view->GetCaretTextPos());
}

TEST_F(TextViewTest, ScreenRowCommandsUnderWordWrap)
{
    Show({L"abcd efgh ijkl", L"next"});
    view->SetWordWrap(TRUE);
    // Eight characters per row break the line into "abcd ", "efgh " and "ijkl", starting at 0, 5
    // and 10.
    SetClientSize(ClientWidthForWrap(8), 200);
    ASSERT_EQ(3, view->GetRowCount(0));
    view->GoToTextPos(0, 7); // second row "efgh "
    Command(ID_EDIT_ROW_HOME);
    EXPECT_EQ(CPoint(5, 0), view->GetCaretTextPos());
    // Position 10 already belongs to the third row, so the end of a wrapped row is 9. The last row
    // has no successor and ends at 14, behind its text.
    Command(ID_EDIT_ROW_END);
    EXPECT_EQ(CPoint(9, 0), view->GetCaretTextPos()); // before the row's last character
    view->GoToTextPos(0, 11);
    Command(ID_EDIT_ROW_END);
    EXPECT_EQ(CPoint(14, 0), view->GetCaretTextPos());
    // Up and down go by screen rows.
    view->GoToTextPos(0, 6);
    // Character 6 is column 1 of its row, and column 1 of the row below is character 11. The next
    // Down keeps that column on the following line.
    Press(VK_DOWN);
    EXPECT_EQ(CPoint(11, 0), view->GetCaretTextPos());
    Press(VK_DOWN);
    EXPECT_EQ(CPoint(1, 1), view->GetCaretTextPos());
    Press(VK_UP);
    EXPECT_EQ(CPoint(11, 0), view->GetCaretTextPos());
    // Without wrapped rows the commands are Home and End, and they drop the selection.
    view->GoToTextPos(1, 2);
    Press(VK_RIGHT, Shift);
    Command(ID_EDIT_ROW_END);
    EXPECT_EQ(CPoint(4, 1), view->GetCaretTextPos());
    EXPECT_FALSE(view->IsSelection());
    Command(ID_EDIT_ROW_HOME);
    EXPECT_EQ(CPoint(0, 1), view->GetCaretTextPos());
}

TEST_F(TextViewTest, EndOfDocumentScrollsTheCaretIntoView)
{
    ShowLines(50, 400, 10, L"a rather long last line that needs the window to scroll sideways");
    // Twenty columns are fewer than the last line needs, so Ctrl+End has to scroll sideways as
    // well as down.
    SetClientSize(20 * cw + view->GetMarginWidth(), 10 * rh);
    Press(VK_END, Ctrl);
    EXPECT_EQ(40, view->GetTopLine());
    EXPECT_GT(view->GetFirstColumn(), 0);
    const CPoint caret = view->TextPosToClient(view->GetCaretTextPos());
    CRect client;
    view->GetClientRect(&client);
    // PtInRect leaves out the right edge, so a caret standing exactly on it is tested one pixel
    // further left.
    EXPECT_TRUE(client.PtInRect(CPoint(caret.x - 1, caret.y)));
    Press(VK_HOME, Ctrl);
    EXPECT_EQ(0, view->GetTopLine());
    EXPECT_EQ(0, view->GetFirstColumn());
}

// The view makes its system caret once per focus and then only moves it: the caret stands at
// the caret's place after typing-sized moves, after scrolls that move the text (and the
// caret with it), after a jump that draws the whole window, and after the focus came back.
TEST_F(TextViewTest, TheSystemCaretStaysOnTheCaretThroughScrollsJumpsAndFocusChanges)
{
    ShowLines(300, 400, 10);
    view->ShowWindow(SW_SHOWNOACTIVATE);
    // The focus messages are sent directly, so the test does not depend on the window gaining the
    // real input focus.
    view->SendMessage(WM_SETFOCUS);
    view->GoToTextPos(2, 3);
    EXPECT_EQ(view->TextPosToClient(CPoint(3, 2)), SystemCaret());
    // One row down with the text: the caret's line is now where line 2 was.
    view->ScrollToTopLine(1);
    view->GoToTextPos(3, 3);
    EXPECT_EQ(view->TextPosToClient(CPoint(3, 3)), SystemCaret());
    view->GoToTextPos(250, 1);
    EXPECT_EQ(view->TextPosToClient(CPoint(1, 250)), SystemCaret());
    view->SendMessage(WM_KILLFOCUS);
    view->SendMessage(WM_SETFOCUS);
    view->GoToTextPos(251, 2);
    EXPECT_EQ(view->TextPosToClient(CPoint(2, 251)), SystemCaret());
}
