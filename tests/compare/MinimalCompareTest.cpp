// The line comparison keeps a longest common subsequence of the two texts: lines such as "}"
// or "return 0;" that come back further down never pull the rows out of step. Checked on the
// case that showed the fault, on an edited source text, and against a plain dynamic-
// programming reference on seeded random texts.
#include "compare/LineAlignment.h"
#include "compare/LineCompare.h"

#include "CompareTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using comparetest::CLineList;
using comparetest::Rows;

namespace
{
using Lines = std::vector<std::wstring>;

struct SComparison
{
    CFilePartition left, right, leftResult, rightResult;
    SComparison(const Lines& a, const Lines& b)
    {
        left.BuildFromBuffer(CLineList(a), comparetest::SideOptions());
        right.BuildFromBuffer(CLineList(b), comparetest::SideOptions());
        CompareTextPartitions(left, right, leftResult, rightResult);
    }
    // The lines a line-by-line difference marks: one per deleted or added line, two per
    // changed pair.
    int ChangedLines() const
    {
        int added = 0, changed = 0, deleted = 0, total = 0;
        leftResult.GetStatusCounts(added, changed, deleted);
        total += changed + deleted;
        rightResult.GetStatusCounts(added, changed, deleted);
        return total + changed + added;
    }
};

// The length of a longest common subsequence of the normalised lines, by the textbook table.
int ReferenceCommonLength(const CFilePartition& a, const CFilePartition& b)
{
    const int n = a.GetLineCount(), m = b.GetLineCount();
    std::vector<int> row(static_cast<size_t>(m) + 1, 0), previous(static_cast<size_t>(m) + 1, 0);
    for (int i = 1; i <= n; ++i)
    {
        for (int j = 1; j <= m; ++j)
            row[static_cast<size_t>(j)] = a.GetNormalizedLine(i - 1) == b.GetNormalizedLine(j - 1)
                                              ? previous[static_cast<size_t>(j) - 1] + 1
                                              : std::max(previous[static_cast<size_t>(j)], row[static_cast<size_t>(j) - 1]);
        std::swap(row, previous);
    }
    return previous[static_cast<size_t>(m)];
}
}

TEST(MinimalCompare, ALineFoundAgainFurtherDownDoesNotShiftTheRows)
{
    const SComparison c({L"return 0;", L"a", L"b", L"c", L"d", L"return 0;"},
                        {L"return 1;", L"a", L"b", L"c", L"d", L"return 0;"});
    EXPECT_EQ((Lines{L"return 0;*|return 1;*", L"a|a", L"b|b", L"c|c", L"d|d", L"return 0;|return 0;"}),
              Rows(c.leftResult, c.rightResult));
}

// A source text full of "}", "{", "return 0;" and blank lines with one line in thirty
// edited: every edit is one changed row and nothing else moves.
TEST(MinimalCompare, ScatteredOneLineEditsInARepetitiveTextAreOneRowEach)
{
    Lines original;
    for (int i = 0; i < 3000; ++i)
    {
        switch (i % 6)
        {
        case 0: original.push_back(L"int f" + std::to_wstring(i) + L"()"); break;
        case 1: original.push_back(L"{"); break;
        case 2: original.push_back(L"    return 0;"); break;
        case 3: original.push_back(L"}"); break;
        default: original.push_back(L""); break;
        }
    }
    Lines edited = original;
    int edits = 0;
    for (size_t i = 2; i < edited.size(); i += 30, ++edits)
        edited[i] = L"    return " + std::to_wstring(i) + L";";
    const SComparison c(original, edited);
    EXPECT_EQ(2 * edits, c.ChangedLines());
    EXPECT_EQ(static_cast<int>(original.size()), c.leftResult.GetLineCount());
}

// Random texts over a small alphabet with blank lines: the rows always show each side's lines
// in order, equal rows hold equal lines, a blank line never faces a text, and the number of
// marked lines is the least possible (both texts' lengths minus twice the longest common
// subsequence). Seed printed on failure.
TEST(MinimalCompare, RandomTextsGiveMinimalConsistentRows)
{
    const unsigned seed = 20261215;
    std::mt19937 random(seed);
    const wchar_t* const alphabet[] = {L"a", L"b", L"c", L"}", L"", L"  ", L"return 0;", L"d "};
    for (int round = 0; round < 1500; ++round)
    {
        Lines a, b;
        const int n = static_cast<int>(random() % 30), m = static_cast<int>(random() % 30);
        const unsigned letters = 2 + random() % 7;
        for (int i = 0; i < n; ++i)
            a.push_back(alphabet[random() % letters]);
        for (int i = 0; i < m; ++i)
            b.push_back(alphabet[random() % letters]);
        const SComparison c(a, b);
        SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));

        ASSERT_EQ(c.leftResult.GetLineCount(), c.rightResult.GetLineCount());
        const CDiffStringArray options = comparetest::SideOptions();
        Lines leftShown, rightShown;
        for (int row = 0; row < c.leftResult.GetLineCount(); ++row)
        {
            const DiffLineStatus ls = c.leftResult.GetStatus(row), rs = c.rightResult.GetStatus(row);
            const bool leftFiller = rs == DiffAdded, rightFiller = ls == DiffDeleted;
            ASSERT_FALSE(leftFiller && rightFiller);
            if (!leftFiller)
                leftShown.push_back(c.leftResult.GetLine(row).GetString());
            if (!rightFiller)
                rightShown.push_back(c.rightResult.GetLine(row).GetString());
            const std::wstring leftText = NormalizeDiffLine(c.leftResult.GetLine(row), options).GetString();
            const std::wstring rightText = NormalizeDiffLine(c.rightResult.GetLine(row), options).GetString();
            if (!leftFiller && !rightFiller && ls == DiffSame)
            {
                ASSERT_EQ(leftText, rightText);
            }
            if (ls == DiffChanged)
            {
                ASSERT_EQ(DiffChanged, rs);
                ASSERT_FALSE(leftText.empty() || rightText.empty());
            }
        }
        ASSERT_EQ(a, leftShown);
        ASSERT_EQ(b, rightShown);
        ASSERT_EQ(n + m - 2 * ReferenceCommonLength(c.left, c.right), c.ChangedLines());
    }
}

// Unrelated texts end quickly under the cost limit and still mark every line they must.
TEST(MinimalCompare, CostLimitBoundsTheSearchOnUnrelatedTexts)
{
    std::vector<int> a, b;
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i)
    {
        a.push_back(static_cast<int>(random() % 50));
        b.push_back(static_cast<int>(random() % 50));
    }
    std::vector<char> changedA, changedB;
    SAlignmentLimits limits;
    limits.nCostLimit = 64;
    AlignLines(a, b, changedA, changedB, limits);
    // Whatever is kept is common, in order.
    std::vector<int> keptA, keptB;
    for (size_t i = 0; i < a.size(); ++i)
        if (!changedA[i])
            keptA.push_back(a[i]);
    for (size_t j = 0; j < b.size(); ++j)
        if (!changedB[j])
            keptB.push_back(b[j]);
    EXPECT_EQ(keptA, keptB);
    EXPECT_GT(keptA.size(), 2000u);
}
