/*
 * Collects the paths of used documents in a tree and in the registry. AddRecentFile is the way in:
 * once the window exists it goes through AddFile, which saves the item and trims the list; before
 * that it writes a time-stamped registry value for a later load to find. LoadFolderKey finds or
 * makes the folder for binary files, whose handle AddRecentFile then uses, and Reload drops that
 * handle before the tree is rebuilt. Delete, Rename and the context menu share one test, a target
 * that is not a folder, so the binary folder itself is left alone.
 */
#include "panes/RecentsView.h"

#include "controls/ContextMenu.h"
#include "core/LocMenu.h"
#include "core/RegKeyEx.h"
#include "core/UrlKind.h"
#include "core/UrlParts.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WndMsgMap.h"
#include "panes/PanesHost.h"
#include "res/FavoritesPaneRes.h"
#include "res/resource.h"

#include <ctime>

IMPLEMENT_DYNAMIC(CRecentsView, CFavoritesView)

BEGIN_MESSAGE_MAP(CRecentsView, CFavoritesView)
    ON_COMMAND(ID_PANE_ITEM_DELETE, OnRemoveFile)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_DELETE, OnUpdateFileOnly)
    ON_COMMAND(ID_PANE_ITEM_RENAME, OnRenameFile)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_RENAME, OnUpdateFileOnly)
    ON_NOTIFY_REFLECT(TVN_KEYDOWN, OnKeyDownNotify)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
END_MESSAGE_MAP()

CRecentsView::CRecentsView() : CFavoritesView(IDB_RECENT_FILES_TREE, IDS_RECENT_FILES_KEY, IDS_RECENT_FILES_ROOT, TRUE)
{
}

void CRecentsView::AddRecentFile(const CString& path, BOOL binary)
{
    if (!m_bAddingEnabled)
        return;
    // A password never reaches the registry; the user part stays.
    const CString recorded = GetUrlKind(path) == UrlKind::Local ? path : RemoveUrlPassword(path);
    if (m_hWnd)
    {
        // A binary file goes to the root as long as LoadFolderKey has not yet set the folder.
        AddFile(recorded, binary && m_hBinaryFolder ? m_hBinaryFolder : GetRootItem(), TRUE);
        return;
    }
    CString keyPath = CPanesHost::Current().GetSettingsKey() + L"\\" + LoadBuiltInString(IDS_RECENT_FILES_KEY);
    // The same key name that LoadFolderKey gives the folder item, so a later load finds these
    // files in that folder.
    if (binary)
        keyPath += L"\\" + LoadBuiltInString(IDS_BINARY_FILES_KEY);
    CRegKeyEx key;
    // The recent files are only remembered: one the registry refuses is missing from the list.
    if (key.Create(HKEY_CURRENT_USER, keyPath) == ERROR_SUCCESS)
        static_cast<void>(key.SetDWORDValue(recorded, static_cast<DWORD>(Now())));
}

HTREEITEM CRecentsView::AddFile(const CString& path, HTREEITEM hFolder, BOOL bSave)
{
    if (!m_bAddingEnabled)
        return nullptr;
    HTREEITEM item = CFavoritesView::AddFile(path, hFolder, bSave);
    // Not while loading (bSave clear): a file just loaded carries the current time until its
    // stored stamp is read, so a trim then could delete a newer file instead of it.
    if (IsLoaded() && bSave)
        TrimToMaxRecentFiles(nullptr);
    return item;
}

void CRecentsView::LoadFolderKey(HKEY hKey, const CString& keyPath, HTREEITEM hParent)
{
    CFavoritesView::LoadFolderKey(hKey, keyPath, hParent);
    HTREEITEM root = GetRootItem();
    // The base class has added the items by now. Only the root's call goes on, since the binary
    // folder is one of the root's children.
    if (hParent != root)
        return;
    // A folder in first place is taken for the binary folder; an empty root or a file there means
    // it has yet to be made.
    HTREEITEM first = GetChildItem(root);
    if (!first || !IsFolderItem(first))
        m_hBinaryFolder = AddFolder(LoadBuiltInString(IDS_BINARY_FILES_KEY), root, TRUE);
    else
    {
        m_hBinaryFolder = first;
        // The caption is for display; the key name set next is what ties the item to its registry
        // key.
        SetItemText(first, LoadStringById(IDS_BINARY_FILES_CAPTION));
        SetItemKeyName(first, LoadBuiltInString(IDS_BINARY_FILES_KEY));
    }
    SetItemOpenInHex(m_hBinaryFolder, TRUE);
    for (HTREEITEM child = GetChildItem(m_hBinaryFolder); child; child = GetNextSiblingItem(child))
        SetItemOpenInHex(child, TRUE);
    TrimToMaxRecentFiles(nullptr);
    Expand(m_hBinaryFolder, TVE_COLLAPSE);
}

void CRecentsView::Reload()
{
    if (!m_hWnd)
        return;
    // The handle belongs to the tree about to be rebuilt; with nullptr, a binary file added
    // meanwhile goes to the root instead of to a stale item.
    m_hBinaryFolder = nullptr;
    CFavoritesView::Reload();
    TrimToMaxRecentFiles(nullptr);
}

void CRecentsView::ShowContextMenu(HTREEITEM hItem)
{
    // A clicked item wins over the remembered one. The target item is the last resort and decides
    // just whether the menu shows: RememberWhileOpen is given item, which is then nullptr.
    const HTREEITEM item = hItem ? hItem : m_hRemembered;
    const HTREEITEM target = item ? item : GetTargetItem();
    CLocMenu menu;
    if (m_hWnd && target && !IsFolderItem(target) && menu.LoadMenu(IDR_FAVORITES_MENU))
        if (CMenu* popup = menu.GetSubMenu(1))
            CXTPContextMenu::TrackContextMenu(popup, this, RememberWhileOpen(item));
    m_hRemembered = nullptr;
}

BOOL CRecentsView::PreTranslateMessage(MSG* pMsg)
{
    // Enter opens as in the favorites; other keys go straight to the tree control.
    return CFavoritesView::PreTranslateMessage(pMsg);
}

void CRecentsView::OnUpdateFileOnly(CCmdUI* pCmdUI)
{
    HTREEITEM target = GetTargetItem();
    pCmdUI->Enable(target && !IsFolderItem(target));
}

void CRecentsView::OnRemoveFile()
{
    HTREEITEM target = GetTargetItem();
    if (target && !IsFolderItem(target))
        OnRemove();
}

void CRecentsView::OnRenameFile()
{
    HTREEITEM target = GetTargetItem();
    if (target && !IsFolderItem(target))
        OnRename();
}

void CRecentsView::OnKeyDownNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    HTREEITEM target = GetTargetItem();
    if (reinterpret_cast<const NMTVKEYDOWN*>(pNMHDR)->wVKey == VK_DELETE && target && !IsFolderItem(target))
        OnRemove();
}

void CRecentsView::OnRightClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 1;
    // The clicked item is remembered as the target, so Rename asks through the dialog.
    if (HTREEITEM item = SelectRightClickedItem())
        ShowContextMenu(item);
}
