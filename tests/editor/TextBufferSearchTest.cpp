// Plain and regular-expression search in CCrystalTextBuffer, the word-character rule, the
// buffer iterator and the regular-expression helper.
#include "BufferTestSupport.h"

#include "editor/search/PlainTextMatcher.h"
#include "editor/search/RegExHelper.h"
#include "editor/search/SearchFlag.h"
#include "editor/buffer/TextBufferIterator.h"
#include "editor/buffer/TextRegExHelper.h"
#include "core/WordCharacters.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <cwctype>
#include <random>
#include <string>
#include <vector>

using qvtest::FillBuffer;

namespace
{
struct FindResult
{
    BOOL found;
    POINT begin;
    POINT end;
};

// Searches the block from the start of the text to the end of its last line. The end is worked out
// on each call, so a buffer may be filled anew between two searches.
FindResult Find(CCrystalTextBuffer& buffer, const wchar_t* text, POINT start, DWORD flags, BOOL wrap = FALSE)
{
    const int last = buffer.GetLineCount() - 1;
    FindResult result{FALSE, {-1, -1}, {-1, -1}};
    result.found = buffer.FindText(text, start, POINT{0, 0}, POINT{buffer.GetLineLength(last), last}, flags, wrap,
                                   &result.begin, &result.end);
    return result;
}

// One search over the whole text and what it must find.
struct FindCase
{
    const wchar_t* text;
    POINT start;
    DWORD flags;
    BOOL wrap;
    BOOL found;
    // Looked at only when a match is expected; the empty braces in the cases that find nothing are
    // never compared.
    POINT begin;
    POINT end;
};

// The array is taken by reference so that the compiler deduces the number of cases. The extra
// flags are added to those of each case, which lets a whole table run as regular expressions
// without repeating the flag.
template <size_t N>
void CheckFindCases(CCrystalTextBuffer& buffer, const FindCase (&cases)[N], DWORD extraFlags)
{
    for (const FindCase& c : cases)
    {
        const std::string what = testing::PrintToString(std::wstring(c.text)) + " from " + testing::PrintToString(c.start);
        const FindResult result = Find(buffer, c.text, c.start, c.flags | extraFlags, c.wrap);
        EXPECT_EQ(c.found, result.found) << what;
        // Positions mean something only when both sides report a match; a differing result has
        // already failed above.
        if (c.found && result.found)
        {
            EXPECT_EQ(c.begin, result.begin) << what;
            EXPECT_EQ(c.end, result.end) << what;
        }
    }
}
}

