// The real program under Wine against the local http and ftp servers: an ftp URL with a
// login on the command line opens and Ctrl+S sends it back; File > Open From Web Server or
// FTP opens an http file through its dialog; Save In FTP Server creates a new remote file; an
// https URL opens over TLS once the prefix trusts the server's certificate.
// The password shows nowhere: not in the caption, a tab or the probe. Cancel on an upload the
// server holds gives the keyboard back to the document, with real clicks and keys. A refused
// login says so in words with the server, before the open's own message. An http document is
// marked read-only in the caption, the tab and the status bar, keeps its port in the caption,
// and a typed key says why nothing changed.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "UrlTestServers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr UINT kOpenUrl = 32920;
constexpr UINT kSaveInFtpServer = 33080;
constexpr int kUrlBarCombo = 1026;

class UrlEndToEndTest : public testing::Test
{
protected:
    UrlEndToEndTest() { qvtest::ClearProgramState(); }

    const apptest::UrlTestServers& S() const { return apptest::GetUrlTestServers(); }
    // Types the URL into the dialog of that caption and presses OK.
    bool AnswerUrlDialog(qvtest::QuilvernProcess& program, const wchar_t* caption, const CString& url)
    {
        HWND dialog = qvtest::WaitForDialogOf(program.ProcessId(), caption, 15000);
        if (!dialog)
            return false;
        ::SendMessageW(::GetDlgItem(dialog, kUrlBarCombo), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(url)));
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
        return true;
    }

    qvtest::ScratchDir dir;
};
}

TEST_F(UrlEndToEndTest, AnFtpUrlOnTheCommandLineOpensAndCtrlSSendsItBack)
{
    REQUIRE_URL_SERVERS();
    const CString remote = S().ftpRoot + L"\\cmdline.txt";
    ASSERT_TRUE(qvtest::WriteBytes(remote, "remote text\r\n"));
    const CString url = S().Ftp(L"user:secret", L"cmdline.txt");
    const CString shown = S().Ftp(L"user", L"cmdline.txt");
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"\"" + url + L"\"", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(qvtest::WaitForDocument(program, shown, L"modified", L"0", 30000));

    const qvtest::ProbeReport report = program.Probe();
    for (const auto& kind : {L"document", L"tab", L"frame"})
        for (const qvtest::ProbeRecord& record : report.OfKind(kind))
            for (const auto& field : record.fields)
                EXPECT_EQ(-1, field.second.Find(L"secret")) << CStringA(field.second).GetString();
    wchar_t caption[512] = {};
    ::GetWindowTextW(window, caption, _countof(caption));
    EXPECT_EQ(nullptr, wcsstr(caption, L"secret")) << CStringA(caption).GetString();

    qvtest::Type(window, L"Q");
    ASSERT_TRUE(qvtest::WaitForDocument(program, shown, L"modified", L"1"));
    qvtest::PressKeys(window, {VK_CONTROL, 'S'});
    EXPECT_TRUE(qvtest::WaitFor([&] { return qvtest::ReadBytes(remote) == "Qremote text\r\n"; }, 30000))
        << qvtest::ReadBytes(remote);
    EXPECT_TRUE(qvtest::WaitForDocument(program, shown, L"modified", L"0"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(remote + L"-qvt"));
}

TEST_F(UrlEndToEndTest, TheUrlDialogOpensAnHttpFileAndSaveInFtpServerCreatesOne)
{
    REQUIRE_URL_SERVERS();
    ASSERT_TRUE(qvtest::WriteBytes(S().httpRoot + L"\\web.txt", "from the web\r\n"));
    const CString created = S().ftpRoot + L"\\created.txt";
    ::DeleteFileW(created);
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(CString(), dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);

    const CString url = S().Http(L"files/web.txt");
    ::PostMessageW(window, WM_COMMAND, kOpenUrl, 0);
    ASSERT_TRUE(AnswerUrlDialog(program, L"Open From WEB or FTP server", url));
    ASSERT_TRUE(qvtest::WaitForDocument(program, url, L"active", L"1", 30000));

    // The web document is read-only; it goes to the ftp server under a new name.
    ::PostMessageW(window, WM_COMMAND, kSaveInFtpServer, 0);
    ASSERT_TRUE(AnswerUrlDialog(program, L"Save in FTP Site", S().Ftp(L"user:secret", L"created.txt")));
    EXPECT_TRUE(qvtest::WaitFor([&] { return qvtest::ReadBytes(created) == "from the web\r\n"; }, 30000))
        << qvtest::ReadBytes(created);
    EXPECT_TRUE(qvtest::WaitForDocument(program, S().Ftp(L"user", L"created.txt"), L"active", L"1"));
}

// The local TLS server's certificate is trusted for this test only (a user who installs a
// server's certificate): the document opens from its https URL. Without the trust the open
// is refused (UrlTransferTest.EachFailureIsToldAndLeavesNothingBehind).
TEST_F(UrlEndToEndTest, AnHttpsUrlWithATrustedCertificateOpens)
{
    REQUIRE_URL_SERVERS();
    if (!S().https)
        GTEST_SKIP() << "the URL servers have no TLS server (openssl is missing)";
    const apptest::TrustedTestCertificate trusted(S().certificate);
    ASSERT_TRUE(trusted.IsTrusted());
    ASSERT_TRUE(qvtest::WriteBytes(S().httpRoot + L"\\secure.txt", "over tls\r\n"));
    const CString url = S().Https(L"files/secure.txt");
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"\"" + url + L"\"", dir.Path()));
    ASSERT_NE(nullptr, program.WaitUntilStarted());
    EXPECT_TRUE(qvtest::WaitForDocument(program, url, L"active", L"1", 30000));
}

