// The line parser: cuts a line (or one row of a wrapped line) into coloured runs and carries
// the comment, string and preprocessor state from one line to the next.
#include "editor/search/RegExWorkLimit.h"

#include "editor/syntax/SyntaxColoring.h"

#include "editor/IntelliSenseOptions.h"
#include "editor/syntax/SyntaxTextSource.h"

#include <algorithm>
#include <optional>

namespace
{
struct SDelimiter
{
    const wchar_t* pText;
    int nLength;
};

SDelimiter DelimiterOf(const CString& text)
{
    return {text.GetString(), text.GetLength()};
}

// Delimiters compare A-Z without case and every other character exactly.
bool SameText(const wchar_t* a, const wchar_t* b, int n)
{
    for (int k = 0; k < n; ++k)
        if (a[k] != b[k] && FoldAsciiCase(a[k]) != FoldAsciiCase(b[k]))
            return false;
    return true;
}

bool EndsAt(const SDelimiter& d, const wchar_t* text, int i)
{
    // The last character first: it rules most places out at once.
    return d.nLength > 0 && i >= d.nLength - 1 && FoldAsciiCase(text[i]) == FoldAsciiCase(d.pText[d.nLength - 1]) &&
           SameText(text + i - d.nLength + 1, d.pText, d.nLength);
}

bool BeginsAt(const SDelimiter& d, const wchar_t* text, int i, int length)
{
    return d.nLength > 0 && i + d.nLength <= length && SameText(text + i, d.pText, d.nLength);
}

bool IsBracket(wchar_t c)
{
    return c == L'(' || c == L')' || c == L'[' || c == L']' || c == L'{' || c == L'}';
}

int ColourOfState(LineParseState state)
{
    if (state & (ParseLineComment | ParseBlockComment | ParseAltLineComment | ParseAltBlockComment))
        return TextColourComment;
    if (state & (ParseString | ParseChar))
        return TextColourString;
    if (state & ParsePreprocessor)
        return TextColourPreprocessor;
    return TextColourNormal;
}
}

// One parse of one text: the loop, the word step and the pattern step.
class CLineParser
{
public:
    // pContext: where the text's line begins (patterns see it from there), or pText.
    CLineParser(CSyntaxColoring& definition, ISyntaxTextSource* pView, int nLine, int nRowStart, const wchar_t* pContext,
                const wchar_t* pText, int nLength, SColourRun* pRuns, int* pnCount)
        : m_def(definition), m_pView(pView), m_nLine(nLine), m_nRowStart(nRowStart), m_pContext(pContext),
          m_pText(pText), m_nLength(nLength), m_pRuns(pnCount ? pRuns : nullptr), m_pnCount(pnCount),
          m_nCapacity(3 * nLength)
    {
        if (m_pRuns)
        {
            m_pKeywords = &m_def.GetKeywordIndex();
            m_bExactKeywords = m_def.FindsKeywordsExactOnly();
        }
    }

    LineParseState Run(LineParseState state);
    // Where Run starts (a mark inside the line: its state and run colour) and where it may
    // stop: at the first place at or after nStopAt where no word is open. Marks are added to
    // pMarks every kParseMarkSpacing characters past its last one.
    void ResumeAt(const SParseMark& mark) { m_resume = mark; }
    void StopAt(int nStopAt, SParseMarks* pMarks)
    {
        m_nStopAt = nStopAt;
        m_pMarks = pMarks;
    }
    bool Ended() const { return m_bEnded; }

private:
    void Append(int nStart, int nColour);
    // Ends the open word at nEnd and colours it when it is a keyword or a number. Most words
    // are neither: they are turned away here, without a call.
    bool CloseWord(int nEnd)
    {
        const int start = m_nWordStart;
        m_nWordStart = -1;
        if (start < 0 || nEnd <= start)
            return false;
        const wchar_t* word = m_pText + start;
        const int length = nEnd - start;
        if (m_pKeywords && m_pKeywords->MayHold(word, length) && ColourKeyword(start, length))
            return true;
        // A number begins with a digit (a hexadecimal one with its zero).
        if (word[0] < L'0' || word[0] > L'9' || !CSyntaxColoring::IsNumber(word, length))
            return false;
        Append(start, TextColourNumber);
        return true;
    }
    bool ColourKeyword(int nStart, int nLength);
    int WordStep(int i, wchar_t c, bool& pending, bool& oneBack);
    int PlainStep(int i, int limit, const CParseCharClasses& chars);
    int PatternStep(int i);
    bool ColumnAllows(int nStart) const
    {
        return m_def.m_nCommentColumn == 0 || nStart + 1 == m_def.m_nCommentColumn;
    }
    // The single-line comment (or else the alternative one) that ends at i and stands in the
    // comment column: its state bit, or 0.
    LineParseState LineCommentEndingAt(int i, const SDelimiter& lineComment, const SDelimiter& altLineComment) const
    {
        if (EndsAt(lineComment, m_pText, i) && ColumnAllows(i - lineComment.nLength + 1))
            return ParseLineComment;
        if (EndsAt(altLineComment, m_pText, i) && ColumnAllows(i - altLineComment.nLength + 1))
            return ParseAltLineComment;
        return 0;
    }
    bool EvenBackslashesBefore(int i) const
    {
        int count = 0;
        while (i - 1 - count >= 0 && m_pText[i - 1 - count] == L'\\')
            ++count;
        return count % 2 == 0;
    }

