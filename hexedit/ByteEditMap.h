// CByteEditMap: the current data of a byte buffer as a list of runs laid over its base file.
// A run is a stretch of the base file, of bytes kept in memory (inserted or overwritten), or
// of zero bytes. The map, not the order of the edit records, decides what every data offset
// holds, so reads stay exact however edits overlap, and undo or a save never have to replay
// the history. Runs are kept in order in chunks of a few hundred, so that an edit costs a
// walk over the chunks and work inside one chunk, not a pass over every run.
// Owned by one CBinaryBuffer; user-interface thread only. Read throws CFileException.
// Insert, Erase and Replace are strongly exception-safe: when memory runs out on the way the
// map is as it was before the call.
#pragma once

#include "framework/base/AfxBase.h"

#include <memory>
#include <vector>

class CFile;

struct SByteRun
{
    enum Kind : BYTE
    {
        kFile,   // bytes of the base file from `source` on
        kMemory, // bytes of `bytes` from `source` on
        kZero,   // zero bytes
    };
    Kind kind = kFile;
    BYTE attribute = 0; // ByteAttribute edit bits these bytes show (0, 0x02 or 0x08)
    BYTE edit = 0;      // the edit that made a run not from the file (0x02 or 0x08), else 0
    UINT start = 0;     // data offset of the first byte (in the map: within its chunk)
    UINT length = 0;
    ULONGLONG source = 0;
    std::shared_ptr<const std::vector<BYTE>> bytes;
};

using CByteRuns = std::vector<SByteRun>;

class CByteEditMap
{
public:
    // The data becomes the first `length` bytes of the base file, or `length` zero bytes.
    void ResetToFile(UINT length);
    void ResetToZeros(UINT length);
    void Clear() { m_chunks.clear(); m_length = m_baseLength = 0; }

    UINT GetLength() const { return m_length; }
    size_t GetChunkCount() const { return m_chunks.size(); }

    // The runs that make up [offset, offset + count), cut to the range.
    CByteRuns Copy(UINT offset, UINT count) const;
    // Puts runs (whose start fields are ignored) at offset; the data grows by their length.
    void Insert(UINT offset, const CByteRuns& runs);
    // Removes [offset, offset + count).
    void Erase(UINT offset, UINT count);
    // Replaces [offset, offset + count) with runs of the same total length.
    void Replace(UINT offset, UINT count, const CByteRuns& runs);

    // Fills bytes (and attributes, when given) for [offset, offset + count); returns the
    // number of bytes filled, fewer only when the base file is shorter than the map expects.
    UINT Read(CFile* file, UINT offset, UINT count, BYTE* bytes, BYTE* attributes) const;

    // The OR of the edit bits (0x02, 0x08) of the bytes in [offset, offset + count); 0x04 when
    // a stretch of the file there no longer sits at its own offset (bytes were deleted or
    // inserted before it), or, for a range that reaches the end, the file's tail was deleted.
    // count 0 means the whole data.
    DWORD GetEditFlags(UINT offset, UINT count) const;
    // The base-file offset that holds data byte offset; for bytes not from the file, the file
    // offset at which they stand.
    ULONGLONG MapToFileOffset(UINT offset) const;
    // TRUE when every file byte sits at its own offset and the data is as long as the file:
    // then writing the edited stretches over the file gives the data.
    BOOL IsInPlace(ULONGLONG fileLength) const;
    // Data ranges [start, end) that differ from the file in place (runs not from the file),
    // in order. Only meaningful when IsInPlace holds.
    std::vector<std::pair<UINT, UINT>> GetChangedRanges() const;
    // Data ranges [start, end) whose attribute has a bit of mask, adjacent ones joined.
    std::vector<std::pair<UINT, UINT>> GetAttributeRanges(BYTE mask) const;

private:
    struct SChunk
    {
        CByteRuns runs; // start fields count from the chunk's first byte
        UINT length = 0;
    };
    struct SPosition
    {
        size_t chunk, run;
        UINT chunkStart;
    };

    SPosition Locate(UINT offset) const; // the run that holds offset (the end: past the last)
    SPosition SplitAt(UINT offset);      // makes a run start at offset
    static void Renumber(SChunk& chunk);
    static void JoinRuns(SChunk& chunk, size_t first, size_t last);
    void SplitChunkIfLarge(size_t chunk);
    // Calls f(run, data offset of the run) for every run that overlaps [from, to).
    template <typename F>
    void ForEachRun(UINT from, UINT to, F f) const;
    template <typename Pred>
    std::vector<std::pair<UINT, UINT>> Ranges(Pred wanted) const;
    // Runs mutate, which may touch only the chunks that hold [from, to]; puts them back as
    // they were when it throws.
    template <typename F>
    void Transact(UINT from, ULONGLONG to, F mutate);
    void InsertRaw(UINT offset, const CByteRuns& runs);
    void EraseRaw(UINT offset, UINT count);

    std::vector<SChunk> m_chunks;
    UINT m_length = 0;
    UINT m_baseLength = 0; // length of the base file the runs refer to
};

// A run of new bytes kept in memory, with the given edit attribute.
SByteRun MakeMemoryRun(std::shared_ptr<const std::vector<BYTE>> bytes, BYTE attribute);

// Fills out with the bytes of runs (their file stretches read from file); throws
// CFileException when the file cannot be read or is shorter than the runs expect.
void ReadRuns(CFile* file, const CByteRuns& runs, BYTE* out);

// Test seam: where a byte-buffer edit allocates or reads its base file, this hook is called
// first and may throw to stand for a failure there. None in the program.
enum class ByteFaultPoint
{
    Allocate,
    Read,
};
using ByteFaultHook = void (*)(ByteFaultPoint point);
void SetByteFaultHook(ByteFaultHook hook);
void CheckByteFault(ByteFaultPoint point);
