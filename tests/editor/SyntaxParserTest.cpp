#include "editor/search/RegExWorkLimit.h"

#include "SyntaxTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

using qvtest::AutoCorrectKeywords;
using qvtest::MakeCLike;
using qvtest::Parse;
using qvtest::ParseText;

namespace
{
struct MaskCase
{
    const wchar_t* text;
    const char* mask;
    LineParseState startState;
    LineParseState endState;
};

void ExpectMasks(CSyntaxColoring& definition, std::initializer_list<MaskCase> cases)
{
    for (const MaskCase& c : cases)
    {
        auto result = ParseText(definition, c.text, c.startState);
        EXPECT_EQ(std::string(c.mask), result.mask) << CStringA(c.text).GetString();
        EXPECT_EQ(c.endState, result.endState) << CStringA(c.text).GetString();
    }
}

class CLikeParser : public testing::Test
{
protected:
    void SetUp() override { MakeCLike(m_def); }
    CSyntaxColoring m_def;
    AutoCorrectKeywords m_correction{FALSE};
};
}

TEST_F(CLikeParser, ColoursKeywordsNumbersStringsAndComments)
{
    ExpectMasks(m_def, {
        {L"int x = 0x1F;", "AAA.....NNNN.", 0, 0},
        {L"return NULL; // done", "AAAAAA.BBBB..CCCCCCC", 0, 0},
        {L"for(;;) while", "AAA.....AAAAA", 0, 0},
        {L"x = 1e5 + 12 - 3.5", "....NNN...NN...N.N", 0, 0}, // the dot is no word character
        {L"printf_x intx", ".............", 0, 0},             // words are whole
        {L"", "", ParseString | ParsePreprocessor | ParseBlockComment, ParseBlockComment},
    });
}

TEST_F(CLikeParser, HexadecimalNumbersNeedALowercaseXAndDigits)
{
    ExpectMasks(m_def, {
        {L"0x1F", "NNNN", 0, 0},
        {L"0xff", "NNNN", 0, 0},
        {L"0X1F", "....", 0, 0},
        {L"0x", "..", 0, 0},
        {L"0x1G", "....", 0, 0},
        {L"10L", "...", 0, 0}, // a suffix makes the word no number
    });
}

TEST_F(CLikeParser, BlockCommentsIncludingSlashStarSlash)
{
    ExpectMasks(m_def, {
        {L"/*/ int", "CCC.AAA", 0, 0},          // the end may reuse the start's last character
        {L"a /* b */ int", "..CCCCCCC.AAA", 0, 0},
        {L"int/* open", "AAACCCCCCC", 0, ParseBlockComment},
        {L"still */ int", "CCCCCCCC.AAA", ParseBlockComment, 0},
        {L"no end here", "CCCCCCCCCCC", ParseBlockComment, ParseBlockComment},
    });
}

// Multi-line block comments in a text of several lines: each line parsed in the state the
// lines above leave, as the view does it.
TEST_F(CLikeParser, BlockCommentsAcrossLines)
{
    const struct
    {
        const wchar_t* text; // lines separated by \n
        int line;
        const char* mask;
    } cases[] = {
        {L"int a; /* open\nmiddle int\nend */ int b;", 0, "AAA....CCCCCCC"},
        {L"int a; /* open\nmiddle int\nend */ int b;", 1, "CCCCCCCCCC"},
        {L"int a; /* open\nmiddle int\nend */ int b;", 2, "CCCCCC.AAA..."},
        {L"/* a\n\n\nb */ int", 3, "CCCC.AAA"},           // empty lines keep the comment
        {L"/*\n**/int", 1, "CCCAAA"},                         // the end after more asterisks
        {L"/*/ int\nint", 1, "AAA"},                          // "/*/" opened and closed
        {L"/* a /* b */ int\nint", 0, "CCCCCCCCCCCC.AAA"},     // comments do not nest
        {L"/* a /* b */ int\nint", 1, "AAA"},
        {L"s = \"/*\"; int x;\nint y;", 0, "....SSSS..AAA..."}, // opened inside a string...
        {L"s = \"/*\"; int x;\nint y;", 1, "AAA..."},          // ...opens nothing
        {L"s = '/*'\nint", 1, "AAA"},
        {L"/* \"\nint */ int", 1, "CCCCCC.AAA"},              // a quote inside a comment
        {L"// /* no\nint", 1, "AAA"},                         // inside a line comment
        {L"x = \"a\\\n/* b\" int\nint", 1, "SSSSS.AAA"},       // inside a continued string
        {L"x = \"a\\\n/* b\" int\nint", 2, "AAA"},
        {L"#if a /* b\nc */ int", 1, "CCCC.AAA"},              // opened on a preprocessor line
        {L"a */ int\nint", 0, ".....AAA"},                      // an end without a start
    };
    for (const auto& c : cases)
    {
        std::vector<CString> lines;
        for (const wchar_t* from = c.text;;)
        {
            const wchar_t* end = wcschr(from, L'\n');
            lines.emplace_back(from, end ? static_cast<int>(end - from) : static_cast<int>(wcslen(from)));
            if (!end)
                break;
            from = end + 1;
        }
        CSyntaxLinesSource source(lines);
        LineParseState state = 0;
        for (int line = 0; line < c.line; ++line)
            state = m_def.ParseLine(state, line, -1, nullptr, nullptr, &source);
        EXPECT_EQ(std::string(c.mask), Parse(m_def, source, c.line, state).mask)
            << CStringA(c.text).GetString() << " line " << c.line;
    }
}