    SParseMark m_resume{0, 0, TextColourNormal};
    int m_nStopAt = -1;
    SParseMarks* m_pMarks = nullptr;
    int m_nLastColour = TextColourNormal; // the colour of the last run appended
    bool m_bEnded = true;

    CSyntaxColoring& m_def;
    ISyntaxTextSource* m_pView;
    int m_nLine;
    int m_nRowStart;
    const wchar_t* m_pContext;
    const wchar_t* m_pText;
    int m_nLength;
    SColourRun* m_pRuns;
    int* m_pnCount;
    int m_nCapacity;
    int m_nWordStart = -1;
    const CKeywordIndex* m_pKeywords = nullptr; // with runs only
    bool m_bExactKeywords = false;
    bool m_bPatternsGaveUp = false; // the line's work budget ran out: no more patterns
    // Per pattern (the preprocessor's, then the keyword patterns of both groups in order):
    // where it next matches from the last place it was looked for, so that each pattern
    // searches the line once instead of being tried at every character.
    struct SNextMatch
    {
        int nStart = kUnknown;
        std::vector<CSyntaxPattern::SGroup> aGroups;
    };
    static const int kUnknown = -2;
    static const int kNone = -1;
    std::vector<SNextMatch> m_nextMatch;
    const std::vector<CSyntaxPattern::SGroup>* MatchAt(size_t nPattern, const CSyntaxPattern& pattern, int i);
};

void CLineParser::Append(int nStart, int nColour)
{
    if (!m_pRuns)
        return;
    int& count = *m_pnCount;
    if (count >= m_nCapacity)
        return;
    if (count > 0 && nStart < m_pRuns[count - 1].m_nStart)
        return;
    m_pRuns[count++] = {nStart, nColour};
    m_nLastColour = nColour;
}

// A keyword the index may hold, from start on: coloured (and its case corrected) when it is one.
bool CLineParser::ColourKeyword(int nStart, int nLength)
{
    const CKeywordIndex::SHit hit = m_pKeywords->Probe(m_pText + nStart, nLength, m_bExactKeywords);
    if (!hit)
        return false;
    Append(nStart, hit.nGroup == 0 ? TextColourKeyword1 : TextColourKeyword2);
    if (g_IntelliSenseOptions.m_bAutoCorrectKeywords)
    {
        const CString& keyword = m_def.m_aKeywords[hit.nGroup][static_cast<size_t>(hit.nIndex)];
        m_def.AutoCorrectKeyword(m_nLine, nStart + m_nRowStart, nLength, keyword, m_pView);
    }
    return true;
}

// The groups of pattern nPattern when it matches at i, else null.
const std::vector<CSyntaxPattern::SGroup>* CLineParser::MatchAt(size_t nPattern, const CSyntaxPattern& pattern, int i)
{
    if (m_nextMatch.size() <= nPattern)
        m_nextMatch.resize(nPattern + 1);
    SNextMatch& next = m_nextMatch[nPattern];
    if (next.nStart == kUnknown || (next.nStart >= 0 && next.nStart < i))
    {
        int found = 0;
        const SyntaxMatch result = pattern.Find(m_pContext, m_pText + i, m_pText + m_nLength, found, next.aGroups);
        if (result == SyntaxMatch::GaveUp)
        {
            m_bPatternsGaveUp = true;
            m_def.ReportPatternsGaveUp(m_pView);
            return nullptr;
        }
        next.nStart = result == SyntaxMatch::Match ? i + found : kNone;
    }
    return next.nStart == i ? &next.aGroups : nullptr;
}

