// The server record: its key, the protected password and the take-over of old enciphered
// ones, the password box, the login against a local server, the current folder and URLs.
#include "FtpTestServers.h"
#include "FtpTestSupport.h"

#include "core/RegKeyEx.h"
#include "ftp/BlowFish.h"
#include "ftp/FtpPasswordStore.h"
#include "ftp/FtpServerDlg.h"
#include "ftp/FtpServerStore.h"
#include "ftp/FtpSettings.h"
#include "core/LocString.h"
#include "framework/inet/Internet.h"
#include "res/FtpRes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using ftptest::FtpSettingsTest;
using ftptest::PasswordAnswers;

namespace
{
// The per-user key and chaining block of old passwords, as an older version's user has them.
const char kLegacyKey[] = "k3Y-of+th1rty/five:printable~chars!";
const std::uint8_t kLegacyChain[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};

class FtpServerRecordTest : public FtpSettingsTest
{
protected:
    void SetLegacyKey()
    {
        ASSERT_TRUE(WriteSettingText(FtpLegacyKeySettings::Key, CString(kLegacyKey)));
        ASSERT_TRUE(WriteSettingBytesNamed(FtpLegacyKeySettings::ChainingBlock,
                                           FtpLegacyKeySettings::ChainingBlock.name, kLegacyChain));
    }
    // An old record as an older version wrote it, its password enciphered with the key.
    void WriteOldRecord(const wchar_t* name, const CString& passwordHex)
    {
        CRegKeyEx key;
        ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, ServerKey(name)));
        ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(L"Address", L"ftp.example.com"));
        ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"Port", 2121));
        ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(L"UserName", L"olduser"));
        ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(L"Password", passwordHex));
    }
    bool HasValue(const wchar_t* name, const wchar_t* value)
    {
        CRegKeyEx key;
        return key.Open(HKEY_CURRENT_USER, ServerKey(name), KEY_READ) == ERROR_SUCCESS &&
               key.QueryValue(value, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    }
};

// The old format by hand: "abcdefgh", a zero byte and padding to 16 bytes, CBC from the chain.
CString OldHexOf(const char* password)
{
    CBlowFish cipher;
    cipher.Initialize(reinterpret_cast<const std::uint8_t*>(kLegacyKey), 35, kLegacyChain, BlowFishMode::Cbc, 0);
    std::uint8_t bytes[16] = {};
    memcpy(bytes, password, strlen(password));
    cipher.Encrypt(bytes, bytes, 16);
    CString hex;
    for (std::uint8_t b : bytes)
        hex.AppendFormat(L"%02X", b);
    return hex;
}
} // namespace

TEST_F(FtpServerRecordTest, SaveStoresThePasswordOnlyProtectedAndLoadReadsItBack)
{
    CFtpServerDlg record;
    record.m_strName = L"Work";
    record.m_strAddress = L"ftp.example.com";
    record.m_nPort = 2121;
    record.m_strUserName = L"me";
    record.m_strInitFolder = L"pub";
    record.m_bPassive = TRUE;
    record.SetPassword(L"Pa55w\u00f6rd-in-clear");
    ASSERT_TRUE(record.Save());

    EXPECT_TRUE(HasValue(L"Work", L"ProtectedPassword"));
    EXPECT_FALSE(HasValue(L"Work", L"Password"));
    const CString exported = ExportedSettings();
    EXPECT_NE(-1, exported.Find(L"ftp.example.com"));
    EXPECT_EQ(-1, exported.Find(L"Pa55w")) << "the password is stored in clear";

    CFtpServerDlg loaded;
    loaded.Load(L"Work");
    EXPECT_EQ(L"Work", loaded.m_strName);
    EXPECT_EQ(L"ftp.example.com", loaded.m_strAddress);
    EXPECT_EQ(2121, loaded.m_nPort);
    EXPECT_EQ(L"me", loaded.m_strUserName);
    EXPECT_EQ(L"pub", loaded.m_strInitFolder);
    EXPECT_TRUE(loaded.m_bPassive);
    EXPECT_FALSE(loaded.m_bAnonymous || loaded.m_bPromptPassword);
    EXPECT_EQ(L"Pa55w\u00f6rd-in-clear", loaded.GetPassword());
    EXPECT_FALSE(loaded.NeedsPassword());

    // A missing key leaves a record as constructed.
    CFtpServerDlg missing;
    missing.Load(L"Nobody");
    EXPECT_TRUE(missing.m_strName.IsEmpty());
    EXPECT_EQ(21, missing.m_nPort);
}

