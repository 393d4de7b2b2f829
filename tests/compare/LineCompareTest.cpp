/*
 * Checks the line comparison from end to end. Each test fills two source partitions, from literal
 * lines or from text buffers, and CompareTextPartitions turns them into two results whose lines
 * stand side by side. Lines are matched by their normalised form, but the results keep the
 * original texts and add a status. Rows shows this as "left|right", with "*" after a changed line,
 * "-" after one found only on the left and "+" after one found only on the right.
 */
#include "compare/LineCompare.h"
#include "editor/buffer/CrystalTextBuffer.h"

#include "CompareTestSupport.h"

#include <gtest/gtest.h>

using comparetest::CLineList;
using comparetest::Rows;

namespace
{
std::vector<std::wstring> CompareTexts(const std::vector<std::wstring>& left, const std::vector<std::wstring>& right,
                                       const CDiffStringArray& options = comparetest::SideOptions())
{
    CFilePartition leftSource, rightSource, leftResult, rightResult;
    leftSource.BuildFromBuffer(CLineList(left, L"left.txt"), options);
    rightSource.BuildFromBuffer(CLineList(right, L"right.txt"), options);
    EXPECT_TRUE(CompareTextPartitions(leftSource, rightSource, leftResult, rightResult));
    // Line i of one result belongs to line i of the other; the side without a line gets a blank
    // one to keep them level.
    EXPECT_EQ(leftResult.GetLineCount(), rightResult.GetLineCount());
    EXPECT_STREQ(L"left.txt", leftResult.GetName());
    EXPECT_STREQ(L"right.txt", rightResult.GetName());
    // Results are for display: their lines have no hashes, so FindLine finds nothing in them.
    EXPECT_EQ(0, leftResult.GetHashCount());
    return Rows(leftResult, rightResult);
}

using Lines = std::vector<std::wstring>;
}

