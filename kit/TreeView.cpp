/*
 * Sets and reads the bold state of a tree item, with TVIS_BOLD as the mask so its other states
 * stay untouched.
 */
#include "kit/TreeView.h"

IMPLEMENT_DYNCREATE(CXTTreeView, CTreeView)

BOOL CXTTreeView::SetItemBold(HTREEITEM hItem, BOOL bBold)
{
    return hItem && GetTreeCtrl().SetItemState(hItem, bBold ? TVIS_BOLD : 0, TVIS_BOLD);
}

BOOL CXTTreeView::IsItemBold(HTREEITEM hItem) const
{
    return hItem && (GetTreeCtrl().GetItemState(hItem, TVIS_BOLD) & TVIS_BOLD) != 0;
}
