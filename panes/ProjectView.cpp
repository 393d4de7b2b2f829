/*
 * Shows the open projects as branches below one top item of a tree control, where project, folder
 * and file items own a heap-allocated ProjectItemData through their item data and the top item has
 * none. AddProject creates a project's item, data and CProjectDlg and has the dialog fill the
 * branch from its file; CloseProject settles unsaved changes and removes the branch. Renames and
 * drops change the tree and then mark the owning project modified. Data must be freed while its
 * items still exist, because the tree holds the pointers. CreateTree restores the projects whose
 * paths OnDestroy wrote to the registry.
 */
#include "panes/ProjectView.h"

#include "core/FileUtil.h"
#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "core/ShellIconLists.h"
#include "framework/win/WinApp.h"
#include "panes/PanesHost.h"
#include "panes/PanesSettings.h"
#include "panes/ProjectDlg.h"
#include "panes/ProjectFile.h"
#include "res/FavoritesPaneRes.h"
#include "res/LifecycleRes.h"
#include "res/ProjectsPaneRes.h"
#include "res/resource.h"

#include <shellapi.h>

#include <algorithm>
#include <iterator>

IMPLEMENT_DYNAMIC(CProjectView, CXTDragDropTreeCtrl)

namespace
{
const COLORREF kTreeMaskColour = RGB(255, 0, 255);

// The full path as Windows would resolve it, so that one file compares equal however it
// was named.
CString FullPath(const CString& path)
{
    wchar_t buffer[MAX_PATH * 4] = {};
    const DWORD length = ::GetFullPathNameW(path, static_cast<DWORD>(std::size(buffer)), buffer, nullptr);
    // Zero means failure, and a result not below the buffer size is the length that would have
    // been needed, with no usable text in the buffer. Both cases fall back to the path as given.
    return length > 0 && length < std::size(buffer) ? CString(buffer) : path;
}

// A folder's identity on disk (volume and file index); FALSE when it cannot be opened.
BOOL GetFolderIdentity(const CString& folder, std::pair<DWORD, ULONGLONG>& identity)
{
    // Windows opens a directory only with FILE_FLAG_BACKUP_SEMANTICS. Asking for attributes alone
    // and sharing everything keeps the call from getting in the way of other users of the folder.
    HANDLE handle = ::CreateFileW(folder, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION info{};
    // The result is kept so that the handle is closed before either way out.
    const BOOL known = ::GetFileInformationByHandle(handle, &info);
    ::CloseHandle(handle);
    if (!known)
        return FALSE;
    // The cast comes before the shift because a 32-bit value cannot be shifted by 32. A high half
    // of 1 and a low half of 2 give 0x100000002.
    identity = {info.dwVolumeSerialNumber, (static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return TRUE;
}
}

CProjectView::CProjectView() = default;

CProjectView::~CProjectView() = default;

// Does nothing when the window already exists. A null parent stands for the main window.
BOOL CProjectView::CreateTree(CWnd* pParent, DWORD dwStyle)
{
    if (m_hWnd)
        return TRUE;
    CWnd* parent = pParent ? pParent : CPanesHost::Current().GetMainWindow();
    if (!Create(dwStyle | TVS_INFOTIP, CRect(0, 0, 0, 0), parent, 0))
        return FALSE;
    m_images.CreateFromBitmap(IDB_SAVE_FILES_TREE, 0, 16, kTreeMaskColour, FALSE);
    SetImageList(m_images.GetImageList(this), TVSIL_NORMAL);
    m_hTopItem = InsertItem(LoadStringById(IDS_PROJECTS_ROOT), kProjectImage, kProjectImage, TVI_ROOT, TVI_LAST);
    SelectItem(m_hTopItem);
    // Needs both the window and m_hTopItem: AddProject inserts below the top item, and would call
    // CreateTree again if there were no window yet.
    ReopenProjects();
    Expand(m_hTopItem, TVE_EXPAND);
    EnsureVisible(m_hTopItem);
    return TRUE;
}

// --- the remembered projects

BOOL CProjectView::HasProjectsToReopen()
{
    CRegKeyEx root;
    if (root.Open(HKEY_CURRENT_USER, PanesSettingsRoot(), KEY_READ) != ERROR_SUCCESS ||
        !ReadSetting(PanesSettings::OpenProjectsOnInit, root))
        return FALSE;
    CRegKeyEx list;
    if (list.Open(root, PanesSettings::ProjectListEntry.section, KEY_READ) != ERROR_SUCCESS)
        return FALSE;
    // Looking at entry 00 is enough, because WriteProjectList numbers the paths from 00 without
    // gaps.
    CString name;
    name.Format(L"%s%02d", PanesSettings::ProjectListEntry.name, 0);
    SSetting first = PanesSettings::ProjectListEntry;
    first.name = name;
    return !ReadSettingText(first, list).IsEmpty();
}

// Adds the remembered projects in their stored order up to the first empty entry. One that fails
// to load is left out and the loop goes on with the next.
void CProjectView::ReopenProjects()
{
    CRegKeyEx root;
    if (root.Open(HKEY_CURRENT_USER, PanesSettingsRoot(), KEY_READ) != ERROR_SUCCESS ||
        !ReadSetting(PanesSettings::OpenProjectsOnInit, root))
        return;
    CRegKeyEx list;
    if (list.Open(root, PanesSettings::ProjectListEntry.section, KEY_READ) != ERROR_SUCCESS)
        return;
    const CString active = ReadSettingText(PanesSettings::ActiveProject, list);
    for (int n = 0;; ++n)
    {
        CString name;
        name.Format(L"%s%02d", PanesSettings::ProjectListEntry.name, n);
        SSetting entry = PanesSettings::ProjectListEntry;
        entry.name = name;
        const CString path = ReadSettingText(entry, list);
        if (path.IsEmpty())
            break;
        HTREEITEM item = AddProject(path);
        // AddProject already makes the first loaded project active, so the remembered one has to
        // take over here. With A and B listed and B remembered, A turns bold first and B replaces
        // it once it is loaded.
        if (item && !active.IsEmpty() && path.CompareNoCase(active) == 0)
            SetActiveProject(item);
    }
}

void CProjectView::WriteProjectList()
{
    CRegKeyEx root;
    if (root.Create(HKEY_CURRENT_USER, PanesSettingsRoot()) != ERROR_SUCCESS)
        return;
    // The old list goes first, or a shorter one would leave its tail behind: after three projects
    // shrink to one, entries 01 and 02 would be reopened at the next start.
    root.RecurseDeleteKey(PanesSettings::ProjectListEntry.section);
    CRegKeyEx list;
    if (list.Create(root, PanesSettings::ProjectListEntry.section) != ERROR_SUCCESS)
        return;
    // Remembered for the next start only: a refused value costs the user a project he
    // opens again by hand, so failures stop here.
    int n = 0;
    for (HTREEITEM item = GetChildItem(m_hTopItem); item; item = GetNextSiblingItem(item))
    {
        const CProjectDlg* project = GetProjectOfItem(item);
        // A project without a file has nothing to reopen. It is skipped before n advances, since a
        // gap in the numbers would end the reading there.
        if (!project || project->m_strFilePath.IsEmpty())
            continue;
        CString name;
        name.Format(L"%s%02d", PanesSettings::ProjectListEntry.name, n++);
        SSetting entry = PanesSettings::ProjectListEntry;
        entry.name = name;
        static_cast<void>(WriteSettingText(entry, project->m_strFilePath, list));
    }
    if (const CProjectDlg* active = GetProjectOfItem(GetActiveProjectItem()))
        static_cast<void>(WriteSettingText(PanesSettings::ActiveProject, active->m_strFilePath, list));
}

// --- projects

HTREEITEM CProjectView::AddProject(LPCTSTR pPath)
{
    // CreateTree reopens the remembered projects before it returns, so the path asked for may
    // already be in the tree when the search below runs.
    if (!m_hWnd && !CreateTree(nullptr, WS_CHILD | TVS_HASBUTTONS | TVS_HASLINES | TVS_EDITLABELS | TVS_SHOWSELALWAYS))
        return nullptr;
    CString path;
    if (pPath && *pPath)
    {
        // Resolved first, because the comparison below is on text only: "C:\a\..\p.qvp" and
        // "C:\p.qvp" have to meet as the same path.
        path = FullPath(pPath);
        // One file opened twice would be saved over by both.
        for (HTREEITEM item = GetChildItem(m_hTopItem); item; item = GetNextSiblingItem(item))
            if (const CProjectDlg* project = GetProjectOfItem(item); project && project->m_strFilePath.CompareNoCase(path) == 0)
                return item;
    }
    // The item comes before its data because both ProjectItemData and CProjectDlg are given its
    // handle.
    HTREEITEM item = InsertItem(L"", kProjectImage, kProjectImage, m_hTopItem, TVI_LAST);
    if (!item)
        return nullptr;
    auto* data = new ProjectItemData;
    data->kind = ProjectItemKind::Project;
    data->hItem = item;
    data->pProject = new CProjectDlg(this, item, path.IsEmpty() ? nullptr : path.GetString(), nullptr);
    // Attached before LoadProject runs: until then GetItemKind answers Top for this item, and no
    // lookup from below it would find the project. From here on FreeBranchData is what deletes the
    // data and the dialog.
    SetItemData(item, reinterpret_cast<DWORD_PTR>(data));
    Expand(m_hTopItem, TVE_EXPAND);
    // A project without a file is returned at once; it is neither loaded nor made active here.
    if (path.IsEmpty())
        return item;
    // LoadProject has already told the user why it failed. Removing the item also frees the dialog
    // and anything that was put below it.
    if (!data->pProject->LoadProject())
    {
        RemoveProjectItem(item);
        return nullptr;
    }
    Expand(item, TVE_EXPAND);
    // The first project loaded becomes the active one; later ones leave the choice alone.
    if (!GetActiveProjectItem())
        SetActiveProject(item);
    return item;
}

// Drops the project without asking or saving; CloseProject does that beforehand. The data is freed
// first because FreeBranchData finds it by walking the items that DeleteItem then destroys.
void CProjectView::RemoveProjectItem(HTREEITEM hItem)
{
    if (!hItem)
        return;
    FreeBranchData(hItem);
    DeleteItem(hItem);
}

// The bold state is the only record of which project is active, so it disappears together with the
// item and needs no resetting.
HTREEITEM CProjectView::GetActiveProjectItem() const
{
    if (!m_hWnd || !m_hTopItem)
        return nullptr;
    for (HTREEITEM item = GetChildItem(m_hTopItem); item; item = GetNextSiblingItem(item))
        if (GetItemState(item, TVIS_BOLD) & TVIS_BOLD)
            return item;
    return nullptr;
}

// Starts with the item itself, so a project item answers itself. The top item has no data and
// counts as Top, so the walk passes it and ends with nullptr.
HTREEITEM CProjectView::GetProjectItemOf(HTREEITEM hItem) const
{
    for (HTREEITEM item = hItem; item; item = GetParentItem(item))
        if (GetItemKind(item) == ProjectItemKind::Project)
            return item;
    return nullptr;
}

// A null item stands for the selected one. Callers for whom null means "none" have to test it
// before calling.
CProjectDlg* CProjectView::GetProjectOfItem(HTREEITEM hItem) const
{
    if (!m_hWnd)
        return nullptr;
    const ProjectItemData* data = GetProjectData(GetProjectItemOf(hItem ? hItem : GetSelectedItem()));
    return data ? data->pProject : nullptr;
}

int CProjectView::GetProjectCount() const
{
    int count = 0;
    if (m_hWnd && m_hTopItem)
        for (HTREEITEM item = GetChildItem(m_hTopItem); item; item = GetNextSiblingItem(item))
            ++count;
    return count;
}

// Counts from 0 in tree order. With two projects, index 2 walks off the end and gives nullptr; the
// test of item is needed because GetProjectOfItem would take null as the selection.
CProjectDlg* CProjectView::GetProject(int index) const
{
    if (!m_hWnd || !m_hTopItem || index < 0)
        return nullptr;
    HTREEITEM item = GetChildItem(m_hTopItem);
    for (int n = 0; item && n < index; ++n)
        item = GetNextSiblingItem(item);
    return item ? GetProjectOfItem(item) : nullptr;
}

// Accepts any item within a project, or null for the selection. One pass sets the bold state on
// that project and clears it on its siblings, so two are never active together; an item outside
// the projects changes nothing.
void CProjectView::SetActiveProject(HTREEITEM hItem)
{
    HTREEITEM project = GetProjectItemOf(hItem ? hItem : GetSelectedItem());
    if (!project)
        return;
    for (HTREEITEM item = GetChildItem(m_hTopItem); item; item = GetNextSiblingItem(item))
        SetItemState(item, item == project ? TVIS_BOLD : 0, TVIS_BOLD);
}

void CProjectView::SetItemProjectModified(HTREEITEM hItem)
{
    if (CProjectDlg* project = GetProjectOfItem(hItem))
        project->SetModified(TRUE);
}

// --- items

ProjectItemData* CProjectView::GetProjectData(HTREEITEM hItem) const
{
    // Zero item data, as on the top item and on items already freed, comes out as nullptr.
    return hItem && m_hWnd ? reinterpret_cast<ProjectItemData*>(GetItemData(hItem)) : nullptr;
}

// Top is also the answer for null and for an item without data, so it does not prove that the item
// is m_hTopItem.
ProjectItemKind CProjectView::GetItemKind(HTREEITEM hItem) const
{
    const ProjectItemData* data = GetProjectData(hItem);
    return data ? data->kind : ProjectItemKind::Top;
}

// The reference leads into the item's own data: a rename changes the text behind it, and it must
// not be used once that data is freed. Items other than files share one empty string.
const CString& CProjectView::GetItemFilePath(HTREEITEM hItem) const
{
    const ProjectItemData* data = GetProjectData(hItem);
    return data && data->kind == ProjectItemKind::File ? data->strPath : m_strEmpty;
}

HTREEITEM CProjectView::FindOrCreateFolderItem(const CString& folderPath, HTREEITEM hStart)
{
    return WalkFolderPath(folderPath, hStart, TRUE);
}

HTREEITEM CProjectView::FindFolderItem(const CString& folderPath, HTREEITEM hStart)
{
    return WalkFolderPath(folderPath, hStart, FALSE);
}

// Follows the path one name at a time from hStart, skipping empty names. "\Src\Lib" gives an empty
// name at 0, "Src" from 1 to 4 and "Lib" from 5 to 8; start is then 9, past the length of 8, and
// the loop ends. An empty path answers hStart itself.
HTREEITEM CProjectView::WalkFolderPath(const CString& folderPath, HTREEITEM hStart, BOOL bCreate)
{
    HTREEITEM item = hStart;
    int start = 0;
    while (item && start <= folderPath.GetLength())
    {
        int end = folderPath.Find(L'\\', start);
        if (end < 0)
            end = folderPath.GetLength();
        const CString name = folderPath.Mid(start, end - start);
        start = end + 1;
        if (name.IsEmpty())
            continue;
        HTREEITEM child = GetChildItem(item);
        // Only folders can match, so a file item with the same text is passed over. The comparison
        // is exact, letter case included.
        while (child && !(GetItemKind(child) == ProjectItemKind::Folder && GetItemText(child) == name))
            child = GetNextSiblingItem(child);
        if (!child && bCreate)
            child = InsertFolderItem(name, item);
        // A name neither found nor created makes item null, which ends the loop and is the answer.
        item = child;
    }
    return item;
}

// Appends without looking for a folder of the same name, without sorting and without marking the
// project modified; those are left to the callers.
HTREEITEM CProjectView::InsertFolderItem(const CString& name, HTREEITEM hParent)
{
    HTREEITEM item = InsertItem(name, kFolderImage, kOpenFolderImage, hParent, TVI_LAST);
    if (!item)
        return nullptr;
    auto* data = new ProjectItemData;
    data->kind = ProjectItemKind::Folder;
    data->hItem = item;
    SetItemData(item, reinterpret_cast<DWORD_PTR>(data));
    return item;
}

// Counts the folder itself and the folders above it: 1 for a folder directly in the project, 0 for
// the project item or a file.
int CProjectView::GetFolderDepth(HTREEITEM hItem) const
{
    int depth = 0;
    for (HTREEITEM item = hItem; item && GetItemKind(item) == ProjectItemKind::Folder; item = GetParentItem(item))
        ++depth;
    return depth;
}

// The number of folder levels in the branch, the item included: a file has 0, a folder without
// subfolders 1, and A holding B holding C has 3. GetDropMode adds this to the target's depth.
int CProjectView::GetBranchHeight(HTREEITEM hItem) const
{
    if (GetItemKind(hItem) != ProjectItemKind::Folder)
        return 0;
    // Depth first from a stack of its own.
    int height = 1;
    std::vector<std::pair<HTREEITEM, int>> pending{{hItem, 1}};
    while (!pending.empty())
    {
        // The entry is copied out, since pop_back destroys it and the pushes below may move the
        // vector's storage.
        const auto [item, level] = pending.back();
        pending.pop_back();
        height = std::max(height, level);
        for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
            if (GetItemKind(child) == ProjectItemKind::Folder)
                pending.emplace_back(child, level + 1);
    }
    return height;
}

void CProjectView::ReportTooDeep()
{
    CLocString text;
    text.Format(IDS_PROJECT_FOLDERS_TOO_DEEP, kMaxProjectFolderDepth);
    CPanesHost::Current().ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
}

// Files and folders share one numbering, which is the position in index.items, so a number found
// in either index leads straight to the item. Each number handed out has its entry in items even
// when a name occurs twice, which keeps the two in step.
void CProjectView::IndexChildren(HTREEITEM hFolder, SChildIndex& index) const
{
    int position = 0;
    for (HTREEITEM child = hFolder ? GetChildItem(hFolder) : nullptr; child; child = GetNextSiblingItem(child))
    {
        const ProjectItemKind kind = GetItemKind(child);
        if (kind == ProjectItemKind::File)
            index.files.Add(GetItemFilePath(child), position);
        else if (kind == ProjectItemKind::Folder)
            index.folders.Add(GetItemText(child), position);
        else
            continue;
        index.items.push_back(child);
        ++position;
    }
}

HTREEITEM CProjectView::FindFileChild(HTREEITEM hFolder, const CString& path) const
{
    for (HTREEITEM child = hFolder ? GetChildItem(hFolder) : nullptr; child; child = GetNextSiblingItem(child))
        if (GetItemKind(child) == ProjectItemKind::File && GetItemFilePath(child).CompareNoCase(path) == 0)
            return child;
    return nullptr;
}

// Answers the item already there when the folder holds the path in any letter case, so the caller
// cannot tell from the result whether one was added. The new item goes to the end, unsorted.
HTREEITEM CProjectView::AddFileItem(const CString& path, HTREEITEM hFolder, BOOL bReport)
{
    if (!hFolder || path.IsEmpty())
        return nullptr;
    if (HTREEITEM existing = FindFileChild(hFolder, path))
    {
        if (bReport)
            ReportDuplicates(hFolder, {path});
        return existing;
    }
    return InsertFileItem(path, hFolder);
}

// The caller must have ruled out a duplicate. The item shows only the file name; the full path
// lives in its data.
HTREEITEM CProjectView::InsertFileItem(const CString& path, HTREEITEM hFolder)
{
    const int image = GetFileIconIndex(path);
    HTREEITEM item = InsertItem(GetPathFileName(path), image, image, hFolder, TVI_LAST);
    if (!item)
        return nullptr;
    auto* data = new ProjectItemData;
    data->kind = ProjectItemKind::File;
    data->strPath = path;
    data->hItem = item;
    SetItemData(item, reinterpret_cast<DWORD_PTR>(data));
    return item;
}

void CProjectView::ReportDuplicates(HTREEITEM hFolder, const std::vector<CString>& paths)
{
    if (paths.empty())
        return;
    CString list;
    for (const CString& path : paths)
        list += (list.IsEmpty() ? L"" : L"\n") + path;
    CLocString text;
    text.Format(IDS_FILE_IN_PROJECT_FOLDER, GetItemText(hFolder).GetString(), list.GetString());
    CPanesHost::Current().ShowMessage(text, MB_OK | MB_ICONINFORMATION);
}

// The shell's index for a file serves only as the key; the answer is the position in this tree's
// own image list. Files for which the shell gives the same index share one added image, so the
// list grows with the number of different icons, not of files.
int CProjectView::GetFileIconIndex(const CString& path)
{
    const int systemIndex = GetShellIconIndex(path, FALSE);
    if (systemIndex >= 0)
        if (auto found = m_iconCache.find(systemIndex); found != m_iconCache.end())
            return found->second;
    const int added = m_images.AddShellIconForName(path);
    // No image could be added, so the folder picture stands in; nothing is cached and the next
    // call tries again.
    if (added < 0)
        return kFolderImage;
    // A lookup the shell could not answer is not kept: other files would share it.
    if (systemIndex >= 0)
        m_iconCache[systemIndex] = added;
    return added;
}

// --- sorting

int CALLBACK CProjectView::CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    // The tree control passes the items' data values here, not their handles. That is why
    // ProjectItemData keeps hItem: the text has to be fetched through it, so it must name the item
    // the data is attached to.
    const auto* first = reinterpret_cast<const ProjectItemData*>(lParam1);
    const auto* second = reinterpret_cast<const ProjectItemData*>(lParam2);
    const auto* tree = reinterpret_cast<const CProjectView*>(lParamSort);
    if (!first || !second)
        return 0;
    const bool firstFolder = first->kind == ProjectItemKind::Folder;
    const bool secondFolder = second->kind == ProjectItemKind::Folder;
    // Folders come before files whatever their names; only items of the same sort are compared by
    // text, without regard to case.
    if (firstFolder != secondFolder)
        return firstFolder ? -1 : 1;
    return _wcsicmp(tree->GetItemText(first->hItem), tree->GetItemText(second->hItem));
}

void CProjectView::SortChildren(HTREEITEM hItem, BOOL bRecursive)
{
    // The top item is refused, so projects keep the order they were opened in, which is also the
    // order WriteProjectList stores.
    if (!hItem || hItem == m_hTopItem)
        return;
    // A branch is sorted folder by folder from a stack of its own: folders may nest deeply.
    std::vector<HTREEITEM> pending{hItem};
    while (!pending.empty())
    {
        HTREEITEM item = pending.back();
        pending.pop_back();
        // This sorts the direct children only, so each subfolder needs a turn of its own from the
        // stack.
        TVSORTCB sort{item, &CProjectView::CompareItems, reinterpret_cast<LPARAM>(this)};
        SortChildrenCB(&sort);
        if (bRecursive)
            for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
                if (GetItemKind(child) == ProjectItemKind::Folder)
                    pending.push_back(child);
    }
}

// --- files and folders on disk

void CProjectView::IncludeFolder(const CString& folder, HTREEITEM hItem, BOOL bSubfolders)
{
    CWaitCursor wait;
    // Gathered over the whole walk so that the user gets one message at the end, not one per file.
    // It names the folder item the call started from, even for files found further down.
    std::vector<CString> duplicates;
    const bool cut = IncludeFolderFiles(folder, hItem, bSubfolders, duplicates);
    ReportDuplicates(hItem, duplicates);
    if (cut)
        ReportTooDeep();
}

// Answers true when at least one subfolder was left out because of its depth. Files already
// present are not added again but appended to duplicates.
bool CProjectView::IncludeFolderFiles(const CString& top, HTREEITEM hTopItem, BOOL bSubfolders,
                                      std::vector<CString>& duplicates)
{
    // Folder by folder from a stack of its own; each folder item's children are indexed once,
    // so that a folder of many files or subfolders costs a lookup per name. A folder entered
    // once is never entered again (a link back to a parent would loop), and none goes deeper
    // than a project may nest.
    std::set<std::pair<DWORD, ULONGLONG>> seen;
    std::vector<std::pair<CString, HTREEITEM>> pending{{top, hTopItem}};
    bool cut = false;
    while (!pending.empty())
    {
        const auto [folder, hItem] = pending.back();
        pending.pop_back();
        std::pair<DWORD, ULONGLONG> identity;
        // insert answers false in second when the folder was walked before. A folder whose
        // identity cannot be read is walked all the same, and the depth limit still bounds it.
        if (GetFolderIdentity(folder, identity) && !seen.insert(identity).second)
            continue;
        CString base = folder;
        AddBackslash(base);
        WIN32_FIND_DATAW found{};
        HANDLE find = ::FindFirstFileW(base + L"*", &found);
        if (find == INVALID_HANDLE_VALUE)
            continue;
        SChildIndex children;
        IndexChildren(hItem, children);
        // Subfolders would lie one level deeper than hItem. At depth 127 they reach 128 and are
        // still taken; at 128 they are left out, while the files directly in the folder are still
        // added.
        const bool deepest = GetFolderDepth(hItem) >= kMaxProjectFolderDepth;
        do
        {
            const CString name = found.cFileName;
            // These two entries name the folder itself and its parent, and would otherwise be
            // taken as subfolders.
            if (name == L"." || name == L"..")
                continue;
            const CString path = base + name;
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            {
                if (children.files.Find(path) >= 0)
                    duplicates.push_back(path);
                else if (HTREEITEM item = InsertFileItem(path, hItem))
                {
                    // The position is taken before the push: with three items so far the file is
                    // indexed as 3 and then lands in items[3]. The other way round every number
                    // would be one too high.
                    children.files.Add(path, static_cast<int>(children.items.size()));
                    children.items.push_back(item);
                }
            }
            else if (bSubfolders && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            {
                if (deepest)
                {
                    cut = true;
                    // In a do-while loop continue jumps to the condition, so FindNextFileW still
                    // moves on to the next entry.
                    continue;
                }
                HTREEITEM sub = nullptr;
                const int known = children.folders.Find(name);
                // A folder item that already exists is reused and its disk folder still walked, so
                // including a folder again merges new files into the branch.
                if (known >= 0)
                    sub = children.items[static_cast<size_t>(known)];
                else if ((sub = InsertFolderItem(name, hItem)) != nullptr)
                {
                    children.folders.Add(name, static_cast<int>(children.items.size()));
                    children.items.push_back(sub);
                }
                if (sub)
                    pending.emplace_back(path, sub);
            }
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
        // Sorted once, after the listing. The index holds item handles, which sorting leaves
        // unchanged.
        SortChildren(hItem, FALSE);
    }
    return cut;
}

// Renames the file on disk first and touches the tree only when that worked, so a refused or
// failed rename leaves the item and the project's state as they were.
BOOL CProjectView::RenameFileItem(HTREEITEM hItem, const CString& newName)
{
    ProjectItemData* data = GetProjectData(hItem);
    if (!data || data->kind != ProjectItemKind::File)
        return FALSE;
    if (!IsPlainFileName(newName))
    {
        CLocString text;
        text.Format(IDS_FILE_NAME_INVALID, newName.GetString());
        CPanesHost::Current().ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const CString oldPath = data->strPath;
    const CString newPath = GetPathFolder(oldPath) + newName;
    // A rename never replaces another file; one in other letter case is the same file.
    if (newPath.CompareNoCase(oldPath) != 0 && PathExists(newPath))
    {
        CLocString text;
        text.Format(IDS_FILE_EXISTS, newName.GetString());
        CPanesHost::Current().ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!ShellRenameFiles(oldPath, newPath, ShellFileFlags::ShowProgress | ShellFileFlags::Confirm | ShellFileFlags::ShowErrors))
        return FALSE;
    data->strPath = newPath;
    // Looked up again because a new extension can bring another icon.
    const int image = GetFileIconIndex(newPath);
    SetItemText(hItem, GetPathFileName(newPath));
    SetItemImage(hItem, image, image);
    SortChildren(GetParentItem(hItem), FALSE);
    SelectItemEx(hItem);
    SetItemProjectModified(hItem);
    return TRUE;
}

// Changes the project's folder only; nothing is renamed on disk.
BOOL CProjectView::RenameFolderItem(HTREEITEM hItem, const CString& newName)
{
    if (GetItemKind(hItem) != ProjectItemKind::Folder)
        return FALSE;
    // A backslash would read back as nested folders.
    if (newName.IsEmpty() || newName.Find(L'\\') >= 0)
    {
        CPanesHost::Current().ShowMessage(LoadStringById(IDS_FOLDER_NAME_INVALID), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    HTREEITEM parent = GetParentItem(hItem);
    // Siblings of every kind count, so a folder cannot take the text of a file item beside it
    // either. The item itself is left out, which allows a change of letter case alone, such as
    // "src" to "Src".
    for (HTREEITEM child = GetChildItem(parent); child; child = GetNextSiblingItem(child))
        if (child != hItem && GetItemText(child).CompareNoCase(newName) == 0)
        {
            CLocString text;
            text.Format(IDS_FOLDER_EXISTS, newName.GetString());
            CPanesHost::Current().ShowMessage(text, MB_OK);
            return FALSE;
        }
    SetItemText(hItem, newName);
    SortChildren(parent, FALSE);
    SelectItemEx(hItem);
    SetItemProjectModified(hItem);
    return TRUE;
}

void CProjectView::DeleteFileFromDisk(HTREEITEM hItem)
{
    ProjectItemData* data = GetProjectData(hItem);
    if (!data || data->kind != ProjectItemKind::File)
        return;
    // Fetched while the item exists; after DeleteItem its handle no longer leads to the project.
    CProjectDlg* project = GetProjectOfItem(hItem);
    CLocString question;
    question.Format(IDS_DELETE_FILE_QUESTION, data->strPath.GetString());
    if (CPanesHost::Current().ShowMessage(question, MB_YESNO | MB_ICONQUESTION) == IDYES &&
        // The question above is the confirmation; the file goes to the recycle bin.
        ShellDeleteFiles(data->strPath, ShellFileFlags::ShowProgress | ShellFileFlags::ShowErrors | ShellFileFlags::AllowUndo))
    {
        FreeBranchData(hItem);
        DeleteItem(hItem);
    }
    if (project)
        project->SetModified(TRUE);
}

// Takes any item of the project. FALSE means it stays open, because the user cancelled or the save
// failed; TRUE also covers an item that belongs to no project.
BOOL CProjectView::CloseProject(HTREEITEM hItem)
{
    HTREEITEM item = GetProjectItemOf(hItem);
    CProjectDlg* project = GetProjectOfItem(item);
    if (!project)
        return TRUE;
    if (project->IsModified())
    {
        CRegKeyEx root;
        // When the settings key cannot be opened, the setting's built-in default decides.
        const int rule = root.Open(HKEY_CURRENT_USER, PanesSettingsRoot(), KEY_READ) == ERROR_SUCCESS
                             ? ReadSetting(PanesSettings::OnCloseProject, root)
                             : PanesSettings::OnCloseProject.nDefault;
        // Rule 1 saves without asking and 0 asks; with other values the project closes without
        // saving its changes.
        BOOL save = rule == 1;
        if (rule == 0)
        {
            CLocString question;
            question.Format(IDS_PROJECT_MODIFIED, project->m_strName.GetString());
            const int answer = CPanesHost::Current().ShowMessage(question, MB_YESNOCANCEL | MB_ICONWARNING);
            if (answer == IDCANCEL)
                return FALSE;
            save = answer == IDYES;
        }
        // A project whose file cannot be written stays open with its changes.
        if (save && !project->SaveProject())
            return FALSE;
    }
    RemoveProjectItem(item);
    // Reached without a bold item when the active project was the one removed; the first remaining
    // project takes its place, if there is one.
    if (!GetActiveProjectItem())
        if (HTREEITEM first = GetChildItem(m_hTopItem))
            SetActiveProject(first);
    return TRUE;
}

// --- drag and drop

BOOL CProjectView::CanDragItem(HTREEITEM hItem)
{
    // Project items and the top item stay where they are. OnItemCopied relies on this, since
    // copying a project's data would give its dialog two owners.
    const ProjectItemKind kind = GetItemKind(hItem);
    return kind == ProjectItemKind::Folder || kind == ProjectItemKind::File;
}

// Answers 0 to refuse the drop. The depth test adds the target's depth to the height of the
// dragged branch: a folder at depth 126 takes a branch of height 2, making 128, but not one of
// height 3. A file has height 0 and passes that test at every allowed depth.
int CProjectView::GetDropMode(HTREEITEM hDragged, HTREEITEM hTarget)
{
    const ProjectItemKind kind = GetItemKind(hTarget);
    if (!hTarget || (kind != ProjectItemKind::Project && kind != ProjectItemKind::Folder))
        return 0;
    // No folder may land deeper than a project nests.
    if (GetFolderDepth(hTarget) + GetBranchHeight(hDragged) > kMaxProjectFolderDepth)
        return 0;
    // A folder holds a file once.
    if (GetItemKind(hDragged) == ProjectItemKind::File && FindFileChild(hTarget, GetItemFilePath(hDragged)))
        return 0;
    // For a file, the search above also refuses the folder it already lies in, as it finds the
    // dragged item there.
    return DropOnto;
}

void CProjectView::OnItemCopied(HTREEITEM hNewItem, HTREEITEM hSourceItem)
{
    const ProjectItemData* source = GetProjectData(hSourceItem);
    if (!source)
        return;
    // The copy brings over the kind and the path but also the source's handle, which has to be
    // replaced, or CompareItems would read the wrong item's text. The data must be attached before
    // the sort below, which works from it.
    auto* data = new ProjectItemData(*source);
    data->hItem = hNewItem;
    SetItemData(hNewItem, reinterpret_cast<DWORD_PTR>(data));
    // Source and target may lie in different projects, so both are marked.
    SetItemProjectModified(hNewItem);
    SetItemProjectModified(hSourceItem);
    SortChildren(GetParentItem(hNewItem), FALSE);
}

void CProjectView::OnItemDropped(HTREEITEM hNewItem)
{
    CWaitCursor wait;
    Expand(GetParentItem(hNewItem), TVE_EXPAND);
    SelectItemEx(hNewItem);
}

// --- the items' data

void CProjectView::FreeBranchData(HTREEITEM hItem)
{
    // Frees the data of the item and everything below it but leaves the items themselves, which
    // the caller or the window's destruction removes.
    if (!hItem || !m_hWnd)
        return;
    std::vector<HTREEITEM> pending{hItem};
    while (!pending.empty())
    {
        HTREEITEM item = pending.back();
        pending.pop_back();
        for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
            pending.push_back(child);
        if (ProjectItemData* data = GetProjectData(item))
        {
            // Only project items have a dialog; for folders and files this deletes a null pointer,
            // which does nothing.
            delete data->pProject;
            delete data;
        }
        // Cleared so that a lookup between here and the item's removal finds no data instead of a
        // dangling pointer.
        SetItemData(item, 0);
    }
}

void CProjectView::OnDestroy()
{
    // The order matters: the list is read from the projects' data, so it is written before that is
    // freed, and both steps need the items, so they come before the base class's OnDestroy. With
    // m_hTopItem null, GetProjectCount and GetActiveProjectItem then report no projects.
    WriteProjectList();
    FreeBranchData(m_hTopItem);
    m_hTopItem = nullptr;
    CXTDragDropTreeCtrl::OnDestroy();
}
