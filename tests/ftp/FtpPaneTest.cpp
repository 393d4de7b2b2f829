// The FTP pane against the local servers: the tree lists bold, sorted folders and fills the
// list, a leaf loses its button, selecting or expanding a server that is not connected (also
// after Disconnect) connects it and lists it again; new
// folders count up, rename and folder delete reach the server; New File asks before
// replacing; a reading user's refusals show the server's text; sizes, sorting by size and
// date, the filter marks, Copy URL, Open, dropped files; a hostile listing shows nothing
// outside its folder; Upload Files Here through the file dialog; the hang cases (a keep-alive during
// an operation is skipped, the close gives the operation up without waiting).
#include "FtpTestServers.h"
#include "FtpTestSupport.h"

#include "framework/ole/Clipboard.h"
#include "framework/ole/Ole.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/CmdUI.h"
#include "ftp/FtpBrowserView.h"
#include "ftp/FtpListView.h"
#include "ftp/FtpOperations.h"
#include "ftp/FtpServerDlg.h"
#include "ftp/FtpSettings.h"
#include "ftp/FtpThread.h"
#include "ftp/FtpTreeView.h"
#include "panes/FileBrowserRules.h"
#include "panes/PanesHost.h"

#include "res/FileBrowserRes.h"
#include "res/FtpRes.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <commdlg.h>

#include <functional>

using ftptest::FtpSettingsTest;

namespace
{
// Answers the pane's text question and records what it opens and adds.
class PaneHost : public CPanesHost
{
public:
    CString settingsKey;
    CWnd* mainWindow = nullptr;
    CString textAnswer;
    std::vector<CString> asked;
    std::vector<CString> opened;

    CString GetSettingsKey() override { return settingsKey; }
    CWnd* GetMainWindow() override { return mainWindow; }
    BOOL AskText(const CString& prompt, CString& text) override
    {
        asked.push_back(prompt);
        text = textAnswer;
        return !text.IsEmpty();
    }
    CDocument* OpenFile(const CString& path, BOOL) override
    {
        opened.push_back(path);
        return nullptr;
    }
};

class FtpPaneTest : public FtpSettingsTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"ftp", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 600, nullptr, nullptr));
        host.settingsKey = reg.Path();
        host.mainWindow = &parent;
        CPanesHost::Install(&host);
    }
    void TearDown() override
    {
        SetFtpWatchdogMs(kFtpWatchdogMs);
        delete pane;
        pane = nullptr;
        parent.DestroyWindow();
        CPanesHost::Install(nullptr);
    }

    // A stored server "srv" of the user standing in the server folder name, then the pane.
    void MakePane(const wchar_t* user, const wchar_t* folder)
    {
        CFtpServerDlg record;
        ftptest::LoginAs(record, user);
        record.m_strName = L"srv";
        record.m_strInitFolder = folder;
        ASSERT_TRUE(record.Save());
        pane = new CFtpBrowserView;
        ASSERT_TRUE(pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 560), &parent));
        ASSERT_NE(nullptr, Tree());
        ASSERT_NE(nullptr, List());
        ASSERT_EQ(1u, Tree()->GetServerItems().size());
    }
    CFtpTreeView* Tree() { return pane->GetTree(); }
    CFtpListView* List() { return pane->GetList(); }
    CXTTreeCtrl& Ctrl() { return Tree()->GetTreeCtrl(); }
    HTREEITEM Server() { return Tree()->GetServerItems().front(); }
    CFtpServerDlg& Record() { return *Tree()->GetServerOfItem(Server()); }
    std::vector<CString> Children(HTREEITEM item)
    {
        std::vector<CString> names;
        for (HTREEITEM child = Ctrl().GetChildItem(item); child; child = Ctrl().GetNextSiblingItem(child))
            names.push_back(Ctrl().GetItemText(child));
        return names;
    }
    HTREEITEM Child(HTREEITEM item, const wchar_t* name)
    {
        for (HTREEITEM child = Ctrl().GetChildItem(item); child; child = Ctrl().GetNextSiblingItem(child))
            if (Ctrl().GetItemText(child) == name)
                return child;
        return nullptr;
    }
    std::vector<CString> Rows(int column = 0)
    {
        std::vector<CString> rows;
        for (int row = 0; row < List()->GetListCtrl().GetItemCount(); ++row)
            rows.push_back(List()->GetListCtrl().GetItemText(row, column));
        return rows;
    }
    void SelectRows(const std::vector<int>& rows)
    {
        CLocListCtrl& list = List()->GetListCtrl();
        list.SetItemState(-1, 0, LVIS_SELECTED);
        for (int row : rows)
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        if (!rows.empty())
            list.SetSelectionMark(rows.front());
    }
    int RowOf(const wchar_t* name)
    {
        const std::vector<CString> rows = Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == name)
                return static_cast<int>(i);
        return -1;
    }
    // The state an update request gives the command in the view.
    struct SCommandState
    {
        BOOL enabled = TRUE;
        int checked = -1;
    };
    SCommandState StateOf(CCmdTarget& target, UINT id)
    {
        struct Recorder : CCmdUI
        {
            SCommandState state;
            void Enable(BOOL bOn) override
            {
                state.enabled = bOn;
                m_bEnableChanged = TRUE;
            }
            void SetCheck(int nCheck) override { state.checked = nCheck; }
            void SetRadio(BOOL bOn) override { state.checked = bOn ? 1 : 0; }
        } recorder;
        recorder.m_nID = id;
        target.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &recorder, nullptr);
        return recorder.state;
    }
    // Selects the server, which connects it and lists it.
    void Connect()
    {
        ASSERT_FALSE(Record().IsConnected());
        Ctrl().SelectItem(Server());
        ASSERT_TRUE(Record().IsConnected()) << (app.prompts.empty() ? "" : CStringA(app.prompts.back()).GetString());
    }

    CWnd parent;
    PaneHost host;
    CFtpBrowserView* pane = nullptr;
};

