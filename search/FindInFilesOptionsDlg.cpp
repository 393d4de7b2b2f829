/*
 * Keeps no option values of its own: the dialog's controls hold the state, and each getter has
 * FindOptionControls read it from them by window handle at the moment of the call.
 */
#include "search/FindInFilesOptionsDlg.h"

#include "res/resource.h"
#include "search/FindOptionControls.h"

IMPLEMENT_DYNAMIC(CFindInFilesOptionsDlg, CTaskPanelDlg)

CFindInFilesOptionsDlg::CFindInFilesOptionsDlg(CWnd* pParent) : CTaskPanelDlg(IDD_FIF_OPTIONS, pParent) {}

BOOL CFindInFilesOptionsDlg::OnInitDialog()
{
    CTaskPanelDlg::OnInitDialog();
    // Anchored to both top corners, these controls follow the panel's width and keep their height.
    for (UINT nID : {IDC_FIND_MATCH_CASE, IDC_FIND_WHOLE_WORD, IDC_FIND_REGEXP, IDC_FIF_RECURSIVE, IDC_FIF_BACKUP,
                     IDC_FIND_RESULTS_LABEL, IDC_FIND_RESULTS_LIST})
        AddAnchor(nID, TOP_LEFT, TOP_RIGHT);
    FindOptionControls::FillResultList(m_hWnd);
    return TRUE;
}

BOOL CFindInFilesOptionsDlg::IsChecked(UINT nID) const
{
    return FindOptionControls::IsChecked(m_hWnd, nID);
}

void CFindInFilesOptionsDlg::SetChecked(UINT nID, BOOL checked)
{
    // Without a window the tick is dropped, not kept for later, so saved ticks must be set after
    // creation.
    if (m_hWnd)
        ::CheckDlgButton(m_hWnd, nID, checked ? BST_CHECKED : BST_UNCHECKED);
}

DWORD CFindInFilesOptionsDlg::GetSearchFlags() const
{
    return FindOptionControls::ReadSearchFlags(m_hWnd);
}

int CFindInFilesOptionsDlg::GetResultList() const
{
    return FindOptionControls::ReadResultList(m_hWnd);
}
