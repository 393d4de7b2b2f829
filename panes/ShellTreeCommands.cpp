// The folder tree's commands (the browser routes them here while the tree has the focus),
// its context-menu hooks and folders dragged out of it.
#include "panes/ShellTree.h"

#include "core/FileUtil.h"
#include "core/ShellFileOperation.h"
#include "framework/ole/Ole.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"
#include "panes/PanesHost.h"

#include <shellapi.h>

// Carries out copy, move, delete, rename, properties and drag for the selected folder, and answers
// the matching update calls from the shell attributes of that item. The commands turn the item
// into a path, or into its ID list for properties and dragging, and leave the work to the shell.
// Code that may take the folder away stops the folder watch first and starts it again afterwards,
// so an exit added in between has to restore it. The copy, move, delete and drag handlers refuse
// the root item.
ULONG CShellTreeCtrl::SelectedAttributes(ULONG mask) const
{
    HTREEITEM item = GetSelectedItem();
    XT_TVITEMDATA* data = GetItemDataEx(item);
    CString path;
    // Copy, move, delete and rename work on paths: a folder outside the file system has none.
    if (!data || !data->parent || item == GetRootItem() || !GetSelectedFolderPath(path) || path.IsEmpty())
        return 0;
    // The shell is asked about the child relative to its parent folder, so an item without a
    // parent had to be turned away above. Callers test the result against zero, which makes the 0
    // returned there disable the command.
    return ShellItems::Attributes(data->parent.Get(), data->relative.Get(), mask);
}

void CShellTreeCtrl::OnAddToFavorites()
{
    CString path;
    if (GetSelectedFolderPath(path))
        CPanesHost::Current().AddFavorite(path);
}

void CShellTreeCtrl::OnUpdateAddToFavorites(CCmdUI* pCmdUI)
{
    CString path;
    pCmdUI->Enable(GetSelectedFolderPath(path));
}

void CShellTreeCtrl::CopyOrMoveSelected(UINT operation)
{
    CString source;
    if (!GetSelectedFolderPath(source) || GetSelectedItem() == GetRootItem())
        return;
    // Only a move takes the source away. The watch starts again below even when the target dialog
    // is cancelled.
    if (operation == FO_MOVE)
        StopWatchingListedFolder();
    CString target;
    if (CPanesHost::Current().BrowseForFolder(this, target))
    {
        CShellFileOperation files;
        files.SetOperation(operation, m_hWnd, FOF_ALLOWUNDO);
        files.AddSource(source);
        files.AddDestination(target);
        // The shell shows its own errors; the drive watchers report what changed.
        static_cast<void>(files.Execute());
        SetFocus();
    }
    if (operation == FO_MOVE)
        WatchListedFolder();
}

void CShellTreeCtrl::OnCopyTo()
{
    CopyOrMoveSelected(FO_COPY);
}

void CShellTreeCtrl::OnUpdateCopyTo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(SelectedAttributes(SFGAO_CANCOPY) != 0);
}

void CShellTreeCtrl::OnMoveTo()
{
    CopyOrMoveSelected(FO_MOVE);
}

void CShellTreeCtrl::OnUpdateMoveTo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(SelectedAttributes(SFGAO_CANMOVE) != 0);
}

