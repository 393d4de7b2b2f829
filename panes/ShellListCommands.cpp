// The file list's commands: open, copy, move, delete, rename, favorites, properties, a new
// folder, refresh, hidden files, the view styles, the sort columns, the filters and the
// list's own context menu.
#include "panes/ShellList.h"

#include "core/FileUtil.h"
#include "core/ShellFileOperation.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"
#include "panes/FileBrowserRules.h"
#include "panes/FilterDlg.h"
#include "panes/PanesHost.h"
#include "panes/ShellTree.h"
#include "res/FavoritesPaneRes.h"
#include "res/FileBrowserRes.h"
#include "res/resource.h"

#include <shellapi.h>

// --- opening

void CShellListCtrl::OnOpen()
{
    CWaitCursor wait;
    // SelectedPaths returns its own vector, which lives until the loop ends, so a selection change
    // while files open does not disturb the iteration.
    for (const CString& path : SelectedPaths())
        CPanesHost::Current().OpenFile(path, FALSE);
}

void CShellListCtrl::OnOpenHex()
{
    CWaitCursor wait;
    for (const CString& path : SelectedPaths())
        CPanesHost::Current().OpenFile(path, TRUE);
}

void CShellListCtrl::OnUpdateOneOrMore(CCmdUI* pCmdUI)
{
    // Counts paths rather than selected rows: items of a folder outside the file system can be
    // selected and still leave these commands disabled.
    pCmdUI->Enable(HasSelectedPath());
}

void CShellListCtrl::OnUpdateNewFolder(CCmdUI* pCmdUI)
{
    CShellTreeCtrl* tree = GetTree();
    CString folder;
    // The same test OnNewFolder starts with, on the tree's selected folder and not on the list's
    // rows; a shell folder without a path leaves the command disabled.
    pCmdUI->Enable(tree && tree->GetSelectedFolderPath(folder) && !folder.IsEmpty());
}

void CShellListCtrl::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

// --- copy, move, delete

void CShellListCtrl::CopyOrMoveSelected(UINT operation)
{
    // Taken before the folder dialog opens, so what is copied or moved is what was selected when
    // the command began.
    const std::vector<CString> paths = SelectedPaths();
    if (paths.empty())
        return;
    CShellTreeCtrl* tree = GetTree();
    // Only a move takes files out of the listed folder, so a copy leaves the watch running. From
    // here to the matching WatchListedFolder there must be no early return, or the folder would
    // stay unwatched.
    if (operation == FO_MOVE && tree)
        tree->StopWatchingListedFolder();
    CString target;
    if (CPanesHost::Current().BrowseForFolder(this, target))
    {
        CShellFileOperation files;
        files.SetOperation(operation, m_hWnd, FOF_ALLOWUNDO);
        for (const CString& path : paths)
            files.AddSource(path);
        files.AddDestination(target);
        BOOL started = FALSE;
        // The shell reports its own errors and questions.
        static_cast<void>(files.Execute(&started));
        // Decided by the started flag, not by the result of Execute: a move that was cancelled or
        // failed halfway may still have taken some files. FillRows reads the disk again and keeps
        // the remaining rows in their order, where Reload would sort them anew.
        if (operation == FO_MOVE && started && !m_rows.Folder().IsEmpty())
            FillRows(m_rows.Folder()); // rows of files that are really gone go
        SetFocus();
    }
    // Outside the dialog's block, so the watch also resumes when the user cancels the choice of a
    // folder.
    if (operation == FO_MOVE && tree)
        tree->WatchListedFolder();
}

void CShellListCtrl::OnCopyTo()
{
    CopyOrMoveSelected(FO_COPY);
}

void CShellListCtrl::OnMoveTo()
{
    CopyOrMoveSelected(FO_MOVE);
}

void CShellListCtrl::OnDeleteCommand()
{
    DeleteSelected();
}

void CShellListCtrl::DeleteSelected()
{
    const std::vector<CString> paths = SelectedPaths();
    if (paths.empty())
        return;
    CShellTreeCtrl* tree = GetTree();
    // The watch pauses while the files go, and the list is refilled once below instead. The empty
    // selection has already returned above, so each stop is paired with the restart at the end.
    if (tree)
        tree->StopWatchingListedFolder();
    // Through the shell with undo: it asks once and moves the files to the recycle bin, or
    // asks again before deleting for good where it cannot.
    CShellFileOperation files;
    files.SetOperation(FO_DELETE, m_hWnd, FOF_ALLOWUNDO | FOF_WANTNUKEWARNING);
    for (const CString& path : paths)
        files.AddSource(path);
    BOOL started = FALSE;
    static_cast<void>(files.Execute(&started));
    if (started && !m_rows.Folder().IsEmpty())
        FillRows(m_rows.Folder());
    SetFocus();
    if (tree)
        tree->WatchListedFolder();
}

