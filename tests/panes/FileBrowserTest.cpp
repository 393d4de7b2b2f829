// The file browser pane: the folder tree over the file list in a scratch folder, going to
// folders, the list following the disk, the list's settings, filters, renames, new folders
// and the pane's folder and routing.
#include "FileBrowserTestSupport.h"

#include "core/FileUtil.h"
#include "core/SettingsCatalogue.h"
#include "framework/win/CmdUI.h"
#include "panes/BrowserView.h"
#include "panes/PanesSettings.h"
#include "panes/ShellList.h"
#include "panes/ShellTree.h"
#include "res/FileBrowserRes.h"

#include <functional>

namespace panestest
{
// Rows are addressed by index here and in the tests below, which relies on the name order: 0 is
// a.c, 1 is b.txt and 2 is c.txt. Text column 1 holds the size.
TEST_F(FileBrowserTest, GoesToAFolderAndListsItsFilesSortedByName)
{
    MakeBrowser();
    GoToScratch();
    EXPECT_EQ((std::vector<CString>{L"a.c", L"b.txt", L"c.txt"}), Rows());
    EXPECT_EQ(L"1 KB", List()->GetRowText(1, 1));
    EXPECT_EQ(L"2 KB", List()->GetRowText(2, 1));
    CString folder;
    browser->GetCurrentFolder(folder);
    EXPECT_EQ(0, folder.CompareNoCase(dir.Path()));
    // The tree shows the folders, not the files.
    HTREEITEM node = Tree()->GetSelectedItem();
    Tree()->Expand(node, TVE_EXPAND);
    EXPECT_EQ((std::vector<CString>{L"sub"}), Captions(*Tree(), node));
}

TEST_F(FileBrowserTest, DriveLettersReachTheRootAndAMissingFolderChangesNothing)
{
    MakeBrowser();
    for (const wchar_t* path : {L"C", L"C:"})
    {
        // Every pass starts away from the root, so the second spelling has to move the tree too
        // and cannot pass on the first one's result.
        GoToScratch();
        Tree()->GoToFolder(path);
        EXPECT_EQ(0, Folder().CompareNoCase(L"C:\\")) << path;
    }
    GoToScratch();
    Tree()->GoToFolder(dir / L"missing");
    // The box is recorded as title and text joined by a bar. Comparing the whole vector also
    // proves that the drive letters above raised no box.
    EXPECT_EQ((std::vector<CString>{L"Folder not found|" + (dir / L"missing")}), host.boxes);
    EXPECT_EQ(0, Folder().CompareNoCase(dir.Path()));
    // The folder already selected: nothing to do, the list keeps its rows.
    List()->SelectRow(1);
    // Filling the list again would lose the selection, so the mark left on row 1 shows that no
    // refill took place.
    Tree()->GoToFolder(dir.Path());
    EXPECT_EQ(1, List()->GetSelectionMark());
}

TEST_F(FileBrowserTest, TheDesktopDirectorySelectsTheRoot)
{
    MakeBrowser();
    GoToScratch();
    CString desktop = GetSpecialFolder(CSIDL_DESKTOPDIRECTORY, FALSE);
    // The comparison at the end is exact, so a trailing backslash has to go first.
    RemoveBackslash(desktop);
    Tree()->GoToFolder(desktop);
    EXPECT_EQ(Tree()->GetRootItem(), Tree()->GetSelectedItem());
    CString folder;
    browser->GetCurrentFolder(folder);
    EXPECT_EQ(desktop, folder);
}

// The handles of both nodes are taken before the rename and used after it, so the test fails if
// the rename replaces the nodes instead of keeping them.
TEST_F(FileBrowserTest, AFolderRenamedInTheTreeIsRenamedOnDiskAndTheNodesBelowStillWork)
{
    ::CreateDirectoryW(dir / L"old", nullptr);
    ::CreateDirectoryW(dir / L"old\\inner", nullptr);
    qvtest::WriteBytes(dir / L"old\\inner\\deep.txt", "d");
    MakeBrowser();
    Tree()->GoToFolder(dir / L"old\\inner");
    HTREEITEM inner = Tree()->GetSelectedItem();
    HTREEITEM old = Tree()->GetParentItem(inner);
    // Selecting the scratch folder takes the selection off the branch about to be renamed, and
    // lets the later selection of the inner node be a real change that fills the list.
    GoToScratch();
    NMTVDISPINFOW info{};
    info.hdr.hwndFrom = Tree()->m_hWnd;
    info.hdr.code = TVN_ENDLABELEDITW;
    info.item.hItem = old;
    info.item.pszText = const_cast<LPWSTR>(L"new");
    // The notification goes to the tree's parent, as the control itself would send it. No real
    // edit is open, so the new caption has to come from the pane's own handling and not from the
    // control.
    Tree()->GetParent()->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_TRUE(IsFolder(dir / L"new\\inner"));
    EXPECT_FALSE(PathExists(dir / L"old"));
    EXPECT_EQ(L"new", Tree()->GetItemText(old));
    // The node below answers its new path and lists its files when selected.
    CString path;
    ASSERT_TRUE(Tree()->GetItemPath(inner, path));
    EXPECT_EQ(0, path.CompareNoCase(dir / L"new\\inner"));
    Tree()->SelectItem(inner);
    EXPECT_EQ((std::vector<CString>{L"deep.txt"}), Rows());
    // A name taken by a file is refused before the shell runs.
    host.messages.clear();
    // The same structure is sent again with only the text changed, so it is still the node now
    // called new that is being renamed.
    info.item.pszText = const_cast<LPWSTR>(L"b.txt");
    Tree()->GetParent()->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(1u, host.messages.size());
    EXPECT_TRUE(IsFolder(dir / L"new"));
}

TEST_F(FileBrowserTest, AFileMadeOutsideIsAppendedAndRefreshSortsItIn)
{
    MakeBrowser();
    GoToScratch();
    // The file may be written only once the watch is running; a change made earlier could go
    // unreported and the wait below would run out.
    ASSERT_TRUE(Tree()->GetWatcher().WaitForListedFolder(20000));
    qvtest::WriteBytes(dir / L"0first.txt", "x");
    EXPECT_TRUE(WaitUntil([&] { return List()->GetItemCount() == 4; }, 20000));
    // By name 0first.txt would be the first row. Its place at the end shows that a reported file
    // is appended without sorting.
    EXPECT_EQ((std::vector<CString>{L"a.c", L"b.txt", L"c.txt", L"0first.txt"}), Rows());
    // A rename outside: the old row goes, the new one comes at the end.
    ::MoveFileW(dir / L"a.c", dir / L"z.c");
    // Both halves are awaited together, because the new row may appear while the old one is still
    // listed, or the other way round.
    EXPECT_TRUE(WaitUntil([&] { return List()->FindRowByName(L"z.c") >= 0 && List()->FindRowByName(L"a.c") < 0; }, 20000));
    EXPECT_EQ(L"z.c", Rows().back());
    List()->SendMessage(WM_COMMAND, ID_BROWSER_REFRESH);
    EXPECT_EQ((std::vector<CString>{L"0first.txt", L"b.txt", L"c.txt", L"z.c"}), Rows());
}

TEST_F(FileBrowserTest, TheListedFolderCanBeRenamedOnceItIsNoLongerWatched)
{
    MakeBrowser();
    const CString folder = dir / L"sub";
    Tree()->GoToFolder(folder);
    ASSERT_EQ(0, Folder().CompareNoCase(folder));
    // Nothing waits between the start and the stop, so over the rounds the stop can meet the watch
    // at different stages of starting. It must have let go of the folder by the time it returns,
    // since the rename follows at once. The second move restores the name for the next round.
    for (int i = 0; i < 100; ++i)
    {
        Tree()->WatchListedFolder(folder);
        Tree()->StopWatchingListedFolder();
        ASSERT_TRUE(::MoveFileW(folder, dir / L"sub2")) << i;
        ASSERT_TRUE(::MoveFileW(dir / L"sub2", folder)) << i;
    }
}

TEST_F(FileBrowserTest, AFolderMadeInsideAnOpenNodeAppearsSortedAndARemovedOneGoes)
{
    ::CreateDirectoryW(dir / L"open", nullptr);
    ::CreateDirectoryW(dir / L"open\\inner", nullptr);
    MakeBrowser();
    GoToScratch();
    HTREEITEM node = Tree()->GetSelectedItem();
    Tree()->Expand(node, TVE_EXPAND);
    HTREEITEM open = Tree()->FindItemByPath(node, dir / L"open", FALSE);
    ASSERT_TRUE(open);
    Tree()->Expand(open, TVE_EXPAND);
    ::CreateDirectoryW(dir / L"new", nullptr);
    // The third caption is the new folder, beside open and sub. Changes arrive from the watcher,
    // so the count is awaited and not read straight away.
    EXPECT_TRUE(WaitUntil([&] { return Captions(*Tree(), node).size() == 3; }, 20000));
    EXPECT_EQ((std::vector<CString>{L"new", L"open", L"sub"}), Captions(*Tree(), node));
    // The node is looked up by its path again, so the check holds whether or not the update kept
    // the old handle; what counts is that the branch is still open.
    EXPECT_TRUE(Tree()->GetItemState(Tree()->FindItemByPath(node, dir / L"open", FALSE), TVIS_EXPANDED) & TVIS_EXPANDED);
    ::RemoveDirectoryW(dir / L"new");
    EXPECT_TRUE(WaitUntil([&] { return Captions(*Tree(), node).size() == 2; }, 20000));
}

TEST_F(FileBrowserTest, AFreshProfileShowsDetailsByNameWithTheDefaultWidthsAndWritesThemBack)
{
    MakeBrowser();
    EXPECT_EQ(3, List()->GetViewStyle());
    EXPECT_EQ(0, List()->GetSortColumn());
    EXPECT_TRUE(List()->IsSortAscending());
    EXPECT_FALSE(List()->IsShowingHidden());
    std::vector<int> widths;
    for (int i = 0; i < 4; ++i)
        widths.push_back(List()->GetColumnWidth(i));
    EXPECT_EQ((std::vector<int>{140, 70, 100, 125}), widths);
    // Sorting by another column makes the stored value differ from the default 0, so reading 1
    // below proves that it was written.
    List()->SortByColumn(1);
    // Destroying the window is what writes the settings, so the registry is read only afterwards,
    // and the list's own widths had to be read before.
    browser->DestroyWindow();
    EXPECT_EQ(3, ReadSetting(PanesSettings::ViewStyle, reg.Path()));
    EXPECT_EQ(1, ReadSetting(PanesSettings::SortedCol, reg.Path()));
    EXPECT_EQ(L"140,70,100,125,", ReadSettingText(PanesSettings::ShellListColumns, reg.Path(), nullptr));
}

TEST_F(FileBrowserTest, StoredValuesOutOfRangeGiveTheDefaults)
{
    CRegKeyEx key;
    // The values must be in place before MakeBrowser, as the pane reads them while it is being
    // created. Style 9 and column 77 do not exist, and the widths text has two fields, one of them
    // not a number.
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, Key(L"FileBrowser")));
    ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"ViewStyle", 9));
    ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"SortedCol", 77));
    ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(L"ShellListColumns", L"5000,x,"));
    MakeBrowser();
    EXPECT_EQ(3, List()->GetViewStyle());
    EXPECT_EQ(0, List()->GetSortColumn());
    EXPECT_EQ(140, List()->GetColumnWidth(0));
}

