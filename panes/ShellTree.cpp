// The folder tree of the file browser: creation and the watcher, going to a folder, refreshes,
// volumes, scrolling for drops, renaming in place and keys. Its commands are in
// ShellTreeCommands.cpp.
#include "panes/ShellTree.h"

#include "core/FileUtil.h"
#include "core/SettingsCatalogue.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "panes/FileBrowserRules.h"
#include "panes/PanesHost.h"
#include "panes/PanesSettings.h"
#include "res/FileBrowserRes.h"
#include "res/resource.h"

#include <dbt.h>
#include <io.h>

// Drives a folder tree whose nodes, listed folder and watcher have to agree with each other and
// with the disk. A selection change fills the node, records its path in m_strListedFolder, points
// the watcher at it and announces the selection. The watcher posts a message back to the window,
// and the handler refreshes the nodes concerned in place, so opened branches stay open. Going to a
// folder works by moving the selection one path component at a time, loading children as it
// descends. Volume changes are collected in a bit mask and handled by a timer. A rename in place
// stops the watch first, gives the node its new shell identity and then starts the watch again.
IMPLEMENT_DYNAMIC(CShellTreeCtrl, CXTShellTreeCtrl)

namespace
{
// Private to this window: the watcher posts it as a bare wake-up, and the changes themselves are
// fetched with TakeChanges().
const UINT WM_FOLDER_CHANGES = WM_APP + 0x3D2;
const UINT_PTR kDeviceTimer = 0x3D3;
const UINT kDeviceSettleMs = 5000;

CString DesktopDirectory()
{
    // The backslash comes off so that every comparison with the desktop uses one form; callers
    // that need a prefix put it back with WithBackslash().
    CString desktop = GetSpecialFolder(CSIDL_DESKTOPDIRECTORY, FALSE);
    RemoveBackslash(desktop);
    return desktop;
}

CString WithBackslash(CString path)
{
    AddBackslash(path);
    return path;
}
}

BEGIN_MESSAGE_MAP(CShellTreeCtrl, CXTShellTreeCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(WM_FOLDER_CHANGES, OnFolderChanges)
    ON_MESSAGE(WM_DEVICECHANGE, OnDeviceChangeMessage)
    ON_NOTIFY_REFLECT(TVN_SELCHANGEDW, OnSelChanged)
    ON_NOTIFY_REFLECT(TVN_KEYDOWN, OnKeyDownNotify)
    ON_NOTIFY_REFLECT(TVN_BEGINLABELEDITW, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(TVN_ENDLABELEDITW, OnEndLabelEdit)
    ON_COMMAND(ID_FAVORITES_ADD, OnAddToFavorites)
    ON_UPDATE_COMMAND_UI(ID_FAVORITES_ADD, OnUpdateAddToFavorites)
    ON_COMMAND(ID_BROWSER_COPY_TO, OnCopyTo)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_COPY_TO, OnUpdateCopyTo)
    ON_COMMAND(ID_BROWSER_MOVE_TO, OnMoveTo)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_MOVE_TO, OnUpdateMoveTo)
    ON_COMMAND(ID_BROWSER_DELETE, OnDelete)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_DELETE, OnUpdateDelete)
    ON_COMMAND(ID_PANE_ITEM_RENAME, OnRename)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_RENAME, OnUpdateRename)
    ON_COMMAND(ID_FILE_PROPERTIES, OnProperties)
    ON_UPDATE_COMMAND_UI(ID_FILE_PROPERTIES, OnUpdateProperties)
END_MESSAGE_MAP()

CShellTreeCtrl::CShellTreeCtrl()
{
    // The folder of the last run, when the user asked for it and it is still there.
    if (ReadSetting(PanesSettings::OpenFolder, PanesSettingsRoot()) != 0)
    {
        m_strPendingPath = ReadSettingText(PanesSettings::ShellTreeFolder, PanesSettingsRoot(), nullptr);
        // Flag and path are set together, as GoToFolder() does for a tree that is not filled yet;
        // a path that cannot be reached is emptied so that neither is left over.
        m_bGoToPending = !m_strPendingPath.IsEmpty() && IsAccessibleFolder(m_strPendingPath);
        if (!m_bGoToPending)
            m_strPendingPath.Empty();
    }
}

CShellTreeCtrl::~CShellTreeCtrl() = default;

// --- creation and destruction

