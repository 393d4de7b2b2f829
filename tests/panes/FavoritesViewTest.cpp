// The favorites tree as a mirror of its registry key: adding files and folders, loading,
// renaming and dragging, each read back from the scratch settings key.
#include "PanesTestSupport.h"

#include "core/RegKeyEx.h"

#include <gtest/gtest.h>

namespace
{
class FavoritesViewTest : public panestest::PanesTest
{
protected:
    void TearDown() override
    {
        tree.DestroyWindow();
        PanesTest::TearDown();
    }
    // Writes an empty REG_SZ value (a favorite) into the key below "Favorites".
    void WriteFavorite(const wchar_t* folder, const wchar_t* path)
    {
        CRegKeyEx key;
        CString sub = L"Favorites";
        if (*folder)
            sub += CString(L"\\") + folder;
        ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, Key(sub)));
        ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(path, L""));
    }
    HTREEITEM Child(HTREEITEM parentItem, const wchar_t* caption) const
    {
        for (HTREEITEM child = tree.GetChildItem(parentItem); child; child = tree.GetNextSiblingItem(child))
            if (tree.GetItemText(child) == caption)
                return child;
        return nullptr;
    }
    HTREEITEM Root() const { return tree.GetRootItem(); }

    panestest::TestFavoritesView tree;
};
}

TEST_F(FavoritesViewTest, AddFileBeforeThePaneShowedMakesTheTreeAndSavesOncePerPath)
{
    ASSERT_EQ(nullptr, tree.m_hWnd);
    HTREEITEM item = tree.AddFile(L"C:\\work\\Notes.txt", nullptr, TRUE);
    ASSERT_NE(nullptr, tree.m_hWnd);
    EXPECT_EQ(Root(), tree.GetParentItem(item));
    EXPECT_EQ(L"Notes.txt", tree.GetItemText(item));
    EXPECT_EQ(std::vector<CString>({L"C:\\work\\Notes.txt"}), ValueNames(L"Favorites"));
    EXPECT_EQ(1, host.changes);

    // The same path in other letter case: the same item, nothing written.
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, Key(L"Favorites"), L"C:\\work\\Notes.txt");
    EXPECT_EQ(item, tree.AddFile(L"c:\\WORK\\notes.TXT", Root(), TRUE));
    EXPECT_TRUE(ValueNames(L"Favorites").empty());
    EXPECT_EQ(1, host.changes);
}

TEST_F(FavoritesViewTest, AFileTargetAddsToItsFolder)
{
    ASSERT_TRUE(tree.CreateTree(&parent));
    HTREEITEM docs = tree.AddFolder(L"Docs", Root(), TRUE);
    HTREEITEM first = tree.AddFile(L"C:\\a.txt", docs, TRUE);
    tree.SelectItem(first);
    HTREEITEM second = tree.AddFile(L"C:\\b.txt", nullptr, TRUE);
    EXPECT_EQ(docs, tree.GetParentItem(second));
    EXPECT_EQ(std::vector<CString>({L"C:\\a.txt", L"C:\\b.txt"}), ValueNames(L"Favorites\\Docs"));
}

TEST_F(FavoritesViewTest, LoadingSkipsTheStartFolderMarkAndEmptyNamesAndSortsFoldersFirst)
{
    WriteFavorite(L"", L"C:\\z.txt");
    WriteFavorite(L"", L"C:\\B.txt");
    WriteFavorite(L"Tools", L"C:\\t.txt");
    WriteFavorite(L"Tools", L"");
    CRegKeyEx tools;
    ASSERT_EQ(ERROR_SUCCESS, tools.Open(HKEY_CURRENT_USER, Key(L"Favorites\\Tools")));
    ASSERT_EQ(ERROR_SUCCESS, tools.SetDWORDValue(L"StartFolder", 1));
    WriteFavorite(L"Alpha", L"C:\\x.txt");
    WriteFavorite(L"Alpha", L"startfolder");

    ASSERT_TRUE(tree.CreateTree(&parent));
    EXPECT_EQ(L"Favorites", tree.GetItemText(Root()));
    EXPECT_EQ(std::vector<CString>({L"Alpha", L"Tools", L"B.txt", L"z.txt"}), Captions(tree, Root()));
    // "StartFolder" is the mark; a value named so in other case is a file.
    HTREEITEM toolsItem = Child(Root(), L"Tools");
    EXPECT_EQ(std::vector<CString>({L"t.txt"}), Captions(tree, toolsItem));
    EXPECT_EQ(std::vector<CString>({L"startfolder", L"x.txt"}), Captions(tree, Child(Root(), L"Alpha")));
    int image = 0, selected = 0;
    ASSERT_TRUE(tree.GetItemImage(toolsItem, image, selected));
    EXPECT_EQ(3, image);
    EXPECT_EQ(3, selected);
    ASSERT_TRUE(tree.GetItemImage(Child(Root(), L"Alpha"), image, selected));
    EXPECT_EQ(0, image);
    EXPECT_EQ(1, selected);
}

