#include "search/FindOptionsDlg.h"

#include "search/FindHost.h"
#include "search/SearchResultView.h"

#include "editor/search/SearchFlag.h"
#include "framework/win/WndMsgMap.h"
#include "res/resource.h"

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
    for (LPCWSTR item : {L"Search Results 1", L"Search Results 2"})
        SendDlgItemMessage(IDC_FIND_RESULTS_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendDlgItemMessage(IDC_FIND_RESULTS_LIST, CB_SETCURSEL, 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FIND_MARK_FULL_LINE), FALSE);
    return TRUE;
}

BOOL CFindOptionsDlg::IsChecked(UINT nID) const
{
    return m_hWnd && ::IsDlgButtonChecked(m_hWnd, nID) == BST_CHECKED;
}

DWORD CFindOptionsDlg::GetSearchFlags() const
{
    DWORD flags = 0;
    if (IsChecked(IDC_FIND_MATCH_CASE))
        flags |= SearchMatchCase;
    if (IsChecked(IDC_FIND_WHOLE_WORD))
        flags |= SearchWholeWord;
    if (IsChecked(IDC_FIND_REGEXP))
        flags |= SearchRegExp;
    return flags;
}

int CFindOptionsDlg::GetResultList() const
{
    if (!m_hWnd)
        return 0;
    const LRESULT index = ::SendDlgItemMessageW(m_hWnd, IDC_FIND_RESULTS_LIST, CB_GETCURSEL, 0, 0);
    return index == 1 ? 1 : 0;
}

BOOL CFindOptionsDlg::IsMarkMatches() const
{
    return IsChecked(IDC_FIND_MARK_MATCHES);
}

BOOL CFindOptionsDlg::IsMarkFullLine() const
{
    return IsChecked(IDC_FIND_MARK_FULL_LINE);
}

void CFindOptionsDlg::OnMarkClicked()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FIND_MARK_FULL_LINE), IsMarkMatches());
    CFindHost& host = CFindHost::Current();
    if (CSearchResultView* list = host.GetResultList(GetResultList()))
        list->MarkMatches(IsMarkMatches(), IsMarkFullLine());
    host.RedrawMainWindow();
}
