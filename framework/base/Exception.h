// The framework's exceptions. They are thrown by value and caught by reference
// (catch (CFileException& e)); all derive from CException, which derives from
// std::exception so that a catch-all at a window-procedure boundary sees them too.
// GetErrorMessage gives the user-readable text; ReportError shows it in a message box.
#pragma once

#include "framework/base/Object.h"
#include "framework/base/String.h"

#include <exception>

class CException : public CObject, public std::exception
{
    DECLARE_DYNAMIC(CException)
public:
    // Writes the text into the buffer (truncated to nMaxError-1 characters); FALSE when the
    // exception has no text. pnHelpContext, when given, receives 0.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;
    CString GetErrorMessage() const;
    // Shows the text in a message box of type nType; nMessageId is shown when there is no text.
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageId = 0) const;
    // Exceptions are values; Delete is kept so that handler code reads the usual way.
    void Delete() noexcept {}
    const char* what() const noexcept override { return GetRuntimeClass()->m_lpszClassName; }
};

class CMemoryException : public CException
{
    DECLARE_DYNAMIC(CMemoryException)
public:
    using CException::GetErrorMessage;
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
};

// A user-cancelled operation: the user has already been told (or chose to stop); no message.
class CUserException : public CException
{
    DECLARE_DYNAMIC(CUserException)
};

class CInvalidArgException : public CException
{
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    using CException::GetErrorMessage;
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
};

class CNotSupportedException : public CException
{
    DECLARE_DYNAMIC(CNotSupportedException)
};

class CFileException : public CException
{
    DECLARE_DYNAMIC(CFileException)
public:
    enum
    {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);

    // The cause that best describes a Win32 error code (GetLastError()).
    static int OsErrorToException(LONG lOsError);
    [[noreturn]] static void ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);

    using CException::GetErrorMessage;
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowNotSupportedException();

// A message box with the program's title (string AFX_IDS_APP_TITLE) over the active window.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIdHelp = 0);
int AfxMessageBox(UINT nIdPrompt, UINT nType = MB_OK, UINT nIdHelp = (UINT)-1);
