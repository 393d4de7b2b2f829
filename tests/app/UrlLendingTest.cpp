// Open and save by ftp URL through the FTP browser's server records: a connected record lends
// its connection (busy while the transfer runs, idle and connected again afterwards, even
// after a cancelled upload that still removes its copy through it); an unconnected record
// lends its login, so a URL without a password opens; a URL of another user is left alone.
// Servers replaced by a settings import replace the run's records and the pane's tree.
#include "AppTestSupport.h"
#include "SaveFilesDialogSupport.h"
#include "UrlTestServers.h"
#include "app/UrlTransfer.h"
#include "controls/ProgressWnd.h"
#include "editor/document/TextEditDoc.h"
#include "ftp/FtpServerDlg.h"
#include "ftp/FtpServerLender.h"
#include "ftp/FtpServerStore.h"
#include "ftp/FtpTreeView.h"
#include "app/MainFrame.h"
#include "res/MainFrameRes.h"
#include "res/OpenUrlRes.h"

#include <atomic>

using namespace apptest;

namespace
{
// What the worker saw of the record while it fed the bar.
const CFtpServerDlg* g_watched = nullptr;
std::atomic<int> g_busyFeeds{0};
std::atomic<int> g_idleFeeds{0};

void WatchRecord(int)
{
    (g_watched && g_watched->IsBusy() ? g_busyFeeds : g_idleFeeds)++;
}

class Records : public IFtpServerRecords
{
public:
    std::vector<CFtpServerDlg*> list;
    std::vector<CFtpServerDlg*> GetServerRecords() override { return list; }
    CString GetSelectedFolderUrl() override { return CString(); }
};

class UrlLendingTest : public ShellTest
{
protected:
    UrlLendingTest()
    {
        app.GetFtpLender().SetRecords(&records);
        SetUrlTransferPositionHook(&WatchRecord);
        g_watched = &record;
        g_busyFeeds = 0;
        g_idleFeeds = 0;
    }
    ~UrlLendingTest() override
    {
        SetUrlTransferPositionHook(nullptr);
        g_watched = nullptr;
        app.GetFtpLender().SetRecords(nullptr);
    }
    const UrlTestServers& S() const { return GetUrlTestServers(); }
    CString ServeFtp(const wchar_t* name, const std::string& bytes)
    {
        const CString path = S().ftpRoot + L"\\" + name;
        qvtest::WriteBytes(path, bytes);
        return path;
    }
    // The record of "user" on the local server (the slow one when asked); connected when asked.
    void SetUpRecord(bool connect, bool slow = false)
    {
        record.m_strName = L"local";
        record.m_strAddress = L"127.0.0.1";
        record.m_nPort = slow ? S().slowFtp : S().ftp;
        record.m_strUserName = L"user";
        record.SetPassword(L"secret");
        record.m_bPassive = TRUE;
        records.list = {&record};
        CString error;
        if (connect)
        {
            ASSERT_TRUE(record.Connect(error)) << CStringA(error).GetString();
        }
    }

    CFtpServerDlg record;
    Records records;
};
} // namespace

TEST_F(UrlLendingTest, AConnectedRecordLendsItsConnectionToOpenAndSave)
{
    REQUIRE_URL_SERVERS();
    SetUpRecord(true);
    const CString remote = ServeFtp(L"lent.txt", "one\r\n");
    // The record's URL carries no password: only the record can log in.
    const CString url = record.GetUrl(L"/lent.txt");
    ASSERT_EQ(-1, url.Find(L"secret"));
    auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(url));
    ASSERT_NE(nullptr, doc) << (app.prompts.empty() ? "" : CStringA(app.prompts.back()).GetString());
    EXPECT_GT(g_busyFeeds.load(), 0);
    EXPECT_EQ(0, g_idleFeeds.load()) << "the transfer ran beside the record, not on its connection";
    EXPECT_FALSE(record.IsBusy());
    EXPECT_TRUE(record.IsConnected());

    Type(doc, L"x");
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(std::string("xone\r\n"), qvtest::ReadBytes(remote));
    EXPECT_EQ(0, g_idleFeeds.load());
    EXPECT_FALSE(record.IsBusy());
    EXPECT_TRUE(record.IsConnected());
    EXPECT_TRUE(app.prompts.empty());
}