TEST(WordCharacters, RuleTable)
{
    // In the Latin-1 range the rule does not follow the kind of sign: the multiplication sign 0xD7
    // counts as a word character, the division sign 0xF7 does not. The whole-word test further
    // down uses 0xF7 as a word edge.
    struct Case
    {
        wchar_t c;
        bool word;
    } cases[] = {
        {L'a', true},    {L'Z', true},    {L'0', true},    {L'9', true},    {L'_', true},
        {L' ', false},   {L'-', false},   {L'\r', false},  {L'\n', false},  {L'\t', false},
        {0, false},      {L'$', false},   {170, true},     {178, true},     {179, true},
        {181, true},     {185, true},     {186, true},     {180, false},    {183, false},
        {191, false},    {192, true},     {0xD7, true},    {0xDE, true},    {0xDF, true},
        {0xE9, true},    {0xF7, false},   {0xF8, true},    {0xFE, true},    {0xFF, true},
        {0x3B1, true},   {0x416, true},   {0x2014, false}, {0x3000, false}, {0xA0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.word, IsWordCharacter(c.c)) << "character " << static_cast<int>(c.c);
    // The underscore is where the two rules part: it belongs to a word but is neither a letter nor
    // a digit.
    EXPECT_FALSE(IsLetterOrDigit(L'_'));
    EXPECT_TRUE(IsLetterOrDigit(L'q'));
}

TEST(PlainTextMatcher, FindsAcrossVectorWidthAndFoldsOnlyAsciiLetters)
{
    // Occurrences at every offset of a line longer than one vector step, both cases.
    const std::wstring line = L"0123456789abcdefghij_KLMNOPQRSTUVWXYZ!#%&()*+,-./:;<=>";
    // No three characters stand twice in the line, and no letter appears in both cases, so the
    // first occurrence is at start with and without case folding.
    for (size_t start = 0; start + 3 <= line.size(); ++start)
    {
        std::wstring pattern = line.substr(start, 3);
        const CPlainTextMatcher exact(pattern.c_str(), 3, SearchMatchCase);
        EXPECT_EQ(static_cast<int>(start), exact.FindFirst(line.c_str(), static_cast<int>(line.size())));
        // From every place before it (sixteen at a time, then the last overlapping eight), and
        // not from just after it.
        for (int from = 0; from <= static_cast<int>(start) + 1; ++from)
            EXPECT_EQ(from <= static_cast<int>(start) ? static_cast<int>(start) : -1,
                      exact.FindCandidate(line.c_str(), static_cast<int>(line.size()), from))
                << start << " from " << from;
        // Swaps the case of each letter and leaves the rest: "ij_" becomes "IJ_". The pattern now
        // matches only if the matcher folds case.
        for (wchar_t& c : pattern)
            c = static_cast<wchar_t>(iswupper(c) ? towlower(c) : towupper(c));
        const CPlainTextMatcher folded(pattern.c_str(), 3, 0);
        EXPECT_EQ(static_cast<int>(start), folded.FindFirst(line.c_str(), static_cast<int>(line.size())));
    }
    // The accented letter stands at index 12, after twelve x. A pattern with its capital form
    // finds nothing, while one with the same accented letter and a capital T does, as only the T
    // needs folding.
    const std::wstring accented = L"xxxxxxxxxxxx\x00E9t\x00E9";
    EXPECT_EQ(-1, CPlainTextMatcher(L"\x00C9T\x00C9", 3, 0).FindFirst(accented.c_str(), static_cast<int>(accented.size())));
    EXPECT_EQ(12, CPlainTextMatcher(L"\x00E9T\x00E9", 3, 0).FindFirst(accented.c_str(), static_cast<int>(accented.size())));
    // Characters that differ from a letter only in bit 0x20 do not match it.
    EXPECT_EQ(-1, CPlainTextMatcher(L"@", 1, 0).FindFirst(L"````````````````", 16));
}

// The walk that hands on every place in one pass gives what a brute-force comparison gives,
// whether the caller goes on just after a place, after the whole occurrence or stops, from
// every start and on either side of each step of sixteen or thirty-two starts.
TEST(PlainTextMatcher, EachCandidateIsHandedOnOnceInOrder)
{
    // The fixed seed repeats the same texts on each run, so a failing round can be run again.
    std::mt19937 random(40);
    for (int round = 0; round < 80; ++round)
    {
        // Half the rounds without the thirty-two-place probes, as on processors without them.
        CPlainTextMatcher::AllowWideProbes(round % 2 == 0);
        // The switch is static and outlives the round. A failing ASSERT returns from the middle of
        // the loops, so a destructor turns the wide probes on again for the tests that follow.
        struct SAllowAgain
        {
            ~SAllowAgain() { CPlainTextMatcher::AllowWideProbes(true); }
        } allowAgain;
        std::wstring text;
        // Five characters make matches and near misses frequent. The length may be 0 and may pass
        // several steps of thirty-two.
        for (int i = std::uniform_int_distribution<int>(0, 140)(random); i > 0; --i)
            text += L"abAB "[std::uniform_int_distribution<int>(0, 4)(random)];
        const int length = static_cast<int>(text.size());
        for (const wchar_t* pattern : {L"a", L"ab", L"aba", L"abba", L"bAbAb", L"aaaaaaaaaaaaaaaaaa"})
            for (DWORD flags : {DWORD(SearchMatchCase), DWORD(0)})
            {
                const CPlainTextMatcher matcher(pattern, static_cast<int>(wcslen(pattern)), flags);
                const int m = matcher.GetPatternLength();
                // Compares one place character by character. The caller must make sure that pos +
                // m does not pass the end of the text, as the loop below does.
                const auto standsAt = [&](int pos) {
                    for (int k = 0; k < m; ++k)
                    {
                        const wchar_t a = text[static_cast<size_t>(pos + k)], b = pattern[k];
                        if (a != b && ((flags & SearchMatchCase) != 0 || towupper(a) != towupper(b)))
                            return false;
                    }
                    return true;
                };
                // The step says how the search goes on after a match: 1 allows overlapping ones, m
                // continues behind the whole occurrence, 0 stops at the first. In "ababa" the
                // pattern "aba" gives places 0 and 2 with step 1, but only 0 with step 3.
                for (int step : {1, m, 0})
                    for (int from = 0; from <= length; from += 3)
                    {
                        std::vector<int> expected;
                        for (int pos = from; pos + m <= length; ++pos)
                            if (standsAt(pos))
                            {
                                expected.push_back(pos);
                                if (step == 0)
                                    break;
                                // One less than the step, as the loop itself adds the last one:
                                // from place 4 with step 3 this gives 6, and the next place tried
                                // is 7.
                                pos += step - 1;
                            }
                        std::vector<int> handed;
                        // The callback's return value steers the walk: it is the next place to
                        // look from, or -1 to end it.
                        matcher.ForEachCandidate(text.c_str(), length, from, [&](int pos) {
                            handed.push_back(pos);
                            return step == 0 ? -1 : pos + step;
                        });
                        ASSERT_EQ(expected, handed) << "round " << round << " pattern "
                                                    << testing::PrintToString(std::wstring(pattern)) << " flags "
                                                    << flags << " step " << step << " from " << from;
                    }
            }
    }
}

TEST(PlainTextMatcher, FindStringInLineWholeWords)
{
    int length = 0;
    // The underscore after "ab" is a word character, so this is no whole word. The length is set
    // even though nothing is found.
    EXPECT_EQ(-1, FindStringInLine(L"ab_c", L"ab", SearchWholeWord, length));
    EXPECT_EQ(2, length);
    // The occurrence at 0 is followed by a letter and the one at 2 has a letter before it; only
    // the one at 5 stands alone.
    EXPECT_EQ(5, FindStringInLine(L"abab ab", L"ab", SearchWholeWord, length));
    EXPECT_EQ(0, FindStringInLine(L"ab", L"ab", SearchWholeWord, length));
    EXPECT_EQ(-1, FindStringInLine(L"ab\x00E9", L"ab", SearchWholeWord, length));
    EXPECT_EQ(0, FindStringInLine(L"ab\x00F7", L"ab", SearchWholeWord, length));
    EXPECT_EQ(2, FindStringInLine(L"xxFIND", L"find", 0, length));
    EXPECT_EQ(-1, FindStringInLine(L"xxFIND", L"find", SearchMatchCase, length));
}

TEST(TextBufferFind, EmptyBlockFindsNothing)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"abc"});
    POINT begin{}, end{};
    // The block begins and ends at {1, 0}. The "a" before it must not be found, not even with
    // wrapping on, which stays within the block.
    EXPECT_FALSE(buffer.FindText(L"a", POINT{0, 0}, POINT{1, 0}, POINT{1, 0}, 0, TRUE, &begin, &end));
    EXPECT_FALSE(buffer.FindText(L"a", POINT{0, 0}, POINT{1, 0}, POINT{1, 0}, SearchRegExp, TRUE, &begin, &end));
}