int CShellTreeCtrl::OnCreate(LPCREATESTRUCT lpcs)
{
    // The base class goes first, because the style change, the drop target and the watcher below
    // all work on the finished window.
    if (CXTShellTreeCtrl::OnCreate(lpcs) == -1)
        return -1;
    ModifyStyle(0, TVS_EDITLABELS);
    // The target learns its tree before it is registered, so no drag can reach it without one.
    m_dropTarget.m_pTree = this;
    m_dropTarget.Register(this);
    // A watcher that cannot start leaves the tree without updates from the disk (F5 still works).
    static_cast<void>(m_watcher.Start(m_hWnd, WM_FOLDER_CHANGES, CFolderWatcher::DefaultPlaces()));
    return 0;
}

void CShellTreeCtrl::OnDestroy()
{
    // The watcher posts to m_hWnd, so it is stopped before anything else is taken down. The drop
    // target, the timer and the selected path also need the window and its items, which is why the
    // base class comes last.
    m_watcher.Stop(10000);
    m_dropTarget.Revoke();
    KillTimer(kDeviceTimer);
    if (ReadSetting(PanesSettings::OpenFolder, PanesSettingsRoot()) == 1)
    {
        CString folder;
        GetSelectedFolderPath(folder);
        // Only remembered for the next start; a refusing registry starts at the desktop.
        static_cast<void>(WriteSettingText(PanesSettings::ShellTreeFolder, folder, PanesSettingsRoot()));
    }
    CXTShellTreeCtrl::OnDestroy();
}

// --- paths

BOOL CShellTreeCtrl::GetItemPath(HTREEITEM hItem, CString& path) const
{
    path.Empty();
    if (!m_hWnd || !hItem)
        return FALSE;
    if (hItem == GetRootItem())
    {
        // The root stands for the shell's desktop, which is a namespace and not a directory; the
        // override gives it the desktop directory, so path comparisons and the watcher have
        // something to work with.
        path = DesktopDirectory();
        return TRUE;
    }
    return CXTShellTreeCtrl::GetItemPath(hItem, path);
}

BOOL CShellTreeCtrl::GetSelectedFolderPath(CString& path) const
{
    path.Empty();
    return m_hWnd && GetItemPath(GetSelectedItem(), path);
}

// Searches depth first through the nodes that are already loaded and reads nothing new from disk,
// so nullptr can also mean that the branch was never opened. hStart itself is not compared, only
// what lies below it.
HTREEITEM CShellTreeCtrl::FindItemByPath(HTREEITEM hStart, const CString& path, BOOL bPrefix) const
{
    const HTREEITEM start = hStart ? hStart : GetRootItem();
    for (HTREEITEM child = start ? GetChildItem(start) : nullptr; child; child = GetNextSiblingItem(child))
    {
        CString itemPath;
        GetItemPath(child, itemPath);
        // Cutting allows for a longer spelling of the node's path: "D:\" cut to two characters
        // equals "D:". The recursive call passes FALSE, so only the direct children of hStart are
        // matched this way.
        if (bPrefix && itemPath.GetLength() > path.GetLength())
            itemPath = itemPath.Left(path.GetLength());
        // Items without a path are not matched, but their children are still searched; the drives
        // may sit below such an item.
        if (!itemPath.IsEmpty() && itemPath.CompareNoCase(path) == 0)
            return child;
        if (HTREEITEM found = FindItemByPath(child, path, FALSE))
            return found;
    }
    return nullptr;
}

// --- selection and the listed folder

void CShellTreeCtrl::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    HTREEITEM item = reinterpret_cast<NMTREEVIEWW*>(pNMHDR)->itemNew.hItem;
    // The node is filled on selection and not only on expansion, so its children exist for code
    // that walks on from it, such as WalkComponents().
    FillOnce(item);
    CString path;
    GetItemPath(item, path);
    // Assigned even when the path is empty, unlike in WatchListedFolder(): after moving to an item
    // without a path, the folder left behind must no longer count as the listed one.
    m_strListedFolder = path;
    m_watcher.WatchListedFolder(path);
    NotifySelection(GetSelectedItem());
}

void CShellTreeCtrl::WatchListedFolder(const CString& path)
{
    // An empty path keeps the remembered folder, so a caller can stop the watch, do its work and
    // resume without having stored the path itself.
    if (!path.IsEmpty())
        m_strListedFolder = path;
    m_watcher.WatchListedFolder(m_strListedFolder);
}

void CShellTreeCtrl::StopWatchingListedFolder()
{
    // The folder stays remembered: WatchListedFolder() without a path watches it again.
    m_watcher.StopWatchingListedFolder();
}

