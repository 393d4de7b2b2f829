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
