// The line parser against a plain character-by-character walk of the colouring rules (every
// delimiter compared at every place, keywords found by walking their lists): random lines of
// pieces that open and close comments, strings, words, numbers and brackets, under several
// definitions, give the same colour for every character and the same end state.
#include "SyntaxTestSupport.h"

#include "editor/syntax/AsciiCase.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

using qvtest::AutoCorrectKeywords;
using qvtest::MakeCLike;

namespace
{
// The first keyword of the group, in list order, that equals the word: exactly under "match
// case" without keyword correction, else ignoring the case of A-Z.
const CString* ReferenceKeyword(const CSyntaxColoring& definition, const std::wstring& word, int group, bool correction)
{
    // The result points into the definition's own list, so it holds only as long as that list is
    // unchanged. Null means that no keyword fits.
    for (const CString& keyword : definition.m_aKeywords[group])
    {
        if (keyword.GetLength() != static_cast<int>(word.size()))
            continue;
        bool exact = true;
        bool folded = true;
        for (size_t k = 0; k < word.size(); ++k)
        {
            exact = exact && keyword[static_cast<int>(k)] == word[k];
            folded = folded && FoldAsciiCase(keyword[static_cast<int>(k)]) == FoldAsciiCase(word[k]);
        }
        // List order matters once case is ignored. In UnusualKeywords "Int" stands before "INT",
        // so looking up "INT" gives "INT" by exact comparison but "Int" with correction on.
        if (definition.m_bMatchCase && !correction ? exact : folded)
            return &keyword;
    }
    return nullptr;
}

// The rules, written for clarity rather than speed. Whole lines only, no patterns.
class CReferenceParser
{
public:
    // The definition and the text are kept as references and must outlive the parser. An object
    // serves one line, since the colours and the word position are not reset between runs.
    CReferenceParser(CSyntaxColoring& definition, const std::wstring& text, bool correction)
        : m_def(definition), m_text(text), m_colours(text.size(), TextColourNormal), m_bCorrection(correction)
    {
    }

