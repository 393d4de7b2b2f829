#include "ftp/FtpLink.h"

#include "framework/inet/Internet.h"
#include "ftp/FtpServerDlg.h"

CFtpLink::~CFtpLink()
{
    Close();
}

std::shared_ptr<CFtpLink> CFtpLink::Create(CString& error)
{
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
    try
    {
        std::unique_ptr<CFtpConnection> connection(
            m_session->GetFtpConnection(login.address, login.user, login.password, login.port, login.passive));
        {
            std::lock_guard<std::mutex> lock(m_stateLock);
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
        return TRUE;
    }
    catch (CInternetException& e)
    {
        error = e.GetErrorMessage();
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
        if (m_bClosed.exchange(true))
            return;
        if (m_connection)
            m_connection->Close();
    }
    // Closing the session ends a login that is still waiting.
    if (m_session)
        m_session->Close();
}
