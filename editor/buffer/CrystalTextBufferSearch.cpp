// Finding text in the buffer: plain text line by line, regular expressions through the
// program-wide expression helper running over the buffer in place.
#include "editor/buffer/CrystalTextBuffer.h"

#include "editor/search/PlainTextMatcher.h"
#include "editor/search/RegExHelper.h"
#include "editor/search/SearchFlag.h"
#include "editor/buffer/TextBufferIterator.h"
#include "editor/buffer/TextRegExHelper.h"

#include <algorithm>
#include <cwchar>

namespace
{
bool SamePoint(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

bool IsBefore(POINT a, POINT b)
{
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

void Report(POINT begin, POINT end, POINT* foundBegin, POINT* foundEnd)
{
    *foundBegin = begin;
    if (foundEnd)
        *foundEnd = end;
}
}

BOOL CCrystalTextBuffer::FindText(const wchar_t* text, POINT start, POINT blockBegin, POINT blockEnd,
                                  DWORD searchFlags, BOOL wrap, POINT* foundBegin, POINT* foundEnd)
{
    if (!foundBegin)
        return FALSE;
    if (SamePoint(blockBegin, blockEnd))
        return FALSE;
    if (IsBefore(start, blockBegin))
        start = blockBegin;
    if (!text)
        text = L"";
    if (searchFlags & SearchRegExp)
        return FindRegExp(text, start, blockEnd, searchFlags, wrap, foundBegin, foundEnd);
    return FindPlain(text, start, blockBegin, blockEnd, searchFlags, wrap, foundBegin, foundEnd);
}

BOOL CCrystalTextBuffer::FindPlain(const wchar_t* text, POINT start, POINT blockBegin, POINT blockEnd,
                                   DWORD searchFlags, BOOL wrap, POINT* foundBegin, POINT* foundEnd)
{
    const CPlainTextMatcher matcher(text, static_cast<int>(std::wcslen(text)), searchFlags);
    const int length = matcher.GetPatternLength();

    if (!(searchFlags & SearchBackward))
    {
        // Each pass runs from its start position through the line of the block's end; an
        // occurrence on that line counts when it starts before the block's end.
        POINT from = start;
        for (int pass = 0; pass < 2; ++pass)
        {
            for (int y = from.y; y <= blockEnd.y; ++y)
            {
                const SLineInfo& info = m_lines.GetLine(y);
                const int x = y == from.y ? static_cast<int>(std::max<LONG>(from.x, 0)) : 0;
                if (x > info.m_nLength)
                    continue;
                const int found = matcher.FindFirst(info.m_pcLine + x, info.m_nLength - x);
                if (found < 0)
                    continue;
                const int foundX = x + found;
                if (y == blockEnd.y && foundX >= blockEnd.x)
                    break;
                Report(POINT{foundX, y}, POINT{foundX + length, y}, foundBegin, foundEnd);
                return TRUE;
            }
            if (!wrap)
                break;
            from = blockBegin;
        }
        return FALSE;
    }

    // Backward: the last occurrence in the part of each line before the position.
    POINT from = start;
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int y = from.y; y >= 0; --y)
        {
            const SLineInfo& info = m_lines.GetLine(y);
            const int x = y == from.y ? static_cast<int>(std::min<LONG>(std::max<LONG>(from.x, 0), info.m_nLength)) : info.m_nLength;
            const int found = matcher.FindLast(info.m_pcLine, x);
            if (found >= 0)
            {
                Report(POINT{found, y}, POINT{found + length, y}, foundBegin, foundEnd);
                return TRUE;
            }
        }
        if (!wrap)
            break;
        const int last = GetLineCount() - 1;
        from = POINT{GetLineLength(last), last};
    }
    return FALSE;
}

BOOL CCrystalTextBuffer::FindRegExp(const wchar_t* text, POINT start, POINT blockEnd, DWORD searchFlags, BOOL wrap,
                                    POINT* foundBegin, POINT* foundEnd)
{
    CRegExHelper<CTextBufferIterator>& expression = GetTextRegExHelper();
    if (!expression.Compile(text, searchFlags))
        return FALSE;
    // Positions must name lines of the buffer; characters are kept within their line.
    start.x = std::min(std::max(start.x, 0L), static_cast<LONG>(GetLineLength(start.y)));
    BOOL found = FALSE;
    if (!(searchFlags & SearchBackward))
    {
        blockEnd.x = std::min(std::max(blockEnd.x, 0L), static_cast<LONG>(GetLineLength(blockEnd.y)));
        // An empty or reversed range would send the engine past the end of the text.
        if (IsBefore(start, blockEnd))
            found = expression.Search(CTextBufferIterator(this, start), CTextBufferIterator(this, blockEnd));
    }
    else
    {
        found = expression.Search(CTextBufferIterator(this, POINT{0, 0}), CTextBufferIterator(this, start));
    }

    if (found)
    {
        // A match that begins on line-end characters begins at the end of that line; one
        // that takes in a line end ends at the start of the next line.
        POINT begin = expression.GetMatchBegin().GetPosition();
        POINT end = expression.GetMatchEnd().GetPosition();
        if (begin.x > GetLineLength(begin.y))
            begin.x = GetLineLength(begin.y);
        if (end.x > GetLineLength(end.y))
            end = POINT{0, end.y + 1};
        Report(begin, end, foundBegin, foundEnd);
        return TRUE;
    }

    if ((searchFlags & SearchBackward) && wrap)
    {
        if (GetLineCount() == 1 && GetLineLength(0) == 0)
            return FALSE;
        const int last = GetLineCount() - 1;
        const POINT textEnd{GetLineLength(last), last};
        return FindText(text, textEnd, POINT{0, 0}, textEnd, searchFlags, FALSE, foundBegin, foundEnd);
    }
    return FALSE;
}
