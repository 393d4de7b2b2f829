// Groups of the results pane: newest first, captions with and without counts, empty runs,
// repeated keys, the owner-data list's rows and sorting.
#include "ResultTestSupport.h"

#include "kit/ListCtrl.h"

#include <algorithm>
#include <iterator>
#include <numeric>

using resulttest::ResultPaneTest;

namespace
{
// Reads the text as the list shows it. The index counts caption rows too, whereas GetCellText
// counts results: with one group, list row 1 is result 0.
CString DisplayText(CListCtrl& list, int index, int column = 0)
{
    return list.GetItemText(index, column);
}
}

TEST_F(ResultPaneTest, GroupsStandNewestFirstWithCountsOnceTheirRunEnds)
{
    pane->BeginGroup(L"alpha");
    AddText(L"alpha", L"C:\\a.txt", 0, 0, 5, L"alpha line");
    // Running: the caption has no count yet.
    EXPECT_EQ(L"Search of \"alpha\"", pane->GetModel().GetGroups().front()->caption);
    pane->EndGroup(L"alpha");
    EXPECT_EQ(L"Search of \"alpha\" (1)", pane->GetModel().GetGroups().front()->caption);

    pane->BeginGroup(L"beta");
    AddText(L"beta", L"C:\\b.txt", 1, 0, 4, L"beta one");
    AddText(L"beta", L"C:\\b.txt", 2, 0, 4, L"beta two");
    pane->EndGroup(L"beta");
    Pump();

    // Two captions, two rows of "beta" and one of "alpha".
    ASSERT_EQ(5, pane->GetItemCount());
    EXPECT_NE(-1, DisplayText(*pane, 0).Find(L"Search of \"beta\" (2)"));
    EXPECT_EQ(L"C:\\b.txt", DisplayText(*pane, 1));
    EXPECT_EQ(L"2,1", DisplayText(*pane, 1, 1));
    EXPECT_EQ(L"beta one", DisplayText(*pane, 1, 2));
    EXPECT_NE(-1, DisplayText(*pane, 3).Find(L"Search of \"alpha\" (1)"));
    // Rows of one file share one path text.
    EXPECT_EQ(1u, pane->GetModel().GetGroups().front()->paths.size());
}

TEST_F(ResultPaneTest, ALinesTabsAreShownAsSpacesToTheNextStopAndCopiedAsTabs)
{
    pane->BeginGroup(L"x");
    AddText(L"x", L"C:\\t.cpp", 0, 1, 2, L"\tint x;\tok\t");
    AddText(L"x", L"C:\\t.cpp", 1, 0, 1, L"abcd\t\te");
    pane->EndGroup(L"x");
    Pump();

    ASSERT_EQ(3, pane->GetItemCount());
    // Stops stand every four columns. The first tab fills 4, "int x;" ends at 10 and its tab goes
    // to 12, "ok" ends at 14 and the last tab goes to 16.
    EXPECT_EQ(L"    int x;  ok  ", DisplayText(*pane, 1, 2));
    // "abcd" ends exactly on a stop. A tab there still moves a full four columns, so two tabs give
    // eight spaces.
    EXPECT_EQ(L"abcd        e", DisplayText(*pane, 2, 2));
    EXPECT_EQ(L"\tint x;\tok\t", pane->GetCellText(0, 2));
}

TEST_F(ResultPaneTest, EmptyRunLeavesNoGroupAndRepeatedKeyReplacesRowsKeepingItsColour)
{
    pane->BeginGroup(L"none");
    // The group goes away when its run ends without a row.
    pane->EndGroup(L"none");
    EXPECT_TRUE(pane->GetModel().GetGroups().empty());

    for (const wchar_t* key : {L"first", L"second"})
    {
        pane->BeginGroup(key);
        AddText(key, L"C:\\f.txt", 0, 0, 1, L"x");
        pane->EndGroup(key);
    }
    // Kept from before the repeated search, to compare with the colour after it.
    const COLORREF firstColor = pane->GetMarkColors().GetColor(L"first");
    // Beginning an existing key again drops its old row and moves the group to the front, so two
    // rows are left and not three.
    pane->BeginGroup(L"first");
    AddText(L"first", L"C:\\f.txt", 3, 0, 1, L"y");
    AddText(L"first", L"C:\\f.txt", 4, 0, 1, L"z");
    pane->EndGroup(L"first");

    ASSERT_EQ(2u, pane->GetModel().GetGroups().size());
    EXPECT_EQ(L"first", pane->GetModel().GetGroups().front()->key);
    EXPECT_EQ(2u, pane->GetModel().GetGroups().front()->rows.size());
    EXPECT_EQ(firstColor, pane->GetMarkColors().GetColor(L"first"));
    // The repeated key is not entered twice, and the empty run "none" has left no name either.
    EXPECT_EQ(2u, pane->GetMarkColors().GetNames().size());
}

