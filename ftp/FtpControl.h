// CFtpControl: an FTP control connection of our own, used for folder listings. The internet
// library reads a listing a byte at a time and gives no access to its own connection, so a
// link opens this second one with the same login and reads listings over passive data
// connections in large blocks (MLSD where the server offers it, else LIST; EPSV where offered,
// else PASV). The data connection always goes to the address the control connection reached:
// the address in a PASV answer is not followed (it could point anywhere).
//
// Threads: one worker at a time (the link's command lock); the cancel flag may be set from any
// thread and ends every wait within a short slice. Time-outs are the internet session's.
// Failures: Open throws CInternetException; List reports by its result with the server's
// answer or the library's text. After a failure the connection is closed; Open again to reuse.
#pragma once

#include "framework/base/String.h"
#include "framework/inet/Socket.h"
#include "ftp/FtpOperations.h"

#include <atomic>
#include <string>
#include <vector>

struct SFtpLogin;

struct SFtpReply
{
    int code = 0;  // 0: no valid answer
    CString text;  // every line of the answer, trimmed
    bool Is(int first) const { return code / 100 == first; }
};

enum class FtpOwnListing
{
    Listed,
    Failed,         // the error says why
    PassiveRefused, // the server takes neither EPSV nor PASV: list another way
};

class CFtpControl
{
public:
    CFtpControl(const std::atomic<bool>& cancel, DWORD connectTimeoutMs, DWORD receiveTimeoutMs);

    // Connects, reads the greeting, logs in, asks the server's features and sets ASCII mode.
    void Open(const SFtpLogin& login);
    bool IsOpen() const { return m_control.IsOpen(); }
    void Close() { m_control.Close(); }

    // The entries of an absolute folder path ("/" for the root).
    FtpOwnListing List(const CString& path, std::vector<SFtpEntry>& entries, CString& error);

    // Sends one command and reads its answer. Throws on a dead connection; refuses a command
    // holding a control character (a line end would smuggle a second command).
    SFtpReply Command(const CString& command);
    bool OffersMlsd() const { return m_bMlsd; }
    // The last failure was the connection going away (closed by the server, reset, "421"):
    // a fresh connection may well succeed.
    bool WasDropped() const { return m_bDropped; }

private:
    SFtpReply ReadReply();
    std::string ReadLine();
    // A passive data connection; FALSE when the server refuses both forms.
    bool OpenData(CTcpSocket& data, CString& error);
    FtpOwnListing ListOnce(const CString& path, bool mlsd, std::vector<SFtpEntry>& entries, CString& error);

    const std::atomic<bool>& m_cancel;
    DWORD m_connectTimeoutMs;
    DWORD m_receiveTimeoutMs;
    CTcpSocket m_control;
    std::string m_received; // bytes read past the last answer line
    bool m_bMlsd = false;
    bool m_bEpsv = false;
    bool m_bDropped = false;
};
