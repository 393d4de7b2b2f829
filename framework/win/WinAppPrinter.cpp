// The application's printer (CWinApp's printer blocks and the print-setup command).
#include "framework/win/WinApp.h"

#include "framework/dialogs/PrintDialog.h"
#include "framework/gdi/Gdi.h"

#include <commdlg.h>

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLGW* pPrintDlg)
{
    if (!m_hDevNames)
    {
        PRINTDLGW pd{};
        pd.lStructSize = sizeof(pd);
        pd.Flags = PD_RETURNDEFAULT;
        if (!::PrintDlgW(&pd))
            return FALSE;
        SelectPrinter(pd.hDevNames, pd.hDevMode);
    }
    pPrintDlg->hDevMode = m_hDevMode;
    pPrintDlg->hDevNames = m_hDevNames;
    return m_hDevNames != nullptr;
}

void CWinApp::SelectPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode, BOOL bFreeOld)
{
    if (bFreeOld)
    {
        if (m_hDevMode && m_hDevMode != hDevMode)
            ::GlobalFree(m_hDevMode);
        if (m_hDevNames && m_hDevNames != hDevNames)
            ::GlobalFree(m_hDevNames);
    }
    m_hDevMode = hDevMode;
    m_hDevNames = hDevNames;
}

BOOL CWinApp::CreatePrinterDC(CDC& dc)
{
    PRINTDLGW pd{};
    if (!GetPrinterDeviceDefaults(&pd))
        return FALSE;
    const auto* names = static_cast<const DEVNAMES*>(::GlobalLock(m_hDevNames));
    if (!names)
        return FALSE;
    const auto* base = reinterpret_cast<LPCWSTR>(names);
    const DEVMODEW* mode = m_hDevMode ? static_cast<const DEVMODEW*>(::GlobalLock(m_hDevMode)) : nullptr;
    const BOOL made = dc.Attach(::CreateDCW(base + names->wDriverOffset, base + names->wDeviceOffset,
                                            base + names->wOutputOffset, mode));
    if (mode)
        ::GlobalUnlock(m_hDevMode);
    ::GlobalUnlock(m_hDevNames);
    return made;
}

INT_PTR CWinApp::DoPrintDialog(CPrintDialog* pPD)
{
    // The dialog works on the application's blocks and may replace them (the system frees
    // the ones it replaces): what it leaves is the application's printer, kept for the next
    // job or dialog.
    GetPrinterDeviceDefaults(&pPD->m_pd);
    const INT_PTR result = pPD->DoModal();
    SelectPrinter(pPD->m_pd.hDevNames, pPD->m_pd.hDevMode, FALSE);
    return result;
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog dialog(TRUE);
    DoPrintDialog(&dialog);
}
