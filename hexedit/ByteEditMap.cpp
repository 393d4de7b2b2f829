/*
 * Keeps edited data as an ordered list of runs grouped in chunks, and answers reads and queries by
 * walking them. Insert, Erase and Replace go through Transact, which runs InsertRaw and EraseRaw
 * and restores chunks and length if they throw. Those two cut runs at the ends of the edit with
 * SplitAt, change whole runs, then let JoinRuns merge neighbours that carry on. Copy, Read and the
 * queries share ForEachRun, which finds its first run with Locate. A run's start counts within its
 * chunk, so an edit renumbers the chunks it touches and leaves later ones alone.
 */
#include "hexedit/ByteEditMap.h"

#include "framework/base/File.h"

#include <algorithm>
#include <cstring>

namespace
{
const size_t kMaxRunsPerChunk = 512;
ByteFaultHook g_faultHook = nullptr;
}

void SetByteFaultHook(ByteFaultHook hook)
{
    g_faultHook = hook;
}

void CheckByteFault(ByteFaultPoint point)
{
    if (g_faultHook)
        g_faultHook(point);
}

void ReadRuns(CFile* file, const CByteRuns& runs, BYTE* out)
{
    // A temporary map lays the runs end to end from offset 0, whatever their start fields say, so
    // that Read can do the work. The caller's buffer must hold the sum of their lengths.
    CByteEditMap map;
    map.Insert(0, runs);
    const UINT length = map.GetLength();
    if (map.Read(file, 0, length, out, nullptr) != length)
        AfxThrowFileException(CFileException::endOfFile, -1, file ? file->GetFilePath() : CString());
}

// Saves the chunks from the one holding from through the one holding to. The latter is included
// even when to is just past an erased range, because the split there may cut into it.
template <typename F>
void CByteEditMap::Transact(UINT from, ULONGLONG to, F mutate)
{
    size_t first = 0, last = 0;
    if (!m_chunks.empty())
    {
        first = Locate(std::min(from, m_length)).chunk;
        last = Locate(static_cast<UINT>(std::min<ULONGLONG>(to, m_length))).chunk + 1;
    }
    // Everything that can fail before the map changes: the copies, and room for the chunks
    // an edit may add, so that putting the copies back cannot fail.
    std::vector<SChunk> saved(m_chunks.begin() + static_cast<std::ptrdiff_t>(first),
                              m_chunks.begin() + static_cast<std::ptrdiff_t>(last));
    m_chunks.reserve(m_chunks.size() + 4);
    // The edit may add or remove chunks, so a rollback finds the end of the touched stretch by
    // counting the chunks behind it. With 10 chunks, first 3 and last 5, tail is 5; if the edit
    // left 11, chunks 3 to 5 go and the two saved ones return.
    const size_t tail = m_chunks.size() - last;
    const UINT length = m_length;
    try
    {
        mutate();
    }
    catch (...)
    {
        const size_t end = m_chunks.size() - tail;
        m_chunks.erase(m_chunks.begin() + static_cast<std::ptrdiff_t>(first),
                       m_chunks.begin() + static_cast<std::ptrdiff_t>(end));
        m_chunks.insert(m_chunks.begin() + static_cast<std::ptrdiff_t>(first), std::make_move_iterator(saved.begin()),
                        std::make_move_iterator(saved.end()));
        m_length = length;
        throw;
    }
}

SByteRun MakeMemoryRun(std::shared_ptr<const std::vector<BYTE>> bytes, BYTE attribute)
{
    SByteRun run;
    run.kind = SByteRun::kMemory;
    run.attribute = attribute;
    // Bytes that show no attribute still count as an edit, so GetEditFlags reports them. The
    // pointer must not be null, and the length is taken before the pointer is moved away.
    run.edit = attribute ? attribute : 0x02;
    run.length = static_cast<UINT>(bytes->size());
    run.bytes = std::move(bytes);
    return run;
}