TEST_F(FavoritesViewTest, ALocalFolderShowsTheFolderImage)
{
    qvtest::ScratchDir dir;
    ASSERT_TRUE(tree.CreateTree(&parent));
    int image = -1, selected = -1;
    ASSERT_TRUE(tree.GetItemImage(tree.AddFile(dir.Path(), Root(), FALSE), image, selected));
    EXPECT_EQ(0, image);
    // A file gets an icon of its own, the same for the same extension.
    const int text = tree.GetFileIconIndex(L"C:\\missing\\a.txt");
    EXPECT_GE(text, 4);
    EXPECT_EQ(text, tree.GetFileIconIndex(L"D:\\other\\b.txt"));
    EXPECT_EQ(text, tree.GetFileIconIndex(L"\\\\server\\share\\c.txt"));
}

TEST_F(FavoritesViewTest, RenamingAFolderMovesItsKeyAndACaseChangeKeepsIt)
{
    WriteFavorite(L"Work", L"C:\\w.txt");
    WriteFavorite(L"Work\\Deep", L"C:\\d.txt");
    ASSERT_TRUE(tree.CreateTree(&parent));
    HTREEITEM work = Child(Root(), L"Work");

    ASSERT_TRUE(tree.RenameItem(work, L"WORK"));
    EXPECT_EQ(L"WORK", tree.GetItemText(work));
    EXPECT_EQ(std::vector<CString>({L"C:\\w.txt"}), ValueNames(L"Favorites\\Work"));
    EXPECT_EQ(std::vector<CString>({L"C:\\d.txt"}), ValueNames(L"Favorites\\Work\\Deep"));

    ASSERT_TRUE(tree.RenameItem(work, L"Job"));
    EXPECT_EQ(std::vector<CString>({L"Job"}), SubKeyNames(L"Favorites"));
    EXPECT_EQ(std::vector<CString>({L"C:\\d.txt"}), ValueNames(L"Favorites\\Job\\Deep"));
}

TEST_F(FavoritesViewTest, NamesThatWouldBreakTheMirrorAreRefused)
{
    WriteFavorite(L"Work", L"C:\\w.txt");
    WriteFavorite(L"", L"C:\\f.txt");
    ASSERT_TRUE(tree.CreateTree(&parent));
    HTREEITEM work = Child(Root(), L"Work");
    HTREEITEM file = Child(Root(), L"f.txt");

    // A sibling's caption, file or folder, in any case.
    EXPECT_FALSE(tree.RenameItem(work, L"F.TXT"));
    ASSERT_EQ(1u, host.messages.size());
    EXPECT_EQ(L"Folder 'F.TXT' already exists.", host.messages.back());
    EXPECT_FALSE(tree.RenameItem(file, L"work"));
    EXPECT_EQ(L"Folder 'work' already exists.", host.messages.back());
    // An empty folder name would stand for the parent's key, a backslash for a deeper one.
    for (const wchar_t* name : {L"", L"a\\b"})
        EXPECT_FALSE(tree.RenameItem(work, name));
    // A file name is a plain name: nothing that moves the file elsewhere.
    for (const wchar_t* name : {L"", L".", L"..", L"..\\x.txt", L"a/b", L"c:d", L"*.txt", L"a?", L"\"q\"", L"<", L">", L"|"})
        EXPECT_FALSE(tree.RenameItem(file, name)) << CStringA(name).GetString();
    EXPECT_EQ(16u, host.messages.size());
    EXPECT_EQ(L"Work", tree.GetItemText(work));
    EXPECT_EQ(L"f.txt", tree.GetItemText(file));
    EXPECT_EQ(std::vector<CString>({L"Work"}), SubKeyNames(L"Favorites"));
    EXPECT_EQ(std::vector<CString>({L"C:\\f.txt"}), ValueNames(L"Favorites"));
}

TEST_F(FavoritesViewTest, RenamingAFileRenamesItOnDiscButNeverOverAnother)
{
    qvtest::ScratchDir dir;
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"old.txt", "old"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"taken.txt", "taken"));
    ASSERT_TRUE(tree.CreateTree(&parent));
    HTREEITEM file = tree.AddFile(dir / L"old.txt", Root(), TRUE);

    EXPECT_FALSE(tree.RenameItem(file, L"taken.txt"));
    EXPECT_EQ("taken", qvtest::ReadBytes(dir / L"taken.txt"));
    EXPECT_EQ("old", qvtest::ReadBytes(dir / L"old.txt"));

    ASSERT_TRUE(tree.RenameItem(file, L"new.txt"));
    EXPECT_EQ("old", qvtest::ReadBytes(dir / L"new.txt"));
    EXPECT_EQ(std::vector<CString>({dir / L"new.txt"}), ValueNames(L"Favorites"));
    EXPECT_EQ(dir / L"new.txt", tree.GetItemPath(file));
}

