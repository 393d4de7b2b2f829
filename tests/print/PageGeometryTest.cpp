// Where the page's parts go and which rows fall on which page: pure geometry, in twips.
#include "print/PageGeometry.h"

#include <gtest/gtest.h>

namespace
{
// A4 at 1440 twips per inch, as MM_TWIPS has it: y grows upwards.
const CRect kA4(0, 0, 11906, -16838);

SPrintSettings Defaults()
{
    SPrintSettings s;
    s.Load(static_cast<LPCWSTR>(nullptr));
    return s;
}

TEST(PageLayout, DefaultsTakeTheMarginsAndBandsOffEverySide)
{
    const SPageLayout layout = ComputePageLayout(kA4, Defaults());
    EXPECT_EQ(CRect(567, -567, 11906 - 567, -16838 + 567), layout.printed);
    EXPECT_EQ(CRect(567, -1134, 11906 - 567, -16838 + 1134), layout.body);
    EXPECT_EQ(CRect(567, -16838 + 1134 - 20, 11906 - 567, -16838 + 567), layout.footer);
    EXPECT_FALSE(layout.twoUp);

    SPrintSettings bare = Defaults();
    bare.Options |= PrintNoHeader | PrintNoFooter;
    const SPageLayout open = ComputePageLayout(kA4, bare);
    EXPECT_EQ(open.printed.top, open.body.top);
    EXPECT_EQ(open.printed.bottom, open.body.bottom);
}

TEST(PageLayout, TwoPagesOnASheetSplitTheBodyAroundTheGutter)
{
    SPrintSettings s = Defaults();
    s.Options |= PrintTwoUpPortrait;
    s.BodyLeft = MakeMeasurement(100, MeasureUnit::Twips);
    s.BodyRight = MakeMeasurement(50, MeasureUnit::Twips);
    const SPageLayout layout = ComputePageLayout(kA4, s);
    ASSERT_TRUE(layout.twoUp);
    const int w = (layout.body.right - layout.body.left) / 2;
    EXPECT_EQ(layout.body.left, layout.leftHalf.left);
    EXPECT_EQ(layout.body.left + w - 141 - 50, layout.leftHalf.right);
    EXPECT_EQ(layout.body.left + w + 141 + 100, layout.rightHalf.left);
    EXPECT_EQ(layout.body.right, layout.rightHalf.right);
    // The landscape bit picks the other two-up bit.
    s.Options |= PrintLandscape;
    EXPECT_FALSE(ComputePageLayout(kA4, s).twoUp);
}

TEST(CountRows, WrapsByWholeCharactersAndNeverGivesLessThanOne)
{
    EXPECT_EQ(1, CountRows(500, 1000, 100, false));
    EXPECT_EQ(5, CountRows(50, 1000, 100, true));
    EXPECT_EQ(6, CountRows(51, 1000, 100, true));
    EXPECT_EQ(1, CountRows(0, 1000, 100, true));
    EXPECT_EQ(1, CountRows(50, 99, 100, true)) << "a body narrower than a character";
    EXPECT_EQ(1, CountRows(50, 1000, 0, true));
}

// Lines of given row counts.
std::function<int(int)> Rows(std::vector<int> rows)
{
    return [rows](int line) { return line < static_cast<int>(rows.size()) ? rows[line] : 1; };
}

TEST(Paginate, EveryPageHoldsTheRowsThatFitAndTheLastTheRest)
{
    // 1000 twips high, rows of 100: a row fits while its bottom stays above the body's
    // bottom, so 9 rows per page.
    const SPagination p = Paginate(Rows({}), 0, 19, 0, -1000, 100, false);
    EXPECT_EQ((std::vector<UINT>{0, 9, 18}), p.pages);
    EXPECT_EQ(20u, p.endRow);
    EXPECT_EQ(3u, p.sheetCount);

    // Exactly two full pages: no empty third page.
    EXPECT_EQ((std::vector<UINT>{0, 9}), Paginate(Rows({}), 0, 17, 0, -1000, 100, false).pages);
    // A body lower than a line: one row a page.
    EXPECT_EQ((std::vector<UINT>{0, 1, 2}), Paginate(Rows({}), 0, 2, 0, -50, 100, false).pages);
}

TEST(Paginate, ASelectionStartsAtTheRowsOfTheLinesBeforeIt)
{
    std::vector<int> rows(200, 1);
    for (int i = 0; i < 100; i += 2)
        rows[i] = 3; // wrapped lines before the selection
    const SPagination p = Paginate(Rows(rows), 100, 120, 0, -1000, 100, false);
    EXPECT_EQ(200u, p.pages.front()) << "50 lines of 3 rows and 50 of 1";
    EXPECT_EQ(3u, p.pages.size());
}

TEST(Paginate, TwoUpSheetsCountHalfThePagesRoundedUp)
{
    const SPagination p = Paginate(Rows({}), 0, 44, 0, -1000, 100, true);
    EXPECT_EQ(5u, p.pages.size());
    EXPECT_EQ(3u, p.sheetCount);
    UINT left = 0, right = 0;
    LogicalPagesOfSheet(3, 5, PrintWhich::All, false, left, right);
    EXPECT_EQ(5u, left);
    EXPECT_EQ(6u, right) << "beyond the pages: an empty right half";
}

TEST(LogicalPage, MapsPhysicalPagesByOrderAndParity)
{
    struct Case
    {
        PrintWhich which;
        bool reverse;
        std::vector<UINT> logical; // of physical pages 1, 2, ...
    };
    const UINT pages = 5;
    const Case cases[] = {
        {PrintWhich::All, false, {1, 2, 3, 4, 5}},
        {PrintWhich::All, true, {5, 4, 3, 2, 1}},
        {PrintWhich::Odd, false, {1, 3, 5}},
        {PrintWhich::Odd, true, {5, 3, 1}},
        {PrintWhich::Even, false, {2, 4}},
        {PrintWhich::Even, true, {4, 2}},
    };
    for (const Case& c : cases)
        for (UINT p = 1; p <= c.logical.size(); ++p)
            EXPECT_EQ(c.logical[p - 1], LogicalPage(p, pages, c.which, c.reverse))
                << "which " << static_cast<int>(c.which) << " reverse " << c.reverse << " page " << p;
    // Two-up and reverse: sheet 1 holds the last two pages.
    UINT left = 0, right = 0;
    LogicalPagesOfSheet(1, 6, PrintWhich::All, true, left, right);
    EXPECT_EQ(6u, left);
    EXPECT_EQ(5u, right);
    LogicalPagesOfSheet(1, 6, PrintWhich::Odd, false, left, right);
    EXPECT_EQ(1u, left);
    EXPECT_EQ(3u, right);
}
}
