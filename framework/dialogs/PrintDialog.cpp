/*
 * Runs the system's print or print setup dialog with a C++ object attached to its window, and
 * prepares a print job from the answer. The constructor passes the object to the hook through
 * lCustData; the hook attaches it at WM_INITDIALOG, and DoModal detaches it once the dialog has
 * ended. AfxDoPreparePrinting limits the page range to the job, gets a printer DC from the dialog
 * or the application, and moves it to the job.
 */
#include "framework/dialogs/PrintDialog.h"

#include "framework/base/Exception.h"
#include "framework/docview/View.h"
#include "framework/win/WinApp.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    m_pd.lStructSize = sizeof(m_pd);
    m_pd.Flags = dwFlags | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;
    if (bPrintSetupOnly)
        m_pd.Flags |= PD_PRINTSETUP;
    else
        m_pd.Flags |= PD_RETURNDC;
    m_pd.lpfnPrintHook = &CPrintDialog::HookProc;
    m_pd.lpfnSetupHook = &CPrintDialog::HookProc;
    m_pd.lCustData = reinterpret_cast<LPARAM>(this);
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nFromPage = 1;
    m_pd.nToPage = 0xFFFF;
}

UINT_PTR CALLBACK CPrintDialog::HookProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam) noexcept
{
    try
    {
        if (message != WM_INITDIALOG)
            return FALSE;
        auto* pd = reinterpret_cast<PRINTDLGW*>(lParam);
        auto* self = reinterpret_cast<CPrintDialog*>(pd->lCustData);
        // An object that already has a window is left alone, so DoModal has to detach it before
        // the next run.
        if (!self || self->m_hWnd)
            return TRUE;
        // From here on the dialog's messages reach the object's message map first.
        self->SubclassWindow(hWnd);
        return self->OnInitDialog();
    }
    catch (...)
    {
        AfxReportHandlerException();
    }
    return TRUE;
}

INT_PTR CPrintDialog::DoModal()
{
    m_pd.hwndOwner = OwnerWindow();
    const BOOL ok = ::PrintDlgW(&m_pd);
    if (m_hWnd)
        UnsubclassWindow();
    AfxShowPendingReports();
    return ok ? IDOK : IDCANCEL;
}

void CPrintDialog::OnOK()
{
    if (UpdateData(TRUE))
        Default(); // the system's dialog reads its own controls and ends
}

void CPrintDialog::OnCancel()
{
    Default();
}

BOOL AfxDoPreparePrinting(CPrintInfo* pInfo)
{
    CWinApp* app = AfxGetApp();
    CPrintDialog* dialog = pInfo->m_pPD;
    if (!app || !dialog)
        return FALSE;
    PRINTDLGW& pd = dialog->m_pd;
    pd.nMinPage = static_cast<WORD>(pInfo->GetMinPage());
    // More pages than a page field holds: the fields go up to the largest number they take.
    pd.nMaxPage = static_cast<WORD>(std::min<UINT>(pInfo->GetMaxPage(), 0xFFFF));
    // The range is pulled into the job's pages: for pages 1 to 10, a range of 1 to 65535 becomes 1
    // to 10.
    if (pd.nFromPage < pd.nMinPage || pd.nFromPage > pd.nMaxPage)
        pd.nFromPage = pd.nMinPage;
    if (pd.nToPage < pd.nFromPage || pd.nToPage > pd.nMaxPage)
        pd.nToPage = pd.nMaxPage;
    if (!app->GetPrinterDeviceDefaults(&pd))
        return FALSE;
    if (pInfo->m_bDirect)
    {
        // The application's printer as it stands; its blocks stay the application's.
        CDC dc;
        if (!app->CreatePrinterDC(dc))
            return FALSE;
        pd.hDC = dc.Detach();
        // Nobody chose a range or a selection, so the job's own page range stays as it is.
        pd.Flags &= ~(PD_PAGENUMS | PD_SELECTION);
    }
    else if (app->DoPrintDialog(dialog) != IDOK || !pd.hDC)
    {
        // A DC may exist even though the dialog was not confirmed; the job has not taken it over,
        // so it is deleted here.
        if (pd.hDC)
            ::DeleteDC(pd.hDC);
        pd.hDC = nullptr;
        return FALSE;
    }
    if (pd.Flags & PD_PAGENUMS)
    {
        pInfo->m_nFromPage = pd.nFromPage;
        pInfo->m_nToPage = pd.nToPage;
    }
    pInfo->m_hPrinterDC = pd.hDC;
    // The job holds the DC from here on; clearing the field leaves a single holder.
    pd.hDC = nullptr;
    return TRUE;
}

