/*
 * Downloads the body of an http or https URL into an open file through WinINet, and turns failures
 * into exceptions that can word themselves for the user. The URL helpers judge the text first, so
 * Fetch connects only for an address they accept; it then sends one GET and copies the answer
 * block by block. The cancel flag is shared between threads and cleared by the check that sees it.
 */
#include "core/UrlFetcher.h"

#include "core/LocString.h"
#include "core/SystemErrorText.h"
#include "core/UrlKind.h"
#include "core/UrlParts.h"
#include "framework/base/File.h"
#include "framework/inet/Internet.h"
#include "core/res/CoreRes.h"

#include <memory>

IMPLEMENT_DYNAMIC(CDownloadException, CException)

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
    // CrackUrl leaves the object empty for a URL without a path, but the request line needs one.
    CString object = parts.strObject;
    if (object.IsEmpty())
        object = L"/";

    try
    {
        // Session, connection and request are destroyed in reverse order, also on a throw, so each
        // closes before the one it was opened from.
        CInternetSession session(L"Quilvern", 0, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        session.SetTimeouts(m_nTimeoutMs);
        std::unique_ptr<CHttpConnection> connection(session.GetHttpConnection(parts.strHost, 0, parts.nPort));
        DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_CACHE_WRITE;
        if (secure)
            flags |= INTERNET_FLAG_SECURE;
        std::unique_ptr<CHttpFile> request(connection->OpenRequest(L"GET", object, flags));
        if (extraHeaders && *extraHeaders)
            request->AddRequestHeaders(extraHeaders, HTTP_ADDREQ_FLAG_ADD_IF_NEW);
        request->SendRequest();

        // An error page is not a language list or a pack.
        const DWORD status = request->QueryStatusCode();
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
            const UINT read = request->Read(block, sizeof(block));
            if (read == 0)
                break;
            total += read;
            // Tested before the write, so the block that crosses the limit stays out of the file.
            // With a limit of 5000 and full blocks, 4096 bytes are written and the second block,
            // at 8192, throws.
            if (total > maxBytes)
                throw CDownloadException(IDS_LANGDL_TOO_LARGE, url);
            target.Write(block, read);
        }
    }
    catch (const CInternetException& e)
    {
        // Only WinINet failures are reworded; a refusal, a cancel or a file error passes through
        // as thrown.
        throw CDownloadException(IDS_LANGDL_CONNECTION_FAILED, url, e.m_dwError);
    }
}
