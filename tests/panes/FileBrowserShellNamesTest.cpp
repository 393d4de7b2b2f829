// The file list shows what the shell shows: names without the extensions the user's shell
// setting hides (renames keep the real extension on disk), and the items of a folder outside
// the file system (the recycle bin, whose items the test puts there), where the commands that
// need a path are disabled.
#include "FileBrowserTestSupport.h"

#include "core/FileUtil.h"
#include "core/RegKeyEx.h"
#include "res/FileBrowserRes.h"
#include "res/resource.h"

#include <shellapi.h>
#include <shlobj.h>

#include <string>

namespace panestest
{
namespace
{
// Sets the shell's "hide extensions of known file types" for the prefix's user while it
// lives, then puts the old state back.
class CHiddenExtensions
{
public:
    CHiddenExtensions()
    {
        m_bOpen = m_key.Create(HKEY_CURRENT_USER, kKey) == ERROR_SUCCESS;
        m_bHad = m_bOpen && m_key.QueryDWORDValue(kValue, m_old) == ERROR_SUCCESS;
        Set(TRUE);
    }
    ~CHiddenExtensions()
    {
        if (m_bHad)
            static_cast<void>(m_key.SetDWORDValue(kValue, m_old));
        else if (m_bOpen)
            static_cast<void>(m_key.DeleteValue(kValue));
    }
    bool Set(BOOL bHide) { return m_bOpen && m_key.SetDWORDValue(kValue, bHide ? 1 : 0) == ERROR_SUCCESS; }

private:
    static constexpr LPCWSTR kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";
    static constexpr LPCWSTR kValue = L"HideFileExt";
    CRegKeyEx m_key;
    bool m_bOpen = false;
    bool m_bHad = false;
    DWORD m_old = 0;
};

// Ends an edit of a row's label the way the control does, with the text typed.
void EditRowLabel(CShellListCtrl& list, int row, const wchar_t* typed)
{
    NMLVDISPINFOW info{};
    info.hdr.hwndFrom = list.m_hWnd;
    info.item.iItem = row;
    info.hdr.code = LVN_BEGINLABELEDITW;
    list.GetParent()->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    info.hdr.code = LVN_ENDLABELEDITW;
    info.item.pszText = const_cast<LPWSTR>(typed);
    list.GetParent()->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
}
}

TEST_F(FileBrowserTest, WithExtensionsHiddenRowsShowNamesAsTheShellDoesAndRenamesKeepTheExtension)
{
    qvtest::WriteBytes(dir / L"README", "r");
    CHiddenExtensions hidden;
    SHFILEINFOW info{};
    ASSERT_TRUE(::SHGetFileInfoW(dir / L"b.txt", 0, &info, sizeof(info), SHGFI_DISPLAYNAME));
    ASSERT_STREQ(L"b", info.szDisplayName) << "the shell does not follow HideFileExt";
    MakeBrowser();
    GoToScratch();
    const std::vector<CString> rows = Rows();
    ASSERT_EQ(4u, rows.size());
    EXPECT_EQ(L"b", rows[1]);
    EXPECT_EQ(L"c", rows[2]);
    EXPECT_EQ(L"README", rows[3]);
    EXPECT_EQ(1, List()->FindRowByName(L"b.txt")); // the rows know the files' real names

    // The name typed alone must be valid, and the file it names with the extension free.
    for (const wchar_t* bad : {L"", L"..", L"c"})
    {
        host.messages.clear();
        EditRowLabel(*List(), 1, bad);
        EXPECT_EQ(1u, host.messages.size()) << CStringA(bad).GetString();
    }
    EXPECT_TRUE(PathExists(dir / L"b.txt"));
    EditRowLabel(*List(), 1, L"renamed");
    EXPECT_TRUE(PathExists(dir / L"renamed.txt"));
    EXPECT_FALSE(PathExists(dir / L"b.txt"));
    EXPECT_FALSE(PathExists(dir / L"renamed"));
    EXPECT_EQ(L"renamed", List()->GetRowText(1, 0));

    // Opening a file selects its row though the row shows another text.
    browser->SelectFile(dir / L"c.txt", FALSE);
    EXPECT_EQ(2, List()->GetSelectionMark());
    // Filters match the real names.
    List()->SendMessage(WM_COMMAND, ID_BROWSER_FILTER_TEXT);
    EXPECT_EQ((std::vector<CString>{L"c", L"renamed"}), Rows());
    // The setting is read again with every fill.
    ASSERT_TRUE(hidden.Set(FALSE));
    List()->SendMessage(WM_COMMAND, ID_BROWSER_REFRESH);
    EXPECT_EQ((std::vector<CString>{L"c.txt", L"renamed.txt"}), Rows());
}

TEST_F(FileBrowserTest, TheRecycleBinListsItsItemsThroughTheShellWithThePathCommandsDisabled)
{
    if (TrashInfoFolder().IsEmpty())
        GTEST_SKIP() << "XDG_DATA_HOME is not set: run through ctest, which points the trash into the build folder";
    CString name;
    name.Format(L"bin%llu.txt", ::GetTickCount64());
    ASSERT_TRUE(qvtest::WriteBytes(dir / name, "recycled"));
    {
        // The test's own delete, without questions.
        const std::wstring from = std::wstring((dir / name).GetString()) + L'\0';
        SHFILEOPSTRUCTW operation{};
        operation.wFunc = FO_DELETE;
        operation.pFrom = from.c_str();
        operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
        ASSERT_EQ(0, ::SHFileOperationW(&operation));
        ASSERT_FALSE(PathExists(dir / name));
    }
    MakeBrowser();
    GoToScratch();
    // The recycle bin's node below the desktop.
    CItemIdList bin;
    ASSERT_EQ(S_OK, ::SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, bin.Receive()));
    CComPointer<IShellFolder> desktop = ShellItems::Desktop();
    HTREEITEM binNode = nullptr;
    for (HTREEITEM child = Tree()->GetChildItem(Tree()->GetRootItem()); child && !binNode;
         child = Tree()->GetNextSiblingItem(child))
    {
        XT_TVITEMDATA* data = Tree()->GetItemDataEx(child);
        if (data && HRESULT_CODE(desktop->CompareIDs(0, data->absolute.Get(), bin.Get())) == 0)
            binNode = child;
    }
    ASSERT_TRUE(binNode) << "no recycle bin below the desktop";
    Tree()->SelectItem(binNode);
    ASSERT_TRUE(List()->IsListingShellItems());
    for (UINT id : {ID_BROWSER_COPY_TO, ID_BROWSER_MOVE_TO, ID_BROWSER_DELETE, ID_PANE_ITEM_RENAME, ID_FAVORITES_ADD})
        EXPECT_FALSE(IsCommandEnabled(*Tree(), id)) << id;
    const int row = List()->FindRowByName(name);
    ASSERT_GE(row, 0);
    CString path;
    EXPECT_FALSE(List()->GetItemPath(row, path));
    CString folder;
    browser->GetCurrentFolder(folder);
    EXPECT_EQ(L"", folder);

