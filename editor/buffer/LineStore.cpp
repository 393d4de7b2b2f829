/*
 * Holds the lines of a text as records grouped in blocks of up to kBlockLines, so that an edit
 * moves the records of a few blocks and not of the whole text. m_firstLine gives each block's
 * first line number and ends with one closing entry equal to m_count; lookups search it, and edits
 * that change block counts must bring it up to date afterwards. Texts lie in m_pool and find marks
 * in a table of their own, and the records refer to both. The line count, total length and mark
 * counts are running totals that each change adjusts.
 */
#include "editor/buffer/LineStore.h"

#include "core/TextFileRead.h"
#include "framework/base/Exception.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string>

namespace
{
// Turns std::bad_alloc into the MFC memory exception, so callers of the store meet the same
// exception type whichever allocation failed.
template <typename T>
std::unique_ptr<T> MakeOrThrow()
{
    try
    {
        return std::make_unique<T>();
    }
    catch (const std::bad_alloc&)
    {
        AfxThrowMemoryException();
    }
}
}

CLineStore::~CLineStore()
{
    Clear();
}

size_t CLineStore::FindBlock(int line) const
{
    return FindBlockFrom(line, m_lastBlock);
}

// Needs 0 <= line < m_count: a line equal to m_count would give an index past the last block. The
// hint may be stale, since it is checked against m_firstLine before use, and it is updated to the
// block found.
size_t CLineStore::FindBlockFrom(int line, size_t& hint) const
{
    const size_t cached = hint;
    if (cached < m_blocks.size() && m_firstLine[cached] <= line && line < m_firstLine[cached + 1])
        return cached;
    // Walking the lines in order steps from one block into the next, so that block is tried before
    // the binary search. The entry at cached + 2 exists because m_firstLine is one longer than
    // m_blocks.
    if (cached + 1 < m_blocks.size() && m_firstLine[cached + 1] <= line && line < m_firstLine[cached + 2])
        return hint = cached + 1;
    const auto it = std::upper_bound(m_firstLine.begin(), m_firstLine.end(), line);
    return hint = static_cast<size_t>(it - m_firstLine.begin()) - 1;
}

CLineStore::SLineInfo& CLineStore::GetLine(int line)
{
    if (line < 0 || line >= m_count)
        AfxThrowInvalidArgException();
    const size_t block = FindBlock(line);
    return m_blocks[block]->lines[line - m_firstLine[block]];
}

const CLineStore::SLineInfo& CLineStore::GetLine(int line) const
{
    // Shares the checked lookup above, which changes nothing but the m_lastBlock hint.
    return const_cast<CLineStore*>(this)->GetLine(line);
}

int CLineStore::GetLineTexts(int first, int count, SLineText* out) const
{
    return GetLineTexts(first, count, out, m_lastBlock);
}

// Fills out with pointers to the lines' own text, not copies, so they hold only until a line is
// changed or removed. Returns how many entries were filled: fewer than asked for near the end, 0
// for a range starting outside the text. A caller passing its own blockHint leaves m_lastBlock
// alone.
int CLineStore::GetLineTexts(int first, int count, SLineText* out, size_t& blockHint) const
{
    if (first < 0 || count <= 0 || first >= m_count)
        return 0;
    count = std::min(count, m_count - first);
    size_t block = FindBlockFrom(first, blockHint);
    int index = first - m_firstLine[block];
    for (int filled = 0; filled < count;)
    {
        const Block& lines = *m_blocks[block];
        // Only the first block is entered in its middle. If it has 10 lines and index is 8, a
        // count of 5 takes 2 lines here and 3 from the start of the next block.
        const int take = std::min(count - filled, lines.count - index);
        for (int i = 0; i < take; ++i)
            out[filled + i] = SLineText{lines.lines[index + i].m_pcLine, lines.lines[index + i].m_nLength};
        filled += take;
        ++block;
        index = 0;
    }
    return count;
}

