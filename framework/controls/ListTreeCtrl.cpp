/*
 * Carries out the header, list-view, tree-view and tab operations that take more than one plain
 * message. Most methods fill a zeroed item structure on the stack, set mask bits for the fields
 * they mean to pass, and hand it to the control, which holds the actual data; nothing is cached
 * here. Texts are read through ReadGrowing, which calls back with ever larger buffers, while the
 * inserting and text-setting methods pass a null text on as an empty one. The image list setters
 * return the control's previous list wrapped by CImageList::FromHandle.
 */
#include "framework/controls/ListTreeCtrl.h"

#include "framework/controls/Controls.h"

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

namespace
{
// Reads a text of unknown length: grows the buffer until the text fits.
template <typename Fill>
CString ReadGrowing(Fill fill)
{
    CString text;
    // The sizes run 256, 1024, 4096 and so on, times four, up to and including 1048576 characters.
    for (int size = 256; size <= 1 << 20; size *= 4)
    {
        wchar_t* buffer = text.GetBuffer(size);
        // Terminated beforehand, so a fill that fails without writing leaves an empty text rather
        // than leftover characters.
        buffer[0] = 0;
        int n = fill(buffer, size);
        // A control that cuts a text fills size - 1 characters plus the terminator, so that count
        // may mean a longer text. A text of 255 characters is therefore read again at 1024, where
        // 255 < 1023 ends the loop.
        if (n < size - 1)
        {
            text.ReleaseBuffer();
            return text;
        }
    }
    // Reached only when even the largest buffer came back full; the caller then gets the text as
    // far as it fitted.
    text.ReleaseBuffer();
    return text;
}
}

