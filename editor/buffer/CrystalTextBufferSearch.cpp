// Finding text in the buffer: plain text line by line, regular expressions through the
// program-wide expression helper running over the buffer in place.
#include "editor/buffer/CrystalTextBuffer.h"

#include "editor/search/ParallelSearch.h"
#include "editor/search/PlainTextMatcher.h"
#include "editor/search/RegExHelper.h"
#include "editor/search/SearchFlag.h"
#include "editor/buffer/TextBufferIterator.h"
#include "editor/buffer/TextRegExHelper.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <memory>
#include <string>

namespace
{
// Lines are read this many at a time, the first time fewer.
constexpr int kLineBatch = 256;
constexpr int kFirstLineBatch = 8;
// Ranges a search on several threads cuts for each of them.
constexpr int kRangesPerWorker = 4;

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

// How many threads a search of the lines first..last is worth.
int SearchWorkersFor(const CCrystalTextBuffer& buffer, int first, int last)
{
    const int lines = buffer.GetLineCount();
    if (lines <= 0 || first < 0 || last < first || last >= lines)
        return 1;
    const long long characters = buffer.GetTextLength() * (static_cast<long long>(last) - first + 1) / lines;
    return SearchWorkerCount(characters);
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

namespace
{
// A search meets the whole text: the rest of a loading file is read first, and a block that
// ended where the arrived text ended now ends at the end of the file.
void FinishLoadingFor(CCrystalTextBuffer& buffer, POINT& blockEnd)
{
    if (!buffer.IsLoading())
        return;
    const int last = buffer.GetLineCount() - 1;
    const bool atEnd = blockEnd.y > last || (blockEnd.y == last && blockEnd.x >= buffer.GetLineLength(last));
    buffer.FinishLoading();
    if (atEnd)
    {
        blockEnd.y = buffer.GetLineCount() - 1;
        blockEnd.x = buffer.GetLineLength(blockEnd.y);
    }
}
}

BOOL CCrystalTextBuffer::FindText(const wchar_t* text, POINT start, POINT blockBegin, POINT blockEnd,
                                  DWORD searchFlags, BOOL wrap, POINT* foundBegin, POINT* foundEnd)
{
    FinishLoadingFor(*this, blockEnd);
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
    // The first batch is small: a find next that stops on an early line reads few lines.
    SLineText batch[kLineBatch];
    const int m = matcher.GetPatternLength();
    int batchSize = kFirstLineBatch;
    for (int y = from.y; y <= blockEnd.y; batchSize = kLineBatch)
    {
        const int wanted = std::min(batchSize, static_cast<int>(blockEnd.y) - y + 1);
        const int count = m_lines.GetLineTexts(y, wanted, batch);
        if (count < wanted)
            m_lines.GetLine(y + count); // a line outside the buffer: the usual exception
        // The searched part of each line: from the start position on its line.
        const int firstLine = y;
        if (firstLine == from.y)
        {
            const int x = static_cast<int>(std::max<LONG>(from.x, 0));
            if (x > batch[0].length)
                batch[0].length = -1; // passed over
            else
                batch[0].text += x, batch[0].length -= x;
        }
        for (int i = 0; i < count;)
        {
            // Lines whose texts follow one another in memory (a loaded file keeps them so)
            // are scanned as one text; each place found is judged against its own line.
            int j = i + 1;
            while (j < count && batch[j - 1].length >= 0 && batch[j - 1].text + batch[j - 1].length == batch[j].text)
                ++j;
            int at = -1;
            int line = i;
            if (batch[i].length < 0)
            {
                ++i;
                continue;
            }
            if (j - i == 1 || m == 0)
            {
                at = matcher.FindFirst(batch[i].text, batch[i].length);
            }
            else
            {
                const wchar_t* const base = batch[i].text;
                const int length = static_cast<int>(batch[j - 1].text + batch[j - 1].length - base);
                for (int place = 0; (place = matcher.FindCandidate(base, length, place)) >= 0; ++place)
                {
                    const wchar_t* p = base + place;
                    while (line + 1 < j && batch[line + 1].text <= p)
                        ++line;
                    const int x = static_cast<int>(p - batch[line].text);
                    if (x + m > batch[line].length)
                        continue; // reaches into the next line
                    if (matcher.IsWholeWord() && !matcher.IsWholeWordAt(batch[line].text, batch[line].length, x))
                        continue;
                    at = x;
                    break;
                }
            }
            if (at < 0)
            {
                i = j;
                continue;
            }
            const int foundY = firstLine + line;
            const int foundX = at + (foundY == from.y ? static_cast<int>(std::max<LONG>(from.x, 0)) : 0);
            if (foundY == blockEnd.y && foundX >= blockEnd.x)
                return -1;
            found = POINT{foundX, foundY};
            return 1;
        }
        y += count;
    }
    return 0;
}

int CCrystalTextBuffer::FindAllPlain(CPlainTextMatcher matcher, POINT start, POINT blockEnd,
                                     const std::function<bool(POINT, POINT)>& found) const
{
    const int workers = SearchWorkersFor(*this, start.y, blockEnd.y);
    if (workers < 2)
        return FindAllPlainInRange(matcher, start, blockEnd, found);
    // Each range's places are found on a thread of its own, then handed on in order. An
    // occurrence lies on one line, and the whole-word rule looks no further than its line: a
    // range that starts at a line's start finds what the walk through the lines before finds.
    // A few ranges for each thread: the first ones are handed on while the last are searched.
    const std::vector<int> starts = SplitSearchLines(start.y, blockEnd.y, workers * kRangesPerWorker);
    const int ranges = static_cast<int>(starts.size()) - 1;
    CRangeLists<POINT> places(static_cast<size_t>(ranges));
    const int m = matcher.GetPatternLength();
    int count = 0;
    RunSearchWorkersInOrder(ranges, workers, [&](int k) {
        const POINT from = k == 0 ? start : POINT{0, starts[k]};
        const POINT to = k + 1 == ranges ? blockEnd : POINT{LONG_MAX, starts[k + 1] - 1};
        std::vector<POINT> out = places.Take(static_cast<size_t>(k));
        FindAllPlainInRange(matcher, from, to, [&out](POINT begin, POINT) {
            out.push_back(begin);
            return true;
        });
        places.Give(static_cast<size_t>(k), std::move(out));
    }, [&](int k) {
        for (const POINT begin : places[static_cast<size_t>(k)])
        {
            ++count;
            if (!found(begin, POINT{begin.x + m, begin.y}))
                return false;
        }
        return true;
    });
    return count;
}

template <class Found>
int CCrystalTextBuffer::FindAllPlainInRange(const CPlainTextMatcher& matcher, POINT start, POINT blockEnd,
                                            const Found& found) const
{
    // One walk over the lines for all of them. Each search after a match starts where the
    // match ended: on that line the text before it is not looked at (whole words). The lines
    // are read through a block index of the walk's own: walks run on several threads at once.
    const int m = matcher.GetPatternLength();
    const int x0 = static_cast<int>(std::max<LONG>(start.x, 0));
    int count = 0;
    SLineText batch[kLineBatch];
    size_t block = 0;
    for (int y = start.y; y <= blockEnd.y;)
    {
        const int wanted = std::min(kLineBatch, static_cast<int>(blockEnd.y) - y + 1);
        const int lines = m_lines.GetLineTexts(y, wanted, batch, block);
        if (lines < wanted)
            m_lines.GetLine(y + lines); // a line outside the buffer: the usual exception
        if (y == start.y)
        {
            if (x0 > batch[0].length)
                batch[0].length = -1; // passed over
            else
                batch[0].text += x0, batch[0].length -= x0;
        }
        for (int i = 0; i < lines;)
        {
            if (batch[i].length < 0)
            {
                ++i;
                continue;
            }
            // Lines whose texts follow one another in memory are scanned as one text; each
            // place found is judged against its own line.
            int j = i + 1;
            while (j < lines && batch[j - 1].text + batch[j - 1].length == batch[j].text)
                ++j;
            const wchar_t* const base = batch[i].text;
            const int length = static_cast<int>(batch[j - 1].text + batch[j - 1].length - base);
            int line = i;
            int lineFrom = 0; // where the searched text of `line` starts
            bool stop = false;
            matcher.ForEachCandidate(base, length, 0, [&](int place) {
                const wchar_t* p = base + place;
                while (line + 1 < j && batch[line + 1].text <= p)
                    ++line, lineFrom = 0;
                const int x = static_cast<int>(p - batch[line].text);
                if (x + m > batch[line].length ||
                    (matcher.IsWholeWord() &&
                     !matcher.IsWholeWordAt(batch[line].text + lineFrom, batch[line].length - lineFrom, x - lineFrom)))
                    return place + 1;
                const int foundY = y + line;
                const int foundX = x + (foundY == start.y ? x0 : 0);
                stop = foundY == blockEnd.y && foundX >= blockEnd.x;
                if (stop)
                    return -1;
                ++count;
                stop = !found(POINT{foundX, foundY}, POINT{foundX + m, foundY});
                if (stop)
                    return -1;
                lineFrom = x + m;
                return place + m;
            });
            if (stop)
                return count;
            i = j;
        }
        y += lines;
    }
    return count;
}

int CCrystalTextBuffer::FindAllText(const wchar_t* text, POINT start, POINT blockEnd, DWORD searchFlags,
                                    const std::function<bool(POINT, POINT)>& found)
{
    FinishLoadingFor(*this, blockEnd);
    if (!text)
        text = L"";
    searchFlags &= ~DWORD(SearchBackward);
    int count = 0;
    if (!(searchFlags & SearchRegExp) && *text)
        return FindAllPlain(PlainMatcherFor(text, searchFlags), start, blockEnd, found);
    if (searchFlags & SearchRegExp)
    {
        // An expression that stays on a line is searched in one walk over the lines (of a long
        // text on several threads, range by range), each step with the budget of a call;
        // others call by call below.
        CRegExHelper<CTextBufferIterator>& expression = GetTextRegExHelper();
        if (!*text || !expression.Compile(text, searchFlags))
            return 0;
        if (expression.CanSearchAllByLines())
        {
            start.x = std::min(std::max(start.x, 0L), static_cast<LONG>(GetLineLength(start.y)));
            blockEnd.x = std::min(std::max(blockEnd.x, 0L), static_cast<LONG>(GetLineLength(blockEnd.y)));
            if (!IsBefore(start, blockEnd))
                return 0;
            // An expression that is a string of characters as typed finds that string's
            // occurrences: the plain walk finds them without the engine. Whole words are left
            // to the expression's own rule; a plain occurrence may run past blockEnd, a match
            // may not (and none after it could end before blockEnd). The last match handed on
            // becomes the expression's last match, as on its own road.
            const std::wstring literal = (searchFlags & SearchWholeWord) ? std::wstring() : expression.GetExactAsciiLiteral();
            if (!literal.empty())
            {
                bool pastEnd = false;
                POINT last{-1, -1};
                int count = FindAllPlain(PlainMatcherFor(literal.c_str(), SearchMatchCase), start, blockEnd,
                                         [&](POINT begin, POINT end) {
                                             pastEnd = end.y == blockEnd.y && end.x > blockEnd.x;
                                             if (pastEnd)
                                                 return false;
                                             last = begin;
                                             return found(begin, end);
                                         });
                if (pastEnd)
                    --count;
                if (last.y >= 0)
                    expression.Search(CTextBufferIterator(this, last), CTextBufferIterator(this, blockEnd));
                return count;
            }
            return expression.SearchAllByLinesOnWorkers(CTextBufferIterator(this, start),
                                                        CTextBufferIterator(this, blockEnd),
                                                        SearchWorkersFor(*this, start.y, blockEnd.y), found);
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