void SetModified(const CString& path, WORD year)
{
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = 6;
    time.wDay = 15;
    time.wHour = 12;
    FILETIME stamp{};
    ::SystemTimeToFileTime(&time, &stamp);
    HANDLE file = ::CreateFileW(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    ::SetFileTime(file, nullptr, nullptr, &stamp);
    ::CloseHandle(file);
}
} // namespace

TEST_F(FtpPaneTest, TheTreeListsBoldSortedFoldersFillsTheListAndALeafLosesItsButton)
{
    REQUIRE_FTP_SERVERS();
    const CString folder = ftptest::FreshServerFolder(L"pane-tree");
    for (const wchar_t* name : {L"beta", L"Alpha", L"gamma"})
        ASSERT_TRUE(::CreateDirectoryW(folder + L"\\" + name, nullptr));
    ASSERT_TRUE(::CreateDirectoryW(folder + L"\\beta\\inner", nullptr));
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\empty.txt", ""));
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\k999.txt", std::string(999, 'x')));
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\k1000.c", std::string(1000, 'x')));
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\k2000.bin", std::string(2000, 'y')));
    ASSERT_TRUE(qvtest::MakeSparseFile(folder + L"\\huge.img", 5ull << 30));
    SetModified(folder + L"\\empty.txt", 2021);
    SetModified(folder + L"\\k999.txt", 2019);
    SetModified(folder + L"\\k1000.c", 2023);
    SetModified(folder + L"\\k2000.bin", 2020);
    SetModified(folder + L"\\huge.img", 2022);
    MakePane(L"user", L"pane-tree");

    EXPECT_EQ(L"ftp://user@127.0.0.1:" + CString(std::to_wstring(ftptest::GetFtpTestServers().ftp).c_str()),
              Tree()->GetItemUrl(Server()));
    Connect();
    EXPECT_TRUE(Tree()->IsItemBold(Server()));
    EXPECT_EQ((std::vector<CString>{L"Alpha", L"beta", L"gamma"}), Children(Server()));
    for (const CString& name : Children(Server()))
        EXPECT_FALSE(Tree()->IsItemBold(Child(Server(), name))) << name;
    EXPECT_EQ(L"/pane-tree/beta", Tree()->GetItemPath(Child(Server(), L"beta")));
    // The server is the selection: its files show, sorted by name, with their sizes written
    // as the file browser writes them.
    EXPECT_EQ((std::vector<CString>{L"empty.txt", L"huge.img", L"k1000.c", L"k2000.bin", L"k999.txt"}), Rows());
    EXPECT_EQ((std::vector<CString>{FileSizeText(0), FileSizeText(5ull << 30), FileSizeText(1000), FileSizeText(2000),
                                    FileSizeText(999)}),
              Rows(1));

    // A folder without subfolders loses its button once listed; one with keeps it.
    const HTREEITEM alpha = Child(Server(), L"Alpha");
    Ctrl().SelectItem(alpha);
    EXPECT_TRUE(Tree()->IsItemBold(alpha));
    EXPECT_FALSE(Ctrl().ItemHasChildren(alpha));
    EXPECT_TRUE(Rows().empty());
    const HTREEITEM beta = Child(Server(), L"beta");
    Ctrl().Expand(beta, TVE_EXPAND);
    EXPECT_TRUE(Ctrl().ItemHasChildren(beta));
    EXPECT_EQ((std::vector<CString>{L"inner"}), Children(beta));

    // Sorting by size compares the numbers, by date the times; a second click reverses.
    Ctrl().SelectItem(Server());
    List()->SendMessage(WM_COMMAND, ID_BROWSER_SORT_NAME + 1);
    EXPECT_EQ((std::vector<CString>{L"empty.txt", L"k999.txt", L"k1000.c", L"k2000.bin", L"huge.img"}), Rows());
    List()->SendMessage(WM_COMMAND, ID_BROWSER_SORT_NAME + 1);
    EXPECT_EQ(L"huge.img", Rows().front());
    List()->SendMessage(WM_COMMAND, ID_BROWSER_SORT_DATE);
    EXPECT_EQ((std::vector<CString>{L"k999.txt", L"k2000.bin", L"empty.txt", L"huge.img", L"k1000.c"}), Rows());
    EXPECT_EQ(1, StateOf(*List(), ID_BROWSER_SORT_DATE).checked);

    // Filters: the rows follow, and the radio marks name the filter in use.
    List()->SendMessage(WM_COMMAND, ID_BROWSER_FILTER_TEXT);
    EXPECT_EQ((std::vector<CString>{L"k999.txt", L"empty.txt"}), Rows());
    EXPECT_EQ(1, StateOf(*List(), ID_BROWSER_FILTER_TEXT).checked);
    EXPECT_EQ(0, StateOf(*List(), ID_BROWSER_FILTER_ALL).checked);
    EXPECT_EQ(0, StateOf(*List(), ID_BROWSER_FILTER_OTHER).checked);
    List()->SendMessage(WM_COMMAND, ID_BROWSER_FILTER_C);
    EXPECT_EQ((std::vector<CString>{L"k1000.c"}), Rows());
    CMenu* popup = List()->PrepareContextMenu();
    ASSERT_NE(nullptr, popup);
    const HMENU filters = ::GetSubMenu(popup->m_hMenu, 2);
    EXPECT_TRUE(::GetMenuState(filters, 2, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_FALSE(::GetMenuState(filters, 0, MF_BYPOSITION) & MF_CHECKED);
    // "Other..." with a filter of the user's own.
    qvtest::WhenFound([] { return qvtest::ThreadWindowWith(IDC_FILTER_COMBO); },
                      [](HWND dialog) {
                          ::SetWindowTextW(::GetDlgItem(dialog, IDC_FILTER_COMBO), L"*.img;*.bin");
                          ::SendMessageW(dialog, WM_COMMAND, IDOK, 0);
                      });
    List()->SendMessage(WM_COMMAND, ID_BROWSER_FILTER_OTHER);
    EXPECT_EQ(L"*.img;*.bin", List()->GetFilter());
    EXPECT_EQ((std::vector<CString>{L"k2000.bin", L"huge.img"}), Rows());
    EXPECT_EQ(1, StateOf(*List(), ID_BROWSER_FILTER_OTHER).checked);
    EXPECT_EQ(0, StateOf(*List(), ID_BROWSER_FILTER_C).checked);
    List()->SendMessage(WM_COMMAND, ID_BROWSER_FILTER_ALL);
    EXPECT_EQ(5u, Rows().size());
    EXPECT_EQ(1, StateOf(*List(), ID_BROWSER_FILTER_ALL).checked);
}

// After Disconnect the server's old folders stay in the tree; a click on the server, or
// expanding it again, connects it and lists what the server holds now.
TEST_F(FtpPaneTest, SelectingOrExpandingADisconnectedServerConnectsAndListsItAgain)
{
    REQUIRE_FTP_SERVERS();
    const CString folder = ftptest::FreshServerFolder(L"pane-again");
    ASSERT_TRUE(::CreateDirectoryW(folder + L"\\old", nullptr));
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\first.txt", "1"));
    MakePane(L"user", L"pane-again");
    Connect();
    EXPECT_EQ((std::vector<CString>{L"first.txt"}), Rows());
    EXPECT_EQ((std::vector<CString>{L"old"}), Children(Server()));

    ASSERT_TRUE(::CreateDirectoryW(folder + L"\\new", nullptr));
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\second.txt", "2"));
    Tree()->SendMessage(WM_COMMAND, ID_FTP_DISCONNECT);
    ASSERT_FALSE(Record().IsConnected());
    Ctrl().SelectItem(Tree()->GetRootItem());
    Ctrl().SelectItem(Server());
    EXPECT_TRUE(Record().IsConnected());
    EXPECT_EQ((std::vector<CString>{L"first.txt", L"second.txt"}), Rows());
    EXPECT_EQ((std::vector<CString>{L"new", L"old"}), Children(Server()));

    // Collapsed, disconnected, expanded again by the user (the Right key): connected, the
    // folders as they are now.
    ASSERT_TRUE(::RemoveDirectoryW(folder + L"\\old"));
    Ctrl().Expand(Server(), TVE_COLLAPSE);
    Tree()->SendMessage(WM_COMMAND, ID_FTP_DISCONNECT);
    ASSERT_FALSE(Record().IsConnected());
    Tree()->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(TVIS_EXPANDED, Ctrl().GetItemState(Server(), TVIS_EXPANDED));
    EXPECT_TRUE(Record().IsConnected());
    EXPECT_EQ((std::vector<CString>{L"new"}), Children(Server()));
    EXPECT_TRUE(app.prompts.empty()) << CStringA(app.prompts.front()).GetString();
}

TEST_F(FtpPaneTest, NewFoldersCountUpRenameAndDeleteReachTheServer)
{
    REQUIRE_FTP_SERVERS();
    const CString folder = ftptest::FreshServerFolder(L"pane-folders");
    ASSERT_TRUE(::CreateDirectoryW(folder + L"\\New Folder", nullptr));
    MakePane(L"user", L"pane-folders");
    Connect();
    auto newFolder = [&] {
        Ctrl().SelectItem(Server());
        Tree()->SendMessage(WM_COMMAND, ID_PANE_ITEM_NEW_FOLDER);
        // The new folder is selected with its label open for a name: keep the name.
        TreeView_EndEditLabelNow(Ctrl().m_hWnd, TRUE);
        return Ctrl().GetItemText(Ctrl().GetSelectedItem());
    };
    EXPECT_EQ(L"New Folder (2)", newFolder());
    EXPECT_EQ(L"New Folder (3)", newFolder());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder + L"\\New Folder (2)"));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder + L"\\New Folder (3)"));
    ASSERT_NE(nullptr, Child(Server(), L"New Folder (2)"));
    ASSERT_NE(nullptr, Child(Server(), L"New Folder (3)"));

    // Rename in place: the label's new text goes to the server first.
    const HTREEITEM third = Child(Server(), L"New Folder (3)");
    Ctrl().SelectItem(third);
    CEdit* edit = Ctrl().EditLabel(third);
    ASSERT_NE(nullptr, edit);
    edit->SetWindowText(L"renamed");
    TreeView_EndEditLabelNow(Ctrl().m_hWnd, FALSE);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder + L"\\renamed"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder + L"\\New Folder (3)"));
    ASSERT_NE(nullptr, Child(Server(), L"renamed"));

    // The folder's tree is deleted after the question; No keeps it.
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\renamed\\inside.txt", "i"));
    Ctrl().SelectItem(Child(Server(), L"renamed"));
    Tree()->SetFocus();
    app.prompts.clear();
    app.onPrompt = [](const CString&) { return IDNO; };
    pane->OnCmdMsg(ID_BROWSER_DELETE, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_NE(-1, app.prompts[0].Find(L"/pane-folders/renamed"));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder + L"\\renamed"));
    app.onPrompt = [](const CString&) { return IDYES; };
    Tree()->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder + L"\\renamed"));
    EXPECT_EQ(nullptr, Child(Server(), L"renamed"));

    // Deleting the server removes its key and its item.
    Ctrl().SelectItem(Server());
    Tree()->SendMessage(WM_COMMAND, ID_BROWSER_DELETE);
    EXPECT_FALSE(ServerKeyExists(L"srv"));
    EXPECT_TRUE(Tree()->GetServerItems().empty());
}

