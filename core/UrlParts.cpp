#include "core/UrlParts.h"

#include "core/UrlKind.h"

#include <wininet.h>

BOOL CrackUrl(LPCWSTR url, CUrlParts& parts)
{
    wchar_t host[INTERNET_MAX_HOST_NAME_LENGTH + 1] = {};
    wchar_t path[INTERNET_MAX_PATH_LENGTH + 1] = {};
    wchar_t extra[INTERNET_MAX_PATH_LENGTH + 1] = {};
    URL_COMPONENTSW components = {};
    components.dwStructSize = sizeof(components);
    components.lpszHostName = host;
    components.dwHostNameLength = _countof(host);
    components.lpszUrlPath = path;
    components.dwUrlPathLength = _countof(path);
    components.lpszExtraInfo = extra;
    components.dwExtraInfoLength = _countof(extra);
    // The system's parser sees only the schemes the program speaks: it can fault on other
    // text (a document path among it).
    if (GetUrlKind(url) == UrlKind::Local || !::InternetCrackUrlW(url, 0, 0, &components))
        return FALSE;
    parts.nScheme = components.nScheme;
    parts.strHost = host;
    parts.nPort = components.nPort;
    parts.strObject = CString(path) + extra;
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