TEST(TextBufferFind, PlainForwardStaysInTheBlock)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"xxab"});
    POINT begin{}, end{};
    // The block's end limits where a match may begin, not where it ends: "ab" begins at 2, before
    // the end at 3, and reaches to 4. With the end at 2 it begins too late and is not found.
    ASSERT_TRUE(buffer.FindText(L"ab", POINT{0, 0}, POINT{0, 0}, POINT{3, 0}, 0, FALSE, &begin, &end));
    EXPECT_EQ((POINT{2, 0}), begin);
    EXPECT_EQ((POINT{4, 0}), end);
    EXPECT_FALSE(buffer.FindText(L"ab", POINT{0, 0}, POINT{0, 0}, POINT{2, 0}, 0, FALSE, &begin, &end));
    EXPECT_FALSE(buffer.FindText(L"ab", POINT{0, 0}, POINT{0, 0}, POINT{2, 0}, 0, TRUE, &begin, &end));
    // A start before the block begins at the block.
    FillBuffer(buffer, {L"ab ab ab"});
    // Searching from {0, 0} would meet the "ab" at 0 first; the block begins at 1, so the next one
    // at 3 is the answer. The end position may be left out with a null pointer.
    ASSERT_TRUE(buffer.FindText(L"ab", POINT{0, 0}, POINT{1, 0}, POINT{8, 0}, 0, FALSE, &begin, nullptr));
    EXPECT_EQ((POINT{3, 0}), begin);
}

