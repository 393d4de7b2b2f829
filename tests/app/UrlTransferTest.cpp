// Documents opened from and saved to http and ftp URLs, against the local servers of
// tests/app/servers: the transfers, their progress bar, their failures and Cancel, and that a
// password never leaves memory.
#include "AppTestSupport.h"
#include "SaveFilesDialogSupport.h"
#include "UrlTestServers.h"
#include "app/OpenUrlDlg.h"
#include "app/UrlTransfer.h"
#include "controls/ControlHistoryCombo.h"
#include "controls/ProgressWnd.h"
#include "core/RegKeyEx.h"
#include "core/UrlParts.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/document/TextEditDoc.h"
#include "framework/docview/DocTemplate.h"
#include "framework/inet/Internet.h"
#include "res/OpenUrlRes.h"
#include "res/resource.h"

#include <mutex>

using namespace apptest;

namespace
{
// The lines joined by CR LF (the final line end is the buffer's flag, not a line).
CString DocText(CTextEditDoc* doc)
{
    CCrystalTextBuffer* buffer = doc->GetTextBuffer();
    const int last = buffer->GetLineCount() - 1;
    CString text;
    buffer->GetText(0, 0, last, buffer->GetLineLength(last), text);
    return text;
}

// A Cancel the worker itself presses once the bar has passed a position: it clicks Cancel of
// the progress window of that title, then stays in its feeding call until the caller's wait
// has returned. The cancel so always lands mid-way, and the caller can only have returned
// without waiting for the worker, on a quiet machine as on a loaded one.
struct SCancelMidway
{
    std::mutex lock;
    CString title;
    int position = 0; // 0: no cancel armed
    bool clicked = false;
    bool clickedMidway = false; // the worker was held when the caller returned
    HANDLE returned = nullptr;  // set by the test once the caller's wait returned
};
SCancelMidway g_cancel;

// The bar positions the worker fed, in order.
std::mutex g_positionsLock;
std::vector<int> g_positions;

void RecordPosition(int position)
{
    {
        std::lock_guard<std::mutex> guard(g_positionsLock);
        g_positions.push_back(position);
    }
    HANDLE returned = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_cancel.lock);
        if (!g_cancel.position || g_cancel.clicked || position < g_cancel.position)
            return;
        g_cancel.clicked = true;
        returned = g_cancel.returned;
        HWND window = ::FindWindowW(nullptr, g_cancel.title);
        HWND button = window ? ::GetDlgItem(window, CProgressWnd::kCancelId) : nullptr;
        if (!button)
            return;
        ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(CProgressWnd::kCancelId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    }
    const bool held = ::WaitForSingleObject(returned, qvtest::Patient(30000)) == WAIT_OBJECT_0;
    std::lock_guard<std::mutex> guard(g_cancel.lock);
    g_cancel.clickedMidway = held;
}

std::vector<int> Positions()
{
    std::lock_guard<std::mutex> guard(g_positionsLock);
    return g_positions;
}

// Arms the worker's Cancel for the progress window of that title (see SCancelMidway).
void CancelWhenBarPasses(UINT titleId, int position)
{
    std::lock_guard<std::mutex> guard(g_cancel.lock);
    g_cancel.title = LoadStringById(titleId);
    g_cancel.position = position;
    g_cancel.clicked = false;
    g_cancel.clickedMidway = false;
    if (!g_cancel.returned)
        g_cancel.returned = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::ResetEvent(g_cancel.returned);
}

// The caller's wait has returned: the held worker goes on. Whether the Cancel was clicked
// while the worker was held.
bool CallerReturnedWhileWorkerHeld()
{
    ::SetEvent(g_cancel.returned);
    // The worker notes what it saw once it goes on.
    qvtest::WaitUntil([] {
        std::lock_guard<std::mutex> guard(g_cancel.lock);
        return !g_cancel.clicked || g_cancel.clickedMidway;
    });
    std::lock_guard<std::mutex> guard(g_cancel.lock);
    const bool midway = g_cancel.clicked && g_cancel.clickedMidway;
    g_cancel.position = 0;
    return midway;
}

