/*
 * Fills menus and toolbars with controls generated from the favorites and recent-files trees. A
 * list resolves its folder by key path, then makes a button for each file and a popup with a
 * nested list for each subfolder. The generated controls keep paths instead of tree handles and
 * look their tree item up again when they need it. Lists register themselves while they live, so
 * that a change can rebuild those placed on bars. The trees belong to the main frame; without its
 * window the lists come out empty.
 */
#include "app/FavoriteLists.h"

#include "app/MainFrame.h"
#include "app/QuilvernApp.h"
#include "editor/document/QuilvernDoc.h"
#include "kit/CommandBar.h"
#include "kit/CommandBars.h"
#include "kit/PopupBar.h"
#include "panes/FavoritesView.h"
#include "panes/RecentsView.h"
#include "res/FavoritesPaneRes.h"
#include "res/resource.h"

#include <algorithm>
#include <utility>

IMPLEMENT_DYNCREATE(CXTPControlFavoriteList, CXTPControlPlaceholderList)
IMPLEMENT_DYNCREATE(CXTPControlRecentFileListEx, CXTPControlFavoriteList)
IMPLEMENT_DYNCREATE(CXTPControlFavoriteItem, CXTPControlTreePaneItem)
IMPLEMENT_DYNCREATE(CXTPControlPopupFavorites, CXTPControlTreePanePopup)
IMPLEMENT_DYNCREATE(CXTPToolBarFavorites, CXTPTreePaneToolBar)

namespace
{
// Every favorites and recent-files list in existence, in the order made.
std::vector<CXTPControlFavoriteList*>& LiveFavoriteLists()
{
    static std::vector<CXTPControlFavoriteList*> lists;
    return lists;
}

// The folder of the tree a list or generated control names; nullptr when it is gone.
HTREEITEM FindFolder(CFavoritesView* tree, const CString& keyPath)
{
    if (!tree)
        return nullptr;
    // Tree items exist only inside a tree window, so the window is made here if the tree has none
    // yet.
    if (!tree->m_hWnd)
        tree->CreateTree(nullptr);
    return keyPath.IsEmpty() ? tree->GetRootItem() : tree->FindItemByKeyPath(keyPath);
}

// One of the two fixed commands: its status text and tooltip from its prompt
// ("description\ncaption"), the caption with its access key from a string of its own.
CXTPControlFavoriteItem* MakeFixedItem(UINT nId, UINT nCaption, int kind, const CString& folderKeyPath)
{
    auto* item = new CXTPControlFavoriteItem;
    const CLocString prompt = LoadStringById(nId);
    // For a prompt "a\nb" the break is at 1: the tooltip gets "b" and the description "a". Without
    // a break the whole prompt becomes the tooltip and the description stays empty.
    const int lineBreak = prompt.Find(L'\n');
    item->SetCaption(LoadStringById(nCaption));
    item->SetTooltip(lineBreak >= 0 ? prompt.Mid(lineBreak + 1) : prompt);
    item->SetDescription(lineBreak >= 0 ? prompt.Left(lineBreak) : CString());
    item->SetIconId(static_cast<int>(nId));
    item->SetStyle(xtpButtonIcon);
    // Manual update keeps the command-update pass from changing the enabled state set below.
    item->SetFlags(xtpFlagManualUpdate);
    item->SetEnabled(TRUE);
    item->m_nKind = kind;
    item->m_strFolderKeyPath = folderKeyPath;
    return item;
}

void SetTreeIcon(CXTPControl* control, CFavoritesView* tree, HTREEITEM hItem)
{
    int image = 0;
    int selected = 0;
    // Only the normal image is used; the selected one is fetched because the call hands out both.
    // Without an image or a cached icon the control gets no custom icon.
    if (tree->GetItemImage(hItem, image, selected))
        if (CSharedIcon icon = tree->GetImages().ShareCachedIcon(0, image))
            control->SetCustomIcon(std::move(icon));
}
}

CFavoritesView* GetFavoritesTree(BOOL recentFiles)
{
    CQuilvernApp* app = GetQuilvernApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    // A frame object without a window counts as no tree, so callers have to expect nullptr.
    if (!frame || !frame->m_hWnd)
        return nullptr;
    if (recentFiles)
        return &frame->GetPanes().GetRecentFiles();
    return &frame->GetPanes().GetFavorites();
}

// --- the lists

CXTPControlFavoriteList::CXTPControlFavoriteList()
{
    LiveFavoriteLists().push_back(this);
}

CXTPControlFavoriteList::~CXTPControlFavoriteList()
{
    // The list must leave the registry here, as InvalidateAll dereferences the pointers it finds
    // there.
    auto& lists = LiveFavoriteLists();
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
}

CXTPControlRecentFileListEx::CXTPControlRecentFileListEx()
{
    // The base class defaults are those of the favorites list, so both flags are turned round
    // here.
    m_bFixedCommands = FALSE;
    m_bRecentFiles = TRUE;
}

