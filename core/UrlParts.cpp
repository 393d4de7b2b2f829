#include "core/UrlParts.h"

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
    if (!url || !::InternetCrackUrlW(url, 0, 0, &components))
        return FALSE;
    parts.nScheme = components.nScheme;
    parts.strHost = host;
    parts.nPort = components.nPort;
    parts.strObject = CString(path) + extra;
    return TRUE;
}

CString RemoveUrlPassword(const CString& url)
{
    const int schemeEnd = url.Find(L"://");
    if (schemeEnd <= 0)
        return url;
    const CString scheme = url.Left(schemeEnd);
    if (scheme.CompareNoCase(L"http") != 0 && scheme.CompareNoCase(L"https") != 0 && scheme.CompareNoCase(L"ftp") != 0)
        return url;
    const int authorityStart = schemeEnd + 3;
    int authorityEnd = url.GetLength();
    for (int i = authorityStart; i < url.GetLength(); ++i)
    {
        if (url[i] == L'/' || url[i] == L'?' || url[i] == L'#')
        {
            authorityEnd = i;
            break;
        }
    }
    // A password may hold "@" itself: the user part ends at the last one.
    const CString authority = url.Mid(authorityStart, authorityEnd - authorityStart);
    const int at = authority.ReverseFind(L'@');
    if (at < 0)
        return url;
    const int colon = authority.Left(at).Find(L':');
    if (colon < 0)
        return url;
    return url.Left(authorityStart + colon) + url.Mid(authorityStart + at);
}
