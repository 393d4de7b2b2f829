// Searching the bytes of a CBinaryBuffer: plain byte strings (optionally case-folded and
// whole-word) read through the buffer's window in 4 KB blocks, and regular expressions run
// by the regular-expression adapter over CBinaryBufferIterator. The hexadecimal view's find
// commands call these with its buffer.
// The regular-expression adapter is reached through IByteRegexSearch; by default it is the
// program's own, over the shared regular-expression helper.
// User-interface thread only. Failures (no buffer, invalid expression, read error) are
// reported as "not found"; read errors have already been shown by the buffer.
#pragma once

#include "hexedit/BinaryBufferIterator.h"
#include "editor/search/SearchFlag.h"
#include "framework/base/String.h"

#include <string>

class IByteRegexSearch
{
public:
    virtual ~IByteRegexSearch() = default;
    // Compiles the pattern with SearchFlag bits (match case, whole word, backward); FALSE for
    // an invalid expression.
    virtual BOOL Compile(const std::wstring& pattern, unsigned flags) = 0;
    // A match in [begin, end): the first, or with SearchBackward among the compiled flags the
    // last one that starts before end. Its data offset and length on success.
    virtual BOOL Search(const CBinaryBufferIterator& begin, const CBinaryBufferIterator& end,
                        UINT& matchStart, UINT& matchLength) = 0;
    // Why the last search found nothing: 0 no reason (nothing there), 1 an invalid
    // expression, 2 the expression was too complex and the search stopped.
    virtual int GetLastFailure() const { return 0; }
    // The replace text formatted against the last match ($0, $1 ...); unchanged without one.
    virtual CString FormatReplacement(const CString& replace) const { return replace; }
};

// Installs another adapter (nullptr goes back to the program's own, which runs the shared
// regular-expression helper over the byte iterator).
void SetByteRegexSearch(IByteRegexSearch* search);
IByteRegexSearch* GetByteRegexSearch();
IByteRegexSearch* GetDefaultByteRegexSearch();

// The upper-case form a search without SearchMatchCase compares.
BYTE FoldByteCase(BYTE b);

// The offset in block of the first match of pattern (count bytes), or -1. Without
// SearchMatchCase the pattern is given folded (FoldByteCase) and the block's bytes match it
// when they fold to it. With SearchWholeWord a match must not touch word bytes on either
// side; byteBefore and byteAfter are the data bytes around the block (-1 where the searched
// data begins or ends).
int FindInBlock(const BYTE* block, UINT blockLength, const BYTE* pattern, UINT count, unsigned flags,
                UINT& matchLength, int byteBefore = -1, int byteAfter = -1);

// Searches the whole data from `from`: FindInRange over [0, length) without wrap.
BOOL FindData(CBinaryBuffer* buffer, const void* text, UINT count, UINT from, unsigned flags,
              UINT& matchStart, UINT& matchLength);
// Searches [rangeStart, rangeEnd) from `from`, backward with SearchBackward, wrapping
// around once when asked. With SearchRegExp, text is a wide pattern of count characters;
// otherwise it is count bytes to find.
BOOL FindInRange(CBinaryBuffer* buffer, const void* text, UINT count, UINT from, UINT rangeStart,
                 UINT rangeEnd, unsigned flags, BOOL wrap, UINT& matchStart, UINT& matchLength);
