// The server record: its registry key, its password and its connection.
#include "ftp/FtpServerDlg.h"

#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "editor/dialogs/InputDialog.h"
#include "framework/inet/Internet.h"
#include "framework/win/WinApp.h"
#include "ftp/BlowFish.h"
#include "ftp/FtpPasswordStore.h"
#include "ftp/FtpSettings.h"

#include "res/FtpRes.h"

#include <cstring>
#include <vector>

namespace
{
// The name goes into the path as it is. A "\" in it would lead to a key further down, which is why
// CheckName refuses one.
CString ServerKeyPath(const CString& name)
{
    return CFtpServerDlg::ServersKeyPath() + L"\\" + name;
}

// Every character outside the unreserved ones, "/" and the sub-delimiters as "%XX" of its
// UTF-8 bytes.
CString EscapeUrlPath(const CString& path)
{
    // Escaping works byte by byte on the UTF-8 form, so one character can give several escapes: "ä
    // b" becomes "%C3%A4%20b".
    const CStringA utf8 = AfxWideToCodePage(path.GetString(), path.GetLength(), CP_UTF8);
    CString escaped;
    for (int i = 0; i < utf8.GetLength(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::strchr("-._~/!$&'()*+,;=:@", c) != nullptr;
        // strchr also finds the terminating zero of its list, so a zero byte would count as plain
        // without the second test.
        if (plain && c != 0)
            escaped += static_cast<wchar_t>(c);
        else
            escaped.AppendFormat(L"%%%02X", c);
    }
    return escaped;
}

bool KeyExists(const CString& path)
{
    CRegKeyEx key;
    return key.Open(HKEY_CURRENT_USER, path, KEY_READ) == ERROR_SUCCESS;
}
} // namespace

CString CFtpServerDlg::ServersKeyPath()
{
    CWinApp* app = AfxGetApp();
    const CString root = app ? app->GetSettingsKey() : CString();
    return root + L"\\" + kFtpServersKeyName;
}

// Returns before touching any member when the key cannot be opened. Otherwise the values are
// replaced, the password state starts afresh, and the password comes from the protected value or,
// failing that, the old one.
void CFtpServerDlg::Load(const CString& name)
{
    CRegKeyEx key;
    if (name.IsEmpty() || key.Open(HKEY_CURRENT_USER, ServerKeyPath(name)) != ERROR_SUCCESS)
        return;
    m_strName = name;
    m_strStoredName = name;
    m_strAddress = ReadSettingText(FtpServerSettings::Address, key);
    m_nPort = ReadSetting(FtpServerSettings::Port, key);
    m_bAnonymous = ReadSetting(FtpServerSettings::Anonymous, key);
    m_bPromptPassword = ReadSetting(FtpServerSettings::PromptPassword, key);
    m_bPassive = ReadSetting(FtpServerSettings::Passive, key);
    m_strUserName = ReadSettingText(FtpServerSettings::UserName, key);
    m_strInitFolder = ReadSettingText(FtpServerSettings::InitFolder, key);
    m_strPassword.Empty();
    m_bPasswordEntered = FALSE;
    m_bPasswordUnknown = FALSE;
    // Such a record uses no stored password, so neither format is read and the password is not
    // marked unknown.
    if (m_bPromptPassword || m_bAnonymous || m_strUserName.IsEmpty())
        return;
    // The buffer is passed without its size, so it has to have the full length the setting allows.
    std::vector<std::uint8_t> blob(FtpServerSettings::kMaxProtectedPassword);
    const int length = ReadSettingBytes(FtpServerSettings::ProtectedPassword, key, blob.data());
    // A protected value takes precedence: if it is there but cannot be unprotected, the password
    // is unknown and the old format is not tried.
    if (length > 0)
        m_bPasswordUnknown = !UnprotectPassword(blob.data(), static_cast<std::size_t>(length), m_strPassword);
    else
        TakeOverLegacyPassword(key);
}

// An old enciphered password: deciphered with the per-user legacy key, stored protected and
// deleted. Without the key (or with a value that does not decipher) it counts as unknown and
// stays as it is.
void CFtpServerDlg::TakeOverLegacyPassword(CRegKeyEx& key)
{
    const CString hex = ReadSettingText(FtpServerSettings::LegacyPassword, key);
    if (hex.IsEmpty())
        return;
    CBlowFish cipher;
    CString password;
    if (!LoadLegacyCipher(cipher) || !DecipherLegacyPassword(cipher, hex, password))
    {
        m_bPasswordUnknown = TRUE;
        return;
    }
    m_strPassword = password;
    std::vector<std::uint8_t> blob;
    // The old value goes only after the protected one is written. If either step fails, it stays
    // for the next Load to try again, while this record already has the password in memory.
    if (ProtectPassword(m_strPassword, blob) &&
        key.SetBinaryValue(FtpServerSettings::ProtectedPassword.name, blob.data(), static_cast<ULONG>(blob.size())) ==
            ERROR_SUCCESS)
        key.DeleteValue(FtpServerSettings::LegacyPassword.name);
}

BOOL CFtpServerDlg::Save()
{
    CRegKeyEx key;
    if (m_strName.IsEmpty() || key.Create(HKEY_CURRENT_USER, ServerKeyPath(m_strName)) != ERROR_SUCCESS)
        return FALSE;
    LONG failed = ERROR_SUCCESS;
    // Remembers a failure without stopping, so one refused value does not keep the others from
    // being written; the result is judged at the end.
    auto keep = [&failed](LONG result) {
        if (result != ERROR_SUCCESS)
            failed = result;
    };
    keep(WriteSettingText(FtpServerSettings::Address, m_strAddress, key));
    keep(WriteSetting(FtpServerSettings::Port, m_nPort, key));
    keep(WriteSetting(FtpServerSettings::Anonymous, m_bAnonymous ? 1 : 0, key));
    keep(WriteSetting(FtpServerSettings::PromptPassword, m_bPromptPassword ? 1 : 0, key));
    keep(WriteSetting(FtpServerSettings::Passive, m_bPassive ? 1 : 0, key));
    keep(WriteSettingText(FtpServerSettings::InitFolder, m_strInitFolder, key));
    keep(WriteSettingText(FtpServerSettings::UserName, m_strUserName, key));
    // An old enciphered password that was read is replaced now; one that could not be read
    // stays for a later run that has the key.
    if (!m_bPasswordUnknown)
        key.DeleteValue(FtpServerSettings::LegacyPassword.name);
    // An unknown password takes neither branch below: the stored bytes stay untouched, so saving
    // another field does not destroy a password that merely could not be read here. For the other
    // records without a password to store, the value is deleted.
    const BOOL bStorePassword = !m_bPromptPassword && !m_bAnonymous && !m_strUserName.IsEmpty() && !m_bPasswordUnknown;
    if (bStorePassword)
    {
        std::vector<std::uint8_t> blob;
        if (ProtectPassword(m_strPassword, blob))
            keep(key.SetBinaryValue(FtpServerSettings::ProtectedPassword.name, blob.data(),
                                    static_cast<ULONG>(blob.size())));
        else
        {
            // The former protected value must not survive beside the new settings, since the next
            // Load would take it for the current password.
            key.DeleteValue(FtpServerSettings::ProtectedPassword.name);
            failed = ERROR_ACCESS_DENIED;
        }
    }
    else if (!m_bPasswordUnknown)
        key.DeleteValue(FtpServerSettings::ProtectedPassword.name);
    m_strStoredName = m_strName;
    return failed == ERROR_SUCCESS;
}

UINT CFtpServerDlg::CheckName(const CString& name) const
{
    CString trimmed = name;
    // Only a copy is trimmed, to catch names made of blanks; the name itself keeps its outer
    // blanks.
    if (trimmed.Trim().IsEmpty())
        return IDS_FTP_NAME_EMPTY;
    if (name.Find(L'\\') >= 0)
        return IDS_FTP_NAME_BACKSLASH;
    // Registry key names ignore case: "Home" is the key of "home".
    const bool own = !m_strStoredName.IsEmpty() && name.CompareNoCase(m_strStoredName) == 0;
    // The record's own key does not count as taken, so it can be saved again or change only the
    // case of its name.
    if (!own && KeyExists(ServerKeyPath(name)))
        return IDS_FTP_NAME_TAKEN;
    return 0;
}

BOOL CFtpServerDlg::StoreTypedPassword()
{
    // TRUE also when there is nothing to do: no typed password is waiting, or the record has never
    // been saved and has no key to write to.
    if (!m_bPasswordToStore || m_strStoredName.IsEmpty())
        return TRUE;
    // Cleared before the attempt, so a failed Save is not repeated until AdoptLink sets the flag
    // again.
    m_bPasswordToStore = FALSE;
    return Save();
}

BOOL CFtpServerDlg::NeedsPassword() const
{
    // A password once entered serves for further connections, until LoginFailed clears the flag.
    if (m_bAnonymous || m_strUserName.IsEmpty() || m_bPasswordEntered)
        return FALSE;
    return m_bPromptPassword || m_bPasswordUnknown;
}

BOOL CFtpServerDlg::EnsurePassword()
{
    if (!NeedsPassword())
        return TRUE;
    CInputDialog dialog;
    dialog.m_strPrompt = LoadStringById(IDS_FTP_ENTER_PASSWORD);
    dialog.m_bPassword = TRUE;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    m_strPassword = dialog.m_strValue;
    // Empties the dialog's copy, so the password is left in the record alone.
    dialog.m_strValue.Empty();
    m_bPasswordEntered = TRUE;
    return TRUE;
}

// The initial folder is taken as relative to the login folder even with a leading separator:
// "/home/user" and "\pub\docs" give "/home/user/pub/docs/", and initFolder becomes "/pub/docs".
// Two empty inputs give "/".
CString CFtpServerDlg::JoinCurrentFolder(const CString& loginFolder, CString& initFolder)
{
    CString folder = loginFolder;
    // Cuts at an embedded zero; text appended behind it would be lost to whoever reads the result
    // as a zero-terminated string.
    const int zero = folder.Find(L'\0');
    if (zero >= 0)
        folder = folder.Left(zero);
    folder.Replace(L'\\', L'/');
    initFolder.Replace(L'\\', L'/');
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != L'/')
        folder += L'/';
    CString below = initFolder;
    below.TrimLeft(L'/');
    folder += below;
    if (folder[folder.GetLength() - 1] != L'/')
        folder += L'/';
    return folder;
}