TEST(LineCompare, LongestCommonLinesGiveTheRowsOfEachCase)
{
    // Rows follow from the lines kept as common. Between two kept lines, texts on both sides pair
    // up in order as changed, and what is left over becomes one-sided: "p", "q" against "x", "y",
    // "z" gives two changed pairs and an added "z". For "a", "b" against "b", "a" only one line
    // can be kept; keeping "b" gives a deleted "a" before it and an added "a" after it.
    const struct
    {
        const char* what;
        Lines left, right, rows;
    } cases[] = {
        {"identical", {L"a", L"b", L""}, {L"a", L"b", L""}, {L"a|a", L"b|b", L"|"}},
        {"empty left", {}, {L"a", L"b"}, {L"|a+", L"|b+"}},
        {"empty right", {L"a", L"b"}, {}, {L"a-|", L"b-|"}},
        {"both empty", {}, {}, {}},
        {"line found further right, fewer skips on the right", {L"a", L"b", L"c"}, {L"c", L"a", L"b"},
         {L"|c+", L"a|a", L"b|b", L"c-|"}},
        {"tie deletes on the left", {L"a", L"b"}, {L"b", L"a"}, {L"a-|", L"b|b", L"|a+"}},
        {"line found further left only", {L"x", L"y", L"a"}, {L"a", L"b"}, {L"x-|", L"y-|", L"a|a", L"|b+"}},
        // Keeping "x" or keeping "a" costs four one-sided lines either way; the comparison
        // keeps "a" (the look-ahead of earlier versions kept "x").
        {"equally short alternatives", {L"x", L"y", L"z", L"a"}, {L"a", L"x"},
         {L"x-|", L"y-|", L"z-|", L"a|a", L"|x+"}},
        {"changed pair", {L"a", L"b"}, {L"a", L"x"}, {L"a|a", L"b*|x*"}},
        {"changed pairs then rest of the right", {L"p", L"q"}, {L"x", L"y", L"z"}, {L"p*|x*", L"q*|y*", L"|z+"}},
        {"blank left line never pairs with a text", {L"a", L""}, {L"a", L"b"}, {L"a|a", L"-|", L"|b+"}},
        {"blank right line never pairs with a text", {L"a"}, {L"", L"a"}, {L"|+", L"a|a"}},
        {"white-space-only lines are blank", {L"  ", L"a"}, {L"a"}, {L"  -|", L"a|a"}},
        {"blanks on both sides pair", {L"", L"a"}, {L"", L"b"}, {L"|", L"a*|b*"}},
        {"trailing blanks do not count, each side keeps its text", {L"a", L"b\t "}, {L"a  ", L"b"},
         {L"a|a  ", L"b\t |b"}},
        {"indentation counts", {L"  a"}, {L"a"}, {L"  a*|a*"}},
        {"letter case counts", {L"A"}, {L"a"}, {L"A*|a*"}},
        // "ac" and "b`" have the same line hash: 3 * 'a' + 'c' == 3 * 'b' + '`'.
        {"colliding hashes are not equal lines", {L"ac"}, {L"b`"}, {L"ac*|b`*"}},
        // Lines of other scripts are kept in UTF-16, the rest in bytes: "x\x3000" only until
        // its trailing ideographic space is trimmed.
        {"a line kept in UTF-16 equals the same text kept in bytes", {L"x\x3000", L"\x100", L"\xE9"},
         {L"x", L"\x100 ", L"\xE9\x3000"}, {L"x\x3000|x", L"\x100|\x100 ", L"\xE9|\xE9\x3000"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rows, CompareTexts(c.left, c.right)) << c.what;
}

TEST(LineCompare, OptionsDecideWhichDifferencesCount)
{
    const struct
    {
        const char* what;
        CDiffStringArray options;
        Lines rows;
    } cases[] = {
        {"no options", {}, {L"  A \t*|a*"}},
        {"all three off", comparetest::Options({L"indent;no", L"trailwhitespaces;no", L"case;no"}), {L"  A \t|a"}},
        {"\"yes\" keeps trailing white space", comparetest::Options({L"indent;no", L"trailwhitespaces;yes", L"case;no"}),
         {L"  A \t*|a*"}},
        {"an empty value keeps it too", comparetest::Options({L"indent;no", L"trailwhitespaces;", L"case;no"}),
         {L"  A \t*|a*"}},
        {"\"Yes\" is not \"yes\"", comparetest::Options({L"indent;No", L"trailwhitespaces;Yes", L"case;YES"}),
         {L"  A \t|a"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rows, CompareTexts({L"  A \t"}, {L"a"}, c.options)) << c.what;
}

TEST(LineCompare, SidesWithDifferentOptionsNormaliseEachByItsOwn)
{
    CFilePartition left, right, leftResult, rightResult;
    // Only the normalised forms are compared, not the options behind them. With the options
    // swapped the lines would differ, as "Same" would keep its capital and the right side would
    // still be "same".
    left.BuildFromBuffer(CLineList({L"Same", L"x"}), comparetest::Options({L"case;no"}));
    right.BuildFromBuffer(CLineList({L"same", L"x"}), CDiffStringArray());
    CompareTextPartitions(left, right, leftResult, rightResult);
    // The left side lower-cases its line; the right keeps "same", which then matches.
    EXPECT_EQ((Lines{L"Same|same", L"x|x"}), Rows(leftResult, rightResult));
}

TEST(LineCompare, StatusCountsSumTheResultRows)
{
    CFilePartition left, right, leftResult, rightResult;
    const CDiffStringArray options = comparetest::SideOptions();
    // The rows are a|a, b*|x*, c|c, d*|e* and |f+. A changed pair counts once on each side, but
    // the added "f" counts only on the right, because the blank line opposite it has no status of
    // its own.
    left.BuildFromBuffer(CLineList({L"a", L"b", L"c", L"d"}), options);
    right.BuildFromBuffer(CLineList({L"a", L"x", L"c", L"e", L"f"}), options);
    CompareTextPartitions(left, right, leftResult, rightResult);
    // Starting from -1 shows that the counts are set and not added to; the second call below
    // reuses the same variables for the same reason.
    int added = -1, changed = -1, deleted = -1;
    leftResult.GetStatusCounts(added, changed, deleted);
    EXPECT_EQ(0, added);
    EXPECT_EQ(2, changed);
    EXPECT_EQ(0, deleted);
    rightResult.GetStatusCounts(added, changed, deleted);
    EXPECT_EQ(1, added);
    EXPECT_EQ(2, changed);
    EXPECT_EQ(0, deleted);
}

TEST(LineCompare, ResultsKeepTheirTextsAfterTheSourcesAreGone)
{
    CFilePartition leftResult, rightResult;
    {
        // The sources are destroyed at the end of this block, before the rows are read, so a
        // result must not depend on text that its source owns.
        CFilePartition left, right;
        left.BuildFromBuffer(CLineList({L"kept", L"only left"}), comparetest::SideOptions());
        right.BuildFromBuffer(CLineList({L"kept", L"only right"}), comparetest::SideOptions());
        CompareTextPartitions(left, right, leftResult, rightResult);
    }
    EXPECT_EQ((Lines{L"kept|kept", L"only left*|only right*"}), Rows(leftResult, rightResult));

    // A row copied from its own partition, and a partition copied from a result.
    leftResult.AddLineOf(leftResult, 1, DiffDeleted);
    CFilePartition copy;
    copy.AddLineOf(leftResult, 2, DiffAdded);
    // One more line after the copy: neither the earlier lines nor the other partition may change
    // through it.
    leftResult.AddLine(L"later", DiffSame);
    EXPECT_STREQ(L"only left", leftResult.GetLine(2));
    EXPECT_STREQ(L"only left", copy.GetLine(0));
    EXPECT_EQ(DiffAdded, copy.GetStatus(0));
}

TEST(LineCompare, ComparesTheLinesOfTwoTextBuffers)
{
    CCrystalTextBuffer leftBuffer, rightBuffer;
    leftBuffer.InitEmpty();
    rightBuffer.InitEmpty();
    int endLine = 0, endChar = 0;
    // Three line breaks give four lines, the third of them empty. There is no break after "last",
    // so no empty fifth line follows.
    ASSERT_TRUE(leftBuffer.InsertText(nullptr, 0, 0, L"first\r\nsecond  \r\n\r\nlast", endLine, endChar));
    ASSERT_TRUE(rightBuffer.InsertText(nullptr, 0, 0, L"first\r\nsecond\r\nlast", endLine, endChar));
    // The path of the buffer becomes the name of the partition, and the comparison passes it on to
    // the result.
    leftBuffer.SetPath(L"C:\\work\\left.c");
    rightBuffer.SetPath(L"C:\\work\\right.c");

    CFilePartition left, right, leftResult, rightResult;
    ASSERT_TRUE(left.BuildFromBuffer(leftBuffer, comparetest::SideOptions()));
    ASSERT_TRUE(right.BuildFromBuffer(rightBuffer, comparetest::SideOptions()));
    EXPECT_STREQ(L"C:\\work\\left.c", left.GetName());
    EXPECT_EQ(4, left.GetLineCount());
    EXPECT_EQ(4, left.GetHashCount());
    EXPECT_STREQ(L"second  ", left.GetLine(1));

    CompareTextPartitions(left, right, leftResult, rightResult);
    EXPECT_STREQ(L"C:\\work\\right.c", rightResult.GetName());
    // "second  " matches without its trailing spaces yet is shown with them. The empty line exists
    // only on the left, so it is a deleted row with no text.
    EXPECT_EQ((Lines{L"first|first", L"second  |second", L"-|", L"last|last"}), Rows(leftResult, rightResult));
}