bool Exists(const CString& path)
{
    return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

class UrlTransferTest : public ShellTest
{
protected:
    UrlTransferTest()
    {
        {
            std::lock_guard<std::mutex> guard(g_positionsLock);
            g_positions.clear();
        }
        SetUrlTransferPositionHook(&RecordPosition);
        // Temporary files of its own: other test programs run beside this one in the same
        // prefix and make and remove files of the same names in the shared folder.
        wchar_t shared[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, shared);
        m_sharedTemp = shared;
        m_ownTemp.Format(L"%sqvurltest-%lu\\", shared, ::GetCurrentProcessId());
        ::CreateDirectoryW(m_ownTemp, nullptr);
        ::SetEnvironmentVariableW(L"TMP", m_ownTemp);
        ::SetEnvironmentVariableW(L"TEMP", m_ownTemp);
        m_tempFiles = CountTransferTempFiles();
    }
    ~UrlTransferTest() override
    {
        SetUrlTransferPositionHook(nullptr);
        SetUrlTransferTimeout(30000);
        ::SetEnvironmentVariableW(L"TMP", m_sharedTemp);
        ::SetEnvironmentVariableW(L"TEMP", m_sharedTemp);
        qvtest::RemoveTree(m_ownTemp);
    }

    const UrlTestServers& S() const { return GetUrlTestServers(); }
    CString ServeHttp(const wchar_t* name, const std::string& bytes)
    {
        qvtest::WriteBytes(S().httpRoot + L"\\" + name, bytes);
        return S().httpRoot + L"\\" + name;
    }
    CString ServeFtp(const wchar_t* name, const std::string& bytes)
    {
        qvtest::WriteBytes(S().ftpRoot + L"\\" + name, bytes);
        return S().ftpRoot + L"\\" + name;
    }
    // The worker ends alone after a cancel; its temporary files go with it.
    bool TempFilesBackToStart() const
    {
        return PumpUntil([this] { return CountTransferTempFiles() == m_tempFiles; }, 15000);
    }

    int m_tempFiles = 0;
    CString m_sharedTemp;
    CString m_ownTemp;
};
}

TEST(OpenUrlDialogRules, AcceptsWhatEachModeCanUseAndPutsTheLoginIn)
{
    struct Case
    {
        BOOL open;
        const wchar_t* typed;
        const wchar_t* user;
        const wchar_t* password;
        const wchar_t* url; // null: refused
        UINT message;
    } cases[] = {
        {TRUE, L"www.example.com/a.txt", L"", L"", nullptr, IDS_URL_NOT_VALID},
        {FALSE, L"www.example.com/a.txt", L"", L"", nullptr, IDS_URL_NOT_VALID_FTP},
        {FALSE, L"http://host/a.txt", L"", L"", nullptr, IDS_URL_NOT_VALID_FTP},
        {TRUE, L"C:\\a.txt", L"", L"", nullptr, IDS_URL_NOT_VALID},
        {TRUE, L"http://host/a.txt", L"", L"", L"http://host/a.txt", 0},
        {FALSE, L"ftp://host/a.txt", L"me", L"", L"ftp://host/a.txt", 0},
        {FALSE, L"ftp://host/d/a.txt", L"me", L"pw", L"ftp://me:pw@host/d/a.txt", 0},
        {FALSE, L"ftp://host:2121/a.txt", L"me", L"pw", L"ftp://me:pw@host:2121/a.txt", 0},
        {TRUE, L"http://host:80/a.txt", L"me", L"pw", L"http://me:pw@host/a.txt", 0},
        {TRUE, L"http://host:8080/a.txt", L"me", L"pw", L"http://me:pw@host:8080/a.txt", 0},
    };
    for (const Case& c : cases)
    {
        CString url;
        UINT message = 0;
        const BOOL accepted = COpenURLDlg::BuildUrl(c.open, c.typed, c.user, c.password, url, message);
        EXPECT_EQ(c.url != nullptr, accepted != FALSE) << CStringA(c.typed).GetString();
        if (c.url)
            EXPECT_EQ(CString(c.url), url);
        else
            EXPECT_EQ(c.message, message) << CStringA(c.typed).GetString();
    }
}

