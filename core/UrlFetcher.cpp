#include "core/UrlFetcher.h"

#include "core/LocString.h"
#include "core/SystemErrorText.h"
#include "core/UrlKind.h"
#include "core/UrlParts.h"
#include "framework/base/File.h"
#include "framework/base/Handle.h"
#include "core/res/CoreRes.h"

#include <wininet.h>

IMPLEMENT_DYNAMIC(CDownloadException, CException)

namespace
{
struct InternetHandleTraits
{
    static HINTERNET Invalid() noexcept { return nullptr; }
    static void Close(HINTERNET h) noexcept { ::InternetCloseHandle(h); }
};
using CInternetHandle = CUniqueHandle<HINTERNET, InternetHandleTraits>;

[[noreturn]] void ThrowLastInternetError(LPCWSTR url)
{
    throw CDownloadException(IDS_LANGDL_CONNECTION_FAILED, url, ::GetLastError());
}
}

CDownloadException::CDownloadException(UINT nMessageId, const CString& strArg, DWORD dwOsError)
    : m_nMessageId(nMessageId), m_strArg(strArg), m_dwOsError(dwOsError)
{
}

BOOL CDownloadException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    CString text;
    CString format = LoadStringById(m_nMessageId);
    if (!format.IsEmpty())
        text.FormatMessage(static_cast<LPCWSTR>(format), static_cast<LPCWSTR>(m_strArg));
    if (m_dwOsError)
        text += L"\n\n" + SystemErrorText(m_dwOsError);
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError && nMaxError)
        lstrcpynW(lpszError, text, static_cast<int>(nMaxError));
    return !text.IsEmpty();
}

bool IsFetchableUrl(LPCWSTR url)
{
    return !UrlSchemeAndHost(url).IsEmpty();
}

CString UrlSchemeAndHost(LPCWSTR url)
{
    if (!url)
        return CString();
    CString text(url);
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] <= L' ' || text[i] == 0x7F)
            return CString();
    int start = 0, end = 0;
    if (GetUrlKind(text) != UrlKind::Http || !FindUrlAuthority(text, start, end))
        return CString();
    CString host = text.Mid(start, end - start);
    // A host, not user information or a back door into another scheme.
    if (host.IsEmpty() || host.FindOneOf(L"@\\?#") >= 0 || host[0] == L':')
        return CString();
    return text.Left(end);
}

void CWinInetFetcher::Fetch(LPCWSTR url, LPCWSTR extraHeaders, CFile& target, ULONGLONG maxBytes)
{
    if (!IsFetchableUrl(url))
        throw CDownloadException(IDS_LANGDL_BAD_URL, url);
    if (m_bCancel.exchange(false))
        AfxThrowUserException();

    CUrlParts parts;
    if (!CrackUrl(url, parts))
        throw CDownloadException(IDS_LANGDL_BAD_URL, url);
    bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    CString object = parts.strObject;
    if (object.IsEmpty())
        object = L"/";

    CInternetHandle session(::InternetOpenW(L"Quilvern", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session)
        ThrowLastInternetError(url);
    CInternetHandle connection(::InternetConnectW(session.Get(), parts.strHost, parts.nPort, nullptr, nullptr,
                                                  INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection)
        ThrowLastInternetError(url);
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_CACHE_WRITE;
    if (secure)
        flags |= INTERNET_FLAG_SECURE;
    CInternetHandle request(::HttpOpenRequestW(connection.Get(), L"GET", object, nullptr, nullptr, nullptr, flags, 0));
    if (!request)
        ThrowLastInternetError(url);
    if (extraHeaders && *extraHeaders)
        ::HttpAddRequestHeadersW(request.Get(), extraHeaders, static_cast<DWORD>(-1),
                                 HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    if (!::HttpSendRequestW(request.Get(), nullptr, 0, nullptr, 0))
        ThrowLastInternetError(url);

    // An error page is not a language list or a pack.
    DWORD status = 0;
    DWORD size = sizeof(status);
    if (!::HttpQueryInfoW(request.Get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        ThrowLastInternetError(url);
    if (status < 200 || status > 299)
    {
        CString arg;
        arg.Format(L"%s (%lu)", url, status);
        throw CDownloadException(IDS_LANGDL_SERVER_REFUSED, arg);
    }

    BYTE block[4096];
    ULONGLONG total = 0;
    for (;;)
    {
        if (m_bCancel.exchange(false))
            AfxThrowUserException();
        DWORD read = 0;
        if (!::InternetReadFile(request.Get(), block, sizeof(block), &read))
            ThrowLastInternetError(url);
        if (read == 0)
            break;
        total += read;
        if (total > maxBytes)
            throw CDownloadException(IDS_LANGDL_TOO_LARGE, url);
        target.Write(block, read);
    }
}