    // A row is selected, but nothing that needs a path can run; the shell's own may.
    List()->SetFocus();
    List()->SelectRow(row);
    for (UINT id : {ID_PANE_ITEM_OPEN, ID_PANE_ITEM_OPEN_HEX, ID_BROWSER_COPY_TO, ID_BROWSER_MOVE_TO, ID_BROWSER_DELETE,
                    ID_PANE_ITEM_RENAME, ID_FAVORITES_ADD, ID_PANE_ITEM_NEW_FOLDER})
        EXPECT_FALSE(IsCommandEnabled(*List(), id)) << id;
    for (UINT id : {ID_FILE_PROPERTIES, ID_BROWSER_REFRESH})
        EXPECT_TRUE(IsCommandEnabled(*List(), id)) << id;
    EXPECT_EQ(nullptr, List()->EditLabel(row));
    List()->SendMessage(WM_COMMAND, ID_PANE_ITEM_OPEN);
    EXPECT_TRUE(host.opened.empty());
    // Files dropped there have no folder to go to.
    COleDataSource dragged;
    dragged.CacheGlobalData(CF_HDROP, MakeDropFiles({dir / L"c.txt"}));
    CRect client;
    List()->GetClientRect(&client);
    EXPECT_EQ(DROPEFFECT_NONE, DropOn(List()->GetDropTarget(), *List(), dragged.GetDataObject(), client.CenterPoint(), 0).dropped);
    EXPECT_TRUE(PathExists(dir / L"c.txt"));

    // Filters and refreshes apply to the shell's items too.
    List()->SetFilter(L"*.none");
    EXPECT_EQ(0, List()->GetItemCount());
    List()->SendMessage(WM_COMMAND, ID_BROWSER_FILTER_ALL);
    EXPECT_GE(List()->FindRowByName(name), 0);
    // Back in a folder of the file system, the rows are its files again.
    GoToScratch();
    EXPECT_FALSE(List()->IsListingShellItems());
    EXPECT_EQ((std::vector<CString>{L"a.c", L"b.txt", L"c.txt"}), Rows());
}
}
