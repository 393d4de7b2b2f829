/*
 * Exchanges the numbers and options of a sequence with the dialog's controls. The format travels
 * as a list index, so the order in which OnInitDialog adds the two names gives it its meaning.
 */
#include "editor/dialogs/InsertSeqDlg.h"

#include "core/LocDDX.h"
#include "framework/dialogs/DataExchange.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CInsertSeqDlg, CLocDialog)

CInsertSeqDlg::CInsertSeqDlg(CWnd* pParent) : CLocDialog(IDD_INSERT_SEQUENCE, pParent) {}

BOOL CInsertSeqDlg::OnInitDialog()
{
    // The list is filled before the exchange selects m_nFormat in it.
    for (UINT id : {IDS_SEQ_FORMAT_DECIMAL, IDS_SEQ_FORMAT_HEXADECIMAL})
        SendDlgItemMessage(IDC_SEQ_FORMAT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadStringById(id).GetString()));
    const BOOL result = CLocDialog::OnInitDialog();
    m_buttons.SetIcons();
    return result;
}

void CInsertSeqDlg::DoDataExchange(CDataExchange* pDX)
{
    CLocDialog::DoDataExchange(pDX);
    m_buttons.Exchange(pDX);
    LocDDX_TextInt(pDX, IDC_SEQ_INCREMENT, m_nIncrement);
    LocDDX_TextInt(pDX, IDC_SEQ_INITIAL, m_nInitial);
    DDX_CBIndex(pDX, IDC_SEQ_FORMAT, m_nFormat);
    DDX_Check(pDX, IDC_SEQ_LEADING_ZEROS, m_bLeadingZeros);
    LocDDX_TextInt(pDX, IDC_SEQ_FINAL, m_nFinal);
    // The correction applies only when the controls are read: a typed 0 or -5 comes back as 1,
    // while a preset of 0 is shown unchanged.
    if (pDX->m_bSaveAndValidate && m_nIncrement <= 0)
        m_nIncrement = 1;
}
