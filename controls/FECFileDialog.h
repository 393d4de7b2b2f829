// CFECFileDialog: the file dialog a CFileEditCtrl owns in file mode. The framework's file
// dialog with a name buffer large enough for a multiple selection of long names, so that
// a choice is never cut. Made by the control; callers may set more of m_ofn through
// CFileEditCtrl::GetFileDialog. User-interface thread only.
#pragma once

#include "framework/dialogs/CommonDialogs.h"

class CFECFileDialog : public CFileDialog
{
    DECLARE_DYNAMIC(CFECFileDialog)
public:
    CFECFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                   DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                   CWnd* pParentWnd = nullptr);

    // Characters of the name buffer.
    static constexpr DWORD kBufferChars = 32768;

    // The name shown in the dialog's name field when it opens ("" for none).
    void SetFileNameField(LPCWSTR lpszName);
    BOOL IsOpenDialog() const { return m_bOpenFileDialog; }
};