// --- rename, favorites, properties

void CShellListCtrl::OnRename()
{
    const std::vector<int> rows = GetSelectedRows();
    if (!rows.empty())
    {
        // A list view accepts a label edit only while it has the focus, so this must come before
        // EditLabel.
        SetFocus();
        EditLabel(rows.front());
    }
}

void CShellListCtrl::OnUpdateRename(CCmdUI* pCmdUI)
{
    // OnRename edits just the first selected row, so the command is offered for exactly one.
    pCmdUI->Enable(GetSelectedCount() == 1 && HasSelectedPath());
}

void CShellListCtrl::OnAddToFavorites()
{
    for (const CString& path : SelectedPaths())
        CPanesHost::Current().AddFavorite(path);
}

void CShellListCtrl::OnProperties()
{
    const std::vector<int> rows = GetSelectedRows();
    // With nothing selected the command is about the folder itself, which the tree handles.
    if (rows.empty())
    {
        if (CShellTreeCtrl* tree = GetTree())
            tree->OnProperties();
        return;
    }
    CWnd* owner = CPanesHost::Current().GetMainWindow();
    // Shell items may have no path, so they are handed over as items of their folder; ordinary
    // files go by path.
    if (m_shellRows.IsListing())
        InvokeItemsCommand(m_shellRows.Folder(), m_shellRows.Items(rows), "properties", owner ? owner->m_hWnd : m_hWnd);
    else
        InvokeFilesCommand(SelectedPaths(), "properties", owner ? owner->m_hWnd : m_hWnd);
}

// --- a new folder

void CShellListCtrl::OnNewFolder()
{
    CShellTreeCtrl* tree = GetTree();
    CString folder;
    if (!tree || !tree->GetSelectedFolderPath(folder) || folder.IsEmpty())
        return;
    AddBackslash(folder);
    // The first name nothing in the folder has yet.
    const CLocString base = LoadStringById(IDS_NEW_FOLDER_NAME);
    CString name = base;
    // If "X" and "X (2)" exist for the base name X, the first test fails on "X", the second on "X
    // (2)", and the loop ends with "X (3)".
    for (int number = 2; PathExists(folder + name); ++number)
        name.Format(L"%s (%d)", base.GetString(), number);
    if (!CreateFolderTree(folder + name) || !IsFolder(folder + name))
    {
        CString message;
        message.Format(L"Cannot create the folder '%s'.", (folder + name).GetString());
        CPanesHost::Current().ShowMessage(message, MB_ICONEXCLAMATION);
        return;
    }
    HTREEITEM parent = tree->GetSelectedItem();
    // A tree view sends no expanding notifications for an item marked as expanded once, so the
    // Expand below only opens the node. The children must come from RefreshNode, which therefore
    // runs before it.
    tree->SetItemState(parent, TVIS_EXPANDEDONCE, TVIS_EXPANDEDONCE);
    tree->RefreshNode(parent);
    tree->Expand(parent, TVE_EXPAND);
    for (HTREEITEM child = tree->GetChildItem(parent); child; child = tree->GetNextSiblingItem(child))
    {
        // The new node is found by its shown text, ignoring case. If none matches, the folder
        // still exists and merely is not selected or put into editing.
        if (tree->GetItemText(child).CompareNoCase(name) == 0)
        {
            tree->EnsureVisible(child);
            tree->SelectItem(child);
            // The tree needs the focus before it can edit a label; the edit lets the user replace
            // the proposed name at once.
            tree->SetFocus();
            tree->EditLabel(child);
            break;
        }
    }
}

// --- refresh, hidden files, views, sorting, filters

void CShellListCtrl::OnRefresh()
{
    Reload();
}

void CShellListCtrl::OnHiddenFiles()
{
    m_bShowHidden = !m_bShowHidden;
    // A full reload, since a plain refill would append the newly admitted hidden files unsorted at
    // the end.
    Reload();
}

void CShellListCtrl::OnUpdateHiddenFiles(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bShowHidden ? 1 : 0);
}

void CShellListCtrl::OnViewStyle(UINT nID)
{
    // The four view commands must have consecutive ids in the order of the styles:
    // ID_VIEW_SMALLICON gives 0, and the id three above it gives 3, details.
    SetViewStyle(static_cast<int>(nID - ID_VIEW_SMALLICON));
}

void CShellListCtrl::OnUpdateViewStyle(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio(GetViewStyle() == static_cast<int>(pCmdUI->m_nID - ID_VIEW_SMALLICON));
}

void CShellListCtrl::OnSortCommand(UINT nID)
{
    // Sort ids run in column order from ID_BROWSER_SORT_NAME. Choosing the column already in use
    // reverses the direction, as SortByColumn does.
    SortByColumn(static_cast<int>(nID - ID_BROWSER_SORT_NAME));
}