void CByteEditMap::ResetToFile(UINT length)
{
    m_chunks.clear();
    m_length = m_baseLength = length;
    if (length)
    {
        SChunk chunk;
        SByteRun run;
        run.length = length;
        chunk.runs.push_back(run);
        chunk.length = length;
        m_chunks.push_back(std::move(chunk));
    }
}

void CByteEditMap::ResetToZeros(UINT length)
{
    ResetToFile(length);
    // No base file lies behind zero bytes, so GetEditFlags must not find a missing file tail here.
    m_baseLength = 0;
    if (length)
        m_chunks.front().runs.front().kind = SByteRun::kZero;
}

CByteEditMap::SPosition CByteEditMap::Locate(UINT offset) const
{
    UINT chunkStart = 0;
    for (size_t c = 0; c < m_chunks.size(); ++c)
    {
        const SChunk& chunk = m_chunks[c];
        if (offset - chunkStart < chunk.length)
        {
            UINT inChunk = offset - chunkStart;
            // Finds the first run that starts after the offset and steps back one. With runs
            // starting at 0, 40 and 43, offset 42 finds the third and gives the second. The first
            // run starts at 0, so there is one to step back to.
            auto it = std::upper_bound(chunk.runs.begin(), chunk.runs.end(), inChunk,
                                       [](UINT value, const SByteRun& run) { return value < run.start; });
            return {c, static_cast<size_t>(it - chunk.runs.begin()) - 1, chunkStart};
        }
        chunkStart += chunk.length;
    }
    // The end of the data: past the last run of the last chunk.
    if (m_chunks.empty())
        return {0, 0, 0};
    return {m_chunks.size() - 1, m_chunks.back().runs.size(), chunkStart - m_chunks.back().length};
}

void CByteEditMap::Renumber(SChunk& chunk)
{
    UINT start = 0;
    for (SByteRun& run : chunk.runs)
    {
        run.start = start;
        start += run.length;
    }
    chunk.length = start;
}

CByteEditMap::SPosition CByteEditMap::SplitAt(UINT offset)
{
    // At the end of the data Locate gives the place past the last run, and that is returned uncut,
    // which lets InsertRaw append there.
    SPosition at = Locate(offset);
    if (m_chunks.empty() || at.run >= m_chunks[at.chunk].runs.size())
        return at;
    SChunk& chunk = m_chunks[at.chunk];
    SByteRun& run = chunk.runs[at.run];
    UINT head = offset - at.chunkStart - run.start;
    if (head == 0)
        return at;
    // The tail is a copy because the insertion below may move the runs and leave the reference
    // dangling. Cutting a file run of 100 bytes at 40 leaves a head of 40 and a tail with start
    // 40, length 60 and source advanced by 40. The chunk's length and later starts stay right
    // without renumbering.
    SByteRun tail = run;
    tail.start = run.start + head;
    tail.length = run.length - head;
    if (tail.kind != SByteRun::kZero)
        tail.source += head;
    run.length = head;
    chunk.runs.insert(chunk.runs.begin() + static_cast<std::ptrdiff_t>(at.run) + 1, tail);
    at.run += 1;
    return at;
}

namespace
{
// Whether b carries on where a ends: the same kind of bytes, shown alike, from one source.
bool Continues(const SByteRun& a, const SByteRun& b)
{
    if (a.kind != b.kind || a.attribute != b.attribute || a.edit != b.edit)
        return false;
    switch (a.kind)
    {
    case SByteRun::kZero: return true;
    case SByteRun::kFile: return a.source + a.length == b.source;
    case SByteRun::kMemory: return a.bytes == b.bytes && a.source + a.length == b.source;
    }
    return false;
}
}

