// CPrintingDialogEx: the modeless progress dialog of a print job: document, printer, output
// and the page being printed; its Cancel sets g_bUserAbort, which ends the job after the
// page. Made and destroyed by the print engine's job. User-interface thread only.
#pragma once

#include "core/LocDialogs.h"

class CPrintingDialogEx : public CLocDialog
{
    DECLARE_DYNAMIC(CPrintingDialogEx)
public:
    explicit CPrintingDialogEx(CWnd* pParentWnd);
    ~CPrintingDialogEx() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;
};
