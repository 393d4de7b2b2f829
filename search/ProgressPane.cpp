/*
 * Shows the progress of a run and lets the user stop it without a second thread. The run calls
 * SetPos or PumpMessages again and again; these dispatch waiting messages and turn Esc or Cancel
 * into a request flag. The flag stops nothing by itself: the run has to ask IsCancelRequested, and
 * Reset has to clear it before the next run.
 */
#include "search/ProgressPane.h"

#include "controls/MessagePump.h"
#include "framework/win/WndMsgMap.h"
#include "kit/TaskPanel.h"
#include "res/resource.h"


IMPLEMENT_DYNAMIC(CProgressPane, CTaskPanelDlg)

BEGIN_MESSAGE_MAP(CProgressPane, CTaskPanelDlg)
    ON_BN_CLICKED(IDC_FIF_CANCEL, OnCancel)
END_MESSAGE_MAP()

CProgressPane::CProgressPane(CWnd* pParent) : CTaskPanelDlg(IDD_FIF_PROGRESS, pParent) {}

BOOL CProgressPane::OnInitDialog()
{
    CTaskPanelDlg::OnInitDialog();
    m_bar.SubclassDlgItem(IDC_FIF_PROGRESS, this);
    if (m_cancelButton.SubclassDlgItem(IDC_FIF_CANCEL, this))
    {
        m_cancelButton.SetTheme(1);
        m_cancelButton.SetIconByIndex(1);
    }
    for (UINT nID : {IDC_FIF_ACTION_TEXT, IDC_FIF_FILE_TEXT, IDC_FIF_PROGRESS})
        AddAnchor(nID, TOP_LEFT, TOP_RIGHT);
    AddAnchor(IDC_FIF_CANCEL, TOP_CENTER);
    return TRUE;
}

void CProgressPane::SetLabel(UINT nID, const CString& text)
{
    // Cut to 511 characters; before the window exists the text is dropped, not kept for later.
    if (m_hWnd)
        ::SetDlgItemTextW(m_hWnd, nID, text.Left(511));
}

void CProgressPane::Reset()
{
    SetLabel(IDC_FIF_ACTION_TEXT, CString());
    SetLabel(IDC_FIF_FILE_TEXT, CString());
    // While this is still set, PumpMessages leaves its loop at once and dispatches nothing.
    m_bCancelRequest = FALSE;
    m_nLastPos = 0;
    if (m_bar.m_hWnd)
        m_bar.SetPos(0);
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CProgressPane::StartAnimation()
{
    if (!m_bar.m_hWnd)
        return;
    m_bar.SetColors(3, RGB(0, 0, 0x80), RGB(0xA6, 0xCA, 0xF0), RGB(0, 0, 0x80));
    m_bar.SetRange(0, 100);
    m_bar.SetPos(100);
    m_bar.SetAnimationStep(kBandStep);
    m_bar.KillTimer(CProgressCtrlX::kAnimationTimer);
    // The timer belongs to the bar's window, so the bar gets the ticks. Setting it needs the
    // window, hence the check at the top.
    m_bar.SetTimer(CProgressCtrlX::kAnimationTimer, kAnimationMs, nullptr);
}

void CProgressPane::StopAnimation()
{
    if (m_bar.m_hWnd)
        m_bar.KillTimer(CProgressCtrlX::kAnimationTimer);
}

void CProgressPane::SetActionText(const CString& text)
{
    SetLabel(IDC_FIF_ACTION_TEXT, text);
}

void CProgressPane::SetFileText(const CString& text)
{
    SetLabel(IDC_FIF_FILE_TEXT, text);
}

void CProgressPane::SetPos(int position)
{
    if (!m_hWnd)
        return;
    // Dispatching can run any handler, so the bar's window is checked only afterwards.
    PumpMessages(TRUE);
    m_nLastPos = position;
    if (m_bar.m_hWnd)
        m_bar.SetPos(position);
}

void CProgressPane::Show()
{
    if (m_pGroup)
        m_pGroup->SetExpanded(TRUE);
}

void CProgressPane::Hide()
{
    if (m_pGroup)
        m_pGroup->SetExpanded(FALSE);
}

void CProgressPane::OnCancel()
{
    // The base class is not called, so the dialog stays open and only the request is noted.
    m_bCancelRequest = TRUE;
}

BOOL CProgressPane::PumpMessages(BOOL escapeAllowed)
{
    MSG msg;
    // The message is only looked at here and stays queued for DispatchWaitingMessage. One that
    // sets the request is still dispatched; then the loop ends and later messages wait.
    while (!m_bCancelRequest && ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
    {
        if (escapeAllowed && msg.message == WM_CHAR && msg.wParam == VK_ESCAPE)
            m_bCancelRequest = TRUE;
        // A press that began elsewhere counts too.
        if (IsButtonReleaseOver(msg, m_cancelButton.m_hWnd))
            m_bCancelRequest = TRUE;
        // The application's pump: FALSE when the program is quitting.
        if (!DispatchWaitingMessage())
            return FALSE;
    }
    return TRUE;
}
