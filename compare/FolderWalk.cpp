/*
 * Reads folders, orders names and detects loops for recursive walks. Enter compares a folder's
 * volume and file index with those on the stack, and pushes them if it accepts. Each accepted
 * Enter needs one Leave, which CScope pairs with it.
 */
#include "compare/FolderWalk.h"

#include "framework/base/FileFind.h"
#include "framework/base/Handle.h"

#include <algorithm>
#include <cwchar>

void ReadFolderEntries(const CString& folder, std::vector<CString>& folders, std::vector<CString>& files)
{
    CFileFind finder;
    BOOL more = finder.FindFile(folder + L"\\*.*");
    while (more)
    {
        // Comes before the entry is read; a FALSE here still leaves a last entry to handle, so the
        // loop ends only afterwards.
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        (finder.IsDirectory() ? folders : files).push_back(finder.GetFileName());
    }
}

CDiffStringArray SortNamesAsInserted(std::vector<CString> names)
{
    // InsertSorted puts a text before the entries equal to it, so among equal names the one
    // inserted last comes first: reverse, then sort stably.
    std::reverse(names.begin(), names.end());
    // Inserting "a" then "A" must give "A", "a"; stability keeps that reversed order.
    std::stable_sort(names.begin(), names.end(),
                     [](const CString& a, const CString& b) { return _wcsicmp(a, b) < 0; });
    CDiffStringArray sorted;
    for (const CString& name : names)
        sorted.Add(name);
    return sorted;
}

bool CFolderAncestry::Enter(const CString& folder)
{
    FolderId id{false, 0, 0};
    {
        // Opening a directory needs FILE_FLAG_BACKUP_SEMANTICS. Without
        // FILE_FLAG_OPEN_REPARSE_POINT a link is followed, so the identity is its target's and
        // matches the folder above.
        CFileHandle handle(::CreateFileW(folder, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION info;
        if (handle && ::GetFileInformationByHandle(handle.Get(), &info))
            id = FolderId{true, info.dwVolumeSerialNumber,
                          (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    }
    if (id.known)
    {
        for (const FolderId& above : m_stack)
            if (above.known && above.volume == id.volume && above.index == id.index)
                return false;
    }
    else
    {
        const DWORD attributes = ::GetFileAttributesW(folder);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return false;
    }
    // Unknown identities are pushed too, so that Leave pops the right entry.
    m_stack.push_back(id);
    return true;
}
