/*
 * Checks a link's URL and passes it to one program-wide opener, which SetHtmlUrlOpener swaps.
 */
#include "htmltext/HtmlUrlOpener.h"

#include <shellapi.h>

#include <cwctype>
#include <utility>

namespace
{
void ShellOpen(const CString& url, int show)
{
    ::ShellExecuteW(nullptr, L"open", url, nullptr, nullptr, show);
}

HtmlUrlOpener& CurrentOpener()
{
    static HtmlUrlOpener opener = ShellOpen;
    return opener;
}

bool StartsWithNoCase(const CString& text, const wchar_t* prefix)
{
    const int length = static_cast<int>(wcslen(prefix));
    return text.GetLength() > length && text.Left(length).CompareNoCase(prefix) == 0;
}
}

HtmlUrlOpener SetHtmlUrlOpener(HtmlUrlOpener opener)
{
    HtmlUrlOpener previous = std::move(CurrentOpener());
    // The move above leaves the stored function unspecified, so it is assigned in either case.
    CurrentOpener() = opener ? std::move(opener) : HtmlUrlOpener(ShellOpen);
    return previous;
}

bool IsOpenableLinkUrl(const CString& url)
{
    if (!StartsWithNoCase(url, L"http://") && !StartsWithNoCase(url, L"https://") && !StartsWithNoCase(url, L"mailto:"))
        return false;
    for (int i = 0; i < url.GetLength(); ++i)
        if (url[i] <= L' ' || std::iswspace(url[i]) || std::iswcntrl(url[i]))
            return false;
    return true;
}

bool OpenLinkUrl(const CString& url, int show)
{
    if (!IsOpenableLinkUrl(url))
        return false;
    // A copy, so an opener that calls SetHtmlUrlOpener does not destroy the function that is
    // running.
    const HtmlUrlOpener opener = CurrentOpener();
    opener(url, show);
    return true;
}