// The server never answers the upload: the user clicks Cancel on "Uploading" and goes on
// typing without a click in the window first.
TEST_F(UrlEndToEndTest, CancelOfAnUploadTheServerHoldsGivesTheKeyboardBackToTheDocument)
{
    REQUIRE_URL_SERVERS();
    constexpr int kCancelButton = 10;
    const CString remote = S().ftpRoot + L"\\held.txt";
    ASSERT_TRUE(qvtest::WriteBytes(remote, "remote text\r\n"));
    const CString shown = S().Ftp(L"hold", L"held.txt");
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"\"" + S().Ftp(L"hold:secret", L"held.txt") + L"\"", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(qvtest::WaitForDocument(program, shown, L"modified", L"0", 30000));
    ASSERT_TRUE(qvtest::WaitForFrame(program, L"focus", L"view"));
    qvtest::PressKeys(window, {'Q'});
    ASSERT_TRUE(qvtest::WaitForDocument(program, shown, L"column", L"1"));

    qvtest::PressKeysWhereTheyGo(window, {VK_CONTROL, 'S'});
    HWND progress = qvtest::WaitForWindowOf(program.ProcessId(), L"Uploading", 30000);
    ASSERT_NE(nullptr, progress);
    HWND cancel = ::GetDlgItem(progress, kCancelButton);
    ASSERT_NE(nullptr, cancel);
    qvtest::ClickAt(cancel, qvtest::ClientCentre(cancel));
    EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(progress); }, 15000));

    EXPECT_TRUE(qvtest::WaitForFrame(program, L"focus", L"view"));
    EXPECT_EQ(window, qvtest::ActiveOf(window));
    qvtest::PressKeysWhereTheyGo(window, {'W'});
    EXPECT_TRUE(qvtest::WaitForDocument(program, shown, L"column", L"2"));
    EXPECT_TRUE(qvtest::WaitForDocument(program, shown, L"modified", L"1"));
    EXPECT_EQ("remote text\r\n", qvtest::ReadBytes(remote));
}