TEST_F(FileBrowserTest, FiltersListOnlyTheirFilesAndMarkTheirEntry)
{
    MakeBrowser();
    GoToScratch();
    // The menu is prepared anew on each call, so the mark belongs to the filter in force at that
    // moment. The filters are the submenu at position 2, and entries are asked for by position,
    // not by command.
    auto marked = [&](int position) {
        CMenu* popup = List()->PrepareContextMenu();
        HMENU filter = ::GetSubMenu(popup->m_hMenu, 2);
        // The members not named are zero, so an entry that cannot be read counts as unmarked.
        MENUITEMINFOW info{sizeof(info), MIIM_STATE};
        ::GetMenuItemInfoW(filter, static_cast<UINT>(position), TRUE, &info);
        return (info.fState & MFS_CHECKED) != 0;
    };
    EXPECT_TRUE(marked(0));
    List()->SendMessage(WM_COMMAND, ID_BROWSER_FILTER_TEXT);
    EXPECT_EQ((std::vector<CString>{L"b.txt", L"c.txt"}), Rows());
    EXPECT_TRUE(marked(1));
    List()->SetFilter(L"*.c;*.txt");
    EXPECT_EQ(3u, Rows().size());
    // All three files pass this pattern, yet the mark is on entry 7 and not on 0: it follows the
    // filter's text, not what the list happens to show.
    EXPECT_TRUE(marked(7));
    List()->SendMessage(WM_COMMAND, ID_BROWSER_FILTER_ALL);
    EXPECT_EQ(3u, Rows().size());
    EXPECT_TRUE(marked(0));
}