TEST_F(ResultPaneTest, CaptionClickAndLeftRightCollapseAndExpandAGroup)
{
    pane->BeginGroup(L"k");
    for (int line = 0; line < 3; ++line)
        AddText(L"k", L"C:\\k.txt", line, 0, 1, L"k");
    pane->EndGroup(L"k");
    Pump();
    // The caption and its three rows.
    ASSERT_EQ(4, pane->GetItemCount());

    NMITEMACTIVATE click{};
    click.hdr.hwndFrom = pane->m_hWnd;
    click.hdr.code = NM_CLICK;
    click.iItem = 0;
    // A list control sends its notifications to its parent, so the test sends them to the frame
    // and the pane gets them from there.
    frame->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(1, pane->GetItemCount());

    NMLVKEYDOWN key{};
    key.hdr.hwndFrom = pane->m_hWnd;
    key.hdr.code = LVN_KEYDOWN;
    key.wVKey = VK_RIGHT;
    // The key notification carries a key but no row, so the pane has to find out by itself which
    // group is meant.
    frame->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&key));
    EXPECT_EQ(4, pane->GetItemCount());
    key.wVKey = VK_LEFT;
    frame->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&key));
    EXPECT_EQ(1, pane->GetItemCount());
}

TEST_F(ResultPaneTest, SortByPositionComparesLineThenCharacterAndClickTwiceDescends)
{
    pane->BeginGroup(L"s");
    // "12,5" must come after "1,25": line 1 before line 12.
    AddText(L"s", L"C:\\s.txt", 11, 4, 5, L"twelve");
    AddText(L"s", L"C:\\s.txt", 0, 24, 25, L"one");
    AddText(L"s", L"C:\\s.txt", 0, 3, 4, L"One");
    pane->EndGroup(L"s");

    pane->ClickHeading(1);
    // Compared as text, "1,25" would come before "1,4". The numbers are compared instead, first
    // the line and then the character.
    EXPECT_EQ(L"1,4", pane->GetCellText(0, 1));
    EXPECT_EQ(L"1,25", pane->GetCellText(1, 1));
    EXPECT_EQ(L"12,5", pane->GetCellText(2, 1));
    EXPECT_EQ(1, pane->GetSortColumn());
    // A second click on the same heading turns the direction round.
    pane->ClickHeading(1);
    EXPECT_FALSE(pane->IsSortAscending());
    EXPECT_EQ(L"12,5", pane->GetCellText(0, 1));

    // Line text ignoring case; equal texts keep their order ("one" at 1,25 came first).
    pane->ClickHeading(2);
    // Another heading starts ascending again. The sort before it left 12,5, then 1,25, then 1,4,
    // and the two equal texts stay in that order.
    EXPECT_EQ(L"one", pane->GetCellText(0, 2));
    EXPECT_EQ(L"One", pane->GetCellText(1, 2));
    EXPECT_EQ(L"twelve", pane->GetCellText(2, 2));
}

TEST(ListLayout, StoredLayoutIsReadOnlyWhenItFitsTheColumns)
{
    std::vector<int> order, widths;
    // The column order stands before the semicolon and the widths after it, with one number for
    // each of the four columns.
    EXPECT_TRUE(CXTListBase::ParseColumnLayout(L"1,0,2,3;70,350,400,0", 4, order, widths));
    EXPECT_EQ((std::vector<int>{1, 0, 2, 3}), order);
    EXPECT_EQ((std::vector<int>{70, 350, 400, 0}), widths);
    EXPECT_EQ(L"1,0,2,3;70,350,400,0", CXTListBase::FormatColumnLayout(order, widths));
    // In turn: nothing at all, no widths, three columns in place of four, a column named twice, a
    // negative width, a width that is too large, a missing number, and a column index past 3.
    for (const wchar_t* bad : {L"", L"0,1,2,3", L"0,1,2;1,2,3", L"0,1,1,3;1,2,3,4", L"0,1,2,3;1,-2,3,4",
                               L"0,1,2,3;1,2,3,99999", L"0,1,2,3;1,2,,4", L"0,1,2,4;1,2,3,4"})
        EXPECT_FALSE(CXTListBase::ParseColumnLayout(bad, 4, order, widths)) << CStringA(bad).GetString();
}

