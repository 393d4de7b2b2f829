// The real program's file browser: started with a folder it shows pane 33062 there and lists
// the folder's files, a file made meanwhile shows as a row within seconds, and with both
// select settings on, opening a file selects its row. Open on a row's context menu opens the
// file in the editor; a folder picked in the tree starts with no row selected; a folder
// favorite opened from the Favorites pane is selected and shown in the tree.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "core/RegKeyEx.h"
#include "res/MainFrameRes.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace
{
using qvtest::ProbeRecord;
using qvtest::ProbeReport;

class FileBrowserEndToEndTest : public testing::Test
{
protected:
    FileBrowserEndToEndTest() { qvtest::ClearProgramState(); }
    ~FileBrowserEndToEndTest() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey); }

    // The rows' names and selection of the probe's list ("name" or "name*" when selected).
    static std::vector<CString> Rows(const ProbeReport& report)
    {
        std::vector<CString> rows;
        for (const ProbeRecord& record : report.OfKind(L"filerow"))
            rows.push_back(record.Get(L"name") + (record.Get(L"selected") == L"1" ? L"*" : L""));
        return rows;
    }
    // Probes until check holds or 30 seconds pass; the last report.
    static ProbeReport ProbeUntil(qvtest::QuilvernProcess& program, const std::function<bool(const ProbeReport&)>& check)
    {
        ProbeReport report;
        qvtest::WaitUntil([&] { return (report = program.Probe()).complete && check(report); }, 30000, false, 200);
        return report;
    }

    static HWND WindowField(const ProbeRecord& record, const wchar_t* field)
    {
        return reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wtoi64(record.Get(field))));
    }
    // A point inside the list's first row (details view: just below the header).
    static POINT FirstRowPoint(HWND list)
    {
        RECT header{};
        if (HWND headerWindow = ::FindWindowExW(list, nullptr, WC_HEADERW, nullptr))
            ::GetWindowRect(headerWindow, &header);
        return POINT{20, (header.bottom - header.top) + 6};
    }
    // Whether the tree item lies among the rows the tree shows now.
    static bool IsShownInTree(HWND tree, HTREEITEM item)
    {
        const int count = static_cast<int>(::SendMessageW(tree, TVM_GETVISIBLECOUNT, 0, 0));
        HTREEITEM shown = TreeView_GetFirstVisible(tree);
        for (int i = 0; shown && i < count; ++i, shown = TreeView_GetNextVisible(tree, shown))
            if (shown == item)
                return true;
        return false;
    }

    qvtest::ScratchDir dir;
};
}

TEST_F(FileBrowserEndToEndTest, AFolderFromTheCommandLineIsShownAndFollowsTheDisk)
{
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"b.txt", "b"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"a.txt", "a"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"\"" + dir.Path() + L"\"", dir.Path()));
    ASSERT_NE(nullptr, program.WaitUntilStarted());
    ProbeReport report = ProbeUntil(program, [&](const ProbeReport& r) { return Rows(r).size() == 2; });
    ASSERT_EQ(1u, report.OfKind(L"filebrowser").size());
    const ProbeRecord browser = report.OfKind(L"filebrowser").front();
    EXPECT_EQ(0, browser.Get(L"folder").CompareNoCase(dir.Path()));
    EXPECT_EQ(L"3", browser.Get(L"view"));
    EXPECT_EQ(L"0", browser.Get(L"sort"));
    EXPECT_EQ((std::vector<CString>{L"a.txt", L"b.txt"}), Rows(report));
    for (const ProbeRecord& pane : report.OfKind(L"pane"))
    {
        if (pane.Get(L"id") == L"33062")
        {
            EXPECT_EQ(L"1", pane.Get(L"visible"));
        }
    }

    ASSERT_TRUE(qvtest::WriteBytes(dir / L"0new.txt", "new"));
    report = ProbeUntil(program, [&](const ProbeReport& r) { return Rows(r).size() == 3; });
    EXPECT_EQ((std::vector<CString>{L"a.txt", L"b.txt", L"0new.txt"}), Rows(report));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

TEST_F(FileBrowserEndToEndTest, WithBothSelectSettingsOpeningAFileSelectsItsRow)
{
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"one.txt", "1"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"two.txt", "2"));
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey));
    ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"SelectFolderOnOpen", 1));
    ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"SelectFileOnOpen", 1));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"\"" + dir.Path() + L"\" two.txt", dir.Path()));
    ASSERT_NE(nullptr, program.WaitUntilStarted());
    ProbeReport report = ProbeUntil(program, [&](const ProbeReport& r) {
        return Rows(r) == std::vector<CString>{L"one.txt", L"two.txt*"};
    });
    EXPECT_EQ((std::vector<CString>{L"one.txt", L"two.txt*"}), Rows(report));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

