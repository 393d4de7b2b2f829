// CFtpServerStore: the FTP servers of a run, one record each (FtpServerDlg.h), read from the
// subkeys of the key "FTP" below the settings key the first time they are asked for. The FTP
// pane's server tree shows these records and the transfers of ftp URLs log in with them
// (FtpServerLender.h): a server's protected password is read, or a prompting server's
// password asked for, once in a run, whichever needs it first, and whether or not the pane
// has been shown.
//
// The store shares its records; a record it lets go lives on while a call still holds it.
// User-interface thread only; nothing throws (a server that cannot be read keeps the
// defaults of a new record, as Load leaves them).
#pragma once

#include <memory>
#include <vector>

class CFtpServerDlg;

class CFtpServerStore
{
public:
    CFtpServerStore();
    ~CFtpServerStore();
    CFtpServerStore(const CFtpServerStore&) = delete;
    CFtpServerStore& operator=(const CFtpServerStore&) = delete;

    // Every server in the registry's order, then those added in this run.
    const std::vector<std::shared_ptr<CFtpServerDlg>>& GetRecords();
    // A server the user has just added (and saved); it stands for its registry key from now on.
    void Add(std::shared_ptr<CFtpServerDlg> record);
    // A server the user has deleted.
    void Remove(const CFtpServerDlg* record);
    // Lets every record go: the next GetRecords reads the registry again.
    void Forget();

private:
    bool m_bRead = false;
    std::vector<std::shared_ptr<CFtpServerDlg>> m_records;
};
