// CXTShellTreeCtrl: the kit's tree of the shell namespace, folders only, from the desktop
// down. It fills a node's children once (on first opening or when asked), keeps every item's
// shell identity (XT_TVITEMDATA, owned by the item and freed with it), draws the system
// icons and sorts children in the shell's order. The first fill runs after creation, from a
// posted message, and then goes to a path asked for meanwhile.
//
// It shows a folder list beside it: on a selection change it sends the associated list
// WM_SHELLLIST_SHOWFOLDER (code 2, the item's data) unless a go-to is walking the tree.
// Derived trees override the path operations, the go-to and the context-menu hooks.
// User-interface thread only; nothing throws out of a handler.
#pragma once

#include "kit/ShellItemIds.h"
#include "kit/TreeCtrl.h"

// The kit's request to a file list to show a folder: wParam the request code, lParam the
// XT_TVITEMDATA of a tree item.
const UINT WM_SHELLLIST_SHOWFOLDER = 0x0DD7;
const WPARAM SHELLLIST_SHOW = 2;    // show this folder now
const WPARAM SHELLLIST_CHANGED = 6; // the listed folder changed on disk

struct XT_TVITEMDATA
{
    CItemIdList relative;               // relative to the parent folder
    CItemIdList absolute;               // from the desktop
    CComPointer<IShellFolder> parent;   // the parent's folder (the desktop for its children)
};

class CXTShellTreeCtrl : public CXTTreeCtrl
{
    DECLARE_DYNAMIC(CXTShellTreeCtrl)
    DECLARE_MESSAGE_MAP()
public:
    CXTShellTreeCtrl();
    ~CXTShellTreeCtrl() override;

    void SetAssociatedList(CWnd* pList) { m_pListWnd = pList; }
    CWnd* GetAssociatedList() const { return m_pListWnd && ::IsWindow(m_pListWnd->m_hWnd) ? m_pListWnd : nullptr; }

    XT_TVITEMDATA* GetItemDataEx(HTREEITEM hItem) const;
    // The item's file-system path; FALSE outside the file system.
    virtual BOOL GetItemPath(HTREEITEM hItem, CString& path) const;
    virtual BOOL GetSelectedFolderPath(CString& path) const;
    virtual BOOL SelectSiblingByPath(HTREEITEM hFirst, const CString& text, int mode, BOOL bRootsOnly);
    virtual void GoToFolder(CString path) {}
    virtual void BeginDragItem(HTREEITEM hItem) {}
    // The shell's context menu of the item at the screen point; the chosen command's offset
    // goes to OnShellMenuCommand.
    virtual void ShowItemContextMenu(HTREEITEM hItem, CPoint point);
    virtual void OnShellMenuCommand(UINT nOffset) {}

    // Fills the node's children once (TVIS_EXPANDEDONCE marks a read node).
    void FillOnce(HTREEITEM hItem);
    // Reads the node's children afresh (the old ones deleted).
    void FillChildren(HTREEITEM hItem);
    // Inserts a child of hParent for the item of folder (a relative list, copied).
    HTREEITEM InsertShellItem(HTREEITEM hParent, IShellFolder* folder, LPCITEMIDLIST parentAbsolute,
                              LPCITEMIDLIST child, const CString& name, ULONG attributes);
    void SortChildrenByShell(HTREEITEM hParent);
    // Sets the item's two icons from its absolute list.
    void SetItemIcons(HTREEITEM hItem);
    // Sends the list the folder of the item unless a go-to runs.
    void NotifySelection(HTREEITEM hItem);
    // TRUE once the first fill has run.
    BOOL IsFilled() const { return m_bFilled; }
    // SHCONTF_ flags of folder enumeration (hidden items as the shell's setting says).
    DWORD GetFolderFlags() const;

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnDestroy() override;
    LRESULT OnFirstFill(WPARAM, LPARAM);
    void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDeleteItemNotify(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    // The first fill: the desktop root and its first level.
    void PopulateTree();

    CWnd* m_pListWnd = nullptr;
    BOOL m_bGoing = FALSE;           // a go-to walks the tree: selections do not refill the list
    BOOL m_bGoToPending = FALSE;     // go to m_strPendingPath once the first fill has run
    CString m_strPendingPath;
    BOOL m_bFilled = FALSE;
};
