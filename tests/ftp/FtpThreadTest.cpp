// FTP operations on workers against local servers: a listing connects first and skips names
// that could step out of the folder (made-up hostile listings too; an endless one is refused
// at its cap); an active-mode record lists through the library; a listing that never answers
// and a server that never greets end at the watchdog while messages are answered, and the
// worker is abandoned, never terminated; a dropped connection is logged in again once; a
// keep-alive is skipped during an operation; folder trees are deleted, refused to a reading
// user and refused past the depth limit.
#include "FtpTestServers.h"
#include "FtpTestSupport.h"

#include "ftp/FtpLink.h"
#include "ftp/FtpOperations.h"
#include "ftp/FtpServerDlg.h"
#include "ftp/FtpThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using ftptest::FtpSettingsTest;

namespace
{
class FtpThreadTest : public FtpSettingsTest
{
protected:
    void TearDown() override { SetFtpWatchdogMs(kFtpWatchdogMs); }

    static void Login(CFtpServerDlg& record, const wchar_t* user, int port = 0) { ftptest::LoginAs(record, user, port); }
    static CString ServerFolder(const wchar_t* name) { return ftptest::FreshServerFolder(name); }
    static FtpWork Lister(const CString& path, std::shared_ptr<std::vector<SFtpEntry>> entries)
    {
        return [path, entries](CFtpLink& link, CString& error) { return ListFtpFolder(link, path, *entries, error); };
    }
    static const SFtpEntry* Find(const std::vector<SFtpEntry>& entries, const wchar_t* name)
    {
        auto it = std::find_if(entries.begin(), entries.end(), [name](const SFtpEntry& e) { return e.name == name; });
        return it == entries.end() ? nullptr : &*it;
    }
    static bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
    {
        return qvtest::WaitUntil(done, timeoutMs, true);
    }
};
} // namespace

TEST_F(FtpThreadTest, NamesThatCouldLeaveTheFolderAreSkipped)
{
    for (const wchar_t* name : {L".", L"..", L"", L"a/b", L"a\\b", L"/", L"\\", L"../x", L"a\rDELE b", L"a\nb", L"a\x01", L"a\x7F",
                            L"a\x80", L"a\x85" L"b", L"\x8F", L"a\x9F"})
        EXPECT_FALSE(IsSafeFtpName(name)) << name;
    for (const wchar_t* name : {L"a", L"...", L".hidden", L"a b", L"x..y", L"caf\xE9", L"\xA0nbsp", L"\x20AC"})
        EXPECT_TRUE(IsSafeFtpName(name)) << name;
}

TEST_F(FtpThreadTest, ListingConnectsFirstAndGivesNamesFoldersAndSizes)
{
    REQUIRE_FTP_SERVERS();
    const CString folder = ServerFolder(L"listing");
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\empty.txt", ""));
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\k999.txt", std::string(999, 'x')));
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\k2000.bin", std::string(2000, 'y')));
    ASSERT_TRUE(qvtest::MakeSparseFile(folder + L"\\huge.img", 5ull << 30));
    ASSERT_TRUE(::CreateDirectoryW(folder + L"\\sub", nullptr));
    // A Unix name with a backslash: as a Windows path it would name another folder.
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\sub\\inner.txt", "i"));
    // Blanks inside, at the end and twice: the library's listing cut such names short.
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\two  blanks .txt", "bb"));

    CFtpServerDlg record;
    Login(record, L"user");
    ASSERT_FALSE(record.IsConnected());
    auto entries = std::make_shared<std::vector<SFtpEntry>>();
    ASSERT_EQ(FtpRunResult::Succeeded, RunFtpOperation(record, Lister(L"/listing", entries)))
        << (app.prompts.empty() ? "" : CStringA(app.prompts.back()).GetString());
    EXPECT_TRUE(record.IsConnected());
    EXPECT_EQ(L"/", record.GetCurrentFolder());
    EXPECT_FALSE(record.IsBusy());
    ASSERT_EQ(6u, entries->size());
    const struct
    {
        const wchar_t* name;
        bool folder;
        ULONGLONG size;
    } expected[] = {{L"empty.txt", false, 0}, {L"k999.txt", false, 999}, {L"k2000.bin", false, 2000},
                    {L"huge.img", false, 5ull << 30}, {L"sub", true, 0}, {L"two  blanks .txt", false, 2}};
    for (const auto& e : expected)
    {
        const SFtpEntry* found = Find(*entries, e.name);
        ASSERT_TRUE(found) << e.name;
        EXPECT_EQ(e.folder, found->folder) << e.name;
        EXPECT_EQ(e.size, found->size) << e.name;
    }

    // The next operation uses the same connection; an empty folder is no failure.
    const std::shared_ptr<CFtpLink> link = record.GetLink();
    ServerFolder(L"nothing");
    app.prompts.clear();
    ASSERT_EQ(FtpRunResult::Succeeded, RunFtpOperation(record, Lister(L"/nothing", entries)))
        << (app.prompts.empty() ? "" : CStringA(app.prompts.back()).GetString());
    EXPECT_TRUE(entries->empty());
    EXPECT_EQ(link, record.GetLink());
}

