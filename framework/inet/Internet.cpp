#include "framework/inet/Internet.h"

#include "framework/base/Resources.h"
#include "framework/inet/InternetFailure.h"
#include "framework/res/InternetRes.h"

#include <initializer_list>
#include <string>

IMPLEMENT_DYNAMIC(CInternetException, CException)

bool IsProtocolText(LPCWSTR text)
{
    for (; text && *text; ++text)
        if (IsControlCharacter(*text))
            return false;
    return true;
}

bool IsProtocolText(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (IsControlCharacter(text[i]))
            return false;
    return true;
}

namespace
{
// Texts that go into a command of the protocol: each must be plain (IsProtocolText). A
// refused one fails the call the way the system fails a bad parameter.
bool RefuseCommandText(std::initializer_list<LPCWSTR> texts)
{
    for (LPCWSTR text : texts)
    {
        if (!IsProtocolText(text))
        {
            ::SetLastError(ERROR_INVALID_PARAMETER);
            return true;
        }
    }
    return false;
}

void CheckCommandText(std::initializer_list<LPCWSTR> texts, DWORD_PTR context)
{
    if (RefuseCommandText(texts))
        AfxThrowInternetException(context, ERROR_INVALID_PARAMETER);
}

HINTERNET CheckHandle(HINTERNET h, DWORD_PTR context)
{
    if (!h)
        AfxThrowInternetException(context);
    return h;
}

void CheckResult(BOOL ok, DWORD_PTR context)
{
    if (!ok)
        AfxThrowInternetException(context);
}

// The server's last answer on this thread (the text of an ftp command that failed).
CString LastResponseText()
{
    DWORD code = 0, length = 0;
    ::InternetGetLastResponseInfoW(&code, nullptr, &length);
    if (length == 0)
        return CString();
    CString text;
    ++length;
    if (!::InternetGetLastResponseInfoW(&code, text.GetBuffer(static_cast<int>(length)), &length))
        length = 0;
    text.ReleaseBuffer(static_cast<int>(length));
    text.Trim();
    return text;
}

bool HasScheme(const CString& url, LPCWSTR scheme)
{
    const int length = lstrlenW(scheme);
    return url.GetLength() > length && url.Left(length).CompareNoCase(scheme) == 0;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The %XX escapes of a URL's login part read back as UTF-8; a "%" without two hexadecimal
// digits stays. Bytes that are no UTF-8 text give the part back as it was.
CString UnescapeUrlLogin(const CString& text)
{
    if (text.Find(L'%') < 0)
        return text;
    const CStringA utf8 = AfxWideToCodePage(text.GetString(), text.GetLength(), CP_UTF8);
    std::string bytes;
    for (int i = 0; i < utf8.GetLength(); ++i)
    {
        if (utf8[i] == '%' && i + 2 < utf8.GetLength() && HexDigit(utf8[i + 1]) >= 0 && HexDigit(utf8[i + 2]) >= 0)
        {
            const char byte = static_cast<char>(HexDigit(utf8[i + 1]) * 16 + HexDigit(utf8[i + 2]));
            if (byte == 0)
                return text; // no login holds a null character
            bytes += byte;
            i += 2;
        }
        else
            bytes += utf8[i];
    }
    const int chars = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                            nullptr, 0);
    if (chars <= 0)
        return text;
    CString decoded;
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                          decoded.GetBuffer(chars), chars);
    decoded.ReleaseBuffer(chars);
    return decoded;
}
}

CString EscapeUrlLogin(const CString& text)
{
    const CStringA utf8 = AfxWideToCodePage(text.GetString(), text.GetLength(), CP_UTF8);
    CString escaped;
    for (int i = 0; i < utf8.GetLength(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain)
            escaped += static_cast<wchar_t>(c);
        else
            escaped.AppendFormat(L"%%%02X", c);
    }
    return escaped;
}