    // Walks the line once, painting runs as it goes, and returns the state the next line starts
    // with. The order of the branches is the order of precedence: an open string or comment hides
    // everything else, and line comments are tested before preprocessor markers, block comments,
    // quotes and words.
    LineParseState Run(LineParseState state)
    {
        const int n = static_cast<int>(m_text.size());
        // Says that a run in the colour of the current state is due. It starts as true so that the
        // first character gets the colour carried over from the line above.
        bool pending = true;
        // Moves the due run back by one character. After a word the loop has already stepped past
        // the character that ended it, and that character needs the new colour too.
        bool oneBack = false;
        for (int i = 0;;)
        {
            // The due run is painted before the test for the end of the line. In "int;" the
            // semicolon closes the word at 3, and its normal run is painted when i is 4; leaving
            // the loop first would keep it in the keyword colour.
            if (pending)
            {
                Paint(oneBack ? i - 1 : i, ColourOf(state));
                pending = false;
            }
            if (i >= n)
                break;
            const wchar_t c = m_text[static_cast<size_t>(i)];
            int next = i + 1;
            // Reached only when the line starts in this state, that is, when a backslash continued
            // the comment of the line above. Opening a line comment further down leaves the loop
            // at once.
            if (state & (ParseLineComment | ParseAltLineComment))
            {
                Paint(i, TextColourComment);
                break;
            }
            if (state & ParseString)
            {
                if (c == L'"' && EvenBackslashesBefore(i))
                {
                    state &= ~ParseString;
                    pending = true;
                    oneBack = false;
                }
            }
            else if (state & ParseChar)
            {
                if (c == L'\'' && EvenBackslashesBefore(i))
                {
                    state &= ~ParseChar;
                    pending = true;
                    oneBack = false;
                }
            }
            else if (state & ParseAltBlockComment)
            {
                if (EndsAt(m_def.m_strAltBlockCommentEnd, i))
                {
                    state &= ~ParseAltBlockComment;
                    pending = true;
                    oneBack = false;
                }
            }
            else if (state & ParseBlockComment)
            {
                if (EndsAt(m_def.m_strBlockCommentEnd, i))
                {
                    state &= ~ParseBlockComment;
                    pending = true;
                    oneBack = false;
                }
            }
            else if (EndsAt(m_def.m_strLineComment, i) && ColumnAllows(i - m_def.m_strLineComment.GetLength() + 1))
            {
                const int start = i - m_def.m_strLineComment.GetLength() + 1;
                // The word before the marker is coloured first, because Paint rejects a run that
                // starts before the last one. If the marker itself is made of letters, as "rem"
                // is, the open word begins at the same place, is empty and gets no colour.
                CloseWord(start);
                Paint(start, TextColourComment);
                state |= ParseLineComment;
                break;
            }
            else if (EndsAt(m_def.m_strAltLineComment, i) &&
                     ColumnAllows(i - m_def.m_strAltLineComment.GetLength() + 1))
            {
                const int start = i - m_def.m_strAltLineComment.GetLength() + 1;
                CloseWord(start);
                Paint(start, TextColourComment);
                state |= ParseAltLineComment;
                break;
            }
            else if (state & ParsePreprocessor)
            {
                // On a preprocessor line strings and words are not looked at, only comments. The
                // start is found at its last character here, so no jump is needed afterwards. The
                // preprocessor bit stays set, which brings its colour back when the comment
                // closes.
                if (EndsAt(m_def.m_strBlockCommentStart, i))
                {
                    Paint(i - m_def.m_strBlockCommentStart.GetLength() + 1, TextColourComment);
                    state |= ParseBlockComment;
                }
                if (EndsAt(m_def.m_strAltBlockCommentStart, i))
                {
                    Paint(i - m_def.m_strAltBlockCommentStart.GetLength() + 1, TextColourComment);
                    state |= ParseAltBlockComment;
                }
            }
            else if (EndsAt(m_def.m_strPreprocessor, i))
            {
                const int start = i - m_def.m_strPreprocessor.GetLength() + 1;
                CloseWord(start);
                Paint(start, TextColourPreprocessor);
                state |= ParsePreprocessor;
            }
            else if (BeginsAt(m_def.m_strAltBlockCommentStart, i))
            {
                // Block comment starts are tested at each place, even inside a word, so a start
                // made of letters such as BEGIN cuts off the word before it.
                CloseWord(i);
                Paint(i, TextColourComment);
                state |= ParseAltBlockComment;
                next = i + m_def.m_strAltBlockCommentStart.GetLength();
            }
            else if (BeginsAt(m_def.m_strBlockCommentStart, i))
            {
                CloseWord(i);
                Paint(i, TextColourComment);
                state |= ParseBlockComment;
                // Goes on after the whole marker, so that its remaining characters are not
                // examined as if they were comment text.
                next = i + m_def.m_strBlockCommentStart.GetLength();
            }
            else if (c == L'"' || c == L'\'')
            {
                CloseWord(i);
                Paint(i, TextColourString);
                state |= c == L'"' ? ParseString : ParseChar;
            }
            else if (m_def.IsWordChar(c))
            {
                if (m_nWordStart < 0)
                    m_nWordStart = i;
            }
            else if (m_nWordStart >= 0)
            {
                // The first character that is not part of a word closes the open one, and the
                // normal colour is due from this character on.
                const bool coloured = CloseWord(i);
                pending = true;
                oneBack = true;
                if (!coloured && IsBracket(c))
                    Paint(i, TextColourNormal);
            }
            else if (IsBracket(c))
            {
                // The colour is normal already, but the run moves m_nLastStart to the bracket, so
                // that Paint leaves out a later run starting before it.
                Paint(i, TextColourNormal);
            }
            i = next;
        }
        // Colours a word that reaches the end of the line. After a comment has ended the loop no
        // word is open, and the call does nothing.
        CloseWord(n);
        if (m_text.empty() || m_text.back() != L'\\')
            state &= ParseStateKeptAtLineEnd;
        return state;
    }