TEST_F(FtpServerRecordTest, OldPasswordIsTakenOverWithTheUserKeyThenDeleted)
{
    SetLegacyKey();
    const CString hex = OldHexOf("abcdefgh");
    ASSERT_EQ(32, hex.GetLength());
    WriteOldRecord(L"Old", hex);

    CFtpServerDlg record;
    record.Load(L"Old");
    EXPECT_EQ(L"abcdefgh", record.GetPassword());
    EXPECT_FALSE(record.NeedsPassword());
    EXPECT_FALSE(HasValue(L"Old", L"Password"));
    EXPECT_TRUE(HasValue(L"Old", L"ProtectedPassword"));
    EXPECT_EQ(-1, ExportedSettings().Find(L"abcdefgh"));

    // From now on it comes from the protected value, key or no key.
    CRegKeyEx settings;
    ASSERT_EQ(ERROR_SUCCESS, settings.Open(HKEY_CURRENT_USER, reg.Path()));
    ASSERT_EQ(ERROR_SUCCESS, settings.RecurseDeleteKey(L"FtpBrowser"));
    CFtpServerDlg again;
    again.Load(L"Old");
    EXPECT_EQ(L"abcdefgh", again.GetPassword());
    EXPECT_EQ(2121, again.m_nPort);
}

TEST_F(FtpServerRecordTest, OldPasswordWithoutTheUserKeyOrUnreadableCountsAsNone)
{
    WriteOldRecord(L"NoKey", OldHexOf("abcdefgh"));
    SetLegacyKey();
    WriteOldRecord(L"Broken", L"0123ABC");
    CRegKeyEx settings;
    ASSERT_EQ(ERROR_SUCCESS, settings.Open(HKEY_CURRENT_USER, reg.Path() + L"\\FtpBrowser"));
    for (const wchar_t* name : {L"Broken", L"NoKey"})
    {
        if (CString(name) == L"NoKey")
        {
            ASSERT_EQ(ERROR_SUCCESS, settings.DeleteValue(L"PasswordKey"));
        }
        CFtpServerDlg record;
        record.Load(name);
        EXPECT_TRUE(record.GetPassword().IsEmpty()) << name;
        EXPECT_TRUE(record.NeedsPassword()) << name;
        // Kept for a later run that has the key; nothing protected was made of it.
        EXPECT_TRUE(HasValue(name, L"Password")) << name;
        EXPECT_FALSE(HasValue(name, L"ProtectedPassword")) << name;
    }
}

TEST_F(FtpServerRecordTest, OldFormatPadsToWholeBlocksAndRoundTrips)
{
    CBlowFish cipher;
    cipher.Initialize(reinterpret_cast<const std::uint8_t*>(kLegacyKey), 35, kLegacyChain, BlowFishMode::Cbc, 0);
    const struct
    {
        const wchar_t* password;
        int digits;
    } cases[] = {{L"", 16}, {L"seven77", 16}, {L"abcdefgh", 32}, {L"fifteen-chars15", 32}, {L"sixteen-chars-16", 48}};
    for (const auto& c : cases)
    {
        const CString hex = EncipherLegacyPassword(cipher, c.password);
        EXPECT_EQ(c.digits, hex.GetLength()) << c.password;
        CString upper = hex;
        EXPECT_EQ(hex, upper.MakeUpper());
        CString back;
        EXPECT_TRUE(DecipherLegacyPassword(cipher, hex, back));
        EXPECT_EQ(c.password, back);
    }
    EXPECT_EQ(OldHexOf("abcdefgh"), EncipherLegacyPassword(cipher, L"abcdefgh"));
    CString none;
    for (const wchar_t* bad : {L"", L"0123", L"0123456789ABCDEZ", L"0123456789ABCDEF01"})
        EXPECT_FALSE(DecipherLegacyPassword(cipher, bad, none)) << bad;
}

