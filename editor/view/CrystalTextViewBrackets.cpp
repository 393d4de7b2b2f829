// CCrystalTextView: the bracket that matches the one before the caret. Pairs are ( ), [ ] and
// { }; double quotes and apostrophes on a line hide the brackets between them. The drawing
// highlights both brackets.
#include "editor/view/CrystalTextView.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/view/BracketIndex.h"

namespace
{
// The partner of a bracket, and whether the bracket opens; 0 for other characters.
wchar_t PartnerOf(wchar_t c, bool& opens)
{
    opens = c == L'(' || c == L'[' || c == L'{';
    switch (c)
    {
    case L'(':
        return L')';
    case L'[':
        return L']';
    case L'{':
        return L'}';
    case L')':
        return L'(';
    case L']':
        return L'[';
    case L'}':
        return L'{';
    default:
        return 0;
    }
}

// Odd counts of double quotes and apostrophes met so far on a line.
struct SQuoteParity
{
    bool doubleQuote = false;
    bool apostrophe = false;

    void Toggle(wchar_t c)
    {
        if (c == L'"')
            doubleQuote = !doubleQuote;
        else if (c == L'\'')
            apostrophe = !apostrophe;
    }
    bool Outside() const { return !doubleQuote && !apostrophe; }
};

// The walk from a bracket towards its partner: brackets of the same kind outside quotes nest.
struct SBracketWalk
{
    wchar_t bracket;
    wchar_t partner;
    int depth = 0;

    // TRUE when c is the partner; quotes on the line so far are in quotes.
    bool IsPartner(wchar_t c, SQuoteParity& quotes)
    {
        if (c == bracket && quotes.Outside())
        {
            ++depth;
        }
        else if (c == partner && quotes.Outside())
        {
            if (depth == 0)
                return true;
            --depth;
        }
        else
        {
            quotes.Toggle(c);
        }
        return false;
    }
};
}

CPoint CCrystalTextView::FindMatchingBracket(const CPoint& caret)
{
    const CPoint none(0, -1);
    const wchar_t* text = GetLineText(caret.y);
    const int bracketAt = caret.x - 1;
    bool opens = false;
    const wchar_t bracket = text[bracketAt];
    const wchar_t partner = PartnerOf(bracket, opens);
    if (!partner)
        return none;
    // A bracket after an odd number of quotes on its line is quoted: it has no partner.
    SQuoteParity before;
    for (int i = 0; i < bracketAt; ++i)
        before.Toggle(text[i]);
    if (!before.Outside())
        return none;

    SBracketWalk walk{bracket, partner};
    const int lineCount = GetLineCount();
    // The caret's line from the bracket on; whole lines after it (before it) are looked up in
    // the bracket index first, which passes over blocks of lines that cannot hold the partner.
    if (opens)
    {
        for (int x = caret.x; x < GetLineLength(caret.y); ++x)
            if (walk.IsPartner(text[x], before))
                return CPoint(x, caret.y);
    }
    else
    {
        SQuoteParity quotes;
        for (int x = GetLineLength(caret.y) - 1; x > bracketAt - 1; --x)
            quotes.Toggle(text[x]);
        for (int x = bracketAt - 1; x >= 0; --x)
            if (walk.IsPartner(text[x], quotes))
                return CPoint(x, caret.y);
    }
    CBracketIndex& index = GetBracketIndex();
    const auto lineText = [this](int line) {
        return SBracketLineText{GetLineText(line), GetLineLength(line)};
    };
    const int line = index.FindLine(lineText, CBracketIndex::PairOf(bracket), opens, caret.y + (opens ? 1 : -1), walk.depth);
    if (line < 0 || line >= lineCount)
        return none;
    // The partner is on that line: walk it as the caret's line was walked.
    const wchar_t* chars = GetLineText(line);
    const int length = GetLineLength(line);
    SQuoteParity quotes;
    if (opens)
    {
        for (int x = 0; x < length; ++x)
            if (walk.IsPartner(chars[x], quotes))
                return CPoint(x, line);
    }
    else
    {
        for (int x = length - 1; x >= 0; --x)
            if (walk.IsPartner(chars[x], quotes))
                return CPoint(x, line);
    }
    return none;
}

CBracketIndex& CCrystalTextView::GetBracketIndex()
{
    const int count = m_pTextBuffer ? m_pTextBuffer->GetLineCount() : 0;
    if (!m_pBracketIndex)
        m_pBracketIndex = std::make_unique<CBracketIndex>();
    if (m_pBracketIndex->GetCount() != count)
        m_pBracketIndex->Reset(count);
    return *m_pBracketIndex;
}

void CCrystalTextView::HighlightMatchingBracket()
{
    if (!m_colors[STextColors::HighlightBrackets])
        return;
    const CPoint oldMatch = m_ptMatchBracket;
    const int lineCount = m_pTextBuffer ? GetLineCount() : 0;

    // The caret as a character index (it holds a visual column in column selection); y = -1
    // when no search can run.
    CPoint caret(0, -1);
    if (m_ptCaret.y >= 0 && m_ptCaret.y < lineCount)
    {
        caret = m_ptCaret;
        if (IsColumnSelection())
            caret.x = m_ptCaret.x > GetLineDisplayWidth(m_ptCaret.y) ? -1 : ColumnToCharPos(m_ptCaret);
        if (caret.x <= 0 || caret.x > GetLineLength(caret.y) || !m_bHasFocus ||
            !m_colors[STextColors::SyntaxHighlighting])
            caret.y = -1;
    }

    if (caret.y < 0)
    {
        m_ptMatchBracket = CPoint(0, -1);
        m_ptMatchBracketChars = CPoint(0, -1);
        m_ptBracketSearchedAt = CPoint(0, -1);
    }
    else
    {
        // The same caret over the same text needs no new search, and nothing changes (also
        // not when the drawing has dropped the match since).
        if (caret == m_ptBracketSearchedAt && !m_bMatchBracketInColumns == !m_bColumnMode)
            return;
        if (caret != m_ptBracketSearchedAt)
        {
            m_ptMatchBracketChars = FindMatchingBracket(caret);
            m_ptBracketSearchedAt = caret;
        }
        // In column mode the match is kept as a visual column.
        m_ptMatchBracket = m_ptMatchBracketChars;
        if (m_bColumnMode && m_ptMatchBracket.y >= 0)
            m_ptMatchBracket = CharPosToColumn(m_ptMatchBracket);
        m_bMatchBracketInColumns = m_bColumnMode;
    }

    // Repaint where the highlight changes (also when it moves within one line). The
    // refreshes are no change of the text: the search made for this caret stays valid.
    if (m_ptMatchBracket == oldMatch)
        return;
    const CPoint searchedAt = m_ptBracketSearchedAt;
    const int refreshed = m_ptMatchBracket.y >= 0 ? static_cast<int>(m_ptMatchBracket.y) : static_cast<int>(oldMatch.y);
    if (refreshed >= 0 && refreshed < lineCount)
        OnBufferChanged(nullptr, nullptr, UpdateSingleLine, refreshed);
    if (oldMatch.y >= 0 && oldMatch.y != refreshed && oldMatch.y < lineCount)
        OnBufferChanged(nullptr, nullptr, UpdateSingleLine, oldMatch.y);
    m_ptBracketSearchedAt = searchedAt;
}