// The record belongs to no block yet and no total includes it; InsertLines does the counting when
// it takes the record in. A null text or negative length gives an empty line.
CLineStore::SLineInfo CLineStore::MakeLine(const wchar_t* text, int length)
{
    if (!text || length < 0)
        length = 0;
    SLineInfo info;
    info.m_nMax = CLineTextPool::CapacityFor(length);
    info.m_pcLine = m_pool.Allocate(info.m_nMax);
    info.m_nLength = length;
    if (length > 0)
        std::memcpy(info.m_pcLine, text, static_cast<size_t>(length) * sizeof(wchar_t));
    return info;
}

// Like MakeLine, but the pool decides the capacity and writes it to m_nMax.
CLineStore::SLineInfo CLineStore::MakePackedLine(const wchar_t* text, int length)
{
    if (!text || length < 0)
        length = 0;
    SLineInfo info;
    info.m_pcLine = m_pool.AllocatePacked(length, info.m_nMax);
    info.m_nLength = length;
    if (length > 0)
        std::memcpy(info.m_pcLine, text, static_cast<size_t>(length) * sizeof(wchar_t));
    return info;
}

// Returns the slot behind the last line without counting it. The caller fills it and then raises
// the block's count, m_count and the closing m_firstLine entry. If filling fails, the slot stays
// uncounted and the next call hands it out again.
CLineStore::SLineInfo& CLineStore::NewLastLine()
{
    if (m_count == INT_MAX)
        AfxThrowMemoryException();
    if (m_blocks.empty() || m_blocks.back()->count == kBlockLines)
    {
        // Reserving first means neither push_back below can fail, which would leave the two
        // vectors out of step.
        ReserveBlocks(1);
        m_blocks.push_back(MakeOrThrow<Block>());
        // The old closing entry already equals m_count and so becomes the new block's first line;
        // this adds a new closing entry behind it.
        m_firstLine.push_back(m_count);
    }
    Block& block = *m_blocks.back();
    return block.lines[block.count];
}

void CLineStore::AppendLine(const wchar_t* text, int length, DWORD flags)
{
    SLineInfo& info = NewLastLine();
    // The counts go up only after this succeeds, so a failed allocation adds no line.
    info = MakePackedLine(text, length);
    info.m_dwFlags = flags;
    ++m_blocks.back()->count;
    ++m_count;
    m_firstLine.back() = m_count;
    m_totalLength += info.m_nLength;
    CountMarks(flags, 1);
}

BOOL CLineStore::AppendLineFrom(CTextFileRead& file)
{
    // Up to kMaxPacked characters go straight into the slab, which always has room for them
    // (a slab with less left is given up for a new one); a longer line goes on in room of its
    // own (AppendLongLineFrom).
    size_t room = 0;
    wchar_t* text = m_pool.PackedRoom(CLineTextPool::kMaxPacked, room);
    size_t length = 0;
    bool complete = false;
    // Nothing has been claimed from the pool yet, so returning here when there is no line to read
    // leaves the store unchanged.
    if (!file.ReadLineInto(text, std::min<size_t>(room, CLineTextPool::kMaxPacked + 1), length, complete))
        return FALSE;
    if (!complete)
    {
        AppendLongLineFrom(file, text, length);
        return TRUE;
    }
    SLineInfo& info = NewLastLine();
    // The slot may still hold an old record, since removing lines moves records down without
    // wiping those behind them. Its flags and find-mark index must not pass to the new line.
    info = SLineInfo();
    // The text already lies in the room PackedRoom gave, so it is claimed in place without a copy.
    // Nothing else may allocate from the pool in between.
    info.m_pcLine = m_pool.TakePacked(static_cast<int>(length), info.m_nMax);
    info.m_nLength = static_cast<int>(length);
    ++m_blocks.back()->count;
    ++m_count;
    m_firstLine.back() = m_count;
    m_totalLength += info.m_nLength;
    return TRUE;
}

