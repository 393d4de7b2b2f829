// The seam with the transfers of ftp URLs: a URL finds the record of its server (host in any
// letter case, the same user and port, the ftp scheme); a connected idle record lends its
// connection and is busy until it comes back; a busy or unconnected one lends its login,
// asking a prompting record's password once; a broken loan leaves the record unconnected.
#include "FtpTestServers.h"
#include "FtpTestSupport.h"

#include "framework/inet/Internet.h"
#include "ftp/FtpServerDlg.h"
#include "ftp/FtpServerLender.h"
#include "ftp/FtpThread.h"

#include <gtest/gtest.h>

using ftptest::FtpSettingsTest;
using ftptest::PasswordAnswers;

namespace
{
class Records : public IFtpServerRecords
{
public:
    std::vector<CFtpServerDlg*> list;
    std::vector<CFtpServerDlg*> GetServerRecords() override { return list; }
    CString GetSelectedFolderUrl() override { return L"ftp://user@127.0.0.1/pub"; }
};

class FtpServerLenderTest : public FtpSettingsTest
{
protected:
    FtpServerLenderTest() { lender.SetRecords(&records); }
    CString UrlOf(const CFtpServerDlg& record, const wchar_t* path) { return record.GetUrl(path); }

    Records records;
    CFtpServerLender lender;
};

void Account(CFtpServerDlg& record, const wchar_t* host, const wchar_t* user, int port, BOOL anonymous = FALSE)
{
    record.m_strAddress = host;
    record.m_strUserName = user;
    record.m_nPort = port;
    record.m_bAnonymous = anonymous;
}
} // namespace