namespace
{
CString SystemText(DWORD code)
{
    CString text;
    LPWSTR buffer = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS;
    // WinINet's codes have their texts in its own module; the system's in the system.
    DWORD length = ::FormatMessageW(flags | FORMAT_MESSAGE_FROM_HMODULE, ::GetModuleHandleW(L"wininet.dll"), code, 0,
                                    reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    if (length == 0)
        length = ::FormatMessageW(flags | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0,
                                  reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    if (length && buffer)
        text = buffer;
    if (buffer)
        ::LocalFree(buffer);
    text.Trim();
    return text;
}
} // namespace

// --- CInternetException

BOOL CInternetException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    CString text;
    // The causes a user can act on read the same whatever the system has for their codes.
    switch (ClassifyInternetError(m_dwError))
    {
    case InternetFailure::LoginRefused: AfxLoadString(AFX_IDP_INET_LOGIN_REFUSED, text); break;
    case InternetFailure::NotReachable: AfxLoadString(AFX_IDP_INET_NOT_REACHABLE, text); break;
    case InternetFailure::ConnectionLost: AfxLoadString(AFX_IDP_INET_CONNECTION_LOST, text); break;
    case InternetFailure::TimedOut: AfxLoadString(AFX_IDP_INET_TIMED_OUT, text); break;
    case InternetFailure::Other: text = SystemText(m_dwError); break;
    }
    if (text.IsEmpty())
    {
        CString format;
        AfxLoadString(AFX_IDP_INET_OTHER, format);
        text.Format(format, m_dwError);
    }
    if (!m_strServerText.IsEmpty())
        text += L"\n" + m_strServerText;
    if (lpszError && nMaxError)
        lstrcpynW(lpszError, text, static_cast<int>(nMaxError));
    return TRUE;
}

void AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError)
{
    if (dwError == 0)
        dwError = ::GetLastError();
    CInternetException error(dwError, dwContext);
    if (dwError == ERROR_INTERNET_EXTENDED_ERROR)
        error.m_strServerText = LastResponseText();
    throw error;
}

// --- handles

void CInternetHandleOwner::Close()
{
    if (HINTERNET h = m_h.exchange(nullptr))
        ::InternetCloseHandle(h);
}

// --- CInternetSession

CInternetSession::CInternetSession(LPCTSTR pstrAgent, DWORD_PTR dwContext, DWORD dwAccessType, LPCTSTR pstrProxyName,
                                   LPCTSTR pstrProxyBypass, DWORD dwFlags)
    : m_dwContext(dwContext)
{
    m_h = CheckHandle(::InternetOpenW(pstrAgent ? pstrAgent : L"", dwAccessType, pstrProxyName, pstrProxyBypass, dwFlags),
                      dwContext);
}

BOOL CInternetSession::SetOption(DWORD dwOption, DWORD dwValue)
{
    return ::InternetSetOptionW(*this, dwOption, &dwValue, sizeof(dwValue));
}

BOOL CInternetSession::QueryOption(DWORD dwOption, DWORD& dwValue) const
{
    DWORD size = sizeof(dwValue);
    return ::InternetQueryOptionW(*this, dwOption, &dwValue, &size);
}

void CInternetSession::SetTimeouts(DWORD dwMilliseconds)
{
    m_dwTimeoutMs = dwMilliseconds;
    ApplyTimeouts(*this);
}

void CInternetSession::ApplyTimeouts(HINTERNET h) const
{
    if (!m_dwTimeoutMs || !h)
        return;
    // Connections and requests do not all take the session's values: each gets its own.
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                         INTERNET_OPTION_DATA_RECEIVE_TIMEOUT, INTERNET_OPTION_DATA_SEND_TIMEOUT})
    {
        DWORD value = m_dwTimeoutMs;
        ::InternetSetOptionW(h, option, &value, sizeof(value));
    }
}

CFtpConnection* CInternetSession::GetFtpConnection(LPCTSTR pstrServer, LPCTSTR pstrUserName, LPCTSTR pstrPassword,
                                                   INTERNET_PORT nPort, BOOL bPassive)
{
    const LPCWSTR user = pstrUserName && *pstrUserName ? pstrUserName : nullptr;
    const LPCWSTR password = user && pstrPassword ? pstrPassword : nullptr;
    CheckCommandText({user, password}, m_dwContext);
    HINTERNET h = CheckHandle(::InternetConnectW(*this, pstrServer, nPort, user, password, INTERNET_SERVICE_FTP,
                                                 bPassive ? INTERNET_FLAG_PASSIVE : 0, m_dwContext),
                              m_dwContext);
    ApplyTimeouts(h);
    return new CFtpConnection(*this, h, pstrServer, nPort, bPassive);
}

CHttpConnection* CInternetSession::GetHttpConnection(LPCTSTR pstrServer, DWORD dwFlags, INTERNET_PORT nPort,
                                                     LPCTSTR pstrUserName, LPCTSTR pstrPassword)
{
    HINTERNET h = CheckHandle(::InternetConnectW(*this, pstrServer, nPort, pstrUserName, pstrPassword,
                                                 INTERNET_SERVICE_HTTP, dwFlags, m_dwContext),
                              m_dwContext);
    ApplyTimeouts(h);
    return new CHttpConnection(*this, h, pstrServer, nPort);
}

// --- connections

CInternetConnection::CInternetConnection(CInternetSession& session, HINTERNET h, LPCTSTR pstrServer, INTERNET_PORT nPort)
    : CInternetHandleOwner(h), m_session(session), m_strServer(pstrServer), m_nPort(nPort)
{
}