// Regular-expression mode at position i: the preprocessor pattern, then the keyword patterns
// of group 1 and group 2, each matched where the scan stands (whatever follows it). Answers
// where the scan goes on. Once a pattern has given up, the rest of the line is passed over.
int CLineParser::PatternStep(int i)
{
    if (m_bPatternsGaveUp)
        return i + 1;
    const std::vector<CSyntaxPattern::SGroup>* groups = nullptr;
    if (!m_def.m_strPreprocessor.IsEmpty() && (groups = MatchAt(0, m_def.m_expPreprocessor, i)) != nullptr)
    {
        Append(i, TextColourNormal);
        if (groups->size() == 1)
        {
            // Without sub-expressions the rest of the text takes the colour.
            Append(i, TextColourPreprocessor);
            Append(m_nLength, TextColourNormal);
            return m_nLength;
        }
        int resume = i + 1;
        for (size_t k = 1; k < groups->size(); ++k)
        {
            const CSyntaxPattern::SGroup& sub = (*groups)[k];
            if (sub.nPosition < 0)
                continue;
            int start = i + sub.nPosition;
            Append(start, TextColourPreprocessor);
            Append(start + sub.nLength, TextColourNormal);
            resume = start + sub.nLength;
        }
        return std::max(resume, i + 1);
    }
    size_t nPattern = 1;
    for (int group = 0; group < 2; ++group)
    {
        int colour = group == 0 ? TextColourKeyword1 : TextColourKeyword2;
        for (const CSyntaxPattern& pattern : m_def.m_aKeywordExps[group])
        {
            if (m_bPatternsGaveUp)
                return i + 1;
            groups = MatchAt(nPattern++, pattern, i);
            if (!groups)
                continue;
            Append(i, TextColourNormal);
            // Sub-expressions 1, 2, ... while they took part; without any, the rest of the
            // text is passed over uncoloured.
            int resume = m_nLength;
            for (size_t k = 1; k < groups->size() && (*groups)[k].nPosition >= 0; ++k)
            {
                int start = i + (*groups)[k].nPosition;
                Append(start, colour);
                Append(start + (*groups)[k].nLength, TextColourNormal);
                resume = start + (*groups)[k].nLength;
            }
            return std::max(resume, i + 1);
        }
    }
    return i + 1;
}

// Plain text with runs, from i on: words are opened, passed over and closed (coloured when
// they are keywords or numbers), brackets get their runs, other characters go by, exactly as
// the character-by-character steps of Run would do it, up to the first character that may
// start or end a delimiter or quote. Outside a word it stops at limit (a mark or the stop);
// a word is always read to its end. Answers where Run goes on.
int CLineParser::PlainStep(int i, int limit, const CParseCharClasses& chars)
{
    const wchar_t* text = m_pText;
    const int length = m_nLength;
    int j = i;
    for (;;)
    {
        if (m_nWordStart >= 0)
        {
            while (j < length && chars.ContinuesWord(text[j]))
                ++j;
            if (j >= length || chars.IsSpecial(text[j]))
                return j;
            // The character that ends a word starts a run in the state's colour.
            const wchar_t c = text[j];
            const bool coloured = CloseWord(j);
            if (!coloured && IsBracket(c))
                Append(j, TextColourNormal);
            Append(j, TextColourNormal);
            ++j;
        }
        else
        {
            while (j < limit && chars.IsPlain(text[j]))
                ++j;
            if (j >= limit || chars.IsSpecial(text[j]))
                return j;
            if (chars.IsWord(text[j]))
                m_nWordStart = j;
            else
                Append(j, TextColourNormal); // a bracket
            ++j;
        }
        if (j >= limit && m_nWordStart < 0)
            return j;
    }
}

