// The framework's WinINet classes: a session, its http and ftp connections, the files they
// open, an ftp directory search and the exception every failure throws. Each object owns one
// WinINet handle and closes it once, in Close or its destructor; a connection or file made by
// another object is the caller's to delete (before the object that made it).
//
// Threads: an object is used by one thread at a time, with one exception: Close may be called
// from another thread while a call on the object (or, for the session, on anything it opened)
// blocks; WinINet then ends that call with an error, which the blocked thread sees as a
// CInternetException. Closing a session closes every handle opened through it.
//
// Failures throw CInternetException (the WinINet error code and its text); nothing else throws.
//
// Every text that goes into a command of the protocol (a user name, a password, a folder or
// file name, an http verb or object) must be IsProtocolText: one with a control character
// fails its call with ERROR_INVALID_PARAMETER (thrown, or FALSE with that last error) before
// anything is sent, since a line end in it would end the command and start another.
#pragma once

#include "framework/base/Exception.h"

#include <wininet.h>

#include <atomic>

class CInternetException : public CException
{
    DECLARE_DYNAMIC(CInternetException)
public:
    explicit CInternetException(DWORD dwError, DWORD_PTR dwContext = 1) : m_dwError(dwError), m_dwContext(dwContext) {}

    using CException::GetErrorMessage;
    // The cause in words (InternetFailure.h), else the system's text for the code, else its
    // number; for an extended error, the server's last answer too.
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

    DWORD m_dwError;
    DWORD_PTR m_dwContext;
    CString m_strServerText; // the server's answer to an ftp command that failed, if any
};

// A control character: C0 (U+0000-U+001F, CR and LF among them), DEL or C1 (U+0080-U+009F).
constexpr bool IsControlCharacter(wchar_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}
// Whether the text may go into a command of the protocol: it holds no control character.
// Null and empty texts may. The counted form looks at every unit, a NUL being one of them.
bool IsProtocolText(LPCWSTR text);
bool IsProtocolText(const CString& text);

// Throws CInternetException for dwError (0: GetLastError()).
[[noreturn]] void AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError = 0);

// One WinINet handle, closable once from any thread.
class CInternetHandleOwner
{
public:
    CInternetHandleOwner() = default;
    explicit CInternetHandleOwner(HINTERNET h) : m_h(h) {}
    virtual ~CInternetHandleOwner() { Close(); }
    CInternetHandleOwner(const CInternetHandleOwner&) = delete;
    CInternetHandleOwner& operator=(const CInternetHandleOwner&) = delete;

    virtual void Close();
    operator HINTERNET() const { return m_h.load(); }
    BOOL IsOpen() const { return m_h.load() != nullptr; }

protected:
    std::atomic<HINTERNET> m_h{nullptr};
};

class CFtpConnection;
class CHttpConnection;
class CHttpFile;

class CInternetSession : public CInternetHandleOwner
{
public:
    // Opens the session at once (throws when WinINet refuses).
    explicit CInternetSession(LPCTSTR pstrAgent = nullptr, DWORD_PTR dwContext = 1,
                              DWORD dwAccessType = INTERNET_OPEN_TYPE_PRECONFIG, LPCTSTR pstrProxyName = nullptr,
                              LPCTSTR pstrProxyBypass = nullptr, DWORD dwFlags = 0);

    // A numeric option (INTERNET_OPTION_CONNECT_TIMEOUT, ..._RECEIVE_TIMEOUT, ..._SEND_TIMEOUT).
    BOOL SetOption(DWORD dwOption, DWORD dwValue);
    BOOL QueryOption(DWORD dwOption, DWORD& dwValue) const;
    // Sets the connect, receive and send time-outs together, for the session and for every
    // connection and request opened through it afterwards.
    void SetTimeouts(DWORD dwMilliseconds);
    // Gives a handle opened through the session the time-outs of SetTimeouts (when set).
    void ApplyTimeouts(HINTERNET h) const;

    // Logs in; a new connection the caller deletes. Empty user and password: anonymous.
    CFtpConnection* GetFtpConnection(LPCTSTR pstrServer, LPCTSTR pstrUserName = nullptr, LPCTSTR pstrPassword = nullptr,
                                     INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER, BOOL bPassive = TRUE);
    CHttpConnection* GetHttpConnection(LPCTSTR pstrServer, DWORD dwFlags, INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER,
                                       LPCTSTR pstrUserName = nullptr, LPCTSTR pstrPassword = nullptr);
    DWORD_PTR GetContext() const { return m_dwContext; }

private:
    DWORD_PTR m_dwContext;
    DWORD m_dwTimeoutMs = 0; // 0: WinINet's own
};

class CInternetConnection : public CInternetHandleOwner
{
public:
    CInternetConnection(CInternetSession& session, HINTERNET h, LPCTSTR pstrServer, INTERNET_PORT nPort);
    CInternetSession& GetSession() const { return m_session; }
    const CString& GetServerName() const { return m_strServer; }
    INTERNET_PORT GetPort() const { return m_nPort; }

protected:
    CInternetSession& m_session;
    CString m_strServer;
    INTERNET_PORT m_nPort;
};