void CShellListCtrl::OnUpdateSortCommand(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio(GetSortColumn() == static_cast<int>(pCmdUI->m_nID - ID_BROWSER_SORT_NAME));
}

void CShellListCtrl::SetFilter(const CString& filter)
{
    m_strFilter = filter;
    Reload();
}

void CShellListCtrl::OnFilterCommand(UINT nID)
{
    // A command with a fixed pattern applies it directly; a null pattern leaves only the "other"
    // command, which asks in a dialog. Cancelling there keeps the current filter and rows.
    if (LPCWSTR pattern = FixedFileFilter(nID))
    {
        SetFilter(pattern);
        return;
    }
    if (nID != ID_BROWSER_FILTER_OTHER)
        return;
    CFilterDlg dialog(this);
    if (dialog.DoModal() == IDOK)
        SetFilter(dialog.m_strFilter);
}

void CShellListCtrl::OnUpdateFilterCommand(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio(IsFileFilterChecked(pCmdUI->m_nID, m_strFilter));
}

// --- the context menus

CMenu* CShellListCtrl::PrepareContextMenu()
{
    // The menu is loaded once and reused; after a failed load the pointer is reset, so the next
    // call tries again. The returned popup belongs to m_pMenu and must not be destroyed by the
    // caller.
    if (!m_pMenu)
    {
        m_pMenu = std::make_unique<CLocMenu>();
        if (!m_pMenu->LoadMenu(IDR_FILE_LIST_MENU))
        {
            m_pMenu.reset();
            return nullptr;
        }
    }
    CMenu* popup = m_pMenu->GetSubMenu(0);
    if (!popup)
        return nullptr;
    // Marks one item by position and clears the others from first to last; a position outside that
    // range is ignored.
    auto radio = [](HMENU menu, int first, int last, int at) {
        if (menu && at >= first && at <= last)
            ::CheckMenuRadioItem(menu, static_cast<UINT>(first), static_cast<UINT>(last), static_cast<UINT>(at), MF_BYPOSITION);
    };
    // Submenus are taken by position, so reordering the menu resource means changing these
    // indexes. The first four entries of the first two submenus must also follow the order of the
    // view styles and of the columns.
    HMENU view = ::GetSubMenu(popup->m_hMenu, 0);
    HMENU arrange = ::GetSubMenu(popup->m_hMenu, 1);
    HMENU filter = ::GetSubMenu(popup->m_hMenu, 2);
    radio(view, 0, 3, GetViewStyle());
    ::CheckMenuItem(view, ID_BROWSER_HIDDEN_FILES, MF_BYCOMMAND | (m_bShowHidden ? MF_CHECKED : MF_UNCHECKED));
    radio(arrange, 0, 3, GetSortColumn());
    radio(filter, 0, 7, FileFilterMenuPosition(m_strFilter));
    return popup;
}

void CShellListCtrl::OnRightClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    CPoint point;
    ::GetCursorPos(&point);
    if (GetSelectedCount() > 0)
    {
        if (m_shellRows.IsListing())
            ShowItemsContextMenu(m_shellRows.Folder(), m_shellRows.Items(GetSelectedRows()), point);
        else
            ShowFilesContextMenu(SelectedPaths(), point);
        return;
    }
    if (CMenu* popup = PrepareContextMenu())
    {
        // With TPM_RETURNCMD the menu returns the chosen id instead of sending it, and 0 when
        // dismissed, so the command is sent by hand below.
        const UINT chosen = ::TrackPopupMenu(popup->m_hMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
        if (chosen)
            SendMessage(WM_COMMAND, chosen);
    }
}

bool CShellListCtrl::OnShellMenuVerb(const CString& verb, bool isDefault)
{
    // Open in the file browser of an editor opens the files here, as Enter and a double click
    // do, not in whatever program the system associates with them. Items without a path (of a
    // folder outside the file system) stay the shell's.
    if ((verb.CompareNoCase(L"open") != 0 && !isDefault) || !HasSelectedPath())
        return false;
    // Reached for "open" in any case and for the menu's default entry whatever its verb; a
    // non-default "print", for example, has already returned false and stays with the shell.
    OnOpen();
    return true;
}

void CShellListCtrl::OnShellMenuCommand(UINT nOffset)
{
    const UINT kShellDelete = 17;
    const UINT kShellRename = 18;
    // Nothing watches a folder outside the file system: its items are read again after any
    // command of the shell (restoring from the recycle bin, for one).
    if (nOffset == kShellDelete || m_shellRows.IsListing())
        RefreshList();
    else if (nOffset == kShellRename)
    {
        // The rename happens as a label edit in the list, on the first selected row, just as
        // OnRename does it.
        const std::vector<int> rows = GetSelectedRows();
        if (!rows.empty())
            EditLabel(rows.front());
    }
}
