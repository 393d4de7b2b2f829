// The favorites tree's commands as the context menu, the toolbar and the keys send them:
// what the root allows, New Folder's numbering and its dialog for a command-bar item, Mark
// as Start Folder, Enter while a caption is edited, Delete From Disc's targets and the
// preview of the selection.
#include "PanesTestSupport.h"

#include "controls/ContextMenu.h"
#include "core/LocMenu.h"
#include "core/RegKeyEx.h"
#include "framework/win/CmdUI.h"

#include <gtest/gtest.h>

namespace
{
// The state a command's update handler gives.
class StateCmdUI : public CCmdUI
{
public:
    // Starts as FALSE, so a test sees TRUE only if an update handler called Enable.
    BOOL enabled = FALSE;
    int checked = 0;
    // No menu or button stands behind this object, so the overrides just record the values.
    void Enable(BOOL bOn = TRUE) override { enabled = bOn; }
    void SetCheck(int nCheck = 1) override { checked = nCheck; }
};

class FavoritesCommandsTest : public panestest::PanesTest
{
protected:
    void SetUp() override
    {
        PanesTest::SetUp();
        ASSERT_TRUE(tree.CreateTree(&parent));
        ShowTree(tree);
        root = tree.GetRootItem();
    }
    void TearDown() override
    {
        tree.DestroyWindow();
        PanesTest::TearDown();
    }
    StateCmdUI State(UINT nId)
    {
        // A fresh object for each query keeps an earlier answer from showing through. The FALSE
        // passed to DoUpdate turns off the automatic disabling of commands without a handler.
        StateCmdUI state;
        state.m_nID = nId;
        state.DoUpdate(&tree, FALSE);
        return state;
    }
    // Sent straight to the window, without asking the update handler first, so even a disabled
    // command reaches its handler. The call returns when the handler has finished.
    void Command(UINT nId) { tree.SendMessage(WM_COMMAND, nId, 0); }

    panestest::TestFavoritesView tree;
    HTREEITEM root = nullptr;
};
}

TEST_F(FavoritesCommandsTest, TheRootIsNeverRemovedOrRenamed)
{
    tree.SelectItem(root);
    EXPECT_FALSE(State(ID_PANE_ITEM_DELETE).enabled);
    EXPECT_FALSE(State(ID_PANE_ITEM_RENAME).enabled);
    EXPECT_TRUE(State(ID_PANE_ITEM_NEW_FOLDER).enabled);
    // The command is disabled for the root, but the handler must also hold when it is called
    // anyway.
    Command(ID_PANE_ITEM_DELETE);
    // Any question the Delete key raised would now be answered with yes, so the root cannot
    // survive merely through a declined prompt; the empty message list below shows that none was
    // asked.
    host.messageAnswer = IDYES;
    // The control reports keys to its parent, so the notification goes there with the tree as its
    // sender.
    NMTVKEYDOWN key{{tree.m_hWnd, 0, TVN_KEYDOWN}, VK_DELETE, 0};
    parent.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&key));
    EXPECT_EQ(root, tree.GetRootItem());
    // A null edit control means that the tree refused to start the label edit.
    EXPECT_EQ(nullptr, TreeView_EditLabel(tree.m_hWnd, root));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(FavoritesCommandsTest, NewFolderNumbersPastTakenNamesAndEditsTheCaption)
{
    tree.AddFolder(L"New Folder", root, TRUE);
    // Lower case on purpose: the plain name and number 2 are both taken when case is ignored, so
    // the next free name is number 3.
    tree.AddFolder(L"new folder (2)", root, TRUE);
    tree.SelectItem(root);
    Command(ID_PANE_ITEM_NEW_FOLDER);
    EXPECT_EQ(std::vector<CString>({L"New Folder", L"new folder (2)", L"New Folder (3)"}), Captions(tree, root));
    HWND edit = TreeView_GetEditControl(tree.m_hWnd);
    ASSERT_NE(nullptr, edit);
    // The key exists while the caption is still being edited, so ending the edit renames a key
    // instead of creating one.
    EXPECT_TRUE(KeyExists(L"Favorites\\New Folder (3)"));

    // Enter ends the edit instead of opening anything.
    ::SetWindowTextW(edit, L"Renamed");
    MSG msg{edit, WM_KEYDOWN, VK_RETURN, 0};
    // FALSE lets the key go on to the edit control; TRUE would swallow it. No message loop runs
    // here, so the test then delivers the key itself.
    EXPECT_FALSE(tree.PreTranslateMessage(&msg));
    ::SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(nullptr, TreeView_GetEditControl(tree.m_hWnd));
    EXPECT_TRUE(KeyExists(L"Favorites\\Renamed"));
    EXPECT_TRUE(host.opened.empty());
}