// A remote file open for reading or writing (an ftp file or the body of an http answer).
class CInternetFile : public CInternetHandleOwner
{
public:
    CInternetFile(HINTERNET h, LPCTSTR pstrName, DWORD_PTR dwContext) : CInternetHandleOwner(h), m_strName(pstrName), m_dwContext(dwContext) {}
    // Bytes read (0 at the end). A read may wait until it has all nCount bytes.
    UINT Read(void* lpBuf, UINT nCount);
    // Bytes the connection already holds for Read; 0 when it holds none or cannot tell.
    DWORD GetBytesAvailable();
    void Write(const void* lpBuf, UINT nCount);
    const CString& GetFileName() const { return m_strName; }

protected:
    CString m_strName;
    DWORD_PTR m_dwContext;
};

class CHttpFile : public CInternetFile
{
public:
    using CInternetFile::CInternetFile;
    // Adds headers ("Name: value\r\n"...) to the request before SendRequest.
    BOOL AddRequestHeaders(LPCTSTR pstrHeaders, DWORD dwFlags = HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    void SendRequest(LPCTSTR pstrHeaders = nullptr);
    // The answer's status code (200, 404...).
    DWORD QueryStatusCode();
    // A header of the answer (HTTP_QUERY_CONTENT_LENGTH...); FALSE when the answer has none.
    BOOL QueryInfo(DWORD dwInfoLevel, CString& value);
    // The content length; FALSE when the answer names none.
    BOOL QueryContentLength(ULONGLONG& length);
};

class CHttpConnection : public CInternetConnection
{
public:
    using CInternetConnection::CInternetConnection;
    // A GET request (or another verb), not yet sent; add INTERNET_FLAG_SECURE for https.
    CHttpFile* OpenRequest(LPCTSTR pstrVerb, LPCTSTR pstrObjectName, DWORD dwFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE);
};

class CFtpConnection : public CInternetConnection
{
public:
    CFtpConnection(CInternetSession& session, HINTERNET h, LPCTSTR pstrServer, INTERNET_PORT nPort, BOOL bPassive)
        : CInternetConnection(session, h, pstrServer, nPort), m_bPassive(bPassive) {}

    BOOL IsPassive() const { return m_bPassive; }
    BOOL SetCurrentDirectory(LPCTSTR pstrDirName);
    BOOL GetCurrentDirectory(CString& strDirName);
    // A remote file for GENERIC_READ or GENERIC_WRITE, binary by default; the caller deletes it.
    CInternetFile* OpenFile(LPCTSTR pstrFileName, DWORD dwAccess = GENERIC_READ,
                            DWORD dwFlags = FTP_TRANSFER_TYPE_BINARY);
    BOOL Rename(LPCTSTR pstrExisting, LPCTSTR pstrNew);
    BOOL Remove(LPCTSTR pstrFileName);
    BOOL CreateDirectory(LPCTSTR pstrDirName);
    BOOL RemoveDirectory(LPCTSTR pstrDirName);
    // One command that answers without data ("NOOP"); FALSE when it fails.
    BOOL Command(LPCTSTR pstrCommand);

private:
    BOOL m_bPassive;
};

// The entries of a remote folder: FindFile, then FindNextFile while it answers TRUE (one
// search per connection at a time, as the protocol allows).
class CFtpFileFind : public CInternetHandleOwner
{
public:
    explicit CFtpFileFind(CFtpConnection& connection) : m_connection(connection) {}
    // FALSE when nothing matches (or the folder cannot be listed).
    BOOL FindFile(LPCTSTR pstrName = nullptr, DWORD dwFlags = INTERNET_FLAG_RELOAD);
    // Moves to the next match: TRUE while there is one more after it.
    BOOL FindNextFile();
    CString GetFileName() const { return m_found.cFileName; }
    ULONGLONG GetLength() const { return (ULONGLONG(m_found.nFileSizeHigh) << 32) | m_found.nFileSizeLow; }
    BOOL IsDirectory() const { return (m_found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    FILETIME GetLastWriteTime() const { return m_found.ftLastWriteTime; }

private:
    CFtpConnection& m_connection;
    WIN32_FIND_DATAW m_next = {};
    WIN32_FIND_DATAW m_found = {};
    BOOL m_bHasNext = FALSE;
};

// Service kinds AfxParseURL reports (the framework's numbers).
enum : DWORD
{
    AFX_INET_SERVICE_FTP = 1,
    AFX_INET_SERVICE_HTTP = 3,
    AFX_INET_SERVICE_HTTPS = 0x1001 + 7,
    AFX_INET_SERVICE_UNK = 0x1000,
};

// Splits an ftp, http or https URL through the system's parser. FALSE for other text (never
// handed to the parser) or a URL it refuses; the object is "/" when the URL names none.
BOOL AfxParseURL(LPCTSTR pstrURL, DWORD& dwServiceType, CString& strServer, CString& strObject, INTERNET_PORT& nPort);
// The same with the user name and password; dwFlags are InternetCrackUrl's (ICU_NO_ENCODE...).
// The user name and password come back unescaped (EscapeUrlLogin's %XX of UTF-8 bytes read
// back) unless the flags ask the system's parser to decode; an escape that gives no UTF-8
// text leaves that part as it stands in the URL.
BOOL AfxParseURLEx(LPCTSTR pstrURL, DWORD& dwServiceType, CString& strServer, CString& strObject, INTERNET_PORT& nPort,
                   CString& strUsername, CString& strPassword, DWORD dwFlags = 0);
// A user name or password made fit for the login part of a URL ("ftp://user:password@host"):
// every character but the letters and digits of ASCII and "-._~" goes as %XX of its UTF-8
// bytes, so that "/", "@", ":", "#", "?" or "%" in it cannot end the login early.
CString EscapeUrlLogin(const CString& text);
