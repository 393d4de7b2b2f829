// Downloads and uploads on workers behind the progress window: names Windows cannot take are
// refused, a download replaces its target only when whole, and a cancel keeps the old file
// (local or remote) and leaves no temporary copy behind.
#include "FtpTestServers.h"
#include "FtpTestSupport.h"

#include "controls/ProgressWnd.h"
#include "ftp/FtpServerDlg.h"
#include "ftp/FtpThread.h"
#include "ftp/FtpTransfers.h"

#include <gtest/gtest.h>

#include <atomic>

using ftptest::FtpSettingsTest;

namespace
{
class FtpTransferTest : public FtpSettingsTest
{
protected:
    void SetUp() override
    {
        app.onPrompt = [](const CString& text) { return text.Find(L"Overwrite?") >= 0 ? IDYES : IDOK; };
    }
    static void Login(CFtpServerDlg& record) { ftptest::LoginAs(record, L"user"); }
    static CString ServerFolder(const wchar_t* name) { return ftptest::FreshServerFolder(name); }
    static std::string Pattern(size_t length)
    {
        std::string bytes(length, '\0');
        for (size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<char>('a' + (i * 7) % 26);
        return bytes;
    }
    static int CountFiles(const CString& folder)
    {
        int count = 0;
        WIN32_FIND_DATAW found;
        HANDLE h = ::FindFirstFileW(folder + L"\\*", &found);
        if (h == INVALID_HANDLE_VALUE)
            return 0;
        do
            count += (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
        while (::FindNextFileW(h, &found));
        ::FindClose(h);
        return count;
    }
};

// Cancels the next transfer mid-way: after its first block the worker clicks Cancel of the
// progress window of the test's thread and stays until the program has taken the cancel, so
// that the cancel lands with blocks still to come, on a quiet machine as on a loaded one (the
// fixture holds the watchdog's clock still: the held worker moves nothing meanwhile).
class CancelAfterFirstBlock
{
public:
    CancelAfterFirstBlock()
    {
        const DWORD uiThread = ::GetCurrentThreadId();
        SetFtpBlockHook([this, uiThread](const SFtpProgress& progress) {
            if (m_clicked.exchange(true))
                return;
            ::EnumThreadWindows(
                uiThread,
                [](HWND wnd, LPARAM) {
                    HWND cancel = ::GetDlgItem(wnd, CProgressWnd::kCancelId);
                    if (cancel && ::GetDlgItem(wnd, CProgressWnd::kBarId))
                        ::PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(CProgressWnd::kCancelId, BN_CLICKED),
                                       reinterpret_cast<LPARAM>(cancel));
                    return TRUE;
                },
                0);
            m_taken = qvtest::WaitUntil([&] { return progress.cancel.load(); }, 30000);
            m_midway = progress.done.load() < progress.total.load();
        });
    }
    ~CancelAfterFirstBlock() { SetFtpBlockHook(nullptr); }
    // Whether the program took the cancel while blocks were still to come.
    bool LandedMidway() const { return m_clicked && m_taken && m_midway; }

private:
    std::atomic<bool> m_clicked{false};
    std::atomic<bool> m_taken{false};
    std::atomic<bool> m_midway{false};
};
} // namespace

TEST_F(FtpTransferTest, NamesWindowsCannotTakeAreRefused)
{
    for (const wchar_t* name : {L"a:b", L"CON", L"con.txt", L"Lpt1", L"aux .log", L"name.", L"name ", L"a\\b",
                                L"..", L"", L"a?b", L"tab\there"})
        EXPECT_FALSE(IsUsableLocalName(name)) << name;
    for (const wchar_t* name : {L"a.txt", L"CONSOLE.txt", L"COM10", L".hidden", L"a b.c", L"n\u00e4me"})
        EXPECT_TRUE(IsUsableLocalName(name)) << name;

    CFtpServerDlg record;
    Login(record);
    app.prompts.clear();
    EXPECT_EQ(FtpRunResult::Failed, DownloadFtpFile(record, L"/x/CON", dir.Path()));
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_NE(-1, app.prompts[0].Find(L"'CON'"));
    EXPECT_FALSE(record.IsConnected()) << "a refused name still went to the server";
    EXPECT_EQ(0, CountFiles(dir.Path()));
}

TEST_F(FtpTransferTest, DownloadReplacesTheTargetOnlyWhenWhole)
{
    REQUIRE_FTP_SERVERS();
    const CString folder = ServerFolder(L"down");
    const std::string content = Pattern(100000);
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\data.bin", content));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"data.bin", "old"));
    CFtpServerDlg record;
    Login(record);
    app.prompts.clear();
    ASSERT_EQ(FtpRunResult::Succeeded, DownloadFtpFile(record, L"/down/data.bin", dir.Path()));
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_NE(-1, app.prompts[0].Find(L"already exists. Overwrite?"));
    EXPECT_EQ(content, qvtest::ReadBytes(dir / L"data.bin"));
    EXPECT_EQ(1, CountFiles(dir.Path())) << "a temporary file was left";

    // No means no: the old file stays and nothing is fetched.
    app.onPrompt = [](const CString&) { return IDNO; };
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"data.bin", "old"));
    EXPECT_EQ(FtpRunResult::Cancelled, DownloadFtpFile(record, L"/down/data.bin", dir.Path()));
    EXPECT_EQ("old", qvtest::ReadBytes(dir / L"data.bin"));

    // A file that is not there: the failure is shown, the old file stays.
    app.onPrompt = [](const CString&) { return IDYES; };
    app.prompts.clear();
    EXPECT_EQ(FtpRunResult::Failed, DownloadFtpFile(record, L"/down/missing.bin", dir.Path()));
    EXPECT_EQ(1u, app.prompts.size());
    EXPECT_EQ(1, CountFiles(dir.Path()));
}