TEST_F(FileBrowserTest, HiddenFilesShowOnlyWhenAsked)
{
    qvtest::WriteBytes(dir / L"h.txt", "h");
    ::SetFileAttributesW(dir / L"h.txt", FILE_ATTRIBUTE_HIDDEN);
    MakeBrowser();
    GoToScratch();
    EXPECT_LT(List()->FindRowByName(L"h.txt"), 0);
    // SendMessage returns after the command has run, so the row can be looked for at once without
    // waiting.
    List()->SendMessage(WM_COMMAND, ID_BROWSER_HIDDEN_FILES);
    EXPECT_GE(List()->FindRowByName(L"h.txt"), 0);
}

TEST_F(FileBrowserTest, RenamesInTheListAreCheckedBeforeTheShellRuns)
{
    MakeBrowser();
    GoToScratch();
    // Plays the end of a label edit without opening one; the notification goes to the list's
    // parent, where the control would send it.
    auto rename = [&](int row, const wchar_t* text) {
        NMLVDISPINFOW info{};
        info.hdr.hwndFrom = List()->m_hWnd;
        info.hdr.code = LVN_ENDLABELEDITW;
        info.item.iItem = row;
        info.item.pszText = const_cast<LPWSTR>(text);
        List()->GetParent()->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    };
    // Row 1 is b.txt. The last two names belong to the third file, in its own letters and in
    // capitals, and both must count as taken.
    for (const wchar_t* bad : {L"", L"..", L"x:y", L"c.txt", L"C.TXT"})
    {
        // Cleared for each name, so that the count of one means exactly one message per refusal.
        host.messages.clear();
        rename(1, bad);
        EXPECT_EQ(1u, host.messages.size()) << CStringA(bad).GetString();
        EXPECT_TRUE(PathExists(dir / L"b.txt"));
    }
    rename(1, L"renamed.txt");
    EXPECT_TRUE(PathExists(dir / L"renamed.txt"));
    EXPECT_FALSE(PathExists(dir / L"b.txt"));
    // The renamed file keeps its row; the list is not sorted again.
    EXPECT_EQ(L"renamed.txt", List()->GetRowText(1, 0));
}

