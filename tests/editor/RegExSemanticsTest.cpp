// What a regular expression means to an editor user: "." stays on its line, a search that
// starts inside a line does not take that place for a line start, and Find All and Replace
// All walk the text the way the find commands do. Checked against GNU grep on a real file.
#include "BufferTestSupport.h"

#include "TestSupport.h"
#include "editor/search/RegExHelper.h"
#include "editor/search/SearchFlag.h"
#include "editor/buffer/TextBufferIterator.h"
#include "editor/buffer/TextRegExHelper.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

using qvtest::BufferText;
using qvtest::FillBuffer;

namespace
{
POINT TextEnd(const CCrystalTextBuffer& buffer)
{
    const int last = buffer.GetLineCount() - 1;
    return POINT{buffer.GetLineLength(last), last};
}

// One search over the whole text from start; "none", or "x,y-x,y".
std::string Find(CCrystalTextBuffer& buffer, const wchar_t* pattern, POINT start, DWORD flags = 0)
{
    POINT begin{}, end{};
    if (!buffer.FindText(pattern, start, POINT{0, 0}, TextEnd(buffer), flags | SearchRegExp, FALSE, &begin, &end))
        return "none";
    std::ostringstream out;
    out << begin.x << ',' << begin.y << '-' << end.x << ',' << end.y;
    return out.str();
}

// Find All as the find commands run it: forward from the start of the text, each search
// starting where the last match ended; or backward from the end, each search ending where
// the last match began. The match starts, in the order found.
std::vector<POINT> FindAll(CCrystalTextBuffer& buffer, const wchar_t* pattern, DWORD flags = 0)
{
    std::vector<POINT> found;
    const bool backward = (flags & SearchBackward) != 0;
    POINT position = backward ? TextEnd(buffer) : POINT{0, 0};
    POINT begin{}, end{};
    while (buffer.FindText(pattern, position, POINT{0, 0}, TextEnd(buffer), flags | SearchRegExp, FALSE, &begin,
                           &end))
    {
        found.push_back(begin);
        position = backward ? begin : end;
        if (found.size() > 100000)
            break;
    }
    return found;
}

// Replace All as the replace command runs it: each match replaced by the formatted text in
// its own undo step, the next search starting at the end of the inserted text.
int ReplaceAll(CCrystalTextBuffer& buffer, const wchar_t* pattern, const wchar_t* replacement)
{
    int count = 0;
    POINT position{0, 0}, begin{}, end{};
    while (buffer.FindText(pattern, position, POINT{0, 0}, TextEnd(buffer), SearchRegExp, FALSE, &begin, &end))
    {
        CString text;
        GetTextRegExHelper().Format(text, replacement);
        buffer.OpenUndoGroup();
        buffer.DeleteText(nullptr, begin.y, begin.x, end.y, end.x, EditActionReplace);
        int endLine = begin.y, endChar = begin.x;
        if (!text.IsEmpty())
            buffer.InsertText(nullptr, begin.y, begin.x, text, endLine, endChar, EditActionReplace);
        buffer.CloseUndoGroup(nullptr);
        position = POINT{endChar, endLine};
        if (++count > 100000)
            break;
    }
    return count;
}

std::set<int> LinesOf(const std::vector<POINT>& starts)
{
    std::set<int> lines;
    for (const POINT& p : starts)
        lines.insert(p.y);
    return lines;
}
}

TEST(RegExSemantics, DotNeverMatchesALineEndWhatNamesOneDoes)
{
    CCrystalTextBuffer buffer;
    for (int mode : {LineEndCrLf, LineEndLf, LineEndCr})
    {
        SCOPED_TRACE(mode);
        FillBuffer(buffer, {L"#include <a.h>  // x", L"int <y> = 0;", L"a", L"b"}, mode);
        EXPECT_EQ("0,0-14,0", Find(buffer, L"#include\\s*<.*>", POINT{0, 0}));
        EXPECT_EQ("none", Find(buffer, L"a.b", POINT{0, 0}));
        EXPECT_EQ("none", Find(buffer, L"a.+b", POINT{0, 0}));
        EXPECT_EQ("0,2-1,3", Find(buffer, L"a\\Rb", POINT{0, 0}));
        EXPECT_EQ("0,2-1,3", Find(buffer, L"a\\s+b", POINT{0, 0}));
        EXPECT_EQ("0,2-1,3", Find(buffer, L"a[^x]+b", POINT{0, 0}));
        EXPECT_EQ(mode == LineEndCrLf ? "none" : "0,2-1,3", Find(buffer, L"a[^x]b", POINT{0, 0}));
        EXPECT_EQ(mode == LineEndCrLf ? "0,2-1,3" : "none", Find(buffer, L"a\\r\\nb", POINT{0, 0}));
        EXPECT_EQ("11,1-0,2", Find(buffer, L";$\\R", POINT{0, 0})) << "$ before the line end";
        EXPECT_EQ("0,2-1,2", Find(buffer, L"(?s).", POINT{0, 2})) << "(?s) is the user's to ask for";
    }
}

