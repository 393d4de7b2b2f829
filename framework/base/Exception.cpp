/*
 * Supplies the message text of the framework's exceptions and the helpers that throw them. Each
 * GetErrorMessage override picks a resource string and hands it to CopyMessage, which applies one
 * set of buffer rules; the overload without arguments goes through the virtual one, and
 * ReportError builds on that. For files, OsErrorToException first reduces a Win32 code to a cause,
 * and the cause later selects the string.
 */
#include "framework/base/Exception.h"

#include "framework/base/Resources.h"
#include "framework/res/FrameworkRes.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

namespace
{
// The result says whether there is any text, not whether it fitted, so a null or zero-size buffer
// turns the call into a pure query.
BOOL CopyMessage(const CString& text, LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0)
        return !text.IsEmpty();
    // lstrcpynW counts the terminator in its limit: with nMaxError 5 the text "Access" arrives as
    // "Acce".
    lstrcpynW(lpszError, text, static_cast<int>(nMaxError));
    return !text.IsEmpty();
}
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    return CopyMessage(CString(), lpszError, nMaxError, pnHelpContext);
}

CString CException::GetErrorMessage() const
{
    wchar_t buffer[1024];
    buffer[0] = 0;
    // A virtual call, so the text of the derived class lands here, cut to 1023 characters.
    GetErrorMessage(buffer, _countof(buffer));
    return buffer;
}

int CException::ReportError(UINT nType, UINT nMessageId) const
{
    CString text = GetErrorMessage();
    // Classes without an override, such as CUserException, have no text and end up here;
    // nMessageId 0 selects the generic string.
    if (text.IsEmpty())
        AfxLoadString(nMessageId ? nMessageId : AFX_IDP_NO_ERROR_AVAILABLE, text);
    return AfxMessageBox(text, nType);
}

BOOL CMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    return CopyMessage(CString(MAKEINTRESOURCEW(AFX_IDP_FAILED_MEMORY_ALLOC)), lpszError, nMaxError, pnHelpContext);
}

BOOL CInvalidArgException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    return CopyMessage(CString(MAKEINTRESOURCEW(AFX_IDP_INVALID_ARG)), lpszError, nMaxError, pnHelpContext);
}

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName)
{
}

int CFileException::OsErrorToException(LONG lOsError)
{
    // Several codes share one cause, so the exception also keeps the exact code in m_lOsError. A
    // code not listed becomes genericException.
    switch (lOsError)
    {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_CANNOT_MAKE: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_NO_MORE_FILES: return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_GEN_FAILURE:
    case ERROR_NOT_READY: return hardIO;
    case ERROR_SHARING_VIOLATION:
    case ERROR_SHARING_BUFFER_EXCEEDED: return sharingViolation;
    case ERROR_LOCK_VIOLATION:
    case ERROR_LOCK_FAILED:
    case ERROR_DRIVE_LOCKED: return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return genericException;
    }
}

void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName)
{
    throw CFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    // The constructor stores any cause and m_cause is public, so a value outside the enum is
    // replaced before it serves as a resource offset.
    int cause = (m_cause >= none && m_cause <= endOfFile) ? m_cause : genericException;
    // The string ids must run in the order of the enum: fileNotFound is 2 and loads
    // AFX_IDP_FILE_NONE + 2.
    CString format(MAKEINTRESOURCEW(AFX_IDP_FILE_NONE + cause));
    CString name = m_strFileName.IsEmpty() ? CString(MAKEINTRESOURCEW(AFX_IDS_UNNAMED_FILE)) : m_strFileName;
    CString text = format;
    text.Replace(L"%1", name);
    return CopyMessage(text, lpszError, nMaxError, pnHelpContext);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    throw CFileException(cause, lOsError, lpszFileName);
}

void AfxThrowMemoryException()
{
    throw CMemoryException();
}

void AfxThrowUserException()
{
    throw CUserException();
}

void AfxThrowInvalidArgException()
{
    throw CInvalidArgException();
}

void AfxThrowNotSupportedException()
{
    throw CNotSupportedException();
}
