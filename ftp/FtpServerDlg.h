// CFtpServerDlg: one FTP server of the browser. It is at once the record of the server (its
// values in the registry key "FTP\<name>" below the settings key, its password, its open
// connection and the folder that connection stands in) and its "FTP Server" dialog (221,
// FtpServerDlgWindow.cpp).
//
// Passwords: held in plain only in memory. Stored protected for the current Windows user
// (FtpPasswordStore.h); an old enciphered "Password" is taken over on Load when the per-user
// legacy key is set, else it counts as unknown and is asked for at connection, like the
// password of a record that prompts. A password that was asked for is forgotten again when
// the login fails. No password goes into a URL, a message, a caption or a log.
//
// Connection: a CFtpLink (an internet session of its own per record, so that closing one
// record's cuts no other) that a worker opens and the record adopts. The record is for the
// user-interface thread only: workers get copies (GetLogin) and the link, never the record.
// Connect is the blocking form for callers that may wait.
//
// Failures: Load leaves missing values at their defaults; Save reports by its result;
// Connect gives the internet library's error text; nothing throws out of the record.
#pragma once

#include "controls/Icon.h"
#include "core/LocDialogs.h"
#include "editor/dialogs/DialogButtons.h"
#include "framework/base/String.h"
#include "framework/controls/Controls.h"
#include "ftp/FtpLink.h"

#include <memory>

class CFtpConnection;

class CFtpServerDlg : public CLocDialog
{
    DECLARE_DYNAMIC(CFtpServerDlg)
    DECLARE_MESSAGE_MAP()
public:
    explicit CFtpServerDlg(CWnd* pParent = nullptr);
    ~CFtpServerDlg() override;

    static constexpr int kDefaultPort = 21;

    // --- the stored record
    // "<settings key>\FTP": the key whose subkeys are the servers.
    static CString ServersKeyPath();
    // Reads the key of that name; a missing key leaves the record as it is.
    void Load(const CString& name);
    // Writes the record under m_strName (the protected password, or none; never an old
    // "Password"). FALSE when the registry refuses a value or the password cannot be protected.
    [[nodiscard]] BOOL Save();
    // 0 when this record may take the name, else the id of the message that refuses it: empty,
    // holding "\", or the name of another server.
    UINT CheckName(const CString& name) const;
    // The name of the key the record was loaded from or last saved to; empty for a new one.
    const CString& GetStoredName() const { return m_strStoredName; }

    // --- the password
    // TRUE when a password is known or none is needed; otherwise asks for it ("Enter
    // password:") and FALSE when the user cancels.
    BOOL EnsurePassword();
    // The record must ask for its password before connecting.
    BOOL NeedsPassword() const;
    const CString& GetPassword() const { return m_strPassword; }
    void SetPassword(const CString& password) { m_strPassword = password; }

    // After a successful Connect on the user-interface thread: a password typed in place of a
    // stored one that could not be read is stored protected. FALSE when the registry refuses.
    BOOL StoreTypedPassword();

    // --- the connection
    // What a login needs, for a worker: no user and no password for anonymous records.
    SFtpLogin GetLogin() const;
    // Takes a link a worker opened for this record (closing one held before) and sets the
    // current folder from it.
    void AdoptLink(std::shared_ptr<CFtpLink> link);
    // A login failed: a password that was asked for is forgotten, to be asked again.
    void LoginFailed();
    // Logs in on the calling thread (AdoptLink or LoginFailed); FALSE with the error's text.
    BOOL Connect(CString& error);
    // Closes the link; the record is not connected and its current folder empty. A worker
    // still using the link sees its calls fail and lets it go.
    void Disconnect();
    BOOL IsConnected() const;
    std::shared_ptr<CFtpLink> GetLink() const { return m_link; }
    CFtpConnection* GetConnection() const;
    // A worker runs an operation of this record: no keep-alive, no lending, no second one.
    BOOL IsBusy() const { return m_bBusy; }
    void SetBusy(BOOL bBusy) { m_bBusy = bBusy; }
    // The folder on the server the record stands for: absolute, "/" separators and a
    // trailing "/"; empty while not connected.
    CString GetCurrentFolder() const;
    // The login folder the server reported with the initial folder below it (separators
    // made "/", which initFolder keeps), ending in "/".
    static CString JoinCurrentFolder(const CString& loginFolder, CString& initFolder);
    // "ftp://user@host:port/path" (the user left out for anonymous records, "@" in it as
    // "%40", unsafe characters of the path escaped); never the password.
    CString GetUrl(const CString& path) const;

    // --- the values the dialog edits
    CString m_strName;
    CString m_strAddress;
    int m_nPort = kDefaultPort;
    CString m_strUserName;
    CString m_strInitFolder;
    BOOL m_bAnonymous = FALSE;
    BOOL m_bPassive = FALSE;
    BOOL m_bPromptPassword = FALSE;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    void OnAnonymous();
    void OnPrompt();
    void OnNamesChanged();
    void ApplyEnabling();
    void TakeOverLegacyPassword(class CRegKeyEx& key);

    CString m_strPassword;
    BOOL m_bPasswordEntered = FALSE; // typed in this run
    BOOL m_bPasswordUnknown = FALSE; // a stored password that could not be read
    BOOL m_bPasswordToStore = FALSE; // typed for an unknown one, and the login worked
    CString m_strStoredName;
    std::shared_ptr<CFtpLink> m_link;
    BOOL m_bBusy = FALSE;

    CIcon m_icon;
    CStatic m_picture;
    CDialogButtons m_buttons;
};
