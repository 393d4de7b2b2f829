// The seam between the language download and the network: "fetch this URL into a file".
// CWinInetFetcher is the real one (WinINet, the system's proxy settings, no cache); tests
// plug in their own that serves bytes from memory.
//
// CDownloadException carries a failure of a download in the user's words: a string id
// formatted with one text (%1), optionally followed by the system's text of an error code.
//
// Threads: a fetcher is used by one thread at a time; Cancel may be called from any thread
// and stops the running fetch (or the next one) at its next block. Failures are thrown: CDownloadException for the
// network, the server's answer, a bad URL or a body over the limit, CFileException for
// the target file, CUserException after Cancel.
#pragma once

#include "framework/base/Exception.h"

#include <atomic>

class CFile;

class CDownloadException : public CException
{
    DECLARE_DYNAMIC(CDownloadException)
public:
    CDownloadException(UINT nMessageId, const CString& strArg, DWORD dwOsError = 0);

    using CException::GetErrorMessage;
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

    UINT m_nMessageId;
    CString m_strArg;
    DWORD m_dwOsError; // a system or WinINet error code; 0 for none
};

class IUrlFetcher
{
public:
    virtual ~IUrlFetcher() = default;
    // Appends the body of an http or https URL to target; more than maxBytes is an error.
    // extraHeaders (may be null) are added to the request unless already present.
    virtual void Fetch(LPCWSTR url, LPCWSTR extraHeaders, CFile& target, ULONGLONG maxBytes) = 0;
    virtual void Cancel() = 0;
};

// An http or https URL with a host and nothing a request line could not carry
// (blanks, control characters).
bool IsFetchableUrl(LPCWSTR url);
// "http://host:port" of an URL: the part before the path; empty when it is not fetchable.
CString UrlSchemeAndHost(LPCWSTR url);

// Connecting, and each wait for the server, gives up after the time-out (30 s unless set):
// an unreachable or silent server ends the fetch with CDownloadException, never a hang.
class CWinInetFetcher : public IUrlFetcher
{
public:
    static constexpr DWORD kDefaultTimeoutMs = 30000;

    void Fetch(LPCWSTR url, LPCWSTR extraHeaders, CFile& target, ULONGLONG maxBytes) override;
    void Cancel() override { m_bCancel = true; }
    void SetTimeout(DWORD milliseconds) { m_nTimeoutMs = milliseconds; }

private:
    std::atomic<bool> m_bCancel{false};
    DWORD m_nTimeoutMs = kDefaultTimeoutMs;
};
