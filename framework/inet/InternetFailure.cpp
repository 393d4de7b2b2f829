/*
 * Turns a WinINet error code, or a caught CInternetException, into a sentence for the user. The
 * code is first sorted into an InternetFailure, which picks a string resource; Describe then fills
 * in the server and the error's own text and adds the subject. Both DescribeInternetFailure
 * overloads end in Describe, so a code and an exception with the same cause read alike. No state
 * is kept between calls.
 */
#include "framework/inet/InternetFailure.h"

#include "framework/base/Resources.h"
#include "framework/inet/Internet.h"
#include "framework/res/InternetRes.h"

namespace
{
UINT ServerTextId(InternetFailure failure)
{
    switch (failure)
    {
    case InternetFailure::LoginRefused: return AFX_IDP_INET_SERVER_LOGIN_REFUSED;
    case InternetFailure::NotReachable: return AFX_IDP_INET_SERVER_NOT_REACHABLE;
    case InternetFailure::ConnectionLost: return AFX_IDP_INET_SERVER_CONNECTION_LOST;
    case InternetFailure::TimedOut: return AFX_IDP_INET_SERVER_TIMED_OUT;
    case InternetFailure::Other: break;
    }
    // Reached for Other and for a value outside the enumeration, so there is always a text to
    // load.
    return AFX_IDP_INET_SERVER_OTHER;
}

CString Describe(InternetFailure failure, const CString& otherText, const CString& server, const CString& subject)
{
    CString format;
    AfxLoadString(ServerTextId(failure), format);
    CString text;
    // Both arguments go to whichever text was loaded, server first, so a resource string must take
    // them in that order.
    text.Format(format, server.GetString(), otherText.GetString());
    if (!subject.IsEmpty())
        text += L"\n" + subject;
    return text;
}
} // namespace

InternetFailure ClassifyInternetError(DWORD code)
{
    switch (code)
    {
    case ERROR_INTERNET_INCORRECT_USER_NAME:
    case ERROR_INTERNET_INCORRECT_PASSWORD:
    case ERROR_INTERNET_LOGIN_FAILURE:
        return InternetFailure::LoginRefused;
    case ERROR_INTERNET_NAME_NOT_RESOLVED:
    case ERROR_INTERNET_CANNOT_CONNECT:
    case ERROR_INTERNET_DISCONNECTED:
        return InternetFailure::NotReachable;
    case ERROR_INTERNET_CONNECTION_ABORTED:
    case ERROR_INTERNET_CONNECTION_RESET:
    case ERROR_FTP_DROPPED:
    // A command on a control connection the server has closed finds it still "busy".
    case ERROR_FTP_TRANSFER_IN_PROGRESS:
        return InternetFailure::ConnectionLost;
    case ERROR_INTERNET_TIMEOUT:
        return InternetFailure::TimedOut;
    default:
        return InternetFailure::Other;
    }
}

CString DescribeInternetFailure(DWORD code, const CString& server, const CString& subject)
{
    // The exception is built only to ask for its message; nothing is thrown.
    return Describe(ClassifyInternetError(code), CInternetException(code).GetErrorMessage(), server, subject);
}

CString DescribeInternetFailure(const CInternetException& e, const CString& server, const CString& subject)
{
    return Describe(ClassifyInternetError(e.m_dwError), e.GetErrorMessage(), server, subject);
}

CString InternetServerName(const CString& host, unsigned port)
{
    CString name;
    // Host "files" and port 21 give "files:21".
    name.Format(L"%s:%u", host.GetString(), port);
    return name;
}
