/*
 * Small helpers over the common tree control for selecting an item, testing ancestry and finding
 * the item under the mouse.
 */
#include "kit/TreeCtrl.h"

IMPLEMENT_DYNAMIC(CXTTreeCtrl, CTreeCtrl)

BOOL CXTTreeCtrl::SelectItemEx(HTREEITEM hItem)
{
    if (!hItem || !m_hWnd)
        return FALSE;
    const BOOL selected = SelectItem(hItem);
    EnsureVisible(hItem);
    return selected;
}

BOOL CXTTreeCtrl::IsAncestor(HTREEITEM hAncestor, HTREEITEM hItem) const
{
    if (!hAncestor)
        return FALSE;
    // The walk starts at the parent, so an item is not its own ancestor; a null hItem gives FALSE.
    for (HTREEITEM parent = hItem ? GetParentItem(hItem) : nullptr; parent; parent = GetParentItem(parent))
        if (parent == hAncestor)
            return TRUE;
    return FALSE;
}

HTREEITEM CXTTreeCtrl::ItemUnderCursor() const
{
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    return item && (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) ? item : nullptr;
}