// start points into packed room that was never claimed. Its characters are copied out, and from
// then on own and capacity must change together, because the handler below frees one by the other.
void CLineStore::AppendLongLineFrom(CTextFileRead& file, const wchar_t* start, size_t length)
{
    // The rest is decoded straight into a block of the line's own, which doubles as it fills
    // and is cut to the line's capacity at its end.
    int capacity = CLineTextPool::CapacityFor(4 * CLineTextPool::kMaxPacked);
    wchar_t* own = m_pool.Allocate(capacity);
    size_t have = length;
    std::memcpy(own, start, have * sizeof(wchar_t));
    try
    {
        for (bool complete = false; !complete;)
        {
            if (have == static_cast<size_t>(capacity))
            {
                // Keeps the doubling below from overflowing int.
                if (capacity > INT_MAX / 2)
                    AfxThrowMemoryException();
                const int grown = CLineTextPool::CapacityFor(2 * capacity);
                own = m_pool.ResizeLong(own, capacity, grown);
                capacity = grown;
            }
            // length is reused for the characters added by this call; have keeps the sum.
            file.ReadLineInto(own + have, static_cast<size_t>(capacity) - have, length, complete);
            have += length;
        }
        if (have <= static_cast<size_t>(CLineTextPool::kMaxPacked))
        {
            // It only filled the room exactly: packed like any short line.
            AppendLine(own, static_cast<int>(have));
            m_pool.Free(own, capacity);
            return;
        }
        // Doubling can leave much of the block unused, so it is cut down before the record takes
        // it over.
        const int needed = CLineTextPool::CapacityFor(static_cast<int>(have));
        if (needed != capacity)
        {
            own = m_pool.ResizeLong(own, capacity, needed);
            capacity = needed;
        }
        SLineInfo& info = NewLastLine();
        info = SLineInfo();
        info.m_pcLine = own;
        info.m_nMax = capacity;
        info.m_nLength = static_cast<int>(have);
    }
    catch (...)
    {
        m_pool.Free(own, capacity);
        throw;
    }
    // Outside the try block, since by now the record owns the text and the handler must no longer
    // free it.
    ++m_blocks.back()->count;
    ++m_count;
    m_firstLine.back() = m_count;
    m_totalLength += static_cast<long long>(have);
}

// Moves all lines of other to the end of this store and leaves other empty but usable. Blocks and
// pool memory change hands, so the records' text pointers stay as they are.
void CLineStore::AppendStore(CLineStore& other)
{
    if (&other == this || other.m_count == 0)
        return;
    if (other.m_count > INT_MAX - m_count)
        AfxThrowMemoryException();
    // A record's find-mark index refers to its own store's table, and here it would pick a wrong
    // list or none.
    other.ClearAllFindMarks();
    // A last block with room takes the first lines over, so that lines read in parts end up
    // in full blocks wherever they can.
    ReserveBlocks(other.m_blocks.size());
    m_pool.Adopt(other.m_pool);
    size_t from = 0;
    if (!m_blocks.empty() && m_blocks.back()->count + other.m_blocks[0]->count <= kBlockLines)
    {
        Block& last = *m_blocks.back();
        const Block& first = *other.m_blocks[0];
        std::memcpy(last.lines + last.count, first.lines, static_cast<size_t>(first.count) * sizeof(SLineInfo));
        last.count += first.count;
        from = 1;
    }
    for (size_t b = from; b < other.m_blocks.size(); ++b)
    {
        m_blocks.push_back(std::move(other.m_blocks[b]));
        // A placeholder that RenumberFrom(0) fills in once all blocks are in place.
        m_firstLine.push_back(0);
    }
    m_count += other.m_count;
    m_totalLength += other.m_totalLength;
    m_bookmarkedLines += other.m_bookmarkedLines;
    m_editMarkedLines += other.m_editMarkedLines;
    RenumberFrom(0);
    m_lastBlock = 0;
    // These entries are now null, apart from a first block whose records were copied, and that one
    // is freed here.
    other.m_blocks.clear();
    other.m_firstLine.assign(1, 0);
    other.m_count = 0;
    other.m_totalLength = 0;
    other.m_bookmarkedLines = 0;
    other.m_editMarkedLines = 0;
    other.m_lastBlock = 0;
}

// Gives back the text and marks but leaves the totals alone; FreeBlockLines subtracts the line
// before calling this.
void CLineStore::FreeLine(SLineInfo& info)
{
    DiscardFindMarks(info);
    m_pool.Free(info.m_pcLine, info.m_nMax);
    info = SLineInfo();
}

