// Wrappers of the list-view, tree-view, tab and header controls of the common controls
// (report view with groups, check boxes and custom draw; trees with item data). Methods send
// the control's messages; image lists set on a control stay owned by the caller.
// User-interface thread only.
#pragma once

#include "framework/controls/ImageList.h"
#include "framework/win/Wnd.h"

// Only declared, since EditLabel just returns a pointer; code that uses the returned object needs
// the full definition.
class CEdit;

// The column header strip, as a control of its own or as the child that CListCtrl::GetHeaderCtrl
// wraps. Items are addressed by index, which is separate from the order in which they are shown.
class CHeaderCtrl : public CWnd
{
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CWnd::Create(WC_HEADERW, nullptr, dwStyle, rect, pParentWnd, nID);
    }
    int GetItemCount() const { return Header_GetItemCount(m_hWnd); }
    // The caller sets the mask to say which fields it wants and, for text, supplies the buffer and
    // its size.
    BOOL GetItem(int nPos, HDITEMW* pHeaderItem) const { return Header_GetItem(m_hWnd, nPos, pHeaderItem); }
    BOOL SetItem(int nPos, HDITEMW* pHeaderItem) { return Header_SetItem(m_hWnd, nPos, pHeaderItem); }
    int InsertItem(int nPos, HDITEMW* phdi) { return Header_InsertItem(m_hWnd, nPos, phdi); }
    BOOL DeleteItem(int nPos) { return Header_DeleteItem(m_hWnd, nPos); }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const { return Header_GetItemRect(m_hWnd, nIndex, lpRect); }
    // Fills piArray with item indices from left to right, so it needs room for iCount entries. If
    // the user drags column 2 to the front of three, the result is 2, 0, 1. The argument order
    // differs from SetOrderArray.
    BOOL GetOrderArray(LPINT piArray, int iCount) const { return Header_GetOrderArray(m_hWnd, iCount, piArray); }
    BOOL SetOrderArray(int iCount, LPINT piArray) { return Header_SetOrderArray(m_hWnd, iCount, piArray); }
    CImageList* SetImageList(CImageList* pImageList);
};

