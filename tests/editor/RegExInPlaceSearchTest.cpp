// Long texts of many lines searched by expressions whose engine runs start only where a
// required factor or the characters every match begins with stand (such lines are searched
// where they lie in the buffer) and by expressions that take other roads (told without the
// engine, copied into a window, searched through the iterator when too long): Find All, find
// next forward and backward, and a walk stopped part-way against the engine run over the whole
// text as one string. Then an expression that runs away on a line in the middle of the text.
#include "BufferTestSupport.h"

#include "core/WordCharacters.h"

#include "editor/buffer/TextBufferIterator.h"
#include "editor/buffer/TextRegExHelper.h"
#include "editor/search/RegExHelper.h"
#include "editor/search/SearchFlag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace
{
struct SFound
{
    POINT begin;
    POINT end;
    CString groups; // "$0|$1|$2"
};

const wchar_t kGroups[] = L"$0|$1|$2";

// The lines of a file: lines of identifiers, calls with numbers, brackets, blanks and a
// character beyond ASCII; empty lines; now and then a line longer than the search copies at
// once, with matches all along it.
std::vector<std::wstring> RandomLines(std::mt19937& random, int count)
{
    static const wchar_t* const pieces[] = {L"Ab",  L"Widget", L"x(12)", L"(",    L")",  L"2026", L" ",  L"\t",
                                            L"ab",  L"_",      L"\x00E9", L"B7",  L"(x", L"Ab(3)", L"  ", L"q"};
    std::vector<std::wstring> lines(static_cast<size_t>(count));
    for (std::wstring& line : lines)
    {
        const unsigned kind = random() % 40;
        const int parts = kind == 0 && random() % 4 == 0 ? 7000 : kind < 8 ? 0 : static_cast<int>(random() % 9);
        for (int k = 0; k < parts; ++k)
            line += pieces[random() % 16];
    }
    return lines;
}

std::wstring Join(const std::vector<std::wstring>& lines, const wchar_t* lineEnd)
{
    std::wstring text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i > 0 ? lineEnd : L"") + lines[i];
    return text;
}

// The engine over the text as one string, by the search's rules: no empty match, the whole-
// word rule by IsWordCharacter, each search from the end of the match before, `^`, `\b` and
// look-behind seeing the text before `from`, the text ending at `to` for the engine.
class CWholeString
{
public:
    CWholeString(const std::wstring& text, const wchar_t* lineEnd) : m_text(text)
    {
        const size_t step = wcslen(lineEnd);
        m_lineStarts.push_back(0);
        for (size_t i = text.find(lineEnd); i != std::wstring::npos; i = text.find(lineEnd, i + step))
            m_lineStarts.push_back(i + step);
    }

    size_t Offset(POINT at) const { return m_lineStarts[static_cast<size_t>(at.y)] + static_cast<size_t>(at.x); }
    POINT At(size_t offset) const
    {
        const size_t line =
            static_cast<size_t>(std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), offset) - m_lineStarts.begin()) - 1;
        return POINT{static_cast<LONG>(offset - m_lineStarts[line]), static_cast<LONG>(line)};
    }

    std::vector<SFound> FindAll(const wchar_t* pattern, DWORD flags, POINT from, POINT to) const
    {
        auto options = boost::regex_constants::perl | boost::regex_constants::no_mod_s;
        if (!(flags & SearchMatchCase))
            options |= boost::regex_constants::icase;
        const boost::wregex expression(pattern, options);
        const auto stop = m_text.begin() + static_cast<std::ptrdiff_t>(Offset(to));
        std::vector<SFound> found;
        boost::match_results<std::wstring::const_iterator> match;
        for (auto at = m_text.begin() + static_cast<std::ptrdiff_t>(Offset(from));
             boost::regex_search(at, stop, match, expression, boost::regex_constants::match_not_null, m_text.begin());
             at = match[0].second)
        {
            const size_t begin = static_cast<size_t>(match[0].first - m_text.begin());
            const size_t end = static_cast<size_t>(match[0].second - m_text.begin());
            if ((flags & SearchWholeWord) && ((begin > 0 && IsWordCharacter(m_text[begin - 1])) ||
                                              (end < m_text.size() && IsWordCharacter(m_text[end]))))
                continue;
            found.push_back(SFound{At(begin), At(end), CString(match.format(std::wstring(kGroups)).c_str())});
        }
        return found;
    }

private:
    const std::wstring& m_text;
    std::vector<size_t> m_lineStarts;
};

CString LastGroups()
{
    CString out;
    GetTextRegExHelper().Format(out, kGroups);
    return out;
}

