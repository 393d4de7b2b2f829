#include "kit/TreePaneBar.h"

IMPLEMENT_DYNAMIC(CXTPTreePaneToolBar, CXTPToolBar)

BOOL ShowTreePaneItemMenu(const ITreePaneItemControl& control)
{
    if (HTREEITEM item = control.FindMenuItem())
        control.ShowTreeMenu(item);
    return TRUE;
}

void CXTPTreePaneToolBar::OnRButtonDown(UINT nFlags, CPoint point)
{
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
