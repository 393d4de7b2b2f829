/*
 * Turns a folder tree into indented source lines by recursion. BuildFromFolder stores the name and
 * options, then passes the trimmed path down. One CFolderAncestry serves the whole walk, so that
 * each level is checked against the folders above it.
 */
#include "compare/FolderListing.h"

#include "compare/FilePartition.h"
#include "compare/FolderWalk.h"
#include "core/FileTimes.h"
#include "core/TimeCodes.h"

namespace
{
CString Indent(int depth)
{
    return CString(L' ', 2 * depth);
}

void ListFolder(CFilePartition& partition, const CString& path, int depth, CFolderAncestry& ancestry)
{
    // Without a backslash, as in "C:", the whole path is the name.
    const int slash = path.ReverseFind(L'\\');
    partition.AddSourceLine(Indent(depth) + L"+ " + (slash < 0 ? path : path.Mid(slash + 1)));

    // Lives through the recursion below, so this folder stays on the stack while its subfolders
    // are entered.
    CFolderAncestry::CScope scope(ancestry, path);
    if (!scope.Entered())
        return;
    std::vector<CString> folders, files;
    ReadFolderEntries(path, folders, files);
    for (const CString& folder : folders)
        ListFolder(partition, path + L"\\" + folder, depth + 1, ancestry);

    for (CString& file : files)
        file = FormatFolderListEntry(path, file);
    const CDiffStringArray sorted = SortNamesAsInserted(std::move(files));
    // Lines file names up with subfolder names: at depth 0 a file has four spaces, a subfolder two
    // plus "+ ".
    const CString fileIndent = Indent(depth) + L"    ";
    for (const CString& line : sorted.Items())
        partition.AddSourceLine(fileIndent + line);
}
}

CString FormatFolderListTime(const CTime& time)
{
    return FormatTimeCodes(time, L"%x %X");
}

CString FormatFolderListEntry(const CString& folder, const CString& name)
{
    CTime written;
    if (!GetFileTimes(folder + L"\\" + name, nullptr, nullptr, &written))
        return name;
    return name + L" (" + FormatFolderListTime(written) + L")";
}

BOOL ListFolderIntoPartition(CFilePartition& partition, const CString& path, const CDiffStringArray& options, int depth)
{
    if (path.IsEmpty())
        return FALSE;
    CFolderAncestry ancestry;
    ListFolder(partition, path, depth, ancestry);
    return TRUE;
}

BOOL CFilePartition::BuildFromFolder(const CString& path, const CDiffStringArray& options)
{
    m_name = path;
    AppendOptions(options);
    // A trailing backslash would leave ListFolder an empty name. A path of backslashes alone ends
    // up empty and gives FALSE.
    CString folder = path;
    while (!folder.IsEmpty() && folder[folder.GetLength() - 1] == L'\\')
        folder.Truncate(folder.GetLength() - 1);
    return ListFolderIntoPartition(*this, folder, options, 0);
}