POINT RandomPosition(std::mt19937& random, const CCrystalTextBuffer& buffer)
{
    const int line = static_cast<int>(random() % static_cast<unsigned>(buffer.GetLineCount()));
    return POINT{static_cast<LONG>(random() % static_cast<unsigned>(buffer.GetLineLength(line) + 1)), line};
}

bool Before(POINT a, POINT b)
{
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

std::string Describe(const SFound& found)
{
    return std::to_string(found.begin.x) + ',' + std::to_string(found.begin.y) + '-' + std::to_string(found.end.x) +
           ',' + std::to_string(found.end.y);
}

std::string Text(const CString& text)
{
    return CStringA(text).GetString();
}
}

TEST(RegExInPlaceSearch, LongTextsFindWhatTheWholeTextGives)
{
    const wchar_t* const patterns[] = {
        // Runs start where the lead stands, on lines that hold the factor.
        L"\\b[A-Z]\\w+\\(\\d+\\)", L"\\b([A-Z]\\w*)\\((\\d*)\\)", L"(?<=[ (])A\\w*\\)", L"B\\d*[ \\t]*\\(x",
        // ... and where the whole match is told without the engine.
        L"[A-Z]\\w*\\(\\d{1,2}\\)", L"\\bAb\\(\\d+", L"\\(\\d+\\)", L"[A-Z]\\d\\(",
        // Runs start where the factor stands.
        L"Widget(\\s*)(\\()?", L"x\\((\\d+)\\)$", L"(?<!\\w)2026\\b", L"(?i)wIDGET(\\w)?", L"2026(?=\\s*$)",
        L"(x)\\(\\d(\\d)", L"(?<=\\s)Ab\\(", L"(?<=\\s\\s)x\\(\\d", L"(?<![^\\r\\n])Widget",
        // Other roads: shapes told without the engine, expressions without a factor or that
        // leave the line, a runs-away-prone one.
        L"\\bAb\\b", L"^Ab", L"\\d{2,}", L"[ab]+", L"Ab$", L"\\)\\s*$", L"(\\w+)\\s*\\r?$", L"(\\w|\\()*\\)x",
        // Strings of characters as typed, found without the engine where each place takes
        // one character only.
        L"Widget", L"\\(3\\)", L"  ", L"b(?:7)",
    };
    const DWORD flagChoices[] = {SearchRegExp | SearchMatchCase, SearchRegExp, SearchRegExp | SearchWholeWord};
    const wchar_t* const lineEnds[] = {L"\r\n", L"\n", L"\r"};
    const unsigned seed = 20261216;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    for (int round = 0; round < 6; ++round)
    {
        const int mode = round % 3;
        const std::vector<std::wstring> lines = RandomLines(random, 1500);
        const std::wstring text = Join(lines, lineEnds[mode]);
        CCrystalTextBuffer buffer;
        if (round < 3)
        {
            // Loaded from a file, the lines' texts follow one another in memory.
            const CStringA bytes = AfxWideToCodePage(text.c_str(), static_cast<int>(text.size()), CP_UTF8);
            ASSERT_TRUE(buffer.LoadFromBytes(reinterpret_cast<const BYTE*>(bytes.GetString()),
                                             static_cast<size_t>(bytes.GetLength()), L"C:\\lines.txt", FALSE));
        }
        else
        {
            // Pasted, the lines keep the buffer's own line end.
            buffer.InitEmpty(mode);
            int endLine = 0, endChar = 0;
            buffer.InsertText(nullptr, 0, 0, Join(lines, L"\n").c_str(), endLine, endChar, EditActionPaste);
        }
        ASSERT_EQ(mode, buffer.GetLineEndMode());
        const CWholeString whole(text, lineEnds[mode]);
        const int last = buffer.GetLineCount() - 1;
        const POINT textEnd{buffer.GetLineLength(last), last};
        for (size_t i = 0; i < std::size(patterns); ++i)
        {
            const wchar_t* const pattern = patterns[i];
            const DWORD flags = flagChoices[(i + static_cast<size_t>(round)) % 3];
            SCOPED_TRACE(testing::Message() << "round " << round << ", " << testing::PrintToString(std::wstring(pattern))
                                            << ", flags " << flags);
            const std::vector<SFound> expected = whole.FindAll(pattern, flags, POINT{0, 0}, textEnd);
            std::vector<SFound> all;
            const int count = buffer.FindAllText(pattern, POINT{0, 0}, textEnd, flags, [&](POINT b, POINT e) {
                all.push_back(SFound{b, e, {}});
                return true;
            });
            ASSERT_EQ(expected.size(), all.size());
            EXPECT_EQ(static_cast<int>(all.size()), count);
            EXPECT_EQ(RegExFailure::None, GetTextRegExHelper().GetLastFailure());
            for (size_t k = 0; k < all.size(); ++k)
                ASSERT_EQ(Describe(expected[k]), Describe(all[k])) << "match " << k;

            // Stopped at a match: its groups are the last match's.
            if (!expected.empty())
            {
                const size_t stopAt = random() % expected.size();
                size_t handed = 0;
                EXPECT_EQ(static_cast<int>(stopAt) + 1,
                          buffer.FindAllText(pattern, POINT{0, 0}, textEnd, flags,
                                             [&](POINT, POINT) { return handed++ != stopAt; }));
                EXPECT_EQ(Text(expected[stopAt].groups), Text(LastGroups())) << "stopped at " << stopAt;
            }

            // From and to places inside lines.
            POINT from = RandomPosition(random, buffer);
            POINT to = RandomPosition(random, buffer);
            if (Before(to, from))
                std::swap(from, to);
            const std::vector<SFound> part = whole.FindAll(pattern, flags, from, to);
            std::vector<SFound> walked;
            buffer.FindAllText(pattern, from, to, flags, [&](POINT b, POINT e) {
                walked.push_back(SFound{b, e, {}});
                return true;
            });
            ASSERT_EQ(part.size(), walked.size()) << "from " << from.x << ',' << from.y << " to " << to.x << ',' << to.y;
            for (size_t k = 0; k < part.size(); ++k)
                ASSERT_EQ(Describe(part[k]), Describe(walked[k])) << "match " << k;

            // Find next forward from random places, and backward: the last match of the walk
            // from the start that starts before the place.
            for (int search = 0; search < 4; ++search)
            {
                const POINT at = RandomPosition(random, buffer);
                POINT begin{}, end{};
                const std::vector<SFound> next = whole.FindAll(pattern, flags, at, textEnd);
                const BOOL found = buffer.FindText(pattern, at, POINT{0, 0}, textEnd, flags, FALSE, &begin, &end);
                ASSERT_EQ(!next.empty(), !!found) << "forward from " << at.x << ',' << at.y;
                if (found)
                {
                    EXPECT_EQ(Describe(next.front()), Describe(SFound{begin, end, {}}));
                    EXPECT_EQ(Text(next.front().groups), Text(LastGroups()));
                }
                const auto before = std::find_if(expected.rbegin(), expected.rend(),
                                                 [&](const SFound& match) { return Before(match.begin, at); });
                const BOOL back =
                    buffer.FindText(pattern, at, POINT{0, 0}, textEnd, flags | SearchBackward, FALSE, &begin, &end);
                ASSERT_EQ(before != expected.rend(), !!back) << "backward from " << at.x << ',' << at.y;
                if (back)
                {
                    EXPECT_EQ(Describe(*before), Describe(SFound{begin, end, {}}));
                    EXPECT_EQ(Text(before->groups), Text(LastGroups()));
                }
            }
        }
    }
}