LRESULT CShellTreeCtrl::OnFolderChanges(WPARAM, LPARAM)
{
    const CString desktop = DesktopDirectory();
    // One message may stand for several changes. Each is either about the listed folder, about the
    // desktop, whose entries are the root's children, or about another watched place that is
    // looked up by path.
    for (const SFolderChange& change : m_watcher.TakeChanges())
    {
        if (change.bListed)
        {
            // The list drops a notice about a folder the tree has since left.
            CWnd* list = GetAssociatedList();
            if (change.path.CompareNoCase(m_strListedFolder) != 0)
                continue;
            if (list)
                list->SendMessage(WM_SHELLLIST_SHOWFOLDER, SHELLLIST_CHANGED,
                                  reinterpret_cast<LPARAM>(GetItemDataEx(GetSelectedItem())));
            // Folders made or removed in the listed folder show in the tree at once, also
            // where the drive's own watch reports nothing (Wine watches no subtrees).
            if (HTREEITEM selected = GetSelectedItem())
                RefreshNode(selected);
        }
        else if (change.path == desktop)
        {
            CWaitCursor wait;
            RefreshNode(GetRootItem());
        }
        else
        {
            // Without the backslash the place can match a node in either spelling, because
            // RefreshPath() cuts the node's path to the length it is given.
            CString place = change.path;
            RemoveBackslash(place);
            CWaitCursor wait;
            RefreshPath(place);
        }
    }
    return 0;
}

// --- going to a folder

HTREEITEM CShellTreeCtrl::InsertNamedChild(HTREEITEM hParent, const CString& name)
{
    XT_TVITEMDATA* data = GetItemDataEx(hParent);
    if (!data)
        return nullptr;
    // The root has no parent folder to bind from, so its shell folder is the desktop itself.
    // RefreshNode() and RebindItem() make the same distinction.
    const bool isRoot = GetParentItem(hParent) == nullptr;
    CComPointer<IShellFolder> folder =
        isRoot ? ShellItems::Desktop() : ShellItems::BindFolder(data->parent.Get(), data->relative.Get());
    CItemIdList child;
    // The mask goes both ways: it names the attributes asked for and comes back with those the
    // item has. That is how a file of the same name is told from a folder below.
    ULONG attributes = SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSTEM;
    if (!folder || FAILED(folder->ParseDisplayName(m_hWnd, nullptr, const_cast<LPWSTR>(name.GetString()), nullptr,
                                                   child.Receive(), &attributes)) ||
        !(attributes & SFGAO_FOLDER))
        return nullptr;
    // One level only: a name with a backslash is not a child.
    if (LPITEMIDLIST next = ::ILGetNext(child.Get()); next && next->mkid.cb != 0)
        return nullptr;
    // Below the root a child's relative ID list is already its absolute one, hence the null parent
    // list there.
    HTREEITEM item = InsertShellItem(hParent, folder.Get(), isRoot ? nullptr : data->absolute.Get(), child.Get(),
                                     ShellItems::DisplayName(folder.Get(), child.Get()), attributes);
    SortChildrenByShell(hParent);
    return item;
}

// Uses the selection as its cursor: each component is looked up below the selected node and then
// selected itself. For "\Work\Docs\" the empty first part is skipped, then "Work" and "Docs" are
// taken, and the trailing backslash ends the loop. On FALSE the selection stays on the last folder
// reached, so the caller has to put it back if it wants another try.
BOOL CShellTreeCtrl::WalkComponents(const CString& rest)
{
    int start = 0;
    while (start < rest.GetLength())
    {
        int end = rest.Find(L'\\', start);
        if (end < 0)
            end = rest.GetLength();
        const CString component = rest.Mid(start, end - start);
        // Steps over the backslash. For the last component end is the length of rest, so start
        // passes it and the loop ends.
        start = end + 1;
        if (component.IsEmpty())
            continue;
        // Read again in each round, because the step before moved the selection.
        HTREEITEM parent = GetSelectedItem();
        FillOnce(parent);
        if (!SelectSiblingByPath(GetChildItem(parent), component, 1, FALSE))
        {
            // A folder the listing leaves out (a hidden one) is still reached by its name.
            HTREEITEM hidden = InsertNamedChild(parent, component);
            if (!hidden)
                return FALSE;
            SelectItem(hidden);
        }
        Expand(parent, TVE_EXPAND);
    }
    return TRUE;
}

