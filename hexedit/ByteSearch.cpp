#include "hexedit/ByteSearch.h"

#include "core/WordCharacters.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace
{
const UINT kSearchBlock = 0x1000;
IByteRegexSearch* g_pRegexSearch = nullptr;

struct SFoldTable
{
    std::array<BYTE, 256> map;
    SFoldTable()
    {
        for (int b = 0; b < 256; ++b)
            map[b] = static_cast<BYTE>(b >= 'a' && b <= 'z' ? b - 0x20 : b);
        // The accented lower-case letters of Latin-1 that the search folds.
        static const BYTE accented[] = {0xE0, 0xE1, 0xE4, 0xE8, 0xE9, 0xEB, 0xEC, 0xED,
                                        0xEF, 0xF1, 0xF2, 0xF3, 0xF6, 0xF9, 0xFA, 0xFC};
        for (BYTE b : accented)
            map[b] = static_cast<BYTE>(b - 0x20);
    }
};
const SFoldTable g_fold;

bool IsWordNeighbour(int b)
{
    return b >= 0 && IsWordByte(static_cast<BYTE>(b));
}

// Forward plain search of [from, rangeEnd); pattern already folded when the case is ignored.
BOOL FindBytesForward(CBinaryBuffer& buffer, const BYTE* pattern, UINT count, UINT from, UINT rangeEnd,
                      unsigned flags, UINT& matchStart)
{
    std::array<BYTE, kSearchBlock> scratch;
    bool fold = !(flags & SearchMatchCase);
    bool wholeWord = (flags & SearchWholeWord) != 0;
    UINT position = from;
    UINT remaining = rangeEnd > from ? rangeEnd - from : 0;
    while (remaining >= count)
    {
        UINT block = std::min(remaining, kSearchBlock);
        // The neighbours first: reading them may move the window under the block.
        int before = -1, after = -1;
        if (wholeWord)
        {
            before = position > from ? buffer.GetByte(position - 1) : -1;
            after = position + block < buffer.GetLength() ? buffer.GetByte(position + block) : -1;
        }
        const BYTE* data = buffer.GetData(position, block);
        if (!data || !block)
            return FALSE;
        if (fold)
        {
            for (UINT i = 0; i < block; ++i)
                scratch[i] = g_fold.map[data[i]];
            data = scratch.data();
        }
        UINT length = 0;
        int k = FindInBlock(data, block, pattern, count, flags, length, before, after);
        if (k >= 0)
        {
            matchStart = position + static_cast<UINT>(k);
            return TRUE;
        }
        // Consecutive blocks overlap by count - 1 bytes so that a match across them is found.
        UINT advance = block >= count ? block - (count - 1) : block;
        position += advance;
        remaining -= advance;
    }
    return FALSE;
}

// The last non-overlapping forward hit in [start, end).
BOOL FindLastBytes(CBinaryBuffer& buffer, const BYTE* pattern, UINT count, UINT start, UINT end,
                   unsigned flags, UINT& matchStart)
{
    BOOL found = FALSE;
    UINT hit = 0;
    while (FindBytesForward(buffer, pattern, count, start, end, flags, hit))
    {
        found = TRUE;
        matchStart = hit;
        start = hit + count;
    }
    return found;
}

BOOL FindPlain(CBinaryBuffer& buffer, const BYTE* text, UINT count, UINT from, UINT rangeStart, UINT rangeEnd,
               unsigned flags, BOOL wrap, UINT& matchStart, UINT& matchLength)
{
    if (!count)
        return FALSE;
    std::vector<BYTE> pattern(text, text + count);
    if (!(flags & SearchMatchCase))
        for (BYTE& b : pattern)
            b = g_fold.map[b];
    matchLength = count;
    if (!(flags & SearchBackward))
    {
        if (FindBytesForward(buffer, pattern.data(), count, from, rangeEnd, flags, matchStart))
            return TRUE;
        return wrap && from > 0 &&
               FindBytesForward(buffer, pattern.data(), count, rangeStart, rangeEnd, flags, matchStart);
    }
    flags &= ~SearchBackward;
    if (FindLastBytes(buffer, pattern.data(), count, rangeStart, from, flags, matchStart))
        return TRUE;
    return wrap && FindLastBytes(buffer, pattern.data(), count, from, rangeEnd, flags, matchStart);
}

BOOL FindRegex(CBinaryBuffer& buffer, const wchar_t* text, UINT count, UINT from, UINT rangeStart, UINT rangeEnd,
               unsigned flags, BOOL wrap, UINT& matchStart, UINT& matchLength)
{
    IByteRegexSearch* regex = GetByteRegexSearch();
    if (!regex || !regex->Compile(std::wstring(text, count), flags))
        return FALSE;
    auto at = [&buffer](UINT offset) { return CBinaryBufferIterator(&buffer, offset); };
    bool backward = (flags & SearchBackward) != 0;
    if (backward ? regex->Search(at(rangeStart), at(from), matchStart, matchLength)
                 : regex->Search(at(from), at(rangeEnd), matchStart, matchLength))
        return TRUE;
    if (!wrap)
        return FALSE;
    if (!backward)
        return from > 0 && regex->Search(at(rangeStart), at(rangeEnd), matchStart, matchLength);
    return from + 1 != buffer.GetLength() && regex->Search(at(rangeStart), at(rangeEnd), matchStart, matchLength);
}
}

