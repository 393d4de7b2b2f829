#include "editor/document/SimpleMail.h"

#include "core/LocString.h"
#include "framework/base/Handle.h"
#include "framework/win/WinApp.h"
#include "framework/win/Wnd.h"
#include "res/resource.h"

#include <windows.h>
#include <mapi.h>

namespace
{
// Loaded on first use and kept: the mail program may still hold pointers into it.
CModuleHandle g_mailLibrary;
}

BOOL IsSimpleMailAvailable()
{
    static const BOOL available = [] {
        if (!::GetProfileIntW(L"MAIL", L"MAPI", 0))
            return FALSE;
        wchar_t found[MAX_PATH];
        return ::SearchPathW(nullptr, L"MAPI32.DLL", nullptr, MAX_PATH, found, nullptr) != 0 ? TRUE : FALSE;
    }();
    return available;
}

std::string MailTextToAnsi(const CString& text)
{
    if (text.IsEmpty())
        return std::string();
    BOOL usedDefault = FALSE;
    int size = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, text.GetLength(), nullptr, 0, "?",
                                      &usedDefault);
    std::string bytes(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, text.GetLength(), bytes.data(), size, "?",
                          &usedDefault);
    return bytes;
}

BOOL SendTextByMail(const CString& text)
{
    CWaitCursor wait;
    if (!g_mailLibrary)
        g_mailLibrary.Reset(::LoadLibraryW(L"MAPI32.DLL"));
    if (!g_mailLibrary)
    {
        LocMessageBox(IDS_MAIL_CANNOT_LOAD, MB_ICONEXCLAMATION);
        return FALSE;
    }
    auto sendMail = reinterpret_cast<LPMAPISENDMAIL>(::GetProcAddress(g_mailLibrary.Get(), "MAPISendMail"));
    if (!sendMail)
    {
        LocMessageBox(IDS_MAIL_DLL_INVALID, MB_ICONEXCLAMATION);
        return FALSE;
    }
    std::string note = MailTextToAnsi(text);
    MapiMessage message = {};
    message.lpszNoteText = note.data();

    // The mail program's window is modal to ours.
    CWnd* mainWnd = AfxGetMainWnd();
    HWND owner = mainWnd ? mainWnd->GetSafeHwnd() : nullptr;
    if (owner)
        owner = ::GetAncestor(owner, GA_ROOT);
    if (owner)
        ::EnableWindow(owner, FALSE);
    ULONG result = sendMail(0, reinterpret_cast<ULONG_PTR>(owner), &message, MAPI_LOGON_UI | MAPI_DIALOG, 0);
    if (owner)
    {
        ::EnableWindow(owner, TRUE);
        ::SetActiveWindow(owner);
    }
    if (result != SUCCESS_SUCCESS && result != MAPI_USER_ABORT && result != MAPI_E_LOGIN_FAILURE)
    {
        LocMessageBox(IDS_MAIL_SEND_FAILED, MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}