// Logins holding the characters that end a URL's parts: the URL the dialog builds puts them
// in escaped, the parser the transfers use gives them back whole, the host, port and path
// stay where they are, and the URL shown without its password keeps none of it.
TEST(OpenUrlDialogRules, LoginsWithUrlCharactersGoThroughTheParserWhole)
{
    const struct
    {
        const wchar_t* user;
        const wchar_t* password;
    } logins[] = {
        {L"me", L"pw"},
        {L"me@corp", L"p/w"},
        {L"a:b", L"c@d:e"},
        {L"me", L"x#y?z"},
        {L"me", L"100%"},
        {L"me", L"%41%2F"},
        {L"me", L"/@:#?&=+ ;"},
        {L"\u00FCser", L"p\u00E4ss w\u00F6rd \u20AC"},
    };
    const struct
    {
        BOOL open;
        const wchar_t* typed;
        DWORD service;
        INTERNET_PORT port;
        const wchar_t* start; // what the URL begins with
    } targets[] = {
        {FALSE, L"ftp://host/dir/a.txt", AFX_INET_SERVICE_FTP, 21, L"ftp://"},
        {TRUE, L"ftp://host:2121/dir/a.txt", AFX_INET_SERVICE_FTP, 2121, L"ftp://"},
        {TRUE, L"http://host/dir/a.txt", AFX_INET_SERVICE_HTTP, 80, L"http://"},
        {TRUE, L"http://host:8080/dir/a.txt", AFX_INET_SERVICE_HTTP, 8080, L"http://"},
    };
    for (const auto& target : targets)
        for (const auto& login : logins)
        {
            SCOPED_TRACE(CStringA(CString(target.typed) + L" " + login.user + L" " + login.password).GetString());
            CString url;
            UINT message = 0;
            ASSERT_TRUE(COpenURLDlg::BuildUrl(target.open, target.typed, login.user, login.password, url, message));
            EXPECT_EQ(0, url.Find(target.start));
            for (DWORD flags : {DWORD{0}, DWORD{ICU_NO_ENCODE}})
            {
                DWORD service = 0;
                CString server, object, user, password;
                INTERNET_PORT port = 0;
                ASSERT_TRUE(AfxParseURLEx(url, service, server, object, port, user, password, flags)) << flags;
                EXPECT_EQ(target.service, service);
                EXPECT_EQ(CString(L"host"), server);
                EXPECT_EQ(target.port, port);
                EXPECT_EQ(CString(L"/dir/a.txt"), object);
                EXPECT_EQ(CString(login.user), user);
                EXPECT_EQ(CString(login.password), password);
            }
            const CString shown = RemoveUrlPassword(url);
            EXPECT_EQ(-1, shown.Find(EscapeUrlLogin(login.password) + L"@"));
            EXPECT_EQ(url.GetLength() - 1 - EscapeUrlLogin(login.password).GetLength(), shown.GetLength());
        }
}

// The server's login gets the password as the user typed it, characters that end a URL's
// parts included: over ftp, and over http's basic authentication.
TEST_F(UrlTransferTest, ALoginWithUrlCharactersReachesTheServersWhole)
{
    REQUIRE_URL_SERVERS();
    ServeFtp(L"login.txt", "by ftp\r\n");
    ServeHttp(L"login.txt", "by http\r\n");
    const struct
    {
        CString typed;
        const wchar_t* text;
    } cases[] = {{S().Ftp(L"", L"login.txt"), L"by ftp"}, {S().Http(L"private/login.txt"), L"by http"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(CStringA(c.typed).GetString());
        CString url;
        UINT message = 0;
        ASSERT_TRUE(COpenURLDlg::BuildUrl(TRUE, c.typed, L"me@corp", L"p/w@x:y#z? %41", url, message));
        auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(url));
        ASSERT_NE(nullptr, doc) << (app.prompts.empty() ? "" : CStringA(app.prompts.back()).GetString());
        EXPECT_EQ(CString(c.text), DocText(doc));
        doc->OnCloseDocument();
    }
    EXPECT_TRUE(app.prompts.empty());
}

TEST_F(UrlTransferTest, SaveDialogGivesTheLoginUrlAndKeepsNoPasswordInItsHistory)
{
    COpenURLDlg dlg(FALSE, Frame());
    // The caption of the save mode is how the dialog is found.
    WhenDialogShows(LoadStringById(IDS_URL_SAVE_CAPTION), [](HWND dialog) {
        ::SetDlgItemTextW(dialog, IDC_OPEN_URL_COMBO, L"ftp://typed:secret@host/a.txt");
        ::SetDlgItemTextW(dialog, IDC_OPEN_URL_USER, L"me");
        ::SetDlgItemTextW(dialog, IDC_OPEN_URL_PASSWORD, L"pw");
        ClickButton(dialog, IDOK);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(CString(L"ftp://me:pw@host/a.txt"), dlg.m_strUrl);

    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, reg.Path() + L"\\OpenUrlHistory", KEY_READ));
    wchar_t value[512] = {};
    ULONG chars = _countof(value);
    ASSERT_EQ(ERROR_SUCCESS, key.QueryStringValue(L"OpenUrl0", value, &chars));
    EXPECT_EQ(CString(L"ftp://typed@host/a.txt"), CString(value));
}