// Joins the runs of a chunk in [first, last] with the run before each where it carries on:
// an edit undone puts back the stretch it replaced, and the map returns to one run instead of
// keeping the cuts, which every later read of the page would pay for (a read per file run).
void CByteEditMap::JoinRuns(SChunk& chunk, size_t first, size_t last)
{
    CByteRuns& runs = chunk.runs;
    last = std::min(last, runs.empty() ? 0 : runs.size() - 1);
    // Goes from back to front, so that erasing a run does not shift the indexes still to be
    // visited, and a joined run can be joined again with the one before it.
    for (size_t i = last; i >= std::max<size_t>(first, 1) && i < runs.size(); --i)
    {
        if (Continues(runs[i - 1], runs[i]))
        {
            runs[i - 1].length += runs[i].length;
            runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    Renumber(chunk);
}

void CByteEditMap::SplitChunkIfLarge(size_t c)
{
    // A chunk is cut once it has more than 1024 runs: the first 512 stay and the rest move to a
    // new chunk behind it. The slack keeps the next few edits from cutting again. Indexes of later
    // chunks change, so this comes last in InsertRaw.
    if (m_chunks[c].runs.size() <= 2 * kMaxRunsPerChunk)
        return;
    SChunk second;
    CByteRuns& runs = m_chunks[c].runs;
    second.runs.assign(runs.begin() + static_cast<std::ptrdiff_t>(kMaxRunsPerChunk), runs.end());
    runs.resize(kMaxRunsPerChunk);
    Renumber(m_chunks[c]);
    Renumber(second);
    m_chunks.insert(m_chunks.begin() + static_cast<std::ptrdiff_t>(c) + 1, std::move(second));
}

template <typename F>
void CByteEditMap::ForEachRun(UINT from, UINT to, F f) const
{
    if (from >= to || from >= m_length)
        return;
    SPosition at = Locate(from);
    UINT chunkStart = at.chunkStart;
    for (size_t c = at.chunk; c < m_chunks.size() && chunkStart < to; ++c)
    {
        const SChunk& chunk = m_chunks[c];
        for (size_t r = c == at.chunk ? at.run : 0; r < chunk.runs.size(); ++r)
        {
            UINT start = chunkStart + chunk.runs[r].start;
            if (start >= to)
                return;
            f(chunk.runs[r], start);
        }
        chunkStart += chunk.length;
    }
}

CByteRuns CByteEditMap::Copy(UINT offset, UINT count) const
{
    CByteRuns out;
    // The count is cut to what is left before it is added, so a huge count cannot wrap the end
    // around. An offset past the data gives an empty range.
    UINT end = offset + std::min(count, m_length > offset ? m_length - offset : 0);
    ForEachRun(offset, end, [&](const SByteRun& run, UINT start) {
        SByteRun part = run;
        UINT from = std::max(offset, start);
        UINT to = std::min(end, start + run.length);
        // The source moves on by the bytes cut off the front. If 3 memory bytes stand at 40 in
        // file data, Copy(41, 10) gives 2 memory bytes from source 1 and 8 file bytes from source
        // 40. Memory runs share their bytes with the map.
        if (part.kind != SByteRun::kZero)
            part.source += from - start;
        part.start = from;
        part.length = to - from;
        out.push_back(std::move(part));
    });
    return out;
}

void CByteEditMap::Insert(UINT offset, const CByteRuns& runs)
{
    Transact(offset, offset, [&] { InsertRaw(offset, runs); });
}

void CByteEditMap::Erase(UINT offset, UINT count)
{
    // The sum is made in 64 bits, since offset plus count may exceed a UINT; Transact then cuts it
    // to the data's length.
    Transact(offset, static_cast<ULONGLONG>(offset) + count, [&] { EraseRaw(offset, count); });
}

void CByteEditMap::Replace(UINT offset, UINT count, const CByteRuns& runs)
{
    Transact(offset, static_cast<ULONGLONG>(offset) + count, [&] {
        EraseRaw(offset, count);
        InsertRaw(offset, runs);
    });
}

void CByteEditMap::InsertRaw(UINT offset, const CByteRuns& runs)
{
    UINT added = 0;
    for (const SByteRun& run : runs)
        added += run.length;
    if (!added)
        return;
    if (m_chunks.empty())
        m_chunks.emplace_back();
    // An offset past the end appends.
    SPosition at = SplitAt(std::min(offset, m_length));
    CheckByteFault(ByteFaultPoint::Allocate);
    CByteRuns& target = m_chunks[at.chunk].runs;
    auto where = target.begin() + static_cast<std::ptrdiff_t>(at.run);
    for (const SByteRun& run : runs)
        if (run.length)
            where = target.insert(where, run) + 1;
    // The range runs from the first inserted run to the one just behind the insertion, so both
    // seams are checked as well as the joints between the new runs.
    JoinRuns(m_chunks[at.chunk], at.run, static_cast<size_t>(where - target.begin()));
    m_length += added;
    SplitChunkIfLarge(at.chunk);
}

void CByteEditMap::EraseRaw(UINT offset, UINT count)
{
    if (offset >= m_length || count == 0)
        return;
    count = std::min(count, m_length - offset);
    SplitAt(offset + count); // a run boundary at the end, so that whole runs go below
    CheckByteFault(ByteFaultPoint::Allocate);
    UINT remaining = count;
    // Each pass removes whole runs from one chunk. What followed them moves up to the same offset,
    // so splitting there again finds the next chunk's runs. An emptied chunk is dropped, since
    // Locate relies on chunks having runs.
    while (remaining)
    {
        SPosition at = SplitAt(offset);
        SChunk& chunk = m_chunks[at.chunk];
        size_t last = at.run;
        UINT removed = 0;
        while (last < chunk.runs.size() && removed + chunk.runs[last].length <= remaining)
            removed += chunk.runs[last++].length;
        chunk.runs.erase(chunk.runs.begin() + static_cast<std::ptrdiff_t>(at.run),
                         chunk.runs.begin() + static_cast<std::ptrdiff_t>(last));
        Renumber(chunk);
        if (chunk.runs.empty())
            m_chunks.erase(m_chunks.begin() + static_cast<std::ptrdiff_t>(at.chunk));
        remaining -= removed;
        m_length -= removed;
    }
    if (offset < m_length)
    {
        // Only the seam left by the removal can join. After 3 bytes inserted at 40 into a 100-byte
        // file run are erased, the pieces from source 0 and 40 meet and become one run of 100
        // again.
        SPosition at = Locate(offset);
        JoinRuns(m_chunks[at.chunk], at.run, at.run);
    }
}


UINT CByteEditMap::Read(CFile* file, UINT offset, UINT count, BYTE* bytes, BYTE* attributes) const
{
    UINT end = offset + std::min(count, m_length > offset ? m_length - offset : 0);
    UINT filled = 0;
    bool shortFile = false;
    ForEachRun(offset, end, [&](const SByteRun& run, UINT start) {
        // ForEachRun cannot be stopped from here, so later runs are skipped: filling them would
        // leave a gap in the output.
        if (shortFile)
            return;
        UINT from = std::max(offset, start);
        UINT n = std::min(end, start + run.length) - from;
        ULONGLONG source = run.source + (from - start);
        BYTE* dest = bytes + filled;
        switch (run.kind)
        {
        case SByteRun::kFile:
        {
            UINT got = 0;
            // Without a file a file run yields nothing, which counts as a short file and ends the
            // result there. CFile::Read may return less than asked, hence the loop until it gives
            // 0.
            if (file)
            {
                CheckByteFault(ByteFaultPoint::Read);
                file->Seek(static_cast<LONGLONG>(source), CFile::begin);
                while (got < n)
                {
                    UINT r = file->Read(dest + got, n - got);
                    if (!r)
                        break;
                    got += r;
                }
            }
            shortFile = got < n; // the file is shorter than when it was opened
            n = got;
            break;
        }
        case SByteRun::kMemory:
            memcpy(dest, run.bytes->data() + source, n);
            break;
        case SByteRun::kZero:
            memset(dest, 0, n);
            break;
        }
        if (attributes)
            memset(attributes + filled, run.attribute, n);
        filled += n;
    });
    return filled;
}

DWORD CByteEditMap::GetEditFlags(UINT offset, UINT count) const
{
    if (count == 0)
    {
        offset = 0;
        count = m_length;
    }
    DWORD flags = 0;
    if (offset + static_cast<ULONGLONG>(count) >= m_length)
    {
        // The file's tail was deleted when less data follows its last stretch than is missing.
        ULONGLONG fileEnd = 0, dataEnd = 0;
        ForEachRun(0, m_length, [&](const SByteRun& run, UINT start) {
            if (run.kind == SByteRun::kFile)
            {
                fileEnd = run.source + run.length;
                dataEnd = start + run.length;
            }
        });
        // With the last 10 of 100 file bytes deleted, 0 data bytes follow the last stretch while
        // 10 file bytes are missing, so the flag is set. If 10 new bytes replaced them, 10 is not
        // less than 10 and it stays clear.
        if (m_length - dataEnd < m_baseLength - fileEnd)
            flags |= 0x04;
    }
    UINT end = offset + std::min(count, m_length > offset ? m_length - offset : 0);
    ForEachRun(offset, end, [&](const SByteRun& run, UINT start) {
        if (run.kind != SByteRun::kFile)
            flags |= run.edit;
        else if (run.source != start)
            flags |= 0x04;
    });
    return flags;
}

ULONGLONG CByteEditMap::MapToFileOffset(UINT offset) const
{
    // Bytes not from the file stand where the last file stretch before them ends.
    ULONGLONG result = 0;
    // The end of the data is a permitted offset: the walk stops at the last byte, and the result
    // is then the end of the last file stretch. After 5 bytes inserted at 40, offset 42 maps to 40
    // and offset 50 to 45.
    ForEachRun(0, std::min(offset, m_length ? m_length - 1 : 0) + 1, [&](const SByteRun& run, UINT start) {
        if (run.kind != SByteRun::kFile)
            return;
        result = offset < start + run.length ? run.source + (offset - start) : run.source + run.length;
    });
    return result;
}

BOOL CByteEditMap::IsInPlace(ULONGLONG fileLength) const
{
    if (m_length != fileLength)
        return FALSE;
    BOOL inPlace = TRUE;
    ForEachRun(0, m_length, [&](const SByteRun& run, UINT start) {
        // Runs not from the file need no check: with equal lengths and file runs at their own
        // offsets, they cover exactly the file bytes they replace.
        if (run.kind == SByteRun::kFile && run.source != start)
            inPlace = FALSE;
    });
    return inPlace;
}

std::vector<std::pair<UINT, UINT>> CByteEditMap::GetChangedRanges() const
{
    return Ranges([](const SByteRun& run) { return run.kind != SByteRun::kFile; });
}

std::vector<std::pair<UINT, UINT>> CByteEditMap::GetAttributeRanges(BYTE mask) const
{
    return Ranges([mask](const SByteRun& run) { return (run.attribute & mask) != 0; });
}

template <typename Pred>
std::vector<std::pair<UINT, UINT>> CByteEditMap::Ranges(Pred wanted) const
{
    std::vector<std::pair<UINT, UINT>> ranges;
    ForEachRun(0, m_length, [&](const SByteRun& run, UINT start) {
        if (!wanted(run))
            return;
        // Runs come in data order, so comparing with the last range is enough. Wanted runs that
        // touch join even across chunks or when their kinds differ.
        if (!ranges.empty() && ranges.back().second == start)
            ranges.back().second += run.length;
        else
            ranges.emplace_back(start, start + run.length);
    });
    return ranges;
}