TEST_F(CLikeParser, StringsEscapesAndBackslashContinuation)
{
    ExpectMasks(m_def, {
        {L"\"a\\\"b\" int", "SSSSSS.AAA", 0, 0},         // \" does not close
        {L"\"a\\\\\" int", "SSSSS.AAA", 0, 0},           // \\" does
        {L"return\"x\"", "AAAAAASSS", 0, 0},              // a word right before a quote
        {L"it's here", "..SSSSSSS", 0, 0},                // an apostrophe runs to the line end
        {L"\"open", "SSSSS", 0, 0},                        // a string ends with its line...
        {L"\"open\\", "SSSSSS", 0, ParseString},           // ...unless a backslash continues it
        {L"more\" int", "SSSSS.AAA", ParseString, 0},
        {L"// note \\", "CCCCCCCCC", 0, ParseLineComment}, // a continued line comment
        {L"int", "CCC", ParseLineComment, 0},
    });
}

TEST_F(CLikeParser, PreprocessorMarkerAnywhereInTheLine)
{
    ExpectMasks(m_def, {
        {L"#include <x>", "PPPPPPPPPPPP", 0, 0},
        {L"x #define y", "..PPPPPPPPP", 0, 0},
        {L"int#if", "AAAPPP", 0, 0}, // the word before the marker is still a keyword
        {L"#if a /* b", "PPPPPPCCCC", 0, ParseBlockComment},
        {L"#if a /*/ b", "PPPPPPCCCPP", 0, 0}, // inside a preprocessor line "/*/" closes too
        {L"#x // c", "PPPCCCC", 0, 0},
    });
}

TEST_F(CLikeParser, MatchCaseWithAndWithoutCaseCorrection)
{
    ExpectMasks(m_def, {{L"INT Int int", "........AAA", 0, 0}});
    m_def.m_bMatchCase = FALSE;
    ExpectMasks(m_def, {{L"INT Int int", "AAA.AAA.AAA", 0, 0}});
}

TEST_F(CLikeParser, RowsCarryEveryBitAndOnlyTheLastRowEndsTheLine)
{
    CSyntaxLinesSource source({L"a \"bc de\" f"});
    source.SetRowStarts(0, {4, 8});
    auto row0 = Parse(m_def, source, 0, 0, 0);
    EXPECT_EQ("..SS", row0.mask);
    EXPECT_EQ(ParseString, row0.endState);
    auto row1 = Parse(m_def, source, 0, row0.endState, 1);
    EXPECT_EQ("SSSS", row1.mask);
    auto row2 = Parse(m_def, source, 0, row1.endState, 2);
    EXPECT_EQ("S..", row2.mask);
    EXPECT_EQ(0u, row2.endState);

    CSyntaxLinesSource comment({L"x // yy zz"});
    comment.SetRowStarts(0, {6});
    auto first = Parse(m_def, comment, 0, 0, 0);
    EXPECT_EQ(ParseLineComment, first.endState);
    auto last = Parse(m_def, comment, 0, first.endState, 1);
    EXPECT_EQ("CCCC", last.mask);
    EXPECT_EQ(0u, last.endState);
}

