#include "search/FindInFilesOptionsDlg.h"

#include "editor/search/SearchFlag.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CFindInFilesOptionsDlg, CTaskPanelDlg)

CFindInFilesOptionsDlg::CFindInFilesOptionsDlg(CWnd* pParent) : CTaskPanelDlg(IDD_FIF_OPTIONS, pParent) {}

BOOL CFindInFilesOptionsDlg::OnInitDialog()
{
    CTaskPanelDlg::OnInitDialog();
    for (UINT nID : {IDC_FIND_MATCH_CASE, IDC_FIND_WHOLE_WORD, IDC_FIND_REGEXP, IDC_FIF_RECURSIVE, IDC_FIF_BACKUP,
                     IDC_FIND_RESULTS_LABEL, IDC_FIND_RESULTS_LIST})
        AddAnchor(nID, TOP_LEFT, TOP_RIGHT);
    for (LPCWSTR item : {L"Search Results 1", L"Search Results 2"})
        SendDlgItemMessage(IDC_FIND_RESULTS_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendDlgItemMessage(IDC_FIND_RESULTS_LIST, CB_SETCURSEL, 0);
    return TRUE;
}

BOOL CFindInFilesOptionsDlg::IsChecked(UINT nID) const
{
    return m_hWnd && ::IsDlgButtonChecked(m_hWnd, nID) == BST_CHECKED;
}

void CFindInFilesOptionsDlg::SetChecked(UINT nID, BOOL checked)
{
    if (m_hWnd)
        ::CheckDlgButton(m_hWnd, nID, checked ? BST_CHECKED : BST_UNCHECKED);
}

DWORD CFindInFilesOptionsDlg::GetSearchFlags() const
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

int CFindInFilesOptionsDlg::GetResultList() const
{
    if (!m_hWnd)
        return 0;
    return ::SendDlgItemMessageW(m_hWnd, IDC_FIND_RESULTS_LIST, CB_GETCURSEL, 0, 0) == 1 ? 1 : 0;
}
