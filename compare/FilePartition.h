// A line partition: the lines of one side of a comparison. A source partition is built from a
// text or a folder listing and holds one hash per line under its options; a result partition
// is filled by a comparison, one row per displayed line with its DiffLineStatus.
// CFilePartition owns a copy of the texts added to it, in a CLineTextStore (one byte per
// character where a line allows it); a result partition shares the stores of its source
// partitions and keeps them alive, and keeps its rows as runs (CPartitionRows), so a result
// costs its changes rather than its lines and no text is copied twice. It is not
// thread-safe, not even for reading from two threads at once (reading rows moves a cache):
// the user-interface thread builds and compares partitions. Nothing throws except on memory
// exhaustion.
#pragma once

#include "compare/DiffStringArray.h"
#include "compare/LineIndex.h"
#include "compare/LineTextStore.h"
#include "compare/PartitionRows.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCrystalTextBuffer;
class IDiffLineSource;

enum DiffLineStatus : int
{
    DiffSame = 0,     // equal on both sides; also every blank filler row
    DiffChanged = 1,  // paired with a different line on the other side
    DiffAdded = 2,    // only in the right text (right rows only)
    DiffDeleted = 3,  // only in the left text (left rows only)
};

// Which differences a partition's options make insignificant. An option counts when its value
// is empty or exactly "yes" (case-sensitive); anything else switches it off.
struct DiffNormalization
{
    bool trimLeading = false;   // "indent"
    bool trimTrailing = false;  // "trailwhitespaces"
    bool lowerCase = false;     // "case"

    static DiffNormalization FromOptions(const CDiffStringArray& options);
};

// The text with the differences the options make insignificant removed: leading and trailing
// white space (the C run time's iswspace) and letter case (towlower).
CString NormalizeDiffLine(const CString& text, const CDiffStringArray& options);

// The line hash: h = h * 3 + c over the UTF-16 code units, wrapping in 32 bits.
uint32_t HashDiffLine(const wchar_t* text, int length);

// One line on its own: its stored text and its status. A partition keeps the texts of its
// lines in a store and hands them out as texts; this is a line as a value, and the hashing of
// one text.
class PartitionLine
{
public:
    PartitionLine() = default;
    PartitionLine(const CString& text, DiffLineStatus status) : m_text(text), m_status(status) {}

    // Stores the text as it is and answers the hash of its normalised form.
    uint32_t SetText(const CString& text, const CDiffStringArray& options);

    const CString& GetText() const { return m_text; }
    DiffLineStatus GetStatus() const { return m_status; }

private:
    CString m_text;
    DiffLineStatus m_status = DiffSame;
};

class CFilePartition
{
public:
    CFilePartition() = default;
    virtual ~CFilePartition() = default;
    CFilePartition(const CFilePartition&) = delete;
    CFilePartition& operator=(const CFilePartition&) = delete;

    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    const CDiffStringArray& GetOptions() const { return m_options; }
    // Options apply to the normalised texts from then on; hashes already stored stay.
    void AppendOptions(const CDiffStringArray& options);
    void SetOption(LPCWSTR name, LPCWSTR value);

    // A source line: status 0 and a hash under the partition's options.
    void AddSourceLine(const CString& text) { AddSourceLine(text.GetString(), text.GetLength()); }
    void AddSourceLine(const wchar_t* chars, int length);
    // A result row without a hash; a blank filler is an empty DiffSame row.
    void AddLine(const CString& text, DiffLineStatus status) { AddLine(text.GetString(), text.GetLength(), status); }
    void AddLine(const wchar_t* chars, int length, DiffLineStatus status);
    // Another partition's line (its stored text) with a status; the text is shared, not copied.
    void AddLineOf(const CFilePartition& source, int line, DiffLineStatus status);
    void AddBlankLine() { AddLine(nullptr, 0, DiffSame); }
    // Room for more lines. Rows are kept in runs (see PartitionRows.h), so filling a result
    // rarely reallocates anyway; this sizes the text store of a partition filled line by line.
    void Reserve(int lines);

    int GetLineCount() const { return m_lineCount; }
    // Outside the partition: an empty text, status 0.
    CString GetLine(int line) const;
    CString GetNormalizedLine(int line) const;
    DiffLineStatus GetStatus(int line) const;
    void GetStatusCounts(int& added, int& changed, int& deleted) const;
    // How many rows before row are added or deleted (the other side's fillers face them);
    // costs a search over the runs of rows, not a walk over the rows.
    int CountOneSidedRowsBefore(int row) const { return m_listed ? m_rows.CountOneSidedBefore(row) : 0; }
    int GetHashCount() const { return m_hashesFromText ? m_lineCount : static_cast<int>(m_hashes.size()); }
    // The stored hash of a line; 0 for a line without one.
    uint32_t GetHash(int line) const;
    // TRUE when the normalised line is empty; a line outside the partition counts as blank.
    BOOL IsBlankLine(int line) const;

