// CInsertDateDlg: asks for a date format in the %-codes of FormatTimeCodes, with a history
// of the last formats, a menu of the codes and a sample of the current time in the format.
// OK is enabled only while the format is not empty. After IDOK the caller formats the
// current time with m_strFormat. The history lives in the section "CustomizedDateHistory"
// of the application's settings (values "CustomizedDate0" ... and the last format under
// "CustomizedDate"). User-interface thread only; nothing throws out of it.
#pragma once

#include "controls/HistoryCombo.h"
#include "core/LocDialogs.h"
#include "editor/dialogs/DialogButtons.h"

class CInsertDateDlg : public CLocDialog
{
    DECLARE_DYNAMIC(CInsertDateDlg)
    DECLARE_MESSAGE_MAP()
public:
    explicit CInsertDateDlg(CWnd* pParent = nullptr);

    CLocString m_strFormat;

    BOOL OnInitDialog() override;

    // The %-code that a command of the date-code menu stands for; null for another command.
    static LPCWSTR CodeOfCommand(UINT nCommand);
    // Appends the code of a menu command to the format and refreshes the sample; what the
    // codes menu does with the command chosen.
    void AppendCode(UINT nCommand);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // Enables OK and shows the sample for the given format.
    void RefreshSample(const CString& format);

    void OnFormatEdited();
    void OnFormatSelected();
    void OnCodesMenu();

private:
    CHistoryCombo m_comboFormat;
    CDialogButtons m_buttons;
    CXButton m_btnCodes;
};