// List view whose rows are addressed by index. Inserting, deleting and sorting shift the indices,
// so a lasting link to a row belongs in its item data, not in a remembered index.
class CListCtrl : public CWnd
{
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CWnd::Create(WC_LISTVIEWW, nullptr, dwStyle, rect, pParentWnd, nID);
    }
    // --- columns
    int InsertColumn(int nCol, const LVCOLUMNW* pColumn) { return ListView_InsertColumn(m_hWnd, nCol, pColumn); }
    // A width or subitem of -1 means not given, and the control then uses its own default.
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
    BOOL DeleteColumn(int nCol) { return ListView_DeleteColumn(m_hWnd, nCol); }
    BOOL GetColumn(int nCol, LVCOLUMNW* pColumn) const { return ListView_GetColumn(m_hWnd, nCol, pColumn); }
    BOOL SetColumn(int nCol, const LVCOLUMNW* pColumn) { return ListView_SetColumn(m_hWnd, nCol, pColumn); }
    int GetColumnWidth(int nCol) const { return ListView_GetColumnWidth(m_hWnd, nCol); }
    // Besides pixels, cx takes LVSCW_AUTOSIZE and LVSCW_AUTOSIZE_USEHEADER, which fit the column
    // to its contents or also to its heading.
    BOOL SetColumnWidth(int nCol, int cx) { return ListView_SetColumnWidth(m_hWnd, nCol, cx); }
    // The header is a child window that the list itself creates and destroys, so the pointer is of
    // use only while the list's window exists.
    CHeaderCtrl* GetHeaderCtrl() const { return AfxWndFromHandle<CHeaderCtrl>(ListView_GetHeader(m_hWnd)); }
    // --- items
    int GetItemCount() const { return ListView_GetItemCount(m_hWnd); }
    // With LVS_OWNERDATA this sets the number of rows; otherwise it only reserves memory ahead of
    // many insertions and adds no rows. The result is TRUE whatever the control answers.
    BOOL SetItemCount(int nItems) { ListView_SetItemCount(m_hWnd, nItems); return TRUE; }
    // Returns the index the row really got, or -1. In a list with a sorting style that may differ
    // from the requested one, so later calls should use the result.
    int InsertItem(const LVITEMW* pItem) { return ListView_InsertItem(m_hWnd, pItem); }
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage = -1);
    BOOL DeleteItem(int nItem) { return ListView_DeleteItem(m_hWnd, nItem); }
    BOOL DeleteAllItems() { return ListView_DeleteAllItems(m_hWnd); }
    BOOL GetItem(LVITEMW* pItem) const { return ListView_GetItem(m_hWnd, pItem); }
    BOOL SetItem(const LVITEMW* pItem) { return ListView_SetItem(m_hWnd, pItem); }
    CString GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    UINT GetItemState(int nItem, UINT nMask) const { return ListView_GetItemState(m_hWnd, nItem, nMask); }
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    // The macro passes nCode to the control in lpRect->left before the rectangle is filled, so the
    // old contents of lpRect are lost.
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const { return ListView_GetItemRect(m_hWnd, nItem, lpRect, nCode); }
    BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const
    {
        // The macro hands iSubItem over in the rectangle's top and nArea in its left; the control
        // then overwrites both with the answer.
        return ListView_GetSubItemRect(m_hWnd, iItem, iSubItem, nArea, &ref);
    }
    // The search starts after nItem, so -1 starts at the first row, and -1 comes back when nothing
    // matches. To walk the selection, call with -1 and LVNI_SELECTED, then pass each result back
    // in until it is -1.
    int GetNextItem(int nItem, int nFlags) const { return ListView_GetNextItem(m_hWnd, nItem, nFlags); }
    UINT GetSelectedCount() const { return ListView_GetSelectedCount(m_hWnd); }
    // The mark is the row a multiple selection starts from; it need not be selected, so it is no
    // substitute for GetNextItem with LVNI_SELECTED.
    int GetSelectionMark() const { return ListView_GetSelectionMark(m_hWnd); }
    int SetSelectionMark(int iIndex) { return ListView_SetSelectionMark(m_hWnd, iIndex); }
    // With bPartialOK TRUE a row that is partly in view counts as visible and causes no scrolling.
    BOOL EnsureVisible(int nItem, BOOL bPartialOK) { return ListView_EnsureVisible(m_hWnd, nItem, bPartialOK); }
    int HitTest(LVHITTESTINFO* pHitTestInfo) const { return ListView_HitTest(m_hWnd, pHitTestInfo); }
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    // Unlike HitTest it also fills iSubItem, so it tells which column of a report was hit.
    int SubItemHitTest(LVHITTESTINFO* pInfo) { return ListView_SubItemHitTest(m_hWnd, pInfo); }
    // The search begins after nStart; -1 begins at the first row.
    int FindItem(LVFINDINFOW* pFindInfo, int nStart = -1) const { return ListView_FindItem(m_hWnd, nStart, pFindInfo); }
    // The control passes pfnCompare the item data of two rows, not their indices, and dwData as
    // third argument. Rows must therefore have telling item data set beforehand, and indices held
    // from before the sort no longer fit.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) { return ListView_SortItems(m_hWnd, pfnCompare, dwData); }
    BOOL RedrawItems(int nFirst, int nLast) { return ListView_RedrawItems(m_hWnd, nFirst, nLast); }
    BOOL Update(int nItem) { return ListView_Update(m_hWnd, nItem); }
    int GetTopIndex() const { return ListView_GetTopIndex(m_hWnd); }
    int GetCountPerPage() const { return ListView_GetCountPerPage(m_hWnd); }
    // The amounts are in pixels, but report view scrolls vertically by whole rows only.
    BOOL Scroll(CSize size) { return ListView_Scroll(m_hWnd, size.cx, size.cy); }
    CEdit* EditLabel(int nItem);
    // --- check boxes (LVS_EX_CHECKBOXES)
    BOOL GetCheck(int nItem) const { return ListView_GetCheckState(m_hWnd, nItem); }
    BOOL SetCheck(int nItem, BOOL fCheck = TRUE);
    // --- styles, images, colours
    DWORD GetExtendedStyle() const { return ListView_GetExtendedListViewStyle(m_hWnd); }
    // A mask of 0 in wParam replaces the whole set of extended styles, so bits not passed are
    // cleared. To add one, pass GetExtendedStyle() combined with the new bit. The previous styles
    // are returned.
    DWORD SetExtendedStyle(DWORD dwNewStyle) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle)); }
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    // The result comes from FromHandle, so it does not own the list and deleting the list through
    // it is not its job.
    CImageList* GetImageList(int nImageList) const { return CImageList::FromHandle(ListView_GetImageList(m_hWnd, nImageList)); }
    BOOL SetBkColor(COLORREF cr) { return ListView_SetBkColor(m_hWnd, cr); }
    BOOL SetTextColor(COLORREF cr) { return ListView_SetTextColor(m_hWnd, cr); }
    BOOL SetTextBkColor(COLORREF cr) { return ListView_SetTextBkColor(m_hWnd, cr); }
    // --- groups (report view)
    LRESULT EnableGroupView(BOOL fEnable) { return SendMessage(LVM_ENABLEGROUPVIEW, fEnable); }
    BOOL IsGroupViewEnabled() const { return static_cast<BOOL>(SendMessage(LVM_ISGROUPVIEWENABLED)); }
    // An index of -1 appends the group. The caller must fill in cbSize and the mask of the
    // structure, and its iGroupId is what the other group methods take, not the index.
    LRESULT InsertGroup(int index, PLVGROUP pgrp) { return SendMessage(LVM_INSERTGROUP, index, reinterpret_cast<LPARAM>(pgrp)); }
    int SetGroupInfo(int iGroupId, PLVGROUP pGroup) { return static_cast<int>(SendMessage(LVM_SETGROUPINFO, iGroupId, reinterpret_cast<LPARAM>(pGroup))); }
    int GetGroupInfo(int iGroupId, PLVGROUP pgrp) const { return static_cast<int>(SendMessage(LVM_GETGROUPINFO, iGroupId, reinterpret_cast<LPARAM>(pgrp))); }
    LRESULT RemoveGroup(int iGroupId) { return SendMessage(LVM_REMOVEGROUP, iGroupId); }
    void RemoveAllGroups() { SendMessage(LVM_REMOVEALLGROUPS); }
    BOOL HasGroup(int iGroupId) const { return static_cast<BOOL>(SendMessage(LVM_HASGROUP, iGroupId)); }
    // Puts an item into a group (the item's iGroupId).
    BOOL SetItemGroup(int nItem, int iGroupId);
};

