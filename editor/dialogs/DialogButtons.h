// The closing buttons of the editing dialogs: OK (or Close) and Cancel as themed buttons with
// the shared pictures 0 and 1. A dialog binds them in its data exchange and gives them their
// pictures once its initialisation has run. User-interface thread only.
#pragma once

#include "controls/XButton.h"

class CDataExchange;

class CDialogButtons
{
public:
    // Binds IDOK, and IDCANCEL when the dialog has one.
    void Exchange(CDataExchange* pDX, BOOL bWithCancel = TRUE);
    void SetIcons();

    CXButton m_btnOK;
    CXButton m_btnCancel;

    static const int kOkPicture = 0;
    static const int kCancelPicture = 1;
    static const int kBrowsePicture = 10;
    static const int kMenuPicture = 11;
};
