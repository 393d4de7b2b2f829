// CShellTreeCtrl: the folder tree of the file browser, the kit's shell tree with what the
// browser adds: a folder watcher that keeps tree and list following the disk, going to a
// folder path, refreshing one node in place (opened nodes stay open), volumes that come and
// go, the folder commands (favorites, copy, move, delete, rename, properties), renaming in
// place, keys, folders dragged out and a drop target for files.
//
// The watcher thread only waits and posts (CFolderWatcher); every refresh runs here, on the
// user-interface thread. Around each file operation of its own the tree stops watching the
// listed folder (StopWatchingListedFolder returns once the watcher holds no handle on it),
// so a folder can be renamed or removed while it is listed.
// CShellTreeView is the view that holds the tree in the browser's first pane.
// User-interface thread only; nothing throws out of a handler.
#pragma once

#include "framework/docview/View.h"
#include "kit/ShellTreeCtrl.h"
#include "panes/FolderWatcher.h"
#include "panes/ShellDropTargets.h"

class CShellTreeCtrl : public CXTShellTreeCtrl
{
    DECLARE_DYNAMIC(CShellTreeCtrl)
    DECLARE_MESSAGE_MAP()
public:
    CShellTreeCtrl();
    ~CShellTreeCtrl() override;

    // The root answers the desktop directory.
    BOOL GetItemPath(HTREEITEM hItem, CString& path) const override;
    BOOL GetSelectedFolderPath(CString& path) const override;
    void GoToFolder(CString path) override;
    void BeginDragItem(HTREEITEM hItem) override;
    void ShowItemContextMenu(HTREEITEM hItem, CPoint point) override;
    void OnShellMenuCommand(UINT nOffset) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The loaded node below hStart whose path is path (any case); with bPrefix the children's
    // paths are cut to its length first.
    HTREEITEM FindItemByPath(HTREEITEM hStart, const CString& path, BOOL bPrefix) const;
    BOOL RefreshNode(HTREEITEM hItem);
    void RefreshPath(const CString& path, HTREEITEM hStart = nullptr);
    void RefreshAll();
    void RebindItem(HTREEITEM hItem, BOOL bDescendants);

    // The listed folder's file names are watched from now on (empty: the last one again).
    void WatchListedFolder(const CString& path = CString());
    // Returns once the watcher holds no handle on the listed folder.
    void StopWatchingListedFolder();
    const CString& GetListedFolder() const { return m_strListedFolder; }
    CFolderWatcher& GetWatcher() { return m_watcher; }

    // A volume came or went: its drive nodes are reset 5 seconds later.
    BOOL OnDeviceChange(UINT nEvent, DWORD_PTR dwData);
    // Scrolling for the drop target: low byte horizontal, high byte vertical request.
    BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll);
    BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll);

    CShellTreeDropTarget& GetDropTarget() { return m_dropTarget; }

    // Commands (ShellTreeCommands.cpp).
    void OnAddToFavorites();
    void OnUpdateAddToFavorites(CCmdUI* pCmdUI);
    void OnCopyTo();
    void OnUpdateCopyTo(CCmdUI* pCmdUI);
    void OnMoveTo();
    void OnUpdateMoveTo(CCmdUI* pCmdUI);
    void OnDelete();
    void OnUpdateDelete(CCmdUI* pCmdUI);
    void OnRename();
    void OnUpdateRename(CCmdUI* pCmdUI);
    void OnProperties();
    void OnUpdateProperties(CCmdUI* pCmdUI);

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    // Scrolls the selected folder into view and keeps it there while the pane finds its size
    // (until the user scrolls the tree himself).
    void ShowSelectedFolder();
    LRESULT OnFolderChanges(WPARAM, LPARAM);
    LRESULT OnDeviceChangeMessage(WPARAM wParam, LPARAM lParam);
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnKeyDownNotify(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    // The selected item's attributes of mask from its parent folder; 0 for the root and for
    // folders outside the file system (the commands that ask work on paths).
    ULONG SelectedAttributes(ULONG mask) const;
    // Copy or move the selected folder to one the user chooses.
    void CopyOrMoveSelected(UINT operation);
    // The drives of the unit mask reset (collapsed, read again when opened).
    void ResetDriveNodes(DWORD unitMask);
    // Walks the components of rest (separated by backslashes) down from the selected node.
    BOOL WalkComponents(const CString& rest);
    // A node for the folder of that name below hParent that the listing left out; nullptr
    // when there is no such folder.
    HTREEITEM InsertNamedChild(HTREEITEM hParent, const CString& name);

private:
    CShellTreeDropTarget m_dropTarget;
    CFolderWatcher m_watcher;
    CString m_strListedFolder;
    DWORD m_nPendingUnits = 0;
    BOOL m_bKeepSelectionInView = FALSE;
};

class CShellTreeView : public CView
{
    DECLARE_DYNCREATE(CShellTreeView)
    DECLARE_MESSAGE_MAP()
public:
    CShellTreeCtrl& GetTreeCtrl() { return m_wndTree; }
    void OnDraw(CDC*) override {}

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnSetFocus(CWnd* pOldWnd) override;

    CShellTreeCtrl m_wndTree;
};