// Tree view whose items are addressed by handles, which stay the same for an item's whole life,
// unlike list indices. Per-item application data goes through GetItemData and SetItemData.
class CTreeCtrl : public CWnd
{
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CWnd::Create(WC_TREEVIEWW, nullptr, dwStyle, rect, pParentWnd, nID);
    }
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        // WS_CHILD is added here, so callers of this variant need not pass it.
        return CWnd::CreateEx(dwExStyle, WC_TREEVIEWW, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
    }
    HTREEITEM InsertItem(LPTVINSERTSTRUCTW lpInsertStruct) { return TreeView_InsertItem(m_hWnd, lpInsertStruct); }
    // By default the item becomes the last one at top level.
    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    // The item's whole subtree goes with it, and their handles become invalid. The control does
    // not free what item data points to; the parent can do that on TVN_DELETEITEM.
    BOOL DeleteItem(HTREEITEM hItem) { return TreeView_DeleteItem(m_hWnd, hItem); }
    BOOL DeleteAllItems() { return TreeView_DeleteAllItems(m_hWnd); }
    UINT GetCount() const { return TreeView_GetCount(m_hWnd); }
    BOOL GetItem(TVITEMW* pItem) const { return TreeView_GetItem(m_hWnd, pItem); }
    BOOL SetItem(TVITEMW* pItem) { return TreeView_SetItem(m_hWnd, pItem); }
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const { return TreeView_GetItemState(m_hWnd, hItem, nStateMask); }
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    // The macro stores hItem in the rectangle's first bytes to pass it along. When the item is not
    // visible, as under a collapsed parent, the result is FALSE and the rectangle must not be
    // used.
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const { return TreeView_GetItemRect(m_hWnd, hItem, lpRect, bTextOnly); }
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const { return TreeView_GetNextItem(m_hWnd, hItem, nCode); }
    // Gives the first top-level item; the others follow as its next siblings.
    HTREEITEM GetRootItem() const { return TreeView_GetRoot(m_hWnd); }
    // Gives the first child or null. All children are reached by following GetNextSiblingItem from
    // there until null.
    HTREEITEM GetChildItem(HTREEITEM hItem) const { return TreeView_GetChild(m_hWnd, hItem); }
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return TreeView_GetNextSibling(m_hWnd, hItem); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const { return TreeView_GetPrevSibling(m_hWnd, hItem); }
    HTREEITEM GetParentItem(HTREEITEM hItem) const { return TreeView_GetParent(m_hWnd, hItem); }
    HTREEITEM GetSelectedItem() const { return TreeView_GetSelection(m_hWnd); }
    HTREEITEM GetDropHilightItem() const { return TreeView_GetDropHilight(m_hWnd); }
    // The topmost item in the window, which need not be the root once the tree is scrolled.
    HTREEITEM GetFirstVisibleItem() const { return TreeView_GetFirstVisible(m_hWnd); }
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const { return TreeView_GetNextVisible(m_hWnd, hItem); }
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    // nCode chooses the effect: TVGN_CARET selects, TVGN_DROPHILITE marks a drop target,
    // TVGN_FIRSTVISIBLE scrolls the item to the top.
    BOOL Select(HTREEITEM hItem, UINT nCode) { return TreeView_Select(m_hWnd, hItem, nCode); }
    // A null item clears the selection.
    BOOL SelectItem(HTREEITEM hItem) { return TreeView_SelectItem(m_hWnd, hItem); }
    BOOL SelectDropTarget(HTREEITEM hItem) { return TreeView_SelectDropTarget(m_hWnd, hItem); }
    // nCode is one of the TVE_ actions, so this collapses and toggles as well as expands.
    BOOL Expand(HTREEITEM hItem, UINT nCode) { return TreeView_Expand(m_hWnd, hItem, nCode); }
    BOOL EnsureVisible(HTREEITEM hItem) { return TreeView_EnsureVisible(m_hWnd, hItem); }
    // Sorts only the direct children of hItem by their text; deeper levels keep their order.
    BOOL SortChildren(HTREEITEM hItem) { return TreeView_SortChildren(m_hWnd, hItem, 0); }
    // The parent is named in the structure, and its callback receives the item data of two
    // children, which must be set before sorting.
    BOOL SortChildrenCB(LPTVSORTCB pSort) { return TreeView_SortChildrenCB(m_hWnd, pSort, 0); }
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const { return TreeView_HitTest(m_hWnd, pHitTestInfo); }
    CEdit* EditLabel(HTREEITEM hItem);
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageList) const { return CImageList::FromHandle(TreeView_GetImageList(m_hWnd, nImageList)); }
    UINT GetIndent() const { return TreeView_GetIndent(m_hWnd); }
    void SetIndent(UINT nIndent) { TreeView_SetIndent(m_hWnd, nIndent); }
    int GetItemHeight() const { return TreeView_GetItemHeight(m_hWnd); }
    // Returns the old height. The control rounds an odd height down to an even one unless it has
    // TVS_NONEVENHEIGHT, so 19 becomes 18.
    int SetItemHeight(int cyHeight) { return TreeView_SetItemHeight(m_hWnd, cyHeight); }
    COLORREF SetBkColor(COLORREF clr) { return TreeView_SetBkColor(m_hWnd, clr); }
    COLORREF SetTextColor(COLORREF clr) { return TreeView_SetTextColor(m_hWnd, clr); }
    // The state image index lies in bits 12 to 15. Ticked is image 2: 0x2000 >> 12 is 2, less 1
    // gives 1, so TRUE. Image 1 gives 0, and no image wraps round to a huge unsigned number, so
    // both are FALSE.
    BOOL GetCheck(HTREEITEM hItem) const { return ((GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }
    // Sets state image 2 or 1, the counterpart of GetCheck; the mask keeps bold, expanded and
    // selected as they are.
    BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE) { return SetItemState(hItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), TVIS_STATEIMAGEMASK); }
};