void CShellTreeCtrl::GoToFolder(CString path)
{
    m_strPendingPath = path;
    // An unfilled tree has no nodes to walk, so the path only waits in m_strPendingPath with the
    // flag set.
    if (!IsFilled())
    {
        m_bGoToPending = TRUE;
        return;
    }
    // Short forms of a drive are completed: "C" becomes "C:\" and so does "C:".
    if (path.GetLength() == 1)
        path += L":\\";
    else if (path.GetLength() == 2 && path[1] == L':')
        path += L"\\";
    // Mode 0 asks only whether the path exists. Three characters mean a drive root such as "D:\",
    // which is let through because a drive without a medium fails this test and still has a node.
    if (_waccess(path, 0) != 0 && path.GetLength() != 3)
    {
        CPanesHost::Current().ShowMessageBox(path, L"Folder not found", MB_ICONERROR);
        return;
    }
    CString selected;
    GetSelectedFolderPath(selected);
    // Already there: no selection change would come, so the folder is only scrolled back into
    // view.
    if (!selected.IsEmpty() && selected.CompareNoCase(path) == 0)
    {
        ShowSelectedFolder();
        return;
    }
    HTREEITEM root = GetRootItem();
    const CString desktop = DesktopDirectory();
    if (desktop.CompareNoCase(path) == 0)
    {
        SelectItem(root);
        Expand(root, TVE_EXPAND);
        ShowSelectedFolder();
        NotifySelection(root);
        return;
    }
    // Below the desktop: walk down from the root, the list following each step.
    const CString desktopPrefix = WithBackslash(desktop);
    // The prefix ends in a backslash so that only whole names match: "C:\Desk2\A" does not begin
    // with "C:\Desk\". The length test leaves at least one character for WalkComponents().
    if (path.GetLength() > desktopPrefix.GetLength() && path.Left(desktopPrefix.GetLength()).CompareNoCase(desktopPrefix) == 0)
    {
        SelectItem(root);
        if (WalkComponents(path.Mid(desktopPrefix.GetLength())))
        {
            ShowSelectedFolder();
            NotifySelection(GetSelectedItem());
            return;
        }
        // The failed walk may have stopped at some folder below the desktop; the search through
        // the drives starts again from the root.
        SelectItem(root);
    }
    // The drives: under each child of the root, the list filled once at the end.
    const CString target = WithBackslash(path);
    // The target is split so that a drive root leaves a lone backslash: "C:\" gives "C:" and "\",
    // while "C:\Work" gives "C:" and "\Work\". The lone backslash below therefore means that the
    // drive itself is wanted.
    const CString drive = GetPathDrive(target);
    CString directory = target.Mid(drive.GetLength());
    m_bGoing = TRUE;
    // Windows allows just one locked window at a time, so the call can fail; the lock is released
    // later only if it was obtained here.
    const BOOL locked = ::LockWindowUpdate(m_hWnd);
    bool found = false;
    for (HTREEITEM child = GetChildItem(root); child && !found; child = GetNextSiblingItem(child))
    {
        CString childPath;
        GetItemPath(child, childPath);
        if (!childPath.IsEmpty())
        {
            childPath = WithBackslash(childPath);
            if (childPath.CompareNoCase(target) == 0)
            {
                SelectItem(child);
                EnsureVisible(child);
                found = true;
                break;
            }
        }
        // The children must be loaded before the drive can be looked for among them.
        FillOnce(child);
        CString rest;
        // Two ways down: a child whose own path begins the target is entered directly, and
        // otherwise the drive is looked for one level below the child. With a child at "C:\Work\"
        // and the target "C:\Work\Docs\", rest is "Docs\".
        if (!childPath.IsEmpty() && target.GetLength() > childPath.GetLength() &&
            target.Left(childPath.GetLength()).CompareNoCase(childPath) == 0)
        {
            rest = target.Mid(childPath.GetLength());
            SelectItem(child);
        }
        else
        {
            if (drive.IsEmpty() || !SelectSiblingByPath(GetChildItem(child), drive, 0, directory == L"\\"))
                continue;
            if (directory == L"\\")
            {
                found = true;
                break;
            }
            rest = directory;
        }
        // A failed walk leaves found false, so the next child of the root is tried; each attempt
        // selects its own starting node.
        found = WalkComponents(rest) != FALSE;
    }
    if (locked)
        ::LockWindowUpdate(nullptr);
    // Cleared before NotifySelection(), so the final folder is announced as an ordinary selection.
    m_bGoing = FALSE;
    ShowSelectedFolder();
    NotifySelection(GetSelectedItem());
    Invalidate();
}

void CShellTreeCtrl::ShowSelectedFolder()
{
    // The pane that shows the tree is often still being laid out (shown for this very folder,
    // or at start-up): a folder scrolled into view now would drop out of it at the next size.
    m_bKeepSelectionInView = TRUE;
    if (HTREEITEM selected = GetSelectedItem())
        EnsureVisible(selected);
}

void CShellTreeCtrl::OnSize(UINT nType, int cx, int cy)
{
    CXTShellTreeCtrl::OnSize(nType, cx, cy);
    // A pane without height has nothing to scroll into view; the flag stays set for the next size
    // that has some.
    if (m_bKeepSelectionInView && cy > 0)
        if (HTREEITEM selected = GetSelectedItem())
            EnsureVisible(selected);
}

void CShellTreeCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // Thumb messages sent by OnScrollBy() arrive here as well, so vertical scrolling during a drag
    // also ends the hold on the selected folder.
    m_bKeepSelectionInView = FALSE; // the user looks elsewhere
    CXTShellTreeCtrl::OnVScroll(nSBCode, nPos, pScrollBar);
}

BOOL CShellTreeCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    m_bKeepSelectionInView = FALSE;
    return CXTShellTreeCtrl::OnMouseWheel(nFlags, zDelta, pt);
}

// --- refreshing

BOOL CShellTreeCtrl::RefreshNode(HTREEITEM hItem)
{
    XT_TVITEMDATA* data = GetItemDataEx(hItem);
    if (!data)
        return FALSE;
    const bool isRoot = GetParentItem(hItem) == nullptr;
    CComPointer<IShellFolder> folder =
        isRoot ? ShellItems::Desktop() : ShellItems::BindFolder(data->parent.Get(), data->relative.Get());
    if (!folder)
        return FALSE;
    CWaitCursor wait;
    const ULONG hasSubfolders =
        isRoot ? SFGAO_HASSUBFOLDER : ShellItems::Attributes(data->parent.Get(), data->relative.Get(), SFGAO_HASSUBFOLDER);
    // TVIS_EXPANDEDONCE serves as the mark that the children were read. An unread node gets only
    // its expand button corrected, since its children will be read when it is opened.
    const bool read = (GetItemState(hItem, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE) != 0;
    if (!read || (!GetChildItem(hItem) && !hasSubfolders))
    {
        TVITEMW item{};
        item.mask = TVIF_CHILDREN | TVIF_HANDLE;
        item.hItem = hItem;
        item.cChildren = hasSubfolders ? 1 : 0;
        TreeView_SetItem(m_hWnd, &item);
        // Clearing the mark also covers a node that lost its last subfolder: should one appear
        // later, the node is read afresh.
        SetItemState(hItem, 0, TVIS_EXPANDEDONCE);
        return TRUE;
    }
    CComPointer<IEnumIDList> items;
    // EnumObjects may succeed with S_FALSE and no enumerator when there is nothing to list, so the
    // test is for S_OK and for the pointer as well.
    if (folder->EnumObjects(GetParent() ? GetParent()->m_hWnd : nullptr, GetFolderFlags(), items.Receive()) == S_OK && items)
    {
        for (;;)
        {
            CItemIdList child;
            ULONG fetched = 0;
            if (items->Next(1, child.Receive(), &fetched) != S_OK || fetched == 0)
                break;
            const ULONG attributes = ShellItems::Attributes(folder.Get(), child.Get(), 0xA20FC000 | SFGAO_FOLDER | SFGAO_HASSUBFOLDER);
            if (!(attributes & SFGAO_FOLDER))
                continue;
            const CString name = ShellItems::DisplayName(folder.Get(), child.Get());
            HTREEITEM existing = nullptr;
            for (HTREEITEM node = GetChildItem(hItem); node; node = GetNextSiblingItem(node))
            {
                XT_TVITEMDATA* nodeData = GetItemDataEx(node);
                // The shell's ID comparison decides, not the text, because the displayed name may
                // have changed; the text is brought up to date afterwards.
                if (nodeData && folder->CompareIDs(0, nodeData->relative.Get(), child.Get()) == 0)
                {
                    existing = node;
                    break;
                }
            }
            if (existing)
            {
                if (GetItemText(existing) != name)
                    SetItemText(existing, name);
                SetItemIcons(existing);
                // Descends into nodes that were read, and into those without a button, which may
                // have gained their first subfolder. An unread node that has a button is already
                // right and costs no disk access.
                if ((GetItemState(existing, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE) || !ItemHasChildren(existing))
                    RefreshNode(existing);
            }
            else
                InsertShellItem(hItem, folder.Get(), isRoot ? nullptr : data->absolute.Get(), child.Get(), name, attributes);
        }
    }
    // Children whose folders are gone (not those that are only hidden now).
    for (HTREEITEM node = GetChildItem(hItem); node;)
    {
        // Taken before the deletion, because a deleted item can no longer name its sibling.
        HTREEITEM next = GetNextSiblingItem(node);
        CString path;
        // Drive roots are exempt: a drive whose medium was taken out keeps its node.
        if (GetItemPath(node, path) && ::GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES && !IsDriveRoot(path))
        {
            const DWORD error = ::GetLastError();
            // Only errors that say the folder or its medium is gone delete the node; with another
            // one, such as access denied, it stays.
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_BAD_UNIT ||
                error == ERROR_NOT_READY)
                DeleteItem(node);
        }
        node = next;
    }
    SortChildrenByShell(hItem);
    return TRUE;
}

// Looks through the loaded nodes for the path and refreshes the topmost match on each branch. It
// does not search below a match, because RefreshNode() descends by itself.
void CShellTreeCtrl::RefreshPath(const CString& path, HTREEITEM hStart)
{
    const HTREEITEM start = hStart ? hStart : GetRootItem();
    for (HTREEITEM child = start ? GetChildItem(start) : nullptr; child;)
    {
        // The sibling is fetched first, since a refresh may change the items below the child
        // before the loop moves on.
        HTREEITEM next = GetNextSiblingItem(child);
        CString itemPath;
        GetItemPath(child, itemPath);
        if (itemPath.GetLength() > path.GetLength())
            itemPath = itemPath.Left(path.GetLength());
        if (!itemPath.IsEmpty() && itemPath.CompareNoCase(path) == 0)
            RefreshNode(child);
        else
            RefreshPath(path, child);
        child = next;
    }
}

void CShellTreeCtrl::RefreshAll()
{
    CWaitCursor wait;
    RefreshNode(GetRootItem());
}

// Gives a node new ID lists and a new parent folder after a rename. Each shell call for the node
// goes through these, so stale ones would still point to the old name.
void CShellTreeCtrl::RebindItem(HTREEITEM hItem, BOOL bDescendants)
{
    XT_TVITEMDATA* data = GetItemDataEx(hItem);
    HTREEITEM parentItem = GetParentItem(hItem);
    XT_TVITEMDATA* parentData = GetItemDataEx(parentItem);
    if (!data || !parentData)
        return;
    // The parent's folder afresh: the name was just given on disk.
    CComPointer<IShellFolder> folder = GetParentItem(parentItem) == nullptr
                                           ? ShellItems::Desktop()
                                           : ShellItems::BindFolder(parentData->parent.Get(), parentData->relative.Get());
    CItemIdList child;
    ULONG attributes = SFGAO_FOLDER | SFGAO_HASSUBFOLDER;
    const CString text = GetItemText(hItem);
    HWND owner = GetParent() ? GetParent()->m_hWnd : nullptr;
    if (!folder || FAILED(folder->ParseDisplayName(owner, nullptr, const_cast<LPWSTR>(text.GetString()), nullptr,
                                                   child.Receive(), &attributes)))
        return;
    data->relative = std::move(child);
    // Built from the parent's absolute list, which is why a parent has to be rebound before its
    // children.
    data->absolute = GetParentItem(parentItem) == nullptr ? CItemIdList::Copy(data->relative.Get())
                                                          : CItemIdList::Join(parentData->absolute.Get(), data->relative.Get());
    data->parent = folder;
    SetItemIcons(hItem);
    if (attributes & SFGAO_HASSUBFOLDER)
    {
        TVITEMW item{};
        item.mask = TVIF_CHILDREN | TVIF_HANDLE;
        item.hItem = hItem;
        item.cChildren = 1;
        TreeView_SetItem(m_hWnd, &item);
    }
    // The descendants keep their names, but their absolute lists contain the renamed folder, so
    // each is rebuilt from top to bottom.
    if (bDescendants)
        for (HTREEITEM node = GetChildItem(hItem); node; node = GetNextSiblingItem(node))
            RebindItem(node, TRUE);
}

// --- volumes

LRESULT CShellTreeCtrl::OnDeviceChangeMessage(WPARAM wParam, LPARAM lParam)
{
    return OnDeviceChange(static_cast<UINT>(wParam), static_cast<DWORD_PTR>(lParam));
}

BOOL CShellTreeCtrl::OnDeviceChange(UINT nEvent, DWORD_PTR dwData)
{
    if ((nEvent == DBT_DEVICEARRIVAL || nEvent == DBT_DEVICEREMOVECOMPLETE) && dwData)
    {
        const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(dwData);
        // The size is checked before the header is read as the longer volume structure; other
        // device types are passed over.
        if (header->dbch_size >= sizeof(DEV_BROADCAST_VOLUME) && header->dbch_devicetype == DBT_DEVTYP_VOLUME)
        {
            // The volume settles first; the drive nodes are reset from a timer, not from a
            // message loop nested in this notification.
            m_nPendingUnits |= reinterpret_cast<const DEV_BROADCAST_VOLUME*>(dwData)->dbcv_unitmask;
            if (m_hWnd)
                SetTimer(kDeviceTimer, kDeviceSettleMs, nullptr);
        }
    }
    return TRUE;
}

void CShellTreeCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kDeviceTimer)
    {
        CXTShellTreeCtrl::OnTimer(nIDEvent);
        return;
    }
    // A window timer repeats until it is killed, and one reset is wanted per burst of notices.
    KillTimer(kDeviceTimer);
    const DWORD units = m_nPendingUnits;
    // Emptied before the reset, so that a volume reported while it runs is kept for the next
    // timer.
    m_nPendingUnits = 0;
    ResetDriveNodes(units);
}

