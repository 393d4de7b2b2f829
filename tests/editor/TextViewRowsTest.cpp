// Rows and word wrap of the text view: how lines break, the conversions between positions,
// rows, columns and pixels, switching wrap, and rows that follow edits.
#include "TextViewTestSupport.h"

#include "framework/win/CmdUI.h"
#include "res/resource.h"

#include <random>

using viewtest::ProbeView;
using viewtest::TextViewTest;
using Rows = std::vector<std::pair<int, int>>;

namespace
{
// The width is in columns, and each row is a pair of its first character's index in the line and
// its length.
struct WrapCase
{
    const wchar_t* text;
    int width;
    Rows rows;
};

class WrapTest : public TextViewTest, public testing::WithParamInterface<WrapCase>
{
};
}

TEST_P(WrapTest, BreaksAfterTheLastSpaceThatFits)
{
    const WrapCase& c = GetParam();
    Show({c.text});
    SetClientSize(ClientWidthForWrap(c.width), 300);
    view->SetWordWrap(TRUE);
    // The size is set again because switching wrap on takes the horizontal scroll bar away, which
    // changes the client area.
    SetClientSize(ClientWidthForWrap(c.width), 300);
    // The expected rows hold only at this exact column count, so a mismatch ends the test here.
    ASSERT_EQ(c.width, view->GetWindowColumnCount(FALSE));
    EXPECT_EQ(c.rows, RowsOf(0));
    EXPECT_EQ(static_cast<int>(c.rows.size()), view->GetScreenRowCount());
    // A line that fits keeps no row list.
    EXPECT_EQ(c.rows.size() < 2, view->m_pWrapData->GetRows(0) == nullptr);
}

// In the first case eight columns hold "abcd efg"; the last space is at 4, so the row is {0, 5}
// and the next starts at 5. At width 10, "abcd efgh " fits exactly. Twenty-five letters without a
// space are cut at the width into 10, 10 and 5. An empty line still has one row, of length 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTest,
    testing::Values(WrapCase{L"abcd efgh ijkl", 8, {{0, 5}, {5, 5}, {10, 4}}},
                    WrapCase{L"abcd efgh ijkl", 10, {{0, 10}, {10, 4}}},
                    // The space that overflows stays at the end of the first row.
                    WrapCase{L"abcd efg", 4, {{0, 5}, {5, 3}}},
                    WrapCase{L"abcdefghijklmnopqrstuvwxy", 10, {{0, 10}, {10, 10}, {20, 5}}},
                    WrapCase{L"fits", 10, {{0, 4}}},
                    WrapCase{L"", 10, {{0, 0}}},
                    // A tab counts to the next tab stop and is a break candidate.
                    WrapCase{L"ab\tcdefgh", 8, {{0, 3}, {3, 6}}}));

TEST_F(TextViewTest, RowBoundariesMapToTheRowThatStartsThere)
{
    Show({L"first", L"abcd efgh ijkl"});
    SetClientSize(ClientWidthForWrap(8), 300);
    view->SetWordWrap(TRUE);
    SetClientSize(ClientWidthForWrap(8), 300);

    // Character 5 is both the end of the first row and the start of the second; the later row
    // wins, so the answer is column 0 of row 1.
    EXPECT_EQ(CPoint(0, 1), view->CharPosToRowPos(CPoint(5, 1)));  // start of the second row
    EXPECT_EQ(CPoint(4, 0), view->CharPosToRowPos(CPoint(4, 1)));
    EXPECT_EQ(CPoint(4, 2), view->CharPosToRowPos(CPoint(14, 1))); // the line's end
    EXPECT_EQ(CPoint(0, 2), view->CharPosToScreenPos(CPoint(5, 1)));
    EXPECT_EQ(4, view->LineToScreenRow(2));
    int line = -1, row = -1;
    view->ScreenRowToLine(3, line, row);
    EXPECT_EQ(1, line);
    EXPECT_EQ(2, row);
    // The length is passed explicitly, because a row is a stretch of its line and need not end in
    // a terminator.
    EXPECT_EQ(std::wstring(L"efgh "), std::wstring(view->GetRowText(1, 1), 5));
    // A row index past the last gives an empty string and length 0, not a null pointer.
    EXPECT_STREQ(L"", view->GetRowText(1, 7));
    EXPECT_EQ(0, view->GetRowLength(1, 7));
}

