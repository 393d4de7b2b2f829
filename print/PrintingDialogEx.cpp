/*
 * Shows the framework's print dialog, titled with the application's name, and records a cancel in
 * the global g_bUserAbort.
 */
#include "print/PrintingDialogEx.h"

#include "framework/res/FrameworkPrintRes.h"
#include "framework/win/WinApp.h"
#include "print/CrystalPageInfo.h"

IMPLEMENT_DYNAMIC(CPrintingDialogEx, CLocDialog)

CPrintingDialogEx::CPrintingDialogEx(CWnd* pParentWnd) : CLocDialog(AFX_IDD_PRINTDLG, pParentWnd)
{
}

CPrintingDialogEx::~CPrintingDialogEx()
{
    // The window goes while the object is still a CPrintingDialogEx; in a base destructor its
    // overrides would no longer be reached.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CPrintingDialogEx::OnInitDialog()
{
    CLocDialog::OnInitDialog();
    if (AfxGetApp())
        SetWindowText(AfxGetApp()->m_pszAppName ? AfxGetApp()->m_pszAppName : L"");
    CenterWindow();
    return TRUE;
}

void CPrintingDialogEx::OnCancel()
{
    g_bUserAbort = true;
    CLocDialog::OnCancel();
}
