// CCrystalPrintDialog: the Print command's dialog: the system's print dialog from the
// program's template (IDD_CRYSTAL_PRINT) with three choices of its own: reverse order, swap
// margins on even pages, and all, only odd or only even pages. The print engine reads them
// after OK. Its OK, Cancel and Properties buttons have the program's button look and
// pictures. User-interface thread only.
#pragma once

#include "controls/XButton.h"
#include "framework/dialogs/PrintDialog.h"

class CCrystalPrintDialog : public CPrintDialog
{
    DECLARE_DYNAMIC(CCrystalPrintDialog)
    DECLARE_MESSAGE_MAP()
public:
    explicit CCrystalPrintDialog(DWORD dwFlags, CWnd* pParentWnd = nullptr);

    int m_nPrintWhich = 0; // 0 all pages in range, 1 only odd pages, 2 only even pages
    int m_bReverse = FALSE;
    int m_bSwapMargins = FALSE;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelChangePrintWhich();

private:
    // OK, Cancel and "Properties" in the program's button look.
    CXButton m_btnOK;
    CXButton m_btnCancel;
    CXButton m_btnProperties;
};
