// Find All and counts over a text cut into ranges searched on several threads, against the
// same search walked through all the lines on one thread: the same matches in the same order,
// the same count when found asks to stop part-way, and the same state left in the expression
// helper (the last match with its groups and the text its run passed, the failure), for plain
// text and for expressions, in the three line-end modes; then an expression that runs away in
// the middle of the text.
#include "BufferTestSupport.h"

#include "editor/buffer/TextBufferIterator.h"
#include "editor/buffer/TextRegExHelper.h"
#include "editor/search/ParallelSearch.h"
#include "editor/search/RegExHelper.h"
#include "editor/search/SearchFlag.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{
struct SResult
{
    std::vector<std::pair<POINT, POINT>> matches;
    int count = 0;
    CString state; // the last match as the helper keeps it: "$`|$0|$1"
    RegExFailure failure = RegExFailure::None;
};

// Short lines of letters, digits, blanks and signs, empty lines among them, now and then a
// line longer than an expression's search copies at once: many matches, many at the starts
// and ends of lines.
std::wstring RandomText(std::mt19937& random, int lines)
{
    static const wchar_t* const pieces[] = {L"ab", L"abc", L"x", L"q",  L"AB", L"12", L"2026", L" ",
                                            L"  ", L"(",   L")", L"#",  L"z",  L"c9", L"_",    L"Ab"};
    std::wstring text;
    for (int line = 0; line < lines; ++line)
    {
        const int parts = random() % 500 == 0 ? 6000 : static_cast<int>(random() % 12);
        for (int i = 0; i < parts; ++i)
            text += pieces[random() % 16];
        text += L"\r\n";
    }
    return text + L"ab 12";
}

void Fill(CCrystalTextBuffer& buffer, const std::wstring& text, int lineEndMode)
{
    buffer.InitEmpty(lineEndMode);
    int endLine = 0, endChar = 0;
    buffer.InsertText(nullptr, 0, 0, text.c_str(), endLine, endChar, EditActionPaste);
    buffer.SetLineEndMode(lineEndMode);
}

// FindAllText with the text shared out among `workers` threads (1: the walk through all the
// lines), found stopping after stopAfter matches (-1: never).
SResult FindAll(CCrystalTextBuffer& buffer, const wchar_t* text, DWORD flags, POINT from, POINT to, int workers,
                int stopAfter)
{
    const CSearchWorkerShare share(workers > 1 ? 64 : 1LL << 40, workers);
    SResult result;
    result.count = buffer.FindAllText(text, from, to, flags, [&](POINT begin, POINT end) {
        result.matches.emplace_back(begin, end);
        return static_cast<int>(result.matches.size()) != stopAfter;
    });
    if (flags & SearchRegExp)
    {
        GetTextRegExHelper().Format(result.state, L"$`|$0|$1");
        result.failure = GetTextRegExHelper().GetLastFailure();
    }
    return result;
}

void ExpectSame(const SResult& walk, const SResult& shared)
{
    EXPECT_EQ(walk.count, shared.count);
    ASSERT_EQ(walk.matches.size(), shared.matches.size());
    for (size_t k = 0; k < walk.matches.size(); ++k)
    {
        ASSERT_EQ(walk.matches[k].first, shared.matches[k].first) << "match " << k;
        ASSERT_EQ(walk.matches[k].second, shared.matches[k].second) << "match " << k;
    }
    EXPECT_EQ(walk.state.Str(), shared.state.Str());
    EXPECT_EQ(walk.failure, shared.failure);
}
}

