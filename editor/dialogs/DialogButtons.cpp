/*
 * Binds the closing buttons and gives pictures only to those that have a window, so a dialog
 * without Cancel works too.
 */
#include "editor/dialogs/DialogButtons.h"

#include "framework/dialogs/DataExchange.h"

void CDialogButtons::Exchange(CDataExchange* pDX, BOOL bWithCancel)
{
    DDX_Control(pDX, IDOK, m_btnOK);
    if (bWithCancel)
        DDX_Control(pDX, IDCANCEL, m_btnCancel);
}

void CDialogButtons::SetIcons()
{
    if (m_btnOK.m_hWnd)
        m_btnOK.SetIconByIndex(kOkPicture);
    if (m_btnCancel.m_hWnd)
        m_btnCancel.SetIconByIndex(kCancelPicture);
}