TEST_F(UrlLendingTest, AnUnconnectedRecordLendsItsLoginAndAnotherUserIsLeftAlone)
{
    REQUIRE_URL_SERVERS();
    SetUpRecord(false);
    ServeFtp(L"lent-login.txt", "two\r\n");
    auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(record.GetUrl(L"/lent-login.txt")));
    ASSERT_NE(nullptr, doc) << (app.prompts.empty() ? "" : CStringA(app.prompts.back()).GetString());
    EXPECT_EQ(0, g_busyFeeds.load());
    EXPECT_FALSE(record.IsConnected()) << "a transfer connected the record";

    // "norename" is another account: its URL without a password cannot log in.
    app.answers.assign({IDOK, IDOK});
    CString url;
    url.Format(L"ftp://norename@127.0.0.1:%d/lent-login.txt", S().ftp);
    EXPECT_EQ(nullptr, app.OpenDocumentFile(url));
    EXPECT_FALSE(app.prompts.empty());
}

TEST_F(UrlLendingTest, ACancelledUploadGivesTheConnectionBackOnceItsCopyIsGone)
{
    REQUIRE_URL_SERVERS();
    SetUpRecord(true, true);
    const CString remote = ServeFtp(L"kept-lent.txt", "old\r\n");
    const CString local = MakeFile(L"big.txt", std::string(640000, 'b'));
    // Cancel once the bar moved past its start.
    static std::atomic<bool> moved;
    moved = false;
    SetUrlTransferPositionHook([](int position) {
        if (position > 5)
            moved = true;
    });
    const UINT_PTR poll = ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND window = ::FindWindowW(nullptr, LoadStringById(IDS_URL_UPLOADING));
        if (!window || !moved)
            return;
        ::KillTimer(nullptr, id);
        ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(CProgressWnd::kCancelId, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(window, CProgressWnd::kCancelId)));
    });
    bool cancelled = false;
    try
    {
        UploadFileToUrl(local, record.GetUrl(L"/kept-lent.txt"));
    }
    catch (const CUserException&)
    {
        cancelled = true;
    }
    ::KillTimer(nullptr, poll);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(PumpUntil([&] { return !record.IsBusy(); }, 40000)) << "the connection never came back";
    EXPECT_FALSE(::GetFileAttributesW(remote + L"-qvt") != INVALID_FILE_ATTRIBUTES) << "the copy stayed";
    EXPECT_EQ(std::string("old\r\n"), qvtest::ReadBytes(remote));
    EXPECT_TRUE(record.IsConnected());
    EXPECT_TRUE(app.prompts.empty());
}

// A settings import replaced the stored servers (the import then has the panes read their
// settings again): the records the transfers log in with, and the pane's tree, are the
// imported ones at once, without a restart.
TEST_F(UrlLendingTest, AnImportOfOtherServersReplacesTheRunsRecordsAndTheTree)
{
    CFtpServerDlg before;
    before.m_strName = L"before";
    before.m_strAddress = L"old.example";
    ASSERT_TRUE(before.Save());
    Frame()->SendMessage(WM_COMMAND, ID_PANE_FTP_BROWSER);
    CFtpTreeView* tree = Frame()->GetPanes().GetFtpBrowserView().GetTree();
    ASSERT_NE(nullptr, tree);
    ASSERT_EQ(1u, tree->GetServerItems().size());

    ASSERT_EQ(ERROR_SUCCESS, ::RegDeleteTreeW(HKEY_CURRENT_USER, CFtpServerDlg::ServersKeyPath()));
    CFtpServerDlg imported;
    imported.m_strName = L"imported";
    imported.m_strAddress = L"new.example";
    imported.m_nPort = 2999;
    ASSERT_TRUE(imported.Save());
    Frame()->GetPanes().LoadPaneSettings();

    std::vector<CString> names;
    for (const auto& held : app.GetFtpLender().GetStore().GetRecords())
        names.push_back(held->m_strName);
    EXPECT_EQ((std::vector<CString>{L"imported"}), names);
    const std::vector<HTREEITEM> items = tree->GetServerItems();
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(L"imported", tree->GetTreeCtrl().GetItemText(items[0]));
    ASSERT_NE(nullptr, tree->GetServerOfItem(items[0]));
    EXPECT_EQ(2999, tree->GetServerOfItem(items[0])->m_nPort);
    EXPECT_EQ(tree->GetRootItem(), tree->GetTreeCtrl().GetSelectedItem());
}