CHttpFile* CHttpConnection::OpenRequest(LPCTSTR pstrVerb, LPCTSTR pstrObjectName, DWORD dwFlags)
{
    const DWORD_PTR context = m_session.GetContext();
    CheckCommandText({pstrVerb, pstrObjectName}, context);
    HINTERNET h = CheckHandle(::HttpOpenRequestW(*this, pstrVerb ? pstrVerb : L"GET", pstrObjectName, nullptr, nullptr,
                                                 nullptr, dwFlags, context),
                              context);
    m_session.ApplyTimeouts(h);
    return new CHttpFile(h, pstrObjectName, context);
}

BOOL CFtpConnection::SetCurrentDirectory(LPCTSTR pstrDirName)
{
    if (RefuseCommandText({pstrDirName}))
        return FALSE;
    return ::FtpSetCurrentDirectoryW(*this, pstrDirName);
}

BOOL CFtpConnection::GetCurrentDirectory(CString& strDirName)
{
    DWORD length = MAX_PATH * 4;
    const BOOL ok = ::FtpGetCurrentDirectoryW(*this, strDirName.GetBuffer(static_cast<int>(length)), &length);
    strDirName.ReleaseBuffer(ok ? static_cast<int>(length) : 0);
    return ok;
}

CInternetFile* CFtpConnection::OpenFile(LPCTSTR pstrFileName, DWORD dwAccess, DWORD dwFlags)
{
    const DWORD_PTR context = m_session.GetContext();
    CheckCommandText({pstrFileName}, context);
    HINTERNET h = CheckHandle(::FtpOpenFileW(*this, pstrFileName, dwAccess, dwFlags, context), context);
    return new CInternetFile(h, pstrFileName, context);
}

BOOL CFtpConnection::Rename(LPCTSTR pstrExisting, LPCTSTR pstrNew)
{
    if (RefuseCommandText({pstrExisting, pstrNew}))
        return FALSE;
    return ::FtpRenameFileW(*this, pstrExisting, pstrNew);
}

BOOL CFtpConnection::Remove(LPCTSTR pstrFileName)
{
    if (RefuseCommandText({pstrFileName}))
        return FALSE;
    return ::FtpDeleteFileW(*this, pstrFileName);
}

BOOL CFtpConnection::CreateDirectory(LPCTSTR pstrDirName)
{
    if (RefuseCommandText({pstrDirName}))
        return FALSE;
    return ::FtpCreateDirectoryW(*this, pstrDirName);
}

BOOL CFtpConnection::RemoveDirectory(LPCTSTR pstrDirName)
{
    if (RefuseCommandText({pstrDirName}))
        return FALSE;
    return ::FtpRemoveDirectoryW(*this, pstrDirName);
}

BOOL CFtpConnection::Command(LPCTSTR pstrCommand)
{
    if (RefuseCommandText({pstrCommand}))
        return FALSE;
    HINTERNET data = nullptr;
    const BOOL ok = ::FtpCommandW(*this, FALSE, FTP_TRANSFER_TYPE_BINARY, pstrCommand, m_session.GetContext(), &data);
    if (data)
        ::InternetCloseHandle(data);
    return ok;
}

// --- files

UINT CInternetFile::Read(void* lpBuf, UINT nCount)
{
    DWORD read = 0;
    CheckResult(::InternetReadFile(*this, lpBuf, nCount, &read), m_dwContext);
    return read;
}

DWORD CInternetFile::GetBytesAvailable()
{
    DWORD available = 0;
    return ::InternetQueryDataAvailable(*this, &available, 0, 0) ? available : 0;
}

void CInternetFile::Write(const void* lpBuf, UINT nCount)
{
    const BYTE* next = static_cast<const BYTE*>(lpBuf);
    while (nCount > 0)
    {
        DWORD written = 0;
        CheckResult(::InternetWriteFile(*this, next, nCount, &written), m_dwContext);
        if (written == 0)
            AfxThrowInternetException(m_dwContext, ERROR_INTERNET_CONNECTION_ABORTED);
        next += written;
        nCount -= written;
    }
}

BOOL CHttpFile::AddRequestHeaders(LPCTSTR pstrHeaders, DWORD dwFlags)
{
    return ::HttpAddRequestHeadersW(*this, pstrHeaders, static_cast<DWORD>(-1), dwFlags);
}

void CHttpFile::SendRequest(LPCTSTR pstrHeaders)
{
    CheckResult(::HttpSendRequestW(*this, pstrHeaders, pstrHeaders ? static_cast<DWORD>(-1) : 0, nullptr, 0),
                m_dwContext);
}

DWORD CHttpFile::QueryStatusCode()
{
    DWORD status = 0, size = sizeof(status);
    CheckResult(::HttpQueryInfoW(*this, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr),
                m_dwContext);
    return status;
}

BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, CString& value)
{
    DWORD size = 0;
    ::HttpQueryInfoW(*this, dwInfoLevel, nullptr, &size, nullptr);
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0)
        return FALSE;
    const int chars = static_cast<int>(size / sizeof(wchar_t)) + 1;
    const BOOL ok = ::HttpQueryInfoW(*this, dwInfoLevel, value.GetBuffer(chars), &size, nullptr);
    value.ReleaseBuffer(ok ? static_cast<int>(size / sizeof(wchar_t)) : 0);
    return ok;
}

BOOL CHttpFile::QueryContentLength(ULONGLONG& length)
{
    CString text;
    if (!QueryInfo(HTTP_QUERY_CONTENT_LENGTH, text))
        return FALSE;
    text.Trim();
    if (text.IsEmpty() || text.SpanIncluding(L"0123456789").GetLength() != text.GetLength() || text.GetLength() > 19)
        return FALSE;
    length = _wcstoui64(text, nullptr, 10);
    return TRUE;
}

// --- CFtpFileFind

BOOL CFtpFileFind::FindFile(LPCTSTR pstrName, DWORD dwFlags)
{
    Close();
    m_bHasNext = FALSE;
    if (RefuseCommandText({pstrName}))
        return FALSE;
    HINTERNET h = ::FtpFindFirstFileW(m_connection, pstrName, &m_next, dwFlags, m_connection.GetSession().GetContext());
    if (!h)
        return FALSE;
    m_h = h;
    m_bHasNext = TRUE;
    return TRUE;
}

BOOL CFtpFileFind::FindNextFile()
{
    if (!m_bHasNext)
        return FALSE;
    m_found = m_next;
    m_bHasNext = ::InternetFindNextFileW(*this, &m_next);
    return m_bHasNext;
}

// --- URL parsing

BOOL AfxParseURLEx(LPCTSTR pstrURL, DWORD& dwServiceType, CString& strServer, CString& strObject, INTERNET_PORT& nPort,
                   CString& strUsername, CString& strPassword, DWORD dwFlags)
{
    dwServiceType = AFX_INET_SERVICE_UNK;
    const CString url(pstrURL ? pstrURL : L"");
    // The system's parser only ever sees the schemes this knows: it can fault on other text.
    if (!HasScheme(url, L"ftp://") && !HasScheme(url, L"http://") && !HasScheme(url, L"https://"))
        return FALSE;
    URL_COMPONENTSW parts = {};
    parts.dwStructSize = sizeof(parts);
    const int length = url.GetLength() + 1;
    CString host, path, extra, user, password;
    parts.lpszHostName = host.GetBuffer(length);
    parts.dwHostNameLength = static_cast<DWORD>(length);
    parts.lpszUrlPath = path.GetBuffer(length);
    parts.dwUrlPathLength = static_cast<DWORD>(length);
    parts.lpszExtraInfo = extra.GetBuffer(length);
    parts.dwExtraInfoLength = static_cast<DWORD>(length);
    parts.lpszUserName = user.GetBuffer(length);
    parts.dwUserNameLength = static_cast<DWORD>(length);
    parts.lpszPassword = password.GetBuffer(length);
    parts.dwPasswordLength = static_cast<DWORD>(length);
    const BOOL ok = ::InternetCrackUrlW(url, 0, dwFlags, &parts);
    host.ReleaseBuffer(ok ? static_cast<int>(parts.dwHostNameLength) : 0);
    path.ReleaseBuffer(ok ? static_cast<int>(parts.dwUrlPathLength) : 0);
    extra.ReleaseBuffer(ok ? static_cast<int>(parts.dwExtraInfoLength) : 0);
    user.ReleaseBuffer(ok ? static_cast<int>(parts.dwUserNameLength) : 0);
    password.ReleaseBuffer(ok ? static_cast<int>(parts.dwPasswordLength) : 0);
    if (!ok)
        return FALSE;
    switch (parts.nScheme)
    {
    case INTERNET_SCHEME_FTP: dwServiceType = AFX_INET_SERVICE_FTP; break;
    case INTERNET_SCHEME_HTTP: dwServiceType = AFX_INET_SERVICE_HTTP; break;
    case INTERNET_SCHEME_HTTPS: dwServiceType = AFX_INET_SERVICE_HTTPS; break;
    default: return FALSE;
    }
    strServer = host;
    strObject = path + extra;
    if (strObject.IsEmpty())
        strObject = L"/";
    nPort = parts.nPort;
    const bool decoded = (dwFlags & ICU_DECODE) != 0;
    strUsername = decoded ? user : UnescapeUrlLogin(user);
    strPassword = decoded ? password : UnescapeUrlLogin(password);
    return TRUE;
}

BOOL AfxParseURL(LPCTSTR pstrURL, DWORD& dwServiceType, CString& strServer, CString& strObject, INTERNET_PORT& nPort)
{
    CString user, password;
    return AfxParseURLEx(pstrURL, dwServiceType, strServer, strObject, nPort, user, password, 0);
}