// An expression that costs more than its budget on one line in the middle of a long text
// stops there, whichever way it searches: Find All hands on the matches before that line.
TEST(RegExInPlaceSearch, AnExpressionThatRunsAwayOnALineStopsThere)
{
    std::wstring text;
    for (int i = 0; i < 3000; ++i)
        text += i % 3 ? L"value count buffer\r\n" : L"  Ab! item\r\n";
    text += L"A" + std::wstring(4000, L'b') + L" !\r\n";
    for (int i = 0; i < 3000; ++i)
        text += L"  Ab! item\r\n";
    CCrystalTextBuffer buffer;
    buffer.InitEmpty();
    int endLine = 0, endChar = 0;
    buffer.InsertText(nullptr, 0, 0, text.c_str(), endLine, endChar, EditActionPaste);
    const int last = buffer.GetLineCount() - 1;
    const POINT textEnd{buffer.GetLineLength(last), last};
    const wchar_t pattern[] = L"A\\w*\\w*\\w*\\w*\\w*!";
    const DWORD flags = SearchRegExp | SearchMatchCase;

    const int count = buffer.FindAllText(pattern, POINT{0, 0}, textEnd, flags, [](POINT, POINT) { return true; });
    EXPECT_EQ(1000, count);
    EXPECT_EQ(RegExFailure::TooComplex, GetTextRegExHelper().GetLastFailure());

    POINT begin{}, end{};
    EXPECT_FALSE(buffer.FindText(pattern, POINT{0, 2998}, POINT{0, 0}, textEnd, flags, FALSE, &begin, &end));
    EXPECT_EQ(RegExFailure::TooComplex, GetTextRegExHelper().GetLastFailure());
    EXPECT_TRUE(buffer.FindText(pattern, POINT{0, 3001}, POINT{0, 0}, textEnd, flags, FALSE, &begin, &end));
    EXPECT_EQ(3001, begin.y);
}