TEST_F(FileBrowserEndToEndTest, OpenOnARowsContextMenuOpensTheFileInTheEditor)
{
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"a.txt", "alpha\r\n"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"b.txt", "beta\r\n"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"\"" + dir.Path() + L"\"", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    ProbeReport report = ProbeUntil(program, [&](const ProbeReport& r) { return Rows(r).size() == 2; });
    ASSERT_EQ(1u, report.OfKind(L"filebrowser").size());
    const HWND list = WindowField(report.OfKind(L"filebrowser").front(), L"list");
    ASSERT_TRUE(::IsWindow(list));

    // The right click selects the row and shows the shell's menu; its Open is taken by key.
    qvtest::RightClickAt(list, FirstRowPoint(list));
    ASSERT_TRUE(qvtest::WaitFor([] {
        HWND menu = ::FindWindowW(L"#32768", nullptr);
        return menu && ::IsWindowVisible(menu);
    }));
    qvtest::PressKeysWhereTheyGo(window, {'O'});
    EXPECT_TRUE(qvtest::WaitForDocument(program, dir / L"a.txt", L"active", L"1"));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

TEST_F(FileBrowserEndToEndTest, AFolderPickedInTheTreeStartsWithNoRowSelected)
{
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"a.txt", "a"));
    ASSERT_TRUE(::CreateDirectoryW(dir / L"inner", nullptr));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"inner\\x.txt", "x"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"inner\\y.txt", "y"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"\"" + dir.Path() + L"\"", dir.Path()));
    ASSERT_NE(nullptr, program.WaitUntilStarted());
    ProbeReport report = ProbeUntil(program, [&](const ProbeReport& r) { return Rows(r).size() == 1; });
    ASSERT_EQ(1u, report.OfKind(L"filebrowser").size());
    const HWND list = WindowField(report.OfKind(L"filebrowser").front(), L"list");
    const HWND tree = WindowField(report.OfKind(L"filebrowser").front(), L"tree");
    ASSERT_TRUE(::IsWindow(list) && ::IsWindow(tree));

    // The user selects the first file, then picks the subfolder in the tree.
    qvtest::ClickAt(list, FirstRowPoint(list));
    report = ProbeUntil(program, [&](const ProbeReport& r) { return Rows(r) == std::vector<CString>{L"a.txt*"}; });
    ASSERT_EQ((std::vector<CString>{L"a.txt*"}), Rows(report));
    const HTREEITEM folder = TreeView_GetSelection(tree);
    ::SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder));
    const HTREEITEM inner = TreeView_GetChild(tree, folder);
    ASSERT_NE(nullptr, inner);
    ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(inner));
    report = ProbeUntil(program, [&](const ProbeReport& r) { return Rows(r).size() == 2; });
    // Nothing is selected, so a first click on a row selects it and never renames it.
    EXPECT_EQ((std::vector<CString>{L"x.txt", L"y.txt"}), Rows(report));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

TEST_F(FileBrowserEndToEndTest, OpeningAFolderFavoriteSelectsAndShowsTheFolderInTheTree)
{
    ASSERT_TRUE(::CreateDirectoryW(dir / L"kept", nullptr));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"kept\\k.txt", "k"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"notes.txt", "n"));
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, CString(qvtest::kProgramSettingsKey) + L"\\Favorites"));
    ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(dir / L"kept", L""));
    key.Close();
    qvtest::QuilvernProcess program;
    // The browser starts elsewhere: the program's own folder.
    ASSERT_TRUE(program.Start(L"notes.txt", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    ::PostMessageW(window, WM_COMMAND, ID_PANE_FAVORITES, 0);
    ProbeReport report = ProbeUntil(program, [&](const ProbeReport& r) {
        return r.Find(L"treeitem", L"path", dir / L"kept") != nullptr;
    });
    const ProbeRecord* favorite = report.Find(L"treeitem", L"path", dir / L"kept");
    ASSERT_NE(nullptr, favorite);
    const HWND favorites = WindowField(*favorite, L"window");
    ASSERT_TRUE(::IsWindow(favorites));
    const HTREEITEM kept = TreeView_GetChild(favorites, TreeView_GetRoot(favorites));
    ASSERT_NE(nullptr, kept);
    // The user clicks the favorite, the second row of the tree, which activates the pane, and
    // once it is selected double-clicks it.
    const int rowHeight = static_cast<int>(::SendMessageW(favorites, TVM_GETITEMHEIGHT, 0, 0));
    const POINT favoriteRow{50, rowHeight + rowHeight / 2};
    qvtest::ClickAt(favorites, favoriteRow);
    ASSERT_TRUE(qvtest::WaitFor([&] {
        return TreeView_GetSelection(favorites) == kept && qvtest::FocusOf(window) == favorites;
    }));
    qvtest::DoubleClickAt(favorites, favoriteRow);

    report = ProbeUntil(program, [&](const ProbeReport& r) {
        const auto browser = r.OfKind(L"filebrowser");
        return !browser.empty() && browser.front().Get(L"folder").CompareNoCase(dir / L"kept") == 0 &&
               Rows(r) == std::vector<CString>{L"k.txt"};
    });
    ASSERT_EQ(1u, report.OfKind(L"filebrowser").size());
    EXPECT_EQ(0, report.OfKind(L"filebrowser").front().Get(L"folder").CompareNoCase(dir / L"kept"));
    EXPECT_EQ((std::vector<CString>{L"k.txt"}), Rows(report));
    const HWND tree = WindowField(report.OfKind(L"filebrowser").front(), L"tree");
    ASSERT_TRUE(::IsWindow(tree) && ::IsWindowVisible(tree));
    const HTREEITEM selected = TreeView_GetSelection(tree);
    ASSERT_NE(nullptr, selected);
    EXPECT_TRUE(IsShownInTree(tree, selected));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}
