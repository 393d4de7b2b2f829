// What the search learns of an expression before it runs it: whether it stays on one line,
// whether it may run away, the characters every match holds; and the prefilter that looks for
// them.
#include "editor/search/RegExWorkLimit.h"

#include "editor/search/RegExAnalysis.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace
{
// The factor as text: a character for a set of one ASCII character (either case when the set
// holds both cases of a letter), "." for any other set.
std::string SetsText(const std::vector<SRegExCharSet>& sets)
{
    std::string text;
    for (const SRegExCharSet& set : sets)
    {
        const auto ranges = set.AsciiRanges();
        const int members = set.Weight() - (set.anyOther ? 8 : static_cast<int>(set.others.size()));
        if (members == 1 && ranges.size() == 1)
            text += static_cast<char>(ranges[0].first);
        else if (members == 2 && ranges.size() == 2 && (ranges[0].first | 0x20) == ranges[1].first)
            text += static_cast<char>(ranges[1].first);
        else
            text += '.';
    }
    return text;
}

std::string FactorText(const SRegExAnalysis& analysis)
{
    return SetsText(analysis.factor);
}
}

TEST(RegExAnalysis, TellsWhatStaysOnALineRunsAwayAndMustBeThere)
{
    const struct
    {
        const wchar_t* pattern;
        bool ignoreCase;
        bool staysOnLine;
        bool runawayProne;
        const char* factor;
        bool leads;
    } cases[] = {
        {L"\\bvoid\\b", false, true, false, "void", true},
        {L"^#include", false, true, false, "#include", true},
        {L"[0-9]{4,}", false, true, false, "....", true},
        {L"\\b[A-Z]\\w+\\(\\d+\\)", false, true, false, "(.", false},
        {L"(?i)utf-?8", false, true, false, "utf", true},
        {L"UTF", true, true, false, "utf", true},
        {L"x\\.y", false, true, false, "x.y", true},
        {L"ab?c", false, true, false, "a", true},
        {L"ab+c", false, true, false, "ab", true},
        {L"a{3}b", false, true, false, "aaab", true},
        {L"(?<=m_)\\w+", false, true, false, "", false},
        {L"[ \\t]{2,}\\S", false, true, false, "..", true},
        {L"\"[^\"\\r\\n]*\"", false, true, false, "\"", true},
        {L"\\Qa.b\\E", false, true, false, "a.b", true},
        {L"\\Qab\\E*c", false, true, false, "c", false},
        {L"cat|dog", false, true, false, "", false},
        {L"(ab)\\1", false, true, false, "", false},
        {L"a\\x{42}c", false, true, false, "aBc", true},
        {L"(a*)*b", false, true, true, "b", false},
        {L"(a|a)*c", false, true, true, "c", false},
        {L"(\\w*)*#", false, true, true, "#", false},
        // What may take in, look at or anchor to a line end leaves the line.
        {L"a\\r\\nb", false, false, false, "", false},
        {L"a\\nb", false, false, false, "", false},
        {L"a\\x0Ab", false, false, false, "", false},
        {L"a\\s+b", false, false, false, "", false},
        {L"a[^x]b", false, false, false, "", false},
        {L"\\W", false, false, false, "", false},
        {L"\\D", false, false, false, "", false},
        {L"a\\Rb", false, false, false, "", false},
        {L"(?s).", false, false, false, "", false},
        {L"(?m)^a", false, false, false, "", false},
        {L"x\\z", false, false, false, "", false},
        {L"x\\Z", false, false, false, "", false},
        {L"\\Gx", false, false, false, "", false},
        {L"a\\Kb", false, false, false, "", false},
        {L"(?(1)a|b)", false, false, false, "", false},
        {L"(?R)", false, false, false, "", false},
        {L"\\12", false, false, false, "", false},
        {L"a\\cJb", false, false, false, "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.pattern)));
        const SRegExAnalysis analysis = AnalyseRegEx(c.pattern, c.ignoreCase);
        EXPECT_EQ(c.staysOnLine, analysis.staysOnLine);
        if (!c.staysOnLine)
            continue;
        EXPECT_EQ(c.runawayProne, analysis.runawayProne);
        EXPECT_EQ(c.factor, FactorText(analysis));
        if (!analysis.factor.empty())
        {
            EXPECT_EQ(c.leads, analysis.factorLeads);
        }
    }
}

// Where the chosen factor does not lead, the characters every match begins with, when they
// stand at few places of a text: what a line holding the factor is tried from.
TEST(RegExAnalysis, KnowsTheSparseLeadOfAFactorThatDoesNotLead)
{
    const struct
    {
        const wchar_t* pattern;
        bool ignoreCase;
        const char* lead;
    } cases[] = {
        {L"\\b[A-Z]\\w+\\(\\d+\\)", false, ".."},
        {L"#\\w*\\(\\d\\d\\d", false, "#"},
        {L"^[A-Z]+\\(\\d\\d", false, "."},
        {L"\\b[A-Z]\\w+\\(\\d+\\)", true, ""}, // takes lower-case letters: too many places
        {L"\\b[a-z]\\w+\\(\\d+\\)", false, ""},
        {L"[ X]\\w*\\(\\d\\d", false, ""},      // takes a blank
        {L"\\w+\\(\\d+\\)", false, ""},         // too many places
        {L"[A-Z0-9_]+\\(\\d\\d", false, ""},     // too many characters to look for
        {L"x?[A-Z]\\(\\d\\d", false, ""},       // an optional character comes first
        {L"\\bvoid\\b", false, ""},             // the factor leads
        {L"[A-Z]|\\(\\d", false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.pattern)));
        const SRegExAnalysis analysis = AnalyseRegEx(c.pattern, c.ignoreCase);
        EXPECT_EQ(c.lead, SetsText(analysis.lead));
        if (!analysis.lead.empty())
        {
            EXPECT_FALSE(analysis.factorLeads);
            EXPECT_FALSE(CRegExPrefilter(analysis.lead).IsEmpty());
        }
    }
}

