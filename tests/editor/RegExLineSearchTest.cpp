// Searching a text buffer line by line gives what a run of the engine over the whole text
// gives: random texts in every line-end mode, expressions with anchors, look-arounds, groups,
// whole words and the plain shapes the search tells without the engine, searched forward and backward from random places, against the same search
// over an iterator that offers no lines. Find All's walk over the lines against find next
// call by call. Then the work budget a long search earns as it goes.
#include "BufferTestSupport.h"

#include "editor/buffer/TextBufferIterator.h"
#include "editor/buffer/TextRegExHelper.h"
#include "editor/search/RegExHelper.h"
#include "editor/search/SearchFlag.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The buffer's iterator without its lines: a search over it runs the engine over the whole
// text as one sequence. The reference.
class CWholeTextIterator
{
public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = wchar_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const wchar_t*;
    using reference = const wchar_t&;

    CWholeTextIterator() = default;
    explicit CWholeTextIterator(const CTextBufferIterator& it) : m_it(it) {}
    POINT GetPosition() const { return m_it.GetPosition(); }
    CWholeTextIterator GetBegin() const { return CWholeTextIterator(m_it.GetBegin()); }
    CWholeTextIterator GetEnd() const { return CWholeTextIterator(m_it.GetEnd()); }
    reference operator*() const { return *m_it; }
    CWholeTextIterator& operator++()
    {
        ++m_it;
        return *this;
    }
    CWholeTextIterator operator++(int)
    {
        CWholeTextIterator before(*this);
        ++m_it;
        return before;
    }
    CWholeTextIterator& operator--()
    {
        --m_it;
        return *this;
    }
    CWholeTextIterator operator--(int)
    {
        CWholeTextIterator before(*this);
        --m_it;
        return before;
    }
    bool operator==(const CWholeTextIterator& other) const { return m_it == other.m_it; }
    bool operator!=(const CWholeTextIterator& other) const { return !(*this == other); }
    friend difference_type operator-(const CWholeTextIterator& a, const CWholeTextIterator& b) { return a.m_it - b.m_it; }

private:
    CTextBufferIterator m_it;
};

const wchar_t kAlphabet[] = L"aabbAB_1 2\t()x\x00E9\x4E2D\r";

std::wstring RandomLine(std::mt19937& random)
{
    std::wstring line;
    const int length = std::uniform_int_distribution<int>(0, 5)(random) == 0
                           ? 0
                           : std::uniform_int_distribution<int>(1, 24)(random);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(wcslen(kAlphabet)) - 1);
    for (int i = 0; i < length; ++i)
        line += kAlphabet[pick(random)];
    return line;
}

POINT RandomLinePosition(std::mt19937& random, const CCrystalTextBuffer& buffer)
{
    const int line = std::uniform_int_distribution<int>(0, buffer.GetLineCount() - 1)(random);
    return POINT{std::uniform_int_distribution<int>(0, buffer.GetLineLength(line))(random), line};
}

bool LineBefore(POINT a, POINT b)
{
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

// The last match as text: each group's positions (or "-"), and the replacement it formats to.
template <class TIterator>
std::string Describe(const CRegExHelper<TIterator>& helper, BOOL found)
{
    if (!found)
        return helper.GaveUp() ? "gave up" : "none";
    std::ostringstream out;
    const auto& match = helper.GetMatch();
    for (size_t k = 0; k < match.size(); ++k)
    {
        if (!match[static_cast<int>(k)].matched)
        {
            out << "- ";
            continue;
        }
        const POINT a = match[static_cast<int>(k)].first.GetPosition();
        const POINT b = match[static_cast<int>(k)].second.GetPosition();
        out << a.x << ',' << a.y << '-' << b.x << ',' << b.y << ' ';
    }
    CString formatted;
    helper.Format(formatted, L"[$0|$1|$`]");
    out << CStringA(formatted).GetString();
    return out.str();
}

const wchar_t* const kPatterns[] = {
    L"a",          L"ab",         L"[ab]+",        L"\\bab\\b",    L"^a",          L"b$",         L"(a)(b)?",
    L"\\d+",       L"[A-Z]\\w*",  L"(?<=a)b",      L"(?<!a)b",     L"a(?=b)",      L"x\\)",       L"\\(x",
    L"\x00E9",     L"\\w+$",      L"^\\s*\\w",     L"(?i)AB",      L"\\Aab|b",     L"\\Aa",       L"a.b",
    L"[^a]b",      L"(a|b)\\1",   L"(?:ab){2,}",   L"a{2,3}",      L"\\x{4E2D}.",  L"\\w\\W\\w", L"^(\\w)\\w*$",
    L"\\<a",       L"b\\>",       L"(?<!\\w)1",    L"\\t\\w",      L"\\r",         L"a\\r?$",     L"\\)$",
    // Shapes told without the engine where the text allows, and near misses that are not.
    L"^ab",        L"\\bb\\d*",    L"1\\b",          L"\\b\x00E9",   L"[ab]{2}\\b",  L"(?i)b\\b",   L"\\x{4E2D}+",
    L"^\\(",       L"\\bA",        L"b{2,}+",       L"ab+?",        L"[ab]{2,3}",   L"\\bx\\b",   L"a\\b",
    // One range looked for sixteen at a time; shapes told where a line lies, at its edges.
    L"[0-9]{2,}",  L"\\d",         L"[a-b]+",       L"\\b[1-2]+\\b", L"(?i)[a-b]\\b", L"^[ab]",     L"\\b\\(x",
    // A factor that does not lead: a line holding it is tried where the lead stands.
    L"\\b[AB]\\w*\\(x", L"B\\d*[ \\t]*\\(x", L"[A-B_]\\w?\\(\\)", L"(?<=[ (])A\\w*\\)[x1]",
    // Sets taken a fixed or greedy number of times, told without the engine where the text
    // allows; near misses that are not.
    L"\\b[AB]\\w*\\(\\d+\\)", L"\\(\\d+\\)", L"[ab]{1,2}x", L"\\b\\w+\\(", L"\\d+[ab]", L"[ab]+ +\\d",
    L"x[\\x{4E2D}a]+\\)", L"(?i)B\\d+",  L"[A-B]{2}\\b", L"^[ab]+\\(",  L"[^a]+b",     L"a+\\w",
};
}