void CShellTreeCtrl::ResetDriveNodes(DWORD unitMask)
{
    for (int i = 0; i < 26; ++i)
    {
        // Bit 0 is drive A, so a mask of 0x8 has bit 3 set and resets "D:\".
        if (!(unitMask & (1u << i)))
            continue;
        CString root;
        root.Format(L"%c:\\", L'A' + i);
        HTREEITEM node = FindItemByPath(nullptr, root, FALSE);
        XT_TVITEMDATA* data = GetItemDataEx(node);
        // A drive whose node is not loaded has nothing to reset.
        if (!data)
            continue;
        const CString name = ShellItems::DisplayName(data->parent.Get(), data->relative.Get());
        if (name.IsEmpty())
            continue;
        // Collapsing with the reset flag drops the children of an open node; the loop after it
        // deletes those that are still there.
        Expand(node, TVE_COLLAPSE | TVE_COLLAPSERESET);
        for (HTREEITEM child = GetChildItem(node); child;)
        {
            HTREEITEM next = GetNextSiblingItem(child);
            DeleteItem(child);
            child = next;
        }
        SetItemText(node, name);
        SetItemIcons(node);
        TVITEMW item{};
        item.mask = TVIF_CHILDREN | TVIF_HANDLE;
        item.hItem = node;
        // The button is shown although no children are left. With the expanded-once mark cleared,
        // opening the node reads the new volume.
        item.cChildren = 1;
        TreeView_SetItem(m_hWnd, &item);
        SetItemState(node, 0, TVIS_EXPANDEDONCE);
    }
}