TEST(TextBufferFind, PlainSearchCases)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"foobar Foo", L"ab ab", L"", L"x\x00E9y FOO"});
    // Searching backward, a plain match must end at or before the start: from {4, 1} the "ab" at 3
    // to 5 is passed over for the one at 0 to 2. An empty text is found at the start itself, with
    // equal begin and end.
    const FindCase cases[] = {
        {L"foo", {1, 0}, 0, FALSE, TRUE, {7, 0}, {10, 0}},
        {L"foo", {1, 0}, SearchMatchCase, FALSE, FALSE, {}, {}},
        {L"foo", {1, 0}, SearchMatchCase, TRUE, TRUE, {0, 0}, {3, 0}},
        {L"FOO", {8, 0}, SearchMatchCase, FALSE, TRUE, {4, 3}, {7, 3}},
        {L"bar", {3, 0}, SearchWholeWord, FALSE, TRUE, {3, 0}, {6, 0}},  // the start is an edge
        {L"bar", {2, 0}, SearchWholeWord, FALSE, FALSE, {}, {}},
        {L"\x00C9", {0, 3}, 0, FALSE, FALSE, {}, {}},                   // only A-Z fold
        {L"ab", {5, 1}, SearchBackward, FALSE, TRUE, {3, 1}, {5, 1}},
        {L"ab", {4, 1}, SearchBackward, FALSE, TRUE, {0, 1}, {2, 1}},
        {L"ab", {3, 1}, SearchBackward | SearchWholeWord, FALSE, TRUE, {0, 1}, {2, 1}},
        {L"foo", {0, 0}, SearchBackward, FALSE, FALSE, {}, {}},
        {L"foo", {0, 0}, SearchBackward, TRUE, TRUE, {4, 3}, {7, 3}},    // wraps to the last line
        {L"fo", {2, 0}, SearchBackward | SearchWholeWord, FALSE, TRUE, {0, 0}, {2, 0}}, // the start is an edge
        {L"ab", {99, 1}, SearchBackward, FALSE, TRUE, {3, 1}, {5, 1}},   // beyond the line: its end
        {L"ab", {99, 0}, 0, FALSE, TRUE, {0, 1}, {2, 1}},                // beyond the line: next line
        {L"", {2, 1}, 0, FALSE, TRUE, {2, 1}, {2, 1}},
    };
    CheckFindCases(buffer, cases, 0);
}

TEST(TextBufferFind, RegularExpressionCases)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"bbaab xab ab", L"Alpha beta", L"gamma_delta"});
    // Unlike the plain search, a backward match needs only to begin before the start and may reach
    // past it: from {11, 0} the "ab" at 10 to 12 is found. An empty expression finds nothing here.
    // In the first case the empty matches at 0 and 1 are skipped until "aa" at 2.
    const FindCase cases[] = {
        {L"a*", {0, 0}, 0, FALSE, TRUE, {2, 0}, {4, 0}},                      // never an empty match
        {L"ab", {0, 0}, SearchWholeWord, FALSE, TRUE, {10, 0}, {12, 0}},
        {L"alpha", {0, 0}, 0, FALSE, TRUE, {0, 1}, {5, 1}},
        {L"alpha", {0, 0}, SearchMatchCase, FALSE, FALSE, {}, {}},
        {L"a\\r\\nA", {0, 0}, 0, FALSE, FALSE, {}, {}},
        {L"b\\r\\nA", {0, 0}, 0, FALSE, TRUE, {11, 0}, {1, 1}},
        {L"ta\\r\\n", {0, 0}, 0, FALSE, TRUE, {8, 1}, {0, 2}},               // ends at the next line
        {L"\\r\\ngam", {0, 0}, 0, FALSE, TRUE, {10, 1}, {3, 2}},              // begins at the line end
        {L"delta", {0, 0}, SearchWholeWord, FALSE, FALSE, {}, {}},
        {L"ab", {11, 0}, SearchBackward, FALSE, TRUE, {10, 0}, {12, 0}},      // starts before the start
        {L"ab", {10, 0}, SearchBackward, FALSE, TRUE, {7, 0}, {9, 0}},
        {L"gamma", {0, 0}, SearchBackward, FALSE, FALSE, {}, {}},
        {L"gamma", {0, 0}, SearchBackward, TRUE, TRUE, {0, 2}, {5, 2}},
        {L"gamma", {3, 2}, 0, TRUE, FALSE, {}, {}},                            // no forward wrap
        {L"", {0, 0}, 0, FALSE, FALSE, {}, {}},
        {L"(ab", {0, 0}, 0, FALSE, FALSE, {}, {}},
    };
    CheckFindCases(buffer, cases, SearchRegExp);
}

