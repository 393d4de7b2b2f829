/*
 * Checks the parts a text comparison is built from: option lists of "name;value" entries, line
 * normalisation, the line hash, and the partition that holds lines. A source line goes through all
 * of them: the options of its partition decide its normalised form, the hash is taken from that
 * form, and FindLine compares both to find an equal line in another partition. Result lines, added
 * with AddLine or AddBlankLine, carry a status but no hash, so a partition made only of them
 * cannot be searched.
 */
#include "compare/FilePartition.h"
#include "compare/FolderWalk.h"

#include "CompareTestSupport.h"

#include <gtest/gtest.h>

using comparetest::CLineList;
using comparetest::Options;

TEST(DiffStringArray, GetValueFindsTheFirstNonEmptyEntryByPrefix)
{
    // The empty entry in front has to be skipped even when the name is empty too. "case;no" stands
    // before "casex;yes", so a lookup of "case" or "cas" stops at the first of the two.
    const CDiffStringArray options = Options({L"", L"indent", L"case;no", L"casex;yes", L"trail;a;b"});
    const struct
    {
        const wchar_t* name;
        const wchar_t* value;
    } cases[] = {
        {L"indent", L""},   // an entry without ';'
        {L"case", L"no"},
        {L"cas", L"no"},    // a prefix of a longer name finds that entry
        {L"casex", L"yes"},
        {L"trail", L"a;b"}, // everything after the first ';'
        {L"missing", L""},
        {L"", L""},         // the first non-empty entry, "indent"
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.value, options.GetValue(c.name)) << c.name;
    // "indent" has no value, so the empty name in the table returns an empty text whether it
    // matched or not. Here the first non-empty entry has the value "1", which shows that it was
    // really matched.
    EXPECT_STREQ(L"1", Options({L"", L"x;1"}).GetValue(L""));
    // The five entries have the indices 0 to 4. Reading just before or just after them gives an
    // empty text instead of failing.
    EXPECT_STREQ(L"", options.GetAt(-1));
    EXPECT_STREQ(L"", options.GetAt(5));
}

TEST(DiffStringArray, SetValueReplacesThePrefixedEntryOrAppends)
{
    CDiffStringArray options = Options({L"case;no", L"indentation"});
    // A match by prefix replaces only the value and keeps the full name of the entry: "indent"
    // turns "indentation" into "indentation;no", and "cas" turns "case;no" into "case;yes".
    options.SetValue(L"indent", L"no");
    options.SetValue(L"cas", L"yes");
    options.SetValue(L"new", L"v");
    EXPECT_EQ((std::vector<CString>{L"case;yes", L"indentation;no", L"new;v"}), options.Items());
}

TEST(DiffStringArray, GrowsInsertsAndAppends)
{
    CDiffStringArray list;
    // Setting index 2 of an empty list grows it to three entries and leaves two empty texts in
    // front.
    list.SetAtGrow(2, L"c");
    list.InsertAt(0, L"a");
    // Unlike SetAtGrow, an insertion far past the end leaves no gap; "z" simply becomes the last
    // entry.
    list.InsertAt(99, L"z");
    list.Append(Options({L"x", L"y"}));
    EXPECT_EQ((std::vector<CString>{L"a", L"", L"", L"c", L"z", L"x", L"y"}), list.Items());
    list.SetSize(2);
    EXPECT_EQ(2, list.GetSize());
}

TEST(DiffStringArray, InsertSortedPutsANewTextBeforeItsEqualsWithoutRegardToCase)
{
    // "A" comes before "a" here but "b" before "B", so the expected order cannot come from a rule
    // about case. In both pairs the later arrival ends up first.
    const std::vector<CString> inserted = {L"b", L"A", L"a", L"C", L"B", L"a1", L"_x"};
    CDiffStringArray sorted;
    for (const CString& text : inserted)
        sorted.InsertSorted(text);
    // The comparison lower-cases: '_' (0x5F) sorts before 'a' (0x61).
    EXPECT_EQ((std::vector<CString>{L"_x", L"a", L"A", L"a1", L"B", L"b", L"C"}), sorted.Items());
    // The folder walks sort whole lists at once and must give the same order.
    EXPECT_EQ(sorted.Items(), SortNamesAsInserted(inserted).Items());
}

