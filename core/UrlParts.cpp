#include "core/UrlParts.h"

#include "core/UrlKind.h"
#include "framework/inet/Internet.h"

BOOL CrackUrl(LPCWSTR url, CUrlParts& parts)
{
    // The system's parser sees only the schemes the program speaks: it can fault on other
    // text (a document path among it).
    if (GetUrlKind(url) == UrlKind::Local)
        return FALSE;
    DWORD service = 0;
    CString host, object;
    INTERNET_PORT port = 0;
    if (!AfxParseURL(url, service, host, object, port))
        return FALSE;
    switch (service)
    {
    case AFX_INET_SERVICE_FTP: parts.nScheme = INTERNET_SCHEME_FTP; break;
    case AFX_INET_SERVICE_HTTP: parts.nScheme = INTERNET_SCHEME_HTTP; break;
    case AFX_INET_SERVICE_HTTPS: parts.nScheme = INTERNET_SCHEME_HTTPS; break;
    default: return FALSE;
    }
    parts.strHost = host;
    parts.nPort = port;
    // The parser names "/" for a URL without a path; here that stays empty.
    int start = 0, end = 0;
    const CString text(url);
    parts.strObject = FindUrlAuthority(text, start, end) && end == text.GetLength() && object == L"/" ? CString() : object;
    return TRUE;
}

CString RemoveUrlPassword(const CString& url)
{
    int start = 0, end = 0;
    if (!FindUrlAuthority(url, start, end))
        return url;
    // The login ends at the last "@" before the path: a password may hold "@", "#" or "?"
    // (the system's parser reads "pw#x" from "user:pw#x@host/path?q"). The user name ends at
    // the first colon.
    const CString authority = url.Mid(start, end - start);
    const int at = authority.ReverseFind(L'@');
    if (at < 0)
        return url;
    const int colon = authority.Left(at).Find(L':');
    if (colon < 0)
        return url;
    return url.Left(start + colon) + url.Mid(start + at);
}