TEST_F(FavoritesViewTest, DragsMoveOrCopyValuesAndKeyTrees)
{
    WriteFavorite(L"From", L"C:\\f.txt");
    WriteFavorite(L"From\\Inner", L"C:\\i.txt");
    WriteFavorite(L"To", L"C:\\t.txt");
    // "From" is a start folder; "Inner" holds a mark too (written by hand: only a top-level
    // folder can be marked from the menu).
    for (const wchar_t* marked : {L"Favorites\\From", L"Favorites\\From\\Inner"})
        ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, Key(marked), L"StartFolder", 1));
    ASSERT_TRUE(tree.CreateTree(&parent));
    ShowTree(tree);
    HTREEITEM from = Child(Root(), L"From");
    HTREEITEM to = Child(Root(), L"To");
    tree.Expand(from, TVE_EXPAND);
    tree.Expand(to, TVE_EXPAND);

    auto dropOnto = [&](HTREEITEM dragged, HTREEITEM target, bool ctrl) {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        ::SetKeyboardState(keys);
        CRect row;
        tree.GetItemRect(target, &row, FALSE);
        const CPoint point(row.left + 30, row.CenterPoint().y);
        ASSERT_TRUE(tree.BeginDragItem(dragged, point));
        tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        keys[VK_CONTROL] = 0;
        ::SetKeyboardState(keys);
    };

    // A file with Ctrl: both keys hold it.
    dropOnto(Child(from, L"f.txt"), to, true);
    EXPECT_EQ(std::vector<CString>({L"C:\\f.txt", L"C:\\t.txt"}), ValueNames(L"Favorites\\To"));
    EXPECT_EQ(std::vector<CString>({L"C:\\f.txt", L"StartFolder"}), ValueNames(L"Favorites\\From"));
    // The same path again: refused.
    dropOnto(Child(from, L"f.txt"), to, false);
    EXPECT_EQ(std::vector<CString>({L"C:\\f.txt", L"StartFolder"}), ValueNames(L"Favorites\\From"));

    // A folder with a subfolder, moved: the whole key tree goes under the target.
    dropOnto(from, to, false);
    EXPECT_EQ(std::vector<CString>({L"To"}), SubKeyNames(L"Favorites"));
    EXPECT_EQ(std::vector<CString>({L"C:\\f.txt"}), ValueNames(L"Favorites\\To\\From"));
    EXPECT_EQ(std::vector<CString>({L"C:\\i.txt"}), ValueNames(L"Favorites\\To\\From\\Inner"));
    EXPECT_EQ(std::vector<CString>({L"From", L"f.txt", L"t.txt"}), Captions(tree, to));
    // Below the top level the start-folder mark is dropped, from the key and the picture,
    // for the folder and the folders inside it: one that comes back to the top level has
    // none to bring.
    auto image = [&](HTREEITEM item) {
        int normal = -1, selected = -1;
        tree.GetItemImage(item, normal, selected);
        return std::make_pair(normal, selected);
    };
    HTREEITEM movedFrom = Child(to, L"From");
    EXPECT_EQ(std::make_pair(0, 1), image(movedFrom));
    tree.Expand(movedFrom, TVE_EXPAND);
    dropOnto(Child(movedFrom, L"Inner"), Root(), false);
    EXPECT_EQ(0, ReadRegDword(HKEY_CURRENT_USER, Key(L"Favorites\\Inner"), L"StartFolder", 0));
    EXPECT_EQ(std::make_pair(0, 1), image(Child(Root(), L"Inner")));
    EXPECT_EQ(std::vector<CString>({L"C:\\i.txt"}), ValueNames(L"Favorites\\Inner"));

    // A folder named like one the target holds (in any case) is refused.
    HTREEITEM other = tree.AddFolder(L"FROM", Root(), TRUE);
    CRect row;
    tree.GetItemRect(to, &row, FALSE);
    ASSERT_TRUE(tree.BeginDragItem(other, row.CenterPoint()));
    HTREEITEM target = nullptr;
    EXPECT_EQ(CXTDragDropTreeCtrl::DropPlace::None, tree.GetDropPlace(CPoint(row.left + 30, row.CenterPoint().y), target));
    tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(0, 1000));
    // Nor is the root ever dragged, nor a drop onto a file taken.
    EXPECT_FALSE(tree.CanDragItem(Root()));
    EXPECT_EQ(0, tree.GetDropMode(other, Child(to, L"t.txt")));
}

TEST_F(FavoritesViewTest, RemovingAFolderDeletesItsKeyTree)
{
    WriteFavorite(L"Gone\\Deeper", L"C:\\g.txt");
    WriteFavorite(L"Kept", L"C:\\k.txt");
    ASSERT_TRUE(tree.CreateTree(&parent));
    tree.RemoveItem(Child(Root(), L"Gone"));
    EXPECT_EQ(std::vector<CString>({L"Kept"}), SubKeyNames(L"Favorites"));
    EXPECT_EQ(std::vector<CString>({L"Kept"}), Captions(tree, Root()));
}
