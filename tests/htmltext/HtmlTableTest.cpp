// Tables: sizes from cell contents and requested sizes, spans and their remainders, frames,
// widening to the drawn rectangle, backgrounds, nesting and unclosed tags.
#include "HtmlTestSupport.h"

namespace htmltest
{
class HtmlTableTest : public HtmlTest
{
protected:
    const PPHtmlTable& Table(size_t index = 0)
    {
        EXPECT_LT(index, drawer.GetTables().size());
        return drawer.GetTables().at(index);
    }
};

TEST_F(HtmlTableTest, TwoPlainCellsAreTheirContentsPlusPaddingAndOnePixelBetween)
{
    const SIZE size = Measure(L"<table><tr><td>ab</td><td>cdefg</td></tr></table>");
    const int ab = TextExtent(L"ab").cx + 4, cdefg = TextExtent(L"cdefg").cx + 4;
    EXPECT_EQ(ab + cdefg + 1 + 1, size.cx);
    EXPECT_EQ(FontMetrics().tmHeight + 4 + 1, size.cy);
    EXPECT_EQ((std::vector<int>{ab, cdefg}), Table().columnWidths);

    // Drawn: the second cell starts one pixel after the first ends.
    Draw(L"<table><tr><td>ab</td><td>cdefg</td></tr></table>");
    EXPECT_EQ(2, Piece(L"ab").rcArea.left);
    EXPECT_EQ(ab + 1 + 2, Piece(L"cdefg").rcArea.left);
    EXPECT_EQ(2, Piece(L"ab").rcArea.top);
}

TEST_F(HtmlTableTest, SpansShareWhatTheyLackWithTheRemainderToTheLastColumnOrFirstRow)
{
    // Columns of 14 and 14; a colspan 2 cell of 33 lacks 5: 2 each, 1 more to the second.
    Measure(L"<table><tr><td colspan=2 width=29></td></tr><tr><td width=10></td><td width=10></td></tr></table>");
    EXPECT_EQ((std::vector<int>{16, 17}), Table().columnWidths);
    // Rows likewise, the remainder to the first row.
    Measure(L"<table><tr><td rowspan=2 height=29></td><td height=10></td></tr><tr><td height=10></td></tr></table>");
    EXPECT_EQ((std::vector<int>{17, 16}), Table().rowHeights);
    EXPECT_EQ(2, Table().nColumns);
}

TEST_F(HtmlTableTest, ACellSpanningTwoRowsAndColumnsPushesTheNextRowsCellToTheThirdColumn)
{
    Draw(L"<table><tr><td rowspan=2 colspan=2>A</td><td>B</td></tr><tr><td>C</td></tr><tr><td>D</td></tr></table>");
    EXPECT_EQ(3, Table().nColumns);
    EXPECT_EQ(Piece(L"B").rcArea.left, Piece(L"C").rcArea.left);
    EXPECT_GT(Piece(L"C").rcArea.top, Piece(L"B").rcArea.top);
    EXPECT_EQ(Piece(L"A").rcArea.left, Piece(L"D").rcArea.left); // the third row starts at column 0
    EXPECT_TRUE(drawer.GetTables()[0].cells[1 * 3 + 1].IsCovered());
    // A cell pushed past the last column is dropped.
    Draw(L"<table><tr><td rowspan=2>A</td><td>B</td></tr><tr><td>C</td><td>lost</td></tr></table>");
    EXPECT_EQ(std::wstring::npos, LoggedText().find(L"lost"));
    EXPECT_NE(std::wstring::npos, LoggedText().find(L"C"));
}

TEST_F(HtmlTableTest, BordersFrameTheTableAndItsCellsAndDoubleBordersAddSixPixels)
{
    const std::wstring cells = L"<tr><td>ab</td></tr></table>";
    const SIZE plain = Measure(L"<table>" + cells);
    const SIZE thick = Measure(L"<table border=3>" + cells);
    const SIZE twice = Measure(L"<table borderstyle=double>" + cells);
    // Border 3: 3 pixels on each side of the table, the cell's own frame 1 pixel.
    EXPECT_EQ(plain.cx + 6 + 2, thick.cx);
    EXPECT_EQ(plain.cx + 6 + 2, twice.cx);
    EXPECT_EQ(plain.cy + 6 + 2, twice.cy);

    ClearCanvas();
    Draw(L"<table border=3 bordercolor=#ff0000>" + cells);
    for (int x : {0, 1, 2})
        EXPECT_EQ(RGB(255, 0, 0), At(x, 8)) << x;
    EXPECT_EQ(RGB(255, 0, 0), At(3, 8)); // the cell's frame, 1 pixel
    EXPECT_EQ(kPaper, At(4, 8));

    ClearCanvas();
    Draw(L"<table borderstyle=double bordercolor=#0000ff>" + cells);
    EXPECT_EQ(RGB(0, 0, 255), At(0, 8));
    EXPECT_EQ(kPaper, At(1, 8));
    EXPECT_EQ(RGB(0, 0, 255), At(2, 8));
}

TEST_F(HtmlTableTest, AWiderRectangleWidensTheColumnsWithoutARequestedWidth)
{
    const std::wstring table = L"<table><tr><td width=20>a</td><td>b</td><td>b</td></tr></table>";
    Measure(table);
    const int fixed = Table().columnWidths[0];
    EXPECT_EQ(24, fixed);
    const RECT area = {0, 0, 301, 100};
    drawer.DrawPreparedOutput(dc(), &area);
    const std::vector<int>& widths = Table().columnWidths;
    EXPECT_EQ(fixed, widths[0]);
    EXPECT_EQ(301, widths[0] + widths[1] + widths[2] + 2);
    EXPECT_LE(widths[1], widths[2]); // the last column takes the remainder
    EXPECT_LE(widths[2] - widths[1], 1);

    // All columns fixed: the table keeps its width and moves by its alignment, which its
    // cells' lines take too.
    Draw(L"<table align=right><tr><td width=20>a</td></tr></table>", &area);
    EXPECT_EQ(301 - 24 + 2 + 20 - TextExtent(L"a").cx, Piece(L"a").rcArea.left);
}

TEST_F(HtmlTableTest, BackgroundsFillTheTableAndItsCellsInheritThem)
{
    ClearCanvas();
    Draw(L"<table bgcolor=#00ff00><tr><td>x</td></tr></table>");
    EXPECT_EQ(RGB(0, 255, 0), At(1, 1));
    // A gradient starts afresh in the cell, 10 pixels below the top of the 64-pixel table: the
    // cell's first row is its band 1 of 64, the table's row 10 its band 10.
    ClearCanvas();
    Draw(L"<table cellspacing=10 bgcolor=#00ff00 bgendcolor=#0000ff bgeffect=vgradient><tr><td height=40>x</td></tr>"
         L"</table>");
    EXPECT_EQ(64, drawer.GetTables()[0].rowHeights[0] + 20);
    EXPECT_EQ(RGB(0, (255 * 63) >> 6, 255 >> 6), At(12, 10));
    EXPECT_EQ(RGB(0, (255 * 54) >> 6, (255 * 10) >> 6), At(5, 10));
    EXPECT_EQ(RGB(0, 255, 0), At(5, 0));
}

TEST_F(HtmlTableTest, NestedTablesLieInTheirCellsBetweenTheTextAroundThem)
{
    Draw(L"<table><tr><td>a<table border=1><tr><td>b</td></tr></table>c</td></tr></table>d");
    ASSERT_EQ(2u, drawer.GetTables().size());
    EXPECT_LT(Piece(L"a").rcArea.bottom, Piece(L"b").rcArea.top + 1);
    EXPECT_LT(Piece(L"b").rcArea.bottom, Piece(L"c").rcArea.top);
    EXPECT_LT(Piece(L"c").rcArea.bottom, Piece(L"d").rcArea.top + 1);
    EXPECT_GT(Table(0).columnWidths[0], Table(1).columnWidths[0]);
}

TEST_F(HtmlTableTest, TablesWithoutRowsOrClosingTagsStillLayOut)
{
    // No rows: spacing - 1 plus the frame each way.
    const SIZE empty = Measure(L"<table border=2></table>");
    EXPECT_EQ(3 + 1, empty.cx);
    EXPECT_EQ(3 + 1, empty.cy);
    // A cell without "</td>" runs to the end of its row; rows and tables to the end of the text.
    Draw(L"<table><tr><td>a<td>b");
    EXPECT_EQ(std::wstring(L"ab"), LoggedText());
    EXPECT_EQ(1, Table().nColumns);
    Draw(L"<table><tr><td>a</td><td>b");
    EXPECT_EQ(2, Table().nColumns);
    EXPECT_LT(Piece(L"a").rcArea.right, Piece(L"b").rcArea.left);
}
}
