/*
 * Names the OK and Cancel buttons from the string table, skipping a missing control, before the
 * base sheet localizes the rest.
 */
#include "editor/dialogs/ColorDialogEx.h"

#include "core/LocString.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CXTColorDialogEx, CXTColorDialog)

BOOL CXTColorDialogEx::Localize()
{
    if (::GetDlgItem(m_hWnd, IDOK))
        SetDlgItemText(IDOK, LoadStringById(IDS_COLOR_DIALOG_OK));
    if (::GetDlgItem(m_hWnd, IDCANCEL))
        SetDlgItemText(IDCANCEL, LoadStringById(IDS_COLOR_DIALOG_CANCEL));
    return CLocPropertySheet::Localize();
}
