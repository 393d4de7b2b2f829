#include "app/UrlService.h"

#include <wininet.h>

int GetUrlServiceType(LPCWSTR text)
{
    if (!text || !*text)
        return PathLocal;
    URL_COMPONENTSW parts = {sizeof(parts)};
    parts.dwSchemeLength = 1; // only the scheme number is wanted
    if (!::InternetCrackUrlW(text, 0, 0, &parts))
        return PathLocal;
    switch (parts.nScheme)
    {
    case INTERNET_SCHEME_FTP: return PathFtp;
    case INTERNET_SCHEME_HTTP: return PathHttp;
    default: return PathLocal;
    }
}
