// The file list's shell operations with the shell's questions answered by the test: Delete
// sends the selected files to the recycle bin (the Unix trash under Wine, which the test
// run points into the build folder) after one question, Copy to and Move to a folder the
// folder dialog answers.
#include "FileBrowserTestSupport.h"

#include "core/FileUtil.h"
#include "res/FileBrowserRes.h"

namespace panestest
{
class FileBrowserFileOpsTest : public FileBrowserTest
{
protected:
    void SetUp() override
    {
        FileBrowserTest::SetUp();
        // Names of this run only: the trash keeps what earlier runs sent there.
        stamp.Format(L"%llu", ::GetTickCount64());
        for (int i = 0; i < 3; ++i)
        {
            CString name;
            name.Format(L"del%s-%d.txt", stamp.GetString(), i);
            qvtest::WriteBytes(dir / name, "d");
            names.push_back(name);
        }
    }
    void SelectNamed()
    {
        for (const CString& name : names)
            List()->SelectRow(List()->FindRowByName(name));
        ASSERT_EQ(3u, List()->GetSelectedCount());
    }

    CString stamp;
    std::vector<CString> names;
};

TEST_F(FileBrowserFileOpsTest, DeletingThreeFilesAsksOnceAndRecyclesThemOrKeepsAllOnNo)
{
    const CString trash = TrashInfoFolder();
    if (trash.IsEmpty())
        GTEST_SKIP() << "XDG_DATA_HOME is not set: run through ctest, which points the trash into the build folder";
    MakeBrowser();
    GoToScratch();
    ASSERT_EQ(6, List()->GetItemCount());
    {
        CShellQuestions questions(IDNO);
        SelectNamed();
        List()->SendMessage(WM_COMMAND, ID_BROWSER_DELETE);
        EXPECT_EQ(1u, questions.asked.size());
    }
    EXPECT_EQ(6, List()->GetItemCount());
    for (const CString& name : names)
        EXPECT_TRUE(PathExists(dir / name)) << name;

    {
        CShellQuestions questions(IDYES);
        SelectNamed();
        List()->SendMessage(WM_COMMAND, ID_BROWSER_DELETE);
        EXPECT_EQ(1u, questions.asked.size());
    }
    EXPECT_EQ((std::vector<CString>{L"a.c", L"b.txt", L"c.txt"}), Rows());
    const CString folderName = GetPathFileName(dir.Path());
    for (const CString& name : names)
    {
        EXPECT_FALSE(PathExists(dir / name)) << name;
        EXPECT_TRUE(WentToTrash(trash, folderName, name)) << name;
    }
    // The listed folder is watched again after the delete: a file made outside shows.
    ASSERT_TRUE(Tree()->GetWatcher().WaitForListedFolder(20000));
    qvtest::WriteBytes(dir / L"after.txt", "a");
    EXPECT_TRUE(WaitUntil([&] { return List()->FindRowByName(L"after.txt") >= 0; }, 20000));
}

TEST_F(FileBrowserFileOpsTest, CopyToAndMoveToTakeTheSelectedFilesToTheChosenFolder)
{
    MakeBrowser();
    GoToScratch();
    CShellQuestions questions(IDYES);
    const CString target = dir / L"sub";
    // Cancel in the folder dialog: nothing happens.
    host.browseAnswer.Empty();
    SelectNamed();
    List()->SendMessage(WM_COMMAND, ID_BROWSER_MOVE_TO);
    EXPECT_EQ(6, List()->GetItemCount());

    host.browseAnswer = target;
    SelectNamed();
    List()->SendMessage(WM_COMMAND, ID_BROWSER_COPY_TO);
    for (const CString& name : names)
    {
        EXPECT_EQ("d", qvtest::ReadBytes(target + L"\\" + name)) << name;
        EXPECT_TRUE(PathExists(dir / name)) << name;
    }
    EXPECT_EQ(6, List()->GetItemCount());

    // Moving them: several files into one folder, rows of the files gone removed.
    const CString moved = dir / L"sub\\moved";
    ::CreateDirectoryW(moved, nullptr);
    host.browseAnswer = moved;
    SelectNamed();
    List()->SendMessage(WM_COMMAND, ID_BROWSER_MOVE_TO);
    for (const CString& name : names)
    {
        EXPECT_EQ("d", qvtest::ReadBytes(moved + L"\\" + name)) << name;
        EXPECT_FALSE(PathExists(dir / name)) << name;
    }
    EXPECT_EQ((std::vector<CString>{L"a.c", L"b.txt", L"c.txt"}), Rows());
}

TEST_F(FileBrowserFileOpsTest, AMoveRefusedByTheShellKeepsTheRows)
{
    MakeBrowser();
    GoToScratch();
    host.browseAnswer = dir / L"sub";
    for (const CString& name : names)
        qvtest::WriteBytes(dir / (L"sub\\" + name), "old");
    // The shell asks before replacing (answered No), or refuses (Wine's): nothing moves.
    CShellQuestions questions(IDNO);
    SelectNamed();
    List()->SendMessage(WM_COMMAND, ID_BROWSER_MOVE_TO);
    EXPECT_EQ(6, List()->GetItemCount());
    for (const CString& name : names)
    {
        EXPECT_TRUE(PathExists(dir / name)) << name;
        EXPECT_EQ("old", qvtest::ReadBytes(dir / (L"sub\\" + name))) << name;
    }
}
}
