/*
 * Stateless helpers that fill and read the option controls through the dialog's handle; for the
 * readers, a null handle means nothing ticked and the first results list.
 */
#include "search/FindOptionControls.h"

#include "editor/search/SearchFlag.h"
#include "res/resource.h"

namespace FindOptionControls
{
void FillResultList(HWND dialog)
{
    for (LPCWSTR item : {L"Search Results 1", L"Search Results 2"})
        ::SendDlgItemMessageW(dialog, IDC_FIND_RESULTS_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    ::SendDlgItemMessageW(dialog, IDC_FIND_RESULTS_LIST, CB_SETCURSEL, 0, 0);
}

BOOL IsChecked(HWND dialog, UINT nID)
{
    return dialog && ::IsDlgButtonChecked(dialog, nID) == BST_CHECKED;
}

DWORD ReadSearchFlags(HWND dialog)
{
    DWORD flags = 0;
    if (IsChecked(dialog, IDC_FIND_MATCH_CASE))
        flags |= SearchMatchCase;
    if (IsChecked(dialog, IDC_FIND_WHOLE_WORD))
        flags |= SearchWholeWord;
    if (IsChecked(dialog, IDC_FIND_REGEXP))
        flags |= SearchRegExp;
    return flags;
}

int ReadResultList(HWND dialog)
{
    if (!dialog)
        return 0;
    // CB_GETCURSEL gives CB_ERR (-1) when nothing is selected, so -1 and 0 both become 0 and only
    // index 1 gives 1.
    return ::SendDlgItemMessageW(dialog, IDC_FIND_RESULTS_LIST, CB_GETCURSEL, 0, 0) == 1 ? 1 : 0;
}
}
