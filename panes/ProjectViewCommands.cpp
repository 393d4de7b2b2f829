// The command layer of the projects tree: the commands of its context menu, its pane toolbar
// and the File menu, its keys and its answers to the tree control's notifications. Item
// commands act on the selected item.
#include "panes/ProjectView.h"

#include "controls/ContextMenu.h"
#include "controls/FileDialogEx.h"
#include "core/FileUtil.h"
#include "core/LangPack.h"
#include "core/LocMenu.h"
#include "core/LocString.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "panes/PanesHost.h"
#include "panes/ProjectDlg.h"
#include "panes/ProjectFile.h"
#include "panes/QuickViewDoc.h"
#include "res/FavoritesPaneRes.h"
#include "res/FindInFilesRes.h"
#include "res/ProjectsPaneRes.h"
#include "res/resource.h"

#include <algorithm>

#include <shellapi.h>

// Routes three kinds of traffic: menu and toolbar commands, the update handlers that enable or
// grey them, and the tree control's own notifications, reflected back by its parent. Item commands
// read the selection, check its kind again themselves, and change the tree through the shared
// helpers such as FindOrCreateFolderItem and AddFileItem. Handlers that add files then sort,
// expand and mark the project modified. Label edits end in the two rename methods, and deleted
// items give up their data in OnDeleteItemNotify.
BEGIN_MESSAGE_MAP(CProjectView, CXTDragDropTreeCtrl)
    ON_WM_DESTROY()
    ON_COMMAND(ID_PROJECT_NEW, OnNewProject)
    ON_COMMAND(ID_PROJECT_OPEN, OnOpenProject)
    ON_COMMAND(ID_PROJECT_SAVE_ALL, OnSaveAllProjects)
    ON_COMMAND(ID_PROJECT_CLOSE_ALL, OnCloseAllProjects)
    ON_COMMAND(ID_PANE_ITEM_NEW_FOLDER, OnNewFolder)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_NEW_FOLDER, OnUpdateNewFolder)
    ON_COMMAND(ID_PROJECT_ADD_FILES, OnAddFiles)
    ON_UPDATE_COMMAND_UI(ID_PROJECT_ADD_FILES, OnUpdateNewFolder)
    ON_COMMAND(ID_PROJECT_ADD_ACTIVE_FILE, OnAddActiveFile)
    ON_UPDATE_COMMAND_UI(ID_PROJECT_ADD_ACTIVE_FILE, OnUpdateNewFolder)
    ON_COMMAND(ID_PROJECT_INCLUDE_FOLDER, OnIncludeFolder)
    ON_UPDATE_COMMAND_UI(ID_PROJECT_INCLUDE_FOLDER, OnUpdateNewFolder)
    ON_COMMAND(ID_PROJECT_SET_ACTIVE, OnSetActiveProject)
    ON_UPDATE_COMMAND_UI(ID_PROJECT_SET_ACTIVE, OnUpdateProjectCommand)
    ON_COMMAND(ID_PROJECT_SAVE, OnSaveProject)
    ON_UPDATE_COMMAND_UI(ID_PROJECT_SAVE, OnUpdateProjectCommand)
    ON_COMMAND(ID_PROJECT_CLOSE, OnCloseProject)
    ON_UPDATE_COMMAND_UI(ID_PROJECT_CLOSE, OnUpdateProjectCommand)
    ON_COMMAND(ID_FILE_PROPERTIES, OnProperties)
    ON_UPDATE_COMMAND_UI(ID_FILE_PROPERTIES, OnUpdateProperties)
    ON_COMMAND(ID_PANE_ITEM_DELETE, OnDelete)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_DELETE, OnUpdateFolderOrFile)
    ON_COMMAND(ID_PANE_ITEM_RENAME, OnRename)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_RENAME, OnUpdateFolderOrFile)
    ON_COMMAND(ID_PANE_ITEM_OPEN, OnOpen)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_OPEN, OnUpdateFileCommand)
    ON_COMMAND(ID_PANE_ITEM_DELETE_FROM_DISC, OnDeleteFromDisc)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_DELETE_FROM_DISC, OnUpdateFileCommand)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClick)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
    ON_NOTIFY_REFLECT(TVN_KEYDOWN, OnKeyDownNotify)
    ON_NOTIFY_REFLECT(TVN_SELCHANGEDW, OnSelChanged)
    ON_NOTIFY_REFLECT(TVN_GETINFOTIPW, OnGetInfoTip)
    ON_NOTIFY_REFLECT(TVN_BEGINLABELEDITW, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(TVN_ENDLABELEDITW, OnEndLabelEdit)
    ON_NOTIFY_REFLECT(TVN_DELETEITEMW, OnDeleteItemNotify)
    ON_MESSAGE(WM_LOCALIZE_SELF, OnLocalizeSelf)
END_MESSAGE_MAP()

namespace
{
// OFN_EXPLORER goes with OFN_ALLOWMULTISELECT: without it a multiple selection dialog falls back
// to the old style.
const DWORD kOpenFlags =
    OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_LONGNAMES | OFN_ENABLESIZING;
}

// --- the File menu's commands

INT_PTR CProjectView::ShowProperties(CProjectDlg& project)
{
    // Virtual, so a derived class can answer IDOK or IDCANCEL without a modal dialog; New Project
    // and Properties both come through here.
    return project.DoModal();
}

void CProjectView::OnNewProject()
{
    if (!m_hWnd)
        return;
    // The item comes before the dialog because the dialog edits the project the item owns. Each
    // refusal below must therefore take the item out again.
    HTREEITEM item = AddProject(nullptr);
    if (!item)
        return;
    SelectItemEx(item);
    CProjectDlg* project = GetProjectOfItem(item);
    if (ShowProperties(*project) != IDOK)
    {
        // This deletes the project as well, so the project pointer is dead from here on.
        RemoveProjectItem(item);
        return;
    }
    // Another open project with this file: it is closed without saving, or the new one goes.
    for (HTREEITEM other = GetChildItem(m_hTopItem); other;)
    {
        // Fetched first, because the item may be removed below and could not be asked for its
        // sibling afterwards.
        HTREEITEM next = GetNextSiblingItem(other);
        const CProjectDlg* otherProject = GetProjectOfItem(other);
        // The new item is itself among the siblings and must be skipped, or it would match its own
        // path. Case is ignored: C:\Work\A and c:\work\a count as the same file.
        if (other != item && otherProject && otherProject->m_strFilePath.CompareNoCase(project->m_strFilePath) == 0)
        {
            if (CPanesHost::Current().ShowMessage(LoadStringById(IDS_PROJECT_FILE_EXISTS), MB_YESNO | MB_ICONQUESTION) != IDYES)
            {
                RemoveProjectItem(item);
                return;
            }
            RemoveProjectItem(other);
        }
        other = next;
    }
    // Covers a file on disk that no open project holds; SaveProject below writes to this path.
    if (PathExists(project->m_strFilePath) &&
        CPanesHost::Current().ShowMessage(LoadStringById(IDS_PROJECT_FILE_EXISTS), MB_YESNO | MB_ICONQUESTION) != IDYES)
    {
        RemoveProjectItem(item);
        return;
    }
    project->SaveProject();
    SetActiveProject(item);
}

void CProjectView::OnOpenProject()
{
    if (!m_hWnd)
        return;
    CFileDialogEx dialog(TRUE, nullptr, nullptr, kOpenFlags, LoadStringById(IDS_PROJECT_FILTER),
                         CPanesHost::Current().GetMainWindow());
    if (dialog.DoModal() != IDOK)
        return;
    HTREEITEM last = nullptr;
    // A path that is already open yields its existing item, so as the last path it is selected
    // just like a newly loaded one.
    for (const CString& path : dialog.GetPathNames())
        last = AddProject(path);
    if (last)
    {
        SelectItemEx(last);
        EnsureVisible(last);
    }
}

void CProjectView::OnSaveAllProjects()
{
    // GetProject ends the loop by returning null past the last index. SaveProject is called for
    // unmodified projects too.
    for (int n = 0; CProjectDlg* project = GetProject(n); ++n)
        project->SaveProject();
}

void CProjectView::OnCloseAllProjects()
{
    std::vector<CProjectDlg*> projects;
    for (int n = 0; CProjectDlg* project = GetProject(n); ++n)
        projects.push_back(project);
    std::vector<CProjectDlg*> toSave;
    // With no projects there is nothing to ask. A FALSE answer leaves the whole tree as it was,
    // since nothing has been closed yet.
    if (projects.empty() || !CPanesHost::Current().ChooseProjectsToSave(projects, toSave))
        return;
    // A project whose file cannot be written stays open with its changes.
    for (HTREEITEM item = GetChildItem(m_hTopItem); item;)
    {
        HTREEITEM next = GetNextSiblingItem(item);
        CProjectDlg* project = GetProjectOfItem(item);
        const bool save = std::find(toSave.begin(), toSave.end(), project) != toSave.end();
        // The order of the tests matters. A project not chosen closes and drops its changes, a
        // chosen but unmodified one closes without a write, and only a chosen, modified one
        // reaches SaveProject, whose result decides whether it goes.
        if (!save || !project->IsModified() || project->SaveProject())
            RemoveProjectItem(item);
        item = next;
    }
    // The active project may have been closed while another stayed because its save failed; the
    // first one left then becomes active. With none left nothing happens.
    if (!GetActiveProjectItem())
        if (HTREEITEM first = GetChildItem(m_hTopItem))
            SetActiveProject(first);
}

// --- the items' commands

void CProjectView::OnNewFolder()
{
    HTREEITEM target = GetSelectedItem();
    const ProjectItemKind kind = GetItemKind(target);
    if (kind != ProjectItemKind::Project && kind != ProjectItemKind::Folder)
        return;
    // The new folder would lie one level below the target. A target at kMaxProjectFolderDepth - 1
    // still passes, one at the limit does not.
    if (GetFolderDepth(target) >= kMaxProjectFolderDepth)
    {
        ReportTooDeep();
        return;
    }
    const CLocString base = LoadStringById(IDS_NEW_FOLDER_NAME);
    CString name = base;
    // Looks for a caption no child has, files included and ignoring case. With base "X" and
    // children "X" and "x (2)", the passes try "X", "X (2)" and "X (3)" and stop at the last.
    for (int number = 2;; ++number)
    {
        HTREEITEM child = GetChildItem(target);
        while (child && GetItemText(child).CompareNoCase(name) != 0)
            child = GetNextSiblingItem(child);
        if (!child)
            break;
        name.Format(L"%s (%d)", base.GetString(), number);
    }
    HTREEITEM folder = FindOrCreateFolderItem(name, target);
    if (!folder)
        return;
    // The new item's handle is used again below, so sorting must keep item handles valid.
    SortChildren(target, FALSE);
    Expand(target, TVE_EXPAND);
    // The tree control needs the focus before it can start a label edit.
    SetFocus();
    SelectItemEx(folder);
    // Only a rename to another name marks the project modified.
    EditLabel(folder);
}

void CProjectView::OnAddFiles()
{
    HTREEITEM target = GetSelectedItem();
    const ProjectItemKind kind = GetItemKind(target);
    if (kind != ProjectItemKind::Project && kind != ProjectItemKind::Folder)
        return;
    // OFN_NODEREFERENCELINKS makes a chosen shortcut come back as the .lnk file itself, not as its
    // target.
    CFileDialogEx dialog(TRUE, nullptr, nullptr, kOpenFlags | OFN_NODEREFERENCELINKS,
                         CPanesHost::Current().GetFileFilters(), nullptr);
    // lpstrInitialDir only points into this string, so it must live until DoModal returns.
    const CString folder = CPanesHost::Current().GetBrowserFolder();
    if (!folder.IsEmpty())
        dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    std::vector<CString> duplicates;
    for (const CString& path : dialog.GetPathNames())
    {
        // Duplicates are collected and AddFileItem is kept quiet, so the user gets one message
        // instead of one per file. The search sees files added earlier in this loop as well.
        if (FindFileChild(target, path))
            duplicates.push_back(path);
        else
            AddFileItem(path, target, FALSE);
    }
    ReportDuplicates(target, duplicates);
    SortChildren(target, FALSE);
    Expand(target, TVE_EXPAND);
    // Reached only after OK; a cancelled dialog leaves the project unmarked.
    SetItemProjectModified(target);
}

void CProjectView::OnAddActiveFile()
{
    HTREEITEM target = GetSelectedItem();
    const ProjectItemKind kind = GetItemKind(target);
    const CString path = CPanesHost::Current().GetActiveDocumentPath();
    if ((kind != ProjectItemKind::Project && kind != ProjectItemKind::Folder) || path.IsEmpty())
        return;
    // With a single file no list is needed: AddFileItem reports a duplicate itself by default.
    AddFileItem(path, target);
    SortChildren(target, FALSE);
    Expand(target, TVE_EXPAND);
    SetItemProjectModified(target);
}

void CProjectView::OnIncludeFolder()
{
    HTREEITEM target = GetSelectedItem();
    const ProjectItemKind kind = GetItemKind(target);
    if (kind != ProjectItemKind::Project && kind != ProjectItemKind::Folder)
        return;
    CString folder;
    if (!CPanesHost::Current().BrowseForFolder(this, folder, IDS_FIF_SELECT_FOLDER) || folder.IsEmpty())
        return;
    // Yes takes the subfolders along, No takes only the folder's own files, and Cancel leaves the
    // tree untouched.
    const int answer =
        CPanesHost::Current().ShowMessage(LoadStringById(IDS_INCLUDE_SUBFOLDERS), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return;
    // The included folder itself takes up a level below the target, so a target at the limit is
    // refused before any item is made.
    if (GetFolderDepth(target) >= kMaxProjectFolderDepth)
    {
        ReportTooDeep();
        return;
    }
    CString withoutSlash = folder;
    RemoveBackslash(withoutSlash);
    // A drive root has no last name: its files go into the selected item itself.
    HTREEITEM folderItem = FindOrCreateFolderItem(GetPathFileName(withoutSlash), target);
    if (!folderItem)
        return;
    IncludeFolder(folder, folderItem, answer == IDYES);
    SortChildren(target, FALSE);
    Expand(target, TVE_EXPAND);
    Expand(folderItem, TVE_EXPAND);
    SetItemProjectModified(target);
}

void CProjectView::OnSetActiveProject()
{
    // Null stands for the selected item's project, so the command also works from a folder or file
    // inside it.
    SetActiveProject(nullptr);
}

void CProjectView::OnSaveProject()
{
    if (CProjectDlg* project = GetProjectOfItem(nullptr))
        project->SaveProject();
}

void CProjectView::OnCloseProject()
{
    CloseProject(GetSelectedItem());
}

void CProjectView::OnProperties()
{
    HTREEITEM target = GetSelectedItem();
    const ProjectItemKind kind = GetItemKind(target);
    if (kind == ProjectItemKind::File)
    {
        const CString& path = GetItemFilePath(target);
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof(info);
        // Lets the shell find the "properties" verb through the file's context menu handlers; it
        // is not an ordinary registered verb.
        info.fMask = SEE_MASK_INVOKEIDLIST;
        CWnd* main = CPanesHost::Current().GetMainWindow();
        info.hwnd = main ? main->m_hWnd : nullptr;
        info.lpVerb = L"properties";
        info.lpFile = path;
        info.nShow = SW_SHOW;
        ShellExecuteExW(&info);
    }
    else if (kind == ProjectItemKind::Project)
        ShowProperties(*GetProjectOfItem(target));
}

void CProjectView::OnDelete()
{
    HTREEITEM target = GetSelectedItem();
    const ProjectItemKind kind = GetItemKind(target);
    // Only a folder asks first, since its whole branch goes with it. A file item is removed at
    // once, and its file stays on disk.
    if (kind == ProjectItemKind::Folder)
    {
        CLocString question;
        question.Format(IDS_DELETE_PROJECT_FOLDER, GetItemText(target).GetString());
        if (CPanesHost::Current().ShowMessage(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    else if (kind != ProjectItemKind::File)
        return;
    // Must come before the deletion, because the project is found through the item.
    SetItemProjectModified(target);
    // Deleting an item also raises OnDeleteItemNotify, which frees whatever data the item still
    // carries. This call must therefore leave no freed pointer on an item.
    FreeBranchData(target);
    DeleteItem(target);
}

void CProjectView::OnRename()
{
    HTREEITEM target = GetSelectedItem();
    const ProjectItemKind kind = GetItemKind(target);
    if (kind != ProjectItemKind::Folder && kind != ProjectItemKind::File)
        return;
    SetFocus();
    // Only starts the edit; the new name arrives later in OnEndLabelEdit.
    EditLabel(target);
}

void CProjectView::OnOpen()
{
    HTREEITEM target = GetSelectedItem();
    // Enter and double clicks arrive here for items of any kind, so other kinds are quietly
    // ignored.
    if (GetItemKind(target) != ProjectItemKind::File)
        return;
    CWaitCursor wait;
    CPanesHost::Current().OpenFile(GetItemFilePath(target), FALSE);
}

void CProjectView::OnDeleteFromDisc()
{
    DeleteFileFromDisk(GetSelectedItem());
}

void CProjectView::OnUpdateNewFolder(CCmdUI* pCmdUI)
{
    // Checks the kind only. The depth limit is left to the commands, which explain it with a
    // message instead of a greyed entry.
    const ProjectItemKind kind = GetItemKind(GetSelectedItem());
    pCmdUI->Enable(kind == ProjectItemKind::Project || kind == ProjectItemKind::Folder);
}

void CProjectView::OnUpdateProjectCommand(CCmdUI* pCmdUI)
{
    // Enabled for a project and for anything below it; the top item belongs to no project.
    pCmdUI->Enable(GetProjectOfItem(nullptr) != nullptr);
}

void CProjectView::OnUpdateProperties(CCmdUI* pCmdUI)
{
    const ProjectItemKind kind = GetItemKind(GetSelectedItem());
    pCmdUI->Enable(kind == ProjectItemKind::Project || kind == ProjectItemKind::File);
}

void CProjectView::OnUpdateFolderOrFile(CCmdUI* pCmdUI)
{
    const ProjectItemKind kind = GetItemKind(GetSelectedItem());
    pCmdUI->Enable(kind == ProjectItemKind::Folder || kind == ProjectItemKind::File);
}

void CProjectView::OnUpdateFileCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetItemKind(GetSelectedItem()) == ProjectItemKind::File);
}

// --- keys and notifications

BOOL CProjectView::PreTranslateMessage(MSG* pMsg)
{
    // Enter opens, unless a caption is being edited: then it ends the edit.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && !TreeView_GetEditControl(m_hWnd))
    {
        OnOpen();
        // Enter is consumed even when the selection is no file and nothing was opened.
        return TRUE;
    }
    return CXTDragDropTreeCtrl::PreTranslateMessage(pMsg);
}

void CProjectView::OnDblClick(NMHDR*, LRESULT* pResult)
{
    // Does nothing for projects and folders; the zero result then lets the control expand or
    // collapse them as usual.
    OnOpen();
    *pResult = 0;
}

void CProjectView::OnRightClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 1;
    // The nonzero result suppresses the control's default handling of the click. A click away from
    // any item shows no menu.
    if (HTREEITEM item = ItemUnderCursor())
        ShowContextMenu(item);
}

void CProjectView::ShowContextMenu(HTREEITEM hItem)
{
    if (!m_hWnd || !hItem)
        return;
    // The menu's commands and their update handlers read the selection, so it must move to the
    // clicked item before the menu opens.
    SelectItem(hItem);
    CLocMenu menu;
    if (!menu.LoadMenu(IDR_PROJECTS_MENU))
        return;
    // The kind's number is the submenu's position: File = 3 picks the fourth. The enum's values
    // and the order in the menu resource must change together.
    if (CMenu* popup = menu.GetSubMenu(static_cast<int>(GetItemKind(hItem))))
        CXTPContextMenu::TrackContextMenu(popup, this, nullptr);
}

void CProjectView::OnKeyDownNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (reinterpret_cast<const NMTVKEYDOWN*>(pNMHDR)->wVKey != VK_DELETE)
        return;
    const ProjectItemKind kind = GetItemKind(GetSelectedItem());
    // Delete on a project takes the closing route, not the item removal, and the top item ignores
    // the key.
    if (kind == ProjectItemKind::Project)
        OnCloseProject();
    else if (kind != ProjectItemKind::Top)
        OnDelete();
}

void CProjectView::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    HTREEITEM item = reinterpret_cast<const NMTREEVIEWW*>(pNMHDR)->itemNew.hItem;
    // Selecting a project or folder leaves Quick View with what it already shows.
    if (GetItemKind(item) != ProjectItemKind::File)
        return;
    if (CQuickViewDoc* quickView = CPanesHost::Current().GetActiveQuickView())
        quickView->ShowFile(GetItemFilePath(item));
}

