// CInsertSeqDlg: asks for the numbers of a sequence to insert (initial value, increment,
// final value), their format (0 decimal, 1 hexadecimal) and whether they get leading zeros.
// The caller sets the fields, calls DoModal and reads them after IDOK; an increment of 0 or
// less comes back as 1. A field that is not a number keeps the dialog open with the data
// exchange's message. User-interface thread only.
#pragma once

#include "core/LocDialogs.h"
#include "editor/dialogs/DialogButtons.h"

class CInsertSeqDlg : public CLocDialog
{
    DECLARE_DYNAMIC(CInsertSeqDlg)
public:
    explicit CInsertSeqDlg(CWnd* pParent = nullptr);

    int m_nIncrement = 1;
    int m_nInitial = 1;
    int m_nFormat = 0; // 0 decimal, 1 hexadecimal
    BOOL m_bLeadingZeros = TRUE;
    int m_nFinal = 1;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CDialogButtons m_buttons;
};
