// The real program under Wine against the local http and ftp servers: an ftp URL with a
// login on the command line opens and Ctrl+S sends it back; File > Open From Web Server or
// FTP opens an http file through its dialog; Save In FTP Server creates a new remote file; an
// https URL opens over TLS once the prefix trusts the server's certificate.
// The password shows nowhere: not in the caption, a tab or the probe. Cancel on an upload the
// server holds gives the keyboard back to the document, with real clicks and keys.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "UrlTestServers.h"

#include <gtest/gtest.h>

namespace
{
constexpr UINT kOpenUrl = 32920;
constexpr UINT kSaveInFtpServer = 33080;
constexpr int kUrlCombo = 1026;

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
        ::SendMessageW(::GetDlgItem(dialog, kUrlCombo), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(url)));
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
