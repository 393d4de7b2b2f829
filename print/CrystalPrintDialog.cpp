/*
 * Extends the system's print dialog with the program's template and three extra choices, which
 * callers read from public members once the dialog has closed. The constructor prepares the system
 * structure before the dialog exists, and OnInitDialog fills the page choice and dresses the
 * buttons. The two check boxes travel through data exchange, while the page choice is tracked at
 * each selection change.
 */
#include "print/CrystalPrintDialog.h"

#include "framework/base/Resources.h"
#include "framework/dialogs/DataExchange.h"
#include "res/PrintRes.h"

#include <dlgs.h>

IMPLEMENT_DYNAMIC(CCrystalPrintDialog, CPrintDialog)

BEGIN_MESSAGE_MAP(CCrystalPrintDialog, CPrintDialog)
    ON_CBN_SELCHANGE(IDC_PRINT_WHICH, OnSelChangePrintWhich)
END_MESSAGE_MAP()

CCrystalPrintDialog::CCrystalPrintDialog(DWORD dwFlags, CWnd* pParentWnd) : CPrintDialog(FALSE, dwFlags, pParentWnd)
{
    // The flag makes the system look up the template by the two fields below, so the three must be
    // set together and before the dialog is shown.
    m_pd.Flags |= PD_ENABLEPRINTTEMPLATE;
    m_pd.hInstance = AfxGetResourceHandle();
    m_pd.lpPrintTemplateName = MAKEINTRESOURCEW(IDD_CRYSTAL_PRINT);
    m_nIDHelp = IDD_CRYSTAL_PRINT; // the localiser's section
    m_pd.nFromPage = 1;
    // The largest value the 16-bit field holds, so the initial range from page 1 leaves out no
    // page.
    m_pd.nToPage = 0xFFFF;
}

BOOL CCrystalPrintDialog::OnInitDialog()
{
    CPrintDialog::OnInitDialog();
    HWND list = ::GetDlgItem(m_hWnd, IDC_PRINT_WHICH);
    // The list position is the value of m_nPrintWhich, so the order of these ids must stay all,
    // odd, even.
    for (UINT id : {IDS_PRINT_ALL_PAGES, IDS_PRINT_ODD_PAGES, IDS_PRINT_EVEN_PAGES})
    {
        CString text;
        text.LoadString(id);
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(text)));
    }
    ::SendMessageW(list, CB_SETCURSEL, 0, 0);
    m_nPrintWhich = 0;

    // Pictures of the shared strip: OK, Cancel and the properties' sheet.
    const struct
    {
        CXButton& button;
        UINT id;
        int picture;
    } buttons[] = {{m_btnOK, IDOK, 0}, {m_btnCancel, IDCANCEL, 1}, {m_btnProperties, psh2, 6}};
    for (const auto& entry : buttons)
    {
        // A button missing from the dialog is passed over, and a picture is set only once the
        // control has been subclassed.
        if (::GetDlgItem(m_hWnd, entry.id) && entry.button.SubclassDlgItem(entry.id, this))
            entry.button.SetIconByIndex(entry.picture);
    }
    return TRUE;
}

void CCrystalPrintDialog::DoDataExchange(CDataExchange* pDX)
{
    CPrintDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PRINT_REVERSE, m_bReverse);
    DDX_Check(pDX, IDC_PRINT_SWAP_MARGINS, m_bSwapMargins);
}

void CCrystalPrintDialog::OnSelChangePrintWhich()
{
    const LRESULT selection = ::SendDlgItemMessageW(m_hWnd, IDC_PRINT_WHICH, CB_GETCURSEL, 0, 0);
    // An empty selection comes back as -1 and counts as 0, all pages.
    m_nPrintWhich = selection >= 0 && selection <= 2 ? static_cast<int>(selection) : 0;
}