TEST_F(TextViewTest, RowColumnRoundsInsideATabToItsNearerEdge)
{
    Show({L"a\tb"});
    view->SetTabSize(4);
    // The tab spans columns 1 to 3.
    EXPECT_EQ(2, view->RowColumnToCharPos(0, 3));
    // Column 2 is one away from the tab's start at 1 and two away from its end at 4, so it goes
    // back to the tab. Column 3 is nearer to 4 and goes on to the "b".
    EXPECT_EQ(1, view->RowColumnToCharPos(0, 2));
    EXPECT_EQ(1, view->RowColumnToCharPos(0, 1));
    EXPECT_EQ(0, view->RowColumnToCharPos(0, 0));
    EXPECT_EQ(3, view->RowColumnToCharPos(0, 5));
    EXPECT_EQ(CPoint(4, 0), view->CharPosToColumn(CPoint(2, 0)));
    // Unlike RowColumnToCharPos, this call does not round: it names the character whose cells hold
    // the column.
    EXPECT_EQ(1, view->ColumnToCharPos(CPoint(3, 0))); // the tab holds column 3
    EXPECT_EQ(3, view->ColumnToCharPos(CPoint(9, 0)));
    // The line ends at column 5 with character 3. With TRUE the position may go past the end, so
    // column 10 gives 3 + (10 - 5) = 8; without it, the result stops at 3.
    EXPECT_EQ(8, view->ColumnToCharPos(CPoint(10, 0), TRUE));
}

TEST_F(TextViewTest, PixelsFollowCellsRowsAndScrolling)
{
    Show({L"line one", L"\tx"});
    const int margin = view->GetMarginWidth();
    EXPECT_EQ(CPoint(margin + 4 * cw, rh), view->TextPosToClient(CPoint(1, 1)));
    EXPECT_EQ(CPoint(1, 1), view->ClientToTextPos(CPoint(margin + 4 * cw + 1, rh + 1)));
    // A click inside the tab's cells lands on the tab; half a cell moves to the nearest edge.
    EXPECT_EQ(CPoint(0, 1), view->ClientToTextPos(CPoint(margin + 2 * cw, rh)));
    // Two pixels short of the third cell's right edge is nearer to that edge, so the point moves
    // on to character 3.
    EXPECT_EQ(CPoint(3, 0), view->ClientToTextPos(view->AdjustToNearestChar(CPoint(margin + 3 * cw - 2, 0))));
    // A click far to the right of the text gives the line's end, here its length of 8.
    EXPECT_EQ(CPoint(8, 0), view->ClientToTextPos(CPoint(margin + 40 * cw, 0)));

    // Three columns show: the window scrolls sideways.
    SetClientSize(margin + 4 * cw, 5 * rh);
    view->ScrollToColumn(2);
    EXPECT_EQ(2, view->GetFirstColumn());
    // Character 3 stands in column 3; with two columns scrolled away it is one cell from the
    // margin.
    EXPECT_EQ(CPoint(margin + cw, 0), view->TextPosToClient(CPoint(3, 0)));
    EXPECT_EQ(CPoint(3, 0), view->ClientToTextPos(CPoint(margin + cw, 0)));
}

