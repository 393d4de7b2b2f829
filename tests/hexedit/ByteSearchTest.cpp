// Plain byte search over the buffer's window and regular-expression search through
// CBinaryBufferIterator.
#include "HexTestSupport.h"
#include "hexedit/ByteSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace hextest;

namespace
{
// A buffer over a file with the given bytes.
class ByteSearch : public testing::Test
{
protected:
    void Load(const std::string& bytes)
    {
        path = dir / L"search.bin";
        ASSERT_TRUE(qvtest::WriteBytes(path, bytes));
        ASSERT_TRUE(buffer.LoadFromFile(path, FALSE));
    }
    // The match start, or -1.
    long long Find(const std::string& pattern, UINT from, unsigned flags, BOOL wrap = FALSE)
    {
        UINT start = 0, length = 0;
        if (!FindInRange(&buffer, pattern.data(), static_cast<UINT>(pattern.size()), from, 0, buffer.GetLength(),
                         flags, wrap, start, length))
            return -1;
        EXPECT_EQ(pattern.size(), length);
        return start;
    }

    qvtest::ScratchDir dir;
    CString path;
    CBinaryBuffer buffer;
};

// Places each (offset, bytes) into `size` dots.
std::string Haystack(size_t size, std::initializer_list<std::pair<size_t, std::string>> parts)
{
    std::string s(size, '.');
    for (const auto& part : parts)
        s.replace(part.first, part.second.size(), part.second);
    return s;
}
}

TEST(FoldByteCase, FoldsAsciiAndTheListedLatin1Letters)
{
    EXPECT_EQ('A', FoldByteCase('a'));
    EXPECT_EQ('Z', FoldByteCase('z'));
    EXPECT_EQ('A', FoldByteCase('A'));
    EXPECT_EQ('1', FoldByteCase('1'));
    EXPECT_EQ(0xC9, FoldByteCase(0xE9));
    EXPECT_EQ(0xDC, FoldByteCase(0xFC));
    EXPECT_EQ(0xE2, FoldByteCase(0xE2)); // not in the folded set
    EXPECT_EQ(0xFF, FoldByteCase(0xFF));
}

TEST(FindInBlock, WholeWordRejectsCandidatesInsideWords)
{
    struct Case
    {
        const char* block;
        int expected;
        int before, after;
    } cases[] = {
        {"concat", -1, -1, -1},
        {"con cat.", 4, -1, -1},
        {"cat is", 0, -1, -1},
        {"cat", -1, 'x', -1},     // a word byte before the block
        {"cat", -1, -1, '_'},     // a word byte after the block
        {"catcat cat", 7, -1, -1},
        {"\xE9" "cat", -1, -1, -1}, // Latin-1 letters are word bytes
        {"\xF7" "cat", 1, -1, -1},  // the division sign is not
    };
    for (const Case& c : cases)
    {
        UINT length = 0;
        EXPECT_EQ(c.expected, FindInBlock(reinterpret_cast<const BYTE*>(c.block), static_cast<UINT>(strlen(c.block)),
                                          Bytes("cat"), 3, SearchMatchCase | SearchWholeWord, length, c.before,
                                          c.after))
            << c.block;
    }
}

TEST_F(ByteSearch, FindsAPatternAcrossTheBlockBoundary)
{
    Load(Haystack(20000, {{4095, "abc"}, {12000, "xyz"}}));
    EXPECT_EQ(4095, Find("abc", 0, SearchMatchCase));
    EXPECT_EQ(12000, Find("xyz", 0, SearchMatchCase));
    EXPECT_EQ(-1, Find("abc", 4096, SearchMatchCase));
    EXPECT_EQ(4095, Find("abc", 4096, SearchMatchCase, TRUE)); // wraps to the start
}

TEST_F(ByteSearch, IgnoresCaseUnlessAskedNotTo)
{
    Load(Haystack(9000, {{4094, "ABC"}, {8000, "\xC9t\xC9"}}));
    EXPECT_EQ(4094, Find("abc", 0, 0));
    EXPECT_EQ(-1, Find("abc", 0, SearchMatchCase));
    EXPECT_EQ(8000, Find("\xE9T\xE9", 0, 0));
    EXPECT_EQ(-1, Find("\xE9T\xE9", 0, SearchMatchCase));
}

TEST_F(ByteSearch, WholeWordLooksAcrossBlockEdges)
{
    // Searching from 1, the blocks start at 1, 4095 and 8189. "cat" inside "concat" starts the
    // second block; "cat" of "cats" ends it. Both are parts of longer words.
    Load(Haystack(12000, {{0, "cat "}, {4092, "concat"}, {8188, "cats"}, {10000, " cat."}}));
    EXPECT_EQ(0, Find("cat", 0, SearchWholeWord));
    EXPECT_EQ(10001, Find("cat", 1, SearchWholeWord));
    EXPECT_EQ(4095, Find("cat", 1, 0));
    EXPECT_EQ(8188, Find("cat", 4096, 0));
}

