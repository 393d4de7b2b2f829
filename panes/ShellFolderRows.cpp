/*
 * Lists the items of a shell folder that has no path in the file system. Fill enumerates the
 * folder, drops names the filter rejects and stores for each item its text, picture and, if there
 * is one, the path of a real file. Sort reorders those rows, and Find and Items answer by row
 * number, so row numbers hold until the next Sort or Fill.
 */
#include "panes/ShellFolderRows.h"

#include "panes/FileBrowserRules.h"

#include "core/FileUtil.h"

#include <shellapi.h>

#include <algorithm>

namespace
{
CString TypeNameOf(LPCITEMIDLIST absolute)
{
    // SHGFI_PIDL makes the shell read the first argument as an item-id list, hence the cast.
    SHFILEINFOW info{};
    if (!::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(absolute), 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_TYPENAME))
        return CString();
    return CString(info.szTypeName);
}

// Only a file that is really there: the recycle bin, for one, answers with the place its
// items came from.
CString ExistingFileOf(IShellFolder* folder, LPCITEMIDLIST child, LPCITEMIDLIST absolute)
{
    // The cheaper question comes first: an item the shell does not count as part of the file
    // system needs no look at the disk.
    if (!(ShellItems::Attributes(folder, child, SFGAO_FILESYSTEM) & SFGAO_FILESYSTEM))
        return CString();
    const CString path = ShellItems::PathOf(absolute);
    const DWORD attributes = path.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return CString();
    return path;
}
}

void CShellFolderRows::Clear()
{
    m_rows.clear();
    m_folder.Reset();
}

void CShellFolderRows::Fill(IShellFolder* folder, LPCITEMIDLIST absolute, DWORD flags, const CString& filter, HWND hOwner)
{
    Clear();
    if (!folder)
        return;
    // Held before the enumeration, so IsListing is true even for a folder that then yields no
    // rows.
    m_folder = CComPointer<IShellFolder>(folder);
    CComPointer<IEnumIDList> items;
    // S_FALSE with no enumerator is an empty folder.
    if (FAILED(folder->EnumObjects(hOwner, flags, items.Receive())) || !items)
        return;
    LPITEMIDLIST next = nullptr;
    while (items->Next(1, &next, nullptr) == S_OK)
    {
        // Takes over the list the enumerator allocated, so the early continues below do not leak
        // it.
        CItemIdList child(next);
        SShellRow row;
        row.name = ShellItems::DisplayName(folder, child.Get());
        if (row.name.IsEmpty() || !FileMatchesFilter(row.name, filter))
            continue;
        // The type name and the icon are asked for by absolute list, while the enumerator gives
        // one relative to the folder.
        const CItemIdList whole = CItemIdList::Join(absolute, child.Get());
        if (!whole)
            continue;
        row.type = TypeNameOf(whole.Get());
        row.icon = ShellItems::IconIndex(whole.Get(), FALSE);
        row.path = ExistingFileOf(folder, child.Get(), whole.Get());
        // Moved last, because the calls above still read child.
        row.item = std::move(child);
        m_rows.push_back(std::move(row));
    }
}

int CShellFolderRows::Find(const CString& name) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// The pointers still belong to the rows, so they must not be freed or used after Fill or Clear.
// Row numbers out of range are skipped.
std::vector<LPCITEMIDLIST> CShellFolderRows::Items(const std::vector<int>& rows) const
{
    std::vector<LPCITEMIDLIST> items;
    for (int row : rows)
        if (row >= 0 && row < static_cast<int>(m_rows.size()))
            items.push_back(m_rows[static_cast<size_t>(row)].item.Get());
    return items;
}

void CShellFolderRows::Sort(FileColumn column, bool ascending)
{
    auto compare = [column](const SShellRow& a, const SShellRow& b) {
        const int order = column == FileColumn::Type ? CompareFileNames(a.type, b.type) : 0;
        return order != 0 ? order : CompareFileNames(a.name, b.name);
    };
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const SShellRow& a, const SShellRow& b) {
        // Descending order swaps the arguments instead of negating the result, so equal rows still
        // compare as equal and keep their order.
        return ascending ? compare(a, b) < 0 : compare(b, a) < 0;
    });
}
