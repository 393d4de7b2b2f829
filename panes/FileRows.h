// CFileRows: the rows of the file browser's list as data, apart from the list control: the
// files of one folder (no folders) that match the filter, with hidden files only when asked,
// each with its size, last-write time and attributes, all taken from one scan of the folder.
//
// Refill reads the folder again. For the same folder it keeps the rows of files that are
// still there (in place, with their data brought up to date), drops the rows of files that
// are gone and appends new files at the end, unsorted, so that a change on disk neither
// reorders the list nor loses its selection; for another folder it starts afresh. Rows are
// found by name through a map, so a refill costs one scan whatever the number of rows.
// Sort orders the rows by a column as the list shows them.
// One thread at a time; nothing throws. A folder that cannot be read gives no rows.
#pragma once

#include "framework/base/String.h"

#include <windows.h>

#include <unordered_map>
#include <vector>

struct SFileRow
{
    CString name;
    ULONGLONG size = 0;
    FILETIME modified{};
    DWORD attributes = 0;
};

// What a refill changed: the names of the rows it dropped, in their former order, and how
// many rows it appended at the end.
struct SRowChanges
{
    std::vector<CString> removed;
    size_t appended = 0;
    bool refilled = false; // another folder: every row is new
};

// Names in the user's order, letter case ignored: negative, 0 or positive.
int CompareFileNames(const CString& a, const CString& b);

enum class FileColumn
{
    Name,
    Size,
    Type,
    Modified,
};

// Orders rows by a column as the list shows them: names in the user's order for text, sizes
// by number, types by the extension's text, times by time; equal keys keep the name order.
void SortFileRows(std::vector<SFileRow>& rows, FileColumn column, bool ascending);

class CFileRows
{
public:
    // The patterns, separated by ';' (blanks ignored); empty, "*" or "*.*" lists all files.
    void SetFilter(const CString& filter) { m_filter = filter; }
    void SetShowHidden(BOOL bShow) { m_bShowHidden = bShow; }

    // Reads the folder (a path without wildcards) and brings the rows up to date.
    SRowChanges Refill(const CString& folder);
    void Clear();

    const std::vector<SFileRow>& Rows() const { return m_rows; }
    const CString& Folder() const { return m_folder; }
    // The row of the name (any letter case); -1 when none.
    int Find(const CString& name) const;
    // The row of oldName takes newName in place (a rename the list carried out); FALSE when
    // there is no such row.
    BOOL Rename(const CString& oldName, const CString& newName);

    // SortFileRows over the rows.
    void Sort(FileColumn column, bool ascending);

private:
    void RebuildIndex();
    static CString Key(const CString& name);

    CString m_folder;
    CString m_filter;
    BOOL m_bShowHidden = FALSE;
    std::vector<SFileRow> m_rows;
    std::unordered_map<std::wstring, size_t> m_index;
};