TEST_F(FtpServerRecordTest, PromptingAnonymousAndUserlessRecordsStoreNoPassword)
{
    struct SCase
    {
        const wchar_t* name;
        BOOL prompt;
        BOOL anonymous;
        const wchar_t* user;
        BOOL needsPassword;
    };
    const SCase cases[] = {
        {L"Prompt", TRUE, FALSE, L"me", TRUE},
        {L"Anonymous", FALSE, TRUE, L"", FALSE},
        {L"Userless", FALSE, FALSE, L"", FALSE},
    };
    for (const SCase& c : cases)
    {
        CFtpServerDlg record;
        record.m_strName = c.name;
        record.m_strAddress = L"host";
        record.m_strUserName = c.user;
        record.m_bPromptPassword = c.prompt;
        record.m_bAnonymous = c.anonymous;
        record.SetPassword(L"whatever");
        ASSERT_TRUE(record.Save());
        EXPECT_FALSE(HasValue(c.name, L"ProtectedPassword")) << c.name;
        EXPECT_FALSE(HasValue(c.name, L"Password")) << c.name;
        CFtpServerDlg loaded;
        loaded.Load(c.name);
        EXPECT_TRUE(loaded.GetPassword().IsEmpty()) << c.name;
        EXPECT_EQ(c.needsPassword, loaded.NeedsPassword()) << c.name;
    }
}

TEST_F(FtpServerRecordTest, EnsurePasswordAsksOnlyWhenNeededAndCancelRefuses)
{
    CFtpServerDlg record;
    record.m_strName = L"Ask";
    record.m_strAddress = L"host";
    record.m_strUserName = L"me";
    record.m_bPromptPassword = TRUE;
    {
        PasswordAnswers answers({nullptr});
        EXPECT_FALSE(record.EnsurePassword());
        EXPECT_EQ(1, answers.Asked());
    }
    PasswordAnswers answers({L"typed"});
    EXPECT_TRUE(record.EnsurePassword());
    EXPECT_EQ(L"typed", record.GetPassword());
    EXPECT_TRUE(record.EnsurePassword());
    EXPECT_EQ(1, answers.Asked());
}

TEST_F(FtpServerRecordTest, PromptAsksOnceAndAgainAfterAFailedLogin)
{
    REQUIRE_FTP_SERVERS();
    CFtpServerDlg record;
    record.m_strName = L"Local";
    record.m_strAddress = L"127.0.0.1";
    record.m_nPort = ftptest::GetFtpTestServers().ftp;
    record.m_strUserName = L"user";
    record.m_bPromptPassword = TRUE;
    record.m_bPassive = TRUE;
    record.m_strInitFolder = L"pub\\src";
    PasswordAnswers answers({L"wrong", L"secret"});
    CString error;
    ASSERT_TRUE(record.EnsurePassword());
    EXPECT_FALSE(record.Connect(error));
    CString server;
    server.Format(L"The server 127.0.0.1:%d refused the login", record.m_nPort);
    EXPECT_NE(-1, error.Find(server)) << CStringA(error).GetString();
    EXPECT_EQ(-1, error.Find(L"wrong")) << "the error shows the password";
    EXPECT_FALSE(record.IsConnected());
    EXPECT_TRUE(record.GetPassword().IsEmpty());
    EXPECT_EQ(1, answers.Asked());

    ASSERT_TRUE(record.EnsurePassword());
    EXPECT_EQ(2, answers.Asked());
    ASSERT_TRUE(record.Connect(error)) << CStringA(error).GetString();
    EXPECT_TRUE(record.IsConnected());
    EXPECT_EQ(L"/pub/src/", record.GetCurrentFolder());
    EXPECT_EQ(L"pub/src", record.m_strInitFolder);
    EXPECT_TRUE(record.EnsurePassword());
    EXPECT_EQ(2, answers.Asked());
    record.Disconnect();
    EXPECT_FALSE(record.IsConnected());
    EXPECT_TRUE(record.GetCurrentFolder().IsEmpty());
}