TEST(RegExAnalysis, PrefilterFindsTheFactorWhereverItStands)
{
    const CRegExPrefilter digits(AnalyseRegEx(L"[0-9]{4,}", false).factor);
    const CRegExPrefilter word(AnalyseRegEx(L"needle", true).factor);
    const CRegExPrefilter accented(AnalyseRegEx(L"\x00E9t\x00E9", false).factor);
    const struct
    {
        const CRegExPrefilter& prefilter;
        const wchar_t* text;
        int found; // -1 none
    } cases[] = {
        {digits, L"", -1},
        {digits, L"123", -1},
        {digits, L"1234", 0},
        {digits, L"ab 12 345 6789", 10},
        {digits, L"x 12 3456789012 34", 5},
        {digits, L"long line without the digits it needs 1 22 333 and more text", -1},
        {digits, L"long line whose digits come right at its very end: 2026", 51},
        {word, L"a NEEDLE in a haystack", 2},
        {word, L"haystack haystack haystack Needl", -1},
        {word, L"haystack haystack haystack neeDle", 27},
        {accented, L"\x00C9T\x00C9 or \x00E9t\x00E9", 7},
        {accented, L"\x00E9T\x00E9", -1},
    };
    for (const auto& c : cases)
    {
        const std::wstring text(c.text);
        SCOPED_TRACE(testing::PrintToString(text));
        const wchar_t* found = c.prefilter.Find(text.data(), text.data() + text.size());
        EXPECT_EQ(c.found, found ? static_cast<int>(found - text.data()) : -1);
        EXPECT_EQ(c.found >= 0, c.prefilter.Contains(text.data(), static_cast<int>(text.size())));
    }
    // One character to look for: sixteen at a time, a hit in the last place it may stand.
    const CRegExPrefilter literal(AnalyseRegEx(L"needle", false).factor);
    for (int at : {0, 7, 15, 16, 31, 40, 44})
    {
        std::wstring text(50, L'n');
        text.replace(static_cast<size_t>(at), 6, L"needle");
        text.resize(static_cast<size_t>(at) + 6 + (at % 3));
        const wchar_t* found = literal.Find(text.data(), text.data() + text.size());
        EXPECT_EQ(at, found ? static_cast<int>(found - text.data()) : -1) << at;
        text.pop_back();
        if (at % 3 == 0)
        {
            EXPECT_EQ(nullptr, literal.Find(text.data(), text.data() + text.size())) << at;
        }
    }

    // One range of characters to look for ("[0-9]"): sixteen at a time as well.
    const CRegExPrefilter threeDigits(AnalyseRegEx(L"[0-9]{3}", false).factor);
    for (int at : {0, 7, 14, 15, 16, 31, 40, 44})
    {
        std::wstring text(50, L'a');
        for (int k = 0; k + 1 < at; k += 3)
            text[static_cast<size_t>(k)] = static_cast<wchar_t>(L'0' + k % 10); // lone digits: no hit
        text.replace(static_cast<size_t>(at), 3, L"907");
        text.resize(static_cast<size_t>(at) + 3 + (at % 3));
        const wchar_t* found = threeDigits.Find(text.data(), text.data() + text.size());
        EXPECT_EQ(at, found ? static_cast<int>(found - text.data()) : -1) << at;
        text.resize(static_cast<size_t>(at) + 2);
        EXPECT_EQ(nullptr, threeDigits.Find(text.data(), text.data() + text.size())) << at;
    }

    // No usable factor: every line may hold a match.
    const CRegExPrefilter none(AnalyseRegEx(L"\\w+", false).factor);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_TRUE(none.Contains(L"", 0));
}