    const std::vector<int>& Colours() const { return m_colours; }

private:
    static int ColourOf(LineParseState state)
    {
        if (state & (ParseLineComment | ParseBlockComment | ParseAltLineComment | ParseAltBlockComment))
            return TextColourComment;
        if (state & (ParseString | ParseChar))
            return TextColourString;
        if (state & ParsePreprocessor)
            return TextColourPreprocessor;
        return TextColourNormal;
    }
    static bool IsBracket(wchar_t c) { return std::wstring(L"()[]{}").find(c) != std::wstring::npos; }

    // A run from start on: it colours every character up to the end (later runs recolour).
    // As in any run list, a run that would start before the last one is left out.
    void Paint(int start, int colour)
    {
        // An equal start passes. In "int//" the slash after the word gets a normal run at 3, and
        // the comment run that follows also starts at 3 and must replace it.
        if (start < m_nLastStart)
            return;
        m_nLastStart = start;
        for (size_t k = static_cast<size_t>(std::max(start, 0)); k < m_colours.size(); ++k)
            m_colours[k] = colour;
    }
    // Does not check the range; EndsAt and BeginsAt do so before they call it. Case is ignored
    // here even if the definition matches the case of its keywords.
    bool Same(const CString& delimiter, int at) const
    {
        for (int k = 0; k < delimiter.GetLength(); ++k)
            if (FoldAsciiCase(m_text[static_cast<size_t>(at + k)]) != FoldAsciiCase(delimiter[k]))
                return false;
        return true;
    }
    bool EndsAt(const CString& d, int i) const { return !d.IsEmpty() && i >= d.GetLength() - 1 && Same(d, i - d.GetLength() + 1); }
    bool BeginsAt(const CString& d, int i) const
    {
        return !d.IsEmpty() && i + d.GetLength() <= static_cast<int>(m_text.size()) && Same(d, i);
    }
    // The comment column counts from 1 while start counts from 0, so column 1 means the start of
    // the line. Column 0 allows any place.
    bool ColumnAllows(int start) const { return m_def.m_nCommentColumn == 0 || start + 1 == m_def.m_nCommentColumn; }
    bool EvenBackslashesBefore(int i) const
    {
        int count = 0;
        while (i - 1 - count >= 0 && m_text[static_cast<size_t>(i - 1 - count)] == L'\\')
            ++count;
        return count % 2 == 0;
    }
    bool IsKeyword(const std::wstring& word, int group) const
    {
        return ReferenceKeyword(m_def, word, group, m_bCorrection) != nullptr;
    }
    // Ends the open word before the position end and returns whether it received a colour. The
    // word is forgotten in either case, so a second call does nothing.
    bool CloseWord(int end)
    {
        const int start = m_nWordStart;
        m_nWordStart = -1;
        if (start < 0 || end <= start)
            return false;
        const std::wstring word = m_text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
        // The first group wins over the second, and both win over numbers. UnusualKeywords has "x"
        // in the first and "X" in the second: with case "X" gets the second colour, without case
        // it already matches in the first.
        for (int group = 0; group < 2; ++group)
            if (IsKeyword(word, group))
            {
                Paint(start, group == 0 ? TextColourKeyword1 : TextColourKeyword2);
                return true;
            }
        if (CSyntaxColoring::IsNumber(word.c_str(), static_cast<int>(word.size())))
        {
            Paint(start, TextColourNumber);
            return true;
        }
        return false;
    }

