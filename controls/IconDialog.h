// CIconDialog: the system's icon picker on an icon file and an icon index. Made on the
// caller's stack for one DoModal; after IDOK GetPath and GetIconIndex give the choice, after
// IDCANCEL they still give the caller's values. Flags: kExpandEnvironment (0x1) expands
// environment strings in the chosen path; kRelativeToProgram (0x2) makes a chosen path
// without environment strings relative to the program's folder when a relative form exists
// (not on another drive). An initial path too long for the picker's buffer opens it without
// a path rather than a cut one. Without the picker (shell32 lacks it) the result is IDCANCEL.
// User-interface thread only.
#pragma once

#include "framework/dialogs/CommonDialogs.h"

class CIconDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CIconDialog)
public:
    static constexpr DWORD kExpandEnvironment = 0x1;
    static constexpr DWORD kRelativeToProgram = 0x2;
    // Characters of the picker's path buffer, the terminating zero included.
    static constexpr int kPathChars = 256;

    CIconDialog(LPCTSTR lpszPath, int nIconIndex, DWORD dwFlags, CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;

    const CString& GetPath() const { return m_strPath; }
    int GetIconIndex() const { return m_nIconIndex; }
    DWORD GetFlags() const { return m_dwFlags; }

private:
    CString m_strPath;
    int m_nIconIndex;
    DWORD m_dwFlags;
};