TEST_F(FtpPaneTest, NewFileAsksBeforeReplacingAndFilesCanBeOpenedCopiedDroppedAndDeleted)
{
    REQUIRE_FTP_SERVERS();
    const CString folder = ftptest::FreshServerFolder(L"pane-files");
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\a#b.txt", "keep"));
    MakePane(L"user", L"pane-files");
    Connect();
    EXPECT_EQ((std::vector<CString>{L"a#b.txt"}), Rows());

    // New File: a new name is made empty; an existing one only after Yes.
    host.textAnswer = L"new.txt";
    Tree()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    EXPECT_EQ("", qvtest::ReadBytes(folder + L"\\new.txt"));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder + L"\\new.txt"));
    EXPECT_EQ((std::vector<CString>{L"a#b.txt", L"new.txt"}), Rows());
    host.textAnswer = L"a#b.txt";
    app.prompts.clear();
    app.onPrompt = [](const CString&) { return IDNO; };
    Tree()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_NE(-1, app.prompts[0].Find(L"already exists"));
    EXPECT_EQ("keep", qvtest::ReadBytes(folder + L"\\a#b.txt"));
    // Also for a name with a blank, which Wine's listings cut short.
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\b c.txt", "keep too"));
    host.textAnswer = L"b c.txt";
    app.prompts.clear();
    Tree()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    EXPECT_EQ(1u, app.prompts.size());
    EXPECT_EQ("keep too", qvtest::ReadBytes(folder + L"\\b c.txt"));
    ASSERT_TRUE(::DeleteFileW(folder + L"\\b c.txt"));

    // Open and Copy URL name the file by its URL, escaped, with no password.
    const CString url = L"ftp://user@127.0.0.1:" + CString(std::to_wstring(ftptest::GetFtpTestServers().ftp).c_str()) +
                        L"/pane-files/a%23b.txt";
    SelectRows({RowOf(L"a#b.txt")});
    pane->OnCmdMsg(ID_PANE_ITEM_OPEN, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ((std::vector<CString>{url}), host.opened);
    SelectRows({RowOf(L"new.txt"), RowOf(L"a#b.txt")});
    List()->GetListCtrl().SetSelectionMark(RowOf(L"a#b.txt"));
    List()->SendMessage(WM_COMMAND, ID_FTP_COPY_URL);
    CString copied;
    ASSERT_TRUE(AfxGetClipboardText(copied));
    EXPECT_EQ(url, copied);
    Ctrl().SelectItem(Tree()->GetRootItem());
    EXPECT_EQ(L"", Tree()->GetItemUrl(nullptr));
    Ctrl().SelectItem(Server());

    // Three dropped files of different lengths arrive in the folder shown.
    std::vector<CString> dropped;
    for (int i = 1; i <= 3; ++i)
    {
        const CString name = L"drop" + CString(std::to_wstring(i).c_str()) + L".txt";
        ASSERT_TRUE(qvtest::WriteBytes(dir / name, std::string(static_cast<size_t>(i * 100), 'd')));
        dropped.push_back(dir / name);
    }
    COleDataSource source;
    source.CacheGlobalData(CF_HDROP, qvtest::MakeDropFiles(dropped));
    COleDataObject data;
    data.Attach(source.GetDataObject(), FALSE);
    EXPECT_EQ(DROPEFFECT_COPY, List()->DragOver());
    EXPECT_TRUE(List()->DropFiles(&data, DROPEFFECT_COPY));
    qvtest::PumpPending(); // the upload runs once the drop has returned
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(std::string(static_cast<size_t>(i * 100), 'd'),
                  qvtest::ReadBytes(folder + L"\\drop" + CString(std::to_wstring(i).c_str()) + L".txt"))
            << i;
    EXPECT_EQ(5u, Rows().size());

    // Delete: after the question, the selected files go.
    SelectRows({RowOf(L"drop1.txt"), RowOf(L"drop3.txt")});
    app.onPrompt = [](const CString&) { return IDYES; };
    List()->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder + L"\\drop1.txt"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder + L"\\drop3.txt"));
    EXPECT_EQ((std::vector<CString>{L"a#b.txt", L"drop2.txt", L"new.txt"}), Rows());

    // Disconnected: a drop does nothing and the list is empty.
    Tree()->SendMessage(WM_COMMAND, ID_FTP_DISCONNECT);
    EXPECT_FALSE(Record().IsConnected());
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(DROPEFFECT_NONE, List()->DragOver());
    EXPECT_FALSE(List()->DropFiles(&data, DROPEFFECT_COPY));
}