// The text before the search start is context: a search that starts inside a line does not
// see a line start, a word start or a look-behind that the full line would not give. "\A"
// and "\`" still mean the start of the searched range.
TEST(RegExSemantics, TextBeforeTheStartIsContextNotALineStart)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"x = 1;  // note", L"    // comment", L"foobar bar"});
    const struct
    {
        const wchar_t* pattern;
        POINT start;
        DWORD flags;
        const char* found;
    } cases[] = {
        {L"^\\s*//", {5, 0}, 0, "0,1-6,1"},
        {L"^\\s*//", {0, 1}, 0, "0,1-6,1"},
        {L"^\\s*//", {2, 1}, 0, "none"},
        {L"\\bbar", {3, 2}, 0, "7,2-10,2"},
        {L"\\<bar", {3, 2}, 0, "7,2-10,2"},
        {L"(?<=foo)bar", {3, 2}, 0, "3,2-6,2"},
        {L"(?<!foo)bar", {3, 2}, 0, "7,2-10,2"},
        {L"\\Abar", {3, 2}, 0, "3,2-6,2"},
        {L"\\`bar", {3, 2}, 0, "3,2-6,2"},
        {L"\\Abar", {4, 2}, 0, "none"},
        {L"\\Anote|bar", {11, 0}, 0, "11,0-15,0"},
        {L"\\Anote|bar", {12, 0}, 0, "3,2-6,2"},
        {L"[\\A]", {0, 0}, 0, "4,2-5,2"}, // inside a class it is no anchor: an "a" here
        {L"\\Qa\\A\\E|x", {0, 0}, 0, "0,0-1,0"},
        // Backward: the searched range starts at the start of the text.
        {L"^\\s*//", {0, 2}, SearchBackward, "0,1-6,1"},
        {L"\\Abar|x", {10, 2}, SearchBackward, "0,0-1,0"},
        {L"\\Abar", {10, 2}, SearchBackward, "none"},
        {L"\\Anote|o", {10, 2}, SearchBackward, "2,2-3,2"}, // the runs after the first still search
        {L"(?<=foo)bar", {10, 2}, SearchBackward, "3,2-6,2"},
        {L"^.", {10, 2}, SearchBackward, "0,2-1,2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.found, Find(buffer, c.pattern, c.start, c.flags))
            << testing::PrintToString(std::wstring(c.pattern)) << " from " << c.start.x << "," << c.start.y;
}

TEST(RegExSemantics, RangeStartAnchorsAreRewrittenOutsideClassesAndQuotes)
{
    const struct
    {
        const wchar_t* pattern;
        const wchar_t* rewritten;
        bool found;
    } cases[] = {
        {L"\\Aab", L"@ab", true},
        {L"x|\\`y", L"x|@y", true},
        {L"\\\\A", L"\\\\A", false},
        {L"[\\A\\]]\\A", L"[\\A\\]]@", true},
        {L"[]\\A]", L"[]\\A]", false},
        {L"[[:alpha:]\\A]", L"[[:alpha:]\\A]", false},
        {L"\\Q\\A\\E\\A", L"\\Q\\A\\E@", true},
        {L"\\Q\\A", L"\\Q\\A", false},
        {L"ab\\", L"ab\\", false},
    };
    for (const auto& c : cases)
    {
        bool found = false;
        EXPECT_EQ(std::wstring(c.rewritten), ReplaceRangeStartAnchors(c.pattern, L"@", found));
        EXPECT_EQ(c.found, found) << testing::PrintToString(std::wstring(c.pattern));
    }
}

TEST(RegExSemantics, FindAllAndReplaceAllSeeLineStartsOnlyAtLineStarts)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"abc", L"", L"de", L"  // f"});
    EXPECT_EQ(2u, FindAll(buffer, L"^\\w").size());
    EXPECT_EQ(2u, FindAll(buffer, L"^\\w", SearchBackward).size());
    EXPECT_EQ(std::set<int>({0, 2, 3}), LinesOf(FindAll(buffer, L"\\b\\w")));
    EXPECT_EQ(std::set<int>({3}), LinesOf(FindAll(buffer, L"^[ \\t]*//")));

    EXPECT_EQ(3, ReplaceAll(buffer, L"^(.)", L"[$1]"));
    EXPECT_EQ(L"[a]bc\n\n[d]e\n[ ] // f", BufferText(buffer));
    EXPECT_EQ(2, ReplaceAll(buffer, L"(?<=\\[)\\w", L"<$0>"));
    EXPECT_EQ(L"[<a>]bc\n\n[<d>]e\n[ ] // f", BufferText(buffer));
}

