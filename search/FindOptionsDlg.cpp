/*
 * Shows the search and marking options and answers queries from the live controls, keeping no copy
 * of their state. The getters go through FindOptionControls, which copes with a missing window; a
 * click on either marking box runs OnMarkClicked, which applies both boxes to the chosen list.
 */
#include "search/FindOptionsDlg.h"

#include "search/FindHost.h"
#include "search/SearchResultView.h"

#include "framework/win/WndMsgMap.h"
#include "res/resource.h"
#include "search/FindOptionControls.h"

IMPLEMENT_DYNAMIC(CFindOptionsDlg, CTaskPanelDlg)

BEGIN_MESSAGE_MAP(CFindOptionsDlg, CTaskPanelDlg)
    ON_BN_CLICKED(IDC_FIND_MARK_MATCHES, OnMarkClicked)
    ON_BN_CLICKED(IDC_FIND_MARK_FULL_LINE, OnMarkClicked)
END_MESSAGE_MAP()

CFindOptionsDlg::CFindOptionsDlg(CWnd* pParent) : CTaskPanelDlg(IDD_FIND_OPTIONS, pParent) {}

BOOL CFindOptionsDlg::OnInitDialog()
{
    CTaskPanelDlg::OnInitDialog();
    for (UINT nID : {IDC_FIND_MATCH_CASE, IDC_FIND_WHOLE_WORD, IDC_FIND_REGEXP, IDC_FIND_RESULTS_LABEL,
                     IDC_FIND_RESULTS_LIST, IDC_FIND_MARK_MATCHES, IDC_FIND_MARK_FULL_LINE})
        AddAnchor(nID, TOP_LEFT, TOP_RIGHT);
    FindOptionControls::FillResultList(m_hWnd);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FIND_MARK_FULL_LINE), FALSE);
    return TRUE;
}

BOOL CFindOptionsDlg::IsChecked(UINT nID) const
{
    return FindOptionControls::IsChecked(m_hWnd, nID);
}

DWORD CFindOptionsDlg::GetSearchFlags() const
{
    return FindOptionControls::ReadSearchFlags(m_hWnd);
}

int CFindOptionsDlg::GetResultList() const
{
    return FindOptionControls::ReadResultList(m_hWnd);
}

BOOL CFindOptionsDlg::IsMarkMatches() const
{
    return IsChecked(IDC_FIND_MARK_MATCHES);
}

BOOL CFindOptionsDlg::IsMarkFullLine() const
{
    return IsChecked(IDC_FIND_MARK_FULL_LINE);
}

// Also decides whether the full-line box can be used. Disabling that box leaves its tick in place,
// so MarkMatches can receive FALSE for matches together with TRUE for full line; without a list,
// only the redraw follows.
void CFindOptionsDlg::OnMarkClicked()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FIND_MARK_FULL_LINE), IsMarkMatches());
    CFindHost& host = CFindHost::Current();
    if (CSearchResultView* list = host.GetResultList(GetResultList()))
        list->MarkMatches(IsMarkMatches(), IsMarkFullLine());
    host.RedrawMainWindow();
}