// The server lists "..", "../../escape", "a/b", "a\\b", "/abs" and a name with a control
// character beside "ok.txt" and "sub" in every folder: the tree and the list show only the
// two, and every path and URL they give stays below the listed folder.
TEST_F(FtpPaneTest, AHostileListingShowsNothingOutsideTheFolder)
{
    REQUIRE_FTP_SERVERS();
    const CString folder = ftptest::FreshServerFolder(L"pane-hostile");
    // The made-up listings name "sub" in every folder: these two can be entered.
    ASSERT_TRUE(::CreateDirectoryW(folder + L"\\sub", nullptr));
    ASSERT_TRUE(::CreateDirectoryW(folder + L"\\sub\\sub", nullptr));
    MakePane(L"hostile", L"pane-hostile");
    Connect();
    EXPECT_EQ((std::vector<CString>{L"sub"}), Children(Server()));
    EXPECT_EQ((std::vector<CString>{L"ok.txt"}), Rows());
    const HTREEITEM sub = Child(Server(), L"sub");
    ASSERT_NE(nullptr, sub);
    Ctrl().Expand(sub, TVE_EXPAND);
    EXPECT_EQ((std::vector<CString>{L"sub"}), Children(sub));
    Ctrl().SelectItem(Child(sub, L"sub"));
    EXPECT_EQ(L"/pane-hostile/sub/sub", Tree()->GetItemPath(nullptr));
    EXPECT_EQ((std::vector<CString>{L"ok.txt"}), Rows());
    SelectRows({0});
    pane->OnCmdMsg(ID_PANE_ITEM_OPEN, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(1u, host.opened.size());
    EXPECT_EQ(0, host.opened[0].Find(Tree()->GetItemUrl(nullptr) + L"/ok.txt")) << CStringA(host.opened[0]).GetString();
    EXPECT_EQ(-1, host.opened[0].Find(L".."));
}

namespace
{
// The visible dialog of this thread holding a control of that id, or nullptr.
HWND FindDialogWith(int controlId)
{
    struct SFind
    {
        int id;
        HWND found;
    } find{controlId, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), [](HWND wnd, LPARAM param) {
        auto* f = reinterpret_cast<SFind*>(param);
        if (::IsWindowVisible(wnd) && ::GetDlgItem(wnd, f->id))
        {
            f->found = wnd;
            return FALSE;
        }
        return TRUE;
    }, reinterpret_cast<LPARAM>(&find));
    return find.found;
}

// Types text into the file dialog's name box and presses Open, once the dialog shows.
void WhenFileDialogShows(const CString& text, std::function<void()> then)
{
    const int kFileNameBox = 1148; // the name box (cmb13) of the explorer-style dialog
    qvtest::WhenFound([] { return FindDialogWith(kFileNameBox); },
                      [=](HWND dialog) {
                          ::SendMessageW(dialog, CDM_SETCONTROLTEXT, kFileNameBox, reinterpret_cast<LPARAM>(text.GetString()));
                          ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                         reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
                          if (then)
                              then();
                      });
}
} // namespace

