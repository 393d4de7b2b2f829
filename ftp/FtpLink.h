// CFtpLink: one logged-in FTP connection with an internet session of its own, shared (by
// std::shared_ptr) between the server record that holds it and the worker that uses it.
// Whoever holds a reference keeps the objects alive; Close, from any thread, closes the
// session and so every handle opened through it: a call blocked on it ends with an error
// where the system allows (a login does; under Wine a listing of the library waits for the
// server), and the link's own listing connection sees it within a moment. Closing one link
// cuts no other, since no two share a session.
//
// Open blocks on the network and is for workers; the rest is cheap. Failures of Open give
// the internet library's text; nothing throws out of Open.
#pragma once

#include "framework/base/String.h"

#include <wininet.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CFtpConnection;
class CFtpControl;
class CInternetSession;
enum class FtpOwnListing;
struct SFtpEntry;

// What a login needs, copied for the worker so that it reads nothing of the record.
struct SFtpLogin
{
    CString address;
    INTERNET_PORT port = 21;
    CString user;     // empty: anonymous
    CString password; // held in memory only
    BOOL passive = FALSE;
    CString initFolder; // "/" separators
};

class CFtpLink
{
public:
    ~CFtpLink();
    CFtpLink(const CFtpLink&) = delete;
    CFtpLink& operator=(const CFtpLink&) = delete;

    // A link with its session open, not logged in yet; nullptr with the error's text.
    static std::shared_ptr<CFtpLink> Create(CString& error);
    // Logs in and reads the login folder; FALSE with the error's text (also after Close). A
    // login whose user, password or initial folder holds a control character is refused
    // before anything is sent.
    BOOL Login(const SFtpLogin& login, CString& error);
    // Create and Login.
    static std::shared_ptr<CFtpLink> Open(const SFtpLogin& login, CString& error);

    // After a successful Login only.
    CFtpConnection& Connection() const { return *m_connection; }
    // The login folder with the initial folder below it, "/" separators and a final "/".
    const CString& GetCurrentFolder() const { return m_strCurrentFolder; }
    BOOL IsPassive() const { return m_bPassive; }
    // Lists an absolute folder over the link's own listing connection (FtpControl.h), opened
    // on first use with the same login and the session's time-outs, opened again once when the
    // server dropped it. PassiveRefused when that road is closed for this link: an active-mode
    // login, a server that refuses passive mode, or a second connection or login. Workers
    // only, holding the command lock.
    FtpOwnListing ListWithOwnConnection(const CString& path, std::vector<SFtpEntry>& entries, CString& error);

    // Held by a worker while it sends commands: one command at a time on the connection.
    std::mutex& CommandLock() { return m_commandLock; }
    // Any thread, any number of times.
    void Close();
    bool IsClosed() const { return m_bClosed.load(); }

private:
    CFtpLink() = default;

    std::unique_ptr<CInternetSession> m_session;  // set by Create, never replaced
    std::unique_ptr<CFtpConnection> m_connection; // set by Login under m_stateLock; destroyed first
    std::unique_ptr<CFtpControl> m_listing;       // the worker's only
    bool m_bOwnListingRefused = false;
    SFtpLogin m_login;
    std::mutex m_stateLock;
    CString m_strCurrentFolder;
    BOOL m_bPassive = FALSE;
    std::atomic<bool> m_bClosed{false};
    std::mutex m_commandLock;
};