// Over a real source file, for patterns that cannot match across a line end: Find All finds
// a match in exactly the lines in which GNU grep -P does (its answer kept as a fixture), in
// both directions and whatever the buffer's line ends; and forward it finds exactly the
// matches that the same engine finds line by line, each line searched on its own.
TEST(RegExSemantics, FindAllAgreesWithGrepAndWithALineByLineSearch)
{
    const std::string sample = qvtest::ReadBytes(L"fixtures\\regex\\sample.txt");
    const std::vector<qvtest::SGrepAnswer> answers = qvtest::ReadGrepAnswers(L"fixtures\\regex\\grep-answers.txt");
    ASSERT_FALSE(sample.empty());
    ASSERT_GE(answers.size(), 25u);
    std::vector<std::wstring> lines;
    {
        std::istringstream in(sample);
        std::string line;
        while (std::getline(in, line))
            lines.emplace_back(line.begin(), line.end());
    }

    CCrystalTextBuffer buffer;
    for (const qvtest::SGrepAnswer& answer : answers)
    {
        const std::wstring& pattern = answer.pattern;
        const std::set<int>& grepLines = answer.lines;
        SCOPED_TRACE(testing::PrintToString(pattern));

        // The same engine, one line at a time: no line end to cross, nothing before the line.
        std::vector<POINT> lineByLine;
        const boost::wregex expression(pattern, boost::regex_constants::perl | boost::regex_constants::no_mod_s);
        for (size_t y = 0; y < lines.size(); ++y)
        {
            boost::wsregex_iterator it(lines[y].begin(), lines[y].end(), expression,
                                       boost::regex_constants::match_not_null);
            for (; it != boost::wsregex_iterator(); ++it)
                lineByLine.push_back(POINT{static_cast<LONG>(it->position()), static_cast<LONG>(y)});
        }
        EXPECT_EQ(grepLines, LinesOf(lineByLine)) << "the reference itself";

        for (int mode : {LineEndLf, LineEndCrLf, LineEndCr})
        {
            buffer.InitEmpty(mode);
            for (size_t y = 0; y < lines.size(); ++y)
                if (y == 0)
                    buffer.AppendToLine(0, lines[0].c_str());
                else
                    buffer.AddLine(lines[y].c_str());
            const std::vector<POINT> forward = FindAll(buffer, pattern.c_str(), SearchMatchCase);
            EXPECT_EQ(grepLines, LinesOf(forward)) << "forward, mode " << mode;
            EXPECT_EQ(grepLines, LinesOf(FindAll(buffer, pattern.c_str(), SearchMatchCase | SearchBackward)))
                << "backward, mode " << mode;
            ASSERT_EQ(lineByLine.size(), forward.size()) << "mode " << mode;
            for (size_t k = 0; k < forward.size(); ++k)
                ASSERT_TRUE(forward[k].x == lineByLine[k].x && forward[k].y == lineByLine[k].y)
                    << "match " << k << " mode " << mode;
        }
    }
}

// A backward search runs the engine again after every match; the whole call shares one work
// budget, so a runaway expression gives up within it instead of once per match.
TEST(RegExSemantics, BackwardSearchSpendsOneBudgetForTheWholeCall)
{
    CCrystalTextBuffer buffer;
    buffer.InitEmpty();
    std::wstring text;
    for (int i = 0; i < 2000; ++i)
        text += L"aaaaaaaaaaaaaaaaaaaac\r\n";
    int endLine = 0, endChar = 0;
    buffer.InsertText(nullptr, 0, 0, text.c_str(), endLine, endChar, EditActionPaste);

    CRegExHelper<CTextBufferIterator>& helper = GetTextRegExHelper();
    const std::ptrdiff_t budget = RegExSearchBudget(buffer.GetTextLength());
    EXPECT_EQ("none", Find(buffer, L"(a|a)*b|c", TextEnd(buffer), SearchBackward));
    EXPECT_TRUE(helper.GaveUp());
    EXPECT_GE(helper.GetStepsTaken(), budget);
    EXPECT_LE(helper.GetStepsTaken(), budget + 1000);

    // Whole-word retries share it too: every match here ("c") lies inside a word, and each
    // retry first fails expensively on the run of "a".
    CCrystalTextBuffer words;
    words.InitEmpty();
    std::wstring wordText;
    for (int i = 0; i < 2000; ++i)
        wordText += L"aaaaaaaaaaaaaaaaaaaadc\r\n";
    words.InsertText(nullptr, 0, 0, wordText.c_str(), endLine, endChar, EditActionPaste);
    EXPECT_EQ("none", Find(words, L"(a|a)*c", POINT{0, 0}, SearchWholeWord));
    EXPECT_TRUE(helper.GaveUp());
    EXPECT_LE(helper.GetStepsTaken(), RegExSearchBudget(words.GetTextLength()) + 1000);

    // An ordinary backward search over the same text takes a small part of it.
    EXPECT_EQ("20,1999-21,1999", Find(buffer, L"c", TextEnd(buffer), SearchBackward));
    EXPECT_FALSE(helper.GaveUp());
    EXPECT_LT(helper.GetStepsTaken(), budget / 10);
}