// A wrong password: the first box says the server refused the login and names the server and
// the URL (never the password); the document's "Cannot open file" follows, and no other.
TEST_F(UrlEndToEndTest, AWrongPasswordIsToldAsARefusedLoginNamingTheServer)
{
    REQUIRE_URL_SERVERS();
    ASSERT_TRUE(qvtest::WriteBytes(S().ftpRoot + L"\\login.txt", "remote text\r\n"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"\"" + S().Ftp(L"user:wrongword", L"login.txt") + L"\"", dir.Path()));
    std::vector<CString> told;
    HWND box = nullptr;
    for (int i = 0; i < 2; ++i)
    {
        CString text;
        ASSERT_TRUE(qvtest::WaitFor([&] { return !(text = qvtest::MessageBoxText(program.ProcessId(), &box)).IsEmpty(); },
                                    30000))
            << told.size();
        told.push_back(text);
        ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(box); }));
    }
    CString port;
    port.Format(L"127.0.0.1:%d", S().ftp);
    EXPECT_NE(-1, told[0].Find(L"refused the login")) << CStringA(told[0]).GetString();
    EXPECT_NE(-1, told[0].Find(port)) << CStringA(told[0]).GetString();
    EXPECT_NE(-1, told[0].Find(S().Ftp(L"user", L"login.txt"))) << CStringA(told[0]).GetString();
    EXPECT_NE(-1, told[1].Find(L"Cannot open file")) << CStringA(told[1]).GetString();
    for (const CString& text : told)
    {
        EXPECT_EQ(-1, text.Find(L"wrongword")) << CStringA(text).GetString();
        EXPECT_EQ(-1, text.Find(L"Internet error")) << CStringA(text).GetString();
    }
    ASSERT_NE(nullptr, program.WaitUntilStarted());
    EXPECT_TRUE(qvtest::MessageBoxText(program.ProcessId()).IsEmpty());
}

// An http document cannot be changed: the caption (with the server's port) and the tab say
// read-only, the status bar's overwrite pane reads READ, and a typed key says why nothing
// changed.
TEST_F(UrlEndToEndTest, AnHttpDocumentShowsItIsReadOnlyAndATypedKeySaysWhy)
{
    REQUIRE_URL_SERVERS();
    ASSERT_TRUE(qvtest::WriteBytes(S().httpRoot + L"\\hello.txt", "hello\r\n"));
    const CString url = S().Http(L"files/hello.txt");
    ASSERT_NE(-1, url.Find(L"127.0.0.1:"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"\"" + url + L"\"", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(qvtest::WaitForDocument(program, url, L"active", L"1", 30000));
    ASSERT_TRUE(qvtest::WaitForFrame(program, L"focus", L"view"));
    const qvtest::ProbeReport report = qvtest::WaitForMatchingReport(program, [&](const qvtest::ProbeReport& r) {
        return r.Find(L"frame", L"caption", L"Quilvern - [" + url + L" (read-only)]") &&
               r.Find(L"tab", L"text", L"hello.txt (read-only)") && !r.OfKind(L"statusbar").empty() &&
               r.OfKind(L"statusbar")[0].Get(L"shown").Find(L"|READ|") >= 0;
    });
    ASSERT_FALSE(report.OfKind(L"frame").empty());
    EXPECT_EQ(L"Quilvern - [" + url + L" (read-only)]", report.OfKind(L"frame")[0].Get(L"caption"));
    EXPECT_NE(nullptr, report.Find(L"tab", L"text", L"hello.txt (read-only)"));
    ASSERT_FALSE(report.OfKind(L"statusbar").empty());
    EXPECT_NE(-1, report.OfKind(L"statusbar")[0].Get(L"shown").Find(L"|READ|"))
        << CStringA(report.OfKind(L"statusbar")[0].Get(L"shown")).GetString();

    qvtest::Type(window, L"x");
    EXPECT_TRUE(qvtest::WaitForReport(program, [](const qvtest::ProbeReport& r) {
        return !r.OfKind(L"statusbar").empty() && r.OfKind(L"statusbar")[0].Get(L"text").Find(L"web server") >= 0;
    })) << CStringA(program.Probe().OfKind(L"statusbar")[0].Get(L"text")).GetString();
    EXPECT_TRUE(qvtest::WaitForDocument(program, url, L"modified", L"0"));
}
