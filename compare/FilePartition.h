// A line partition: the lines of one side of a comparison. A source partition is built from a
// text or a folder listing and holds one hash per line under its options; a result partition
// is filled by a comparison, one row per displayed line with its DiffLineStatus.
// CFilePartition owns its lines. It is not thread-safe: the user-interface thread builds and
// compares partitions. Nothing throws except on memory exhaustion.
#pragma once

#include "compare/DiffStringArray.h"

#include <cstdint>
#include <utility>
#include <vector>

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
    // Options apply to the lines added after them.
    void AppendOptions(const CDiffStringArray& options);
    void SetOption(LPCWSTR name, LPCWSTR value);

    // A source line: status 0 and a hash under the partition's options.
    void AddSourceLine(const CString& text);
    // A result row without a hash; a blank filler is an empty DiffSame row.
    void AddLine(const CString& text, DiffLineStatus status);
    void AddBlankLine() { AddLine(CString(), DiffSame); }

    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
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
    // Answers what a forward scan would, through an index built on first use.
    BOOL FindLine(int line, const CFilePartition& other, int& pos) const;

    // name := the source's file name; the options are appended; every line becomes a source
    // line. Returns TRUE.
    BOOL BuildFromBuffer(const IDiffLineSource& source, const CDiffStringArray& options);
    // The listing of a folder tree as source lines (see FolderListing.h).
    BOOL BuildFromFolder(const CString& path, const CDiffStringArray& options);

private:
    struct NormalizedSpan
    {
        const wchar_t* chars;
        int length;
        bool lowerCase;
    };
    NormalizedSpan Normalized(int line) const;
    static bool SpansEqual(const NormalizedSpan& a, const NormalizedSpan& b);
    static uint64_t IndexKey(const NormalizedSpan& span);
    void Invalidate() { m_index.clear(); m_indexed = false; }
    void BuildIndex() const;

    CString m_name;
    CDiffStringArray m_options;
    DiffNormalization m_normalization;
    std::vector<PartitionLine> m_lines;
    std::vector<uint32_t> m_hashes;

    // (key of the normalised text, line) sorted, so that one binary search finds the first
    // line at or after a position whose normalised text may equal a given one.
    mutable std::vector<std::pair<uint64_t, int>> m_index;
    mutable bool m_indexed = false;
};
