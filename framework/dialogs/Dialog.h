// CDialog: a dialog box from a dialog template (a resource id, a resource name or a template
// in memory). DoModal runs its own modal loop: the owner is disabled, messages are pumped
// through PreTranslateMessage (keyboard navigation by IsDialogMessage), the dialog's
// controls get their command-UI updates while the loop is idle (WM_KICKIDLE), and the loop
// ends on EndDialog. Create makes a modeless dialog that lives until DestroyWindow.
// OnInitDialog lets the installed localiser translate the dialog, then moves the data into
// the controls (DoDataExchange); OnOK moves it back and validates it, and keeps the dialog
// open when that fails. A modal dialog object is usually on the stack; modeless ones are
// owned by their creator. User-interface thread only.
#pragma once

#include "framework/win/Wnd.h"

class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)
    DECLARE_MESSAGE_MAP()
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // IDOK, IDCANCEL or another EndDialog value; -1 when the dialog could not be created.
    virtual INT_PTR DoModal();
    // A modeless dialog.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
    // A modal dialog from a template in memory (the caller keeps it alive during DoModal).
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);

    void EndDialog(int nResult);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnSetFont(CFont* pFont) {}

    void NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID) { ::SendMessageW(m_hWnd, DM_SETDEFID, nID, 0); }
    DWORD GetDefID() const { return static_cast<DWORD>(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0)); }
    void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // The template: a resource name (or id) and the resource id for localisation.
    LPCTSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    HWND PreModal();
    BOOL CreateFromTemplate(LPCDLGTEMPLATE lpTemplate, HWND hWndParent);
    LPCDLGTEMPLATE LoadTemplate() const;
    // Takes a template name or id (the id also names the dialog for the localiser).
    void SetTemplate(LPCTSTR lpszTemplateName);
    LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    void HandleOK() { OnOK(); }
    void HandleCancel() { OnCancel(); }

    CString m_strTemplateName; // keeps a named template's name alive
};

// The window that owns a modal dialog or sheet: the parent's top-level window; without a
// parent the window of the modal loop running on this thread (a dialog opened from a sheet's
// page belongs to the sheet), else the main window, else the active window.
HWND AfxGetModalOwner(CWnd* pParentWnd);

// Disables the owner of a modal window (a dialog, a sheet, a progress window) for the length
// of its loop, and notes which window was active and which had the keyboard focus.
// Release(modal window), called while the modal window still shows, enables the owner again
// (only if this disabled it), gives the activation back to the window that was active (else
// the owner) and the focus back to the window that had it. The order matters: a modal window
// hidden or destroyed while active over a disabled owner takes the activation with it, and
// the program is left with no active window, whose keys go nowhere. The activation stays
// where it is when the modal window's work activated another window of the program. The
// focus goes back only to a window that can still take it: shown and enabled, inside the
// window activated again, and not in a document window that is no longer the active one.
// Release(nullptr) (the destructor) only enables the owner. User-interface thread only.
class CModalOwnerLock
{
public:
    explicit CModalOwnerLock(HWND hWndOwner);
    ~CModalOwnerLock() { Release(nullptr); }
    CModalOwnerLock(const CModalOwnerLock&) = delete;
    CModalOwnerLock& operator=(const CModalOwnerLock&) = delete;
    void Release(HWND hWndModal);

private:
    HWND m_hWndOwner;
    HWND m_hWndActive; // active when the lock was taken
    HWND m_hWndFocus;  // had the focus then
    bool m_disabled = false;
    bool m_released = false;
};

// The dialog procedure of every CDialog: it runs OnInitDialog; everything else goes through
// the window procedure and the message map.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