// An active-mode record lists through the internet library; the same folder gives the same
// entries as the passive road (names without blanks: the library cuts them).
TEST_F(FtpThreadTest, AnActiveModeRecordListsThroughTheLibrary)
{
    REQUIRE_FTP_SERVERS();
    const CString folder = ServerFolder(L"active");
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\k999.txt", std::string(999, 'x')));
    ASSERT_TRUE(::CreateDirectoryW(folder + L"\\sub", nullptr));
    for (BOOL passive : {FALSE, TRUE})
    {
        CFtpServerDlg record;
        Login(record, L"user");
        record.m_bPassive = passive;
        auto entries = std::make_shared<std::vector<SFtpEntry>>();
        ASSERT_EQ(FtpRunResult::Succeeded, RunFtpOperation(record, Lister(L"/active", entries))) << passive;
        ASSERT_EQ(2u, entries->size()) << passive;
        const SFtpEntry* file = Find(*entries, L"k999.txt");
        const SFtpEntry* sub = Find(*entries, L"sub");
        ASSERT_TRUE(file && sub) << passive;
        EXPECT_EQ(999u, file->size);
        EXPECT_TRUE(sub->folder);
        SYSTEMTIME time{};
        ::FileTimeToSystemTime(&file->modified, &time);
        SYSTEMTIME now{};
        ::GetSystemTime(&now);
        EXPECT_EQ(now.wYear, time.wYear) << passive;
    }
}

// A made-up listing with "..", "../../escape", "a/b", "a\\b", "/abs" and a control character
// gives only its two sound names; one that never ends is refused at the cap, and the next
// listing works.
TEST_F(FtpThreadTest, HostileAndEndlessListingsGiveNothingOutsideTheFolder)
{
    REQUIRE_FTP_SERVERS();
    ServerFolder(L"hostile");
    ServerFolder(L"endless");
    CFtpServerDlg record;
    Login(record, L"hostile");
    auto entries = std::make_shared<std::vector<SFtpEntry>>();
    ASSERT_EQ(FtpRunResult::Succeeded, RunFtpOperation(record, Lister(L"/hostile", entries)));
    ASSERT_EQ(2u, entries->size());
    EXPECT_TRUE(Find(*entries, L"ok.txt"));
    EXPECT_TRUE(Find(*entries, L"sub") && Find(*entries, L"sub")->folder);

    app.prompts.clear();
    EXPECT_EQ(FtpRunResult::Failed, RunFtpOperation(record, Lister(L"/endless", entries)));
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_NE(-1, app.prompts[0].Find(L"/endless lists more than 64 MB")) << CStringA(app.prompts[0]).GetString();
    EXPECT_TRUE(entries->empty());
    EXPECT_TRUE(record.IsConnected());
    ASSERT_EQ(FtpRunResult::Succeeded, RunFtpOperation(record, Lister(L"/hostile", entries)));
    EXPECT_EQ(2u, entries->size());
}

// The server drops the listing's connection at the command after a listing: the next listing
// opens a fresh one once and succeeds.
TEST_F(FtpThreadTest, ADroppedListingConnectionIsOpenedAgainOnce)
{
    REQUIRE_FTP_SERVERS();
    const CString folder = ServerFolder(L"dropped");
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\a.txt", "a"));
    CFtpServerDlg record;
    Login(record, L"dropping");
    auto entries = std::make_shared<std::vector<SFtpEntry>>();
    for (int run = 0; run < 3; ++run)
    {
        ASSERT_EQ(FtpRunResult::Succeeded, RunFtpOperation(record, Lister(L"/dropped", entries)))
            << run << (app.prompts.empty() ? "" : CStringA(app.prompts.back()).GetString());
        ASSERT_EQ(1u, entries->size()) << run;
    }
}