// Outside strings, comments and delimiters: words, numbers, brackets and patterns. Answers
// where the scan goes on.
int CLineParser::WordStep(int i, wchar_t c, bool& pending, bool& oneBack)
{
    if (!m_pRuns)
    {
        // Computing states only: words, numbers and patterns do not change the state.
    }
    else if (m_def.m_bRegExp)
    {
        return PatternStep(i);
    }
    else if (m_def.IsWordChar(c))
    {
        if (m_nWordStart < 0)
            m_nWordStart = i;
    }
    else if (m_nWordStart >= 0)
    {
        // The character that ends a word starts a run in the state's colour.
        bool coloured = CloseWord(i);
        pending = true;
        oneBack = true;
        if (!coloured && IsBracket(c))
            Append(i, TextColourNormal);
    }
    else if (IsBracket(c))
    {
        Append(i, TextColourNormal);
    }
    return i + 1;
}

LineParseState CLineParser::Run(LineParseState state)
{
    const SDelimiter blockStart = DelimiterOf(m_def.m_strBlockCommentStart);
    const SDelimiter blockEnd = DelimiterOf(m_def.m_strBlockCommentEnd);
    const SDelimiter altBlockStart = DelimiterOf(m_def.m_strAltBlockCommentStart);
    const SDelimiter altBlockEnd = DelimiterOf(m_def.m_strAltBlockCommentEnd);
    const SDelimiter lineComment = DelimiterOf(m_def.m_strLineComment);
    const SDelimiter altLineComment = DelimiterOf(m_def.m_strAltLineComment);
    const SDelimiter preprocessor = DelimiterOf(m_def.m_strPreprocessor);
    const bool regExp = m_def.m_bRegExp != FALSE;
    const wchar_t* text = m_pText;
    const int length = m_nLength;
    // Which characters may begin or end a delimiter or quote: kept by the definition from one
    // line to the next while its delimiters stay as they are.
    const CString* const specialDelimiters[CParseCharClasses::kDelimiters] = {
        &m_def.m_strBlockCommentStart, &m_def.m_strAltBlockCommentStart, &m_def.m_strLineComment,
        &m_def.m_strAltLineComment, &m_def.m_strPreprocessor};
    CParseCharClasses& chars = m_def.m_parseChars;
    if (!chars.IsFor(specialDelimiters, regExp))
        chars.Build(specialDelimiters, regExp, m_def.m_mapWordChars);

    bool pending = true;  // a run in the state's colour starts here...
    bool oneBack = false; // ...or at the character before
    int start = 0;
    if (m_resume.m_nPos > 0)
    {
        // Going on from a mark: the run that covered it goes on.
        start = std::min(m_resume.m_nPos, length);
        state = m_resume.m_state;
        Append(start, m_resume.m_nColour);
        pending = false;
    }
    int nextMark = m_pMarks ? (m_pMarks->m_marks.empty() ? 0 : m_pMarks->m_marks.back().m_nPos) + kParseMarkSpacing
                            : length + 1;
    for (int i = start;;)
    {
        if (pending)
        {
            Append(oneBack ? i - 1 : i, ColourOfState(state));
            pending = false;
        }
        if (i >= length)
            break;
        // A place where nothing is half done: a mark can stand here, and the parse may stop.
        if (m_nWordStart < 0 && (i >= nextMark || (m_nStopAt >= 0 && i >= m_nStopAt)))
        {
            if (i >= nextMark)
            {
                m_pMarks->m_marks.push_back({i, state, m_nLastColour});
                nextMark = i + kParseMarkSpacing;
            }
            if (m_nStopAt >= 0 && i >= m_nStopAt)
            {
                m_bEnded = false;
                return state;
            }
        }
        // Stretches where nothing can happen go by in tight loops, never past a mark or the
        // stop: the rest of an open word; between words, characters that are no word
        // character, bracket, quote or delimiter; inside a string, all but its quote; inside
        // a multi-line comment, all but the last character of its end.
        if (!regExp && !(state & (ParseLineComment | ParseAltLineComment)))
        {
            const int limit = std::min(length, std::min(nextMark, m_nStopAt >= 0 ? m_nStopAt : length));
            int j = i;
            if (state == 0 && m_pRuns)
            {
                j = PlainStep(i, limit, chars);
            }
            else if (state == 0 || state == ParsePreprocessor)
            {
                while (j < limit && !chars.IsSpecial(text[j]))
                    ++j;
            }
            else if (state & (ParseString | ParseChar))
            {
                const wchar_t quote = (state & ParseString) ? L'"' : L'\'';
                while (j < limit && text[j] != quote)
                    ++j;
            }
            else if (state & (ParseAltBlockComment | ParseBlockComment))
            {
                const SDelimiter& end = (state & ParseAltBlockComment) ? altBlockEnd : blockEnd;
                const wchar_t last = end.nLength > 0 ? FoldAsciiCase(end.pText[end.nLength - 1]) : 0;
                while (j < limit && (end.nLength == 0 || FoldAsciiCase(text[j]) != last))
                    ++j;
            }
            if (j > i)
            {
                i = j;
                continue;
            }
        }
        int next = i + 1;
        const wchar_t c = text[i];
        if (state & (ParseLineComment | ParseAltLineComment))
        {
            Append(i, TextColourComment);
            break;
        }
        if (state & (ParseString | ParseChar))
        {
            // A quote closes its literal unless an odd number of backslashes escapes it.
            const LineParseState literal = (state & ParseString) ? ParseString : ParseChar;
            if (c == (literal == ParseString ? L'"' : L'\'') && EvenBackslashesBefore(i))
            {
                state &= ~literal;
                pending = true;
                oneBack = false;
            }
        }
        else if (state & (ParseAltBlockComment | ParseBlockComment))
        {
            const bool alternative = (state & ParseAltBlockComment) != 0;
            if (EndsAt(alternative ? altBlockEnd : blockEnd, text, i))
            {
                state &= alternative ? ~ParseAltBlockComment : ~ParseBlockComment;
                pending = true;
                oneBack = false;
            }
        }
        else if (!chars.IsSpecial(c))
        {
            // No delimiter or quote here: inside a preprocessor line nothing happens, else
            // words and brackets.
            if (!(state & ParsePreprocessor))
                next = WordStep(i, c, pending, oneBack);
        }
        else if (const LineParseState comment = LineCommentEndingAt(i, lineComment, altLineComment))
        {
            const SDelimiter& delimiter = comment == ParseLineComment ? lineComment : altLineComment;
            int start = i - delimiter.nLength + 1;
            CloseWord(start);
            Append(start, TextColourComment);
            state |= comment;
            break;
        }
        else if (state & ParsePreprocessor)
        {
            // Inside a preprocessor line only comments start; the end delimiter is searched
            // from the next character on.
            if (EndsAt(blockStart, text, i))
            {
                Append(i - blockStart.nLength + 1, TextColourComment);
                state |= ParseBlockComment;
            }
            if (EndsAt(altBlockStart, text, i))
            {
                Append(i - altBlockStart.nLength + 1, TextColourComment);
                state |= ParseAltBlockComment;
            }
        }
        else if (!regExp && EndsAt(preprocessor, text, i))
        {
            int start = i - preprocessor.nLength + 1;
            CloseWord(start);
            Append(start, TextColourPreprocessor);
            state |= ParsePreprocessor;
        }
        else if (BeginsAt(altBlockStart, text, i, length))
        {
            CloseWord(i);
            Append(i, TextColourComment);
            state |= ParseAltBlockComment;
            next = i + altBlockStart.nLength;
        }
        else if (BeginsAt(blockStart, text, i, length))
        {
            CloseWord(i);
            Append(i, TextColourComment);
            state |= ParseBlockComment;
            next = i + blockStart.nLength;
        }
        else if (c == L'"' || c == L'\'')
        {
            CloseWord(i);
            Append(i, TextColourString);
            state |= c == L'"' ? ParseString : ParseChar;
        }
        else
        {
            next = WordStep(i, c, pending, oneBack);
        }
        i = next;
    }
    CloseWord(length);
    return state;
}