void CXTPControlFavoriteList::InvalidateAll(BOOL bRebuild)
{
    if (!bRebuild)
        return;
    // A copy: a rebuild makes and drops nested lists.
    const std::vector<CXTPControlFavoriteList*> lists = LiveFavoriteLists();
    for (CXTPControlFavoriteList* list : lists)
    {
        // An earlier RecalcLayout in this loop may have destroyed this list, so its pointer is
        // looked up among the live ones before it is used.
        auto& live = LiveFavoriteLists();
        if (std::find(live.begin(), live.end(), list) == live.end())
            continue;
        // Nested lists are added with ID_FAVORITES_ITEM, so the id test passes them over; a list
        // without a parent bar has nothing to lay out.
        if (CXTPCommandBar* bar = list->GetParent(); bar && list->GetID() == ID_FAVORITES_LIST)
            bar->RecalcLayout();
    }
}

UINT CXTPControlFavoriteList::GetItemId() const
{
    return ID_FAVORITES_ITEM;
}

BOOL CXTPControlFavoriteList::IsCustomizeDragOverAvail(CXTPCommandBar* pCommandBar, CPoint point, DROPEFFECT& dropEffect)
{
    // The favorites list may also stand on the Favorites Bar.
    if (pCommandBar && pCommandBar->IsKindOf(RUNTIME_CLASS(CXTPToolBarFavorites)) && !m_bRecentFiles)
        return TRUE;
    return CXTPControlPlaceholderList::IsCustomizeDragOverAvail(pCommandBar, point, dropEffect);
}

void CXTPControlFavoriteList::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControlPlaceholderList::Copy(pControl, bRecursive);
    // A source of another class leaves the folder and the flags as they are.
    if (auto* source = dynamic_cast<CXTPControlFavoriteList*>(pControl))
    {
        m_strFolderKeyPath = source->m_strFolderKeyPath;
        m_bFixedCommands = source->m_bFixedCommands;
        m_bRecentFiles = source->m_bRecentFiles;
    }
}

std::vector<CXTPControl*> CXTPControlFavoriteList::MakeItems()
{
    std::vector<CXTPControl*> items;
    CFavoritesView* tree = GetFavoritesTree(m_bRecentFiles);
    HTREEITEM folder = FindFolder(tree, m_strFolderKeyPath);
    // A missing tree or a folder that is gone gives an empty list, not an error.
    if (!folder)
        return items;
    const CString folderKeyPath = tree->GetItemKeyPath(folder);
    if (m_bFixedCommands)
    {
        items.push_back(MakeFixedItem(ID_FAVORITES_ADD_FILE_HERE, IDS_FAVORITES_ADD_FILE_HERE_ITEM,
                                      CXTPControlFavoriteItem::AddFileHere, folderKeyPath));
        // The list's own separator setting passes to the first control it generates.
        items.back()->SetBeginGroup(GetBeginGroup());
        items.push_back(MakeFixedItem(ID_FAVORITES_OPEN_ALL, IDS_FAVORITES_OPEN_ALL_ITEM, CXTPControlFavoriteItem::OpenAll,
                                      folderKeyPath));
    }
    BOOL first = TRUE;
    for (HTREEITEM child = tree->GetChildItem(folder); child; child = tree->GetNextSiblingItem(child))
    {
        CXTPControl* control = nullptr;
        if (tree->IsFolderItem(child))
        {
            auto* popup = new CXTPControlPopupFavorites;
            popup->SetType(xtpControlButtonPopup);
            popup->m_strFolderKeyPath = tree->GetItemKeyPath(child);
            popup->m_bRecentFiles = m_bRecentFiles;
            CXTPCommandBars* bars = GetCommandBars();
            if (CXTPPopupBar* bar = bars ? CXTPPopupBar::CreatePopupBar(bars) : nullptr)
            {
                // The popup gets a list, not finished items, so this call reads one level of the
                // tree and does not descend into subfolders.
                auto* nested = new CXTPControlFavoriteList;
                nested->m_strFolderKeyPath = popup->m_strFolderKeyPath;
                // The nested list is of the favorites class for recent files too, so the flags
                // come from this list and not from a constructor. That also gives each favorites
                // folder popup its own two fixed commands.
                nested->m_bFixedCommands = m_bFixedCommands;
                nested->m_bRecentFiles = m_bRecentFiles;
                bar->GetControls()->Add(nested, ID_FAVORITES_ITEM, nullptr, -1, TRUE);
                popup->SetCommandBar(bar);
                // Gives up the reference held here, now that the popup has been handed the bar.
                bar->InternalRelease();
            }
            popup->SetCaption(tree->GetItemText(child));
            popup->SetTooltip(tree->GetItemText(child));
            control = popup;
        }
        else
        {
            auto* item = new CXTPControlFavoriteItem;
            const FavoriteItemData* data = tree->GetFavoriteData(child);
            item->m_strPath = data->strPath;
            item->m_strFolderKeyPath = folderKeyPath;
            item->m_nKind = data->bOpenInHex ? CXTPControlFavoriteItem::OpenBinary : CXTPControlFavoriteItem::OpenText;
            item->m_bRecentFiles = m_bRecentFiles;
            item->SetCaption(tree->GetItemText(child));
            item->SetTooltip(data->strPath);
            item->SetDescription(data->strPath);
            control = item;
        }
        control->SetStyle(xtpButtonIconAndCaption);
        // Only the first tree item can start a group. After the fixed commands it always does;
        // without them it takes over the list's own setting. With fixed commands, a list that
        // begins a group and two files, separators stand before "Add File Here" and the first
        // file, none before the second.
        control->SetBeginGroup(first && (m_bFixedCommands || GetBeginGroup()));
        control->SetFlags(xtpFlagManualUpdate);
        control->SetEnabled(TRUE);
        SetTreeIcon(control, tree, child);
        items.push_back(control);
        first = FALSE;
    }
    SetEnabled(TRUE);
    return items;
}

