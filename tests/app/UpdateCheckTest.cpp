// The update check's rules (versions, the version file, the schedule, the addresses) and its
// transfers against the local servers of tests/app/servers: the version file, the setup's
// download into a fresh temporary folder, its SHA-256 check, Cancel and the failures.
#include "TestSupport.h"
#include "SilentServer.h"
#include "UrlTestServers.h"
#include "app/UpdateTransfer.h"
#include "core/FileUtil.h"
#include "framework/inet/Socket.h"

#include <gtest/gtest.h>
#include <winsock2.h>

#include <atomic>
#include <string>
#include <thread>

using apptest::CountSetupFolders;
using apptest::GetUrlTestServers;
using apptest::UrlTestServers;

namespace
{
TEST(UpdateVersion, NewerByDottedNumbersKeepingTheBetaRule)
{
    // The row with twenty nines holds a number larger than 64 bits can store. It must still come
    // out as newer, so a parser that wraps around on overflow would fail here.
    const struct
    {
        const wchar_t* installed;
        const wchar_t* latest;
        BOOL newer;
    } cases[] = {
        {L"5.8", L"5.9", TRUE},         {L"5.8", L"5.10", TRUE},        {L"5.8", L"5.8.1", TRUE},
        {L"5.8", L"6", TRUE},           {L"5.8", L"5.8", FALSE},        {L"5.8", L"5.7.9", FALSE},
        {L"5.8b", L"5.8", TRUE},        {L"5.8b", L"5.7", FALSE},       {L"0.1.0.0", L"0.1.1.0", TRUE},
        {L"0.1.0.0", L"0.2", TRUE},     {L"0.1.0.0", L"0.1.0.0", FALSE}, {L"0.1.0.0", L"0.1", FALSE},
        {L"5.8", L" 5.9", TRUE},        {L"5.8", L"5.9-rc1", TRUE},      {L"5.8", L"html", FALSE},
        {L"5.8", L"99999999999999999999", TRUE}, {L"5.0b", L"5.0b", FALSE},   {L"5.0B", L"5.0b", FALSE},
        {L"5.8b1", L"5.8b2", TRUE},     {L"5.8b2", L"5.8b1", FALSE},    {L"5.8", L"5.8b", FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.newer, IsNewerVersion(c.latest, c.installed))
            << CStringA(c.installed).GetString() << " -> " << CStringA(c.latest).GetString();
}

// Versions from oldest to newest: each is newer than every one before it and than no other,
// itself included, so a check never offers the installed version or an older one.
TEST(UpdateVersion, VersionsFormAStrictOrder)
{
    // Keep this list sorted when adding to it, as the expected answers come from the positions
    // alone. A bare "b" stands before b1, b10 follows b2 by number, and all the betas of 5.8 stand
    // before 5.8 itself.
    const wchar_t* const ordered[] = {L"0.1", L"5.7", L"5.8b", L"5.8b1", L"5.8b2", L"5.8b10",
                                      L"5.8", L"5.8.1", L"5.9", L"5.10", L"6.0b", L"6"};
    // All 12 x 12 pairs are compared, the diagonal included. IsNewerVersion returns a BOOL, so it
    // is turned into a bool before it is compared with later > earlier.
    for (size_t later = 0; later < _countof(ordered); ++later)
        for (size_t earlier = 0; earlier < _countof(ordered); ++earlier)
            EXPECT_EQ(later > earlier, IsNewerVersion(ordered[later], ordered[earlier]) != FALSE)
                << CStringA(ordered[earlier]).GetString() << " -> " << CStringA(ordered[later]).GetString();
}

// The length limit of the version line lies between the rows with 32 and 33 digits. A rejected
// body must also leave the version empty and the hash flag off, even when its second line holds a
// proper checksum, as in the row with a blank first line.
TEST(UpdateVersion, TheVersionFileIsAShortVersionLineAndAnOptionalChecksum)
{
    const std::string hash = "sha256=ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    const struct
    {
        std::string body;
        BOOL valid;
        // A null pointer here means that the version text is not compared; the row with 32 digits
        // uses it and checks just the verdict and the missing hash.
        const wchar_t* version;
        BOOL hasHash;
    } cases[] = {
        {"5.9\r\n" + hash + "\r\n", TRUE, L"5.9", TRUE},
        {"5.9\n" + hash, TRUE, L"5.9", TRUE},
        {" 5.9 \r\n", TRUE, L"5.9", FALSE},
        {"5.9", TRUE, L"5.9", FALSE},
        {"5.9\r\nsha256=abc\r\n", TRUE, L"5.9", FALSE},        // a broken checksum is none
        {"5.9\r\n\r\n" + hash, TRUE, L"5.9", FALSE},           // only the second line counts
        {"<html>\r\n", FALSE, L"", FALSE},
        {"", FALSE, L"", FALSE},
        {"   \r\n" + hash, FALSE, L"", FALSE},
        {std::string(32, '1'), TRUE, nullptr, FALSE},
        {std::string(33, '1'), FALSE, L"", FALSE},
        {"5.9\r\n" + std::string(5000, 'x'), FALSE, L"", FALSE}, // over 4 KB
        {"5.9\"><script>", FALSE, L"", FALSE},
    };
    for (const auto& c : cases)
    {
        // The body is cut to 40 characters because one row is over 5000 long and would flood the
        // failure message.
        SCOPED_TRACE(c.body.substr(0, 40));
        // A new object for each row, so a version or hash parsed from the row before cannot pass
        // for this row's result.
        SVersionFile file;
        EXPECT_EQ(c.valid, ParseVersionFile(c.body, file));
        if (c.version)
        {
            EXPECT_EQ(CString(c.version), file.strVersion);
        }
        EXPECT_EQ(c.hasHash, file.bHasHash);
    }
}

// The periods are in seconds: setting 1 waits 86400 (a day), setting 2 waits 604800 (7 x 86400)
// and setting 3 waits 2592000 (30 x 86400). The comparison is strict, so a check exactly one
// period after the last is not due and one second later it is. A last time of 0 makes settings 2
// and 7 due at once, but not setting 0.
TEST(UpdateVersion, ACheckIsDueOnceThePeriodHasPassed)
{
    // The largest sum below is 1799999999, which fits in a DWORD, so neither the table nor the
    // difference in the failure message wraps around.
    const DWORD last = 1700000000;
    const struct
    {
        int setting;
        DWORD last;
        DWORD now;
        BOOL due;
    } cases[] = {
        {2, last, last + 604800, FALSE}, {2, last, last + 604801, TRUE},
        {1, last, last + 86400, FALSE},  {1, last, last + 86401, TRUE},
        {3, last, last + 2592000, FALSE}, {3, last, last + 2592001, TRUE},
        {0, 0, last, FALSE},             {0, last, last + 99999999, FALSE},
        {7, 0, last, TRUE},              {7, last, last + 99999999, FALSE},
        {2, 0, last, TRUE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.due, IsUpdateCheckDue(c.setting, c.last, c.now)) << c.setting << " " << c.now - c.last;
}

TEST(UpdateVersion, OnlyHttpsOrThisComputersHttpIsAsked)
{
    const struct
    {
        const wchar_t* url;
        BOOL allowed;
    } cases[] = {
        {L"https://lang.brasmoor.com/quilvern/version.txt", TRUE},
        {L"http://127.0.0.1:8080/files/version.txt", TRUE},
        {L"http://127.200.3.4/v.txt", TRUE},
        {L"http://localhost/v.txt", TRUE},
        {L"http://[::1]:81/v.txt", TRUE},
        {L"http://lang.brasmoor.com/quilvern/version.txt", FALSE},
        {L"http://192.0.2.1/v.txt", FALSE},
        {L"http://127.0.0.1.example.com/v.txt", FALSE},
        {L"http://128.0.0.1/v.txt", FALSE},
        {L"ftp://127.0.0.1/v.txt", FALSE},
        {L"file:///C:/v.txt", FALSE},
        {L"C:\\v.txt", FALSE},
        {L"", FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.allowed, IsAllowedUpdateUrl(c.url)) << CStringA(c.url).GetString();
    // IsWebPageUrl is a separate rule from the one above: it accepts an https page and refuses a
    // script address and the path of a local program.
    EXPECT_TRUE(IsWebPageUrl(L"https://www.brasmoor.com/en/quilvern/changelog"));
    EXPECT_FALSE(IsWebPageUrl(L"javascript:alert(1)"));
    EXPECT_FALSE(IsWebPageUrl(L"C:\\Windows\\notepad.exe"));
}

TEST(UpdateVersion, TheProgramsOwnAddressesAreHttps)
{
    // Find gives 0 when the text starts with the prefix; -1 would mean that it is missing. The
    // other two addresses are put to IsAllowedUpdateUrl instead, which also accepts http on this
    // computer.
    EXPECT_EQ(0, GetChangelogUrl().Find(L"https://"));
    EXPECT_TRUE(IsAllowedUpdateUrl(GetVersionFileUrl()));
    EXPECT_TRUE(IsAllowedUpdateUrl(GetSetupUrl()));
}

// True for files and folders alike, which lets the tests use it for the setup and for the folder
// around it. A failed query for any reason counts as absent.
bool Exists(const CString& path)
{
    return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// The tests put what they need into the http server's folder with Serve and then ask for it by
// address. The first part of the address picks how it is sent: files/ plainly, nolength/ without a
// length, slow/ in small pieces. Nothing here removes the served files, so a test that uses a
// common name such as version.txt has to write it first.
class UpdateTransferTest : public ::testing::Test
{
protected:
    const UrlTestServers& S() const { return GetUrlTestServers(); }
    void Serve(const wchar_t* name, const std::string& bytes) { qvtest::WriteBytes(S().httpRoot + L"\\" + name, bytes); }
    // Callers assert that the result is not empty before they go on, since they flip a byte in the
    // middle or start the program.
    static std::string SetupBytes() { return qvtest::ReadBytes(GetModuleFolder() + L"qv_setup_marker.exe"); }
    static SSha256Digest HashOf(const std::string& bytes)
    {
        SSha256Digest digest{};
        Sha256OfBytes(bytes.data(), bytes.size(), digest);
        return digest;
    }
    // The version file of a release whose setup has those bytes.
    void Publish(const std::string& version, const std::string& setup)
    {
        // The checksum comes from the bytes passed in and not from a served file, so a test can
        // publish one setup and serve another.
        Serve(L"version.txt", version + "\r\nsha256=" + std::string(CStringA(Sha256ToHex(HashOf(setup)))) + "\r\n");
    }
};

TEST_F(UpdateTransferTest, AVerifiedSetupWaitsInAFreshTemporaryFolderAndRuns)
{
    REQUIRE_URL_SERVERS();
    const std::string setup = SetupBytes();
    ASSERT_FALSE(setup.empty());
    Serve(L"update.exe", setup);
    Publish("5.9", setup);

    CUpdateTransfer transfer;
    SVersionFile file;
    // These are ASSERTs because the download below needs the hash that this check stores in file.
    ASSERT_EQ(UpdateCheckResult::Newer, transfer.CheckVersion(S().Http(L"files/version.txt"), L"5.8", file));
    EXPECT_EQ(CString(L"5.9"), file.strVersion);
    ASSERT_TRUE(file.bHasHash);
    // The same file object is filled again and its hash is handed to DownloadSetup next, so an
    // answer of Current must leave a usable hash too.
    EXPECT_EQ(UpdateCheckResult::Current, transfer.CheckVersion(S().Http(L"files/version.txt"), L"5.9", file));

    // Both keep the values of the last progress call, which has to report the full size as
    // received and as total.
    ULONGLONG lastReceived = 0, lastTotal = 0;
    ASSERT_EQ(SetupDownloadResult::Ready,
              transfer.DownloadSetup(S().Http(L"files/update.exe"), file.hash, [&](ULONGLONG received, ULONGLONG total) {
                  lastReceived = received;
                  lastTotal = total;
              }));
    EXPECT_EQ(setup.size(), lastReceived);
    EXPECT_EQ(setup.size(), lastTotal);
    const CString path = transfer.GetSetupPath();
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    EXPECT_EQ(0, path.Find(temp)) << CStringA(path).GetString();
    EXPECT_EQ(setup, qvtest::ReadBytes(path));
    // Nobody can change or remove it while it waits.
    HANDLE writer = ::CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    // The open shares reading and writing, so its refusal does not come from the test's own share
    // mode but from the way the transfer holds the file.
    EXPECT_EQ(INVALID_HANDLE_VALUE, writer);
    // A handle opened by mistake is closed, or it would itself disturb the delete and the start of
    // the setup below.
    if (writer != INVALID_HANDLE_VALUE)
        ::CloseHandle(writer);
    EXPECT_FALSE(::DeleteFileW(path));

    qvtest::ScratchDir dir;
    // The setup inherits the variable from this process when it is created. That is why it is set
    // before RunSetup and can be removed right after.
    const CString marker = dir / L"marker.txt";
    ::SetEnvironmentVariableW(L"QV_SETUP_MARKER", marker);
    EXPECT_TRUE(transfer.RunSetup());
    ::SetEnvironmentVariableW(L"QV_SETUP_MARKER", nullptr);
    qvtest::WaitUntil([&] { return Exists(marker); }, 10000);
    EXPECT_TRUE(Exists(marker));
    // The setup's files are its own once it runs; the test clears them away.
    qvtest::WaitUntil([&] { return ::DeleteFileW(path); }, 5000);
    ::RemoveDirectoryW(path.Left(path.ReverseFind(L'\\')));
}

TEST_F(UpdateTransferTest, AChangedOrMissingSetupLeavesNoFile)
{
    REQUIRE_URL_SERVERS();
    std::string setup = SetupBytes();
    ASSERT_FALSE(setup.empty());
    // The hash is taken before the byte is changed. The flip keeps the size the same, so the
    // checksum is what has to catch the difference.
    const SSha256Digest published = HashOf(setup);
    setup[setup.size() / 2] ^= 0x01;
    Serve(L"changed.exe", setup);
    const struct
    {
        const wchar_t* path;
        const char* what;
    } cases[] = {{L"files/changed.exe", "one byte changed"}, {L"files/missing.exe", "404"}};
    // Counted before the loop and compared with later, so folders left by something else do not
    // upset the result.
    const int folders = CountSetupFolders();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CUpdateTransfer transfer;
        CString path;
        EXPECT_EQ(SetupDownloadResult::Failed,
                  transfer.DownloadSetup(S().Http(c.path), published, [&](ULONGLONG, ULONGLONG) {
                      // The path has to be noted during the download because GetSetupPath is empty
                      // once it has failed. When no progress is reported it stays empty, hence the
                      // test for that below.
                      path = transfer.GetSetupPath();
                  }));
        EXPECT_TRUE(transfer.GetSetupPath().IsEmpty());
        if (!path.IsEmpty())
        {
            EXPECT_FALSE(Exists(path));
            EXPECT_FALSE(Exists(path.Left(path.ReverseFind(L'\\'))));
        }
        // With no verified setup waiting, RunSetup has to refuse.
        EXPECT_FALSE(transfer.RunSetup());
        EXPECT_EQ(folders, CountSetupFolders());
    }
}

TEST_F(UpdateTransferTest, WithoutALengthTheDownloadRunsToTheEnd)
{
    REQUIRE_URL_SERVERS();
    // The content is no program and is not started; the download just has to match its hash.
    const std::string setup(300000, 's');
    Serve(L"nolength.exe", setup);
    CUpdateTransfer transfer;
    ULONGLONG lastReceived = 0, maxTotal = 0;
    EXPECT_EQ(SetupDownloadResult::Ready,
              transfer.DownloadSetup(S().Http(L"nolength/nolength.exe"), HashOf(setup), [&](ULONGLONG received, ULONGLONG total) {
                  lastReceived = received;
                  // A total of 0 stands for an unknown length. Keeping the maximum shows a nonzero
                  // total from any call, not just from the last.
                  maxTotal = std::max(maxTotal, total);
              }));
    EXPECT_EQ(setup.size(), lastReceived);
    EXPECT_EQ(0u, maxTotal);
}

TEST_F(UpdateTransferTest, CancelEndsASlowDownloadAndItsFile)
{
    REQUIRE_URL_SERVERS();
    // At that pace the 512 pieces would take about 25 seconds. The cancel comes after 16 KB, which
    // is four pieces.
    const std::string setup(2 * 1024 * 1024, 'x'); // 4 KB every 50 ms: far longer than the test
    Serve(L"slow.exe", setup);
    CUpdateTransfer transfer;
    CString path;
    std::thread canceller;
    const SetupDownloadResult result =
        transfer.DownloadSetup(S().Http(L"slow/slow.exe"), HashOf(setup), [&](ULONGLONG received, ULONGLONG) {
            path = transfer.GetSetupPath();
            // The thread is joinable once started, so later progress calls do not start a second
            // one. Assigning to a std::thread that is still joinable would end the program.
            if (received >= 16 * 1024 && !canceller.joinable())
                canceller = std::thread([&] { transfer.Cancel(); });
        });
    // If the download ended before 16 KB there is no thread to join. Otherwise the join must come
    // before the locals go, because the thread uses transfer by reference.
    if (canceller.joinable())
        canceller.join();
    EXPECT_EQ(SetupDownloadResult::Cancelled, result);
    ASSERT_FALSE(path.IsEmpty());
    EXPECT_FALSE(Exists(path));
    EXPECT_FALSE(Exists(path.Left(path.ReverseFind(L'\\'))));
}

TEST_F(UpdateTransferTest, FailedChecksTellWhy)
{
    REQUIRE_URL_SERVERS();
    Serve(L"long-version.txt", std::string(1024 * 1024, '5'));
    CString https;
    https.Format(L"https://127.0.0.1:%d/files/version.txt", S().https);
    Publish("5.9", "setup");
    const struct
    {
        CString url;
        // Tells whether GetInternetError must hold a text. It stays empty when the server did
        // answer (too long, 404) and when the address was refused beforehand; it is filled when
        // the connection or its certificate failed.
        bool internetError;
        const char* what;
    } cases[] = {
        {S().Http(L"files/long-version.txt"), false, "a 1 MB version line"},
        {S().Http(L"files/none.txt"), false, "404"},
        {L"http://192.0.2.1/quilvern/version.txt", false, "http to another computer: no request"},
        {L"http://127.0.0.1:1/version.txt", true, "closed port"},
        {https, true, "a certificate nobody trusts"},
    };
    for (const auto& c : cases)
    {
        // A port of 0 means that there is no https server here, so its row is left out.
        if (c.url == https && S().https == 0)
            continue;
        SCOPED_TRACE(c.what);
        CUpdateTransfer transfer;
        transfer.SetTimeout(5000);
        SVersionFile file;
        EXPECT_EQ(UpdateCheckResult::Failed, transfer.CheckVersion(c.url, L"5.8", file));
        EXPECT_EQ(c.internetError, !transfer.GetInternetError().IsEmpty()) << CStringA(transfer.GetInternetError()).GetString();
    }
}

// The system may not end a request blocked on a silent server when its handles close (Wine
// does not): the check returns at once all the same, its network thread ends at its time-out.
// The cancel comes once the server holds the request, so it always finds the check waiting.
TEST_F(UpdateTransferTest, CancelEndsACheckOnAServerThatNeverAnswers)
{
    SilentServer server;
    ASSERT_NE(0, server.Port());
    CString url;
    url.Format(L"http://127.0.0.1:%d/version.txt", server.Port());
    CUpdateTransfer transfer;
    std::atomic<bool> done{false};
    // Starts as a value the test does not expect, so Failed at the end must have come from
    // CheckVersion.
    UpdateCheckResult result = UpdateCheckResult::Newer;
    std::thread worker([&] {
        SVersionFile file;
        result = transfer.CheckVersion(url, L"5.8", file);
        // Set after result has been stored. The test reads result after the join, so the plain
        // variable needs no lock.
        done = true;
    });
    EXPECT_TRUE(server.WaitForRequest());
    EXPECT_FALSE(done);
    transfer.Cancel();
    qvtest::WaitUntil([&] { return done.load(); }, 5000);
    // An EXPECT and not an ASSERT: leaving the test here would destroy a joinable thread and end
    // the whole test program.
    EXPECT_TRUE(done);
    worker.join();
    EXPECT_EQ(UpdateCheckResult::Failed, result);
}
}