TEST_F(CLikeParser, StatesWithoutRunsMatchStatesWithRuns)
{
    const wchar_t* lines[] = {L"int a; /* x", L"y */ \"s\\", L"t\" // c", L"#if 1 /* z", L"", L"*/ int"};
    CSyntaxLinesSource source(std::vector<CString>(std::begin(lines), std::end(lines)));
    LineParseState withRuns = 0, withoutRuns = 0;
    for (int line = 0; line < source.GetLineCount(); ++line)
    {
        withRuns = Parse(m_def, source, line, withRuns).endState;
        withoutRuns = m_def.ParseLine(withoutRuns, line, -1, nullptr, nullptr, &source);
        EXPECT_EQ(withRuns, withoutRuns) << "line " << line;
    }
    EXPECT_EQ(0u, CSyntaxColoring::ParseLine(nullptr, ParseBlockComment, 0, -1, nullptr, nullptr, &source));
}

namespace
{
// The colour of each character of a line from its runs (starts counted from the line start).
std::vector<int> ColoursOf(const std::vector<SColourRun>& runs, int count, int length)
{
    std::vector<int> colours(static_cast<size_t>(length), TextColourNormal);
    for (int i = 0; i < count; ++i)
    {
        const int end = i + 1 < count ? runs[static_cast<size_t>(i) + 1].m_nStart : length;
        for (int x = std::max(0, runs[static_cast<size_t>(i)].m_nStart); x < std::min(end, length); ++x)
            colours[static_cast<size_t>(x)] = runs[static_cast<size_t>(i)].m_nColour;
    }
    return colours;
}
}

// A long line parsed from one of its marks, and stopped early, gives every character from
// the mark to the stop the colour the whole line's parse gives it, and a parse that reaches
// the end its end state. Lines of pieces that open and close comments, strings and words.
TEST_F(CLikeParser, ParsingFromAMarkGivesTheColoursOfTheWholeLine)
{
    const unsigned seed = 41;
    std::mt19937 random(seed);
    // A line comment or a preprocessor marker ends what the line parses: they come last, and
    // a comment's end is followed by a space so that it never runs into a "/" as "//".
    const wchar_t* pieces[] = {L"/*", L"*/ ", L"\"", L"'", L"\\", L" ", L"\t", L"(", L")", L"{", L"int", L"INT",
                               L"return", L"0x1F", L"42", L"abc", L"_", L";", L"NULL", L"\u00e9", L"//", L"#"};
    std::vector<CString> lines;
    for (int n = 0; n < 40; ++n)
    {
        CString line;
        const size_t last = n % 4 == 3 ? std::size(pieces) - 1 : std::size(pieces) - 3;
        while (line.GetLength() < 3000)
            line += pieces[std::uniform_int_distribution<size_t>(0, last)(random)];
        lines.push_back(line);
    }
    size_t marksMade = 0;
    CSyntaxLinesSource source(lines);
    ASSERT_TRUE(m_def.CanParseFromMarks());
    LineParseState start = 0;
    for (int line = 0; line < source.GetLineCount(); ++line)
    {
        const int length = source.GetLineLength(line);
        const auto whole = Parse(m_def, source, line, start);
        const std::vector<int> expected = ColoursOf(whole.runs, static_cast<int>(whole.runs.size()), length);

        std::vector<SColourRun> runs(static_cast<size_t>(3 * length + 1));
        SParseMarks marks;
        int count = 0;
        BOOL ended = FALSE;
        const LineParseState end = m_def.ParseLineFrom({0, start, TextColourNormal}, -1, line, runs.data(), &count,
                                                       &source, &marks, &ended);
        ASSERT_TRUE(ended);
        EXPECT_EQ(whole.endState, end) << "seed " << seed << ", line " << line;
        EXPECT_EQ(expected, ColoursOf(runs, count, length)) << "seed " << seed << ", line " << line;
        marksMade += marks.m_marks.size();

        for (const SParseMark& mark : marks.m_marks)
        {
            const int stop = std::uniform_int_distribution<int>(mark.m_nPos, length + 10)(random);
            count = 0;
            const LineParseState from = m_def.ParseLineFrom(mark, stop, line, runs.data(), &count, &source, nullptr, &ended);
            const std::vector<int> colours = ColoursOf(runs, count, length);
            for (int x = mark.m_nPos; x < std::min(stop, length); ++x)
                ASSERT_EQ(expected[static_cast<size_t>(x)], colours[static_cast<size_t>(x)])
                    << "seed " << seed << ", line " << line << ", mark " << mark.m_nPos << ", x " << x;
            if (ended)
                EXPECT_EQ(whole.endState, from) << "seed " << seed << ", line " << line;
            else
                EXPECT_LT(stop, length);
        }
        start = whole.endState;
    }
    EXPECT_GT(marksMade, 100u);
}