// The line must already be in the store, because m_totalLength grows with it.
void CLineStore::AppendText(SLineInfo& info, const wchar_t* text, int length)
{
    if (!text || length <= 0)
        return;
    // Tested by subtraction, since the sum itself could overflow.
    if (length > INT_MAX - info.m_nLength)
        AfxThrowMemoryException();
    const int newLength = info.m_nLength + length;
    if (newLength > info.m_nMax)
    {
        const int capacity = CLineTextPool::CapacityFor(newLength);
        wchar_t* grown = m_pool.Allocate(capacity);
        if (info.m_nLength > 0)
            std::memcpy(grown, info.m_pcLine, static_cast<size_t>(info.m_nLength) * sizeof(wchar_t));
        // The text may be a piece of this very line: its old room goes only once copied.
        std::memcpy(grown + info.m_nLength, text, static_cast<size_t>(length) * sizeof(wchar_t));
        m_pool.Free(info.m_pcLine, info.m_nMax);
        info.m_pcLine = grown;
        info.m_nMax = capacity;
        info.m_nLength = newLength;
        m_totalLength += length;
        return;
    }
    // memmove: the text may be a piece of this very line.
    std::memmove(info.m_pcLine + info.m_nLength, text, static_cast<size_t>(length) * sizeof(wchar_t));
    info.m_nLength = newLength;
    m_totalLength += length;
}

// Expects pos from 0 to m_nLength and a text outside this line: both paths below move or free the
// old characters before the text is copied in. Inserting "cd" at 2 in "abef" first moves "ef" from
// 2 to 4, then fills the gap.
void CLineStore::InsertText(SLineInfo& info, int pos, const wchar_t* text, int length)
{
    if (!text || length <= 0)
        return;
    if (length > INT_MAX - info.m_nLength)
        AfxThrowMemoryException();
    const int newLength = info.m_nLength + length;
    const size_t tail = static_cast<size_t>(info.m_nLength - pos) * sizeof(wchar_t);
    if (newLength > info.m_nMax)
    {
        const int capacity = CLineTextPool::CapacityFor(newLength);
        wchar_t* grown = m_pool.Allocate(capacity);
        std::memcpy(grown, info.m_pcLine, static_cast<size_t>(pos) * sizeof(wchar_t));
        std::memcpy(grown + pos + length, info.m_pcLine + pos, tail);
        m_pool.Free(info.m_pcLine, info.m_nMax);
        info.m_pcLine = grown;
        info.m_nMax = capacity;
    }
    else
    {
        // The old and new places of the tail can overlap, so this must be memmove.
        std::memmove(info.m_pcLine + pos + length, info.m_pcLine + pos, tail);
    }
    std::memcpy(info.m_pcLine + pos, text, static_cast<size_t>(length) * sizeof(wchar_t));
    info.m_nLength = newLength;
    m_totalLength += length;
}

// Rebuilds the entries after the given block, closing entry included, and relies on that block's
// own entry being right. From an entry of 0, counts of 100 and 150 give 100 and 250.
void CLineStore::RenumberFrom(size_t block)
{
    for (size_t i = block; i < m_blocks.size(); ++i)
        m_firstLine[i + 1] = m_firstLine[i] + m_blocks[i]->count;
}

// The new m_firstLine entry is only a 0, which is right for block 0 alone. Elsewhere the caller
// must renumber from an earlier block whose entry is right.
void CLineStore::InsertBlock(size_t at, std::unique_ptr<Block> block)
{
    // Callers reserve both vectors first, so neither insert allocates.
    m_firstLine.insert(m_firstLine.begin() + static_cast<std::ptrdiff_t>(at), 0);
    m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(at), std::move(block));
}

// Makes room for the blocks and the one extra m_firstLine entry. Capacity at least doubles when it
// grows, so adding blocks one by one does not copy the vectors each time.
void CLineStore::ReserveBlocks(size_t extra)
{
    try
    {
        const size_t needed = m_blocks.size() + extra;
        if (needed > m_blocks.capacity())
            m_blocks.reserve(std::max(needed, m_blocks.capacity() * 2));
        if (needed + 1 > m_firstLine.capacity())
            m_firstLine.reserve(std::max(needed + 1, m_firstLine.capacity() * 2));
    }
    catch (const std::bad_alloc&)
    {
        AfxThrowMemoryException();
    }
}

