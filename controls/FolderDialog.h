// CFolderDialog: the folder picker of the program, over the shell's folder browser. Made on
// the stack, shown modally by DoModal, read with GetFolderPath after IDOK.
//
// The browse tree starts at the root folder (the desktop when empty) and opens on the
// initial folder when one is set. Every failure (no shell allocator, a root the shell cannot
// parse, a cancelled browser, a choice that is no file-system folder) is IDCANCEL; a root
// that does not parse shows nothing at all. User-interface thread with COM initialised.
#pragma once

#include "framework/base/String.h"

class CWnd;

class CFolderDialog
{
public:
    // The title as a string id, loaded through the current language pack.
    explicit CFolderDialog(UINT nIDTitle, LPCTSTR lpszRootFolder = nullptr, CWnd* pParent = nullptr);
    explicit CFolderDialog(LPCTSTR lpszTitle = nullptr, LPCTSTR lpszRootFolder = nullptr, CWnd* pParent = nullptr);
    virtual ~CFolderDialog();

    // IDOK with a file-system folder chosen, else IDCANCEL.
    INT_PTR DoModal();
    // Meaningful only after IDOK.
    CString GetFolderPath() const { return m_strFolderPath; }

    // The folder selected when the browser opens (empty: none).
    void SetInitialFolder(LPCTSTR lpszFolder) { m_strInitialFolder = lpszFolder ? lpszFolder : L""; }
    const CString& GetInitialFolder() const { return m_strInitialFolder; }
    const CString& GetRootFolder() const { return m_strRootFolder; }
    const CString& GetTitle() const { return m_strTitle; }

private:
    static int CALLBACK BrowseCallbackProc(HWND hWnd, UINT message, LPARAM lParam, LPARAM lpData) noexcept;

    CString m_strFolderPath;
    CString m_strRootFolder;
    CString m_strInitialFolder;
    CString m_strTitle;
    CWnd* m_pParent;
};