TEST_F(UrlTransferTest, HttpFileOpensReadOnlyWithTheSameText)
{
    REQUIRE_URL_SERVERS();
    ServeHttp(L"page.txt", "alpha\r\nbeta\r\n");
    auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(S().Http(L"files/page.txt")));
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ(CString(L"alpha\r\nbeta"), DocText(doc));
    EXPECT_TRUE(doc->GetTextBuffer()->IsReadOnly());
    EXPECT_TRUE(app.prompts.empty());
    EXPECT_EQ(m_tempFiles, CountTransferTempFiles());
}

TEST_F(UrlTransferTest, FtpFileOpensEditableAndSaveSendsItBack)
{
    REQUIRE_URL_SERVERS();
    const CString remote = ServeFtp(L"edit.txt", "one\r\ntwo\r\n");
    const CString url = S().Ftp(L"user:secret", L"edit.txt");
    auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(url));
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ(CString(L"one\r\ntwo"), DocText(doc));
    EXPECT_FALSE(doc->GetTextBuffer()->IsReadOnly());
    Type(doc, L"x");
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(std::string("xone\r\ntwo\r\n"), qvtest::ReadBytes(remote));
    EXPECT_FALSE(Exists(remote + L"-qvt"));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(-1, doc->GetTitle().Find(L"secret"));
    EXPECT_TRUE(app.prompts.empty());
}

TEST_F(UrlTransferTest, TheBarCountsWhatTheServerAnnounced)
{
    REQUIRE_URL_SERVERS();
    ServeFtp(L"empty.txt", "");
    ServeHttp(L"large.txt", std::string(300000, 'a'));
    struct Case
    {
        CString url;
        const char* name;
        bool lengthKnown;
    } cases[] = {
        {S().Ftp(L"user:secret", L"empty.txt"), "empty ftp file", true},
        {S().Http(L"nolength/large.txt"), "no Content-Length", false},
        {S().Http(L"files/large.txt"), "with Content-Length", true},
    };
    for (const Case& c : cases)
    {
        {
            std::lock_guard<std::mutex> guard(g_positionsLock);
            g_positions.clear();
        }
        CString local;
        ASSERT_TRUE(DownloadUrlToTempFile(c.url, local).has_value()) << c.name;
        const std::vector<int> positions = Positions();
        ::DeleteFileW(local);
        ASSERT_GE(positions.size(), 2u) << c.name;
        EXPECT_EQ(5, positions.front()) << c.name;
        EXPECT_EQ(105, positions.back()) << c.name;
        for (size_t i = 1; i + 1 < positions.size(); ++i)
        {
            if (c.lengthKnown)
                EXPECT_LE(positions[i - 1], positions[i]) << c.name;
            else
                EXPECT_EQ(5, positions[i]) << c.name;
        }
    }
    EXPECT_TRUE(app.prompts.empty());
}

