#include "hexedit/ByteSearch.h"

#include "core/WordCharacters.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace
{
// A forward search reads its first block through the buffer's window, as small as a find next
// that stops close by needs; the blocks after it are read straight into a block of the
// search's own, each four times the one before up to the largest.
const UINT kSearchBlock = 0x1000;
const UINT kLargestSearchBlock = 0x100000;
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

// The bytes that fold to the pattern byte b: b itself and, when the case is ignored, those
// the fold table maps to it (at most two in all).
struct SByteProbe
{
    __m128i first;
    __m128i second;

    SByteProbe(BYTE b, bool fold)
    {
        BYTE other = b;
        if (fold)
            for (int x = 0; x < 256; ++x)
                if (g_fold.map[x] == b && x != b)
                    other = static_cast<BYTE>(x);
        first = _mm_set1_epi8(static_cast<char>(b));
        second = _mm_set1_epi8(static_cast<char>(other));
    }
    unsigned Test(const BYTE* p) const
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, first), _mm_cmpeq_epi8(bytes, second))));
    }
};

// The place in the pattern whose byte is looked for: the last of the rarer bytes of text and
// data (not a blank, zero, 0xFF or a frequent lower-case letter), so that runs of common
// bytes give few candidates.
UINT AnchorOf(const BYTE* pattern, UINT count)
{
    static const char common[] = " \0\xFF\r\n\teationsrlhdETAOINSRLHD0";
    UINT anchor = count - 1;
    for (UINT i = count; i-- > 0;)
    {
        if (!std::memchr(common, pattern[i], sizeof(common) - 1))
            return i;
    }
    return anchor;
}

// FindInBlock's scan. Fold: the block holds the data as it is and a byte matches a pattern
// byte when it folds to it; otherwise both are compared as they are.
template <bool Fold>
int ScanBlock(const BYTE* block, UINT blockLength, const BYTE* pattern, UINT count, unsigned flags, int byteBefore,
              int byteAfter)
{
    if (!count || blockLength < count)
        return -1;
    const UINT lastStart = blockLength - count;
    const UINT anchor = AnchorOf(pattern, count);
    const auto equals = [pattern, count](const BYTE* p) {
        for (UINT i = 0; i < count; ++i)
            if ((Fold ? g_fold.map[p[i]] : p[i]) != pattern[i])
                return false;
        return true;
    };
    const auto counts = [&](UINT start) {
        const BYTE* p = block + start;
        if (!equals(p))
            return false;
        if (flags & SearchWholeWord)
        {
            const int before = start > 0 ? p[-1] : byteBefore;
            const int after = start + count < blockLength ? p[count] : byteAfter;
            if (IsWordNeighbour(before) || IsWordNeighbour(after))
                return false;
        }
        return true;
    };
    UINT start = 0;
    if (lastStart >= 16)
    {
        // Sixteen starts at a time: the anchor byte and the first byte must both be there.
        const SByteProbe anchorProbe(pattern[anchor], Fold);
        const SByteProbe firstProbe(pattern[0], Fold);
        for (; start + 16 <= lastStart + 1; start += 16)
        {
            unsigned bits = anchorProbe.Test(block + start + anchor) & firstProbe.Test(block + start);
            while (bits != 0)
            {
                const UINT candidate = start + static_cast<UINT>(__builtin_ctz(bits));
                if (counts(candidate))
                    return static_cast<int>(candidate);
                bits &= bits - 1;
            }
        }
    }
    for (; start <= lastStart; ++start)
        if (counts(start))
            return static_cast<int>(start);
    return -1;
}

// Forward plain search of [from, rangeEnd); pattern already folded when the case is ignored.
BOOL FindBytesForward(CBinaryBuffer& buffer, const BYTE* pattern, UINT count, UINT from, UINT rangeEnd,
                      unsigned flags, UINT& matchStart)
{
    const bool fold = !(flags & SearchMatchCase);
    const bool wholeWord = (flags & SearchWholeWord) != 0;
    std::vector<BYTE> own; // the search's own block, once the window's first block is passed
    UINT blockSize = kSearchBlock;
    UINT position = from;
    UINT remaining = rangeEnd > from ? rangeEnd - from : 0;
    while (remaining >= count)
    {
        UINT block = std::min(remaining, blockSize);
        // The neighbours first: reading them may move the window under the block.
        int before = -1, after = -1;
        if (wholeWord)
        {
            before = position > from ? buffer.GetByte(position - 1) : -1;
            after = position + block < buffer.GetLength() ? buffer.GetByte(position + block) : -1;
        }
        const BYTE* data = nullptr;
        if (blockSize == kSearchBlock)
        {
            data = buffer.GetData(position, block);
        }
        else
        {
            own.resize(blockSize);
            block = buffer.ReadData(position, block, own.data());
            data = own.data();
        }
        if (!data || !block)
            return FALSE;
        int k = fold ? ScanBlock<true>(data, block, pattern, count, flags, before, after)
                     : ScanBlock<false>(data, block, pattern, count, flags, before, after);
        if (k >= 0)
        {
            matchStart = position + static_cast<UINT>(k);
            return TRUE;
        }
        // Consecutive blocks overlap by count - 1 bytes so that a match across them is found.
        UINT advance = block >= count ? block - (count - 1) : block;
        position += advance;
        remaining -= advance;
        blockSize = std::min(blockSize * 4, std::max(kLargestSearchBlock, count * 2));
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
    if (flags & SearchMatchCase)
        return ScanBlock<false>(block, blockLength, pattern, count, flags, byteBefore, byteAfter);
    return ScanBlock<true>(block, blockLength, pattern, count, flags, byteBefore, byteAfter);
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