    CSyntaxColoring& m_def;
    const std::wstring& m_text;
    std::vector<int> m_colours;
    bool m_bCorrection;
    int m_nWordStart = -1;
    int m_nLastStart = -1;
};

// Spreads the parser's runs over single characters, so that two run lists compare equal if they
// look the same, however they are divided. Of two runs with the same start the first covers
// nothing and the later one counts.
std::vector<int> ColoursOf(const std::vector<SColourRun>& runs, size_t length)
{
    std::vector<int> colours(length, TextColourNormal);
    for (size_t n = 0; n < runs.size(); ++n)
    {
        const size_t end = n + 1 < runs.size() ? static_cast<size_t>(runs[n + 1].m_nStart) : length;
        for (size_t i = static_cast<size_t>(runs[n].m_nStart); i < end && i < length; ++i)
            colours[i] = runs[n].m_nColour;
    }
    return colours;
}

struct SDefinitionCase
{
    const char* name;
    void (*make)(CSyntaxColoring&);
    bool correction; // keyword case correction on (the text is not editable, so nothing is rewritten)
};

void CLike(CSyntaxColoring& d)
{
    MakeCLike(d);
}

// Letters as delimiters, compared without case, a comment column, and keywords that make a
// hyphen and a dot word characters.
void LetterDelimiters(CSyntaxColoring& d)
{
    d.m_strLineComment = L"rem";
    // Limits "rem" to the start of a line. Elsewhere it is an ordinary word.
    d.m_nCommentColumn = 1;
    d.m_strAltLineComment = L"::";
    d.m_strBlockCommentStart = L"BEGIN";
    d.m_strBlockCommentEnd = L"END";
    d.m_strPreprocessor = L"@";
    d.m_bMatchCase = FALSE;
    d.m_aKeywords[0] = {L"echo", L"set-x", L"INT"};
    d.m_aKeywords[1] = {L"a.b", L"Return"};
    // Must follow the changes to the fields: the word characters, for one, are derived from the
    // keywords.
    d.RebuildDerivedData();
}

// Alternative comments that share characters with brackets, and delimiters beyond ASCII.
void AlternativeDelimiters(CSyntaxColoring& d)
{
    MakeCLike(d);
    d.m_strAltBlockCommentStart = L"(*";
    d.m_strAltBlockCommentEnd = L"*)";
    d.m_strAltLineComment = L"\u00ab";
    d.m_strBlockCommentStart = L"{";
    d.m_strBlockCommentEnd = L"\u00bb}";
    // An empty marker never matches, which switches the preprocessor rule off.
    d.m_strPreprocessor = L"";
    d.m_aKeywords[1] = {L"NULL", L"\u00e9t\u00e9"};
    d.RebuildDerivedData();
}

// Keywords of unusual shapes: one letter, digits, '#', '@', dots and hyphens, texts that
// differ only in case (within a group and across the groups) or only in a middle character,
// and a long one. No preprocessor marker, so that '#' starts words.
void UnusualKeywords(CSyntaxColoring& d)
{
    MakeCLike(d);
    d.m_strPreprocessor = L"";
    d.m_aKeywords[0] = {L"x", L"int64", L"#pragma", L"@end", L"a.b.c", L"co-op", L"Int", L"INT", L"abcd",
                        L"abXd", L"x86", L"\u00e9", L"very_long_keyword_of_thirty_two_c"};
    d.m_aKeywords[1] = {L"X", L"int", L"Null", L"null", L"abxd", L"7up", L"@", L"a"};
    d.RebuildDerivedData();
}

void UnusualKeywordsWithoutCase(CSyntaxColoring& d)
{
    UnusualKeywords(d);
    d.m_bMatchCase = FALSE;
    // UnusualKeywords has already built the derived data with the earlier case setting, so it has
    // to be built again.
    d.RebuildDerivedData();
}
}

