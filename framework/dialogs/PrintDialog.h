// CPrintDialog: the system's print dialog (PrintDlgW) or, with bPrintSetupOnly, its print
// setup dialog. A derived class may give its own template (PD_ENABLEPRINTTEMPLATE with
// m_pd.hInstance and m_pd.lpPrintTemplateName): while the dialog is open the object is
// attached to it, so its message map, data exchange and OnInitDialog run as a CDialog's do;
// OK moves the data back (a failed exchange keeps the dialog open) and the system's dialog
// then ends as usual. The DEVMODE, DEVNAMES and DC the dialog answers belong to the caller
// (m_pd). User-interface thread only.
#pragma once

#include "framework/dialogs/CommonDialogs.h"

class CPrintInfo;

class CPrintDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);

    PRINTDLGW m_pd{};
    INT_PTR DoModal() override;

    int GetFromPage() const { return (m_pd.Flags & PD_PAGENUMS) ? m_pd.nFromPage : -1; }
    int GetToPage() const { return (m_pd.Flags & PD_PAGENUMS) ? m_pd.nToPage : -1; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintToFile() const { return (m_pd.Flags & PD_PRINTTOFILE) != 0; }
    HDC GetPrinterDC() const { return m_pd.hDC; }

    void OnOK() override;
    void OnCancel() override;

private:
    static UINT_PTR CALLBACK HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
};

// Prepares a job the way views do: the job's print dialog (m_pPD) on the application's
// printer, whose choice becomes the application's printer; with m_bDirect the application's
// printer without a dialog. Sets the page range and m_hPrinterDC; FALSE when cancelled or
// without a printer (or without an application).
BOOL AfxDoPreparePrinting(CPrintInfo* pInfo);
