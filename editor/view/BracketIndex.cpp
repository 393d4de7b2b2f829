#include "editor/view/BracketIndex.h"

#include <algorithm>

int CBracketIndex::PairOf(wchar_t c)
{
    switch (c)
    {
    case L'(':
    case L')':
        return 0;
    case L'[':
    case L']':
        return 1;
    case L'{':
    case L'}':
        return 2;
    default:
        return -1;
    }
}

namespace
{
// +1 for a bracket that deepens the walk in its direction, -1 for one that closes it, 0 else.
int StepOf(wchar_t c, bool forward)
{
    const bool opens = c == L'(' || c == L'[' || c == L'{';
    return opens == forward ? 1 : -1;
}

// The characters a walk looks at: quotes and brackets; every other one leaves it as it was.
constexpr bool IsQuoteOrBracket(wchar_t c)
{
    return c == L'"' || c == L'\'' || c == L'(' || c == L')' || c == L'[' || c == L']' || c == L'{' || c == L'}';
}

struct SQuoteOrBracketTable
{
    bool table[128] = {};
    constexpr SQuoteOrBracketTable()
    {
        for (int c = 0; c < 128; ++c)
            table[c] = IsQuoteOrBracket(static_cast<wchar_t>(c));
    }
};
constexpr SQuoteOrBracketTable kQuoteOrBracket;

// Measures the line in one direction; answers whether both kinds of quote came in even
// numbers (then quotes hide the same brackets walking either way).
bool MeasureOneWay(const wchar_t* text, int length, bool forward, int net[3], int low[3])
{
    for (int k = 0; k < 3; ++k)
        net[k] = low[k] = 0;
    // A quote toggles whether the brackets after it (before it, walking backwards) are quoted;
    // a bracket counts only outside both kinds of quote, as the walk counts it.
    bool doubleQuote = false;
    bool apostrophe = false;
    for (int n = 0; n < length; ++n)
    {
        const wchar_t c = text[forward ? n : length - 1 - n];
        if (c >= 128 || !kQuoteOrBracket.table[c])
            continue;
        if (c == L'"')
        {
            doubleQuote = !doubleQuote;
            continue;
        }
        if (c == L'\'')
        {
            apostrophe = !apostrophe;
            continue;
        }
        if (doubleQuote || apostrophe)
            continue;
        const int pair = CBracketIndex::PairOf(c);
        net[pair] += StepOf(c, forward);
        low[pair] = std::min(low[pair], net[pair]);
    }
    return !doubleQuote && !apostrophe;
}
}

void MeasureBracketLine(const wchar_t* text, int length, bool forward, int net[3], int low[3])
{
    MeasureOneWay(text, length, forward, net, low);
}

void CBracketIndex::LineChanged(int line)
{
    if (line >= 0 && line < m_blocks.GetCount())
        m_blocks.Edit(line);
}

void CBracketIndex::LinesMoved(int at, int added, int removed, int first, int last)
{
    m_blocks.Erase(at, removed);
    m_blocks.Insert(at, added);
    for (int line = std::max(0, first); line <= last && line < m_blocks.GetCount(); ++line)
        m_blocks.Edit(line);
}

const SBracketBlockFigures& CBracketIndex::Figures(const LineText& lineText, int block)
{
    SBracketBlockFigures& figures = m_blocks.EditBlockSummary(block);
    if (figures.known)
        return figures;
    figures = SBracketBlockFigures();
    const int first = m_blocks.GetBlockFirst(block);
    const int size = m_blocks.GetBlockSize(block);
    // One pass over the lines: forward figures are added line after line; the backward walk
    // meets the lines in the other order, so each line is put in front of the lines before it.
    int net[3];
    int low[3];
    int backNet[3];
    int backLow[3];
    for (int i = 0; i < size; ++i)
    {
        const SBracketLineText line = lineText(first + i);
        if (MeasureOneWay(line.text, line.length, true, net, low))
        {
            // Quotes hide the same brackets both ways: walking back each step is reversed,
            // and the lowest depth is reached where the forward walk was lowest.
            for (int k = 0; k < 3; ++k)
            {
                backNet[k] = -net[k];
                backLow[k] = low[k] - net[k];
            }
        }
        else
        {
            MeasureOneWay(line.text, line.length, false, backNet, backLow);
        }
        for (int k = 0; k < 3; ++k)
        {
            figures.forward.low[k] = std::min(figures.forward.low[k], figures.forward.net[k] + low[k]);
            figures.forward.net[k] += net[k];
            figures.backward.low[k] = std::min(backLow[k], backNet[k] + figures.backward.low[k]);
            figures.backward.net[k] += backNet[k];
        }
    }
    figures.known = true;
    return figures;
}

int CBracketIndex::FindLine(const LineText& lineText, int pair, bool forward, int line, int& depth)
{
    const int count = m_blocks.GetCount();
    int net[3];
    int low[3];
    while (line >= 0 && line < count)
    {
        const int block = m_blocks.GetBlockOf(line);
        const int first = m_blocks.GetBlockFirst(block);
        const int last = first + m_blocks.GetBlockSize(block) - 1;
        if (line == (forward ? first : last))
        {
            // A whole block the walk passes through without meeting its partner.
            const SBracketBlockFigures& figures = Figures(lineText, block);
            const SBracketBlockFigures::SDirection& direction = forward ? figures.forward : figures.backward;
            if (depth + direction.low[pair] >= 0)
            {
                depth += direction.net[pair];
                line = forward ? last + 1 : first - 1;
                continue;
            }
        }
        const SBracketLineText text = lineText(line);
        MeasureBracketLine(text.text, text.length, forward, net, low);
        if (depth + low[pair] < 0)
            return line;
        depth += net[pair];
        line += forward ? 1 : -1;
    }
    return -1;
}
