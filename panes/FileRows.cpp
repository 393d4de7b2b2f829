/*
 * Keeps the rows of one folder in step with the disk and sorts them. Refill scans the folder,
 * matches each file to its old row by name, then closes the gaps and appends the new files. The
 * name map holds row positions, so each operation that moves or renames rows rebuilds it before
 * returning. A new filter or hidden-files setting takes effect at the next Refill.
 */
#include "panes/FileRows.h"

#include "panes/FileBrowserRules.h"

#include "core/FileUtil.h"
#include "framework/base/Handle.h"

#include <algorithm>

namespace
{
bool IsListed(const WIN32_FIND_DATAW& data, BOOL bShowHidden)
{
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return false;
    return bShowHidden || !(data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

ULONGLONG SizeOf(const WIN32_FIND_DATAW& data)
{
    // Widened before the shift, as a DWORD cannot be shifted by 32: high 1 and low 0 give
    // 4294967296.
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}

int CompareFileNames(const CString& a, const CString& b)
{
    // CompareStringW answers 1, 2 or 3; taking off CSTR_EQUAL (2) gives -1, 0 or 1.
    return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, a.GetLength(), b, b.GetLength()) - CSTR_EQUAL;
}

void SortFileRows(std::vector<SFileRow>& rows, FileColumn column, bool ascending)
{
    auto compare = [column](const SFileRow& a, const SFileRow& b) {
        int order = 0;
        switch (column)
        {
        case FileColumn::Size:
            order = a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
            break;
        case FileColumn::Type:
            order = CompareFileNames(GetPathExtension(a.name), GetPathExtension(b.name));
            break;
        case FileColumn::Modified:
            order = ::CompareFileTime(&a.modified, &b.modified);
            break;
        case FileColumn::Name:
            break;
        }
        return order != 0 ? order : CompareFileNames(a.name, b.name);
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const SFileRow& a, const SFileRow& b) {
        // Descending swaps the arguments instead of negating the result, since equal rows must
        // compare false both ways for the sort. The swap also reverses the names among equal keys.
        return ascending ? compare(a, b) < 0 : compare(b, a) < 0;
    });
}

CString CFileRows::Key(const CString& name)
{
    CString key = name;
    key.MakeLower();
    return key;
}

// With the folder name emptied, the next Refill of a folder starts afresh. The filter and the
// hidden-files setting stay.
void CFileRows::Clear()
{
    m_rows.clear();
    m_index.clear();
    m_folder.Empty();
}

int CFileRows::Find(const CString& name) const
{
    const auto found = m_index.find(Key(name).GetString());
    return found == m_index.end() ? -1 : static_cast<int>(found->second);
}

BOOL CFileRows::Rename(const CString& oldName, const CString& newName)
{
    const int at = Find(oldName);
    if (at < 0)
        return FALSE;
    // The row keeps its place even if the new name sorts elsewhere, until the next Sort.
    m_rows[static_cast<size_t>(at)].name = newName;
    RebuildIndex();
    return TRUE;
}

void CFileRows::RebuildIndex()
{
    m_index.clear();
    m_index.reserve(m_rows.size());
    // If two names share a key, emplace keeps the first row.
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_index.emplace(Key(m_rows[i].name).GetString(), i);
}

SRowChanges CFileRows::Refill(const CString& folder)
{
    SRowChanges changes;
    if (folder.CompareNoCase(m_folder) != 0)
    {
        m_rows.clear();
        m_index.clear();
        m_folder = folder;
        changes.refilled = true;
    }
    // One flag for each old row. New files wait in a separate list, so m_rows and the positions in
    // m_index stay valid during the scan.
    std::vector<bool> seen(m_rows.size(), false);
    std::vector<SFileRow> added;
    CString pattern = folder;
    AddBackslash(pattern);
    pattern += L"*";
    WIN32_FIND_DATAW data;
    CFindHandle find(::FindFirstFileExW(pattern, FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                        FIND_FIRST_EX_LARGE_FETCH));
    if (find)
    {
        do
        {
            // The continue goes on to FindNextFileW in the loop's condition. A file that no longer
            // passes the filter stays unseen, so its row is dropped like that of a deleted file.
            if (!IsListed(data, m_bShowHidden) || !FileMatchesFilter(data.cFileName, m_filter))
                continue;
            SFileRow row{data.cFileName, SizeOf(data), data.ftLastWriteTime, data.dwFileAttributes};
            const int at = Find(row.name);
            if (at >= 0)
            {
                // The same file, perhaps renamed in other letters: the row takes its data.
                m_rows[static_cast<size_t>(at)] = std::move(row);
                seen[static_cast<size_t>(at)] = true;
            }
            else
            {
                added.push_back(std::move(row));
            }
        } while (::FindNextFileW(find.Get(), &data));
    }
    // Closes the gaps in order. With rows A, B, C, where B is gone and D is new, C moves to
    // position 1, B is reported as removed and D lands at position 2. If the folder could not be
    // read, no row was seen and all are removed.
    size_t kept = 0;
    for (size_t i = 0; i < m_rows.size(); ++i)
    {
        if (!seen[i])
        {
            changes.removed.push_back(m_rows[i].name);
            continue;
        }
        // Skips moving a row onto itself.
        if (kept != i)
            m_rows[kept] = std::move(m_rows[i]);
        ++kept;
    }
    m_rows.resize(kept);
    changes.appended = added.size();
    for (SFileRow& row : added)
        m_rows.push_back(std::move(row));
    RebuildIndex();
    return changes;
}

void CFileRows::Sort(FileColumn column, bool ascending)
{
    SortFileRows(m_rows, column, ascending);
    // Row positions taken before the sort no longer hold.
    RebuildIndex();
}
