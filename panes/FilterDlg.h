// CFilterDlg: asks for a file-name filter, wildcard patterns separated by semicolons
// ("*.c;*.h"), for the "Other..." entry of the file lists' filter menus. Its history is
// shared by every list that asks, in the settings section "FtpBrowser" (values
// "FilterStrings0" ... newest first, and the last filter under "FilterStrings"). The dialog
// opens on the newest entry; OK puts the text (blanks trimmed) on top of the history and
// leaves it in m_strFilter, where an empty text means all files; Cancel changes nothing.
// User-interface thread only; nothing throws out of it.
#pragma once

#include "controls/HistoryCombo.h"
#include "core/LocDialogs.h"
#include "editor/dialogs/DialogButtons.h"

class CFilterDlg : public CLocDialog
{
    DECLARE_DYNAMIC(CFilterDlg)
public:
    explicit CFilterDlg(CWnd* pParent = nullptr);

    CLocString m_strFilter;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CDialogButtons m_buttons;
    CHistoryCombo m_comboFilter;
};