TEST_F(CLikeParser, OnlyPlainDefinitionsWithoutKeywordCorrectionParseFromMarks)
{
    EXPECT_TRUE(m_def.CanParseFromMarks());
    {
        AutoCorrectKeywords correction(TRUE);
        EXPECT_FALSE(m_def.CanParseFromMarks());
    }
    m_def.m_bRegExp = TRUE;
    EXPECT_FALSE(m_def.CanParseFromMarks());
    CSyntaxLinesSource source({L"int x;"});
    int count = 0;
    SColourRun runs[32];
    BOOL ended = FALSE;
    EXPECT_EQ(0u, m_def.ParseLineFrom({0, 0, TextColourNormal}, -1, 0, runs, &count, &source, nullptr, &ended));
    EXPECT_EQ(0, count);
}

TEST(SyntaxParser, CommentThatMustStartInAColumn)
{
    CSyntaxColoring fortran;
    fortran.m_strLineComment = L"C";
    fortran.m_nCommentColumn = 1;
    fortran.m_aKeywords[0] = {L"end"};
    fortran.RebuildDerivedData();
    ExpectMasks(fortran, {
        {L"C comment", "CCCCCCCCC", 0, 0},
        {L"c lower too", "CCCCCCCCCCC", 0, 0},
        {L" C end", "...AAA", 0, 0},
        {L"xC end", "...AAA", 0, 0},
    });
}

TEST(SyntaxParser, KeywordCharactersBecomeWordCharacters)
{
    CSyntaxColoring css;
    css.m_aKeywords[0] = {L"font-size"};
    css.RebuildDerivedData();
    EXPECT_TRUE(css.IsWordChar(L'-'));
    EXPECT_TRUE(css.IsWordChar(L'_'));
    EXPECT_TRUE(css.IsWordChar(L'\x00E9'));
    EXPECT_FALSE(css.IsWordChar(L'.'));
    ExpectMasks(css, {{L"font-size: a-b", "AAAAAAAAA....."}});
}

TEST(SyntaxParser, FindKeywordTakesTheFirstMatchInListOrder)
{
    AutoCorrectKeywords correction(TRUE);
    CSyntaxColoring definition;
    definition.m_bMatchCase = TRUE;
    definition.m_aKeywords[1] = {L"Begin", L"begin"};
    definition.RebuildDerivedData();
    CString found;
    ASSERT_TRUE(definition.FindKeyword(L"begin", 5, found, 1));
    EXPECT_EQ(CString(L"Begin"), found); // an earlier match without case beats a later exact one
    EXPECT_FALSE(definition.FindKeyword(L"begin", 5, found, 0));
    EXPECT_FALSE(definition.FindKeyword(L"begi", 4, found, 1));
}