// A row of tabs addressed by index. The control draws only the tabs and the frame; showing the
// page that belongs to the current tab is up to the owner.
class CTabCtrl : public CWnd
{
    DECLARE_DYNAMIC(CTabCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CWnd::Create(WC_TABCONTROLW, nullptr, dwStyle, rect, pParentWnd, nID);
    }
    int GetItemCount() const { return TabCtrl_GetItemCount(m_hWnd); }
    BOOL GetItem(int nItem, TCITEMW* pTabCtrlItem) const { return TabCtrl_GetItem(m_hWnd, nItem, pTabCtrlItem); }
    BOOL SetItem(int nItem, TCITEMW* pTabCtrlItem) { return TabCtrl_SetItem(m_hWnd, nItem, pTabCtrlItem); }
    // Returns the new tab's index, or -1 on failure.
    LONG InsertItem(int nItem, TCITEMW* pTabCtrlItem) { return TabCtrl_InsertItem(m_hWnd, nItem, pTabCtrlItem); }
    LONG InsertItem(int nItem, LPCTSTR lpszItem, int nImage = -1);
    BOOL DeleteItem(int nItem) { return TabCtrl_DeleteItem(m_hWnd, nItem); }
    BOOL DeleteAllItems() { return TabCtrl_DeleteAllItems(m_hWnd); }
    BOOL GetItemRect(int nItem, LPRECT lpRect) const { return TabCtrl_GetItemRect(m_hWnd, nItem, lpRect); }
    int GetCurSel() const { return TabCtrl_GetCurSel(m_hWnd); }
    // Returns the previously selected index, or -1. The control sends no TCN_SELCHANGE for a
    // selection made this way, so the caller has to switch the page itself.
    int SetCurSel(int nItem) { return TabCtrl_SetCurSel(m_hWnd, nItem); }
    int GetCurFocus() const { return TabCtrl_GetCurFocus(m_hWnd); }
    // Without TCS_BUTTONS this also selects the tab and, unlike SetCurSel, sends the selection
    // notifications.
    void SetCurFocus(int nItem) { TabCtrl_SetCurFocus(m_hWnd, nItem); }
    int GetRowCount() const { return TabCtrl_GetRowCount(m_hWnd); }
    // Converts lpRect in place: with bLarger TRUE from a wanted page area to the window around it,
    // with FALSE from the window rectangle to the area left for the page.
    void AdjustRect(BOOL bLarger, LPRECT lpRect) { TabCtrl_AdjustRect(m_hWnd, bLarger, lpRect); }
    int HitTest(TCHITTESTINFO* pHitTestInfo) const { return TabCtrl_HitTest(m_hWnd, pHitTestInfo); }
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const { return CImageList::FromHandle(TabCtrl_GetImageList(m_hWnd)); }
    // The control returns the old size packed in one value, width in the low word and height in
    // the high word.
    CSize SetItemSize(CSize size) { return CSize(static_cast<DWORD>(TabCtrl_SetItemSize(m_hWnd, size.cx, size.cy))); }
    void SetPadding(CSize size) { TabCtrl_SetPadding(m_hWnd, size.cx, size.cy); }
    CString GetItemText(int nItem) const;
};
