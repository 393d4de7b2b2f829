/*
 * Leads a right click on a control made from a tree item to the tree's own context menu, through
 * the controls' handlers or the toolbar's. Both look the item up at the moment of the click, since
 * it may have left the tree.
 */
#include "kit/TreePaneBar.h"

IMPLEMENT_DYNAMIC(CXTPControlTreePaneItem, CXTPControlButton)
IMPLEMENT_DYNAMIC(CXTPControlTreePanePopup, CXTPControlPopup)
IMPLEMENT_DYNAMIC(CXTPTreePaneToolBar, CXTPToolBar)

BOOL ShowTreePaneItemMenu(const ITreePaneItemControl& control)
{
    if (HTREEITEM item = control.FindMenuItem())
        control.ShowTreeMenu(item);
    return TRUE;
}

BOOL CXTPControlTreePaneItem::OnRButtonUp(CPoint)
{
    return ShowTreePaneItemMenu(*this);
}

BOOL CXTPControlTreePaneItem::IsCustomizeDragOverAvail(CXTPCommandBar*, CPoint, DROPEFFECT& dropEffect)
{
    // Made from the tree each time: such a control cannot be placed anywhere.
    dropEffect = DROPEFFECT_NONE;
    return FALSE;
}

BOOL CXTPControlTreePanePopup::OnRButtonUp(CPoint)
{
    return ShowTreePaneItemMenu(*this);
}

void CXTPTreePaneToolBar::OnRButtonDown(UINT nFlags, CPoint point)
{
    // The cast gives null for empty space and for controls without the interface, so both fall
    // through to the base class.
    const auto* control = dynamic_cast<const ITreePaneItemControl*>(HitTest(point));
    HTREEITEM item = control ? control->FindMenuItem() : nullptr;
    if (!item)
    {
        CXTPToolBar::OnRButtonDown(nFlags, point);
        return;
    }
    SetTrackingMode(FALSE);
    SetSelected(-1);
    Invalidate();
    control->ShowTreeMenu(item);
}