// Upload Files Here: the files chosen in the file dialog (the test types their folder, then
// two names, one with a blank) arrive in the selected folder and show in the list.
TEST_F(FtpPaneTest, UploadFilesHereSendsTheFilesChosenInTheDialog)
{
    REQUIRE_FTP_SERVERS();
    const CString folder = ftptest::FreshServerFolder(L"pane-upload");
    ASSERT_TRUE(::CreateDirectoryW(folder + L"\\into", nullptr));
    MakePane(L"user", L"pane-upload");
    Connect();
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"up1.txt", "one"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"up 2.txt", std::string(3000, 'u')));
    Ctrl().SelectItem(Child(Server(), L"into"));
    WhenFileDialogShows(dir.Path(), [] { WhenFileDialogShows(L"\"up1.txt\" \"up 2.txt\"", nullptr); });
    Tree()->SendMessage(WM_COMMAND, ID_FTP_UPLOAD_HERE);
    EXPECT_EQ("one", qvtest::ReadBytes(folder + L"\\into\\up1.txt"));
    EXPECT_EQ(std::string(3000, 'u'), qvtest::ReadBytes(folder + L"\\into\\up 2.txt"));
    EXPECT_EQ((std::vector<CString>{L"up 2.txt", L"up1.txt"}), Rows());
    EXPECT_TRUE(app.prompts.empty()) << CStringA(app.prompts.front()).GetString();
}

