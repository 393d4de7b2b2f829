// The results model without a window: groups longer than one chunk of rows keep every row
// in order through appending, iterating and sorting, and rows whose texts repeat the text
// added just before still read their own texts.
#include "search/SearchResultModel.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
SearchResultItem TextItem(int line, int x)
{
    SearchResultItem item;
    item.start = POINT{x, line};
    item.end = POINT{x + 1, line};
    return item;
}
}

TEST(ResultModelTest, RowsPastOneChunkKeepTheirOrderThroughIterationAndSort)
{
    CSearchResultModel model;
    CSearchResultModel::SGroup& group = model.GetOrAddGroup(L"key");
    const int count = static_cast<int>(CResultRowList<CSearchResultModel::SRow>::kChunkRows) * 2 + 7;
    for (int i = 0; i < count; ++i)
    {
        const std::wstring line = L"line " + std::to_wstring(i);
        EXPECT_EQ(i, model.AddRow(group, L"C:\\a.txt", TextItem(count - 1 - i, 0), line.c_str(), nullptr));
    }
    ASSERT_EQ(static_cast<size_t>(count), group.rows.size());
    EXPECT_EQ(L"line 4096", group.rows[4096].line);
    int seen = 0;
    for (const CSearchResultModel::SRow& row : group.rows)
        EXPECT_EQ(count - 1 - seen++, row.item.start.y);
    EXPECT_EQ(count, seen);

    // By position: the rows come back reversed, each with its own text.
    model.Sort(1, true);
    for (int i = 0; i < count; ++i)
    {
        ASSERT_EQ(i, group.rows[static_cast<size_t>(i)].item.start.y);
        EXPECT_EQ(L"line " + std::to_wstring(count - 1 - i), group.rows[static_cast<size_t>(i)].line.Str().Str());
    }
}

TEST(ResultModelTest, RepeatedTextsReadBackAsAdded)
{
    // One line's matches, then a replacement whose line the next one starts from.
    const struct
    {
        const wchar_t* line;
        const wchar_t* replaced;
    } rows[] = {
        {L"a value value", nullptr}, {L"a value value", nullptr}, {L"a value value", L"a amount value"},
        {L"a amount value", L"a amount amount"}, {L"", L"x"}, {L"x", L""}, {L"x", L"x"},
    };
    CSearchResultModel model;
    CSearchResultModel::SGroup& group = model.GetOrAddGroup(L"value");
    for (const auto& row : rows)
        model.AddRow(group, L"C:\\a.txt", TextItem(0, 2), row.line, row.replaced);
    ASSERT_EQ(std::size(rows), group.rows.size());
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        EXPECT_EQ(rows[i].line, group.rows[i].line) << i;
        EXPECT_EQ(rows[i].replaced ? rows[i].replaced : L"", group.rows[i].replaced) << i;
    }
}

TEST(ResultModelTest, ReplacedLinesKeptAsTheLineWithTheInsertedTextReadBackExactly)
{
    const struct
    {
        const wchar_t* line;
        int x;
        const wchar_t* replaced;
        const wchar_t* inserted;
        bool compact;
    } cases[] = {
        {L"a value b", 2, L"a amount b", L"amount", true},
        {L"value", 0, L"amount", L"amount", true},
        {L"a value", 2, L"a ", L"", true},                // replaced by nothing
        {L"ab", 1, L"aXYb", L"XY", true},                 // an empty match
        {L"a value b", 2, L"a amount c", L"amount", false}, // not the line with the text put in
        {L"ab", 1, L"aX", L"X\r\nY", false},                 // a line break inserted
        {L"abc", 5, L"abc", L"", false},                     // a start past the line
        {L"a value", 2, L"", L"", false},
    };
    CSearchResultModel model;
    CSearchResultModel::SGroup& group = model.GetOrAddGroup(L"value");
    for (const auto& c : cases)
        model.AddRow(group, L"C:\\a.txt", TextItem(0, c.x), c.line, c.replaced, c.inserted);
    ASSERT_EQ(std::size(cases), group.rows.size());
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(cases[i].compact, group.rows[i].inserted >= 0) << i;
        EXPECT_EQ(cases[i].replaced, group.ReplacedOf(group.rows[i])) << i;
    }
    // Sorting by the replaced line keeps every text in the store.
    model.Sort(3, true);
    for (const CSearchResultModel::SRow& row : group.rows)
    {
        EXPECT_LT(row.inserted, 0);
        EXPECT_EQ(group.ReplacedOf(row), row.replaced.Str());
    }
}