// --- scrolling for drops

BOOL CShellTreeCtrl::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    // Turns a scroll code into a signed distance from the current position. A code outside the
    // list, such as 0xFF, gives 0 and leaves that direction alone, so a request can name just one
    // of the two.
    auto delta = [this](int bar, UINT code, UINT pos) {
        SCROLLINFO info{sizeof(info), SIF_ALL};
        if (!::GetScrollInfo(m_hWnd, bar, &info))
            return 0;
        // At least 1, so that a page step still moves when the bar reports no page size.
        const int page = std::max(1, static_cast<int>(info.nPage));
        switch (code)
        {
        case SB_LINEUP: return -1;
        case SB_LINEDOWN: return 1;
        case SB_PAGEUP: return -page;
        case SB_PAGEDOWN: return page;
        case SB_THUMBPOSITION: return static_cast<int>(pos) - info.nPos;
        case SB_TOP: return info.nMin - info.nPos;
        // This aims past the last reachable position; OnScrollBy() limits it.
        case SB_BOTTOM: return info.nMax - info.nPos;
        default: return 0;
        }
    };
    const CSize size(delta(SB_HORZ, LOBYTE(nScrollCode), nPos), delta(SB_VERT, HIBYTE(nScrollCode), nPos));
    const BOOL moved = OnScrollBy(size, bDoScroll);
    if (moved && bDoScroll)
        UpdateWindow();
    return moved;
}

// Reports whether the tree can move by that much and moves it only with bDoScroll, so a caller can
// ask first. A direction without a scroll bar is ignored.
BOOL CShellTreeCtrl::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    const DWORD style = GetStyle();
    int dx = (style & WS_HSCROLL) ? sizeScroll.cx : 0;
    int dy = (style & WS_VSCROLL) ? sizeScroll.cy : 0;
    int newX = 0, newY = 0;
    auto clamp = [this](int bar, int& delta, int& position) {
        SCROLLINFO info{sizeof(info), SIF_ALL};
        if (!delta || !::GetScrollInfo(m_hWnd, bar, &info))
        {
            delta = 0;
            return;
        }
        // The last position still shows a full page. With a range of 0 to 99 and a page of 20 it
        // is 99 - 19 = 80, so a step of 20 from 75 is cut to 5.
        const int maxPos = info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0);
        position = std::min(std::max(info.nPos + delta, info.nMin), maxPos);
        delta = position - info.nPos;
    };
    clamp(SB_HORZ, dx, newX);
    clamp(SB_VERT, dy, newY);
    // Both distances are zero when the tree already stands at its limit, which tells the caller
    // that nothing will move.
    if (!dx && !dy)
        return FALSE;
    if (bDoScroll)
    {
        if (dy)
            SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, newY), 0);
        if (dx)
            SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, newX), 0);
    }
    return TRUE;
}

// --- renaming in place and keys