LineParseState CSyntaxColoring::ParseLine(LineParseState state, int nLine, int nRow, SColourRun* pRuns, int* pnCount,
                                          ISyntaxTextSource* pView)
{
    if (!pView)
        return 0;
    if (m_bRegExp && !m_bExpressionsCompiled)
        CompileExpressions();

    const bool wholeLine = nRow < 0;
    const wchar_t* text = wholeLine ? pView->GetLineText(nLine) : pView->GetRowText(nLine, nRow);
    int length = wholeLine ? pView->GetLineLength(nLine) : pView->GetRowLength(nLine, nRow);
    int rowStart = wholeLine ? 0 : pView->GetRowStart(nLine, nRow);
    if (!text || length < 0)
        length = 0;

    if (!text)
        text = L"";
    // Patterns see the row's line from its start, when the row lies inside the line's text.
    const wchar_t* context = text;
    if (!wholeLine && rowStart > 0)
    {
        const wchar_t* lineText = pView->GetLineText(nLine);
        if (lineText && lineText + rowStart == text)
            context = lineText;
    }
    // The patterns of one line share the work limit of one search over it; a row takes its
    // share of its line's.
    std::optional<CRegExBudget> budget;
    if (m_bRegExp && pRuns && pnCount)
        budget.emplace(GetPatternBudget(length, wholeLine ? length : pView->GetLineLength(nLine)));
    CLineParser parser(*this, pView, nLine, rowStart, context, text, length, pRuns, pnCount);
    state = parser.Run(state);
    if (budget)
        m_nPatternSteps += budget->Spent();

    // At the end of a line only multi-line comments carry over, unless a backslash continues
    // the line; between the rows of one line everything carries over.
    bool lineEnds = wholeLine || nRow >= pView->GetRowCount(nLine) - 1;
    if (lineEnds && (length == 0 || text[length - 1] != L'\\'))
        state &= ParseStateKeptAtLineEnd;
    return state;
}