TEST_F(FtpPaneTest, AReadingUsersRefusalsShowTheServersText)
{
    REQUIRE_FTP_SERVERS();
    const CString folder = ftptest::FreshServerFolder(L"pane-reader");
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\only.txt", "r"));
    ASSERT_TRUE(::CreateDirectoryW(folder + L"\\sub", nullptr));
    MakePane(L"reader", L"pane-reader");
    Connect();
    app.onPrompt = [](const CString&) { return IDYES; };
    app.prompts.clear();
    Ctrl().SelectItem(Server());
    Tree()->SendMessage(WM_COMMAND, ID_PANE_ITEM_NEW_FOLDER);
    SelectRows({0});
    List()->SendMessage(WM_COMMAND, ID_BROWSER_DELETE);
    Ctrl().SelectItem(Child(Server(), L"sub"));
    Tree()->SendMessage(WM_COMMAND, ID_BROWSER_DELETE);
    // Each refusal shows the server's answer (after the questions asked before it).
    int refusals = 0;
    for (const CString& prompt : app.prompts)
        refusals += prompt.Find(L"550") >= 0 ? 1 : 0;
    EXPECT_EQ(3, refusals);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder + L"\\only.txt"));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder + L"\\sub"));
    EXPECT_EQ((std::vector<CString>{L"sub"}), Children(Server()));
}

