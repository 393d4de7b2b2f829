// CInputDialog: the one-line input box of the program (names, passwords, numbers, tool
// parameters). The caller sets the public fields, calls DoModal and reads m_strValue after
// IDOK. The caption is the application's name. A password box always opens empty, so a
// preset value never shows. The browse button, when shown, fills the edit with a file or
// folder path. User-interface thread only; nothing throws out of it.
#pragma once

#include "core/LocDialogs.h"
#include "editor/dialogs/DialogButtons.h"

class CInputDialog : public CLocDialog
{
    DECLARE_DYNAMIC(CInputDialog)
    DECLARE_MESSAGE_MAP()
public:
    explicit CInputDialog(CWnd* pParent = nullptr);

    CLocString m_strPrompt;
    CLocString m_strValue;
    BOOL m_bNumberOnly = FALSE;
    BOOL m_bShowBrowse = FALSE;
    BOOL m_bBrowseFile = FALSE; // else the browse button picks a folder
    CLocString m_strBrowseFilter;
    BOOL m_bPassword = FALSE;

    BOOL OnInitDialog() override;
    // Takes a chosen path into the edit and gives the edit the focus: the browse button's
    // last step.
    void TakeBrowsedPath(const CString& path);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnBrowse();

private:
    void RecreateAsPasswordEdit();

    CDialogButtons m_buttons;
    CXButton m_btnBrowse;
};

// The one-line box with a prompt and no extras: TRUE with the typed text after OK.
BOOL AskInputText(CWnd* pOwner, const CString& prompt, CString& text);

// The shell's folder browser rooted at the computer, file-system folders only. TRUE with
// the chosen folder's path; FALSE when the user cancelled or picked something without a path.
BOOL BrowseForFolder(HWND hWndOwner, CString& path);
