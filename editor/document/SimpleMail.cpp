/*
 * Turns a text or a file path into an SMailMessage and passes it through the current CMailSystem.
 * SendThroughMail calls Load before Send, because Load fetches the MAPISendMail pointer that Send
 * needs. The library handle and that pointer are shared by the whole process.
 */
#include "editor/document/SimpleMail.h"

#include "core/LocString.h"
#include "framework/base/Handle.h"
#include "framework/win/CmdUI.h"
#include "framework/win/Menu.h"
#include "framework/win/WinApp.h"
#include "framework/win/Wnd.h"
#include "res/resource.h"

#include <mapi.h>

namespace
{
// Loaded on first use and kept: the mail program may still hold pointers into it.
CModuleHandle g_mailLibrary;
LPMAPISENDMAIL g_sendMail = nullptr;

CMailSystem g_systemMail;
// Null selects g_systemMail. The pointer is not owned, so an installed object must outlive its use
// here.
CMailSystem* g_mail = nullptr;

// Disables the program's windows while the mail program's window is up, and brings the main
// window back afterwards.
BOOL SendThroughMail(const SMailMessage& message)
{
    CWaitCursor wait;
    CMailSystem& mail = CMailSystem::Current();
    if (UINT problem = mail.Load())
    {
        LocMessageBox(problem, MB_ICONEXCLAMATION);
        return FALSE;
    }
    CWnd* mainWnd = AfxGetMainWnd();
    HWND owner = mainWnd ? mainWnd->GetSafeHwnd() : nullptr;
    // Disabling works on the top-level window, so the root is taken in case the main window is a
    // child.
    if (owner)
        owner = ::GetAncestor(owner, GA_ROOT);
    if (owner)
        ::EnableWindow(owner, FALSE);
    const ULONG result = mail.Send(owner, message);
    // Enabled again before the result is examined, so neither return below leaves the window
    // disabled.
    if (owner)
    {
        ::EnableWindow(owner, TRUE);
        ::SetActiveWindow(owner);
    }
    // An abort or a failed logon also ends in TRUE, so TRUE does not prove that a message was
    // sent.
    if (result != SUCCESS_SUCCESS && result != MAPI_USER_ABORT && result != MAPI_E_LOGIN_FAILURE)
    {
        LocMessageBox(IDS_MAIL_SEND_FAILED, MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}
}

CMailSystem& CMailSystem::Current()
{
    return g_mail ? *g_mail : g_systemMail;
}

void CMailSystem::Install(CMailSystem* mail)
{
    g_mail = mail;
}

BOOL CMailSystem::IsAvailable()
{
    static const BOOL available = [] {
        if (!::GetProfileIntW(L"MAIL", L"MAPI", 0))
            return FALSE;
        wchar_t found[MAX_PATH];
        // Only a result of 0 means not found; the path itself is not used, and nothing is loaded
        // yet.
        return ::SearchPathW(nullptr, L"MAPI32.DLL", nullptr, MAX_PATH, found, nullptr) != 0 ? TRUE : FALSE;
    }();
    return available;
}

UINT CMailSystem::Load()
{
    // A failed load leaves the handle empty, so the next send tries again.
    if (!g_mailLibrary)
        g_mailLibrary.Reset(::LoadLibraryW(L"MAPI32.DLL"));
    if (!g_mailLibrary)
        return IDS_MAIL_CANNOT_LOAD;
    if (!g_sendMail)
        g_sendMail = reinterpret_cast<LPMAPISENDMAIL>(::GetProcAddress(g_mailLibrary.Get(), "MAPISendMail"));
    return g_sendMail ? 0 : IDS_MAIL_DLL_INVALID;
}

ULONG CMailSystem::Send(HWND owner, const SMailMessage& message)
{
    if (!g_sendMail)
        return MAPI_E_FAILURE;
    // The MAPI structures take pointers to writable characters, so they point into these copies,
    // which live until the call returns.
    std::string note = message.noteText;
    std::string path = message.attachmentPath;
    std::string name = message.attachmentName;
    MapiFileDesc file = {};
    // This value tells MAPI that the attachment has no set position in the note text.
    file.nPosition = static_cast<ULONG>(-1);
    file.lpszPathName = path.data();
    file.lpszFileName = name.data();
    MapiMessage mapiMessage = {};
    mapiMessage.lpszNoteText = note.empty() ? nullptr : note.data();
    // Without a path the file count stays 0 and the descriptor above is ignored.
    if (!path.empty())
    {
        mapiMessage.nFileCount = 1;
        mapiMessage.lpFiles = &file;
    }
    return g_sendMail(0, reinterpret_cast<ULONG_PTR>(owner), &mapiMessage, MAPI_LOGON_UI | MAPI_DIALOG, 0);
}

BOOL IsSimpleMailAvailable()
{
    return CMailSystem::Current().IsAvailable();
}

void UpdateMailCommand(CCmdUI* pCmdUI)
{
    if (IsSimpleMailAvailable())
        pCmdUI->Enable(TRUE);
    else if (pCmdUI->m_pMenu)
        ::DeleteMenu(pCmdUI->m_pMenu->GetSafeHmenu(), pCmdUI->m_nID, MF_BYCOMMAND);
    else
        pCmdUI->Enable(FALSE);
}

std::string MailTextToAnsi(const CString& text, UINT codePage)
{
    // WideCharToMultiByte fails on a length of 0, so empty text is answered here.
    if (text.IsEmpty())
        return std::string();
    BOOL usedDefault = FALSE;
    // The first call only measures. The length is passed explicitly, so no terminating NUL is
    // counted, and both calls need the same flags and default character for the size to fit.
    int size = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text, text.GetLength(), nullptr, 0, "?",
                                      &usedDefault);
    std::string bytes(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text, text.GetLength(), bytes.data(), size, "?",
                          &usedDefault);
    return bytes;
}

BOOL SendTextByMail(const CString& text)
{
    SMailMessage message;
    message.noteText = MailTextToAnsi(text);
    return SendThroughMail(message);
}

BOOL SendFileByMail(const CString& path, const CString& name)
{
    SMailMessage message;
    message.attachmentPath = MailTextToAnsi(path, CP_THREAD_ACP);
    message.attachmentName = MailTextToAnsi(name, CP_THREAD_ACP);
    return SendThroughMail(message);
}
