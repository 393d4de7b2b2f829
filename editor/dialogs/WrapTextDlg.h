// CWrapTextDlg: asks for the width that the text-wrap command wraps lines at, either a
// number of characters or the editor's width (m_nWidth = kEditorWidth). The constructor
// reads the last width from the setting "WrapTextWidth" (80 when there is none); OK writes
// the accepted width back. A width that is not a number keeps the dialog open with the
// data exchange's message, and nothing is written. User-interface thread only.
#pragma once

#include "core/LocDialogs.h"
#include "editor/dialogs/DialogButtons.h"

class CWrapTextDlg : public CLocDialog
{
    DECLARE_DYNAMIC(CWrapTextDlg)
public:
    static constexpr DWORD kEditorWidth = 0xFFFFFFFF;

    // The setting lives in the program's settings key; settingsKey (under HKEY_CURRENT_USER)
    // names another key, for callers that keep their settings elsewhere.
    explicit CWrapTextDlg(CWnd* pParent = nullptr, LPCWSTR settingsKey = nullptr);

    DWORD m_nWidth; // characters, or kEditorWidth

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CString m_strSettingsKey; // empty: the program's settings key
    CDialogButtons m_buttons;
};
