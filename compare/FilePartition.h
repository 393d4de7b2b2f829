// A line partition: the lines of one side of a comparison. A source partition is built from a
// text or a folder listing and holds one hash per line under its options; a result partition
// is filled by a comparison, one row per displayed line with its DiffLineStatus.
// CFilePartition owns its lines; a result partition shares the texts of its source
// partitions and keeps them alive. It is not thread-safe: the user-interface thread builds and
// compares partitions. Nothing throws except on memory exhaustion.
#pragma once

#include "compare/DiffStringArray.h"
#include "compare/LineIndex.h"
#include "compare/LineTextStore.h"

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
    // Room for more lines, so that filling needs no reallocation.
    void Reserve(int lines);

    int GetLineCount() const { return static_cast<int>(m_rows.size()); }
    // Outside the partition: an empty text, status 0.
    CString GetLine(int line) const;
    CString GetNormalizedLine(int line) const;
    DiffLineStatus GetStatus(int line) const;
    void GetStatusCounts(int& added, int& changed, int& deleted) const;
    int GetHashCount() const { return static_cast<int>(m_hashes.size()); }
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
    // A 64-bit key of the line's normalised text: equal texts (under each partition's own
    // options) have equal keys; different texts rarely do. 0 outside the partition.
    uint64_t GetLineKey(int line) const;
    // TRUE when the normalised texts of this line and of otherLine in other are equal.
    BOOL IsSameLine(int line, const CFilePartition& other, int otherLine) const;

    // name := the buffer's path; the options are appended; every line of the buffer, from the
    // first to the last, becomes a source line. Returns TRUE.
    BOOL BuildFromBuffer(const CCrystalTextBuffer& buffer, const CDiffStringArray& options);
    // The same from any list of lines; the buffer is read through this.
    BOOL BuildFromBuffer(const IDiffLineSource& source, const CDiffStringArray& options);
    // The listing of a folder tree as source lines (see FolderListing.h).
    BOOL BuildFromFolder(const CString& path, const CDiffStringArray& options);

private:
    struct Row
    {
        const wchar_t* chars; // in m_store or one of m_sharedStores
        int length;
        DiffLineStatus status;
    };
    struct NormalizedSpan
    {
        const wchar_t* chars;
        int length;
        bool lowerCase;
    };
    NormalizedSpan Normalized(int line) const;
    static bool SpansEqual(const NormalizedSpan& a, const NormalizedSpan& b);
    // The line hash of a normalised text, and its index key in `key`.
    static uint32_t Digest(const NormalizedSpan& span, uint64_t& key);
    static uint64_t IndexKey(const NormalizedSpan& span);
    uint64_t KeyOf(int line) const;
    void OptionsChanged();
    void BuildIndex() const;
    CLineTextStore& Store();

    CString m_name;
    CDiffStringArray m_options;
    DiffNormalization m_normalization;
    std::vector<Row> m_rows;
    // The texts added to this partition, and the stores of other partitions whose texts rows
    // of this one show.
    std::shared_ptr<CLineTextStore> m_store;
    std::vector<std::shared_ptr<CLineTextStore>> m_sharedStores;
    std::vector<uint32_t> m_hashes;

    // Index keys of the normalised texts, one per row while every row has one and the
    // options have not changed since; otherwise rebuilt with the index.
    mutable std::vector<uint64_t> m_keys;
    mutable bool m_keysCurrent = true;
    mutable CLineIndex m_index;
    mutable bool m_indexed = false;
};
