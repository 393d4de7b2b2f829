// The message box whose check box silences it for good, and the answers it remembers.
// Until the HTML-formatted box exists this is a plain-text box with an icon, the buttons the
// flags name (Yes/No, OK, OK/Cancel, Yes/No/Cancel) and the check box; the application
// object shows it (CQuilvernApp::DoCheckMessageBox), so that tests answer it.
//
// With the flag kPPMessageBoxCheck and a value name in the parameters, an answer stored
// under HKEY_CURRENT_USER\Software\<company>\<application>\PPMessageBox in the value
// "<prefix><decimal id>" (a non-zero DWORD) is returned without showing anything; the box's
// answer is stored there when the user ticked the check box. A missing key or value, or one
// of another type, simply shows the box. User-interface thread only; nothing throws.
#pragma once

#include "framework/base/String.h"

#include <windows.h>

// The check box that silences the box for good.
const DWORD kPPMessageBoxCheck = 0x1000000;

struct PPMessageBoxParams
{
    CString strRegPrefix;    // start of the value name; empty: nothing is remembered
    CString strCompany;      // key below "Software"
    CString strApplication;  // key below the company
    DWORD dwValueId = 0;     // appended to the prefix in decimal
    CString strCheckBoxText; // the check box's text; empty: a default text
};

// The pressed button (IDYES, IDNO, IDOK, IDCANCEL) or the remembered one.
int ShowPPMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, DWORD flags, const PPMessageBoxParams* params);

// The key and value name under which an answer of these parameters is kept.
CString GetPPMessageBoxKey(const PPMessageBoxParams& params);
CString GetPPMessageBoxValueName(const PPMessageBoxParams& params);

class CPPMessageBoxArgs
{
public:
    PPMessageBoxParams& GetParams() { return m_params; }
    // Owned by the main window when there is one.
    int Show(LPCWSTR text, LPCWSTR caption, DWORD flags, const void* reserved = nullptr);

private:
    PPMessageBoxParams m_params;
};

// The plain box: shows text with the icon and buttons of flags (MB_* values) and the check
// box with checkText; ticked reports the box. The pressed button, IDCANCEL when the box
// could not be made.
int ShowCheckMessageBoxDialog(HWND owner, const CString& text, const CString& caption, UINT flags,
                              const CString& checkText, BOOL& ticked);