TEST_F(ResultPaneTest, ColumnWidthsAndOrderSurviveTheWindowAndZeroWidthsGiveTheDefaults)
{
    pane->SetColumnWidth(2, 123);
    int order[] = {1, 0, 2, 3};
    ListView_SetColumnOrderArray(pane->m_hWnd, 4, order);
    // The layout has to outlive the window: the pane is destroyed and created anew, and must come
    // back with the width and order set above.
    pane->DestroyWindow();
    ASSERT_TRUE(pane->Create(frame));
    EXPECT_EQ(123, pane->GetColumnWidth(2));
    int read[4] = {};
    ListView_GetColumnOrderArray(pane->m_hWnd, 4, read);
    // The array lists columns from left to right, so column 1 is leftmost.
    EXPECT_EQ(1, read[0]);

    EXPECT_TRUE(app.WriteProfileString(L"SearchResult", L"SearchResult0_Columns", L"0,1,2,3;0,0,0,0"));
    pane->DestroyWindow();
    EXPECT_TRUE(app.WriteProfileString(L"SearchResult", L"SearchResult0_Columns", L"0,1,2,3;0,0,0,0"));
    // The window saves its own layout as it goes; a stored all-zero layout is read back here.
    ASSERT_TRUE(pane->Create(frame));
    // With widths of zero no column could be seen, so the defaults take their place.
    EXPECT_EQ(350, pane->GetColumnWidth(0));
    EXPECT_EQ(70, pane->GetColumnWidth(1));
    EXPECT_EQ(400, pane->GetColumnWidth(3));
}

TEST(ResultSort, LineAndReplacedTextsSortAsAWholeTextComparisonIgnoringCaseAndKeepTiesInOrder)
{
    // Texts that agree for six, eight or twelve characters and differ later, differ only in
    // case, end where another goes on, or hold characters past one byte.
    const wchar_t* texts[] = {L"    value = count(a);", L"    value = count(b);", L"    VALUE = Count(A);",
                              L"    value = count", L"    value = count(a);x", L"", L"abcdef", L"ABCDEF",
                              L"abcdefg", L"abcdeF\x0101", L"abcdef\x00FF", L"abcdefghijkl1", L"abcdefghijkl0",
                              L"ABCDEFGHIJKL0", L"\x0100", L"\x0101", L"a\xD83D\xDE00", L"a\xD83D\xDE01", L"abc"};
    const int count = static_cast<int>(std::size(texts));
    for (int column : {2, 3})
        for (bool ascending : {true, false})
        {
            // Each round starts with a new model, so the rows are sorted from the order of the
            // array and not from an earlier result.
            CSearchResultModel model;
            auto& group = model.GetOrAddGroup(L"k");
            for (int i = 0; i < count; ++i)
            {
                SearchResultItem item{};
                // The line number carries the text's index, which tells after sorting where each
                // row came from.
                item.start = POINT{0, i};
                // The text goes into the column being sorted and the other one stays empty, so a
                // sort by the wrong column would leave the rows in their first order.
                model.AddRow(group, L"C:\\f.txt", item, column == 2 ? texts[i] : L"", column == 3 ? texts[i] : L"");
            }
            std::vector<int> expected(count);
            std::iota(expected.begin(), expected.end(), 0);
            // The expected order comes from a stable sort by the full comparison. Descending uses
            // the opposite test and does not reverse the ascending result, because reversing would
            // also turn equal texts such as "abcdef" and "ABCDEF" round.
            std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                const int c = CSearchResultModel::CompareNoCase(texts[a], texts[b]);
                return ascending ? c < 0 : c > 0;
            });
            model.Sort(column, ascending);
            std::vector<int> got;
            for (const auto& row : group.rows)
                got.push_back(row.item.start.y);
            EXPECT_EQ(expected, got) << "column " << column << (ascending ? " ascending" : " descending");
        }
}