// With entries {0, 100, 250, 300}, removing block 1 leaves {0, 100, 300}. The following block
// rightly starts at 100, and the 300 waits for the caller to renumber.
void CLineStore::RemoveBlock(size_t at)
{
    // The removed block's first line is where the next block now starts; the next entry is
    // the one that goes (and may be stale while lines are being removed).
    m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(at));
    m_firstLine.erase(m_firstLine.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    m_lastBlock = 0;
}

// Each pair is a place and a number of empty lines. Places must not decrease and count lines in
// the result: with lines A B C, the pairs (1, 2) and (4, 1) give A, two empty lines, B, one empty
// line, C. A place beyond the end puts its lines at the end.
void CLineStore::InsertEmptyRuns(const std::vector<std::pair<int, int>>& runs)
{
    long long added = 0;
    int previous = 0;
    for (const auto& [at, count] : runs)
    {
        if (at < previous || count < 0)
            AfxThrowInvalidArgException();
        previous = at;
        added += count;
    }
    if (added == 0)
        return;
    if (added > INT_MAX - m_count)
        AfxThrowMemoryException();
    const int total = m_count + static_cast<int>(added);

    // The output runs ahead of the input by the empty lines put in so far, so the blocks it
    // fills are the input's, each taken once all its lines are copied out, plus at most one
    // more than the empty lines fill: only those are new memory, and they are allocated before
    // any record moves.
    const size_t blockCount = static_cast<size_t>((total + kBlockLines - 1) / kBlockLines);
    const size_t freshCount = std::min(blockCount, static_cast<size_t>((added + kBlockLines - 1) / kBlockLines) + 1);
    std::vector<std::unique_ptr<Block>> blocks;
    std::vector<std::unique_ptr<Block>> spare;
    std::vector<int> firstLine;
    try
    {
        blocks.reserve(blockCount);
        firstLine.reserve(blockCount + 1);
        // Room for every old block as well, so returning emptied blocks to spare below cannot
        // allocate while records are being moved.
        spare.reserve(m_blocks.size() + freshCount);
        for (size_t i = 0; i < freshCount; ++i)
            spare.push_back(std::make_unique<Block>());
    }
    catch (const std::bad_alloc&)
    {
        AfxThrowMemoryException();
    }
    const SLineInfo empty = MakePackedLine(nullptr, 0);

    // Records are written one after another into full blocks; a run goes in when the written
    // count reaches its place, the runs left over once every line is written at the end.
    int written = 0;
    const auto put = [&](const SLineInfo& info) {
        if (written % kBlockLines == 0)
        {
            blocks.push_back(std::move(spare.back()));
            spare.pop_back();
            blocks.back()->count = 0;
        }
        Block& block = *blocks.back();
        block.lines[block.count++] = info;
        ++written;
    };
    auto run = runs.begin();
    const auto putRunsDue = [&](bool atEnd) {
        for (; run != runs.end() && (atEnd || run->first <= written); ++run)
            for (int i = 0; i < run->second; ++i)
                put(empty);
    };
    for (std::unique_ptr<Block>& block : m_blocks)
    {
        for (int i = 0; i < block->count; ++i)
        {
            putRunsDue(false);
            put(block->lines[i]);
        }
        // Only now are all its records copied out, so put may overwrite the block.
        spare.push_back(std::move(block));
    }
    putRunsDue(true);

    // Every block but the last is full, so the first lines are plain multiples. The total length
    // needs no change, as only empty lines came in.
    for (size_t i = 0; i < blocks.size(); ++i)
        firstLine.push_back(static_cast<int>(i) * kBlockLines);
    firstLine.push_back(total);
    m_blocks = std::move(blocks);
    m_firstLine = std::move(firstLine);
    m_count = total;
    m_lastBlock = 0;
}