    // Looks for line `line` of this partition in `other` from line `pos` on: the first line
    // whose hash and normalised text equal this line's. On a match pos becomes its index.
    // FALSE, pos unchanged, without a match or when either partition has no hashes.
    // Answers what a forward scan would, through an index of `other` that the search builds on
    // first use and the next added line or option change discards.
    BOOL FindLine(int line, const CFilePartition& other, int& pos) const;
    // A 32-bit key of the line's normalised text, well spread: equal texts (under each
    // partition's own options) have equal keys; different texts rarely do. 0 outside the
    // partition.
    uint32_t GetLineKey(int line) const;
    // TRUE when the normalised texts of this line and of otherLine in other are equal.
    BOOL IsSameLine(int line, const CFilePartition& other, int otherLine) const;

    // name := the buffer's path; the options are appended; every line of the buffer, from the
    // first to the last, becomes a source line. Returns TRUE.
    BOOL BuildFromBuffer(const CCrystalTextBuffer& buffer, const CDiffStringArray& options);
    // The same without copying a text: the lines are the buffer's own texts, referred to
    // (sixteen bytes a line). The caller keeps every text of the buffer unchanged and in
    // place while this partition, or a result showing its lines, lives: lines may be put in
    // between, none changed or removed. A partition that already holds lines copies instead.
    BOOL BuildReferringTo(const CCrystalTextBuffer& buffer, const CDiffStringArray& options);
    // The same from any list of lines; the buffer is read through this.
    BOOL BuildFromBuffer(const IDiffLineSource& source, const CDiffStringArray& options);
    // The listing of a folder tree as source lines (see FolderListing.h).
    BOOL BuildFromFolder(const CString& path, const CDiffStringArray& options);

private:
    using Row = CPartitionRows::Row;
    static constexpr uint32_t kNoText = CPartitionRows::kNoText;
    struct NormalizedSpan
    {
        CLineTextStore::Text text;
        bool lowerCase;
    };
    // The normalisation in force from a line on, for the hashes of source lines added then.
    struct SHashEpoch
    {
        int firstLine;
        DiffNormalization normalization;
    };

    Row RowAt(int line) const
    {
        return m_listed ? m_rows.Get(line) : Row{static_cast<uint32_t>(line), 0, DiffSame};
    }
    CLineTextStore::Text TextOf(int line) const;
    NormalizedSpan Normalized(int line, const DiffNormalization& normalization) const;
    NormalizedSpan Normalized(int line) const { return Normalized(line, m_normalization); }
    static bool SpansEqual(const NormalizedSpan& a, const NormalizedSpan& b);
    static uint32_t LineHash(const NormalizedSpan& span);
    static uint32_t IndexKey(const NormalizedSpan& span);
    uint32_t HashFromText(int line) const;
    uint32_t KeyOf(int line) const;
    void OptionsChanged();
    void BuildIndex() const;
    CLineTextStore& Own();
    // A line of text in the own store as the next row.
    void AddOwnLine(const wchar_t* chars, int length, DiffLineStatus status);
    // From here on the hashes of source lines are kept in m_hashes.
    void StoreHashes();
    // From here on the rows are kept in m_rows.
    void ListRows();
    // Appends a row (listing the rows first unless it is the own store's next line, status 0).
    void AddRow(uint32_t line, uint16_t store, DiffLineStatus status);
    // The index of a store in m_stores, added when new; -1 when no more fit in a row.
    int StoreIndex(const std::shared_ptr<CLineTextStore>& store);

    CString m_name;
    CDiffStringArray m_options;
    DiffNormalization m_normalization;
    // m_stores[0] holds the texts added to this partition (null until the first one); the
    // others are the stores of partitions whose lines rows of this one show.
    std::vector<std::shared_ptr<CLineTextStore>> m_stores;
    // Until m_listed, row i is line i of m_stores[0] with status 0, as in a source partition,
    // and m_rows stays empty.
    CPartitionRows m_rows;
    bool m_listed = false;
    int m_lineCount = 0;
    size_t m_lastStore = 0; // the store the last shared row came from

    // While every line is a source line (a partition built from a text), a line's hash is
    // worked out from its stored text when asked for, under the normalisation in force when
    // the line was added: cheaper than keeping four bytes a line. Any other row ends this,
    // and from then on the hashes are kept in m_hashes.
    bool m_hashesFromText = true;
    std::vector<SHashEpoch> m_hashEpochs{SHashEpoch{0, DiffNormalization()}};
    std::vector<uint32_t> m_hashes;

    // Index keys of the normalised texts for FindLine's index, valid while the options have
    // not changed since they were worked out.
    mutable std::vector<uint32_t> m_keys;
    mutable bool m_keysCurrent = true;
    mutable CLineIndex m_index;
    mutable bool m_indexed = false;
};