void CProjectView::OnGetInfoTip(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    auto* tip = reinterpret_cast<NMTVGETINFOTIPW*>(pNMHDR);
    if (!tip->pszText || tip->cchTextMax <= 0)
        return;
    CString text;
    if (GetItemKind(tip->hItem) == ProjectItemKind::File)
        text = GetItemFilePath(tip->hItem);
    else if (GetItemKind(tip->hItem) == ProjectItemKind::Project)
        text = GetProjectOfItem(tip->hItem)->m_strFilePath;
    // The limit includes the terminating null: a buffer of 260 takes 259 characters of a longer
    // path. For folders and the top item the text is empty.
    lstrcpynW(tip->pszText, text, tip->cchTextMax);
}

void CProjectView::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    // A nonzero result forbids the edit, so the captions of projects and the top item cannot be
    // typed over.
    const ProjectItemKind kind = GetItemKind(reinterpret_cast<const NMTVDISPINFOW*>(pNMHDR)->item.hItem);
    *pResult = kind == ProjectItemKind::Folder || kind == ProjectItemKind::File ? 0 : 1;
}

void CProjectView::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The caption only ever changes through the renames.
    *pResult = 0;
    const auto* info = reinterpret_cast<const NMTVDISPINFOW*>(pNMHDR);
    // The control passes null when the edit was cancelled.
    if (!info->item.pszText)
        return;
    const CString text = info->item.pszText;
    HTREEITEM item = info->item.hItem;
    // A new folder left with its proposed name stops here. The comparison is exact, so changing
    // "lib" to "Lib" still counts as a rename.
    if (text.IsEmpty() || text == GetItemText(item))
        return;
    if (GetItemKind(item) == ProjectItemKind::File)
        RenameFileItem(item, text);
    else
        RenameFolderItem(item, text);
}

void CProjectView::OnDeleteItemNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // Null for an item without a record, such as the top item.
    auto* data = reinterpret_cast<ProjectItemData*>(reinterpret_cast<const NMTREEVIEWW*>(pNMHDR)->itemOld.lParam);
    if (!data)
        return;
    // Set only for project items; for folders and files this deletes null, which does nothing.
    delete data->pProject;
    delete data;
}

LRESULT CProjectView::OnLocalizeSelf(WPARAM, LPARAM)
{
    // Only the top caption comes from the language texts; the others are the user's own names.
    if (m_hTopItem)
        SetItemText(m_hTopItem, LoadStringById(IDS_PROJECTS_ROOT));
    return 1;
}
