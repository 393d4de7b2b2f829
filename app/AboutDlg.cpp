/*
 * Fills the dialog from the running module's version resource and the string table, and turns
 * three of its controls into HTML text. The base class sets up first, then each control is
 * subclassed before its colours and text are set, since those calls need the control's window.
 * Painting comes back later through OnCtlColor, which colours the icon's background itself and
 * leaves the rest to the base class.
 */
#include "app/AboutDlg.h"

#include "core/FileVersionInfo.h"
#include "core/LocString.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CLocDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* parent) : CLocDialog(IDD_ABOUTBOX, parent), m_whiteBrush(::CreateSolidBrush(RGB(255, 255, 255)))
{
}

BOOL CAboutDlg::OnInitDialog()
{
    CLocDialog::OnInitDialog();
    CFileVersionInfo version;
    // A null module name gives the handle of the program file, so the version shown is that of the
    // running executable.
    version.Open(::GetModuleHandleW(nullptr));

    // The band: white, with the program's name over its version in large bold type.
    m_band.SubclassDlgItem(IDC_ABOUT_BAND, this);
    m_band.SetBkColor(RGB(255, 255, 255));
    m_band.SetWindowText(L"<br>");
    m_title.SubclassDlgItem(IDC_ABOUT_TITLE, this);
    m_title.SetBkColor(RGB(255, 255, 255));
    CString title;
    title.Format(L"<b><font color=\"#000000\" size=\"+5\">%s</font><br><font color=\"#000000\" size=\"+4\">%s</font></b>",
                 static_cast<LPCWSTR>(LoadStringById(AFX_IDS_APP_TITLE)),
                 static_cast<LPCWSTR>(version.GetProductVersion()));
    m_title.SetWindowText(title);
    // The home page, as a link.
    const CString homePage = LoadStringById(IDS_HOME_PAGE);
    m_link.SubclassDlgItem(IDC_ABOUT_LINK, this);
    m_link.SetBkColor(::GetSysColor(COLOR_BTNFACE));
    m_link.SetWindowText(L"<a href=\"" + homePage + L"\"><font color=\"blue\"><u>" + homePage + L"</u></font></a>");
    SetDlgItemText(IDC_ABOUT_LEGAL, version.GetLegalCopyright());

    // Without an application object or an icon this step is skipped and the dialog still opens.
    CWinApp* app = AfxGetApp();
    HICON icon = app ? app->LoadIcon(IDR_MAINFRAME) : nullptr;
    if (icon)
    {
        SetIcon(icon, TRUE);
        ::SendDlgItemMessageW(m_hWnd, IDC_ABOUT_ICON, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    }
    return TRUE;
}

// The returned brush stays owned by m_whiteBrush, which must live as long as the dialog paints.
HBRUSH CAboutDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
    if (id == IDC_ABOUT_ICON)
    {
        pDC->SetBkColor(RGB(255, 255, 255));
        pDC->SetTextColor(RGB(0, 0, 0));
        return static_cast<HBRUSH>(m_whiteBrush.Get());
    }
    return CLocDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