CImageList* CHeaderCtrl::SetImageList(CImageList* pImageList)
{
    return CImageList::FromHandle(Header_SetImageList(m_hWnd, pImageList ? pImageList->m_hImageList : nullptr));
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    // The structure also serves for reading, so its pointer is not const; on insertion the control
    // only reads from it, which makes the cast harmless.
    column.pszText = const_cast<LPWSTR>(lpszColumnHeading ? lpszColumnHeading : L"");
    column.fmt = nFormat;
    // With -1 the mask bit stays clear and the control ignores cx, instead of taking -1 as a
    // width. The subitem below works the same way.
    if (nWidth != -1)
    {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1)
    {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.pszText = const_cast<LPWSTR>(lpszItem ? lpszItem : L"");
    // Without LVIF_IMAGE the control does not look at iImage.
    if (nImage != -1)
    {
        item.mask |= LVIF_IMAGE;
        item.iImage = nImage;
    }
    return InsertItem(&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    return ReadGrowing([&](wchar_t* buffer, int size) {
        // This message takes the item index in wParam and needs no mask. It returns the number of
        // characters copied, which is the count ReadGrowing tests.
        LVITEMW item{};
        item.iSubItem = nSubItem;
        item.pszText = buffer;
        item.cchTextMax = size;
        return static_cast<int>(SendMessage(LVM_GETITEMTEXTW, nItem, reinterpret_cast<LPARAM>(&item)));
    });
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    LVITEMW item{};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPWSTR>(lpszText ? lpszText : L"");
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTW, nItem, reinterpret_cast<LPARAM>(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // A failed read and a stored value of 0 both give 0, so callers cannot tell them apart by the
    // result.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    item.lParam = static_cast<LPARAM>(dwData);
    return SetItem(&item);
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    // The index travels in wParam and the message concerns state alone, so neither mask nor iItem
    // is set. An nItem of -1 applies the change to all items. Only the bits in nMask change.
    LVITEMW item{};
    item.state = nState;
    item.stateMask = nMask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, nItem, reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck)
{
    // The check box is a state image: 1 is the empty box, 2 the ticked one. The index sits in bits
    // 12 to 15, so checking sets 0x2000 and unchecking 0x1000; the mask leaves selection and focus
    // alone.
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    LVHITTESTINFO info{};
    info.pt = pt;
    // The point is in client coordinates. A miss returns -1, and the flags are still filled in to
    // tell where the point lies.
    int item = ListView_HitTest(m_hWnd, &info);
    if (pFlags)
        *pFlags = info.flags;
    return item;
}

CEdit* CListCtrl::EditLabel(int nItem)
{
    // The edit window belongs to the control, which destroys it when editing ends, so the returned
    // pointer must not be kept beyond that.
    return AfxWndFromHandle<CEdit>(ListView_EditLabel(m_hWnd, nItem));
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    return CImageList::FromHandle(
        ListView_SetImageList(m_hWnd, pImageList ? pImageList->m_hImageList : nullptr, nImageListType));
}

BOOL CListCtrl::SetItemGroup(int nItem, int iGroupId)
{
    LVITEMW item{};
    item.mask = LVIF_GROUPID;
    item.iItem = nItem;
    item.iGroupId = iGroupId;
    return SetItem(&item);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTW tvis{};
    tvis.hParent = hParent;
    tvis.hInsertAfter = hInsertAfter;
    tvis.item.mask = TVIF_TEXT;
    tvis.item.pszText = const_cast<LPWSTR>(lpszItem ? lpszItem : L"");
    return InsertItem(&tvis);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTW tvis{};
    tvis.hParent = hParent;
    tvis.hInsertAfter = hInsertAfter;
    tvis.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tvis.item.pszText = const_cast<LPWSTR>(lpszItem ? lpszItem : L"");
    tvis.item.iImage = nImage;
    tvis.item.iSelectedImage = nSelectedImage;
    return InsertItem(&tvis);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    return ReadGrowing([&](wchar_t* buffer, int size) {
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = hItem;
        item.pszText = buffer;
        item.cchTextMax = size;
        // Returning 0 makes ReadGrowing stop at once with an empty text, for example for an item
        // handle the tree rejects.
        if (!TreeView_GetItem(m_hWnd, &item))
            return 0;
        // TVM_GETITEM reports only success, so the length has to be measured.
        return static_cast<int>(wcslen(buffer));
    });
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem)
{
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = const_cast<LPWSTR>(lpszItem ? lpszItem : L"");
    return SetItem(&item);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = hItem;
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = hItem;
    item.lParam = static_cast<LPARAM>(dwData);
    return SetItem(&item);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    TVITEMW item{};
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = hItem;
    // On failure both output arguments keep the caller's values.
    if (!GetItem(&item))
        return FALSE;
    nImage = item.iImage;
    nSelectedImage = item.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    TVITEMW item{};
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = hItem;
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    return SetItem(&item);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    TVITEMW item{};
    item.mask = TVIF_STATE;
    item.hItem = hItem;
    item.state = nState;
    // Bits outside nStateMask keep their value, so a caller can change one flag without reading
    // the state first.
    item.stateMask = nStateMask;
    return SetItem(&item);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    TVITEMW item{};
    item.mask = TVIF_CHILDREN;
    item.hItem = hItem;
    return GetItem(&item) && item.cChildren != 0;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    TVHITTESTINFO info{};
    info.pt = pt;
    HTREEITEM item = TreeView_HitTest(m_hWnd, &info);
    if (pFlags)
        *pFlags = info.flags;
    return item;
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem)
{
    return AfxWndFromHandle<CEdit>(TreeView_EditLabel(m_hWnd, hItem));
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    return CImageList::FromHandle(
        TreeView_SetImageList(m_hWnd, pImageList ? pImageList->m_hImageList : nullptr, nImageListType));
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<LPWSTR>(lpszItem ? lpszItem : L"");
    // The image bit is set in every case here; an index of -1 means a tab without an image.
    item.iImage = nImage;
    return InsertItem(nItem, &item);
}

CImageList* CTabCtrl::SetImageList(CImageList* pImageList)
{
    return CImageList::FromHandle(TabCtrl_SetImageList(m_hWnd, pImageList ? pImageList->m_hImageList : nullptr));
}

CString CTabCtrl::GetItemText(int nItem) const
{
    return ReadGrowing([&](wchar_t* buffer, int size) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = size;
        if (!TabCtrl_GetItem(m_hWnd, nItem, &item))
            return 0;
        // The control may hand back its own buffer instead of filling ours.
        if (item.pszText != buffer)
            lstrcpynW(buffer, item.pszText, size);
        return static_cast<int>(wcslen(buffer));
    });
}