TEST(RegExLineSearch, LineByLineFindsWhatTheWholeTextGives)
{
    const unsigned seed = 20261216;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    const DWORD flagChoices[] = {0, SearchMatchCase, SearchWholeWord, SearchBackward, SearchMatchCase | SearchBackward,
                                 SearchWholeWord | SearchBackward};
    CRegExHelper<CTextBufferIterator> byLines;
    CRegExHelper<CWholeTextIterator> whole;
    for (int round = 0; round < 40; ++round)
    {
        CCrystalTextBuffer buffer;
        const int mode = std::uniform_int_distribution<int>(0, 2)(random);
        buffer.InitEmpty(mode);
        const int lines = std::uniform_int_distribution<int>(1, 30)(random);
        std::wstring file;
        for (int i = 0; i < lines; ++i)
        {
            const std::wstring line = RandomLine(random);
            file += (i > 0 ? (mode == 0 ? L"\r\n" : mode == 1 ? L"\n" : L"\r") : L"") + line;
            if (i == 0)
                buffer.AppendToLine(0, line.c_str(), static_cast<int>(line.size()));
            else
                buffer.AddLine(line.c_str(), static_cast<int>(line.size()));
        }
        if (round % 2 == 1)
        {
            // Loaded from a file, the lines' texts follow one another in memory: the search
            // looks through many of them at once for the characters a match needs.
            const CStringA bytes = AfxWideToCodePage(file.c_str(), static_cast<int>(file.size()), CP_UTF8);
            ASSERT_TRUE(buffer.LoadFromBytes(reinterpret_cast<const BYTE*>(bytes.GetString()),
                                             static_cast<size_t>(bytes.GetLength()),
                                             L"C:\\lines.txt", FALSE));
        }
        for (const wchar_t* pattern : kPatterns)
        {
            for (int search = 0; search < 3; ++search)
            {
                const DWORD flags = flagChoices[std::uniform_int_distribution<int>(0, 5)(random)];
                POINT start = RandomLinePosition(random, buffer);
                POINT end = RandomLinePosition(random, buffer);
                if (LineBefore(end, start))
                    std::swap(start, end);
                if (search == 0)
                    start = POINT{0, 0};
                ASSERT_TRUE(byLines.Compile(pattern, flags | SearchRegExp));
                ASSERT_TRUE(whole.Compile(pattern, flags | SearchRegExp));
                const CTextBufferIterator from(&buffer, start), to(&buffer, end);
                const std::string expected = Describe(whole, whole.Search(CWholeTextIterator(from), CWholeTextIterator(to)));
                const std::string actual = Describe(byLines, byLines.Search(from, to));
                ASSERT_EQ(expected, actual) << "round " << round << " mode " << mode << " pattern "
                                            << testing::PrintToString(std::wstring(pattern)) << " flags " << flags
                                            << " from " << start.x << ',' << start.y << " to " << end.x << ','
                                            << end.y;
            }
        }
    }
}