SFtpLogin CFtpServerDlg::GetLogin() const
{
    SFtpLogin login;
    login.address = m_strAddress;
    login.port = static_cast<INTERNET_PORT>(m_nPort);
    if (!m_bAnonymous && !m_strUserName.IsEmpty())
    {
        login.user = m_strUserName;
        login.password = m_strPassword;
    }
    login.passive = m_bPassive;
    login.initFolder = m_strInitFolder;
    // Changed in the copy only, as this method is const; AdoptLink makes the same change in the
    // record.
    login.initFolder.Replace(L'\\', L'/');
    return login;
}

void CFtpServerDlg::AdoptLink(std::shared_ptr<CFtpLink> link)
{
    Disconnect();
    m_link = std::move(link);
    m_strInitFolder.Replace(L'\\', L'/');
    if (m_bPasswordUnknown && m_bPasswordEntered)
    {
        // The password typed for a stored one that could not be read is known from now on.
        m_bPasswordUnknown = FALSE;
        // Only marked here; StoreTypedPassword does the writing. A record that prompts never
        // stores its password.
        m_bPasswordToStore = !m_bPromptPassword;
    }
}

void CFtpServerDlg::LoginFailed()
{
    // Only a typed password is dropped. One read from the registry stays, so a server that is
    // briefly out of reach does not cost the user the stored password.
    if (m_bPasswordEntered)
    {
        m_strPassword.Empty();
        m_bPasswordEntered = FALSE;
    }
}