TEST(TextBufferFind, RegularExpressionSeesTheBufferLineEnds)
{
    CCrystalTextBuffer buffer;
    for (int mode : {LineEndCrLf, LineEndLf, LineEndCr})
    {
        FillBuffer(buffer, {L"xa", L"by"}, mode);
        FindResult crlf = Find(buffer, L"a\\r\\nb", POINT{0, 0}, SearchRegExp);
        FindResult lf = Find(buffer, L"a\\nb", POINT{0, 0}, SearchRegExp);
        FindResult cr = Find(buffer, L"a\\rb", POINT{0, 0}, SearchRegExp);
        // Just one of the three expressions fits each mode. With CR LF, neither "a\nb" nor "a\rb"
        // matches, as the other character of the pair stands in between.
        EXPECT_EQ(mode == LineEndCrLf, crlf.found != FALSE) << "mode " << mode;
        EXPECT_EQ(mode == LineEndLf, lf.found != FALSE) << "mode " << mode;
        EXPECT_EQ(mode == LineEndCr, cr.found != FALSE) << "mode " << mode;
    }
}

TEST(TextBufferFind, InvalidExpressionFindsNothingEveryTime)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"(ab"});
    // Tried twice because a helper that keeps its last pattern could treat the second search
    // differently: CRegExHelper::Compile returns TRUE for an invalid pattern it already holds. The
    // text equals the pattern, so falling back to a plain search would show as a match.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_FALSE(Find(buffer, L"(ab", POINT{0, 0}, SearchRegExp).found);
    for (const wchar_t* broken : {L"[a-", L"a{2,1}", L"*a", L"\\", L"(?<", L"a)"})
        EXPECT_FALSE(Find(buffer, broken, POINT{0, 0}, SearchRegExp | SearchBackward, TRUE).found)
            << testing::PrintToString(std::wstring(broken));
    EXPECT_TRUE(Find(buffer, L"\\(ab", POINT{0, 0}, SearchRegExp).found);
}

TEST(TextBufferFind, RunawayExpressionEndsAsNotFound)
{
    // Nested repeats over a long run of "a" would take the engine ages; it gives up after a
    // work limit instead, and the search reports nothing found.
    CCrystalTextBuffer buffer;
    buffer.InitEmpty();
    // The text holds no "b" and no "x", so finding nothing is also the correct answer; what counts
    // is that the searches come back.
    const std::wstring as(20000, L'a');
    buffer.AppendToLine(0, as.c_str());
    EXPECT_FALSE(Find(buffer, L"(a*)*b", POINT{0, 0}, SearchRegExp).found);
    EXPECT_FALSE(Find(buffer, L"(a|aa)+$x", POINT{0, 0}, SearchRegExp).found);
    EXPECT_FALSE(Find(buffer, L"(a*)*b", POINT{20000, 0}, SearchRegExp | SearchBackward, TRUE).found);
    // The helper still works afterwards.
    EXPECT_TRUE(Find(buffer, L"a+", POINT{0, 0}, SearchRegExp).found);
}

TEST(TextBufferFind, OrdinaryExpressionOverALargeTextIsNotCutShort)
{
    // Millions of characters where every word starts a match attempt: the engine's work
    // grows with the text, and its limit must grow too.
    CCrystalTextBuffer buffer;
    buffer.InitEmpty();
    std::wstring text;
    for (int i = 0; i < 200000; ++i)
        text += L"lineIndex = count + buffer * position\r\n";
    text += L"last;";
    int endLine = 0, endChar = 0;
    buffer.InsertText(nullptr, 0, 0, text.c_str(), endLine, endChar, EditActionPaste);
    const FindResult result = Find(buffer, L"\\w+\\s*;", POINT{0, 0}, SearchRegExp);
    EXPECT_TRUE(result.found);
    EXPECT_EQ((POINT{0, 200000}), result.begin);
}