TEST_F(TextViewTest, AWindowTooNarrowForACharacterStillWraps)
{
    Show({L"abc def", L"xy"});
    view->SetWordWrap(TRUE);
    // Room for the margin and the scroll bar but not for one whole character.
    SetClientSize(ClientWidthForWrap(0) + cw / 2, 300);
    // The count does not drop to 0 here, so wrapping can still take a character per row.
    ASSERT_EQ(1, view->GetWindowColumnCount(FALSE));
    // The space after "c" overflows and stays on that row, which is why {2, 2} is the one row with
    // two characters.
    EXPECT_EQ(Rows({{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 1}}), RowsOf(0));
    // "abc def" has six rows and "xy" has two.
    EXPECT_EQ(8, view->GetScreenRowCount());
    // Narrower than the margin and the scroll bar: nothing is wrapped.
    SetClientSize(view->GetMarginWidth() - 2, 300);
    EXPECT_EQ(1, view->GetRowCount(0));
    EXPECT_EQ(2, view->GetScreenRowCount());
}

TEST_F(TextViewTest, WordWrapSwitchesColumnModeOff)
{
    Show({L"text"});
    view->SetColumnMode(TRUE);
    view->SetWordWrap(TRUE);
    EXPECT_TRUE(view->GetWordWrap());
    EXPECT_FALSE(view->IsColumnMode());
    view->SetWordWrap(FALSE);
    // The wrap data exists only while wrap is on, so code that reads it has to expect null.
    EXPECT_EQ(nullptr, view->m_pWrapData.get());
}

