// The recent-files tree: one entry per path, newest first, text and binary apart, the
// "MaxRecentFiles" limit (also on a key filled while the pane never showed), adding switched
// off, URL passwords, and stored values that are not what they should be.
#include "PanesTestSupport.h"

#include "core/RegKeyEx.h"

#include <gtest/gtest.h>

namespace
{
class RecentsViewTest : public panestest::PanesTest
{
protected:
    void TearDown() override
    {
        tree.DestroyWindow();
        PanesTest::TearDown();
    }
    void WriteStamp(const wchar_t* sub, const wchar_t* path, DWORD stamp)
    {
        CRegKeyEx key;
        ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, Key(sub)));
        ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(path, stamp));
    }
    void SetMax(DWORD max)
    {
        CRegKeyEx key;
        ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, reg.Path()));
        ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"MaxRecentFiles", max));
    }
    DWORD Stamp(const wchar_t* sub, const wchar_t* path) const
    {
        return static_cast<DWORD>(ReadRegDword(HKEY_CURRENT_USER, Key(sub), path, -1));
    }
    HTREEITEM Root() const { return tree.GetRootItem(); }
    std::vector<CString> Files() const
    {
        std::vector<CString> files = Captions(tree, Root());
        files.erase(files.begin());
        return files;
    }

    panestest::TestRecentsView tree;
};
}

TEST_F(RecentsViewTest, WithoutTheWindowTheRegistryCollectsEachPathOnceNewestStamp)
{
    tree.AddRecentFile(L"C:\\a.txt", FALSE);
    tree.AddRecentFile(L"C:\\b.bin", TRUE);
    const DWORD first = Stamp(L"Recent", L"C:\\a.txt");
    tree.AddRecentFile(L"C:\\a.txt", FALSE);
    EXPECT_EQ(nullptr, tree.m_hWnd);
    EXPECT_EQ(std::vector<CString>({L"C:\\a.txt"}), ValueNames(L"Recent"));
    EXPECT_GT(Stamp(L"Recent", L"C:\\a.txt"), first);
    EXPECT_EQ(std::vector<CString>({L"C:\\b.bin"}), ValueNames(L"Recent\\Binary Files"));
}

TEST_F(RecentsViewTest, TheFirstLoadMakesBinaryFilesAndShowsNewestFirst)
{
    WriteStamp(L"Recent", L"C:\\old.txt", 100);
    WriteStamp(L"Recent", L"C:\\new.txt", 300);
    WriteStamp(L"Recent", L"C:\\mid.txt", 200);
    ASSERT_TRUE(tree.CreateTree(&parent));
    EXPECT_EQ(L"Recent Files", tree.GetItemText(Root()));
    EXPECT_EQ(std::vector<CString>({L"Binary Files", L"new.txt", L"mid.txt", L"old.txt"}), Captions(tree, Root()));
    EXPECT_TRUE(KeyExists(L"Recent\\Binary Files"));
    EXPECT_EQ(tree.GetChildItem(Root()), tree.GetBinaryFolder());

    // Opening one again moves it to the top; text and binary entries live apart.
    tree.AddRecentFile(L"c:\\OLD.txt", FALSE);
    tree.AddRecentFile(L"C:\\old.txt", TRUE);
    EXPECT_EQ(std::vector<CString>({L"old.txt", L"new.txt", L"mid.txt"}), Files());
    EXPECT_EQ(std::vector<CString>({L"old.txt"}), Captions(tree, tree.GetBinaryFolder()));
    EXPECT_EQ(std::vector<CString>({L"C:\\mid.txt", L"C:\\new.txt", L"C:\\old.txt"}), ValueNames(L"Recent"));
    EXPECT_EQ(std::vector<CString>({L"C:\\old.txt"}), ValueNames(L"Recent\\Binary Files"));
    EXPECT_TRUE(tree.GetFavoriteData(tree.GetChildItem(tree.GetBinaryFolder()))->bOpenInHex);
}

TEST_F(RecentsViewTest, MaxRecentFilesTrimsEachFolderToItsNewest)
{
    SetMax(3);
    for (DWORD i = 1; i <= 5; ++i)
    {
        CString path;
        path.Format(L"C:\\t%lu.txt", i);
        WriteStamp(L"Recent", path, i * 10);
    }
    WriteStamp(L"Recent\\Binary Files", L"C:\\x.bin", 1);
    WriteStamp(L"Recent\\Binary Files", L"C:\\y.bin", 2);
    // A key filled while the pane never showed is trimmed at the first load.
    ASSERT_TRUE(tree.CreateTree(&parent));
    EXPECT_EQ(std::vector<CString>({L"t5.txt", L"t4.txt", L"t3.txt"}), Files());
    EXPECT_EQ(std::vector<CString>({L"C:\\t3.txt", L"C:\\t4.txt", L"C:\\t5.txt"}), ValueNames(L"Recent"));
    EXPECT_EQ(std::vector<CString>({L"C:\\x.bin", L"C:\\y.bin"}), ValueNames(L"Recent\\Binary Files"));

    // A new file pushes out the oldest.
    tree.AddRecentFile(L"C:\\n.txt", FALSE);
    EXPECT_EQ(std::vector<CString>({L"n.txt", L"t5.txt", L"t4.txt"}), Files());
    EXPECT_EQ(std::vector<CString>({L"C:\\n.txt", L"C:\\t4.txt", L"C:\\t5.txt"}), ValueNames(L"Recent"));
}

