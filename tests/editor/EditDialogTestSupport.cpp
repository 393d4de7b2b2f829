/*
 * Plays the user on a dialog's controls: text is set and its notification sent at once, while
 * commands are posted for the message loop to handle later.
 */
#include "EditDialogTestSupport.h"

namespace qvtest
{
CString ItemText(HWND dialog, int id)
{
    HWND item = ::GetDlgItem(dialog, id);
    CString text;
    // The length leaves out the terminating null, so one is added.
    const int length = ::GetWindowTextLengthW(item);
    ::GetWindowTextW(item, text.GetBufferSetLength(length + 1), length + 1);
    text.ReleaseBuffer();
    return text;
}

void TypeInto(HWND dialog, int id, const wchar_t* text, WORD notification)
{
    HWND item = ::GetDlgItem(dialog, id);
    ::SetWindowTextW(item, text);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, notification), reinterpret_cast<LPARAM>(item));
}

void PostCommand(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}
}