TEST_F(FavoritesCommandsTest, ACommandBarItemsMenuAsksThroughTheDialog)
{
    HTREEITEM folder = tree.AddFolder(L"Bar", root, TRUE);
    tree.SelectItem(root);
    // The remembered item takes precedence over the selection: the root is selected, yet the
    // commands below act on this folder.
    tree.m_hRemembered = folder;
    host.textAnswer = L"Inner";
    Command(ID_PANE_ITEM_NEW_FOLDER);
    host.textAnswer = L"Renamed";
    Command(ID_PANE_ITEM_RENAME);
    // An empty name is refused with a message, not made into a key.
    host.textAnswer = L"";
    Command(ID_PANE_ITEM_NEW_FOLDER);
    // Set by hand, so cleared by hand; otherwise later commands would still go to this folder
    // instead of the selection.
    tree.m_hRemembered = nullptr;
    // Two prompts come from New Folder and one from Rename. The empty answer was prompted for as
    // well and refused only afterwards, which accounts for the single message.
    ASSERT_EQ(3u, host.prompts.size());
    EXPECT_EQ(L"Enter folder name:", host.prompts[0]);
    EXPECT_EQ(L"Enter new name:", host.prompts[1]);
    EXPECT_EQ(1u, host.messages.size());
    EXPECT_EQ(nullptr, TreeView_GetEditControl(tree.m_hWnd));
    EXPECT_EQ(std::vector<CString>({L"Renamed"}), SubKeyNames(L"Favorites"));
    // Inner was made before the rename, so finding it here shows that the subkey moved along with
    // its parent.
    EXPECT_EQ(std::vector<CString>({L"Inner"}), SubKeyNames(L"Favorites\\Renamed"));
}

// A right click while another context menu is open: the tree's menu shows once that one has
// closed, and its command acts on the clicked item, not on the selection.
TEST_F(FavoritesCommandsTest, AContextMenuShownLaterActsOnTheClickedItem)
{
    HTREEITEM clicked = tree.AddFolder(L"Clicked", root, TRUE);
    tree.SelectItem(root);
    host.textAnswer = L"Inner";
    CLocMenu first;
    ASSERT_TRUE(first.LoadMenu(IDR_FAVORITES_MENU));
    // Menu tracking blocks the test, so this timer closes the menu if the keys below never do.
    const UINT_PTR safety = qvtest::After(qvtest::Patient(5000), [] { ::EndMenu(); });
    qvtest::After(100, [&] {
        tree.ShowContextMenu(clicked); // waits for the first menu
        // The clicked item is not remembered while the first menu is open, or that menu's command
        // would act on it.
        EXPECT_EQ(nullptr, tree.m_hRemembered);
        qvtest::After(100, [&] {
            // The tree's menu is open now: its first item, New Folder.
            tree.PostMessage(WM_KEYDOWN, VK_DOWN, 1);
            // Posted, not sent: a menu's modal loop takes its keys from the message queue, and a
            // sent message would bypass it.
            tree.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
        });
    });
    // The timers are set before this call because it runs its own message loop, in which they
    // fire, and returns only after the menu has closed.
    CXTPContextMenu::TrackContextMenu(first.GetSubMenu(0), &tree);
    // Left running, the timer could close a menu that a later test opens.
    qvtest::Cancel(safety);
    EXPECT_EQ(nullptr, tree.m_hRemembered);
    // The root was selected all along, so a command that used the selection would have put Inner
    // here.
    EXPECT_EQ(std::vector<CString>({L"Clicked"}), SubKeyNames(L"Favorites"));
    EXPECT_EQ(std::vector<CString>({L"Inner"}), SubKeyNames(L"Favorites\\Clicked"));
}

TEST_F(FavoritesCommandsTest, MarkAsStartFolderTwiceRestoresValueAndImage)
{
    HTREEITEM top = tree.AddFolder(L"Top", root, TRUE);
    HTREEITEM inner = tree.AddFolder(L"Inner", top, TRUE);
    tree.SelectItem(inner);
    // Only a folder directly below the root can be the start folder; inner is one level too deep.
    EXPECT_FALSE(State(ID_FAVORITES_START_FOLDER).enabled);
    tree.SelectItem(top);
    EXPECT_TRUE(State(ID_FAVORITES_START_FOLDER).enabled);
    EXPECT_EQ(0, State(ID_FAVORITES_START_FOLDER).checked);

    Command(ID_FAVORITES_START_FOLDER);
    EXPECT_EQ(1, ReadRegDword(HKEY_CURRENT_USER, Key(L"Favorites\\Top"), L"StartFolder", -1));
    EXPECT_EQ(1, State(ID_FAVORITES_START_FOLDER).checked);
    Command(ID_FAVORITES_START_FOLDER);
    // Unmarking writes 0 and keeps the value: a deleted one would read as the default, -1.
    EXPECT_EQ(0, ReadRegDword(HKEY_CURRENT_USER, Key(L"Favorites\\Top"), L"StartFolder", -1));
    // Starting at -1 keeps an output that was never filled in from passing as image 0.
    int image = -1, selected = -1;
    ASSERT_TRUE(tree.GetItemImage(top, image, selected));
    EXPECT_EQ(0, image);
    EXPECT_EQ(1, selected);
}

