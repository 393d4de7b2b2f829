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
    version.Open(::GetModuleHandleW(nullptr));

    // The band: the program's name over its version, bold, on white.
    LOGFONTW font = {};
    if (CFont* dialogFont = GetFont())
        ::GetObjectW(dialogFont->GetSafeHandle(), sizeof(font), &font);
    font.lfWeight = FW_BOLD;
    font.lfHeight = font.lfHeight ? font.lfHeight * 3 / 2 : -16;
    m_titleFont.CreateFontIndirect(&font);
    CString title = LoadStringById(AFX_IDS_APP_TITLE);
    if (!version.GetProductVersion().IsEmpty())
        title += L"\n" + version.GetProductVersion();
    if (CWnd* titleItem = GetDlgItem(IDC_ABOUT_TITLE))
    {
        titleItem->SetFont(&m_titleFont);
        titleItem->SetWindowText(title);
    }
    SetDlgItemText(IDC_ABOUT_LEGAL, version.GetLegalCopyright());

    CWinApp* app = AfxGetApp();
    HICON icon = app ? app->LoadIcon(IDR_MAINFRAME) : nullptr;
    if (icon)
    {
        SetIcon(icon, TRUE);
        ::SendDlgItemMessageW(m_hWnd, IDC_ABOUT_ICON, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    }
    return TRUE;
}

HBRUSH CAboutDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
    if (id == IDC_ABOUT_ICON || id == IDC_ABOUT_BAND || id == IDC_ABOUT_TITLE)
    {
        pDC->SetBkColor(RGB(255, 255, 255));
        pDC->SetTextColor(RGB(0, 0, 0));
        return static_cast<HBRUSH>(m_whiteBrush.Get());
    }
    return CLocDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