TEST_F(FileBrowserTest, NewFolderTakesTheFirstFreeNameAndADoubleClickedFolderIsSelected)
{
    ::CreateDirectoryW(dir / L"New Folder", nullptr);
    ::CreateDirectoryW(dir / L"New Folder (2)", nullptr);
    MakeBrowser();
    GoToScratch();
    List()->SendMessage(WM_COMMAND, ID_PANE_ITEM_NEW_FOLDER);
    EXPECT_TRUE(IsFolder(dir / L"New Folder (3)"));
    EXPECT_EQ(0, Folder().CompareNoCase(dir / L"New Folder (3)"));
    // TRUE cancels the edit of the new folder's label, so the folder keeps the name it was made
    // with and no edit is left open for the next steps.
    TreeView_EndEditLabelNow(Tree()->m_hWnd, TRUE);
    // A file of that name counts as taken: the folder gets the next name.
    ::CreateDirectoryW(dir / L"x", nullptr);
    qvtest::WriteBytes(dir / L"x\\New Folder", "");
    Tree()->GoToFolder(dir / L"x");
    List()->SendMessage(WM_COMMAND, ID_PANE_ITEM_NEW_FOLDER);
    TreeView_EndEditLabelNow(Tree()->m_hWnd, TRUE);
    EXPECT_TRUE(IsFolder(dir / L"x\\New Folder (2)"));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(FileBrowserTest, SelectFileMovesTheTreeAndSelectsTheRowUnlessFolderOnly)
{
    MakeBrowser();
    // The tree has not been sent to the scratch folder here, so SelectFile has to find the folder
    // by itself. With TRUE it stops there and leaves the rows unselected.
    browser->SelectFile(dir / L"c.txt", TRUE);
    EXPECT_EQ(0, Folder().CompareNoCase(dir.Path()));
    EXPECT_EQ(0u, List()->GetSelectedCount());
    browser->SelectFile(dir / L"c.txt", FALSE);
    EXPECT_EQ(2, List()->GetSelectionMark());
    // The selection mark is only a remembered index, so the row's selected state is checked as
    // well.
    EXPECT_TRUE(List()->GetItemState(2, LVIS_SELECTED) & LVIS_SELECTED);
}

TEST_F(FileBrowserTest, WithoutAWindowTheFolderIsTheStoredOneOrTheCurrentOne)
{
    // No window is created for this view, so its answers can only come from the settings or from
    // the current folder.
    CBrowserView view;
    CString folder;
    view.GetCurrentFolder(folder);
    EXPECT_EQ(GetCurrentFolder(), folder);
    ASSERT_TRUE(WriteSettingText(PanesSettings::ShellTreeFolder, dir.Path(), reg.Path()));
    view.GetCurrentFolder(folder);
    EXPECT_EQ(dir.Path(), folder);
    view.GoToFolder(dir.Path()); // nothing to go with
    view.SelectFile(dir / L"c.txt", FALSE);
}

TEST_F(FileBrowserTest, OpenFolderStartsAtTheStoredFolderAndWritesItBack)
{
    // The stored folder is used at start only with this setting on, and both values have to be
    // written before the pane is created.
    ASSERT_TRUE(WriteSetting(PanesSettings::OpenFolder, 1, reg.Path()));
    ASSERT_TRUE(WriteSettingText(PanesSettings::ShellTreeFolder, dir.Path(), reg.Path()));
    MakeBrowser();
    EXPECT_EQ(0, Folder().CompareNoCase(dir.Path()));
    Tree()->GoToFolder(dir / L"sub");
    browser->DestroyWindow();
    // The text is read after the window is destroyed, which writes the folder selected last, not
    // the one it started with.
    EXPECT_EQ(0, ReadSettingText(PanesSettings::ShellTreeFolder, reg.Path(), nullptr).CompareNoCase(dir / L"sub"));
}

TEST_F(FileBrowserTest, OpenFolderDoesNotUseAStoredFolderThatHasGone)
{
    ASSERT_TRUE(WriteSetting(PanesSettings::OpenFolder, 1, reg.Path()));
    ASSERT_TRUE(WriteSettingText(PanesSettings::ShellTreeFolder, dir / L"gone", reg.Path()));
    MakeBrowser();
    // Lets messages still waiting from the start be handled, so that a late box or change of
    // folder would be seen by the checks below.
    Pump(200);
    EXPECT_NE(0, Folder().CompareNoCase(dir / L"gone"));
    EXPECT_TRUE(host.boxes.empty()); // no "Folder not found" at start
}

TEST_F(FileBrowserTest, CommandsGoToTheTreeOnlyWhileItHasTheFocusAndViewsCycle)
{
    MakeBrowser();
    GoToScratch();
    host.browseAnswer.Empty();
    // The question goes to the pane and not to either child, so the answer depends on which of
    // them has the focus.
    auto enabled = [&](UINT id) { return IsCommandEnabled(*browser, id); };
    List()->SetFocus();
    EXPECT_FALSE(enabled(ID_BROWSER_DELETE)); // no row selected
    Tree()->SetFocus();
    EXPECT_TRUE(enabled(ID_BROWSER_DELETE)); // the scratch folder itself
    const int styles[] = {1, 2, 3, 0, 1};
    // Starting from 0, the five steps give 1, 2, 3, then wrap to 0 and reach 1 again.
    List()->SetViewStyle(0);
    for (int style : styles)
    {
        browser->SendMessage(WM_COMMAND, ID_BROWSER_VIEWS);
        EXPECT_EQ(style, List()->GetViewStyle());
    }
}

TEST_F(FileBrowserTest, ReadingTheSettingsAgainFollowsAnImportedProfile)
{
    // Three bytes put h.txt between c.txt and b.txt once the list is sorted by size downwards.
    qvtest::WriteBytes(dir / L"h.txt", "hhh");
    ::SetFileAttributesW(dir / L"h.txt", FILE_ATTRIBUTE_HIDDEN);
    MakeBrowser();
    GoToScratch();
    // Moves the style off 3, so that finding 3 after the settings are read proves a change. The
    // two assertions below do the same for the toolbar and the hidden file.
    List()->SetViewStyle(1);
    ASSERT_TRUE(browser->IsToolBarVisible(0));
    ASSERT_LT(List()->FindRowByName(L"h.txt"), 0);
    // What a settings import leaves in the registry.
    ASSERT_TRUE(WriteSetting(PanesSettings::ViewStyle, 3, reg.Path()));
    ASSERT_TRUE(WriteSetting(PanesSettings::SortedCol, 1, reg.Path()));
    ASSERT_TRUE(WriteSetting(PanesSettings::SortAscending, 0, reg.Path()));
    ASSERT_TRUE(WriteSetting(PanesSettings::ShowHidden, 1, reg.Path()));
    ASSERT_TRUE(WriteSetting(PanesSettings::FileBrowserToolBar, 0, reg.Path()));
    ASSERT_TRUE(WriteSettingText(PanesSettings::ShellListColumns, L"150,80,90,110,", reg.Path()));
    // The window stays open: the values are applied to the list and toolbar already on screen, and
    // the folder is listed again without a refresh command.
    browser->LoadSettings();
    EXPECT_EQ(3, List()->GetViewStyle());
    EXPECT_EQ(1, List()->GetSortColumn());
    EXPECT_FALSE(List()->IsSortAscending());
    EXPECT_TRUE(List()->IsShowingHidden());
    EXPECT_FALSE(browser->IsToolBarVisible(0));
    std::vector<int> widths;
    for (int i = 0; i < 4; ++i)
        widths.push_back(List()->GetColumnWidth(i));
    EXPECT_EQ((std::vector<int>{150, 80, 90, 110}), widths);
    // The listed folder is read again with its hidden file, largest first.
    EXPECT_EQ((std::vector<CString>{L"c.txt", L"h.txt", L"b.txt", L"a.c"}), Rows());
}
}
