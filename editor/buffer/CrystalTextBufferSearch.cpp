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
#include <memory>
#include <string>

namespace
{
// Lines are read this many at a time.
constexpr int kLineBatch = 256;

// The matcher of the last plain search, kept while its text and flags stay the same, so that
// a run of searches for one text (find next, Find All, Replace All, counts) builds it once.
const CPlainTextMatcher& PlainMatcherFor(const wchar_t* text, DWORD searchFlags)
{
    struct SCache
    {
        std::wstring text;
        DWORD flags = 0;
        std::unique_ptr<CPlainTextMatcher> matcher;
    };
    thread_local SCache cache;
    const DWORD flags = searchFlags & (SearchMatchCase | SearchWholeWord);
    if (!cache.matcher || cache.flags != flags || cache.text != text)
    {
        cache.text = text;
        cache.flags = flags;
        cache.matcher = std::make_unique<CPlainTextMatcher>(text, static_cast<int>(cache.text.size()), flags);
    }
    return *cache.matcher;
}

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
    const CPlainTextMatcher& matcher = PlainMatcherFor(text, searchFlags);
    const int length = matcher.GetPatternLength();

    if (!(searchFlags & SearchBackward))
    {
        // Each pass runs from its start position through the line of the block's end; an
        // occurrence on that line counts when it starts before the block's end.
        POINT from = start;
        for (int pass = 0; pass < 2; ++pass)
        {
            POINT found{};
            const int result = FindPlainForward(matcher, from, blockEnd, found);
            if (result > 0)
            {
                Report(found, POINT{found.x + length, found.y}, foundBegin, foundEnd);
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

int CCrystalTextBuffer::FindPlainForward(const CPlainTextMatcher& matcher, POINT from, POINT blockEnd,
                                         POINT& found) const
{
    SLineText batch[kLineBatch];
    for (int y = from.y; y <= blockEnd.y;)
    {
        const int wanted = std::min(kLineBatch, static_cast<int>(blockEnd.y) - y + 1);
        const int count = m_lines.GetLineTexts(y, wanted, batch);
        if (count < wanted)
            m_lines.GetLine(y + count); // a line outside the buffer: the usual exception
        for (int i = 0; i < count; ++i, ++y)
        {
            const SLineText& line = batch[i];
            const int x = y == from.y ? static_cast<int>(std::max<LONG>(from.x, 0)) : 0;
            if (x > line.length)
                continue;
            const int at = matcher.FindFirst(line.text + x, line.length - x);
            if (at < 0)
                continue;
            const int foundX = x + at;
            if (y == blockEnd.y && foundX >= blockEnd.x)
                return -1;
            found = POINT{foundX, y};
            return 1;
        }
    }
    return 0;
}

int CCrystalTextBuffer::FindAllText(const wchar_t* text, POINT start, POINT blockEnd, DWORD searchFlags,
                                    const std::function<bool(POINT, POINT)>& found)
{
    if (!text)
        text = L"";
    searchFlags &= ~DWORD(SearchBackward);
    int count = 0;
    if (!(searchFlags & SearchRegExp) && *text)
    {
        // One matcher and one walk over the lines for all of them (a copy: found may search).
        const CPlainTextMatcher matcher = PlainMatcherFor(text, searchFlags);
        const int length = matcher.GetPatternLength();
        POINT from = start;
        POINT at{};
        while (!SamePoint(from, blockEnd) && FindPlainForward(matcher, from, blockEnd, at) > 0)
        {
            ++count;
            const POINT end{at.x + length, at.y};
            if (!found(at, end))
                break;
            from = end;
        }
        return count;
    }
    if (searchFlags & SearchRegExp)
    {
        // An expression that stays on a line is searched in one walk over the lines, each step
        // with the budget of a call; others call by call below.
        CRegExHelper<CTextBufferIterator>& expression = GetTextRegExHelper();
        if (!*text || !expression.Compile(text, searchFlags))
            return 0;
        if (expression.CanSearchAllByLines())
        {
            start.x = std::min(std::max(start.x, 0L), static_cast<LONG>(GetLineLength(start.y)));
            blockEnd.x = std::min(std::max(blockEnd.x, 0L), static_cast<LONG>(GetLineLength(blockEnd.y)));
            if (!IsBefore(start, blockEnd))
                return 0;
            return expression.SearchAllByLines(CTextBufferIterator(this, start), CTextBufferIterator(this, blockEnd),
                                               found);
        }
    }
    // The empty text and expressions that may take in a line end search call by call, as the
    // find commands do.
    POINT from = start;
    POINT begin{};
    POINT end{};
    while (FindText(text, from, POINT{0, 0}, blockEnd, searchFlags, FALSE, &begin, &end))
    {
        ++count;
        if (!found(begin, end))
            break;
        // Past an empty occurrence by one character.
        const POINT next = SamePoint(begin, end) ? POINT{end.x + 1, end.y} : end;
        if (!IsBefore(from, next))
            break;
        from = next;
    }
    return count;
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