// "hang" logs in, but its listings are never answered.
TEST_F(FtpPaneTest, AKeepAliveDuringAnOperationIsSkippedAndTheCloseDoesNotWait)
{
    REQUIRE_FTP_SERVERS();
    ftptest::FreshServerFolder(L"pane-hang");
    MakePane(L"hang", L"pane-hang");
    // The watchdog's clock stands still: only the close can end the wait.
    const UINT_PTR timer = reinterpret_cast<UINT_PTR>(&Record());
    bool running = false;
    int keepAlives = -1;
    qvtest::After(300, [&] {
        running = Tree()->IsWorkerRunning() != FALSE;
        Tree()->SendMessage(WM_TIMER, timer, 0);
        keepAlives = Tree()->GetKeepAlivesSent();
        // The program's close: the operation is given up at once (the frame closes after).
        Tree()->TerminateWorker();
    });
    Ctrl().SelectItem(Server()); // connects and lists
    EXPECT_TRUE(running);
    EXPECT_EQ(0, keepAlives);
    EXPECT_FALSE(Tree()->IsWorkerRunning());
    EXPECT_FALSE(Record().IsConnected());
    EXPECT_TRUE(app.prompts.empty()); // a close shows no time-out
    pane->DestroyWindow();
    EXPECT_EQ(nullptr, CFtpTreeView::GetCurrent());
}