void CShellTreeCtrl::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    // A result of 1 forbids the edit. The item needs a path as well as the shell's leave to be
    // renamed, because OnEndLabelEdit() renames by path.
    HTREEITEM item = reinterpret_cast<NMTVDISPINFOW*>(pNMHDR)->item.hItem;
    XT_TVITEMDATA* data = GetItemDataEx(item);
    CString path;
    const bool allowed = data && data->parent && item != GetRootItem() && GetItemPath(item, path) &&
                         (ShellItems::Attributes(data->parent.Get(), data->relative.Get(), SFGAO_CANRENAME) & SFGAO_CANRENAME);
    *pResult = allowed ? 0 : 1;
}

void CShellTreeCtrl::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const TVITEMW& edited = reinterpret_cast<NMTVDISPINFOW*>(pNMHDR)->item;
    // No text means that the edit was cancelled.
    if (!edited.pszText)
        return;
    // The result stays 0, so the control does not take over the text by itself; the label changes
    // below only after the rename on disk succeeded.
    const CString text(edited.pszText);
    HTREEITEM item = edited.hItem;
    CString oldPath;
    if (text == GetItemText(item) || !GetItemPath(item, oldPath))
        return;
    // The name is checked before the shell sees it: nothing existing is ever replaced.
    const CString refusal = CheckRename(oldPath, text);
    if (!refusal.IsEmpty())
    {
        CPanesHost::Current().ShowMessage(refusal, MB_ICONEXCLAMATION);
        return;
    }
    // An open watch on the folder would hold a handle and could block its renaming. From here on
    // no path may return early, since the watch is resumed at the end.
    StopWatchingListedFolder();
    CString newPath = GetPathFolder(oldPath);
    AddBackslash(newPath);
    newPath += text;
    if (ShellRenameFiles(oldPath, newPath, ShellFileFlags::Confirm | ShellFileFlags::ShowErrors))
    {
        CWaitCursor wait;
        SetItemText(item, text);
        // Has to follow SetItemText(), because the node's new identity is parsed from its label.
        RebindItem(item, TRUE);
    }
    CString selected;
    // Read after the rename: if the listed folder or one above it was renamed, its path is now a
    // different one. An empty result resumes the remembered folder.
    GetSelectedFolderPath(selected);
    WatchListedFolder(selected);
}

BOOL CShellTreeCtrl::PreTranslateMessage(MSG* pMsg)
{
    // Only keys for the tree's own window count; the label's edit box is a separate window and
    // keeps its F2 and F5.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd)
    {
        if (pMsg->wParam == VK_F2)
        {
            HTREEITEM item = GetSelectedItem();
            XT_TVITEMDATA* data = GetItemDataEx(item);
            if (item && item != GetRootItem() && data && data->parent &&
                (ShellItems::Attributes(data->parent.Get(), data->relative.Get(), SFGAO_CANRENAME) & SFGAO_CANRENAME))
                EditLabel(item);
            // F2 is used up even when the item cannot be renamed, so it does not go on to another
            // handler.
            return TRUE;
        }
        if (pMsg->wParam == VK_F5)
        {
            RefreshAll();
            return TRUE;
        }
    }
    return CXTShellTreeCtrl::PreTranslateMessage(pMsg);
}

void CShellTreeCtrl::OnKeyDownNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // Delete is handled here and not in PreTranslateMessage(). F2 gets this far only when a
    // message loop skipped that step, and OnBeginLabelEdit() then still decides whether the item
    // may be edited.
    const WORD key = reinterpret_cast<NMTVKEYDOWN*>(pNMHDR)->wVKey;
    if (key == VK_DELETE)
        OnDelete();
    else if (key == VK_F2 && GetSelectedItem())
        EditLabel(GetSelectedItem());
}

// --- the view

IMPLEMENT_DYNCREATE(CShellTreeView, CView)

BEGIN_MESSAGE_MAP(CShellTreeView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

BOOL CShellTreeView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.dwExStyle |= WS_EX_STATICEDGE;
    // The tree covers the whole view, so clipping the children keeps the view from painting over
    // it.
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CView::PreCreateWindow(cs);
}

int CShellTreeView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    // Created without a size, which the first OnSize() supplies. Returning -1 makes the creation
    // of the view fail as well.
    if (!m_wndTree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this, 0))
        return -1;
    return 0;
}

void CShellTreeView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // A size message can arrive before OnCreate() has made the tree.
    if (m_wndTree.m_hWnd)
        m_wndTree.MoveWindow(0, 0, cx, cy);
}

void CShellTreeView::OnSetFocus(CWnd*)
{
    // Focus is passed on, because the tree handles only keys that are addressed to its own window.
    if (m_wndTree.m_hWnd)
        m_wndTree.SetFocus();
}
