// Simple mail: whether a mail program offers simple MAPI, and sending a text as the note of
// a new message that the user completes in the mail program's own window.
// The mail library stays loaded once loaded, until the process ends.
// User-interface thread only. Failures are shown to the user as the program's messages.
#pragma once

#include "framework/base/String.h"

#include <string>

// The section "MAIL" of the user's profile has "MAPI" set and MAPI32.DLL is on the search
// path; worked out once per process.
BOOL IsSimpleMailAvailable();
// The text in the active code page without best-fit mapping, "?" for what it lacks.
std::string MailTextToAnsi(const CString& text);
// Hands the text to the mail program as the note of a new message; FALSE after a message
// when the mail system is missing or refused it (a user abort or logon failure is quiet).
BOOL SendTextByMail(const CString& text);