TEST_F(FtpPaneTest, AListingThatNeverAnswersEndsAtTheWatchdogAndTheServerShowsNotConnected)
{
    REQUIRE_FTP_SERVERS();
    ftptest::FreshServerFolder(L"pane-hang2");
    SetFtpWatchdogMs(1500);
    MakePane(L"hang", L"pane-hang2");
    app.prompts.clear();
    // The watchdog's clock moves past its time every 300 ms until the wait has ended.
    UINT_PTR pending = 0;
    std::function<void()> late = [&] {
        ftptest::StillClock::Advance(1500);
        pending = qvtest::After(300, late);
    };
    pending = qvtest::After(300, late);
    Ctrl().SelectItem(Server()); // connects and lists
    qvtest::Cancel(pending);
    EXPECT_FALSE(Record().IsConnected());
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_NE(-1, app.prompts[0].Find(L"doesn't respond"));
    int image = -1, selected = -1;
    Ctrl().GetItemImage(Server(), image, selected);
    EXPECT_EQ(CFtpTreeView::ImageServer, image);
    EXPECT_FALSE(Tree()->IsItemBold(Server()));
    EXPECT_FALSE(Tree()->IsWorkerRunning());
}

TEST_F(FtpPaneTest, WithoutStoredServersOnlyTheRootShowsAndTheToolbarFollowsItsSetting)
{
    ASSERT_TRUE(WriteSetting(FtpBrowserSettings::ToolBar, 0));
    pane = new CFtpBrowserView;
    ASSERT_TRUE(pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 560), &parent));
    EXPECT_FALSE(pane->IsToolBarVisible(0));
    EXPECT_TRUE(Tree()->GetServerItems().empty());
    EXPECT_EQ(L"FTP Servers", Ctrl().GetItemText(Tree()->GetRootItem()));
    EXPECT_EQ(L"", Tree()->GetItemUrl(nullptr));
    // Server commands are routed to the tree whichever half has the focus; without a
    // connected server they are disabled, Add Server is not.
    List()->SetFocus();
    EXPECT_TRUE(StateOf(*pane, ID_FTP_ADD_SERVER).enabled);
    EXPECT_FALSE(StateOf(*pane, ID_FTP_CONNECT).enabled);
    EXPECT_FALSE(StateOf(*pane, ID_FILE_NEW).enabled);
    EXPECT_FALSE(StateOf(*pane, ID_BROWSER_DELETE).enabled);
    pane->DestroyWindow();
    ASSERT_TRUE(WriteSetting(FtpBrowserSettings::ToolBar, 1));
    ASSERT_TRUE(pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 560), &parent));
    EXPECT_TRUE(pane->IsToolBarVisible(0));
}
