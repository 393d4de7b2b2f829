// The command-bar controls that show the favorites and recent-files trees in menus and
// toolbars:
//   CXTPControlFavoriteList      (34100) the Favorites menu's list and the Favorites Bar's
//                                button: "Add File Here" and "Open All Favorites", then a
//                                popup per folder and a button per file;
//   CXTPControlRecentFileListEx  (34400) the same for the recent files, without the two
//                                fixed commands (File > Recent Files);
//   CXTPControlFavoriteItem      one generated command (open a file as text or binary, add
//                                the active document to a folder, open a folder's files);
//   CXTPControlPopupFavorites    one generated folder popup holding a nested list;
//   CXTPToolBarFavorites         the Favorites Bar, a tree-pane toolbar (kit/TreePaneBar.h):
//                                a right click on a generated item shows the favorites
//                                tree's context menu for it.
// Generated controls carry 34101 and are never saved. Each generated control names its tree
// item by key path and file path, never by item handle, so a control the bar keeps stays
// right after the tree reloads. Top-level lists rebuild through InvalidateAll (the lists'
// compare-and-keep leaves a bar alone when nothing changed); nested lists rebuild whenever
// their popup opens. User-interface thread only; reference counted like every control.
#pragma once

#include "kit/PlaceholderList.h"
#include "kit/TreePaneBar.h"

class CFavoritesView;

class CXTPControlFavoriteList : public CXTPControlPlaceholderList
{
    DECLARE_DYNCREATE(CXTPControlFavoriteList)
public:
    CXTPControlFavoriteList();
    ~CXTPControlFavoriteList() override;

    // Rebuilds every favorites list (34100) placed on a bar now; the others rebuild when
    // they are next laid out.
    static void InvalidateAll(BOOL bRebuild);
    // The items the list shows now, described for the probe: caption, tooltip and kind.
    std::vector<CXTPControl*> MakeItemsForProbe() { return MakeItems(); }

    BOOL IsCustomizeDragOverAvail(CXTPCommandBar* pCommandBar, CPoint point, DROPEFFECT& dropEffect) override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;

    // The folder shown, by key path; empty for the tree's root.
    CString m_strFolderKeyPath;
    // "Add File Here" and "Open All Favorites" come first.
    BOOL m_bFixedCommands = TRUE;
    // The recent-files tree instead of the favorites.
    BOOL m_bRecentFiles = FALSE;

protected:
    UINT GetItemId() const override;
    std::vector<CXTPControl*> MakeItems() override;
};

class CXTPControlRecentFileListEx : public CXTPControlFavoriteList
{
    DECLARE_DYNCREATE(CXTPControlRecentFileListEx)
public:
    CXTPControlRecentFileListEx();
};

class CXTPControlFavoriteItem : public CXTPControlTreePaneItem
{
    DECLARE_DYNCREATE(CXTPControlFavoriteItem)
public:
    enum Kind
    {
        OpenText = 0,
        OpenBinary = 1,
        AddFileHere = 2,
        OpenAll = 3,
    };

    void OnExecute() override;
    // The two fixed commands leave the bar's own menu to open.
    BOOL OnRButtonUp(CPoint point) override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
    // The file's item (kinds 0 and 1) or the folder's, found in the tree now; nullptr.
    HTREEITEM FindTreeItem() const;
    // The file's item; nullptr for the two fixed commands, which the tree's menu is not about.
    HTREEITEM FindMenuItem() const override;
    void ShowTreeMenu(HTREEITEM item) const override;

    CString m_strPath;
    CString m_strFolderKeyPath;
    int m_nKind = OpenText;
    BOOL m_bRecentFiles = FALSE;
};

class CXTPControlPopupFavorites : public CXTPControlTreePanePopup
{
    DECLARE_DYNCREATE(CXTPControlPopupFavorites)
public:
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
    // The folder's item.
    HTREEITEM FindMenuItem() const override;
    void ShowTreeMenu(HTREEITEM item) const override;

    CString m_strFolderKeyPath;
    BOOL m_bRecentFiles = FALSE;
};

class CXTPToolBarFavorites : public CXTPTreePaneToolBar
{
    DECLARE_DYNCREATE(CXTPToolBarFavorites)
};

// The tree behind the lists: the main frame's favorites or recent-files tree; nullptr
// without a main frame.
CFavoritesView* GetFavoritesTree(BOOL recentFiles);