// The server drops the record's connection at the command after a listing (active mode: the
// library lists on that connection). The next operation logs in afresh once and succeeds; one
// that meets the drop on both tries reports it and deletes nothing.
TEST_F(FtpThreadTest, ADroppedConnectionIsLoggedInAgainOnceThenTheErrorIsShown)
{
    REQUIRE_FTP_SERVERS();
    const CString folder = ServerFolder(L"redial");
    ASSERT_TRUE(::CreateDirectoryW(folder + L"\\tree", nullptr));
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\tree\\keep.txt", "k"));
    CFtpServerDlg record;
    Login(record, L"dropping");
    record.m_bPassive = FALSE;
    auto entries = std::make_shared<std::vector<SFtpEntry>>();
    ASSERT_EQ(FtpRunResult::Succeeded, RunFtpOperation(record, Lister(L"/redial", entries)));
    const std::shared_ptr<CFtpLink> first = record.GetLink();

    app.prompts.clear();
    EXPECT_EQ(FtpRunResult::Succeeded, RunFtpOperation(record, [](CFtpLink& link, CString& error) {
                  return CreateFtpFolder(link, L"/redial/made", error);
              }));
    EXPECT_TRUE(app.prompts.empty());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder + L"\\made"));
    EXPECT_TRUE(record.IsConnected());
    EXPECT_NE(first, record.GetLink());

    EXPECT_EQ(FtpRunResult::Failed, RunFtpOperation(record, [](CFtpLink& link, CString& error) {
                  return DeleteFtpFolderTree(link, L"/redial/tree", error);
              }));
    EXPECT_EQ(1u, app.prompts.size());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder + L"\\tree\\keep.txt"));
}

TEST_F(FtpThreadTest, AFailedLoginIsReportedAndLeavesTheRecordUnconnected)
{
    REQUIRE_FTP_SERVERS();
    CFtpServerDlg record;
    Login(record, L"user");
    record.SetPassword(L"not-the-password");
    app.prompts.clear();
    EXPECT_EQ(FtpRunResult::Failed, RunFtpOperation(record, FtpWork()));
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_EQ(-1, app.prompts[0].Find(L"not-the-password"));
    EXPECT_FALSE(record.IsConnected());
}

// The listing of "hang" is never answered: the watchdog ends the wait, messages are handled
// meanwhile, a keep-alive and a second operation of the busy record are skipped, and the
// worker, never terminated, ends once its link is closed. The watchdog's clock stands still
// until the test moves it past the time-out.
TEST_F(FtpThreadTest, AListingThatNeverAnswersEndsAtTheWatchdogWhileMessagesAreAnswered)
{
    REQUIRE_FTP_SERVERS();
    SetFtpWatchdogMs(1500);
    CFtpServerDlg record;
    Login(record, L"hang");
    const int workersBefore = GetLiveFtpWorkers();
    bool answered = false;
    BOOL keepAlive = TRUE;
    FtpRunResult second = FtpRunResult::Succeeded;
    bool endedEarly = true;
    bool movedPast = false;
    qvtest::After(300, [&] {
        answered = true;
        keepAlive = SendFtpKeepAlive(record);
        second = RunFtpOperation(record, FtpWork());
        endedEarly = !app.prompts.empty();
        ftptest::StillClock::Advance(1499);
        qvtest::After(300, [&] {
            endedEarly = endedEarly || !app.prompts.empty();
            movedPast = true;
            ftptest::StillClock::Advance(1);
        });
    });
    auto entries = std::make_shared<std::vector<SFtpEntry>>();
    app.prompts.clear();
    EXPECT_EQ(FtpRunResult::TimedOut, RunFtpOperation(record, Lister(L"", entries)));
    EXPECT_TRUE(answered);
    EXPECT_FALSE(keepAlive);
    EXPECT_EQ(FtpRunResult::Busy, second);
    EXPECT_TRUE(movedPast && !endedEarly) << "the wait ended before the watchdog's time";
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_EQ(L"The FTP server doesn't respond.", app.prompts[0]);
    EXPECT_FALSE(record.IsConnected());
    EXPECT_FALSE(record.IsBusy());
    // The listing's own connection sees the closed link: the abandoned worker ends by itself.
    EXPECT_TRUE(PumpUntil([&] { return GetLiveFtpWorkers() == workersBefore; }, 5000));
}

