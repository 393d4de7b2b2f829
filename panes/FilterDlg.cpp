#include "panes/FilterDlg.h"

#include "core/LocDDX.h"
#include "framework/dialogs/DataExchange.h"
#include "res/FileBrowserRes.h"

IMPLEMENT_DYNAMIC(CFilterDlg, CLocDialog)

namespace
{
// Shared with the FTP file list: a filter typed in one list is offered first in the other.
const wchar_t kHistorySection[] = L"FtpBrowser";
const wchar_t kHistoryPrefix[] = L"FilterStrings";
}

CFilterDlg::CFilterDlg(CWnd* pParent) : CLocDialog(IDD_FILE_FILTER, pParent), m_comboFilter(FALSE) {}

void CFilterDlg::DoDataExchange(CDataExchange* pDX)
{
    CLocDialog::DoDataExchange(pDX);
    m_buttons.Exchange(pDX);
    DDX_Control(pDX, IDC_FILTER_COMBO, m_comboFilter);
    LocDDX_TextString(pDX, IDC_FILTER_COMBO, m_strFilter);
}

BOOL CFilterDlg::OnInitDialog()
{
    CLocDialog::OnInitDialog();
    m_comboFilter.LoadHistory(kHistorySection, kHistoryPrefix, TRUE, nullptr);
    // The newest entry is shown even when the last filter stored differs; typing replaces it.
    if (m_comboFilter.GetCount() > 0)
        m_comboFilter.SetCurSel(0);
    m_comboFilter.SetEditSel(0, -1);
    m_buttons.SetIcons();
    return TRUE;
}

void CFilterDlg::OnOK()
{
    m_comboFilter.SaveHistory(TRUE);
    CLocDialog::OnOK();
}