void SetByteRegexSearch(IByteRegexSearch* search)
{
    g_pRegexSearch = search;
}

IByteRegexSearch* GetByteRegexSearch()
{
    return g_pRegexSearch ? g_pRegexSearch : GetDefaultByteRegexSearch();
}

BYTE FoldByteCase(BYTE b)
{
    return g_fold.map[b];
}

int FindInBlock(const BYTE* block, UINT blockLength, const BYTE* pattern, UINT count, unsigned flags,
                UINT& matchLength, int byteBefore, int byteAfter)
{
    matchLength = count;
    if (!count || blockLength < count)
        return -1;
    const BYTE* last = block + (blockLength - count);
    for (const BYTE* p = block; p <= last; ++p)
    {
        p = static_cast<const BYTE*>(memchr(p, pattern[0], static_cast<size_t>(last - p) + 1));
        if (!p)
            return -1;
        if (memcmp(p + 1, pattern + 1, count - 1) != 0)
            continue;
        if (flags & SearchWholeWord)
        {
            int before = p > block ? p[-1] : byteBefore;
            int after = p + count < block + blockLength ? p[count] : byteAfter;
            if (IsWordNeighbour(before) || IsWordNeighbour(after))
                continue;
        }
        return static_cast<int>(p - block);
    }
    return -1;
}

BOOL FindData(CBinaryBuffer* buffer, const void* text, UINT count, UINT from, unsigned flags,
              UINT& matchStart, UINT& matchLength)
{
    if (!buffer)
        return FALSE;
    return FindInRange(buffer, text, count, from, 0, buffer->GetLength(), flags, FALSE, matchStart, matchLength);
}

BOOL FindInRange(CBinaryBuffer* buffer, const void* text, UINT count, UINT from, UINT rangeStart,
                 UINT rangeEnd, unsigned flags, BOOL wrap, UINT& matchStart, UINT& matchLength)
{
    if (!buffer || !text)
        return FALSE;
    // Offsets outside the data name its end; the start position lies within the range.
    rangeEnd = std::min(rangeEnd, buffer->GetLength());
    rangeStart = std::min(rangeStart, rangeEnd);
    from = std::min(std::max(from, rangeStart), rangeEnd);
    if (flags & SearchRegExp)
        return FindRegex(*buffer, static_cast<const wchar_t*>(text), count, from, rangeStart, rangeEnd, flags, wrap,
                         matchStart, matchLength);
    return FindPlain(*buffer, static_cast<const BYTE*>(text), count, from, rangeStart, rangeEnd, flags, wrap,
                     matchStart, matchLength);
}