TEST_F(TextViewTest, WordWrapCommandTogglesAndTicksItsMenuItem)
{
    Show({L"abcd efgh ijkl"});
    SetClientSize(ClientWidthForWrap(8), 300);
    Command(ID_VIEW_WORD_WRAP);
    EXPECT_TRUE(view->GetWordWrap());
    EXPECT_EQ(3, view->GetRowCount(0));
    CTestCmdUI ui;
    ui.m_nID = ID_VIEW_WORD_WRAP;
    // Whether the handler ran is asserted first, since the check mark means nothing if the update
    // was not handled.
    ASSERT_TRUE(view->OnCmdMsg(ID_VIEW_WORD_WRAP, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_EQ(1, ui.m_nCheck);
    Command(ID_VIEW_WORD_WRAP);
    EXPECT_FALSE(view->GetWordWrap());
    EXPECT_EQ(1, view->GetRowCount(0));
}

TEST_F(TextViewTest, WrapFollowsResizeAndTabSize)
{
    Show({L"aaaa bbbb cccc dddd"});
    view->SetWordWrap(TRUE);
    SetClientSize(ClientWidthForWrap(10), 300);
    // "aaaa bbbb " fills all ten columns, its last space included, and leaves nine characters for
    // the second row.
    EXPECT_EQ(Rows({{0, 10}, {10, 9}}), RowsOf(0));
    SetClientSize(ClientWidthForWrap(5), 300);
    EXPECT_EQ(Rows({{0, 5}, {5, 5}, {10, 5}, {15, 4}}), RowsOf(0));

    buffer.InitEmpty();
    buffer.AppendToLine(0, L"\tabcd");
    // The buffer is refilled directly and connected again, so that the view starts from the new
    // text. After that only the tab size changes, so SetTabSize itself has to remake the rows.
    view->ConnectBuffer(&buffer);
    view->SetTabSize(4);
    EXPECT_EQ(Rows({{0, 3}, {3, 2}}), RowsOf(0));
    view->SetTabSize(2);
    EXPECT_EQ(Rows({{0, 5}}), RowsOf(0));
}

// Rows and screen rows kept up to date edit by edit equal rows made from scratch.
TEST_F(TextViewTest, RowsFollowRandomEditsLikeAFreshWrap)
{
    Show({L"start"});
    view->SetWordWrap(TRUE);
    SetClientSize(ClientWidthForWrap(7), 300);
    // This view is the yardstick. It is not deleted here, because it deletes itself when its
    // window is destroyed at the end.
    auto* fresh = new ProbeView;
    ASSERT_TRUE(fresh->CreateEx(0, nullptr, L"fresh", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    fresh->SetFont(viewtest::TestFont());
    fresh->SetWordWrap(TRUE);
    CRect window;
    view->GetWindowRect(&window);
    // The same font and the same outer size give both views the same column count; otherwise their
    // rows could not be compared.
    fresh->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER);

    // The seed is fixed and printed with each failure, so a failing step can be reached again.
    const unsigned seed = 1604;
    std::mt19937 random(seed);
    // The pieces add and join lines, move tab stops, and exceed the seven columns. There are
    // eight, which the 0 to 7 draw below depends on.
    const wchar_t pieces[][12] = {L"a", L"word ", L"\r\n", L"long words", L"\t", L" ", L"x\r\ny", L"\r\n\r\n"};
    for (int step = 0; step < 300; ++step)
    {
        const int lines = buffer.GetLineCount();
        const int line = std::uniform_int_distribution<int>(0, lines - 1)(random);
        const int x = std::uniform_int_distribution<int>(0, buffer.GetLineLength(line))(random);
        // About one step in three deletes. The second condition avoids deleting in a document that
        // may be empty.
        if (std::uniform_int_distribution<int>(0, 2)(random) == 0 && (lines > 1 || x > 0))
        {
            const int endLine = std::min(lines - 1, line + std::uniform_int_distribution<int>(0, 2)(random));
            // Within a line at most three characters go, so that the text is not used up; across
            // lines the end may be anywhere in the last line.
            const int endX = endLine == line ? std::min(buffer.GetLineLength(line), x + 3)
                                             : std::uniform_int_distribution<int>(0, buffer.GetLineLength(endLine))(random);
            buffer.DeleteText(nullptr, line, x, endLine, endX);
        }
        else
        {
            int endLine = 0, endChar = 0;
            buffer.InsertText(nullptr, line, x, pieces[std::uniform_int_distribution<int>(0, 7)(random)], endLine, endChar);
        }
        // Connecting again makes this view wrap the whole buffer anew, while the other one has
        // only followed the edit.
        fresh->ConnectBuffer(&buffer);
        ASSERT_EQ(fresh->GetScreenRowCount(), view->GetScreenRowCount()) << "seed " << seed << " step " << step;
        for (int i = 0; i < buffer.GetLineCount(); ++i)
        {
            // A line's first screen row depends on the row counts of the lines before it, so a
            // count left stale by an edit shows up here for later lines.
            ASSERT_EQ(fresh->LineToScreenRow(i), view->LineToScreenRow(i)) << "seed " << seed << " step " << step;
            ASSERT_EQ(fresh->GetRowCount(i), view->GetRowCount(i)) << "seed " << seed << " step " << step;
            for (int r = 0; r < fresh->GetRowCount(i); ++r)
                ASSERT_EQ(fresh->GetRowStart(i, r), view->GetRowStart(i, r)) << "seed " << seed << " step " << step;
        }
    }
    fresh->DestroyWindow();
}

TEST_F(TextViewTest, PositionUnderWrapNamesTheLineOfTheTopRow)
{
    Show({L"abcd efgh ijkl", L"abcd efgh ijkl", L"abcd efgh ijkl", L"abcd efgh ijkl", L"end"});
    view->SetWordWrap(TRUE);
    SetClientSize(ClientWidthForWrap(8), 3 * rh);
    view->ScrollToTopLine(4); // the second row of line 1
    ASSERT_EQ(4, view->GetTopLine());
    view->GoToTextPos(2, 6);
    ITextDocumentView::SPosition position = view->GetPosition();
    EXPECT_EQ(1, position.topLine);
    EXPECT_EQ(CPoint(6, 2), CPoint(position.caret));

    position.topLine = 2;
    position.caret = CPoint(1, 3);
    view->SetPosition(position);
    // The caret's row 9 lies below the rows 6 to 8 on show, yet the top row stays as set:
    // SetPosition does not scroll to the caret.
    EXPECT_EQ(6, view->GetTopLine()); // the first row of line 2
    EXPECT_EQ(CPoint(1, 3), view->GetCaretTextPos());
    EXPECT_FALSE(view->IsSelection());
}
