/*
 * Matches an ftp URL to a server record and lends that record's open connection, or its login when
 * no idle connection is there. FindConnection fills a loan and GiveBack settles it; between the
 * two, only a lent connection keeps its record busy, a login loan does not. Records come from the
 * tree when it is set and otherwise from the store, and a loan's record is looked up again by
 * address before it is touched.
 */
#include "ftp/FtpServerLender.h"

#include "framework/inet/Internet.h"
#include "ftp/FtpLink.h"
#include "ftp/FtpServerDlg.h"

#include <algorithm>

namespace
{
// The parts of a URL that name an ftp account; FALSE for anything else.
struct SFtpAccount
{
    CString host;
    CString user;
    CString password;
    INTERNET_PORT port = 0;
};

// The path part goes into object and is dropped. The account may be partly filled when the answer
// is FALSE, so callers use it only after a TRUE or for a URL already parsed once.
BOOL ParseFtpAccount(const CString& url, SFtpAccount& account)
{
    DWORD service = 0;
    CString object;
    return AfxParseURLEx(url, service, account.host, object, account.port, account.user, account.password,
                         ICU_NO_ENCODE)
           && service == AFX_INET_SERVICE_FTP;
}
} // namespace

CFtpServerDlg* FindServerByUrl(const std::vector<CFtpServerDlg*>& records, const CString& url)
{
    SFtpAccount wanted;
    if (!ParseFtpAccount(url, wanted))
        return nullptr;
    for (CFtpServerDlg* record : records)
    {
        SFtpAccount own;
        if (record && ParseFtpAccount(record->GetUrl(CString()), own) && own.host.CompareNoCase(wanted.host) == 0
            && own.user == wanted.user && own.port == wanted.port)
            return record;
    }
    return nullptr;
}

FtpLoan CFtpServerLender::FindConnection(const CString& url)
{
    FtpLoan loan;
    CFtpServerDlg* record = FindServerByUrl(Records(), url);
    if (!record)
        return loan;
    // A connected record that is busy is not refused: it falls through to the login branch, and
    // the transfer opens a connection of its own.
    if (record->IsConnected() && !record->IsBusy())
    {
        const std::shared_ptr<CFtpLink> link = record->GetLink();
        loan.state = FtpLoan::State::Lent;
        // This pointer shares ownership of the whole link while pointing at its connection, so the
        // link outlives a Disconnect of the record for as long as the loan's reference is held.
        loan.connection = std::shared_ptr<CFtpConnection>(link, &link->Connection());
        loan.commandLock = &link->CommandLock();
        loan.passive = link->IsPassive();
        loan.server = record;
        record->SetBusy(TRUE);
        return loan;
    }
    // A password the URL carries was just given by the user: it goes before the record's.
    SFtpAccount account;
    ParseFtpAccount(url, account);
    // The order matters: with a password in the URL, EnsurePassword is not called at all.
    if (account.password.IsEmpty() && !record->EnsurePassword())
    {
        loan.state = FtpLoan::State::Refused;
        return loan;
    }
    const SFtpLogin login = record->GetLogin();
    loan.state = FtpLoan::State::Login;
    loan.passive = login.passive;
    loan.user = login.user;
    loan.password = account.password.IsEmpty() ? login.password : account.password;
    loan.server = record;
    return loan;
}

void CFtpServerLender::GiveBack(FtpLoan& loan, FtpLoanEnd end)
{
    if (CFtpServerDlg* record = RecordOf(loan))
    {
        if (loan.state == FtpLoan::State::Lent)
        {
            // A connection left in the middle of a command is of no more use: the record lets
            // it go (the transfer's own reference keeps its objects until it ends).
            if (end == FtpLoanEnd::Broken && record->GetConnection() == loan.connection.get())
                record->Disconnect();
            record->SetBusy(FALSE);
        }
        else if (loan.state == FtpLoan::State::Login && end == FtpLoanEnd::LoginFailed)
            record->LoginFailed();
    }
    // Cleared even when the record is gone, which also releases the loan's reference to the link.
    loan = FtpLoan();
}

CString CFtpServerLender::GetSelectedFolderUrl()
{
    return m_records ? m_records->GetSelectedFolderUrl() : CString();
}

std::vector<CFtpServerDlg*> CFtpServerLender::Records()
{
    if (m_records)
        return m_records->GetServerRecords();
    std::vector<CFtpServerDlg*> records;
    for (const std::shared_ptr<CFtpServerDlg>& record : m_store.GetRecords())
        records.push_back(record.get());
    return records;
}

CFtpServerDlg* CFtpServerLender::RecordOf(const FtpLoan& loan)
{
    if (!loan.server)
        return nullptr;
    // Only addresses are compared, because loan.server may point to a record deleted during the
    // loan and must not be dereferenced before it is found here.
    const std::vector<CFtpServerDlg*> records = Records();
    const auto found = std::find(records.begin(), records.end(), loan.server);
    return found == records.end() ? nullptr : *found;
}
