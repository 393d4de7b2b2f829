// The FTP browser's side of the seam with the transfers of ftp URLs
// (framework/inet/FtpConnectionLender.h): FindServerByUrl picks the server record of a URL,
// and CFtpServerLender lends what that record holds.
//
// A record matches a URL of the ftp scheme whose host is the record's address (letter case
// ignored: host names are), whose user is the record's user exactly (none for an anonymous
// record: its URLs carry no user) and whose port is the record's. Both are read through the
// system's URL parser, so that a user written with "%40" compares as the record writes it.
//
// The lender reaches the records through IFtpServerRecords (the server tree while it exists)
// and, without it, through its own store of the run's servers (FtpServerStore.h), which the
// tree shows once it is made: a server's stored password serves a URL whether or not the
// FTP pane was shown. A lent record is busy until given back: no keep-alive, no operation of
// the browser and no second loan meanwhile. User-interface thread only; nothing throws.
#pragma once

#include "framework/inet/FtpConnectionLender.h"
#include "ftp/FtpServerStore.h"

#include <vector>

class CFtpServerDlg;

// The first record that matches the URL, or nullptr.
CFtpServerDlg* FindServerByUrl(const std::vector<CFtpServerDlg*>& records, const CString& url);

// What the lender needs of the server tree.
class IFtpServerRecords
{
public:
    virtual ~IFtpServerRecords() = default;
    // Every server record, in the tree's order; none may go while it is lent (busy).
    virtual std::vector<CFtpServerDlg*> GetServerRecords() = 0;
    // The selected folder's URL ("ftp://user@host/dir"), empty when none is selected.
    virtual CString GetSelectedFolderUrl() = 0;
};

class CFtpServerLender : public IFtpConnectionLender
{
public:
    // The records to lend from (nullptr: none); they must outlive their setting.
    void SetRecords(IFtpServerRecords* records) { m_records = records; }
    IFtpServerRecords* GetRecords() const { return m_records; }
    // The servers of the run, lent from while no records are set; the tree shows them.
    CFtpServerStore& GetStore() { return m_store; }

    FtpLoan FindConnection(const CString& url) override;
    void GiveBack(FtpLoan& loan, FtpLoanEnd end) override;
    CString GetSelectedFolderUrl() override;

private:
    // The records set, else the store's.
    std::vector<CFtpServerDlg*> Records();
    // The record a loan marks, when it is still one of the records.
    CFtpServerDlg* RecordOf(const FtpLoan& loan);

    IFtpServerRecords* m_records = nullptr;
    CFtpServerStore m_store;
};