// A stored password that could not be read is asked for; once the login works it is
// stored protected again.
TEST_F(FtpServerRecordTest, ATypedPasswordReplacesAnUnreadableOneAfterTheLogin)
{
    REQUIRE_FTP_SERVERS();
    WriteOldRecord(L"Old", L"00");
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, ServerKey(L"Old")));
    ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(L"Address", L"127.0.0.1"));
    ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"Port", static_cast<DWORD>(ftptest::GetFtpTestServers().ftp)));
    ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(L"UserName", L"user"));
    ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"Passive", 1));
    CFtpServerDlg record;
    record.Load(L"Old");
    ASSERT_TRUE(record.NeedsPassword());
    PasswordAnswers answers({L"secret"});
    ASSERT_TRUE(record.EnsurePassword());
    CString error;
    ASSERT_TRUE(record.Connect(error)) << CStringA(error).GetString();
    EXPECT_TRUE(record.StoreTypedPassword());
    EXPECT_FALSE(HasValue(L"Old", L"Password"));
    CFtpServerDlg again;
    again.Load(L"Old");
    EXPECT_EQ(L"secret", again.GetPassword());
    EXPECT_FALSE(again.NeedsPassword());
}

// A stored value with a line end would send commands of its own at the login ("USER user",
// "PASS secret", "DELE ..."): the login is refused before anything is sent, and so is every
// command of a logged-in connection built from such a text.
TEST_F(FtpServerRecordTest, ValuesThatWouldSendCommandsOfTheirOwnAreRefused)
{
    REQUIRE_FTP_SERVERS();
    const CString folder = ftptest::FreshServerFolder(L"inject");
    const CString victim = folder + L"\\victim.txt";
    ASSERT_TRUE(qvtest::WriteBytes(victim, "keep"));
    const struct
    {
        const char* what;
        const wchar_t* user;
        const wchar_t* password;
        const wchar_t* initFolder;
    } cases[] = {
        {"user name", L"user\r\nPASS secret\r\nDELE /inject/victim.txt\r\nUSER user", L"secret", L""},
        {"password", L"user", L"secret\r\nDELE /inject/victim.txt", L""},
        {"initial folder", L"user", L"secret", L"/inject\r\nDELE /inject/victim.txt"},
        {"a C1 character in the user name", L"user\x85", L"secret", L""},
    };
    for (const auto& c : cases)
    {
        CFtpServerDlg record;
        ftptest::LoginAs(record, L"user");
        record.m_strUserName = c.user;
        record.SetPassword(c.password);
        record.m_strInitFolder = c.initFolder;
        CString error;
        EXPECT_FALSE(record.Connect(error)) << c.what;
        EXPECT_EQ(LoadStringById(IDS_FTP_CONTROL_CHARACTER), error) << c.what;
        EXPECT_EQ("keep", qvtest::ReadBytes(victim)) << c.what;
    }

    CFtpServerDlg record;
    ftptest::LoginAs(record, L"user");
    CString error;
    ASSERT_TRUE(record.Connect(error)) << CStringA(error).GetString();
    CFtpConnection& connection = *record.GetConnection();
    const CString injected = L"/inject/none.txt\r\nDELE /inject/victim.txt";
    const struct
    {
        const char* what;
        std::function<BOOL()> call;
    } commands[] = {
        {"Remove", [&] { return connection.Remove(injected); }},
        {"Rename", [&] { return connection.Rename(L"/inject/victim.txt", injected); }},
        {"CreateDirectory", [&] { return connection.CreateDirectory(injected); }},
        {"RemoveDirectory", [&] { return connection.RemoveDirectory(injected); }},
        {"SetCurrentDirectory", [&] { return connection.SetCurrentDirectory(injected); }},
        {"Command", [&] { return connection.Command(L"NOOP\r\nDELE /inject/victim.txt"); }},
        {"FindFile", [&] {
             CFtpFileFind find(connection);
             return find.FindFile(injected);
         }},
        {"OpenFile", [&] {
             try
             {
                 std::unique_ptr<CInternetFile> file(connection.OpenFile(injected));
                 return TRUE;
             }
             catch (CInternetException& e)
             {
                 ::SetLastError(e.m_dwError);
                 return FALSE;
             }
         }},
    };
    for (const auto& c : commands)
    {
        ::SetLastError(0);
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), ::GetLastError()) << c.what;
        EXPECT_EQ("keep", qvtest::ReadBytes(victim)) << c.what;
    }
    EXPECT_TRUE(connection.Command(L"NOOP")) << "the connection still works";
}

