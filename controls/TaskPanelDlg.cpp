/*
 * Paints a hosted dialog in the colour of its task panel item and keeps closing keys away from it.
 * Erasing and control colouring both refresh the brush through UpdateBackgroundBrush first, so
 * whichever message arrives first sees the item's present colour. Until an item is set no brush
 * exists, and both handlers fall back to the base dialog.
 */
#include "controls/TaskPanelDlg.h"

#include "kit/FocusOwner.h"
#include "kit/TaskPanel.h"

#include "framework/win/WndMsgMap.h"

IMPLEMENT_DYNAMIC(CTaskPanelDlg, CXTResizeDialog)

BEGIN_MESSAGE_MAP(CTaskPanelDlg, CXTResizeDialog)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CTaskPanelDlg::CTaskPanelDlg(UINT nIDTemplate, CWnd* pParent) : CXTResizeDialog(nIDTemplate, pParent) {}

CTaskPanelDlg::~CTaskPanelDlg()
{
    m_brushBackground.DeleteObject();
}

BOOL CTaskPanelDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN)
    {
        // Esc and Enter never end the panel as they would a dialog; an open drop-down list
        // or a label being edited still takes them.
        if ((pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN) && !XTPFocusTakesKey(pMsg))
            return TRUE;
        // Skips the base class, whose dialog handling would keep Tab inside this dialog. Without a
        // host item Tab stays with the dialog.
        if (pMsg->wParam == VK_TAB && m_pHostItem)
            return FALSE; // the panel walks its groups
    }
    return CXTResizeDialog::PreTranslateMessage(pMsg);
}

int CTaskPanelDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CXTResizeDialog::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

void CTaskPanelDlg::UpdateBackgroundBrush()
{
    if (!m_pHostItem)
        return;
    const COLORREF colour = m_pHostItem->GetBackColor();
    // The handle test matters on the first call: m_clrBackground starts as 0, so a black item
    // would otherwise match and never get a brush.
    if (m_brushBackground.GetSafeHandle() && colour == m_clrBackground)
        return;
    m_brushBackground.DeleteObject();
    m_brushBackground.CreateSolidBrush(colour);
    m_clrBackground = colour;
}

BOOL CTaskPanelDlg::OnEraseBkgnd(CDC* pDC)
{
    UpdateBackgroundBrush();
    if (!m_brushBackground.GetSafeHandle())
        return CXTResizeDialog::OnEraseBkgnd(pDC);
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, m_clrBackground);
    return TRUE;
}

HBRUSH CTaskPanelDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Read-only and disabled edit boxes also ask as CTLCOLOR_STATIC, so they get the panel colour
    // too.
    if (nCtlColor == CTLCOLOR_BTN || nCtlColor == CTLCOLOR_STATIC)
    {
        UpdateBackgroundBrush();
        if (m_brushBackground.GetSafeHandle())
        {
            pDC->SetBkMode(TRANSPARENT);
            // Windows does not delete a brush returned here; it stays the dialog's.
            return static_cast<HBRUSH>(m_brushBackground.GetSafeHandle());
        }
    }
    return CXTResizeDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CTaskPanelDlg::OnSize(UINT nType, int cx, int cy)
{
    CXTResizeDialog::OnSize(nType, cx, cy);
    // Nothing of the old layout may stay on screen.
    Invalidate(FALSE);
}