// --- the generated items

HTREEITEM CXTPControlFavoriteItem::FindTreeItem() const
{
    CFavoritesView* tree = GetFavoritesTree(m_bRecentFiles);
    HTREEITEM folder = FindFolder(tree, m_strFolderKeyPath);
    // The fixed commands stand for the folder itself. They leave m_bRecentFiles at FALSE, so it is
    // looked up in the favorites tree.
    if (!folder || m_nKind == AddFileHere || m_nKind == OpenAll)
        return folder;
    return tree->FindFileChild(folder, m_strPath);
}

void CXTPControlFavoriteItem::OnExecute()
{
    CXTPControlTreePaneItem::OnExecute();
    CQuilvernApp* app = GetQuilvernApp();
    if (!app)
        return;
    switch (m_nKind)
    {
    case OpenText:
        app->OpenDocumentFile(m_strPath);
        break;
    case OpenBinary:
        app->OpenDocumentFileAsBinary(m_strPath);
        break;
    case AddFileHere:
    {
        CMainFrame* frame = app->GetMainFrame();
        CQuilvernDoc* doc = frame ? frame->GetActiveEditorDoc() : nullptr;
        CFavoritesView* favorites = GetFavoritesTree(FALSE);
        HTREEITEM folder = FindFolder(favorites, m_strFolderKeyPath);
        // A document that has no path yet cannot be a favorite, and the folder may have gone since
        // the button was made; in both cases nothing is added.
        if (doc && !doc->GetPathName().IsEmpty() && folder)
            favorites->AddFile(doc->GetPathName(), folder, TRUE);
        break;
    }
    case OpenAll:
        if (CFavoritesView* favorites = GetFavoritesTree(FALSE))
            favorites->OpenFolderFiles(FindFolder(favorites, m_strFolderKeyPath));
        break;
    default:
        break;
    }
}

HTREEITEM CXTPControlFavoriteItem::FindMenuItem() const
{
    return m_nKind == OpenText || m_nKind == OpenBinary ? FindTreeItem() : nullptr;
}

void CXTPControlFavoriteItem::ShowTreeMenu(HTREEITEM item) const
{
    // Needs an existing tree, which a non-null item just returned by FindMenuItem implies.
    GetFavoritesTree(m_bRecentFiles)->ShowContextMenu(item);
}

BOOL CXTPControlFavoriteItem::OnRButtonUp(CPoint point)
{
    if (m_nKind != OpenText && m_nKind != OpenBinary)
        return FALSE;
    return CXTPControlTreePaneItem::OnRButtonUp(point);
}

void CXTPControlFavoriteItem::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControlTreePaneItem::Copy(pControl, bRecursive);
    // A copy left with the defaults would have an empty path and the kind OpenText, and so would
    // lose its command.
    if (auto* source = dynamic_cast<CXTPControlFavoriteItem*>(pControl))
    {
        m_strPath = source->m_strPath;
        m_strFolderKeyPath = source->m_strFolderKeyPath;
        m_nKind = source->m_nKind;
        m_bRecentFiles = source->m_bRecentFiles;
    }
}

HTREEITEM CXTPControlPopupFavorites::FindMenuItem() const
{
    // Resolved anew on each call, so a folder that can no longer be found gives nullptr instead of
    // a stale handle.
    return FindFolder(GetFavoritesTree(m_bRecentFiles), m_strFolderKeyPath);
}

void CXTPControlPopupFavorites::ShowTreeMenu(HTREEITEM item) const
{
    GetFavoritesTree(m_bRecentFiles)->ShowContextMenu(item);
}

void CXTPControlPopupFavorites::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControlTreePanePopup::Copy(pControl, bRecursive);
    // The path and the flag must travel together: FindMenuItem looks the path up in whichever tree
    // the flag selects.
    if (auto* source = dynamic_cast<CXTPControlPopupFavorites*>(pControl))
    {
        m_strFolderKeyPath = source->m_strFolderKeyPath;
        m_bRecentFiles = source->m_bRecentFiles;
    }
}