TEST_F(ByteSearch, BackwardTakesTheLastMatchEndingBeforeTheStart)
{
    Load(Haystack(200, {{10, "abcd"}, {50, "abcd"}, {98, "abcd"}}));
    EXPECT_EQ(50, Find("abcd", 100, SearchMatchCase | SearchBackward));
    EXPECT_EQ(98, Find("abcd", 200, SearchMatchCase | SearchBackward));
    EXPECT_EQ(-1, Find("abcd", 12, SearchMatchCase | SearchBackward));
    EXPECT_EQ(98, Find("abcd", 12, SearchMatchCase | SearchBackward, TRUE)); // wraps to the end
}

TEST_F(ByteSearch, SearchesTheEditedData)
{
    Load(Haystack(10000, {{5000, "needle"}}));
    ASSERT_TRUE(buffer.InsertData(0, Bytes("12345"), 5));
    ASSERT_TRUE(buffer.DeleteData(5005, 3)); // "nee" goes
    ASSERT_TRUE(buffer.InsertData(4094, Bytes("NEW"), 3));
    EXPECT_EQ(-1, Find("needle", 0, SearchMatchCase));
    EXPECT_EQ(5008, Find("dle", 0, SearchMatchCase));
    EXPECT_EQ(4094, Find("new", 0, 0));
}

TEST_F(ByteSearch, NothingWithoutBufferOrPattern)
{
    UINT start = 0, length = 0;
    EXPECT_FALSE(FindData(nullptr, "a", 1, 0, 0, start, length));
    Load("abc");
    EXPECT_FALSE(FindData(&buffer, "", 0, 0, 0, start, length));
    EXPECT_FALSE(FindData(&buffer, "abcd", 4, 0, 0, start, length));
}

// --- Regular expressions over the buffer's iterator ----------------------------

namespace
{
class ByteRegexSearch : public ByteSearch
{
protected:
    // The program's own adapter: the shared regular-expression helper over the byte iterator.
    void SetUp() override { SetByteRegexSearch(nullptr); }
    // "start+length", or "none".
    std::string FindRe(const std::wstring& pattern, UINT from, unsigned flags, BOOL wrap = FALSE)
    {
        UINT start = 0, length = 0;
        if (!FindInRange(&buffer, pattern.c_str(), static_cast<UINT>(pattern.size()), from, 0, buffer.GetLength(),
                         flags | SearchRegExp, wrap, start, length))
            return "none";
        return std::to_string(start) + "+" + std::to_string(length);
    }
};
}

TEST_F(ByteRegexSearch, IteratorWalksTheBytesAsCharacters)
{
    Load("a\xE9z");
    CBinaryBufferIterator it(&buffer, 0);
    EXPECT_EQ(L'a', *it);
    EXPECT_EQ(wchar_t(0xE9), *++it);
    CBinaryBufferIterator end = it.GetEnd();
    EXPECT_EQ(3u, end.GetOffset());
    EXPECT_EQ(0, *end);
    EXPECT_EQ(end, ++CBinaryBufferIterator(end)); // stops at the length
    EXPECT_EQ(2, end - it);
    EXPECT_EQ(0u, (--CBinaryBufferIterator(&buffer, 0)).GetOffset());
    EXPECT_EQ(0u, CBinaryBufferIterator().GetOffset());
}

TEST_F(ByteRegexSearch, FindsMatchesThroughTheIterator)
{
    Load(Haystack(12000, {{4094, "xAAAB"}, {9000, "aab"}, {11000, "\xE9\xE9"}}));
    EXPECT_EQ("4095+4", FindRe(L"a+b", 0, 0));
    EXPECT_EQ("9000+3", FindRe(L"a+b", 0, SearchMatchCase));
    EXPECT_EQ("9000+3", FindRe(L"a+b", 4100, 0));
    EXPECT_EQ("11000+2", FindRe(L"\\xE9+", 0, 0));
    EXPECT_EQ("4095+4", FindRe(L"a+b", 9000, SearchBackward));
    EXPECT_EQ("9000+3", FindRe(L"a+b", 9001, SearchBackward)); // starts before, ends behind
    EXPECT_EQ("none", FindRe(L"a+b", 9500, 0));
    EXPECT_EQ("4095+4", FindRe(L"a+b", 9500, 0, TRUE));
    EXPECT_EQ("none", FindRe(L"z*", 0, 0)); // never an empty match
}

TEST_F(ByteRegexSearch, InvalidExpressionFindsNothing)
{
    Load("abc(def");
    EXPECT_EQ("none", FindRe(L"c(d", 0, 0));
    EXPECT_EQ("2+2", FindRe(L"c\\(", 0, 0));
}

