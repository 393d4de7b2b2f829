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
    for (HTREEITEM parent = hItem ? GetParentItem(hItem) : nullptr; parent; parent = GetParentItem(parent))
        if (parent == hAncestor)
            return TRUE;
    return FALSE;
}