TEST(SyntaxParserReference, RandomLinesAreColouredAsTheCharacterByCharacterRulesColourThem)
{
    const SDefinitionCase definitions[] = {
        {"C-like", CLike, false},
        {"C-like with keyword correction", CLike, true},
        {"letter delimiters", LetterDelimiters, false},
        {"alternative delimiters", AlternativeDelimiters, false},
        {"unusual keywords", UnusualKeywords, false},
        {"unusual keywords with keyword correction", UnusualKeywords, true},
        {"unusual keywords without case", UnusualKeywordsWithoutCase, false},
    };
    // Pieces are joined without separators, so they also form markers and words together: "/"
    // followed by "*" opens a comment. Some entries miss a keyword by a single character or differ
    // from it only in case.
    const wchar_t* pieces[] = {L"/*", L"*/", L"//", L"#", L"\"", L"'", L"\\", L" ", L"\t", L"(", L")", L"[", L"]",
                               L"{", L"}", L"int", L"INT", L"return", L"Return", L"0x1F", L"0X1", L"42", L"1e5",
                               L"3.5", L"abc", L"_", L";", L"-", L".", L"NULL", L"\u00e9", L"\u00e9t\u00e9",
                               L"\u4e2d", L"rem", L"REM", L"::", L"BEGIN", L"end", L"@", L"set-x", L"a.b", L"echo",
                               L"(*", L"*)", L"\u00ab", L"\u00bb", L"*", L"/", L"x", L"X", L"a", L"A",
                               L"int64", L"INT64", L"#pragma", L"#PRAGMA", L"@end", L"@", L"a.b.c", L"co-op",
                               L"Int", L"abcd", L"abXd", L"ABXD", L"abxd", L"null", L"NULL", L"Null", L"7up",
                               L"x86", L"7", L"\u00c9", L"very_long_keyword_of_thirty_two_c",
                               L"VERY_LONG_KEYWORD_OF_THIRTY_TWO_C", L"very_long_keyword_of_thirty_two_"};
    const unsigned seed = 147;
    // One generator serves all definitions, so each gets other lines, and a changed number of
    // draws shifts every line after it.
    std::mt19937 random(seed);
    for (const SDefinitionCase& c : definitions)
    {
        SCOPED_TRACE(c.name);
        AutoCorrectKeywords correction(c.correction ? TRUE : FALSE);
        CSyntaxColoring definition;
        c.make(definition);
        std::vector<CString> lines;
        for (int n = 0; n < 400; ++n)
        {
            CString line;
            const int pieceCount = std::uniform_int_distribution<int>(0, 40)(random);
            for (int k = 0; k < pieceCount; ++k)
                line += pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)];
            lines.push_back(line);
        }
        CSyntaxLinesSource source(lines);
        // With correction on, the first parse would rewrite an editable line, and the second parse
        // below would then read a different text.
        source.SetEditable(FALSE);
        LineParseState state = 0;
        LineParseState referenceState = 0;
        std::vector<SColourRun> runs;
        for (int line = 0; line < source.GetLineCount(); ++line)
        {
            const std::wstring text = source.GetLine(line).Str();
            // Room for three runs for each character and one more, so that an empty line still has
            // a place for its run.
            runs.assign(3 * text.size() + 1, SColourRun{});
            int count = 0;
            // Kept because state is overwritten by the call, while the parse without runs must
            // begin from the same state.
            const LineParseState start = state;
            state = definition.ParseLine(start, line, -1, runs.data(), &count, &source);
            runs.resize(static_cast<size_t>(count));
            CReferenceParser reference(definition, text, c.correction);
            referenceState = reference.Run(referenceState);
            // Stops at the first difference, since a wrong state would spread to the following
            // lines and hide where it arose.
            ASSERT_EQ(reference.Colours(), ColoursOf(runs, text.size()))
                << "seed " << seed << ", line " << line << ": " << CStringA(text.c_str()).GetString();
            ASSERT_EQ(referenceState, state) << "seed " << seed << ", line " << line;
            // States only, as the view computes them: the same end state.
            ASSERT_EQ(state, definition.ParseLine(start, line, -1, nullptr, nullptr, &source)) << "line " << line;
        }
        // Each group looked up alone, as keyword completion does: the keyword the list gives.
        for (const wchar_t* piece : pieces)
            for (int group = 0; group < 2; ++group)
            {
                const std::wstring word = piece;
                const CString* expected = ReferenceKeyword(definition, word, group, c.correction);
                CString found;
                const BOOL foundOne = definition.FindKeyword(piece, static_cast<int>(word.size()), found, group);
                ASSERT_EQ(expected != nullptr, foundOne != FALSE) << CStringA(piece).GetString() << " group " << group;
                if (expected)
                {
                    // The text matters as well as the hit: where several keywords fit without
                    // case, it must be the first in the list.
                    EXPECT_EQ(*expected, found) << CStringA(piece).GetString() << " group " << group;
                }
            }
    }
}