TEST(RegExLineSearch, FindAllWalksTheLinesAsFindNextDoes)
{
    const unsigned seed = 77;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    for (int round = 0; round < 30; ++round)
    {
        CCrystalTextBuffer buffer;
        buffer.InitEmpty(std::uniform_int_distribution<int>(0, 2)(random));
        std::wstring file;
        for (int i = std::uniform_int_distribution<int>(1, 60)(random); i > 0; --i)
        {
            const std::wstring line = RandomLine(random);
            file += L"\n" + line;
            buffer.AddLine(line.c_str(), static_cast<int>(line.size()));
        }
        if (round % 2 == 1)
        {
            // The same lines loaded from a file, their texts one after another in memory.
            const CStringA bytes = AfxWideToCodePage(file.c_str(), static_cast<int>(file.size()), CP_UTF8);
            ASSERT_TRUE(buffer.LoadFromBytes(reinterpret_cast<const BYTE*>(bytes.GetString()),
                                             static_cast<size_t>(bytes.GetLength()), L"C:\\lines.txt", FALSE));
        }
        const int last = buffer.GetLineCount() - 1;
        const POINT textEnd{buffer.GetLineLength(last), last};
        for (const wchar_t* pattern : kPatterns)
            for (DWORD flags : {DWORD(SearchRegExp), DWORD(SearchRegExp | SearchWholeWord), DWORD(SearchMatchCase)})
            {
                const POINT start = RandomLinePosition(random, buffer);
                std::vector<std::pair<POINT, POINT>> walked;
                const int count = buffer.FindAllText(pattern, start, textEnd, flags, [&](POINT b, POINT e) {
                    walked.emplace_back(b, e);
                    return true;
                });
                std::vector<std::pair<POINT, POINT>> called;
                POINT from = start, begin{}, stop{};
                while (LineBefore(from, textEnd) &&
                       buffer.FindText(pattern, from, POINT{0, 0}, textEnd, flags, FALSE, &begin, &stop))
                {
                    called.emplace_back(begin, stop);
                    if (!LineBefore(from, stop))
                        break;
                    from = stop;
                }
                ASSERT_EQ(called.size(), walked.size()) << testing::PrintToString(std::wstring(pattern)) << " flags "
                                                        << flags << " round " << round;
                EXPECT_EQ(static_cast<int>(walked.size()), count);
                for (size_t k = 0; k < called.size(); ++k)
                    ASSERT_TRUE(called[k].first.x == walked[k].first.x && called[k].first.y == walked[k].first.y &&
                                called[k].second.x == walked[k].second.x && called[k].second.y == walked[k].second.y)
                        << testing::PrintToString(std::wstring(pattern)) << " match " << k << " round " << round;
            }
    }
}

// Over a text far longer than the budget a search gets at once: an ordinary expression that
// spends more than that in all goes to the end, whether it stays on a line or not; a runaway
// one is stopped having spent a small part of what the old fixed budget for the text allowed.
TEST(RegExLineSearch, ALongSearchEarnsItsBudgetAndARunawayOneStopsEarly)
{
    CCrystalTextBuffer buffer;
    buffer.InitEmpty();
    std::wstring text;
    for (int i = 0; i < 70000; ++i)
        text += L"abcdefghijklmnopqrst abcd 7\r\n";
    int endLine = 0, endChar = 0;
    buffer.InsertText(nullptr, 0, 0, text.c_str(), endLine, endChar, EditActionPaste);
    const long long length = buffer.GetTextLength();
    ASSERT_GT(length, 4 * kRegExUpFrontLength);
    const int last = buffer.GetLineCount() - 1;
    const CTextBufferIterator begin(&buffer, POINT{0, 0}), end(&buffer, POINT{buffer.GetLineLength(last), last});
    CRegExHelper<CTextBufferIterator> helper;
    for (const wchar_t* ordinary : {L"(?=.*z)\\w", L"(?=.*z)\\w\\s?"})
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(ordinary)));
        ASSERT_TRUE(helper.Compile(ordinary, SearchRegExp | SearchMatchCase));
        EXPECT_FALSE(helper.Search(begin, end));
        EXPECT_FALSE(helper.GaveUp());
        EXPECT_GT(helper.GetStepsTaken(), RegExSearchBudget(kRegExUpFrontLength));
    }
    for (const wchar_t* runaway : {L"(\\w*)*#", L"(\\w*)*\\s#"})
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(runaway)));
        ASSERT_TRUE(helper.Compile(runaway, SearchRegExp));
        EXPECT_FALSE(helper.Search(begin, end));
        EXPECT_TRUE(helper.GaveUp());
        EXPECT_LT(helper.GetStepsTaken(), RegExSearchBudget(length) / 4);

        // Find All's walk gives up as early: its step from the start is one search.
        const int count = buffer.FindAllText(runaway, POINT{0, 0}, end.GetPosition(), SearchRegExp,
                                             [](POINT, POINT) { return true; });
        EXPECT_EQ(0, count);
        EXPECT_TRUE(GetTextRegExHelper().GaveUp());
        EXPECT_LT(GetTextRegExHelper().GetStepsTaken(), RegExSearchBudget(length) / 4);
    }

    // Over short words the same expression costs a hundred or so steps a character, not
    // millions: the walk must still count every character of a step against one budget.
    CCrystalTextBuffer words;
    words.InitEmpty();
    std::wstring shortWords;
    for (int i = 0; i < 30000; ++i)
        shortWords += L"value count buffer index node item total name\r\n";
    words.InsertText(nullptr, 0, 0, shortWords.c_str(), endLine, endChar, EditActionPaste);
    const int lastWord = words.GetLineCount() - 1;
    EXPECT_EQ(0, words.FindAllText(L"(\\w*)*#", POINT{0, 0}, POINT{words.GetLineLength(lastWord), lastWord},
                                   SearchRegExp, [](POINT, POINT) { return true; }));
    EXPECT_TRUE(GetTextRegExHelper().GaveUp());
}