void CShellTreeCtrl::OnDelete()
{
    // The root, an item without a path and a folder the shell will not delete all end here, before
    // the watch is touched.
    if (!SelectedAttributes(SFGAO_CANDELETE))
        return;
    CString path;
    StopWatchingListedFolder();
    if (GetSelectedFolderPath(path))
    {
        // Through the shell with undo: it asks first and moves the folder to the recycle bin
        // (or asks again where it cannot).
        CShellFileOperation files;
        files.SetOperation(FO_DELETE, m_hWnd, FOF_ALLOWUNDO | FOF_WANTNUKEWARNING);
        files.AddSource(path);
        BOOL started = FALSE;
        static_cast<void>(files.Execute(&started));
        SetFocus();
        // A started operation may still leave the folder in place, for instance when the user
        // declines. Only once the path can no longer be read is its parent refreshed: for
        // C:\Work\Old that is C:\Work.
        if (started && ::GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        {
            CString parent = GetPathFolder(path);
            RemoveBackslash(parent);
            RefreshPath(parent);
        }
    }
    WatchListedFolder();
}

void CShellTreeCtrl::OnUpdateDelete(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(SelectedAttributes(SFGAO_CANDELETE) != 0);
}

void CShellTreeCtrl::OnRename()
{
    HTREEITEM item = GetSelectedItem();
    if (item && item != GetRootItem())
    {
        // A tree view must have the focus before a label edit can begin.
        SetFocus();
        EditLabel(item);
    }
}

void CShellTreeCtrl::OnUpdateRename(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(SelectedAttributes(SFGAO_CANRENAME) != 0);
}

void CShellTreeCtrl::OnProperties()
{
    XT_TVITEMDATA* data = GetItemDataEx(GetSelectedItem());
    if (!data)
        return;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // With this flag the verb is run through the item's context menu handler, so an ID list is
    // enough and no file path is needed.
    info.fMask = SEE_MASK_INVOKEIDLIST;
    CWnd* owner = CPanesHost::Current().GetMainWindow();
    info.hwnd = owner ? owner->m_hWnd : m_hWnd;
    info.lpVerb = L"properties";
    info.lpIDList = data->absolute.Get();
    info.nShow = SW_SHOWNORMAL;
    ::ShellExecuteExW(&info);
}

void CShellTreeCtrl::OnUpdateProperties(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

// --- the shell's context menu

void CShellTreeCtrl::ShowItemContextMenu(HTREEITEM hItem, CPoint point)
{
    StopWatchingListedFolder();
    CXTShellTreeCtrl::ShowItemContextMenu(hItem, point);
    CString selected;
    // Read after the menu has closed, because a command chosen there may have changed the
    // selection.
    GetSelectedFolderPath(selected);
    WatchListedFolder(selected);
}

void CShellTreeCtrl::OnShellMenuCommand(UINT nOffset)
{
    const UINT kShellDelete = 17;
    const UINT kShellRename = 18;
    // Delete and rename return before NotifySelection; other commands announce the selected item
    // again.
    if (nOffset == kShellDelete)
        return;
    if (nOffset == kShellRename)
    {
        if (HTREEITEM item = GetSelectedItem())
            EditLabel(item);
        return;
    }
    NotifySelection(GetSelectedItem());
}

// --- dragging a folder out

void CShellTreeCtrl::BeginDragItem(HTREEITEM hItem)
{
    XT_TVITEMDATA* data = GetItemDataEx(hItem);
    if (!data || !data->parent || hItem == GetRootItem())
        return;
    CComPointer<IDataObject> object;
    LPCITEMIDLIST child = data->relative.Get();
    CWnd* owner = CPanesHost::Current().GetMainWindow();
    if (FAILED(data->parent->GetUIObjectOf(owner ? owner->m_hWnd : m_hWnd, 1, &child, IID_IDataObject, nullptr,
                                           reinterpret_cast<void**>(object.Receive()))))
        return;
    COleDataSource source;
    // The shell's own data object carries the folder; the source only runs the drag loop.
    CString path;
    if (!GetItemPath(hItem, path))
        return;
    COleDataObject probe;
    // FALSE leaves the release to the smart pointer, which still holds the reference.
    probe.Attach(object.Get(), FALSE);
    // Only the file-drop block is offered to targets; an item that yields none starts no drag.
    if (HGLOBAL block = probe.GetGlobalData(CF_HDROP))
        source.CacheGlobalData(CF_HDROP, block);
    else
        return;
    const DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
    // A target that moves the folder itself can report no effect, so the result alone does not
    // decide: the path must be gone too. GetLastError has to follow GetFileAttributesW directly.
    if ((effect == DROPEFFECT_MOVE || effect == DROPEFFECT_NONE) && !GetItemText(hItem).IsEmpty() &&
        ::GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES && ::GetLastError() == ERROR_FILE_NOT_FOUND)
        DeleteItem(hItem);
}
