/*
 * Walks two folder trees in parallel and fills two result partitions with an indented listing, one
 * row on each side per entry. CompareFolders writes the root rows, then the recursive Compare
 * reads both folders into sorted lists and matches names through FindSortedName. Each level lists
 * its folders, with their contents, before its files. Files found on both sides are judged by last
 * write time alone; their contents are not read.
 */
#include "compare/FolderCompare.h"

#include "compare/FilePartition.h"
#include "compare/FolderListing.h"
#include "compare/FolderWalk.h"
#include "core/FileTimes.h"
#include "core/FileUtil.h"

#include <algorithm>
#include <cwchar>

namespace
{
// The index of the entry equal to name without regard to case in a list sorted that way, or
// -1. A scan from the start that stops at the first greater entry finds the same entry as
// this binary search, which keeps large folders from costing a scan per name.
int FindSortedName(const CDiffStringArray& list, const CString& name)
{
    // The lower bound is only where the name would stand, so it still has to be tested for
    // equality. In {"a", "C"}, "c" lands on index 1 and matches, while "b" lands there too and
    // gives -1.
    const auto& items = list.Items();
    const auto found = std::lower_bound(items.begin(), items.end(), name,
                                        [](const CString& entry, const CString& wanted) {
                                            return _wcsicmp(entry, wanted) < 0;
                                        });
    return found != items.end() && _wcsicmp(*found, name) == 0 ? static_cast<int>(found - items.begin()) : -1;
}

__time64_t LastWriteSeconds(const CString& path)
{
    CTime written;
    // A time that cannot be read becomes 0, so that file ranks as older than one with a positive
    // time, and two such files compare as equal.
    return GetFileTimes(path, nullptr, nullptr, &written) ? written.GetTime() : 0;
}

struct SideEntries
{
    CDiffStringArray folders;
    CDiffStringArray files;
};

class CFolderTreeComparison
{
public:
    CFolderTreeComparison(CFilePartition& leftResult, CFilePartition& rightResult)
        : m_leftResult(leftResult), m_rightResult(rightResult)
    {
    }

    void Compare(const CString& lp, const CString& rp, int depth);

private:
    SideEntries Read(const CString& folder, bool entered) const;
    // Adds to both partitions together, which keeps row i of one side facing row i of the other.
    void Emit(const CString& left, DiffLineStatus leftStatus, const CString& right, DiffLineStatus rightStatus)
    {
        m_leftResult.AddLine(left, leftStatus);
        m_rightResult.AddLine(right, rightStatus);
    }

    CFilePartition& m_leftResult;
    CFilePartition& m_rightResult;
    CFolderAncestry m_leftAncestry;
    CFolderAncestry m_rightAncestry;
};

SideEntries CFolderTreeComparison::Read(const CString& folder, bool entered) const
{
    SideEntries entries;
    // A folder that was not entered yields two empty lists, so this side adds nothing further to
    // the descent.
    if (!entered)
        return entries;
    std::vector<CString> folders, files;
    ReadFolderEntries(folder, folders, files);
    entries.folders = SortNamesAsInserted(std::move(folders));
    entries.files = SortNamesAsInserted(std::move(files));
    return entries;
}

void CFolderTreeComparison::Compare(const CString& lp, const CString& rp, int depth)
{
    // Both scopes last until this call returns and so span the recursive calls below.
    CFolderAncestry::CScope leftScope(m_leftAncestry, lp);
    CFolderAncestry::CScope rightScope(m_rightAncestry, rp);
    const SideEntries left = Read(lp, leftScope.Entered());
    const SideEntries right = Read(rp, rightScope.Entered());

    CString indent(L' ', 2 * depth);
    for (const CString& name : left.folders.Items())
    {
        const CString line = indent + L"+ " + name;
        // A one-sided entry has its text on both sides: DiffAdded where it exists, DiffDeleted
        // where it does not.
        if (FindSortedName(right.folders, name) >= 0)
            Emit(line, DiffSame, line, DiffSame);
        else
            Emit(line, DiffAdded, line, DiffDeleted);
        Compare(lp + L"\\" + name, rp + L"\\" + name, depth + 1);
    }
    for (const CString& name : right.folders.Items())
    {
        // Shared names were already listed by the loop above. Left {a, c} and right {b, c} give
        // the order a, c, b.
        if (FindSortedName(left.folders, name) >= 0)
            continue;
        const CString line = indent + L"+ " + name;
        Emit(line, DiffDeleted, line, DiffAdded);
        Compare(lp + L"\\" + name, rp + L"\\" + name, depth + 1);
    }

    // Files sit one step deeper than the folder rows of their level: at depth 1, four spaces
    // against two.
    indent += L"  ";
    for (const CString& name : left.files.Items())
    {
        const int match = FindSortedName(right.files, name);
        if (match < 0)
        {
            const CString line = indent + FormatFolderListEntry(lp, name);
            Emit(line, DiffAdded, line, DiffDeleted);
            continue;
        }
        // The match ignores case, so the right row shows its own spelling.
        const CString& rightName = right.files.Items()[static_cast<size_t>(match)];
        const __time64_t leftTime = LastWriteSeconds(lp + L"\\" + name);
        const __time64_t rightTime = LastWriteSeconds(rp + L"\\" + rightName);
        // Only the newer side is marked: times 100 and 160 give DiffSame on the left and
        // DiffChanged on the right.
        Emit(indent + name + L" (" + FormatFolderListTime(CTime(leftTime)) + L")",
             leftTime > rightTime ? DiffChanged : DiffSame,
             indent + rightName + L" (" + FormatFolderListTime(CTime(rightTime)) + L")",
             rightTime > leftTime ? DiffChanged : DiffSame);
    }
    for (const CString& name : right.files.Items())
    {
        if (FindSortedName(left.files, name) >= 0)
            continue;
        const CString line = indent + FormatFolderListEntry(rp, name);
        Emit(line, DiffDeleted, line, DiffAdded);
    }
}
}

BOOL CompareFolderTrees(const CString& leftPath, const CString& rightPath, CFilePartition& leftResult,
                        CFilePartition& rightResult, int depth)
{
    CFolderTreeComparison(leftResult, rightResult).Compare(leftPath, rightPath, depth);
    return TRUE;
}

BOOL CompareFolders(const CString& leftPath, const CString& rightPath, CFilePartition& leftResult,
                    CFilePartition& rightResult)
{
    leftResult.AddLine(L"+ " + GetPathFileName(leftPath), DiffSame);
    rightResult.AddLine(L"+ " + GetPathFileName(rightPath), DiffSame);
    // Depth 1 indents the contents below the unindented root rows.
    return CompareFolderTrees(leftPath, rightPath, leftResult, rightResult, 1);
}
