// What an internet failure means to the user: the WinINet codes sorted into the few causes a
// user can act on, and the sentences that say them with the server (and what was being
// fetched or sent) named. The exception's own text (CInternetException::GetErrorMessage)
// uses the same words without a server. Plain functions, any thread; nothing throws.
#pragma once

#include "framework/base/String.h"

class CInternetException;

enum class InternetFailure
{
    LoginRefused,   // the server refused the user name or password
    NotReachable,   // no connection could be made: name unknown, nothing listening
    ConnectionLost, // the connection broke off after it was made
    TimedOut,       // the server did not answer in time
    Other,
};

InternetFailure ClassifyInternetError(DWORD code);

// The cause in words, naming the server ("host:port"); the subject (a URL without its
// password, or empty) follows on a line of its own. For a code of no known cause, the
// system's text for it, else its number.
CString DescribeInternetFailure(DWORD code, const CString& server, const CString& subject);
// The same for a thrown failure: for no known cause, its text (the server's answer with it).
CString DescribeInternetFailure(const CInternetException& e, const CString& server, const CString& subject);

// "host:port" as the user typed it into a URL or a server's settings.
CString InternetServerName(const CString& host, unsigned port);