// A file downloaded over a local one is a new version of it: it keeps the old one's
// attributes and Unix mode (its permissions under Wine), as a save does.
TEST_F(FtpTransferTest, DownloadOverAFileKeepsItsAttributesAndMode)
{
    REQUIRE_FTP_SERVERS();
    const CString folder = ServerFolder(L"keep");
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\run.sh", "echo new\n"));
    const CString target = dir / L"run.sh";
    ASSERT_TRUE(qvtest::WriteBytes(target, "echo old\n"));
    ASSERT_TRUE(qvtest::SetUnixMode(target, "751"));
    ASSERT_TRUE(::SetFileAttributesW(target, FILE_ATTRIBUTE_HIDDEN));
    CFtpServerDlg record;
    Login(record);
    ASSERT_EQ(FtpRunResult::Succeeded, DownloadFtpFile(record, L"/keep/run.sh", dir.Path()));
    EXPECT_EQ("echo new\n", qvtest::ReadBytes(target));
    EXPECT_EQ("751", qvtest::UnixMode(target));
    EXPECT_NE(0u, ::GetFileAttributesW(target) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(1, CountFiles(dir.Path())) << "a temporary file was left";
    ::SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FtpTransferTest, ACancelledDownloadKeepsTheOldFileAndLeavesNoTemporary)
{
    REQUIRE_FTP_SERVERS();
    const CString folder = ServerFolder(L"cancelled");
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\big.bin", Pattern(1 << 20)));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"big.bin", "old"));
    CFtpServerDlg record;
    Login(record);
    const CancelAfterFirstBlock cancel;
    EXPECT_EQ(FtpRunResult::Cancelled, DownloadFtpFile(record, L"/cancelled/big.bin", dir.Path()));
    EXPECT_TRUE(cancel.LandedMidway());
    EXPECT_EQ("old", qvtest::ReadBytes(dir / L"big.bin"));
    EXPECT_EQ(1, CountFiles(dir.Path())) << "a temporary file was left";
}

TEST_F(FtpTransferTest, UploadsArriveWholeAndACancelRemovesThePartAndKeepsTheOldFile)
{
    REQUIRE_FTP_SERVERS();
    const CString folder = ServerFolder(L"up");
    const std::string content = Pattern(100000);
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"sent.bin", content));
    CFtpServerDlg record;
    Login(record);
    ASSERT_EQ(FtpRunResult::Succeeded, UploadFtpFile(record, dir / L"sent.bin", L"/up"));
    EXPECT_EQ(content, qvtest::ReadBytes(folder + L"\\sent.bin"));
    EXPECT_EQ(1, CountFiles(folder));
    EXPECT_EQ(FtpRunResult::Failed, UploadFtpFile(record, dir.Path(), L"/up")) << "a folder is skipped";

    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\big.bin", "old"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"big.bin", Pattern(1 << 20)));
    app.prompts.clear();
    {
        const CancelAfterFirstBlock cancel;
        EXPECT_EQ(FtpRunResult::Cancelled, UploadFtpFile(record, dir / L"big.bin", L"/up/"));
        EXPECT_TRUE(cancel.LandedMidway());
    }
    EXPECT_EQ(1u, app.prompts.size()) << "the overwrite question";
    EXPECT_EQ("old", qvtest::ReadBytes(folder + L"\\big.bin"));
    EXPECT_EQ(2, CountFiles(folder)) << "the partial copy was left on the server";
}
