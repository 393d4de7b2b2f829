// Simple mail: whether a mail program offers simple MAPI, and handing it a new message (a
// note text, or one file attachment) that the user completes in the mail program's own
// window. Every call to the mail system goes through one seam, CMailSystem, which tests
// replace: no test reaches the system's mail handler.
// The mail library stays loaded once loaded, until the process ends.
// User-interface thread only. Failures are shown to the user as the program's messages.
#pragma once

#include "framework/base/String.h"

#include <windows.h>

#include <string>

// A message as simple MAPI takes it: texts in the thread's Windows code page.
struct SMailMessage
{
    std::string noteText;
    std::string attachmentPath; // empty: no attachment
    std::string attachmentName;
};

class CMailSystem
{
public:
    virtual ~CMailSystem() = default;
    // The section "MAIL" of the user's profile has "MAPI" set and MAPI32.DLL is on the
    // search path; worked out once per process.
    virtual BOOL IsAvailable();
    // Loads MAPI32.DLL (once) and finds MAPISendMail: 0 when ready, else the id of the
    // message that says why (IDS_MAIL_CANNOT_LOAD, IDS_MAIL_DLL_INVALID).
    virtual UINT Load();
    // MAPISendMail with the mail program's dialog, owned by owner; its result code.
    virtual ULONG Send(HWND owner, const SMailMessage& message);

    static CMailSystem& Current();
    // Makes mail the one every send goes through; nullptr goes back to the system's.
    static void Install(CMailSystem* mail);
};

class CCmdUI;

BOOL IsSimpleMailAvailable();
// A mail command's state: enabled when mail is available; else its menu item goes (a button
// is disabled).
void UpdateMailCommand(CCmdUI* pCmdUI);
// The text in the given code page without best-fit mapping, "?" for what it lacks.
std::string MailTextToAnsi(const CString& text, UINT codePage = CP_ACP);
// Hands the text to the mail program as the note of a new message; FALSE after a message
// when the mail system is missing or refused it (a user abort or logon failure is quiet).
BOOL SendTextByMail(const CString& text);
// Hands a file to the mail program as the one attachment of a new message, shown under name;
// failures as for SendTextByMail. The file must stay until this returns.
BOOL SendFileByMail(const CString& path, const CString& name);
