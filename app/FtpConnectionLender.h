// The seam through which the FTP browser lends its open connections to the URL transfers.
// For the server of a URL it answers one of three things: it holds an idle connection to that
// server (lent: the transfer uses it and never closes it), it holds one that is busy (the
// transfer opens its own with the browser's passive setting), or it knows no such server.
// Until the browser installs a lender, every transfer opens its own passive connection.
// User-interface thread only (the transfer asks before its worker starts); nothing throws.
#pragma once

#include "framework/base/String.h"

class CFtpConnection;

struct FtpLoan
{
    enum class State
    {
        Unknown, // no such server: a connection of the transfer's own, passive
        Lent,    // connection is open and idle: use it, never close it
        Busy,    // the server is known but its connection is in use: own connection, passive as given
    };
    State state = State::Unknown;
    CFtpConnection* connection = nullptr; // Lent only
    BOOL passive = TRUE;
};

class IFtpConnectionLender
{
public:
    virtual ~IFtpConnectionLender() = default;
    // What the browser holds for the server named in url (the full URL, password and all).
    virtual FtpLoan FindConnection(const CString& url) = 0;
    // The folder the browser has selected as an ftp URL without password ("ftp://host/dir");
    // empty when none.
    virtual CString GetSelectedFolderUrl() = 0;
};

// The installed lender, or nullptr. The lender must outlive its installation.
IFtpConnectionLender* GetFtpConnectionLender();
void SetFtpConnectionLender(IFtpConnectionLender* lender);
