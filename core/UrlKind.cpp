/*
 * Sorts an address by its leading scheme and finds the part that names login, host and port. Both
 * public functions rest on SchemeLength, so they agree on what a URL is.
 */
#include "core/UrlKind.h"

#include <cwchar>

namespace
{
// The length of the scheme with its "://" when text begins with one the program speaks.
int SchemeLength(LPCWSTR text, UrlKind& kind)
{
    static const struct
    {
        const wchar_t* prefix;
        UrlKind kind;
    } kSchemes[] = {
        {L"ftp://", UrlKind::Ftp},
        {L"http://", UrlKind::Http},
        {L"https://", UrlKind::Http},
    };
    kind = UrlKind::Local;
    if (!text)
        return 0;
    for (const auto& scheme : kSchemes)
    {
        const size_t length = wcslen(scheme.prefix);
        if (_wcsnicmp(text, scheme.prefix, length) == 0)
        {
            kind = scheme.kind;
            return static_cast<int>(length);
        }
    }
    return 0;
}
}

UrlKind GetUrlKind(LPCWSTR text)
{
    UrlKind kind;
    SchemeLength(text, kind);
    return kind;
}

BOOL FindUrlAuthority(const CString& url, int& start, int& end)
{
    UrlKind kind;
    start = SchemeLength(url.GetString(), kind);
    if (kind == UrlKind::Local)
        return FALSE;
    end = url.Find(L'/', start);
    if (end < 0)
        end = url.GetLength();
    return TRUE;
}