TEST_F(FtpServerLenderTest, AUrlFindsTheRecordOfItsSchemeHostUserAndPort)
{
    CFtpServerDlg mine, other, anonymous, at;
    Account(mine, L"ftp.Example.org", L"me", 21);
    Account(other, L"ftp.example.org", L"you", 21);
    Account(anonymous, L"example.org", L"ignored", 2121, TRUE);
    Account(at, L"host", L"a@b", 21);
    const std::vector<CFtpServerDlg*> list = {&mine, &other, &anonymous, &at};
    const struct
    {
        const wchar_t* url;
        CFtpServerDlg* record;
    } cases[] = {
        {L"ftp://me@ftp.example.org/pub/a.txt", &mine},
        {L"ftp://me@FTP.EXAMPLE.ORG/a.txt", &mine},       // host names know no case
        {L"ftp://me:pw@ftp.example.org:21/a.txt", &mine}, // a password does not count
        {L"ftp://me@ftp.example.org", &mine},
        {L"ftp://you@ftp.example.org/b", &other},
        {L"ftp://Me@ftp.example.org/a.txt", nullptr},     // users do
        {L"ftp://him@ftp.example.org/a.txt", nullptr},
        {L"ftp://ftp.example.org/a.txt", nullptr},        // no user: only anonymous records
        {L"ftp://me@ftp.example.org:2121/a.txt", nullptr},
        {L"http://me@ftp.example.org/a.txt", nullptr},
        {L"https://me@ftp.example.org/a.txt", nullptr},
        {L"ftp://example.org:2121/f", &anonymous},
        {L"ftp://example.org/f", nullptr},
        {L"ftp://ignored@example.org:2121/f", nullptr},
        {L"ftp://a%40b@host/x", &at},
        {L"C:\\ftp\\me@ftp.example.org", nullptr},
        {L"", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.record, FindServerByUrl(list, c.url)) << CStringA(c.url).GetString();
    // A record's own URLs find it.
    for (CFtpServerDlg* record : list)
        EXPECT_EQ(record, FindServerByUrl(list, record->GetUrl(L"/dir/file name.txt")));
}

TEST_F(FtpServerLenderTest, AnIdleConnectionIsLentAndBusyUntilItComesBack)
{
    REQUIRE_FTP_SERVERS();
    const CString folder = ftptest::FreshServerFolder(L"lent");
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\a.txt", "abc"));
    CFtpServerDlg record;
    ftptest::LoginAs(record, L"user");
    CString error;
    ASSERT_TRUE(record.Connect(error)) << CStringA(error).GetString();
    records.list = {&record};
    const CString url = UrlOf(record, L"/lent/a.txt");

    FtpLoan loan = lender.FindConnection(url);
    ASSERT_EQ(FtpLoan::State::Lent, loan.state);
    EXPECT_EQ(record.GetConnection(), loan.connection.get());
    ASSERT_NE(nullptr, loan.commandLock);
    EXPECT_TRUE(record.IsBusy());
    {
        // The transfer's worker would do this: the lent connection works.
        std::lock_guard<std::mutex> held(*loan.commandLock);
        CFtpFileFind find(*loan.connection);
        ASSERT_TRUE(find.FindFile(L"/lent/a.txt"));
        find.FindNextFile();
        EXPECT_EQ(3u, find.GetLength());
    }

    // Busy: no second loan (its login instead), no operation, no keep-alive.
    FtpLoan second = lender.FindConnection(url);
    EXPECT_EQ(FtpLoan::State::Login, second.state);
    EXPECT_EQ(nullptr, second.connection.get());
    EXPECT_EQ(L"user", second.user);
    EXPECT_EQ(L"secret", second.password);
    EXPECT_TRUE(second.passive);
    EXPECT_EQ(FtpRunResult::Busy, RunFtpOperation(record, nullptr));
    EXPECT_FALSE(SendFtpKeepAlive(record));
    lender.GiveBack(second, FtpLoanEnd::Done);
    EXPECT_TRUE(record.IsBusy()) << "the login's return ended the loan of the connection";

    lender.GiveBack(loan, FtpLoanEnd::Done);
    EXPECT_EQ(nullptr, loan.connection.get());
    EXPECT_FALSE(record.IsBusy());
    EXPECT_TRUE(record.IsConnected());
    EXPECT_EQ(FtpRunResult::Succeeded, RunFtpOperation(record, nullptr));

    // Given back idle, it is lent again; given back broken, the record lets it go.
    loan = lender.FindConnection(url);
    ASSERT_EQ(FtpLoan::State::Lent, loan.state);
    std::shared_ptr<CFtpConnection> held = loan.connection;
    lender.GiveBack(loan, FtpLoanEnd::Broken);
    EXPECT_FALSE(record.IsBusy());
    EXPECT_FALSE(record.IsConnected());
    EXPECT_EQ(nullptr, record.GetLink());
    EXPECT_FALSE(held->IsOpen()) << "a broken loan's connection stays open";
}

TEST_F(FtpServerLenderTest, NoLoanForAnotherUserPortOrSchemeAndNoneWithoutRecords)
{
    REQUIRE_FTP_SERVERS();
    CFtpServerDlg record;
    ftptest::LoginAs(record, L"user");
    CString error;
    ASSERT_TRUE(record.Connect(error)) << CStringA(error).GetString();
    records.list = {&record};
    CString port;
    port.Format(L"%d", ftptest::GetFtpTestServers().ftp);
    for (const CString& url : {L"ftp://reader@127.0.0.1:" + port + L"/a", CString(L"ftp://user@127.0.0.1:1/a"),
                               L"http://user@127.0.0.1:" + port + L"/a", L"ftp://127.0.0.1:" + port + L"/a"})
    {
        const FtpLoan loan = lender.FindConnection(url);
        EXPECT_EQ(FtpLoan::State::Unknown, loan.state) << CStringA(url).GetString();
        EXPECT_TRUE(loan.passive);
        EXPECT_FALSE(record.IsBusy());
    }
    lender.SetRecords(nullptr);
    EXPECT_EQ(FtpLoan::State::Unknown, lender.FindConnection(record.GetUrl(L"/a")).state);
    EXPECT_TRUE(lender.GetSelectedFolderUrl().IsEmpty());
    lender.SetRecords(&records);
    EXPECT_EQ(L"ftp://user@127.0.0.1/pub", lender.GetSelectedFolderUrl());
}

TEST_F(FtpServerLenderTest, AnUnconnectedRecordLendsItsLoginAskingItsPasswordOnce)
{
    CFtpServerDlg record;
    Account(record, L"Files.Example.ORG", L"user", 2100);
    record.m_bPromptPassword = TRUE;
    record.m_bPassive = FALSE;
    records.list = {&record};
    const CString url = L"ftp://user@files.example.org:2100/pub/a.txt";
    {
        PasswordAnswers cancelled({nullptr});
        EXPECT_EQ(FtpLoan::State::Refused, lender.FindConnection(url).state);
        EXPECT_EQ(1, cancelled.Asked());
    }
    PasswordAnswers answers({L"typed", L"again"});
    FtpLoan loan = lender.FindConnection(url);
    ASSERT_EQ(FtpLoan::State::Login, loan.state);
    EXPECT_EQ(L"user", loan.user);
    EXPECT_EQ(L"typed", loan.password);
    EXPECT_FALSE(loan.passive);
    EXPECT_FALSE(record.IsBusy());
    lender.GiveBack(loan, FtpLoanEnd::Done);
    loan = lender.FindConnection(url);
    EXPECT_EQ(L"typed", loan.password);
    EXPECT_EQ(1, answers.Asked());

    // A refused login forgets the typed password: the next transfer asks again.
    lender.GiveBack(loan, FtpLoanEnd::LoginFailed);
    loan = lender.FindConnection(url);
    EXPECT_EQ(L"again", loan.password);
    EXPECT_EQ(2, answers.Asked());
    lender.GiveBack(loan, FtpLoanEnd::Done);

    // A password in the URL was just given: it is taken without asking.
    record.LoginFailed();
    loan = lender.FindConnection(L"ftp://user:given@files.example.org:2100/pub/a.txt");
    EXPECT_EQ(L"given", loan.password);
    EXPECT_EQ(2, answers.Asked());
}

// Without the server tree (the FTP pane not shown in this run) the servers come from the
// registry: the stored protected password is lent, a prompting server asks once for the run,
// and a server added or deleted in the run is found or not as the tree shows it.
TEST_F(FtpServerLenderTest, WithoutTheTreeTheStoredServersLendTheirLogins)
{
    {
        CFtpServerDlg stored, prompting;
        Account(stored, L"127.0.0.1", L"user", 2100);
        stored.m_strName = L"stored";
        stored.SetPassword(L"secret");
        ASSERT_TRUE(stored.Save());
        Account(prompting, L"127.0.0.1", L"asker", 2100);
        prompting.m_strName = L"prompting";
        prompting.m_bPromptPassword = TRUE;
        ASSERT_TRUE(prompting.Save());
    }
    lender.SetRecords(nullptr);
    PasswordAnswers answers({L"typed"});
    FtpLoan loan = lender.FindConnection(L"ftp://user@127.0.0.1:2100/pub/a.txt");
    ASSERT_EQ(FtpLoan::State::Login, loan.state);
    EXPECT_EQ(L"user", loan.user);
    EXPECT_EQ(L"secret", loan.password);
    lender.GiveBack(loan, FtpLoanEnd::Done);
    for (int i = 0; i < 2; ++i)
    {
        loan = lender.FindConnection(L"ftp://asker@127.0.0.1:2100/b.txt");
        ASSERT_EQ(FtpLoan::State::Login, loan.state);
        EXPECT_EQ(L"typed", loan.password);
        lender.GiveBack(loan, FtpLoanEnd::Done);
    }
    EXPECT_EQ(1, answers.Asked());

    auto added = std::make_shared<CFtpServerDlg>();
    Account(*added, L"127.0.0.1", L"new", 2100);
    added->m_strName = L"added";
    added->SetPassword(L"fresh");
    ASSERT_TRUE(added->Save());
    lender.GetStore().Add(added);
    loan = lender.FindConnection(L"ftp://new@127.0.0.1:2100/c.txt");
    EXPECT_EQ(L"fresh", loan.password);
    lender.GiveBack(loan, FtpLoanEnd::Done);
    EXPECT_EQ(3u, lender.GetStore().GetRecords().size());
    lender.GetStore().Remove(added.get());
    EXPECT_EQ(FtpLoan::State::Unknown, lender.FindConnection(L"ftp://new@127.0.0.1:2100/c.txt").state);
}