TEST(SyntaxParser, KeywordCaseIsCorrectedOnlyOnceTheCaretHasLeftTheWord)
{
    CSyntaxColoring definition;
    MakeCLike(definition);
    AutoCorrectKeywords correction(TRUE);

    CSyntaxLinesSource source({L"Int x; RETURN"});
    source.SetCaret(0, 13); // right after RETURN
    auto typing = Parse(definition, source, 0);
    EXPECT_EQ("AAA....AAAAAA", typing.mask);
    EXPECT_EQ(CString(L"int x; RETURN"), source.GetLine(0));
    EXPECT_TRUE(source.IsModified());

    source.SetCaret(1, 0);
    Parse(definition, source, 0);
    EXPECT_EQ(CString(L"int x; return"), source.GetLine(0));

    CSyntaxLinesSource readOnly({L"Int"});
    readOnly.SetEditable(FALSE);
    EXPECT_EQ("AAA", Parse(definition, readOnly, 0).mask);
    EXPECT_EQ(CString(L"Int"), readOnly.GetLine(0));
    EXPECT_FALSE(readOnly.IsModified());

    // A row that ends inside a longer word is not corrected.
    CSyntaxLinesSource wrapped({L"Intx"});
    wrapped.SetRowStarts(0, {3});
    Parse(definition, wrapped, 0, 0, 0);
    EXPECT_EQ(CString(L"Intx"), wrapped.GetLine(0));
}

class RegExpParser : public testing::Test
{
protected:
    void SetUp() override
    {
        m_def.m_bRegExp = TRUE;
        m_def.m_strLineComment = L"//";
        m_def.m_aKeywords[0] = {L"(foo)bar", L"(\\d+)(px)?", L"skip"};
        m_def.m_aKeywords[1] = {L"(\x03A9+)", L"(unbalanced"};
        m_def.m_strPreprocessor = L"#(\\w+)";
        m_def.RebuildDerivedData();
    }
    CSyntaxColoring m_def;
};

TEST_F(RegExpParser, ColoursOnlySubExpressions)
{
    ExpectMasks(m_def, {
        {L"x foobar y", "..AAA.....", 0, 0},
        {L"FOOBAR", "AAA...", 0, 0},                // keywords ignore case without match case
        {L"w 12px 7", "..AAAA.A", 0, 0},             // sub-expressions 1 and 2 each get a run
        {L"x #inc y", "...PPP..", 0, 0},             // the marker colours without a state
        {L"a skip foobar", "......." "......", 0, 0}, // no sub-expression: the rest is passed over
        {L"\"foobar\" foobar", "SSSSSSSS.AAA...", 0, 0},
        {L"foo // bar", "....CCCCCC", 0, 0},
    });
}

TEST_F(RegExpParser, MatchesTheWideTextOfTheLine)
{
    // Characters outside the code page are matched as themselves, at their own positions.
    ExpectMasks(m_def, {
        {L"\x00E9\x03BB \x03A9\x03A9 foobar", "...BB.AAA...", 0, 0},
        {L"?? foobar", "...AAA...", 0, 0},
    });
}

TEST_F(RegExpParser, CaseOfThePreprocessorPatternAlwaysCounts)
{
    m_def.m_strPreprocessor = L"(INC)";
    m_def.RebuildDerivedData();
    ExpectMasks(m_def, {{L"INC inc", "PPP...."}});
}

TEST(SyntaxPatternEngine, InvalidPatternsNeverMatch)
{
    CSyntaxPattern pattern;
    EXPECT_FALSE(pattern.Compile(L"(open", FALSE));
    EXPECT_FALSE(pattern.IsUsable());
    std::vector<CSyntaxPattern::SGroup> groups;
    int start = 0;
    const wchar_t text[] = L"(open";
    EXPECT_EQ(SyntaxMatch::NoMatch, pattern.Find(text, text, text + 5, start, groups));

    ASSERT_TRUE(pattern.Compile(L"(a)(b)?c", TRUE));
    EXPECT_EQ(2, pattern.GetGroupCount());
    const wchar_t abc[] = L"xACxyz";
    ASSERT_EQ(SyntaxMatch::Match, pattern.Find(abc, abc, abc + 6, start, groups));
    EXPECT_EQ(1, start);
    ASSERT_EQ(3u, groups.size());
    EXPECT_EQ(0, groups[1].nPosition);
    EXPECT_EQ(-1, groups[2].nPosition);
    EXPECT_EQ(2, groups[0].nLength) << "what follows the match does not matter";
    EXPECT_EQ(SyntaxMatch::NoMatch, pattern.Find(abc, abc + 2, abc + 6, start, groups));
}

