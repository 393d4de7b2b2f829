// The lines of one text buffer: a sequence of line records, each owning its characters (kept
// whole at any length), its flag word and, once marked, a list of find marks.
//
// Records live in blocks of up to kBlockLines with a directory of first-line numbers, so
// that inserting or removing lines anywhere moves at most one block's records plus one
// integer per block, instead of the whole array. Reading a line is a directory lookup that
// is answered from the last block used when lines are visited in order. Texts come from a
// CLineTextPool, so a short line costs its 24-byte record and its slot's slack. Lines that
// arrive in bulk (loading, a large paste) fill whole blocks and have their texts packed
// without slack (AppendLine, MakePackedLine); the directories grow geometrically.
//
// Owned by CCrystalTextBuffer; not thread-safe, except that several threads may read line
// texts through GetLineTexts with a block hint of their own while none writes. A line index
// outside 0..count-1 raises the framework's invalid-argument exception; memory exhaustion its
// memory exception. Pointers to line texts stay valid until that line's text changes or the
// line is removed.
#pragma once

#include "editor/buffer/LineTextPool.h"
#include "editor/buffer/TextBufferTypes.h"

#include <memory>
#include <utility>
#include <vector>

class CTextFileRead;

class CLineStore
{
public:
    struct SLineInfo
    {
        wchar_t* m_pcLine = nullptr; // not NUL-terminated, no line-end characters
        int m_nLength = 0;
        int m_nMax = 0;              // characters allocated
        DWORD m_dwFlags = 0;         // LineFlag bits; written through SetFlags (which counts them)
        DWORD m_nFindMarks = 0;      // 1 + index of the line's find-mark list; 0 for none
    };

    CLineStore() = default;
    ~CLineStore();
    CLineStore(const CLineStore&) = delete;
    CLineStore& operator=(const CLineStore&) = delete;

    int GetCount() const { return m_count; }
    // Characters of all lines together, line ends not counted.
    long long GetTotalLength() const { return m_totalLength; }
    SLineInfo& GetLine(int line);
    const SLineInfo& GetLine(int line) const;

    // The texts of up to count lines from line first, block by block; how many were filled
    // (fewer only at the end of the store).
    int GetLineTexts(int first, int count, SLineText* out) const;
    // The same through a block index the caller keeps (start it at 0) instead of the store's
    // own cache: several threads may read the lines this way at once while none writes.
    int GetLineTexts(int first, int count, SLineText* out, size_t& blockHint) const;

    // A record owning a copy of the text, not yet part of the store. Pass it to InsertLines,
    // or give it back with FreeLine.
    SLineInfo MakeLine(const wchar_t* text, int length);
    // The same with the text packed after the one packed before, without room to grow: for
    // lines that arrive in bulk.
    SLineInfo MakePackedLine(const wchar_t* text, int length);
    void FreeLine(SLineInfo& info);

    // Appends a line made from the text (packed) with the flags: the last block fills up to
    // capacity before a new one starts.
    void AppendLine(const wchar_t* text, int length, DWORD flags = 0);
    // Appends the file's next line as AppendLine would, the reader decoding it straight into
    // the packed slab; FALSE when the file has no line left. The reader's errors pass through.
    BOOL AppendLineFrom(CTextFileRead& file);

    // Moves every line of other after the last line of this store, texts and flags as they
    // are (other is left empty): for lines read apart, for instance on another thread. Its
    // find marks are dropped.
    void AppendStore(CLineStore& other);

    // Puts count records before line at (at == GetCount() appends); the store owns them.
    void InsertLines(int at, const SLineInfo* lines, int count);
    // Puts empty lines in at many places in one pass over the store: runs[i] is (where, how
    // many), where counted in the store as it is once the earlier runs are in, in rising
    // order; a where past the end appends. Every block comes out full but the last. All
    // blocks are allocated before any record moves, so a failure leaves the store as it was.
    void InsertEmptyRuns(const std::vector<std::pair<int, int>>& runs);
    // Removes and frees count lines from line at.
    void RemoveLines(int at, int count);
    // Frees every line and find mark.
    void Clear();

    // Text changes of a line of the store.
    void AppendText(SLineInfo& info, const wchar_t* text, int length);
    // Puts characters into the line before character pos; the text must not be a piece of
    // this line.
    void InsertText(SLineInfo& info, int pos, const wchar_t* text, int length);
    void Truncate(SLineInfo& info, int length)
    {
        m_totalLength -= info.m_nLength - length;
        info.m_nLength = length;
    }

    // The flag word of a line of the store. The store counts the lines that carry a bookmark
    // bit and those that carry an edit mark, so that views learn whether any line is marked
    // without reading the lines.
    void SetFlags(SLineInfo& info, DWORD flags);
    int GetBookmarkedLineCount() const { return m_bookmarkedLines; }
    int GetEditMarkedLineCount() const { return m_editMarkedLines; }

    // Find marks of one line.
    const CFindMarkList* GetFindMarks(const SLineInfo& info) const;
    CFindMarkList& FindMarksOf(SLineInfo& info); // created on first use
    void DiscardFindMarks(SLineInfo& info);
    void ClearAllFindMarks();

    // Bytes the store has taken from the heap (records, directory, texts, find marks).
    size_t GetReservedBytes() const;

private:
    static constexpr int kBlockLines = 1024;
    struct Block
    {
        // The records are not cleared when a block is made: each is written before it is read
        // (only lines[0, count) hold lines), and a loaded file makes thousands of blocks.
        Block() {}
        int count = 0;
        union
        {
            SLineInfo lines[kBlockLines];
        };
    };

    // Appends the file's line whose first length characters (start, in the packed slab's
    // room) did not end it, reading the rest into room of the line's own.
    void AppendLongLineFrom(CTextFileRead& file, const wchar_t* start, size_t length);
    // The record of a new line at the end of the store, in a block with room.
    SLineInfo& NewLastLine();
    // The block holding line, found through the cache or a binary search.
    size_t FindBlock(int line) const;
    // The same from a hint of the caller's (updated) instead of the cache.
    size_t FindBlockFrom(int line, size_t& hint) const;
    void RenumberFrom(size_t block);
    void InsertBlock(size_t at, std::unique_ptr<Block> block);
    // Room in both directories for extra more blocks, grown geometrically.
    void ReserveBlocks(size_t extra);
    void RemoveBlock(size_t at);
    void MergeWithNext(size_t block);
    void FreeBlockLines(Block& block, int from, int count);
    // Adds (sign 1) or takes away (sign -1) the line's share of the marked-line counts.
    void CountMarks(DWORD flags, int sign);

    std::vector<std::unique_ptr<Block>> m_blocks;
    std::vector<int> m_firstLine{0}; // first line of each block, then the line count
    int m_count = 0;
    long long m_totalLength = 0;
    int m_bookmarkedLines = 0;
    int m_editMarkedLines = 0;
    mutable size_t m_lastBlock = 0;
    CLineTextPool m_pool;
    std::vector<std::unique_ptr<CFindMarkList>> m_findMarks;
    std::vector<DWORD> m_freeFindMarkSlots;
};