TEST(TextBufferParallelSearch, RangesOnSeveralThreadsFindWhatOneWalkFinds)
{
    const struct
    {
        const wchar_t* text;
        DWORD flags;
    } cases[] = {
        {L"ab", SearchMatchCase},
        {L"ab", SearchWholeWord},
        {L"AB", 0},
        {L"2026", SearchMatchCase | SearchWholeWord},
        {L"\\w+$", SearchRegExp | SearchMatchCase},
        {L"^\\w+", SearchRegExp},
        {L"^ +", SearchRegExp},
        {L"[0-9]{2,}", SearchRegExp | SearchMatchCase},
        {L"\\bab\\w*", SearchRegExp | SearchMatchCase},
        {L"\\d*", SearchRegExp | SearchMatchCase},
        {L"(a)?b|z$", SearchRegExp | SearchMatchCase},
        {L"ab", SearchRegExp | SearchWholeWord},
        {L"(?<=^ )(\\w)", SearchRegExp | SearchMatchCase},
        {L"(?<![\\w ])(c)\\d", SearchRegExp | SearchMatchCase},
        {L"(\\w+)(?=\\s*$)", SearchRegExp},
        {L"\\(\\w*\\)", SearchRegExp | SearchMatchCase},
        {L"2026", SearchRegExp | SearchMatchCase},
    };
    for (const int lineEndMode : {LineEndCrLf, LineEndLf, LineEndCr})
    {
        std::mt19937 random(20261217u + static_cast<unsigned>(lineEndMode));
        CCrystalTextBuffer buffer;
        Fill(buffer, RandomText(random, 3000), lineEndMode);
        const int last = buffer.GetLineCount() - 1;
        const POINT end{buffer.GetLineLength(last), last};
        for (const auto& test : cases)
        {
            SCOPED_TRACE(testing::Message() << "line ends " << lineEndMode << ", "
                                            << testing::PrintToString(std::wstring(test.text)) << ", flags " << test.flags);
            const SResult walk = FindAll(buffer, test.text, test.flags, POINT{0, 0}, end, 1, -1);
            ASSERT_GT(walk.matches.size(), 50u);
            for (const int workers : {2, 3, 8})
                ExpectSame(walk, FindAll(buffer, test.text, test.flags, POINT{0, 0}, end, workers, -1));

            // Stopped by found: at a match chosen at random, in the middle, at the last one, and
            // at the first match of each range.
            const int matches = static_cast<int>(walk.matches.size());
            std::vector<int> stops{1 + static_cast<int>(random() % static_cast<unsigned>(matches)), matches / 2, matches};
            const std::vector<int> starts = SplitSearchLines(0, last, 5);
            for (size_t k = 1; k + 1 < starts.size(); ++k)
                for (int i = 0; i < matches; ++i)
                    if (walk.matches[static_cast<size_t>(i)].first.y >= starts[k])
                    {
                        stops.push_back(i + 1);
                        break;
                    }
            for (const int stopAfter : stops)
                ExpectSame(FindAll(buffer, test.text, test.flags, POINT{0, 0}, end, 1, stopAfter),
                           FindAll(buffer, test.text, test.flags, POINT{0, 0}, end, 5, stopAfter));

            // From the middle of a line to the middle of another.
            const POINT from{1, 3}, to{2, last - 40};
            ExpectSame(FindAll(buffer, test.text, test.flags, from, to, 1, -1),
                       FindAll(buffer, test.text, test.flags, from, to, 4, -1));
        }
    }
}

// An expression that runs away on a line in the middle of the text stops the search there,
// told the same way, with the matches before it handed on, however the lines were shared out;
// a search that ends before that line finds all of its matches.
TEST(TextBufferParallelSearch, AnExpressionThatRunsAwayInTheMiddleStopsAsOneWalkDoes)
{
    // Line 3000 makes the expression run away; two matches on each odd line.
    std::wstring text;
    for (int i = 0; i <= 6000; ++i)
        text += i == 3000 ? L"A" + std::wstring(4000, L'b') + L" !\n" : i % 2 ? L"Ab! x Ab!\n" : L"value count\n";
    CCrystalTextBuffer buffer;
    Fill(buffer, text, LineEndLf);
    const int last = buffer.GetLineCount() - 1;
    const POINT end{buffer.GetLineLength(last), last};
    const wchar_t pattern[] = L"A\\w*\\w*\\w*\\w*\\w*!";
    const DWORD flags = SearchRegExp | SearchMatchCase;

    const SResult walk = FindAll(buffer, pattern, flags, POINT{0, 0}, end, 1, -1);
    ASSERT_EQ(3000, walk.count);
    ASSERT_EQ(RegExFailure::TooComplex, walk.failure);
    for (const int workers : {2, 4, 8})
        ExpectSame(walk, FindAll(buffer, pattern, flags, POINT{0, 0}, end, workers, -1));
    const SResult before = FindAll(buffer, pattern, flags, POINT{0, 0}, POINT{0, 3000}, 6, -1);
    EXPECT_EQ(3000, before.count);
    EXPECT_EQ(RegExFailure::None, before.failure);
    ExpectSame(FindAll(buffer, pattern, flags, POINT{0, 3001}, end, 1, -1),
               FindAll(buffer, pattern, flags, POINT{0, 3001}, end, 6, -1));
}