TEST_F(RecentsViewTest, TheLimitReadsAsUnsignedAndBadDataAsTheDefault)
{
    struct Case
    {
        bool asText;
        DWORD max;
        size_t kept;
    };
    // 12 files: 0 keeps none, the top bit set keeps all, text stored reads as the default 10.
    for (const Case& test : {Case{false, 0, 0}, Case{false, 0x80000000u, 12}, Case{true, 0, 10}})
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, Key(L"Recent"));
        for (DWORD i = 1; i <= 12; ++i)
        {
            CString path;
            path.Format(L"C:\\f%02lu.txt", i);
            WriteStamp(L"Recent", path, i);
        }
        if (test.asText)
            ASSERT_TRUE(WriteRegString(HKEY_CURRENT_USER, reg.Path(), L"MaxRecentFiles", L"3"));
        else
            SetMax(test.max);
        tree.DestroyWindow();
        ASSERT_TRUE(tree.CreateTree(&parent));
        EXPECT_EQ(test.kept, Files().size()) << test.max;
        EXPECT_EQ(test.kept, ValueNames(L"Recent").size()) << test.max;
    }
}

TEST_F(RecentsViewTest, AStampStoredAsTextReadsAsZero)
{
    WriteStamp(L"Recent", L"C:\\new.txt", 50);
    ASSERT_TRUE(WriteRegString(HKEY_CURRENT_USER, Key(L"Recent"), L"C:\\text.txt", L"99"));
    ASSERT_TRUE(tree.CreateTree(&parent));
    EXPECT_EQ(std::vector<CString>({L"new.txt", L"text.txt"}), Files());
    EXPECT_EQ(0, tree.GetFavoriteData(tree.GetNextSiblingItem(tree.GetNextSiblingItem(tree.GetChildItem(Root()))))->nTimeStamp);
}

TEST_F(RecentsViewTest, AddingSwitchedOffAddsNothingWithOrWithoutTheWindow)
{
    tree.EnableAdding(FALSE);
    tree.AddRecentFile(L"C:\\a.txt", FALSE);
    EXPECT_TRUE(ValueNames(L"Recent").empty());
    ASSERT_TRUE(tree.CreateTree(&parent));
    tree.AddRecentFile(L"C:\\a.txt", FALSE);
    EXPECT_EQ(nullptr, tree.AddFile(L"C:\\b.txt", Root(), TRUE));
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(ValueNames(L"Recent").empty());
    tree.EnableAdding(TRUE);
    tree.AddRecentFile(L"C:\\a.txt", FALSE);
    EXPECT_EQ(std::vector<CString>({L"a.txt"}), Files());
}

TEST_F(RecentsViewTest, AUrlIsRecordedWithoutItsPassword)
{
    tree.AddRecentFile(L"ftp://joe:secret@host/dir/a.txt", FALSE);
    ASSERT_TRUE(tree.CreateTree(&parent));
    tree.AddRecentFile(L"http://ann:pw@web.example/b.txt", TRUE);
    EXPECT_EQ(std::vector<CString>({L"ftp://joe@host/dir/a.txt"}), ValueNames(L"Recent"));
    EXPECT_EQ(std::vector<CString>({L"http://ann@web.example/b.txt"}), ValueNames(L"Recent\\Binary Files"));
}

TEST_F(RecentsViewTest, RemoveAndRenameOnlyForFiles)
{
    WriteStamp(L"Recent", L"C:\\a.txt", 5);
    ASSERT_TRUE(tree.CreateTree(&parent));
    for (HTREEITEM target : {Root(), tree.GetBinaryFolder()})
    {
        tree.SelectItem(target);
        tree.SendMessage(WM_COMMAND, ID_PANE_ITEM_DELETE, 0);
        tree.SendMessage(WM_COMMAND, ID_PANE_ITEM_RENAME, 0);
        NMTVKEYDOWN key{{tree.m_hWnd, 0, TVN_KEYDOWN}, VK_DELETE, 0};
        parent.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&key));
    }
    EXPECT_EQ(nullptr, TreeView_GetEditControl(tree.m_hWnd));
    EXPECT_TRUE(KeyExists(L"Recent\\Binary Files"));
    EXPECT_EQ(tree.GetBinaryFolder(), tree.GetChildItem(Root()));
    EXPECT_TRUE(host.messages.empty());
    tree.SelectItem(tree.GetNextSiblingItem(tree.GetBinaryFolder()));
    tree.SendMessage(WM_COMMAND, ID_PANE_ITEM_DELETE, 0);
    EXPECT_TRUE(ValueNames(L"Recent").empty());
}

TEST_F(RecentsViewTest, EnterAndDoubleClickOpenABinaryFilesEntryInTheHexadecimalEditor)
{
    WriteStamp(L"Recent", L"C:\\a.txt", 5);
    WriteStamp(L"Recent\\Binary Files", L"C:\\b.bin", 6);
    ASSERT_TRUE(tree.CreateTree(&parent));
    ShowTree(tree);
    tree.AddRecentFile(L"C:\\c.bin", TRUE); // added while the tree shows
    const HTREEITEM binary = tree.GetBinaryFolder();
    const HTREEITEM text = tree.GetNextSiblingItem(binary);
    for (HTREEITEM item : {tree.GetChildItem(binary), tree.GetNextSiblingItem(tree.GetChildItem(binary)), text})
    {
        tree.SelectItem(item);
        MSG enter{tree.m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
        EXPECT_TRUE(tree.PreTranslateMessage(&enter));
        NMHDR click{tree.m_hWnd, 0, NM_DBLCLK};
        parent.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&click));
    }
    const std::vector<std::pair<CString, BOOL>> expected = {{L"C:\\c.bin", TRUE}, {L"C:\\c.bin", TRUE},
                                                            {L"C:\\b.bin", TRUE}, {L"C:\\b.bin", TRUE},
                                                            {L"C:\\a.txt", FALSE}, {L"C:\\a.txt", FALSE}};
    EXPECT_EQ(expected, host.opened);
}
