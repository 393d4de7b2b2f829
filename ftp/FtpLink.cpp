/*
 * Logs in to an FTP server through an internet session and lists folders over a second control
 * connection that uses the same login. Create makes the session, and Login waits on the network
 * without a lock, then stores its connection under m_stateLock. Close sets m_bClosed under that
 * lock, so a connection is either closed there or found by Login to have come too late. The same
 * flag is the cancel flag of the listing connection. Listing depends on a successful Login, which
 * stores the login and the passive mode.
 */
#include "ftp/FtpLink.h"

#include "core/LocString.h"
#include "framework/inet/Internet.h"
#include "framework/inet/InternetFailure.h"
#include "ftp/FtpControl.h"
#include "ftp/FtpServerDlg.h"

#include "res/FtpRes.h"

namespace
{
// When the session names no time-out of its own.
constexpr DWORD kDefaultTimeoutMs = 60000;

// The texts of a login that go into commands (the user, the password, the folders below the
// initial one): a line end in one would end its command and send another.
bool IsPlainLogin(const SFtpLogin& login)
{
    return IsProtocolText(login.user) && IsProtocolText(login.password) && IsProtocolText(login.initFolder);
}

// A failed query, 0 and 0xFFFFFFFF all give kDefaultTimeoutMs, so the listing connection is never
// handed an unlimited wait.
DWORD SessionTimeout(const CInternetSession& session, DWORD option)
{
    DWORD value = 0;
    return session.QueryOption(option, value) && value && value != 0xFFFFFFFF ? value : kDefaultTimeoutMs;
}
} // namespace

CFtpLink::~CFtpLink()
{
    Close();
}

std::shared_ptr<CFtpLink> CFtpLink::Create(CString& error)
{
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<CFtpLink> link(new CFtpLink);
    try
    {
        link->m_session = std::make_unique<CInternetSession>();
        return link;
    }
    catch (CInternetException& e)
    {
        error = e.GetErrorMessage();
    }
    return nullptr;
}

BOOL CFtpLink::Login(const SFtpLogin& login, CString& error)
{
    if (!IsPlainLogin(login))
    {
        error = LoadStringById(IDS_FTP_CONTROL_CHARACTER);
        return FALSE;
    }
    try
    {
        // m_stateLock is not held during this wait: Close needs it before it can close the session
        // and so end the login.
        std::unique_ptr<CFtpConnection> connection(
            m_session->GetFtpConnection(login.address, login.user, login.password, login.port, login.passive));
        {
            std::lock_guard<std::mutex> lock(m_stateLock);
            // Close may have run during the login, when m_connection was still empty and it had
            // nothing to close. The exception is caught below and becomes the error text.
            if (m_bClosed)
            {
                connection->Close();
                AfxThrowInternetException(m_session->GetContext(), ERROR_INTERNET_OPERATION_CANCELLED);
            }
            m_connection = std::move(connection);
        }
        CString folder;
        if (!m_connection->GetCurrentDirectory(folder))
            folder = L"/";
        CString init = login.initFolder;
        m_strCurrentFolder = CFtpServerDlg::JoinCurrentFolder(folder, init);
        m_bPassive = login.passive;
        m_login = login;
        return TRUE;
    }
    catch (CInternetException& e)
    {
        error = DescribeInternetFailure(e, InternetServerName(login.address, login.port), CString());
    }
    return FALSE;
}

std::shared_ptr<CFtpLink> CFtpLink::Open(const SFtpLogin& login, CString& error)
{
    std::shared_ptr<CFtpLink> link = Create(error);
    return link && link->Login(login, error) ? link : nullptr;
}

void CFtpLink::Close()
{
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        // The exchange lets one call through, so the destructor may follow an explicit Close.
        if (m_bClosed.exchange(true))
            return;
        if (m_connection)
            m_connection->Close();
    }
    // Closing the session ends a login that is still waiting.
    if (m_session)
        m_session->Close();
}

FtpOwnListing CFtpLink::ListWithOwnConnection(const CString& path, std::vector<SFtpEntry>& entries, CString& error)
{
    if (!m_bPassive || m_bOwnListingRefused || !m_session)
        return FtpOwnListing::PassiveRefused;
    if (!m_listing)
        m_listing = std::make_unique<CFtpControl>(m_bClosed, SessionTimeout(*m_session, INTERNET_OPTION_CONNECT_TIMEOUT),
                                                  SessionTimeout(*m_session, INTERNET_OPTION_RECEIVE_TIMEOUT));
    // At most two rounds: a reused connection that was dropped is closed by then, so the second
    // round opens a new one, reused is false and its result is returned.
    for (int attempt = 0;; ++attempt)
    {
        const bool reused = m_listing->IsOpen();
        if (!reused)
        {
            try
            {
                m_listing->Open(m_login);
            }
            catch (CInternetException& e)
            {
                // A failure caused by Close says nothing about the server, so the refusal is not
                // recorded and no other way of listing is suggested.
                if (m_bClosed)
                {
                    error = e.GetErrorMessage();
                    return FtpOwnListing::Failed;
                }
                // A server that takes one connection per user: the library's road.
                m_bOwnListingRefused = true;
                return FtpOwnListing::PassiveRefused;
            }
        }
        const FtpOwnListing result = m_listing->List(path, entries, error);
        if (result == FtpOwnListing::PassiveRefused)
        {
            // Remembered for the life of the link, so later listings skip the attempt.
            m_bOwnListingRefused = true;
            m_listing->Close();
        }
        // A connection that sat idle may have been dropped by the server: one fresh try.
        if (result == FtpOwnListing::Failed && reused && attempt == 0 && m_listing->WasDropped() && !m_bClosed)
            continue;
        return result;
    }
}
