// The blocked per-line caches of the text view against plain vectors: random inserts,
// removals and changes across many blocks, with prefix sums of row counts and widest widths.
#include "editor/view/ViewLineCaches.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

TEST(LineBlockArrayTest, RowsAndWidthsFollowRandomEditsLikePlainVectors)
{
    // A fixed seed repeats the same edits on every run, and the failure messages give the step to
    // stop at.
    const unsigned seed = 20240611;
    std::mt19937 random(seed);
    CWrapData rows;
    CLineWidthCache widths;
    std::vector<int> rowCounts; // reference: rows of each line
    std::vector<int> widthValues;
    // A new line counts as one row and has no known width, which the reference vectors write as 1
    // and -1. Inserted lines start the same way.
    rows.Reset(3000);
    widths.Reset(3000);
    rowCounts.assign(3000, 1);
    widthValues.assign(3000, -1);

    // A line of a single row is stored as a null list, and only longer ones get a list with an
    // entry per row. Setting a line to one row therefore also covers dropping an earlier list.
    auto rowList = [](int count) {
        CWrapRowListPtr list;
        if (count > 1)
        {
            list = std::make_unique<CWrapRowList>();
            for (int r = 0; r < count; ++r)
                list->push_back({r, 1});
        }
        return list;
    };

    for (int step = 0; step < 3000; ++step)
    {
        const int count = static_cast<int>(rowCounts.size());
        // Kinds 0 to 2 insert, 3 and 4 remove, the rest change a line. With a single line left,
        // the removing kinds change it instead.
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);
        // The upper bound is count itself, so that inserts also happen behind the last line.
        // Removals and changes pull it back to count - 1.
        const int at = std::uniform_int_distribution<int>(0, count)(random);
        if (kind < 3)
        {
            // Insert a few lines, now and then a few thousand.
            const int n = kind == 0 ? std::uniform_int_distribution<int>(1, 3000)(random)
                                    : std::uniform_int_distribution<int>(1, 4)(random);
            rows.Insert(at, n);
            widths.Insert(at, n);
            rowCounts.insert(rowCounts.begin() + at, static_cast<size_t>(n), 1);
            widthValues.insert(widthValues.begin() + at, static_cast<size_t>(n), -1);
        }
        else if (kind < 5 && count > 1)
        {
            const int from = std::min(at, count - 1);
            const int n = std::uniform_int_distribution<int>(1, kind == 3 ? 2500 : 5)(random);
            // The caches get n uncut and must stop at the last line themselves, while the vectors
            // need the cut number. With 10 lines, from 8 and n 5, only 2 lines go.
            const int removed = std::min(n, count - from);
            rows.Erase(from, n);
            widths.Erase(from, n);
            rowCounts.erase(rowCounts.begin() + from, rowCounts.begin() + from + removed);
            widthValues.erase(widthValues.begin() + from, widthValues.begin() + from + removed);
        }
        else if (count > 0)
        {
            const int line = std::min(at, count - 1);
            const int r = std::uniform_int_distribution<int>(1, 4)(random);
            rows.Set(line, rowList(r));
            rowCounts[static_cast<size_t>(line)] = r;
            const int w = std::uniform_int_distribution<int>(0, 500)(random);
            // A width of 0 is a known width, so only negative values in the reference mean "not
            // measured".
            widths.Set(line, SCachedWidth{w});
            widthValues[static_cast<size_t>(line)] = w;
        }

        ASSERT_EQ(static_cast<int>(rowCounts.size()), rows.GetCount()) << "seed " << seed << " step " << step;
        ASSERT_EQ(rows.GetCount(), widths.GetCount());
        const int total = std::accumulate(rowCounts.begin(), rowCounts.end(), 0);
        ASSERT_EQ(total, rows.GetTotalWeight()) << "seed " << seed << " step " << step;
        if (step % 50 != 0 || rowCounts.empty())
            continue;
        // Every line's first row, and the line of every row.
        int before = 0;
        for (int line = 0; line < static_cast<int>(rowCounts.size()); ++line)
        {
            ASSERT_EQ(before, rows.GetWeightBefore(line)) << "seed " << seed << " step " << step << " line " << line;
            ASSERT_EQ(rowCounts[static_cast<size_t>(line)], rows.GetRowCount(line));
            int found = 0;
            ASSERT_EQ(line, rows.FindWeight(before + rowCounts[static_cast<size_t>(line)] - 1, found));
            ASSERT_EQ(before, found);
            before += rowCounts[static_cast<size_t>(line)];
        }
        // Widths not yet known are computed by the caller's function (here: the line's index).
        int widest = 0;
        for (size_t line = 0; line < widthValues.size(); ++line)
        {
            if (widthValues[line] < 0)
                widthValues[line] = static_cast<int>(line % 700);
            widest = std::max(widest, widthValues[line]);
        }
        ASSERT_EQ(widest, widths.GetMaxWidth([](int line) { return line % 700; })) << "seed " << seed;
        ASSERT_EQ(*std::max_element(rowCounts.begin(), rowCounts.end()), rows.GetMaxRowCount());
    }
    // Emptied and filled again.
    rows.Erase(0, rows.GetCount());
    EXPECT_EQ(0, rows.GetCount());
    EXPECT_EQ(0, rows.GetTotalWeight());
    rows.Insert(0, 2);
    rows.Set(1, rowList(3));
    EXPECT_EQ(4, rows.GetTotalWeight());
    int found = 0;
    EXPECT_EQ(1, rows.FindWeight(3, found));
    EXPECT_EQ(1, found);
}
