// The command layer of the favorites tree (and of the recent-files tree through it): the
// commands of its context menu and pane toolbar, its keys and its answers to the tree
// control's notifications. Every command acts on GetTargetItem.
#include "panes/FavoritesView.h"

#include "controls/ContextMenu.h"
#include "controls/FileDialogEx.h"
#include "core/FileUtil.h"
#include "core/LocMenu.h"
#include "core/RegKeyEx.h"
#include "core/UrlKind.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "panes/PanesHost.h"
#include "panes/PanesSettings.h"
#include "panes/QuickViewDoc.h"
#include "res/FavoritesPaneRes.h"
#include "res/resource.h"

#include <shellapi.h>

// Turns menu commands, key presses and tree notifications into changes of the favorites tree or
// requests to CPanesHost, such as opening a file. The map pairs most commands with an update
// handler whose test mirrors the one the command makes before it acts, so the two have to change
// together. The shared state is m_hRemembered: the menu's callback sets it while a menu for a
// given item is open, and new folder and rename then ask for a name through the host instead of
// editing in the tree. File entries carry a FavoriteItemData in their lParam, which the delete
// notification frees.
BEGIN_MESSAGE_MAP(CFavoritesView, CXTDragDropTreeCtrl)
    ON_WM_DESTROY()
    ON_COMMAND(ID_PANE_ITEM_NEW_FOLDER, OnNewFolder)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_NEW_FOLDER, OnUpdateNewFolder)
    ON_COMMAND(ID_PANE_ITEM_DELETE, OnRemove)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_DELETE, OnUpdateRemove)
    ON_COMMAND(ID_PANE_ITEM_RENAME, OnRename)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_RENAME, OnUpdateRename)
    ON_COMMAND(ID_FAVORITES_ADD_FILE_HERE, OnAddFileHere)
    ON_UPDATE_COMMAND_UI(ID_FAVORITES_ADD_FILE_HERE, OnUpdateAddFileHere)
    ON_COMMAND(ID_FAVORITES_ADD_ALL, OnAddAllFilesHere)
    ON_COMMAND(ID_FAVORITES_ADD_FILES, OnAddFiles)
    ON_COMMAND(ID_FAVORITES_OPEN_ALL, OnOpenAll)
    ON_COMMAND(ID_FAVORITES_START_FOLDER, OnStartFolder)
    ON_UPDATE_COMMAND_UI(ID_FAVORITES_START_FOLDER, OnUpdateStartFolder)
    ON_COMMAND(ID_PANE_ITEM_OPEN, OnOpen)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_OPEN, OnUpdateFileCommand)
    ON_COMMAND(ID_PANE_ITEM_OPEN_HEX, OnOpenHex)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_OPEN_HEX, OnUpdateOpenHex)
    ON_COMMAND(ID_PANE_ITEM_DELETE_FROM_DISC, OnDeleteFromDisc)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_DELETE_FROM_DISC, OnUpdateDeleteFromDisc)
    ON_COMMAND(ID_FILE_PROPERTIES, OnProperties)
    ON_UPDATE_COMMAND_UI(ID_FILE_PROPERTIES, OnUpdateFileCommand)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClick)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
    ON_NOTIFY_REFLECT(TVN_KEYDOWN, OnKeyDownNotify)
    ON_NOTIFY_REFLECT(TVN_SELCHANGEDW, OnSelChanged)
    ON_NOTIFY_REFLECT(TVN_GETINFOTIPW, OnGetInfoTip)
    ON_NOTIFY_REFLECT(TVN_BEGINLABELEDITW, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(TVN_ENDLABELEDITW, OnEndLabelEdit)
    ON_NOTIFY_REFLECT(TVN_DELETEITEMW, OnDeleteItemNotify)
END_MESSAGE_MAP()

// --- the context menu

void CFavoritesView::ShowContextMenu(HTREEITEM hItem)
{
    CLocMenu menu;
    if (!m_hWnd || !menu.LoadMenu(IDR_FAVORITES_MENU))
        return;
    // An item passed in wins over the remembered one. With neither, GetTargetItem only picks the
    // submenu (0 for a folder, 1 for a file), and the callback gets null, so nothing is remembered
    // and the commands take the in-tree path.
    const HTREEITEM item = hItem ? hItem : m_hRemembered;
    const HTREEITEM target = item ? item : GetTargetItem();
    if (CMenu* popup = menu.GetSubMenu(IsFolderItem(target) ? 0 : 1))
        CXTPContextMenu::TrackContextMenu(popup, this, RememberWhileOpen(item));
    // A postponed menu has not opened yet at this point; its callback sets the field again when it
    // does.
    m_hRemembered = nullptr;
}

// The lambda holds the item by handle, so it asks ContainsItem at the moment the menu opens: the
// item may have been removed while the menu waited. A null item, a removed one and the closing of
// the menu all leave null in m_hRemembered.
std::function<void(bool open)> CFavoritesView::RememberWhileOpen(HTREEITEM hItem)
{
    // A menu asked for while another context menu is open shows later: its commands still act
    // on this item, as long as the item is in the tree.
    return [this, hItem](bool open) { m_hRemembered = open && hItem && ContainsItem(hItem) ? hItem : nullptr; };
}

// --- folder commands

void CFavoritesView::OnNewFolder()
{
    HTREEITEM target = GetTargetItem();
    if (!target || !IsFolderItem(target))
        return;
    // For a remembered item the name is asked for first and the folder is added complete. An
    // in-place edit would need the focus and the selection to move to the new folder.
    if (m_hRemembered)
    {
        CString name;
        if (!CPanesHost::Current().AskText(LoadStringById(IDS_ENTER_FOLDER_NAME), name) || !CheckFolderName(name))
            return;
        AddFolder(name, m_hRemembered, TRUE);
        InvalidateLists();
        return;
    }
    // The folder gets a free caption first and is then opened for editing, so it exists even if
    // the user cancels the edit. Numbering starts at 2: with the base name and "base (2)" taken
    // among the target's children, the loop stops at "base (3)".
    const CLocString base = LoadStringById(IDS_NEW_FOLDER_NAME);
    CString name = base;
    for (int number = 2; FindChildByCaption(target, name); ++number)
        name.Format(L"%s (%d)", base.GetString(), number);
    if (HTREEITEM folder = AddFolder(name, target, TRUE))
    {
        SetFocus();
        SelectItemEx(folder);
        EditLabel(folder);
    }
}

void CFavoritesView::OnUpdateNewFolder(CCmdUI* pCmdUI)
{
    HTREEITEM target = GetTargetItem();
    pCmdUI->Enable(target && IsFolderItem(target));
}

void CFavoritesView::OnRemove()
{
    // Also reached from the Delete key through OnKeyDownNotify. The root stays, a folder goes only
    // after a Yes, and a file entry goes without a question.
    HTREEITEM target = GetTargetItem();
    if (!target || target == GetRootItem())
        return;
    if (IsFolderItem(target))
    {
        CLocString question;
        question.Format(IDS_DELETE_FOLDER_QUESTION, GetItemText(target).GetString());
        if (CPanesHost::Current().ShowMessage(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    RemoveItem(target);
}

void CFavoritesView::OnUpdateRemove(CCmdUI* pCmdUI)
{
    HTREEITEM target = GetTargetItem();
    pCmdUI->Enable(target && target != GetRootItem());
}

void CFavoritesView::OnRename()
{
    HTREEITEM target = GetTargetItem();
    if (!target || target == GetRootItem())
        return;
    // A remembered item need not be the selected one, so its new name comes from AskText, and an
    // unchanged name is dropped before RenameItem. Otherwise the selected caption is edited in
    // place and OnEndLabelEdit finishes the rename.
    if (m_hRemembered)
    {
        CString name;
        if (CPanesHost::Current().AskText(LoadStringById(IDS_ENTER_NEW_NAME), name) && name != GetItemText(target) &&
            RenameItem(target, name))
            SelectItemEx(target);
        return;
    }
    SetFocus();
    EditLabel(GetSelectedItem());
}

void CFavoritesView::OnUpdateRename(CCmdUI* pCmdUI)
{
    HTREEITEM target = GetTargetItem();
    pCmdUI->Enable(target && target != GetRootItem());
}

void CFavoritesView::OnAddFileHere()
{
    const CString path = CPanesHost::Current().GetActiveDocumentPath();
    if (!path.IsEmpty())
        AddFile(path, GetTargetItem(), TRUE);
}

void CFavoritesView::OnUpdateAddFileHere(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!CPanesHost::Current().GetActiveDocumentPath().IsEmpty());
}

void CFavoritesView::OnAddAllFilesHere()
{
    // Read once before the loop, so that every file goes to the same target whatever happens to
    // the selection meanwhile.
    HTREEITEM target = GetTargetItem();
    for (const CString& path : CPanesHost::Current().GetOpenDocumentPaths())
        AddFile(path, target, TRUE);
}

void CFavoritesView::OnAddFiles()
{
    // Taken before the dialog opens: DoModal pumps messages, and the files belong to the item that
    // was the target when the command was given.
    HTREEITEM target = GetTargetItem();
    CFileDialogEx dialog(TRUE, nullptr, nullptr,
                         OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_LONGNAMES |
                             OFN_ENABLESIZING,
                         L"*.*|*.*||", this);
    if (dialog.DoModal() != IDOK)
        return;
    for (const CString& path : dialog.GetPathNames())
        AddFile(path, target, TRUE);
}

void CFavoritesView::OnOpenAll()
{
    OpenFolderFiles(GetTargetItem());
}

void CFavoritesView::OnStartFolder()
{
    HTREEITEM target = GetTargetItem();
    // Only children of the root can carry the mark. The root itself fails this test too, since its
    // parent is null.
    if (!target || GetParentItem(target) != GetRootItem())
        return;
    CRegKeyEx key;
    if (key.Create(HKEY_CURRENT_USER, GetFullKeyPath(target)) != ERROR_SUCCESS)
        return;
    // The command is a toggle: a stored 0 becomes 1 and the reverse. The mark lives under the
    // item's own registry key, so each child of the root has its own.
    const BOOL marked = !ReadSetting(PanesSettings::StartFolder, key);
    RememberSetting(PanesSettings::StartFolder, marked ? 1 : 0, key);
    // OnUpdateStartFolder reads the check mark from this image and not from the registry, so image
    // and setting must change together. A marked item shows the same image selected or not; an
    // unmarked one goes back to the closed and open pair.
    SetItemImage(target, marked ? kStartFolderImage : kClosedFolderImage, marked ? kStartFolderImage : kOpenFolderImage);
    InvalidateLists();
}

void CFavoritesView::OnUpdateStartFolder(CCmdUI* pCmdUI)
{
    HTREEITEM target = GetTargetItem();
    // The test of the root keeps a null parent from matching a null root.
    const BOOL topLevel = target && GetRootItem() && GetParentItem(target) == GetRootItem();
    pCmdUI->Enable(topLevel);
    int image = 0;
    int selected = 0;
    pCmdUI->SetCheck(topLevel && GetItemImage(target, image, selected) && image == kStartFolderImage);
}

// --- file commands

void CFavoritesView::OnOpen()
{
    // Enter and double-click come here as well as the menu, so a folder or no target at all is an
    // ordinary case and simply does nothing.
    HTREEITEM target = GetTargetItem();
    if (!target || IsFolderItem(target))
        return;
    CWaitCursor wait;
    // As the File menu's lists open it: an entry kept among the binary files goes to the
    // hexadecimal editor.
    const FavoriteItemData* data = GetFavoriteData(target);
    CPanesHost::Current().OpenFile(data->strPath, data->bOpenInHex ? TRUE : FALSE);
}

void CFavoritesView::OnOpenHex()
{
    HTREEITEM target = GetTargetItem();
    if (!IsFileTarget(target))
        return;
    CWaitCursor wait;
    CPanesHost::Current().OpenFile(GetFavoriteData(target)->strPath, TRUE);
}

void CFavoritesView::OnUpdateFileCommand(CCmdUI* pCmdUI)
{
    HTREEITEM target = GetTargetItem();
    pCmdUI->Enable(target && !IsFolderItem(target));
}

// Shared by OnOpenHex and its update handler, so that the command is enabled exactly when it would
// act. It reads the favorite's data only after ruling out folders of the tree.
bool CFavoritesView::IsFileTarget(HTREEITEM item) const
{
    if (!item || IsFolderItem(item))
        return false;
    // A favorite may name a disk folder: it opens in the file browser, never as bytes.
    const CString& path = GetFavoriteData(item)->strPath;
    return !IsFolder(path) && !IsDriveRoot(path);
}

void CFavoritesView::OnUpdateOpenHex(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsFileTarget(GetTargetItem()));
}

void CFavoritesView::OnDeleteFromDisc()
{
    HTREEITEM target = GetTargetItem();
    // A folder's "path" is its registry key path, which the shell would take for a file.
    if (!target || IsFolderItem(target) || GetUrlKind(GetFavoriteData(target)->strPath) != UrlKind::Local)
        return;
    // The favorite leaves the tree only when ShellDeleteFiles reports success; otherwise the entry
    // stays and still names its file.
    if (ShellDeleteFiles(GetFavoriteData(target)->strPath, ShellFileFlags::ShowProgress | ShellFileFlags::Confirm |
                                                                    ShellFileFlags::ShowErrors | ShellFileFlags::AllowUndo))
        RemoveItem(target);
}

void CFavoritesView::OnUpdateDeleteFromDisc(CCmdUI* pCmdUI)
{
    HTREEITEM target = GetTargetItem();
    pCmdUI->Enable(target && !IsFolderItem(target) && GetUrlKind(GetFavoriteData(target)->strPath) == UrlKind::Local);
}

void CFavoritesView::OnProperties()
{
    HTREEITEM target = GetTargetItem();
    if (!target || IsFolderItem(target))
        return;
    // A copy of its own keeps the text behind lpFile alive throughout the call.
    const CString path = GetFavoriteData(target)->strPath;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // The "properties" verb belongs to the shell's context menu handlers; without this flag
    // ShellExecuteExW looks for it among the file type's registered verbs and does not find it.
    info.fMask = SEE_MASK_INVOKEIDLIST;
    CWnd* main = CPanesHost::Current().GetMainWindow();
    info.hwnd = main ? main->m_hWnd : nullptr;
    info.lpVerb = L"properties";
    info.lpFile = path;
    info.nShow = SW_SHOW;
    ShellExecuteExW(&info);
}

// --- keys and notifications

BOOL CFavoritesView::PreTranslateMessage(MSG* pMsg)
{
    // Enter opens, unless a caption is being edited: then it ends the edit.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && !TreeView_GetEditControl(m_hWnd))
    {
        // The key is consumed even when OnOpen does nothing, as on a folder, so it does not reach
        // the tree control.
        OnOpen();
        return TRUE;
    }
    return CXTDragDropTreeCtrl::PreTranslateMessage(pMsg);
}

void CFavoritesView::OnDblClick(NMHDR*, LRESULT* pResult)
{
    // On a folder OnOpen returns at once, and the zero result lets the control go on to expand or
    // collapse it.
    OnOpen();
    *pResult = 0;
}

HTREEITEM CFavoritesView::SelectRightClickedItem()
{
    HTREEITEM item = ItemUnderCursor();
    if (!item)
        return nullptr;
    // A right click does not move the tree's selection by itself, so the item is selected here
    // before the menu's commands look for their target.
    SelectItem(item);
    return item;
}

void CFavoritesView::OnRightClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 1;
    // The result 1 set above stops the control's default handling, which would send a
    // WM_CONTEXTMENU of its own. A click beside the items shows no menu.
    if (SelectRightClickedItem())
        ShowContextMenu(nullptr);
}

void CFavoritesView::OnKeyDownNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* key = reinterpret_cast<const NMTVKEYDOWN*>(pNMHDR);
    HTREEITEM target = GetTargetItem();
    if (key->wVKey == VK_DELETE && target && target != GetRootItem())
        OnRemove();
}