// A server that accepts and never greets: closing the session ends the blocked login, so the
// abandoned worker ends soon after the time-out the test drives.
TEST_F(FtpThreadTest, AServerThatNeverGreetsEndsAtTheWatchdogAndItsWorkerEnds)
{
    REQUIRE_FTP_SERVERS();
    SetFtpWatchdogMs(1500);
    CFtpServerDlg record;
    Login(record, L"user", ftptest::GetFtpTestServers().silent);
    const int workersBefore = GetLiveFtpWorkers();
    app.prompts.clear();
    qvtest::After(300, [] { ftptest::StillClock::Advance(1500); });
    EXPECT_EQ(FtpRunResult::TimedOut, RunFtpOperation(record, FtpWork()));
    EXPECT_EQ(1u, app.prompts.size());
    EXPECT_FALSE(record.IsConnected());
    EXPECT_TRUE(PumpUntil([&] { return GetLiveFtpWorkers() == workersBefore; }, 10000));
}

TEST_F(FtpThreadTest, KeepAliveRunsOnAnIdleConnection)
{
    REQUIRE_FTP_SERVERS();
    CFtpServerDlg record;
    Login(record, L"user");
    EXPECT_FALSE(SendFtpKeepAlive(record)) << "nothing to keep alive";
    ASSERT_EQ(FtpRunResult::Succeeded, RunFtpOperation(record, FtpWork()));
    const int workersBefore = GetLiveFtpWorkers();
    EXPECT_TRUE(SendFtpKeepAlive(record));
    EXPECT_TRUE(PumpUntil([&] { return GetLiveFtpWorkers() == workersBefore; }, 10000));
    EXPECT_TRUE(record.IsConnected());
}

TEST_F(FtpThreadTest, FolderTreesAreDeletedRefusedToReadersAndPastTheDepthLimit)
{
    REQUIRE_FTP_SERVERS();
    const CString folder = ServerFolder(L"deleting");
    ASSERT_TRUE(::CreateDirectoryW(folder + L"\\a", nullptr));
    ASSERT_TRUE(::CreateDirectoryW(folder + L"\\a\\b", nullptr));
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\a\\top.txt", "t"));
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\a\\b\\deep.txt", "d"));
    auto deleter = [](const wchar_t* path) {
        const CString target = path;
        return [target](CFtpLink& link, CString& error) { return DeleteFtpFolderTree(link, target, error); };
    };

    CFtpServerDlg reader;
    Login(reader, L"reader");
    app.prompts.clear();
    EXPECT_EQ(FtpRunResult::Failed, RunFtpOperation(reader, deleter(L"/deleting/a")));
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_NE(-1, app.prompts[0].Find(L"550")) << CStringA(app.prompts[0]).GetString();
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder + L"\\a\\b\\deep.txt"));

    CFtpServerDlg user;
    Login(user, L"user");
    EXPECT_EQ(FtpRunResult::Succeeded, RunFtpOperation(user, deleter(L"/deleting/a")));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder + L"\\a"));

    // One folder more than the limit: nothing at all is deleted.
    CString deep = folder + L"\\d";
    CString remote = L"/deleting/d";
    ASSERT_TRUE(::CreateDirectoryW(deep, nullptr));
    ASSERT_TRUE(qvtest::WriteBytes(deep + L"\\first.txt", "f"));
    for (int i = 0; i < kMaxFtpDeleteDepth + 1; ++i)
    {
        deep += L"\\d";
        ASSERT_TRUE(::CreateDirectoryW(deep, nullptr)) << i;
    }
    app.prompts.clear();
    EXPECT_EQ(FtpRunResult::Failed, RunFtpOperation(user, deleter(remote)));
    EXPECT_EQ(1u, app.prompts.size());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder + L"\\d\\first.txt"));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(deep));
}