// Does not ask for a password itself: call EnsurePassword first where NeedsPassword may be TRUE.
BOOL CFtpServerDlg::Connect(CString& error)
{
    Disconnect();
    std::shared_ptr<CFtpLink> link = CFtpLink::Open(GetLogin(), error);
    if (!link)
    {
        LoginFailed();
        return FALSE;
    }
    AdoptLink(std::move(link));
    return TRUE;
}

void CFtpServerDlg::Disconnect()
{
    // Closed explicitly because a worker may share the link through GetLink; dropping this
    // reference alone would then leave the connection open.
    if (m_link)
        m_link->Close();
    m_link.reset();
}

BOOL CFtpServerDlg::IsConnected() const
{
    // A link can be closed while the record still holds it, so the pointer alone does not tell.
    return m_link && !m_link->IsClosed();
}

CFtpConnection* CFtpServerDlg::GetConnection() const
{
    // The pointer belongs to the link: don't keep it beyond Disconnect or AdoptLink.
    return IsConnected() ? &m_link->Connection() : nullptr;
}

CString CFtpServerDlg::GetCurrentFolder() const
{
    return IsConnected() ? m_link->GetCurrentFolder() : CString();
}

CString CFtpServerDlg::GetUrl(const CString& path) const
{
    // The path is escaped here: the system's own escaping is not the same everywhere (Wine
    // leaves blanks as they are).
    const CString escapedPath = EscapeUrlPath(path);
    CString user;
    if (!m_bAnonymous && !m_strUserName.IsEmpty())
        user = EscapeUrlLogin(m_strUserName);
    // The structure only points at the strings, so user and escapedPath must live until the call
    // below. Lengths left at 0 mean zero-terminated text, and a null pointer leaves that part out.
    URL_COMPONENTSW parts = {};
    parts.dwStructSize = sizeof(parts);
    parts.nScheme = INTERNET_SCHEME_FTP;
    parts.lpszHostName = const_cast<LPWSTR>(m_strAddress.GetString());
    parts.nPort = static_cast<INTERNET_PORT>(m_nPort);
    if (!user.IsEmpty())
        parts.lpszUserName = const_cast<LPWSTR>(user.GetString());
    if (!escapedPath.IsEmpty())
        parts.lpszUrlPath = const_cast<LPWSTR>(escapedPath.GetString());
    std::vector<wchar_t> url(4096, L'\0');
    DWORD length = static_cast<DWORD>(url.size());
    // Flags 0 ask for no escaping, since the parts are escaped already. A URL that does not fit
    // the 4096 characters makes the call fail and gives an empty string.
    if (!::InternetCreateUrlW(&parts, 0, url.data(), &length))
        return CString();
    return CString(url.data());
}