TEST_F(UrlTransferTest, EachFailureIsToldAndLeavesNothingBehind)
{
    REQUIRE_URL_SERVERS();
    SetUrlTransferTimeout(1500);
    CString silent;
    silent.Format(L"http://127.0.0.1:%d/files/a.txt", S().silent);
    CString untrusted;
    untrusted.Format(L"https://127.0.0.1:%d/files/a.txt", S().https);
    ServeHttp(L"a.txt", "a\r\n");
    auto server = [](int port) {
        CString name;
        name.Format(L"127.0.0.1:%d ", port);
        return name;
    };
    struct Case
    {
        CString url;
        const wchar_t* told; // a piece of the message
        CString server;      // the server as the message names it, when it is the network's failure
    } cases[] = {
        // https is spoken, over TLS, and a certificate nobody vouches for is refused.
        {untrusted, L"", S().https ? server(S().https) : CString()},
        {S().Http(L"files/missing.txt"), L"404"},
        {S().Http(L"status/500"), L"500"},
        {S().Ftp(L"user:wrongsecret", L"edit.txt"), L"refused the login", server(S().ftp)},
        {S().Ftp(L"user:secret", L"no/such/file.txt"), L"", server(S().ftp)},
        {L"http://127.0.0.1:1/a.txt", L"cannot be reached", server(1)},
        {silent, L"did not answer in time", server(S().silent)},
    };
    for (const Case& c : cases)
    {
        app.prompts.clear();
        app.answers.push_back(IDOK);
        CString local = L"unchanged";
        EXPECT_FALSE(DownloadUrlToTempFile(c.url, local).has_value()) << CStringA(c.url).GetString();
        EXPECT_EQ(CString(L"unchanged"), local);
        ASSERT_EQ(1u, app.prompts.size()) << CStringA(c.url).GetString();
        EXPECT_NE(-1, app.prompts[0].Find(c.told)) << CStringA(app.prompts[0]).GetString();
        EXPECT_NE(-1, app.prompts[0].Find(c.server)) << CStringA(app.prompts[0]).GetString();
        EXPECT_NE(-1, app.prompts[0].Find(RemoveUrlPassword(c.url))) << CStringA(app.prompts[0]).GetString();
        EXPECT_EQ(-1, app.prompts[0].Find(L"secret")) << CStringA(app.prompts[0]).GetString();
        EXPECT_EQ(-1, app.prompts[0].Find(L"Internet error")) << CStringA(app.prompts[0]).GetString();
        EXPECT_EQ(m_tempFiles, CountTransferTempFiles()) << CStringA(c.url).GetString();
    }
    // The open of such a document names the URL without its password.
    app.prompts.clear();
    app.answers.assign({IDOK, IDOK});
    EXPECT_EQ(nullptr, app.OpenDocumentFile(S().Ftp(L"user:wrongsecret", L"edit.txt")));
    for (const CString& prompt : app.prompts)
        EXPECT_EQ(-1, prompt.Find(L"secret")) << CStringA(prompt).GetString();
}

// The server of a document is down when it is saved: the first box names the cause and the
// server, the save's own message follows it as before, and the document stays modified.
TEST_F(UrlTransferTest, ASaveWithTheServerDownSaysSoBeforeTheSaveMessage)
{
    REQUIRE_URL_SERVERS();
    ServeFtp(L"down.txt", "text\r\n");
    auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(S().Ftp(L"user:secret", L"down.txt")));
    ASSERT_NE(nullptr, doc);
    doc->SetPathName(L"ftp://user:secret@127.0.0.1:1/down.txt", FALSE);
    Type(doc, L"y");
    app.prompts.clear();
    app.answers.assign({IDOK, IDOK});
    EXPECT_FALSE(doc->Save());
    ASSERT_EQ(2u, app.prompts.size());
    EXPECT_NE(-1, app.prompts[0].Find(L"127.0.0.1:1 cannot be reached")) << CStringA(app.prompts[0]).GetString();
    EXPECT_NE(-1, app.prompts[0].Find(L"ftp://user@127.0.0.1:1/down.txt")) << CStringA(app.prompts[0]).GetString();
    EXPECT_EQ(CString(LoadStringById(IDS_CANNOT_SAVE_FILE)), app.prompts[1]);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(UrlTransferTest, CancelDuringASlowDownloadAbandonsTheOpenAtOnce)
{
    REQUIRE_URL_SERVERS();
    // Far more than one read takes: the bar passes 6 long before the end.
    ServeHttp(L"slow.txt", std::string(4 << 20, 's'));
    CancelWhenBarPasses(IDS_URL_DOWNLOADING, 6);
    const CString url = S().Http(L"slow/slow.txt");
    EXPECT_EQ(nullptr, app.OpenDocumentFile(url));
    EXPECT_TRUE(CallerReturnedWhileWorkerHeld()) << "the open waited for the worker";
    EXPECT_TRUE(app.prompts.empty());
    for (CDocument* doc : DocumentsOf(app.m_pTextDocTemplate))
        EXPECT_NE(url, doc->GetPathName());
    EXPECT_TRUE(Frame()->IsWindowEnabled());
    EXPECT_TRUE(TempFilesBackToStart());
}

TEST_F(UrlTransferTest, CancelDuringAnUploadLeavesTheOldFileAndNoCopy)
{
    REQUIRE_URL_SERVERS();
    const CString remote = ServeFtp(L"kept.txt", "old\r\n");
    // More than one block: the worker is held, and cancelled, after the first; it removes the
    // copy once it goes on.
    const CString local = MakeFile(L"big.txt", std::string(2560000, 'b'));
    CancelWhenBarPasses(IDS_URL_UPLOADING, 6);
    bool cancelled = false;
    try
    {
        UploadFileToUrl(local, S().Ftp(L"user:secret", L"kept.txt"));
    }
    catch (const CUserException&)
    {
        cancelled = true;
    }
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(CallerReturnedWhileWorkerHeld()) << "the upload waited for the worker";
    EXPECT_TRUE(app.prompts.empty());
    EXPECT_TRUE(PumpUntil([&] { return !Exists(remote + L"-qvt"); }, 40000));
    EXPECT_EQ(std::string("old\r\n"), qvtest::ReadBytes(remote));
}

