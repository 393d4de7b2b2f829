// The seam through which the FTP browser lends what it holds for a server to the transfers of
// ftp URLs (open and save by URL). For the server of a URL the lender answers one of these:
// - Lent: the server's connection is open and idle. The transfer uses it (holding its command
//   lock while it sends), never closes it, and gives it back; until then the server is busy
//   (no keep-alive, no browser operation, no second loan).
// - Login: the server is known but not connected, or busy. The transfer logs in on its own
//   connection with the server's passive flag, user and password (asked for first when the
//   server prompts).
// - Unknown: no such server; an own passive connection with the URL's user and password.
// - Refused: the user cancelled the password box; nothing is transferred.
// Lent and Login loans are given back once with GiveBack; a lent connection whose transfer
// was abandoned while it still used it is given back as broken and is closed.
//
// User-interface thread only (the transfer asks before its worker starts and gives back once
// the worker let go); nothing throws.
#pragma once

#include "framework/base/String.h"

#include <memory>
#include <mutex>

class CFtpConnection;

struct FtpLoan
{
    enum class State
    {
        Unknown,
        Lent,
        Login,
        Refused,
    };
    State state = State::Unknown;
    // Lent: the open connection; the pointer keeps it (not the server's use of it) alive.
    std::shared_ptr<CFtpConnection> connection;
    // Lent: held by the transfer while it sends commands (a keep-alive in flight ends first).
    std::mutex* commandLock = nullptr;
    // Login and Unknown: the passive flag to connect with.
    BOOL passive = TRUE;
    // Login: the server's user ("" for anonymous) and password, held in memory only.
    CString user;
    CString password;
    // The lender's own mark of the server, for GiveBack.
    const void* server = nullptr;
};

// How a loan ends.
enum class FtpLoanEnd
{
    Done,        // the transfer ended: a lent connection is idle again
    Broken,      // the transfer gave up while the connection was still in use: close it
    LoginFailed, // the login with the server's user and password was refused
};

class IFtpConnectionLender
{
public:
    virtual ~IFtpConnectionLender() = default;
    // What the browser holds for the server named in url (the full URL, password and all).
    virtual FtpLoan FindConnection(const CString& url) = 0;
    // Ends a loan of FindConnection (nothing to do for Unknown and Refused); the loan is emptied.
    virtual void GiveBack(FtpLoan& loan, FtpLoanEnd end) = 0;
    // The folder the browser has selected as an ftp URL without password ("ftp://host/dir");
    // empty when none.
    virtual CString GetSelectedFolderUrl() = 0;
};

// The installed lender, or nullptr. The lender must outlive its installation.
IFtpConnectionLender* GetFtpConnectionLender();
void SetFtpConnectionLender(IFtpConnectionLender* lender);