// Looked for many characters at a time (the anchor alone, or with its neighbour, whose
// characters beyond ASCII count as possible), the factor is found where a look one place at
// a time finds it, in texts short and long, at their very starts and ends.
TEST(RegExAnalysis, PrefilterFindsWhatALookAtEachPlaceFinds)
{
    // Each with a text that holds its factor, put into some of the texts.
    const struct
    {
        const wchar_t* pattern;
        const wchar_t* sample;
    } patterns[] = {{L"\\(\\d+\\)", L"(\x0663)"}, {L"buffer", L"buffer"},   {L"(?i)void", L"vOId"},
                    {L"#include", L"#include"},   {L"[0-9]{4,}", L"2026"}, {L"x[a-c]", L"xb"},
                    {L"[a-c]x", L"cx"},           {L"\\d\\(", L"9("},    {L"\x00E9\\(", L"\x00E9("},
                    {L"(?i)[b-d]\\w\\(", L"C\x00E9("}};
    const wchar_t alphabet[] = L"(()bufferVOIDvoid#inc0123x9abc \x0663\x00E9\x00C9";
    const unsigned seed = 4242;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    for (const auto& test : patterns)
    {
        const wchar_t* const pattern = test.pattern;
        const std::vector<SRegExCharSet> factor = AnalyseRegEx(pattern, false).factor;
        const CRegExPrefilter prefilter(factor);
        ASSERT_FALSE(prefilter.IsEmpty()) << testing::PrintToString(std::wstring(pattern));
        const auto standsAt = [&](const wchar_t* at) {
            for (size_t i = 0; i < factor.size(); ++i)
                if (!factor[i].Contains(at[i]))
                    return false;
            return true;
        };
        for (int round = 0; round < 400; ++round)
        {
            std::wstring text(random() % 120, L' ');
            for (wchar_t& c : text)
                c = alphabet[random() % (std::size(alphabet) - 1)];
            const std::wstring sample(test.sample);
            if (round % 2 == 0 && sample.size() <= text.size())
                text.replace(random() % (text.size() - sample.size() + 1), sample.size(), sample);
            const wchar_t* const begin = text.data();
            const wchar_t* const end = begin + text.size();
            const wchar_t* expected = nullptr;
            for (const wchar_t* at = begin; !expected && at + factor.size() <= end; ++at)
                if (standsAt(at))
                    expected = at;
            ASSERT_EQ(expected, prefilter.Find(begin, end))
                << testing::PrintToString(std::wstring(pattern)) << " in " << testing::PrintToString(text);
        }
    }
}