TEST_F(FavoritesCommandsTest, DeleteFromDiscOnlyForLocalOrNetworkFiles)
{
    struct Case
    {
        const wchar_t* path;
        BOOL enabled;
    };
    tree.SelectItem(root);
    EXPECT_FALSE(State(ID_PANE_ITEM_DELETE_FROM_DISC).enabled);
    tree.SelectItem(tree.AddFolder(L"Folder", root, TRUE));
    EXPECT_FALSE(State(ID_PANE_ITEM_DELETE_FROM_DISC).enabled);
    // The test creates none of these files, so the answer follows from the form of the path: a
    // drive or a network share counts, a URL does not.
    for (const Case& test : {Case{L"C:\\a.txt", TRUE}, Case{L"\\\\server\\share\\b.txt", TRUE},
                             Case{L"ftp://host/c.txt", FALSE}, Case{L"http://host/d.txt", FALSE}})
    {
        tree.SelectItem(tree.AddFile(test.path, root, TRUE));
        EXPECT_EQ(test.enabled, State(ID_PANE_ITEM_DELETE_FROM_DISC).enabled) << CStringA(test.path).GetString();
    }
}

TEST_F(FavoritesCommandsTest, AddFileHereAndAllFilesAndOpen)
{
    HTREEITEM folder = tree.AddFolder(L"Here", root, TRUE);
    tree.SelectItem(folder);
    // With no active document there is nothing to add, so the command is disabled until the host
    // reports a path.
    EXPECT_FALSE(State(ID_FAVORITES_ADD_FILE_HERE).enabled);
    host.activePath = L"C:\\active.txt";
    EXPECT_TRUE(State(ID_FAVORITES_ADD_FILE_HERE).enabled);
    Command(ID_FAVORITES_ADD_FILE_HERE);
    // The active file is already in the folder, so adding all open files must leave two values,
    // one for each path.
    host.openPaths = {L"C:\\one.txt", L"C:\\active.txt"};
    Command(ID_FAVORITES_ADD_ALL);
    EXPECT_EQ(std::vector<CString>({L"C:\\active.txt", L"C:\\one.txt"}), ValueNames(L"Favorites\\Here"));

    tree.SelectItem(tree.GetChildItem(folder));
    Command(ID_PANE_ITEM_OPEN_HEX);
    tree.SelectItem(folder);
    Command(ID_FAVORITES_OPEN_ALL);
    // The first open is the hexadecimal one, flagged TRUE; the other two come from Open All, in
    // the order of the folder's children and flagged FALSE.
    ASSERT_EQ(3u, host.opened.size());
    EXPECT_EQ(TRUE, host.opened[0].second);
    EXPECT_EQ(L"C:\\active.txt", host.opened[1].first);
    EXPECT_EQ(L"C:\\one.txt", host.opened[2].first);
    EXPECT_EQ(FALSE, host.opened[2].second);
}

TEST_F(FavoritesCommandsTest, OpenInHexadecimalEditorOnlyForFavoritesThatAreNotDiskFolders)
{
    qvtest::ScratchDir dir;
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"a.bin", "a"));
    struct Case
    {
        CString path;
        BOOL enabled;
    };
    for (const Case& test : {Case{dir.Path(), FALSE}, Case{L"C:\\", FALSE}, Case{dir / L"a.bin", TRUE},
                             Case{L"ftp://host/c.bin", TRUE}})
    {
        tree.SelectItem(tree.AddFile(test.path, root, TRUE));
        EXPECT_EQ(test.enabled, State(ID_PANE_ITEM_OPEN_HEX).enabled) << CStringA(test.path).GetString();
        // Open stays: a folder opens in the file browser.
        EXPECT_TRUE(State(ID_PANE_ITEM_OPEN).enabled) << CStringA(test.path).GetString();
        // Sent for the disabled rows too. Four commands lead to only two opens, so the handler
        // itself turns the disk folders away.
        Command(ID_PANE_ITEM_OPEN_HEX);
    }
    ASSERT_EQ(2u, host.opened.size());
    EXPECT_EQ(dir / L"a.bin", host.opened[0].first);
    EXPECT_EQ(L"ftp://host/c.bin", host.opened[1].first);
}