TEST(NormalizeDiffLine, OptionsRemoveOnlyTheDifferencesTheyNameAsInsignificant)
{
    // Both ends mix several kinds of white space, and the line break counts as trailing white
    // space. The space between the words must survive each combination of options.
    const CString text = L" \t\v\fMixed Case \r\n";
    const struct
    {
        const char* what;
        CDiffStringArray options;
        const wchar_t* normalized;
    } cases[] = {
        {"no options", {}, L" \t\v\fMixed Case \r\n"},
        {"indent", Options({L"indent;no"}), L"Mixed Case \r\n"},
        {"trailing", Options({L"trailwhitespaces;no"}), L" \t\v\fMixed Case"},
        {"case", Options({L"case;no"}), L" \t\v\fmixed case \r\n"},
        {"all", Options({L"case;x", L"indent;0", L"trailwhitespaces;off"}), L"mixed case"},
        {"exactly yes keeps", Options({L"indent;yes", L"trailwhitespaces;yes", L"case;yes"}), L" \t\v\fMixed Case \r\n"},
        {"empty value keeps", Options({L"indent;", L"trailwhitespaces", L"case;"}), L" \t\v\fMixed Case \r\n"},
        {"yes in other case removes", Options({L"indent;Yes", L"trailwhitespaces;YES", L"case;yeS"}), L"mixed case"},
        {"prefix of a longer option name", Options({L"indentation;no"}), L"Mixed Case \r\n"},
        {"unknown options only", Options({L"other;no"}), L" \t\v\fMixed Case \r\n"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.normalized, NormalizeDiffLine(text, c.options)) << c.what;
    // Nothing but white space: removing the indentation alone runs to the end of the text and
    // leaves it empty.
    EXPECT_STREQ(L"", NormalizeDiffLine(L" \t ", Options({L"indent;no"})));
}

TEST(PartitionHash, IsTimesThreePlusCodeUnitWrappingIn32Bits)
{
    EXPECT_EQ(0u, HashDiffLine(L"", 0));
    EXPECT_EQ(97u, HashDiffLine(L"a", 1));
    EXPECT_EQ(97u * 3 + 98, HashDiffLine(L"ab", 2));
    EXPECT_EQ(0xFFFFu, HashDiffLine(L"\xFFFF", 1)); // code units are unsigned
    // The hash of n times 'z' (122) is 61 * (3^n - 1) before wrapping. That passes 32 bits from n
    // = 17 on, so 40 characters wrap repeatedly.
    const std::wstring longLine(40, L'z');
    // Reduced after each step, the 64-bit value never comes near its own limit, so the expected
    // result does not depend on overflow.
    uint64_t expected = 0;
    for (wchar_t ch : longLine)
        expected = (expected * 3 + ch) % 0x100000000ull;
    EXPECT_EQ(expected, HashDiffLine(longLine.c_str(), 40));

    // A source line is hashed in its normalised form; SetText agrees with AddSourceLine.
    CFilePartition partition;
    partition.AppendOptions(Options({L"trailwhitespaces;no", L"case;no"}));
    partition.AddSourceLine(L"AB \t");
    // "AB \t" is hashed as "ab": 97 * 3 + 98 = 389.
    EXPECT_EQ(97u * 3 + 98, partition.GetHash(0));
    PartitionLine line;
    EXPECT_EQ(97u * 3 + 98, line.SetText(L"AB \t", partition.GetOptions()));
    // Only the hash comes from the normalised form; the line itself keeps its text as given, for
    // display.
    EXPECT_STREQ(L"AB \t", line.GetText());

    // Every length, so that lines hashed several code units at a time agree too.
    const CString sample = L"Zy\xC4\x410 Wv\xFFFFut SRqp ONml KJih GFed CBa9 8765";
    for (int length = 0; length <= sample.GetLength(); ++length)
    {
        const CString text = sample.Left(length);
        partition.AddSourceLine(text);
        const CString normalized = NormalizeDiffLine(text, partition.GetOptions());
        // The partition already holds "AB \t" at index 0, so the newest line is reached through
        // the line count and not through the length.
        EXPECT_EQ(HashDiffLine(normalized, normalized.GetLength()), partition.GetHash(partition.GetLineCount() - 1))
            << length;
    }
}

TEST(FilePartition, SourceAndResultLinesAndAccessOutsideThePartition)
{
    CFilePartition source;
    EXPECT_TRUE(source.BuildFromBuffer(CLineList({L"One ", L""}, L"C:\\a.txt"), comparetest::SideOptions()));
    EXPECT_STREQ(L"C:\\a.txt", source.GetName());
    EXPECT_EQ(2, source.GetLineCount());
    EXPECT_EQ(2, source.GetHashCount());
    EXPECT_STREQ(L"One ", source.GetLine(0));
    EXPECT_STREQ(L"One", source.GetNormalizedLine(0));
    EXPECT_EQ(DiffSame, source.GetStatus(1));
    // Only indices 0 and 1 exist. Outside them a line reads as empty, unchanged and blank, so
    // callers get a neutral answer for a bad index.
    EXPECT_STREQ(L"", source.GetLine(2));
    EXPECT_STREQ(L"", source.GetNormalizedLine(-1));
    EXPECT_EQ(DiffSame, source.GetStatus(7));
    EXPECT_TRUE(source.IsBlankLine(1));
    EXPECT_TRUE(source.IsBlankLine(2));

    // Options given to a build are appended to those the partition has.
    source.BuildFromBuffer(CLineList({}, L"again"), Options({L"case;no"}));
    EXPECT_EQ((std::vector<CString>{L"trailwhitespaces;no", L"case;no"}), source.GetOptions().Items());

    CFilePartition result;
    result.AddLine(L"x", DiffChanged);
    result.AddBlankLine();
    result.AddLine(L"y", DiffDeleted);
    EXPECT_EQ(0, result.GetHashCount());
    EXPECT_EQ(DiffChanged, result.GetStatus(0));
    EXPECT_STREQ(L"", result.GetLine(1));
    // A blank line has the status DiffSame, which is why it appears in none of the three counts
    // below.
    EXPECT_EQ(DiffSame, result.GetStatus(1));
    int added = 0, changed = 0, deleted = 0;
    result.GetStatusCounts(added, changed, deleted);
    EXPECT_EQ(0, added);
    EXPECT_EQ(1, changed);
    EXPECT_EQ(1, deleted);
}

TEST(FilePartition, FindLineFindsTheFirstEqualLineFromAPosition)
{
    CFilePartition left, right, result;
    left.BuildFromBuffer(CLineList({L"a", L"b", L"ac"}), comparetest::SideOptions());
    right.BuildFromBuffer(CLineList({L"b", L"a ", L"b`", L"a", L"b"}), comparetest::SideOptions());
    // The position is both input and output: the search starts at it, moves it to the line found,
    // and leaves it alone on failure.
    int pos = 0;
    EXPECT_TRUE(left.FindLine(0, right, pos));
    EXPECT_EQ(1, pos); // "a " equals "a" once trailing white space is dropped
    pos = 2;
    EXPECT_TRUE(left.FindLine(0, right, pos));
    EXPECT_EQ(3, pos);
    pos = 0;
    // Both hashes are 390: 97 * 3 + 99 for "ac" and 98 * 3 + 96 for "b`". The normalised texts
    // must be compared as well, or this would be a false match.
    EXPECT_FALSE(left.FindLine(2, right, pos)); // "b`" only shares the hash of "ac"
    EXPECT_EQ(0, pos);
    // Position 5 is the line count of the right side, so both of its "b" lines lie behind the
    // start.
    pos = 5;
    EXPECT_FALSE(left.FindLine(1, right, pos));
    EXPECT_FALSE(left.FindLine(3, right, pos)); // no such line
    result.AddLine(L"a", DiffSame);
    pos = 0;
    EXPECT_FALSE(left.FindLine(0, result, pos)); // a partition without hashes is never searched
    EXPECT_FALSE(result.FindLine(0, left, pos));
    EXPECT_EQ(0, pos);

    // Lines added after a search are found by the next one.
    right.AddSourceLine(L"ac");
    // "ac" is now at index 5, and the search has to pass the colliding "b`" at index 2 to reach
    // it.
    pos = 0;
    EXPECT_TRUE(left.FindLine(2, right, pos));
    EXPECT_EQ(5, pos);
}

TEST(NormalizeDiffLine, WhiteSpaceAndCaseFollowTheCRuntimeForEveryAsciiAndSomeOtherCharacters)
{
    const CDiffStringArray all = Options({L"indent;no", L"trailwhitespaces;no", L"case;no"});
    std::vector<wchar_t> characters;
    // Starts at 1 because a zero character would end the text.
    for (wchar_t ch = 1; ch < 0x80; ++ch)
        characters.push_back(ch);
    for (wchar_t ch : {0x85, 0xA0, 0xC4, 0x410, 0x2003, 0x3000})
        characters.push_back(ch);
    for (wchar_t ch : characters)
    {
        // The "x" in the middle separates the two ends, so white space has to be removed once as
        // indentation and once as trailing white space.
        const CString text = CString(ch) + L"x" + CString(ch);
        CString expected;
        // The expected text asks the runtime itself, so the test holds whichever of the characters
        // beyond ASCII it counts as white space.
        if (iswspace(ch))
            expected = L"x";
        else
            expected = CString(static_cast<wchar_t>(towlower(ch))) + L"x" + CString(static_cast<wchar_t>(towlower(ch)));
        EXPECT_STREQ(expected, NormalizeDiffLine(text, all)) << "U+" << std::hex << static_cast<int>(ch);
    }
}