// Where the factor is the whole match, perhaps behind "^" or "\b", before "\b" or before one
// greedy repeat, the match is told without the engine; what only the engine can tell (or a
// shape that is not plain) is left to it.
TEST(RegExAnalysis, APlainShapeIsToldWithoutTheEngine)
{
    const struct
    {
        const wchar_t* pattern;
        bool ignoreCase;
        const wchar_t* text; // base to last
        int place;
        int length; // -1 the engine tells; -2 no plain shape
    } cases[] = {
        {L"\\bvoid\\b", false, L"(void)", 1, 4},
        {L"\\bvoid\\b", false, L"avoid)", 1, 0},
        {L"\\bvoid\\b", false, L"(voids", 1, 0},
        {L"\\bvoid\\b", false, L"void)", 0, -1},
        {L"\\bvoid\\b", false, L"(void", 1, -1},
        {L"\\bvoid\\b", false, L"\x00E9void)", 1, -1},
        {L"^#include", false, L"\n#include", 1, 8},
        {L"^#include", false, L"\r#include", 1, 8},
        {L"^#include", false, L"x#include", 1, 0},
        {L"^#include", false, L"\x2028#include", 1, -1},
        {L"[0-9]{4,}", false, L"a 123456 b", 2, 6},
        {L"[0-9]{4,}", false, L"a 123456", 2, 6},
        {L"[0-9]{4,6}", false, L"12345678", 0, 6},
        {L"[0-9]{4,}", false, L"12345\x0663", 0, -1},
        {L"buffer", false, L"a buffer", 2, 6},
        {L"buffer", true, L"a BUFFER", 2, 6},
        {L"buffer", true, L"a \x0131uffer", 2, -1},
        {L"\x00E9t\x00E9", false, L"\x00E9t\x00E9", 0, 3},
        {L"ab+?", false, L"abbb", 0, -2},
        {L"ab*c", false, L"abbc", 0, -2},
        {L"a\\b\\w", false, L"a b", 0, -2},
        {L"(ab)", false, L"ab", 0, -2},
        {L"\\b?ab", false, L"xab", 1, -2},
        {L"[[.a.]]b", false, L"ab", 0, -2},
    };
    for (const auto& c : cases)
    {
        const std::wstring text(c.text);
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.pattern)) + " in " + testing::PrintToString(text));
        const SRegExAnalysis analysis = AnalyseRegEx(c.pattern, c.ignoreCase);
        if (c.length == -2)
        {
            EXPECT_FALSE(analysis.plain.valid);
            continue;
        }
        ASSERT_TRUE(analysis.plain.valid);
        const wchar_t* base = text.data();
        EXPECT_EQ(c.length, JudgePlainMatch(analysis, base, base + c.place, base + text.size()));
    }

    // A line judged where it lies: the characters the engine would see around it are given.
    const struct
    {
        const wchar_t* pattern;
        const wchar_t* line;
        int x;
        int before;
        int after;
        int length;
    } inLine[] = {
        {L"^#include", L"#include <a>", 0, L'\n', L'\r', 8},
        {L"^#include", L"#include <a>", 0, L'x', L'\r', 0},
        {L"^#include", L"#include <a>", 0, -1, L'\r', -1},
        {L"\\bvoid\\b", L"void", 0, L'\n', L'\r', 4},
        {L"\\bvoid\\b", L"void", 0, L'\n', -1, -1},
        {L"\\bvoid\\b", L"void", 0, L'a', L'\n', 0},
        {L"\\bvoid\\b", L"void", 0, L'\x00E9', L'\n', -1},
        {L"[0-9]{4,}", L"x 12345", 2, L'\n', L'\n', 5},
        {L"[0-9]{4,}", L"x 12345", 2, L'\n', -1, 5},
        {L"[0-9]{4,}", L"x 12345", 2, L'\n', L'6', -1},
        {L"[0-9]{4,}", L"x 12345", 2, L'\n', L'\x0663', -1},
        {L"[0-9]{2,4}", L"x 12345", 2, L'\n', L'6', 4},
    };
    for (const auto& c : inLine)
    {
        const std::wstring line(c.line);
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.pattern)) + " in " + testing::PrintToString(line));
        const SRegExAnalysis analysis = AnalyseRegEx(c.pattern, false);
        ASSERT_TRUE(analysis.plain.valid);
        EXPECT_EQ(c.length, JudgePlainMatchInLine(analysis, line.data(), static_cast<int>(line.size()), c.x, c.before,
                                                  c.after));
    }
}