TEST_F(UrlTransferTest, ARefusedRenameIsToldAndKeepsTheCopyAndTheChanges)
{
    REQUIRE_URL_SERVERS();
    const CString remote = ServeFtp(L"fixed.txt", "base\r\n");
    auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(S().Ftp(L"norename:secret", L"fixed.txt")));
    ASSERT_NE(nullptr, doc);
    Type(doc, L"y");
    app.answers.assign({IDOK, IDOK});
    EXPECT_FALSE(doc->Save());
    ASSERT_FALSE(app.prompts.empty());
    EXPECT_NE(-1, app.prompts[0].Find(L"fixed.txt-qvt")) << CStringA(app.prompts[0]).GetString();
    EXPECT_EQ(std::string("ybase\r\n"), qvtest::ReadBytes(remote + L"-qvt"));
    EXPECT_TRUE(doc->IsModified());
    ::DeleteFileW(remote + L"-qvt");
}

TEST_F(UrlTransferTest, APasswordIsNeitherStoredNorShown)
{
    REQUIRE_URL_SERVERS();
    SetSetting(L"SaveBookmarks", 1);
    ServeFtp(L"marked.txt", "one\r\ntwo\r\n");
    auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(S().Ftp(L"user:secret", L"marked.txt")));
    ASSERT_NE(nullptr, doc);
    doc->GetTextBuffer()->ChangeLineFlags(1, 0x400, TRUE);
    Type(doc, L"z");
    ASSERT_TRUE(doc->Save());
    CString caption;
    Frame()->GetWindowText(caption);
    EXPECT_EQ(-1, caption.Find(L"secret")) << CStringA(caption).GetString();
    EXPECT_EQ(-1, doc->GetTitle().Find(L"secret"));
    doc->OnCloseDocument();

    // Every name and text value below the settings key.
    std::vector<CString> seen;
    std::function<void(const CString&)> walk = [&](const CString& path) {
        HKEY key = nullptr;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return;
        for (DWORD i = 0;; ++i)
        {
            wchar_t name[1024];
            DWORD nameChars = _countof(name);
            BYTE data[8192];
            DWORD type = 0, size = sizeof(data);
            if (::RegEnumValueW(key, i, name, &nameChars, nullptr, &type, data, &size) != ERROR_SUCCESS)
                break;
            seen.push_back(path + L"\\" + name);
            if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ)
                seen.push_back(CString(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t)));
        }
        for (DWORD i = 0;; ++i)
        {
            wchar_t name[1024];
            DWORD nameChars = _countof(name);
            if (::RegEnumKeyExW(key, i, name, &nameChars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            walk(path + L"\\" + name);
        }
        ::RegCloseKey(key);
    };
    walk(reg.Path());
    bool bookmarksStored = false;
    for (const CString& text : seen)
    {
        EXPECT_EQ(-1, text.Find(L"secret")) << CStringA(text).GetString();
        bookmarksStored |= text.Find(L"\\Bookmarks\\ftp://user@") >= 0;
    }
    EXPECT_TRUE(bookmarksStored);
}

TEST_F(UrlTransferTest, TheAddressBoxOpensAnFtpUrl)
{
    REQUIRE_URL_SERVERS();
    ServeFtp(L"address.txt", "by address\r\n");
    CXTPControlHistoryCombo* address = Frame()->GetAddressCombo();
    ASSERT_NE(nullptr, address);
    const CString url = S().Ftp(L"user:secret", L"address.txt");
    address->SetEditText(url);
    Frame()->SendMessage(WM_COMMAND, ID_ADDRESS_GO);
    const std::vector<CDocument*> documents = DocumentsOf(app.m_pTextDocTemplate);
    auto* doc = documents.empty() ? nullptr : dynamic_cast<CTextEditDoc*>(documents.back());
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ(url, doc->GetPathName());
    EXPECT_EQ(CString(L"by address"), DocText(doc));
    EXPECT_TRUE(app.prompts.empty());
}