std::ptrdiff_t CSyntaxColoring::GetPatternBudget(int nTextLength, int nLineLength) const
{
    const long long line = std::max(nLineLength, nTextLength);
    if (m_bPatternsGaveUp)
        return kRegExStepsPerChar * static_cast<std::ptrdiff_t>(nTextLength) + kRegExStepsPerChar * 1024;
    if (line <= 0)
        return RegExSearchBudget(0);
    const double share = static_cast<double>(nTextLength) / static_cast<double>(line);
    return static_cast<std::ptrdiff_t>(static_cast<double>(RegExSearchBudget(line)) * share) + kRegExStepsPerChar;
}

BOOL CSyntaxColoring::CanParseFromMarks() const
{
    // Patterns see the line from its start, and keyword correction must meet every word.
    return !m_bRegExp && !g_IntelliSenseOptions.m_bAutoCorrectKeywords;
}

int CSyntaxColoring::GetDelimiterReach() const
{
    int reach = 1;
    for (const CString* delimiter : {&m_strBlockCommentStart, &m_strBlockCommentEnd, &m_strAltBlockCommentStart,
                                     &m_strAltBlockCommentEnd, &m_strLineComment, &m_strAltLineComment, &m_strPreprocessor})
        reach = std::max(reach, delimiter->GetLength());
    return reach;
}

LineParseState CSyntaxColoring::ParseLineFrom(const SParseMark& from, int nStopAt, int nLine, SColourRun* pRuns,
                                              int* pnCount, ISyntaxTextSource* pView, SParseMarks* pMarks, BOOL* pbEnded)
{
    if (pbEnded)
        *pbEnded = TRUE;
    if (!pView || !CanParseFromMarks())
        return 0;
    const wchar_t* text = pView->GetLineText(nLine);
    int length = pView->GetLineLength(nLine);
    if (!text || length < 0)
    {
        text = L"";
        length = 0;
    }
    if (pMarks)
        pMarks->m_nReach = GetDelimiterReach();
    CLineParser parser(*this, pView, nLine, 0, text, text, length, pRuns, pnCount);
    parser.ResumeAt(from);
    parser.StopAt(nStopAt, pMarks);
    LineParseState state = parser.Run(from.m_state);
    if (!parser.Ended())
    {
        if (pbEnded)
            *pbEnded = FALSE;
        return state;
    }
    if (length == 0 || text[length - 1] != L'\\')
        state &= ParseStateKeptAtLineEnd;
    return state;
}

LineParseState CSyntaxColoring::ParseLine(CSyntaxColoring* pDefinition, LineParseState state, int nLine, int nRow,
                                          SColourRun* pRuns, int* pnCount, ISyntaxTextSource* pView)
{
    return pDefinition ? pDefinition->ParseLine(state, nLine, nRow, pRuns, pnCount, pView) : 0;
}