// Copies the records in as they are, so the store takes over their texts and the caller must not
// free them. Up to half a block of lines goes into one block, split if need be; more lines that do
// not fit take the path with new blocks at the end.
void CLineStore::InsertLines(int at, const SLineInfo* lines, int count)
{
    if (at < 0 || at > m_count)
        AfxThrowInvalidArgException();
    if (count <= 0)
        return;
    if (count > INT_MAX - m_count)
        AfxThrowMemoryException();
    long long addedLength = 0;
    int addedBookmarked = 0;
    int addedEditMarked = 0;
    for (int i = 0; i < count; ++i)
    {
        addedLength += lines[i].m_nLength;
        addedBookmarked += (lines[i].m_dwFlags & LineFlagBookmarkMask) ? 1 : 0;
        addedEditMarked += (lines[i].m_dwFlags & LineFlagEditMarkMask) ? 1 : 0;
    }

    if (m_blocks.empty())
    {
        ReserveBlocks(1);
        InsertBlock(0, MakeOrThrow<Block>());
    }
    size_t b;
    int offset;
    // FindBlock cannot place a line equal to m_count, so an insertion at the end picks the last
    // block directly.
    if (at == m_count)
    {
        b = m_blocks.size() - 1;
        offset = m_blocks[b]->count;
    }
    else
    {
        b = FindBlock(at);
        offset = at - m_firstLine[b];
    }

    const size_t recordBytes = sizeof(SLineInfo);
    Block* block = m_blocks[b].get();
    if (block->count + count > kBlockLines && count <= kBlockLines / 2 && at == m_count)
    {
        // Appending to a full last block: a new block follows it, so that lines added one by
        // one at the end fill whole blocks.
        ReserveBlocks(1);
        InsertBlock(b + 1, MakeOrThrow<Block>());
        ++b;
        offset = 0;
        block = m_blocks[b].get();
        RenumberFrom(b - 1);
    }
    if (block->count + count > kBlockLines && count <= kBlockLines / 2)
    {
        // A full block splits in halves; the new lines then fit the half they belong to.
        auto upper = MakeOrThrow<Block>();
        // Both allocations are done before any record moves, so a failure changes no line.
        ReserveBlocks(1);
        const int keep = block->count / 2;
        upper->count = block->count - keep;
        std::memcpy(upper->lines, block->lines + keep, static_cast<size_t>(upper->count) * recordBytes);
        block->count = keep;
        InsertBlock(b + 1, std::move(upper));
        RenumberFrom(b);
        // If a block held 100 lines, keep would be 50 and offset 70 would become 20 in the upper
        // half. An offset equal to keep stays in the lower half, at its end.
        if (offset > keep)
        {
            ++b;
            offset -= keep;
            block = m_blocks[b].get();
        }
    }

    if (block->count + count <= kBlockLines)
    {
        std::memmove(block->lines + offset + count, block->lines + offset,
                     static_cast<size_t>(block->count - offset) * recordBytes);
        std::memcpy(block->lines + offset, lines, static_cast<size_t>(count) * recordBytes);
        block->count += count;
        m_count += count;
        m_totalLength += addedLength;
        m_bookmarkedLines += addedBookmarked;
        m_editMarkedLines += addedEditMarked;
        // Every later block moves down by count, and the closing entry with them.
        for (size_t i = b + 1; i < m_firstLine.size(); ++i)
            m_firstLine[i] += count;
        return;
    }

    // Many lines: cut the block at the insertion point, top up its head, put the rest into
    // new full blocks and let the cut-off tail follow them. Every block is allocated before
    // anything moves, so a failure leaves the store as it was.
    const int tailCount = block->count - offset;
    const int room = kBlockLines - offset;
    const int rest = count - std::min(room, count);
    // If a block held 100 lines, inserting 230 at offset 30 of 80 would leave room for 70 and a
    // rest of 160: two blocks for the rest and one for the tail of 50.
    const size_t newBlocks = static_cast<size_t>((rest + kBlockLines - 1) / kBlockLines) + (tailCount > 0 ? 1 : 0);
    std::vector<std::unique_ptr<Block>> fresh;
    try
    {
        fresh.reserve(newBlocks);
        for (size_t i = 0; i < newBlocks; ++i)
            fresh.push_back(std::make_unique<Block>());
    }
    catch (const std::bad_alloc&)
    {
        AfxThrowMemoryException();
    }
    ReserveBlocks(newBlocks);

    size_t nextFresh = 0;
    std::unique_ptr<Block> tail;
    if (tailCount > 0)
    {
        // The tail must be copied away first, because topping up the head overwrites its place.
        tail = std::move(fresh[nextFresh++]);
        std::memcpy(tail->lines, block->lines + offset, static_cast<size_t>(tailCount) * recordBytes);
        tail->count = tailCount;
        block->count = offset;
    }
    int done = std::min(room, count);
    std::memcpy(block->lines + offset, lines, static_cast<size_t>(done) * recordBytes);
    block->count += done;
    size_t insertAt = b + 1;
    while (done < count)
    {
        std::unique_ptr<Block> next = std::move(fresh[nextFresh++]);
        const int take = std::min(kBlockLines, count - done);
        std::memcpy(next->lines, lines + done, static_cast<size_t>(take) * recordBytes);
        next->count = take;
        InsertBlock(insertAt++, std::move(next));
        done += take;
    }
    if (tail)
    {
        Block& previous = *m_blocks[insertAt - 1];
        // The tail joins the last new block if it fits, which avoids leaving two part-filled
        // neighbours; its own block is then freed.
        if (previous.count + tail->count <= kBlockLines)
        {
            std::memcpy(previous.lines + previous.count, tail->lines, static_cast<size_t>(tail->count) * recordBytes);
            previous.count += tail->count;
        }
        else
        {
            InsertBlock(insertAt, std::move(tail));
        }
    }
    m_count += count;
    m_totalLength += addedLength;
    m_bookmarkedLines += addedBookmarked;
    m_editMarkedLines += addedEditMarked;
    RenumberFrom(b);
}