// What an imported settings package may put into a server record.
TEST(FtpServerTexts, TextsThatGoIntoCommandsHoldNoControlCharacter)
{
    const struct
    {
        const wchar_t* subKey;
        const wchar_t* name;
        const wchar_t* text;
        bool storable;
    } cases[] = {
        {L"FTP\\Home", L"UserName", L"anna", true},
        {L"FTP\\Home", L"UserName", L"anna\r\nDELE index.html", false},
        {L"ftp\\Home", L"username", L"anna\nDELE index.html", false},
        {L"FTP\\Home", L"InitFolder", L"/pub\r\nDELE index.html", false},
        {L"FTP\\Home", L"InitFolder", L"/pub\x85", false},
        {L"FTP\\Home", L"InitFolder", L"/pub/caf\xE9", true},
        {L"FTP\\Home", L"Address", L"ftp.example.org", true},
        // Texts of other keys are no concern of the servers.
        {L"", L"UserName", L"line one\r\nline two", true},
        {L"Templates\\FTP", L"UserName", L"a\r\nb", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.storable, IsStorableFtpServerText(c.subKey, c.name, c.text))
            << CStringA(c.subKey).GetString() << " " << CStringA(c.name).GetString();
}

TEST_F(FtpServerRecordTest, CurrentFolderJoinsTheLoginFolderAndTheInitialFolder)
{
    const struct
    {
        const wchar_t* login;
        const wchar_t* init;
        const wchar_t* folder;
        const wchar_t* initAfter;
    } cases[] = {
        {L"/home/u", L"pub\\src", L"/home/u/pub/src/", L"pub/src"},
        {L"/home/u", L"/pub", L"/home/u/pub/", L"/pub"},
        {L"/home/u/", L"", L"/home/u/", L""},
        {L"/", L"", L"/", L""},
        {L"", L"x/", L"/x/", L"x/"},
        {L"\\home\\u", L"a", L"/home/u/a/", L"a"},
    };
    for (const auto& c : cases)
    {
        CString init = c.init;
        EXPECT_EQ(c.folder, CFtpServerDlg::JoinCurrentFolder(c.login, init)) << c.login << " " << c.init;
        EXPECT_EQ(c.initAfter, init);
    }
}

TEST_F(FtpServerRecordTest, UrlsNameUserHostPortAndPathButNeverThePassword)
{
    CFtpServerDlg record;
    record.m_strAddress = L"ftp.example.com";
    record.m_nPort = 2121;
    record.m_strUserName = L"me@home";
    record.SetPassword(L"secret");
    EXPECT_EQ(L"ftp://me%40home@ftp.example.com:2121/pub/a%20b.txt", record.GetUrl(L"/pub/a b.txt"));
    EXPECT_EQ(L"ftp://me%40home@ftp.example.com:2121", record.GetUrl(L""));
    EXPECT_EQ(L"ftp://me%40home@ftp.example.com:2121/d%C3%A9j%C3%A0/x%23y%25", record.GetUrl(L"/d\u00e9j\u00e0/x#y%"));
    record.m_bAnonymous = TRUE;
    EXPECT_EQ(L"ftp://ftp.example.com:2121/pub", record.GetUrl(L"/pub"));
}