// A pattern sees the line it is matched in: "^" is the start of the line, "\b" and
// look-behind see the characters before the scan position, in a row of a wrapped line too.
TEST_F(RegExpParser, PatternsSeeTheLineBeforeTheScanPosition)
{
    m_def.m_aKeywords[0] = {L"^(key)", L"(?<=@)(at)", L"\\b(word)"};
    m_def.m_aKeywords[1] = {};
    m_def.m_strPreprocessor.Empty();
    m_def.RebuildDerivedData();
    ExpectMasks(m_def, {
        {L"key key", "AAA....", 0, 0},
        {L"at @at", "....AA", 0, 0},
        {L"xword word", "......AAAA", 0, 0},
    });
    CSyntaxLinesSource wrapped({L"key key @at"});
    wrapped.SetRowStarts(0, {4, 8});
    EXPECT_EQ("...", Parse(m_def, wrapped, 0, 0, 1).mask.substr(0, 3)) << "a row start is no line start";
    EXPECT_EQ(".AA", Parse(m_def, wrapped, 0, 0, 2).mask);
}

// Each line's patterns share the work limit of one search over the line: a runaway pattern
// gives up, the rest of that line keeps its plain colour (strings and comments still count),
// and the definition is reported once until it is loaded again.
TEST_F(RegExpParser, RunawayPatternGivesUpForTheRestOfTheLineAndIsReportedOnce)
{
    m_def.m_aKeywords[0] = {L"(x)", L"((a|a)*b)"};
    m_def.m_aKeywords[1] = {};
    m_def.RebuildDerivedData();
    const CString runaway = L"x " + CString(L'a', 40) + L" x \"s\" // c";
    CSyntaxLinesSource source({runaway, runaway, L"x"});
    const std::string mask = Parse(m_def, source, 0).mask;
    EXPECT_EQ("A.", mask.substr(0, 2));
    EXPECT_EQ(std::string(40, '.') + "...SSS.CCCC", mask.substr(2));
    EXPECT_EQ(1, source.GetGiveUpReports());
    Parse(m_def, source, 1);
    EXPECT_EQ(1, source.GetGiveUpReports()) << "reported once";
    EXPECT_EQ("A", Parse(m_def, source, 2).mask) << "the next line starts with a fresh limit";
    m_def.RebuildDerivedData();
    Parse(m_def, source, 0);
    EXPECT_EQ(2, source.GetGiveUpReports()) << "reported again after loading";
}

// A mutated C/C++ definition in pattern mode: one keyword became a runaway pattern. On a
// long line drawn as many rows of a wrapped view, the rows share their line's work limit
// (before, each row had a whole line's and one line took seconds); once the definition has
// given up, a further runaway line gets only the steps it earns per character, and lines the
// patterns can colour keep their colours. Counted in engine steps, not time.
TEST(HostilePatterns, AWrappedLongLineTakesNoMoreThanOneLinesWorkLimit)
{
    CSyntaxColoring definition;
    MakeCLike(definition);
    definition.m_bRegExp = TRUE;
    definition.m_aKeywords[0] = {L"(int)", L"((.|.)*z)"};
    definition.m_aKeywords[1] = {};
    definition.RebuildDerivedData();
    CString line;
    while (line.GetLength() < 13707)
        line += L"for (int i = 0; i < count; ++i) { total += value[i] * 3; } ";
    line = line.Left(13707);
    CSyntaxLinesSource source({line, line, L"int x"});
    std::vector<int> rowStarts;
    for (int start = 100; start < line.GetLength(); start += 100)
        rowStarts.push_back(start);
    source.SetRowStarts(0, rowStarts);

    const int rows = static_cast<int>(rowStarts.size()) + 1;
    LineParseState state = 0;
    for (int row = 0; row < rows; ++row)
        state = Parse(definition, source, 0, state, row).endState;
    EXPECT_LE(definition.GetPatternSteps(), RegExSearchBudget(line.GetLength()) + 2 * kRegExStepsPerChar * 1024);
    EXPECT_EQ(1, source.GetGiveUpReports());

    const long long before = definition.GetPatternSteps();
    Parse(definition, source, 1);
    EXPECT_LE(definition.GetPatternSteps() - before, kRegExStepsPerChar * (line.GetLength() + 1024) + kRegExStepsPerChar);
    EXPECT_EQ(1, source.GetGiveUpReports()) << "named once";
    EXPECT_EQ("AAA..", Parse(definition, source, 2).mask) << "ordinary lines keep their colours";
}