void CFavoritesView::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The new item is null when the selection is cleared. Then, and for a folder, the quick view
    // keeps what it shows.
    HTREEITEM item = reinterpret_cast<const NMTREEVIEWW*>(pNMHDR)->itemNew.hItem;
    if (!item || IsFolderItem(item))
        return;
    if (CQuickViewDoc* quickView = CPanesHost::Current().GetActiveQuickView())
        quickView->ShowFile(GetFavoriteData(item)->strPath);
}

void CFavoritesView::OnGetInfoTip(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    auto* tip = reinterpret_cast<NMTVGETINFOTIPW*>(pNMHDR);
    if (!tip->hItem || tip->hItem == GetRootItem() || !tip->pszText || tip->cchTextMax <= 0)
        return;
    // A folder's tip is emptied on purpose: the buffer may arrive holding the caption. lstrcpynW
    // cuts a long path to cchTextMax - 1 characters and ends it with a null.
    const CString text = IsFolderItem(tip->hItem) ? CString() : CString(GetFavoriteData(tip->hItem)->strPath);
    lstrcpynW(tip->pszText, text, tip->cchTextMax);
}

// A nonzero result cancels the edit, which keeps the root's caption fixed.
void CFavoritesView::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = reinterpret_cast<const NMTVDISPINFOW*>(pNMHDR)->item.hItem == GetRootItem() ? 1 : 0;
}

void CFavoritesView::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The caption only ever changes through RenameItem.
    *pResult = 0;
    const auto* info = reinterpret_cast<const NMTVDISPINFOW*>(pNMHDR);
    // The text is null when the edit was cancelled. The zero result makes the control discard the
    // typed text, so a refused rename leaves the old caption standing.
    if (!info->item.pszText)
        return;
    const CString text = info->item.pszText;
    if (text != GetItemText(info->item.hItem) && RenameItem(info->item.hItem, text))
        SelectItemEx(info->item.hItem);
}

// The control sends this for each item it deletes, also when a whole branch goes or the window is
// destroyed, so this is where the data is freed. A pointer from GetFavoriteData must not be used
// after its item is removed; an item without data has a null lParam, which delete accepts.
void CFavoritesView::OnDeleteItemNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* info = reinterpret_cast<const NMTREEVIEWW*>(pNMHDR);
    delete reinterpret_cast<FavoriteItemData*>(info->itemOld.lParam);
}
