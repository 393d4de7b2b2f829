#include "kit/CustomizeSheet.h"

#include "kit/CommandBars.h"
#include "kit/DockBar.h"
#include "kit/res/CustomizeRes.h"

#include "core/LocString.h"
#include "framework/win/FrameWnd.h"

IMPLEMENT_DYNAMIC(CXTPCustomizeSheet, CLocPropertySheet)

CXTPCustomizeSheet::CXTPCustomizeSheet(CXTPCommandBars* pCommandBars, CWnd* pParentWnd)
    : CLocPropertySheet(XTP_IDS_CUSTOMIZE, pParentWnd), m_pCommandBars(pCommandBars)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    AddPage(&m_pageToolbars);
    AddPage(&m_pageCommands);
}

BOOL CXTPCustomizeSheet::OnInitDialog()
{
    BOOL result = CLocPropertySheet::OnInitDialog();
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->ShowWindow(SW_HIDE);
    if (CWnd* close = GetDlgItem(IDCANCEL))
        close->SetWindowText(LoadStringById(XTP_IDS_CUSTOMIZE_CLOSE));
    // Over the middle of the main window, not at the screen's corner over the bars it
    // drops onto.
    CenterWindow();
    BeginCustomizing();
    return result;
}

BOOL CXTPCustomizeSheet::ContinueModal()
{
    if (CLocPropertySheet::ContinueModal())
        return TRUE;
    // The frame gets the activation back next, and must then keep it.
    EndCustomizing();
    return FALSE;
}

LRESULT CXTPCustomizeSheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A sheet whose loop ended otherwise (the program's end) stops customising when it goes.
    if (message == WM_DESTROY)
        EndCustomizing();
    return CLocPropertySheet::WindowProc(message, wParam, lParam);
}

void CXTPCustomizeSheet::BeginCustomizing()
{
    if (m_bCustomizing || !m_pCommandBars)
        return;
    m_bCustomizing = TRUE;
    m_pCommandBars->SetCustomizeMode(TRUE, m_hWnd);
    CFrameWnd* frame = m_pCommandBars->GetSite();
    if (!frame || !frame->m_hWnd)
        return;
    // The modal run disabled the frame; its bars must take drags, the rest must not work.
    HWND dock = m_pCommandBars->GetDockBar() ? m_pCommandBars->GetDockBar()->m_hWnd : nullptr;
    for (HWND child = ::GetWindow(frame->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        if (child != dock && ::IsWindowEnabled(child))
        {
            ::EnableWindow(child, FALSE);
            m_disabledWindows.push_back(child);
        }
    }
    ::EnableWindow(frame->m_hWnd, TRUE);
}

void CXTPCustomizeSheet::EndCustomizing()
{
    if (!m_bCustomizing)
        return;
    m_bCustomizing = FALSE;
    for (HWND window : m_disabledWindows)
        if (::IsWindow(window))
            ::EnableWindow(window, TRUE);
    m_disabledWindows.clear();
    if (m_pCommandBars)
        m_pCommandBars->SetCustomizeMode(FALSE);
}

CXTPCustomizeSheet* XTPCustomizeSheetOf(const CPropertyPage* pPage)
{
    return pPage ? dynamic_cast<CXTPCustomizeSheet*>(pPage->GetSheet()) : nullptr;
}