// Start positions and ranges past the end of the data name its end: every search answers at
// once instead of walking on for ever.
TEST_F(ByteRegexSearch, OffsetsPastTheEndAreTakenAsTheEnd)
{
    Load("abcabc");
    EXPECT_EQ("none", FindRe(L"a", 100, 0));
    EXPECT_EQ("3+1", FindRe(L"a", 100, SearchBackward));
    EXPECT_EQ("0+1", FindRe(L"a", 100, 0, TRUE));
    UINT start = 0, length = 0;
    const std::wstring pattern = L"b";
    EXPECT_FALSE(FindInRange(&buffer, pattern.c_str(), 1, 50, 40, 60, SearchRegExp, TRUE, start, length));
    EXPECT_FALSE(FindInRange(&buffer, pattern.c_str(), 1, 50, 40, 60, SearchRegExp | SearchBackward, TRUE, start,
                             length));
    EXPECT_TRUE(FindInRange(&buffer, pattern.c_str(), 1, 7, 2, 99, SearchRegExp | SearchBackward, FALSE, start, length));
    EXPECT_EQ(4u, start);
    EXPECT_FALSE(FindInRange(&buffer, "b", 1, 50, 40, 60, 0, TRUE, start, length));
    EXPECT_EQ(1u, CBinaryBufferIterator(&buffer, 1).GetOffset());
    EXPECT_EQ(6u, CBinaryBufferIterator(&buffer, 1000).GetOffset());
}

// The byte search follows the text search's rules: "." stays on its line, and the bytes
// before the start are context, while "\A" is where the search starts.
TEST_F(ByteRegexSearch, TextBeforeTheStartIsContextNotALineStart)
{
    Load("foobar bar\n  // x\r\n");
    EXPECT_EQ("7+3", FindRe(L"\\bbar", 3, 0));
    EXPECT_EQ("3+3", FindRe(L"(?<=foo)bar", 3, 0));
    EXPECT_EQ("3+3", FindRe(L"\\Abar", 3, 0));
    EXPECT_EQ("none", FindRe(L"\\Abar", 4, 0));
    EXPECT_EQ("11+4", FindRe(L"^\\s*//", 1, 0));
    EXPECT_EQ("none", FindRe(L"^\\s*//", 12, 0));
    EXPECT_EQ("0+10", FindRe(L"f.*r", 0, 0));
    EXPECT_EQ("none", FindRe(L"r.x", 0, 0));
    EXPECT_EQ("11+4", FindRe(L"^\\s*//", 19, SearchBackward));
    EXPECT_EQ("3+3", FindRe(L"(?<=foo)bar", 7, SearchBackward));
}

// Over a real source file, for patterns that cannot match across a line end, Find All over
// the bytes finds a match in exactly the lines in which GNU grep -P does, forward and
// backward. The file and grep's answer are the text search's fixtures.
TEST_F(ByteRegexSearch, FindAllAgreesWithGrep)
{
    const std::string sample = qvtest::ReadBytes(L"..\\editor\\fixtures\\regex\\sample.txt");
    const std::vector<qvtest::SGrepAnswer> answers =
        qvtest::ReadGrepAnswers(L"..\\editor\\fixtures\\regex\\grep-answers.txt");
    ASSERT_FALSE(sample.empty());
    ASSERT_GE(answers.size(), 25u);
    Load(sample);
    std::vector<UINT> lineStarts{0};
    for (size_t i = 0; i < sample.size(); ++i)
        if (sample[i] == '\n')
            lineStarts.push_back(static_cast<UINT>(i + 1));
    auto lineOf = [&](UINT offset) {
        return static_cast<int>(std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) - lineStarts.begin()) - 1;
    };

    for (const qvtest::SGrepAnswer& answer : answers)
    {
        const std::wstring& pattern = answer.pattern;
        SCOPED_TRACE(testing::PrintToString(pattern));
        std::set<int> forward, backward;
        const UINT count = static_cast<UINT>(pattern.size());
        UINT from = 0, start = 0, length = 0;
        while (FindInRange(&buffer, pattern.c_str(), count, from, 0, buffer.GetLength(), SearchRegExp | SearchMatchCase,
                           FALSE, start, length))
        {
            forward.insert(lineOf(start));
            from = start + length;
        }
        from = buffer.GetLength();
        while (FindInRange(&buffer, pattern.c_str(), count, from, 0, buffer.GetLength(),
                           SearchRegExp | SearchMatchCase | SearchBackward, FALSE, start, length))
        {
            backward.insert(lineOf(start));
            from = start;
        }
        EXPECT_EQ(answer.lines, forward);
        EXPECT_EQ(answer.lines, backward);
    }
}