// Counts lines, not marks: a line with several bits of one mask set still counts once.
void CLineStore::CountMarks(DWORD flags, int sign)
{
    if (flags & LineFlagBookmarkMask)
        m_bookmarkedLines += sign;
    if (flags & LineFlagEditMarkMask)
        m_editMarkedLines += sign;
}

// For lines already in the store. The old flags are uncounted before the new ones are counted, so
// setting the same flags again changes no total.
void CLineStore::SetFlags(SLineInfo& info, DWORD flags)
{
    CountMarks(info.m_dwFlags, -1);
    CountMarks(flags, 1);
    info.m_dwFlags = flags;
}

// Leaves blank records behind; the caller closes the gap and lowers the block's count. Length and
// flags are read first because FreeLine wipes the record.
void CLineStore::FreeBlockLines(Block& block, int from, int count)
{
    for (int i = from; i < from + count; ++i)
    {
        m_totalLength -= block.lines[i].m_nLength;
        CountMarks(block.lines[i].m_dwFlags, -1);
        FreeLine(block.lines[i]);
    }
}

void CLineStore::MergeWithNext(size_t b)
{
    // Neighbours merge while there is some room left, so the next insertion does not
    // split the merged block again at once.
    if (b + 1 >= m_blocks.size())
        return;
    Block& first = *m_blocks[b];
    Block& second = *m_blocks[b + 1];
    if (first.count + second.count > kBlockLines - kBlockLines / 8)
        return;
    std::memcpy(first.lines + first.count, second.lines, static_cast<size_t>(second.count) * sizeof(SLineInfo));
    first.count += second.count;
    RemoveBlock(b + 1);
    // RemoveBlock kept the second block's old start here, but this entry must now be the end of
    // the merged block. Entries {0, 40, 70} become {0, 40} and then {0, 70}.
    m_firstLine[b + 1] = m_firstLine[b] + first.count;
}

void CLineStore::RemoveLines(int at, int count)
{
    if (count <= 0)
        return;
    // Written as a subtraction so that at + count cannot overflow.
    if (at < 0 || at > m_count - count)
        AfxThrowInvalidArgException();
    size_t b = FindBlock(at);
    const size_t firstAffected = b;
    int offset = at - m_firstLine[b];
    int remaining = count;
    while (remaining > 0)
    {
        Block& block = *m_blocks[b];
        const int take = std::min(remaining, block.count - offset);
        FreeBlockLines(block, offset, take);
        std::memmove(block.lines + offset, block.lines + offset + take,
                     static_cast<size_t>(block.count - offset - take) * sizeof(SLineInfo));
        block.count -= take;
        remaining -= take;
        // Once an emptied block is gone the next one has its index, so b advances only past a
        // block that keeps lines. Block starts are stale during the loop and are not read until
        // renumbered.
        if (block.count == 0)
            RemoveBlock(b);
        else
            ++b;
        offset = 0;
    }
    m_count -= count;
    if (m_blocks.empty())
    {
        m_firstLine.assign(1, 0);
        return;
    }
    // If the removal reached the end, the first affected block may be gone, and the last one left
    // is used. Its start is still right, as no line before it was removed.
    const size_t renumberFrom = std::min(firstAffected, m_blocks.size() - 1);
    RenumberFrom(renumberFrom);
    // The blocks on either side of the removal may now be small enough to join.
    const size_t around = std::min(firstAffected, m_blocks.size() - 1);
    // The later pair goes first, since merging it leaves the index of the earlier pair unchanged.
    MergeWithNext(around);
    if (around > 0)
        MergeWithNext(around - 1);
}

