/*
 * Ties a property page's messages to its anchored layout: sizing moves the controls, erasing
 * paints around them, and destruction drops the anchors.
 */
#include "framework/dialogs/ResizablePage.h"

#include "framework/win/WndMsgMap.h"

IMPLEMENT_DYNAMIC(CResizablePage, CPropertyPage)

BEGIN_MESSAGE_MAP(CResizablePage, CPropertyPage)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CResizablePage::OnInitDialog()
{
    BOOL result = CPropertyPage::OnInitDialog();
    CRect r;
    GetWindowRect(&r);
    SetMinTrackSize(r.Size());
    return result;
}

void CResizablePage::OnSize(UINT nType, int cx, int cy)
{
    CPropertyPage::OnSize(nType, cx, cy);
    ArrangeLayout();
}

BOOL CResizablePage::OnEraseBkgnd(CDC* pDC)
{
    // Without anchors there is nothing to paint around, so the base class erases.
    if (IsLayoutEmpty())
        return CPropertyPage::OnEraseBkgnd(pDC);
    EraseBackground(pDC);
    return TRUE;
}

void CResizablePage::OnDestroy()
{
    // The entries hold window handles, which become invalid with the page.
    RemoveAllAnchors();
    CPropertyPage::OnDestroy();
}