// A pattern of sets taken a fixed or greedy number of times, with "^" and "\\b", is told at a
// place as an anchored run of the engine there tells it, wherever its counts stop; other
// shapes are left to the engine.
TEST(RegExAnalysis, ASequenceShapeIsToldAsTheEngineTellsIt)
{
    const struct
    {
        const wchar_t* pattern;
        bool ignoreCase;
    } shapes[] = {
        {L"\\b[A-Z]\\w+\\(\\d+\\)", false}, {L"\\(\\d+\\)", false},      {L"^[ \\t]+[ab]+\\(", false},
        {L"[ab]{1,2}x", false},                 {L"\\b\\w+\\(", false},         {L"\\d{2,3}[ab]", false},
        {L"a+\\b\\(x", false},                 {L"[ab]+ +\\d", true},       {L"x[\\x{4E2D}a]+b", false},
        {L"[A-Z]{2}", false},                   {L"\\bx\\(\\d+", false},       {L"(?i)B\\d+", false},
    };
    const wchar_t* const notShapes[] = {
        L"[ab]+b",   L"a+\\w",     L"\\w+\\b",   L"ab+?",     L"a*b",     L"(a)b+c", L"a+$",
        L"[^a]+b",   L"\\x{E9}+x", L"a|b+c",   L"\\b?ab",   L"(?=a)a+b", L"a+(?:b)",
    };
    for (const wchar_t* pattern : notShapes)
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(pattern)));
        EXPECT_TRUE(AnalyseRegEx(pattern, false).sequence.empty());
    }

    const wchar_t alphabet[] = L"aabbAB_12 \t()x\x00E9\x4E2D\n\r\f";
    std::mt19937 random(20261217);
    int told = 0;
    for (const auto& shape : shapes)
    {
        const std::wstring pattern(shape.pattern);
        SCOPED_TRACE(testing::PrintToString(pattern));
        const SRegExAnalysis analysis = AnalyseRegEx(pattern, shape.ignoreCase);
        ASSERT_FALSE(analysis.sequence.empty());
        auto options = boost::regex_constants::perl | boost::regex_constants::no_mod_s;
        if (shape.ignoreCase)
            options |= boost::regex_constants::icase;
        const boost::wregex expression(pattern, options);
        for (int round = 0; round < 300; ++round)
        {
            std::wstring text;
            const int length = 1 + static_cast<int>(random() % 24);
            for (int i = 0; i < length; ++i)
                text += alphabet[random() % (std::size(alphabet) - 1)];
            const wchar_t* const base = text.data();
            for (int x = 0; x < length; ++x)
            {
                const int judged = JudgeSequenceMatchInLine(analysis, base, length, x, -1, -1);
                if (judged < 0)
                    continue;
                ++told;
                boost::match_results<const wchar_t*> match;
                const bool found = boost::regex_search(base + x, base + length, match, expression,
                                                       boost::regex_constants::match_continuous, base);
                EXPECT_EQ(found ? static_cast<int>(match.length(0)) : 0, judged)
                    << testing::PrintToString(text) << " at " << x;
            }
        }
    }
    EXPECT_GT(told, 10000); // most places are told without the engine

    // A long repeat is left to the engine, which counts its steps against the budget.
    const SRegExAnalysis repeat = AnalyseRegEx(L"[ab]+x", false);
    const std::wstring longRun = std::wstring(300, L'a') + L"y";
    EXPECT_EQ(-1, JudgeSequenceMatchInLine(repeat, longRun.data(), static_cast<int>(longRun.size()), 0, -1, -1));
    EXPECT_EQ(0, JudgeSequenceMatchInLine(repeat, longRun.data(), static_cast<int>(longRun.size()), 290, -1, -1));
}