void CLineStore::Clear()
{
    // The pool gives every text back at once; only the find-mark lists go one by one.
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_firstLine.assign(1, 0);
    m_firstLine.shrink_to_fit();
    m_count = 0;
    m_totalLength = 0;
    m_bookmarkedLines = 0;
    m_editMarkedLines = 0;
    m_lastBlock = 0;
    m_pool.Clear();
    m_findMarks.clear();
    m_findMarks.shrink_to_fit();
    m_freeFindMarkSlots.clear();
    m_freeFindMarkSlots.shrink_to_fit();
}

// m_nFindMarks is the table slot plus one, so that 0 can stand for no marks.
const CFindMarkList* CLineStore::GetFindMarks(const SLineInfo& info) const
{
    return info.m_nFindMarks ? m_findMarks[info.m_nFindMarks - 1].get() : nullptr;
}

// Creates the list on first use. The reference survives growth of the table, which holds pointers
// to the lists, but not the discarding of the line's marks.
CFindMarkList& CLineStore::FindMarksOf(SLineInfo& info)
{
    if (info.m_nFindMarks)
        return *m_findMarks[info.m_nFindMarks - 1];
    try
    {
        auto list = std::make_unique<CFindMarkList>();
        if (!m_freeFindMarkSlots.empty())
        {
            const DWORD slot = m_freeFindMarkSlots.back();
            m_findMarks[slot] = std::move(list);
            m_freeFindMarkSlots.pop_back();
            // Set last, so a failed allocation leaves the line without marks and not with an index
            // to nothing.
            info.m_nFindMarks = slot + 1;
        }
        else
        {
            m_findMarks.push_back(std::move(list));
            info.m_nFindMarks = static_cast<DWORD>(m_findMarks.size());
        }
    }
    catch (const std::bad_alloc&)
    {
        AfxThrowMemoryException();
    }
    return *m_findMarks[info.m_nFindMarks - 1];
}

void CLineStore::DiscardFindMarks(SLineInfo& info)
{
    if (!info.m_nFindMarks)
        return;
    const DWORD slot = info.m_nFindMarks - 1;
    info.m_nFindMarks = 0;
    // The slot is emptied but kept in the table, because erasing it would shift the indexes other
    // lines hold.
    m_findMarks[slot].reset();
    try
    {
        m_freeFindMarkSlots.push_back(slot);
    }
    catch (const std::bad_alloc&)
    {
        // The slot is merely not reused.
    }
}

void CLineStore::ClearAllFindMarks()
{
    if (m_findMarks.empty())
        return;
    for (auto& block : m_blocks)
        for (int i = 0; i < block->count; ++i)
            block->lines[i].m_nFindMarks = 0;
    m_findMarks.clear();
    // The free slots must go along with the table, or a later reuse would write past its end.
    m_freeFindMarkSlots.clear();
}

// Counts vectors by capacity, not by size, and skips the emptied slots of discarded mark lists.
size_t CLineStore::GetReservedBytes() const
{
    size_t bytes = m_pool.GetReservedBytes();
    bytes += m_blocks.capacity() * sizeof(m_blocks[0]) + m_firstLine.capacity() * sizeof(int);
    bytes += m_blocks.size() * sizeof(Block);
    bytes += m_findMarks.capacity() * sizeof(m_findMarks[0]);
    for (const auto& list : m_findMarks)
        if (list)
            bytes += sizeof(CFindMarkList) + list->capacity() * sizeof(LINEFINDMARK);
    return bytes;
}