TEST(TextBufferIterator, WalksLinesAndLineEnds)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"ab", L"", L"c"});
    CTextBufferIterator it(&buffer, POINT{0, 0});
    std::wstring seen;
    std::vector<POINT> positions;
    // The end iterator stands behind the last character of the last line; no line end follows
    // there.
    const CTextBufferIterator end = it.GetEnd();
    EXPECT_EQ((POINT{1, 2}), end.GetPosition());
    for (; it != end; ++it)
    {
        seen += *it;
        positions.push_back(it.GetPosition());
    }
    EXPECT_EQ(L"ab\r\n\r\nc", seen);
    // A line end takes positions past the line's length: in "ab" the CR is at x 2 and the LF at x
    // 3. The next step goes to {0, 1}, which is the CR of the empty line.
    EXPECT_EQ((POINT{3, 0}), positions[3]);
    EXPECT_EQ((POINT{0, 1}), positions[4]);
    // The difference counts characters, line ends included: 2 + 2 for the first line, 0 + 2 for
    // the empty one and 1 for the last. It is negative when the left side stands earlier.
    EXPECT_EQ(7, end - CTextBufferIterator(&buffer, POINT{0, 0}));
    EXPECT_EQ(-7, CTextBufferIterator(&buffer, POINT{0, 0}) - end);
    EXPECT_EQ(0, end - end);
    EXPECT_EQ(3, CTextBufferIterator(&buffer, POINT{0, 1}) - CTextBufferIterator(&buffer, POINT{1, 0}));
    EXPECT_EQ(-1, CTextBufferIterator(&buffer, POINT{0, 0}) - CTextBufferIterator(&buffer, POINT{1, 0}));

    // Backwards over the line ends, stopping at the start.
    CTextBufferIterator back(&buffer, POINT{0, 2});
    // One step back from the start of a line lands on the LF of the line before; for an empty line
    // that is x 1, behind its CR at x 0.
    --back;
    EXPECT_EQ((POINT{1, 1}), back.GetPosition());
    EXPECT_EQ(L'\n', *back);
    CTextBufferIterator first(&buffer, POINT{0, 0});
    --first;
    EXPECT_EQ((POINT{0, 0}), first.GetPosition());

    // Outside the text reads as zero.
    EXPECT_EQ(0, *end);
    EXPECT_EQ(0, *CTextBufferIterator(&buffer, POINT{0, 7}));
    EXPECT_EQ(0, *CTextBufferIterator());
    EXPECT_EQ((POINT{0, 0}), CTextBufferIterator().GetPosition());

    buffer.SetLineEndMode(LineEndLf);
    // With LF alone, a line end takes one position, at the line's length. The distance over the
    // whole text shrinks from 7 to 5, one less for each of the two line ends.
    EXPECT_EQ(L'\n', *CTextBufferIterator(&buffer, POINT{2, 0}));
    EXPECT_EQ(5, CTextBufferIterator(&buffer, POINT{1, 2}) - CTextBufferIterator(&buffer, POINT{0, 0}));
}

TEST(RegExHelper, KeepsTheCompiledPatternAndFormatsTheLastMatch)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"key = value"});
    CRegExHelper<CTextBufferIterator> helper;
    const CTextBufferIterator begin(&buffer, POINT{0, 0});
    CString out;
    // Nothing has been searched yet, so there is no match to fill in and the format comes back as
    // it is.
    helper.Format(out, L"$1!", 0);
    EXPECT_EQ(L"$1!", out.Str());

    // Compile, Search and Format build on each other in this order: Search uses the pattern
    // compiled last, and Format takes its groups from the match found last.
    ASSERT_TRUE(helper.Compile(L"(\\w+) = (\\w+)", SearchMatchCase));
    ASSERT_TRUE(helper.Search(begin, begin.GetEnd()));
    helper.Format(out, L"$2 := $1", 0);
    EXPECT_EQ(L"value := key", out.Str());

    EXPECT_TRUE(helper.Compile(L"(\\w+) = (\\w+)", SearchMatchCase));
    EXPECT_TRUE(helper.Compile(L"KEY", 0));
    EXPECT_TRUE(helper.Search(begin, begin.GetEnd()));
    // The same pattern with other flags has to be compiled anew. If only the text were compared,
    // the expression that ignores case would stay in use and still find "key".
    EXPECT_TRUE(helper.Compile(L"KEY", SearchMatchCase));
    EXPECT_FALSE(helper.Search(begin, begin.GetEnd()));

    // An invalid pattern is kept: compiling it again answers from the cache, searching fails.
    EXPECT_FALSE(helper.Compile(L"(key", 0));
    EXPECT_TRUE(helper.Compile(L"(key", 0));
    EXPECT_FALSE(helper.Search(begin, begin.GetEnd()));
    // Both calls must give the same object, not an equal one, so a pattern compiled through one is
    // there for the next caller.
    EXPECT_TRUE(&GetTextRegExHelper() == &GetTextRegExHelper());
}
