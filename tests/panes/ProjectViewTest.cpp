// The projects pane: opening a project file into its branch (the same file twice, in other
// letter case too; a file without a name refused), saving in the pane's order, a target that
// cannot be written (message, FALSE, still modified, old file intact), New Folder's numbering,
// Include Folder (once per file, a link back to a parent), the file and folder renames,
// Delete From Disc, Close Project by "OnCloseProject", New Project's questions, the context
// menu of a project with Include Folder and its titled folder picker, the
// remembered list with its active project, moving a file between projects, and the dialog's
// OK rule and extension.
#include "PanesTestSupport.h"
#include "controls/ContextMenu.h"
#include "core/FileUtil.h"
#include "core/RegKeyEx.h"
#include "panes/PanesSettings.h"
#include "panes/ProjectDlg.h"
#include "panes/ProjectFile.h"
#include "panes/ProjectView.h"
#include "res/FindInFilesRes.h"
#include "res/ProjectsPaneRes.h"

#include <functional>

using namespace panestest;

namespace
{
// Lets a test stand in for the user: New Project reaches the callback instead of a modal dialog,
// and the command handlers become callable without a menu.
class TestProjectView : public CProjectView
{
public:
    // What the properties dialog does with the project; IDCANCEL when unset.
    std::function<INT_PTR(CProjectDlg&)> properties;
    using CProjectView::OnCloseProject;
    using CProjectView::OnDeleteFromDisc;
    using CProjectView::OnNewFolder;
    using CProjectView::RemoveProjectItem;

protected:
    INT_PTR ShowProperties(CProjectDlg& project) override { return properties ? properties(project) : IDCANCEL; }
};

class ProjectViewTest : public PanesTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it makes the parent window and installs the panes host,
        // which the tree needs when it is created.
        PanesTest::SetUp();
        ASSERT_TRUE(tree.CreateTree(&parent, WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_EDITLABELS |
                                                 TVS_SHOWSELALWAYS));
    }
    void TearDown() override
    {
        // The remembered tests destroy and recreate the window themselves, so it may be gone
        // already. Destroying the tree writes the list of open projects to the settings, so it has
        // to happen before the base takes the panes host away.
        if (tree.m_hWnd)
            tree.DestroyWindow();
        PanesTest::TearDown();
    }

    // A project file with the files in its top folder.
    CString WriteProject(const wchar_t* name, const CString& projectName, std::vector<CString> files = {})
    {
        // An empty project name is written without complaint; only reading refuses it, which is
        // how a test gets a nameless file.
        SProjectFile project;
        project.name = projectName;
        project.top.expanded = true;
        project.top.files = std::move(files);
        const CString path = dir / name;
        EXPECT_TRUE(WriteProjectFile(path, project));
        return path;
    }
    // "src" with "a.c" and "sub\\b.c".
    CString MakeSourceFolder()
    {
        const CString root = dir / L"src";
        EXPECT_TRUE(::CreateDirectoryW(root, nullptr));
        EXPECT_TRUE(::CreateDirectoryW(root + L"\\sub", nullptr));
        EXPECT_TRUE(qvtest::WriteBytes(root + L"\\a.c", "a"));
        EXPECT_TRUE(qvtest::WriteBytes(root + L"\\sub\\b.c", "b"));
        return root;
    }
    CString MakeFile(const wchar_t* name)
    {
        const CString path = dir / name;
        EXPECT_TRUE(qvtest::WriteBytes(path, "x"));
        return path;
    }
    void SetValue(const SSetting& setting, int value)
    {
        // The same scratch key that the panes host hands out, so the pane reads the value the next
        // time it looks.
        ASSERT_TRUE(WriteSetting(setting, value, reg.Path()));
    }
    // The item must belong to an open project, since the pointer is used unchecked.
    CProjectDlg& Project(HTREEITEM item) { return *tree.GetProjectOfItem(item); }
    int Image(HTREEITEM item)
    {
        // Starts at -1, which matches no image, so a failed query shows up in the comparison.
        int image = -1, selected = -1;
        tree.GetItemImage(item, image, selected);
        return image;
    }

    qvtest::ScratchDir dir;
    TestProjectView tree;
};
}

TEST_F(ProjectViewTest, OpensAProjectFileIntoItsBranchOnce)
{
    const CString x = MakeFile(L"x.txt");
    const CString y = MakeFile(L"y.c");
    SProjectFile file;
    file.name = L"Tools";
    file.description = L"one\r\ntwo";
    file.top.expanded = true;
    // The file goes in beside a folder so that the captions below can show that the pane puts
    // folders first.
    file.top.files = {x};
    SProjectFolder src{L"Src"};
    src.expanded = true;
    src.files = {y};
    src.folders.push_back(SProjectFolder{L"Lib"});
    file.top.folders.push_back(src);
    const CString path = dir / L"tools.qvp";
    ASSERT_TRUE(WriteProjectFile(path, file));

    HTREEITEM item = tree.AddProject(path);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(L"Tools", tree.GetItemText(item));
    EXPECT_EQ(L"one\r\ntwo", Project(item).m_strDescription);
    EXPECT_EQ(item, tree.GetActiveProjectItem()) << "the first project becomes the active one";
    EXPECT_EQ(std::vector<CString>({L"Src", L"x.txt"}), Captions(tree, item)) << "folders first";
    HTREEITEM srcItem = Project(item).FindFolderItem(L"\\Src");
    ASSERT_NE(nullptr, srcItem);
    EXPECT_EQ(std::vector<CString>({L"Lib", L"y.c"}), Captions(tree, srcItem));
    // The expanded state in the file reaches the tree item, which needs its children inserted
    // before it can open.
    EXPECT_TRUE(tree.GetItemState(srcItem, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(nullptr, Project(item).FindFolderItem(L"\\src")) << "folder paths are exact";
    // Filling the branch while loading must not count as a change by the user.
    EXPECT_FALSE(Project(item).IsModified());
    EXPECT_EQ(ProjectItemKind::Project, tree.GetItemKind(item));
    EXPECT_EQ(ProjectItemKind::Folder, tree.GetItemKind(srcItem));
    EXPECT_EQ(ProjectItemKind::Top, tree.GetItemKind(tree.GetTopItem()));

    // The same file in other letter case is the same project: one file is never saved by two.
    CString other = path;
    other.MakeUpper();
    EXPECT_EQ(item, tree.AddProject(other));
    EXPECT_EQ(1, tree.GetProjectCount());
    EXPECT_TRUE(host.messages.empty());

    // A file without a name, or none at all, is refused with its message and leaves no item.
    const CString nameless = WriteProject(L"nameless.qvp", L"", {x});
    // One file exists but has no name, the other does not exist. The user gets the same message
    // for both, although ReadProjectFile tells them apart.
    for (const CString& bad : {nameless, dir / L"missing.qvp"})
    {
        host.messages.clear();
        EXPECT_EQ(nullptr, tree.AddProject(bad));
        ASSERT_EQ(1u, host.messages.size());
        EXPECT_EQ(L"Cannot open file '" + bad + L"'", host.messages[0]);
    }
    EXPECT_EQ(1, tree.GetProjectCount());
}

TEST_F(ProjectViewTest, SavesTheBranchInThePanesOrderAndReportsAFileItCannotWrite)
{
    const CString b = MakeFile(L"b.txt");
    const CString a = MakeFile(L"A.txt");
    // Stored as b.txt, A.txt. After saving, the file has A.txt first, because saving walks the
    // tree items in the order shown and not the list that was loaded.
    const CString path = WriteProject(L"p.qvp", L"P", {b, a});
    HTREEITEM item = tree.AddProject(path);
    ASSERT_NE(nullptr, item);
    HTREEITEM empty = tree.FindOrCreateFolderItem(L"Empty", item);
    ASSERT_NE(nullptr, empty);
    // FindOrCreateFolderItem leaves the project unmarked, so whoever adds an item has to mark it.
    // The image of the project item changes with the mark and goes back on a successful save.
    tree.SetItemProjectModified(item);
    EXPECT_EQ(CProjectView::kModifiedProjectImage, Image(item));
    ASSERT_TRUE(Project(item).SaveProject());
    EXPECT_EQ(CProjectView::kProjectImage, Image(item));
    SProjectFile read;
    ASSERT_EQ(ProjectReadResult::Read, ReadProjectFile(path, read));
    EXPECT_EQ(std::vector<CString>({a, b}), read.top.files) << "by name without regard to case";
    ASSERT_EQ(1u, read.top.folders.size());
    EXPECT_EQ(L"Empty", read.top.folders[0].name) << "an empty folder is kept";

    // A target that cannot be written: told, FALSE, still modified, the old file as it was.
    const std::string before = qvtest::ReadBytes(path);
    // Makes the save fail at the file itself while the project in memory stays usable.
    ASSERT_TRUE(::SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY));
    tree.AddFileItem(MakeFile(L"c.txt"), item);
    tree.SetItemProjectModified(item);
    host.messages.clear();
    EXPECT_FALSE(Project(item).SaveProject());
    EXPECT_EQ(1u, host.messages.size());
    // The mark has to survive the failure, or closing the project would drop the changes without a
    // question.
    EXPECT_TRUE(Project(item).IsModified());
    EXPECT_EQ(CProjectView::kModifiedProjectImage, Image(item));
    EXPECT_EQ(before, qvtest::ReadBytes(path));
    ::SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ProjectViewTest, NewFolderTakesTheFirstFreeNumberAndAnUntouchedNameChangesNothing)
{
    HTREEITEM item = tree.AddProject(WriteProject(L"p.qvp", L"P"));
    ASSERT_NE(nullptr, item);
    // The plain name counts as number one and "(2)" is taken, so the next folder gets "(3)".
    tree.FindOrCreateFolderItem(L"New Folder", item);
    tree.FindOrCreateFolderItem(L"New Folder (2)", item);
    tree.SelectItem(item);
    tree.OnNewFolder();
    // The label edit is open on the new folder; ending it unchanged keeps the project saved.
    HTREEITEM selected = tree.GetSelectedItem();
    EXPECT_EQ(L"New Folder (3)", tree.GetItemText(selected));
    // FALSE accepts the label text as it stands, where TRUE would cancel the edit. The project
    // therefore stays unmodified because the name did not change, not because the edit was
    // dropped.
    tree.SendMessage(TVM_ENDEDITLABELNOW, FALSE, 0);
    EXPECT_FALSE(Project(item).IsModified());
    EXPECT_EQ(3u, Captions(tree, item).size());
}

TEST_F(ProjectViewTest, IncludeFolderTakesEveryFileOnceAndNeverLoops)
{
    const CString root = MakeSourceFolder();
    // A link inside the folder back to the folder itself.
    const bool linked = ::CreateSymbolicLinkW(root + L"\\sub\\loop", root, SYMBOLIC_LINK_FLAG_DIRECTORY) != 0;
    HTREEITEM item = tree.AddProject(WriteProject(L"p.qvp", L"P"));
    ASSERT_NE(nullptr, item);

    HTREEITEM flat = tree.FindOrCreateFolderItem(L"flat", item);
    tree.IncludeFolder(root, flat, FALSE);
    EXPECT_EQ(std::vector<CString>({L"a.c"}), Captions(tree, flat)) << "without subfolders";

    HTREEITEM deep = tree.FindOrCreateFolderItem(L"deep", item);
    tree.IncludeFolder(root, deep, TRUE);
    EXPECT_EQ(std::vector<CString>({L"sub", L"a.c"}), Captions(tree, deep));
    HTREEITEM sub = Project(item).FindFolderItem(L"\\deep\\sub");
    ASSERT_NE(nullptr, sub);
    // With the link in place, "sub" may also hold a folder "loop". Folders come before files, so
    // b.c is the last caption either way.
    const std::vector<CString> subItems = Captions(tree, sub);
    EXPECT_EQ(L"b.c", subItems.back());
    // Creating a symbolic link needs a privilege or developer mode. Without it the rest of the
    // test still runs and only this check is left out.
    if (linked)
    {
        // The link is entered at most once and leads to no deeper copy of itself.
        HTREEITEM loop = Project(item).FindFolderItem(L"\\deep\\sub\\loop");
        // A second "loop" below the first would mean that the link was followed again from inside
        // itself. If the link was not entered at all, there is nothing to look for.
        EXPECT_EQ(nullptr, loop ? Project(item).FindFolderItem(L"\\deep\\sub\\loop\\sub\\loop") : nullptr);
    }
    EXPECT_TRUE(host.messages.empty());

    // Again: every file is there already, reported in one message.
    tree.IncludeFolder(root, deep, TRUE);
    // One message lists all files that were already there, from the subfolder too, rather than one
    // message for each file.
    ASSERT_EQ(1u, host.messages.size());
    EXPECT_NE(-1, host.messages[0].Find(root + L"\\a.c"));
    EXPECT_NE(-1, host.messages[0].Find(L"b.c"));
}

// No way of the pane makes a folder deeper than a project file may nest: New Folder and a
// drop refuse, Include Folder leaves deeper subfolders out, each with a message.
TEST_F(ProjectViewTest, NoFolderLandsDeeperThanAProjectMayNest)
{
    const CString root = MakeSourceFolder();
    HTREEITEM item = tree.AddProject(WriteProject(L"p.qvp", L"P"));
    ASSERT_NE(nullptr, item);
    CString path;
    for (int level = 0; level < kMaxProjectFolderDepth; ++level)
        path += L"\\a";
    // The path may name several levels at once, and missing ones are made on the way. This builds
    // the longest chain a project file may hold.
    HTREEITEM deepest = tree.FindOrCreateFolderItem(path, item);
    ASSERT_NE(nullptr, deepest);
    EXPECT_EQ(kMaxProjectFolderDepth, tree.GetFolderDepth(deepest));
    HTREEITEM other = tree.FindOrCreateFolderItem(L"other", item);
    // Makes "other" a branch two levels high, so a drop has to be judged by its deepest folder and
    // not just by the dragged one.
    tree.FindOrCreateFolderItem(L"inner", other);

    tree.SelectItem(deepest);
    tree.OnNewFolder();
    // The refusal comes before any item is made, so no label edit opens and no folder has to be
    // taken back.
    EXPECT_TRUE(Captions(tree, deepest).empty());
    ASSERT_EQ(1u, host.messages.size());
    // The message names the limit, so this text has to follow kMaxProjectFolderDepth.
    EXPECT_NE(-1, host.messages[0].Find(L"128"));

    EXPECT_EQ(0, tree.GetDropMode(other, deepest));
    // With a limit of 128 this target is at level 127: "other" would land at 128 and "inner" at
    // 129, one too deep. One level further up they land at 127 and 128, and the drop is allowed.
    EXPECT_EQ(0, tree.GetDropMode(other, tree.GetParentItem(deepest))) << "a branch of two levels";
    EXPECT_EQ(CXTDragDropTreeCtrl::DropOnto, tree.GetDropMode(other, tree.GetParentItem(tree.GetParentItem(deepest))));

    host.messages.clear();
    tree.IncludeFolder(root, deepest, TRUE);
    // The files of the chosen folder add no level, so they still fit into the deepest folder. Only
    // "sub" would lie beyond the limit.
    EXPECT_EQ(std::vector<CString>({L"a.c"}), Captions(tree, deepest)) << "the files, not the subfolder";
    ASSERT_EQ(1u, host.messages.size());
    EXPECT_NE(-1, host.messages[0].Find(L"128"));
}

// A right click on a project: its menu; the fourth entry, Include Folder, asks for a folder
// under the title "Select folder:", then whether to take the subfolders (No here).
TEST_F(ProjectViewTest, TheProjectsContextMenuIncludesAFolderThroughTheTitledPicker)
{
    const CString root = MakeSourceFolder();
    HTREEITEM item = tree.AddProject(WriteProject(L"p.qvp", L"P"));
    ASSERT_NE(nullptr, item);
    ShowTree(tree);
    // Selects something other than the project, so that the later check shows that the click moved
    // the selection.
    tree.SelectItem(tree.GetTopItem());
    host.browseAnswer = root;
    host.messageAnswer = IDNO;

    CRect label;
    ASSERT_TRUE(tree.GetItemRect(item, &label, TRUE));
    CPoint at = label.CenterPoint();
    tree.ClientToScreen(&at);
    const bool pointed = ::SetCursorPos(at.x, at.y) != FALSE;
    // The menu runs its own message loop and the call that shows it returns only when the menu
    // closes. If the keys never reach it, this timer ends the menu so the test cannot hang.
    const UINT_PTR safety = qvtest::After(qvtest::Patient(5000), [] { ::EndMenu(); });
    // Has to be scheduled before the click, because the click blocks until the menu closes. The
    // menu's loop takes the posted keys from this thread's queue: four times Down reaches the
    // fourth entry and Enter chooses it.
    qvtest::After(100, [&] {
        for (int i = 0; i < 4; ++i)
            tree.PostMessage(WM_KEYDOWN, VK_DOWN, 1);
        tree.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
    });
    CPoint cursor;
    // The notification carries no coordinates, so the click counts for the item under the real
    // pointer. The pointer may not be movable, or may have moved since, so its position is checked
    // first.
    if (pointed && ::GetCursorPos(&cursor) && cursor == at)
    {
        // Sent to the parent as the tree control itself would send it, so the click takes the same
        // way through the parent as a real one.
        NMHDR click{tree.m_hWnd, static_cast<UINT_PTR>(tree.GetDlgCtrlID()), static_cast<UINT>(NM_RCLICK)};
        ::SendMessageW(::GetParent(tree.m_hWnd), WM_NOTIFY, click.idFrom, reinterpret_cast<LPARAM>(&click));
    }
    else
        tree.ShowContextMenu(item); // no pointer to place: the menu the click would show
    // A timer left running could close a menu opened later.
    qvtest::Cancel(safety);

    EXPECT_EQ(item, tree.GetSelectedItem()) << "the clicked item is selected";
    EXPECT_EQ(static_cast<UINT>(IDS_FIF_SELECT_FOLDER), host.browseTitle);
    // The picked folder becomes a folder of its own name below the project, rather than its files
    // landing in the project directly.
    HTREEITEM src = Project(item).FindFolderItem(L"\\src");
    ASSERT_NE(nullptr, src);
    EXPECT_EQ(std::vector<CString>({L"a.c"}), Captions(tree, src)) << "without subfolders";
    EXPECT_TRUE(Project(item).IsModified());
}

TEST_F(ProjectViewTest, RenamesTakePlainNamesAndNeverReplaceAFile)
{
    const CString a = MakeFile(L"a.txt");
    MakeFile(L"taken.txt");
    HTREEITEM item = tree.AddProject(WriteProject(L"p.qvp", L"P", {a}));
    ASSERT_NE(nullptr, item);
    HTREEITEM file = tree.GetChildItem(item);
    struct Case
    {
        const wchar_t* name;
        bool renamed;
    };
    // The refused names come first and leave the item as it was, so one file serves all rows. The
    // last row really renames it and has to stay last.
    for (const Case& c : {Case{L"b/c.txt", false}, Case{L"x:y", false}, Case{L"..", false}, Case{L"taken.txt", false},
                          Case{L"b.txt", true}})
    {
        host.messages.clear();
        EXPECT_EQ(c.renamed, tree.RenameFileItem(file, c.name) != FALSE) << c.name;
        EXPECT_EQ(c.renamed ? 0u : 1u, host.messages.size()) << c.name;
    }
    // The file on disk and the path kept by the item must change together, or the project would
    // point to a file that is gone.
    EXPECT_EQ(dir / L"b.txt", tree.GetItemFilePath(file));
    EXPECT_EQ(1, PathExists(dir / L"b.txt"));
    EXPECT_EQ(0, PathExists(a));
    EXPECT_EQ("x", qvtest::ReadBytes(dir / L"taken.txt"));
    EXPECT_TRUE(Project(item).IsModified());

    HTREEITEM src = tree.FindOrCreateFolderItem(L"Src", item);
    tree.FindOrCreateFolderItem(L"Lib", item);
    host.messages.clear();
    EXPECT_FALSE(tree.RenameFolderItem(src, L"a\\b")) << "it would read back as nested folders";
    // Siblings are compared without regard to letter case, unlike the exact folder paths of
    // FindFolderItem.
    EXPECT_FALSE(tree.RenameFolderItem(src, L"LIB")) << "a sibling has it";
    EXPECT_EQ(2u, host.messages.size());
    EXPECT_TRUE(tree.RenameFolderItem(src, L"Code"));
    EXPECT_EQ(L"Code", tree.GetItemText(src));
}

TEST_F(ProjectViewTest, DeleteFromDiscAskedNoKeepsTheFileAndYesDeletesIt)
{
    const CString a = MakeFile(L"a.txt");
    HTREEITEM item = tree.AddProject(WriteProject(L"p.qvp", L"P", {a}));
    ASSERT_NE(nullptr, item);
    tree.SelectItem(tree.GetChildItem(item));
    host.messageAnswer = IDNO;
    tree.OnDeleteFromDisc();
    EXPECT_EQ(1, PathExists(a));
    EXPECT_NE(nullptr, tree.GetChildItem(item));
    EXPECT_TRUE(Project(item).IsModified()) << "marked whatever the answer";
    // Clears the mark left by the first round, so that the last check sees only what the second
    // one did.
    Project(item).SetModified(FALSE);
    host.messageAnswer = IDYES;
    // The command works on the selected item, so the file is selected again before the second
    // round.
    tree.SelectItem(tree.GetChildItem(item));
    tree.OnDeleteFromDisc();
    EXPECT_EQ(0, PathExists(a));
    EXPECT_EQ(nullptr, tree.GetChildItem(item));
    EXPECT_TRUE(Project(item).IsModified());
}

TEST_F(ProjectViewTest, CloseProjectFollowsOnCloseProject)
{
    const CString a = MakeFile(L"a.txt");
    struct Case
    {
        int rule;
        int answer;
        bool closed;
        bool saved;
        size_t questions;
    };
    // Rule 0 asks: Cancel keeps the project open, No closes it without saving, Yes saves and
    // closes it. Rule 1 saves and rule 2 discards, both without a question, so the answer given
    // there has no effect.
    for (const Case& c : {Case{0, IDCANCEL, false, false, 1}, Case{0, IDNO, true, false, 1}, Case{0, IDYES, true, true, 1},
                          Case{1, IDOK, true, true, 0}, Case{2, IDOK, true, false, 0}})
    {
        SetValue(PanesSettings::OnCloseProject, c.rule);
        // Each round starts from a file without entries. One file read back at the end therefore
        // means that this round saved the project, and none means that it did not.
        const CString path = WriteProject(L"c.qvp", L"C");
        HTREEITEM item = tree.AddProject(path);
        ASSERT_NE(nullptr, item);
        tree.AddFileItem(a, item);
        tree.SetItemProjectModified(item);
        tree.SelectItem(item);
        host.messages.clear();
        host.messageAnswer = c.answer;
        tree.OnCloseProject();
        EXPECT_EQ(c.questions, host.messages.size()) << c.rule << "/" << c.answer;
        EXPECT_EQ(c.closed ? 0 : 1, tree.GetProjectCount()) << c.rule << "/" << c.answer;
        SProjectFile read;
        ASSERT_EQ(ProjectReadResult::Read, ReadProjectFile(path, read));
        EXPECT_EQ(c.saved ? 1u : 0u, read.top.files.size()) << c.rule << "/" << c.answer;
        // The cancelled round leaves its project open. Without removing it, the next AddProject of
        // the same path would return this item instead of loading the fresh file.
        if (!c.closed)
            tree.RemoveProjectItem(item);
    }
}

TEST_F(ProjectViewTest, NewProjectAsksBeforeReplacingAnOpenProjectOrAFile)
{
    const CString path = WriteProject(L"old.qvp", L"Old");
    ASSERT_NE(nullptr, tree.AddProject(path));
    // Plays the user who types a new name but picks the file of the project that is already open.
    tree.properties = [&](CProjectDlg& project) {
        project.m_strName = L"New";
        project.m_strFilePath = path;
        return IDOK;
    };
    // No to the open project: the new one goes, the old one stays.
    host.messageAnswer = IDNO;
    tree.OnNewProject();
    EXPECT_EQ(1, tree.GetProjectCount());
    EXPECT_EQ(L"Old", tree.GetProject(0)->m_strName);
    // Yes, then Yes to the file on disk: the old project closes unsaved, the new one is written.
    host.messages.clear();
    // One answer serves both questions, the one about the open project and the one about the file
    // on disk. Two messages are therefore counted below.
    host.messageAnswer = IDYES;
    tree.OnNewProject();
    EXPECT_EQ(2u, host.messages.size());
    ASSERT_EQ(1, tree.GetProjectCount());
    EXPECT_EQ(L"New", tree.GetProject(0)->m_strName);
    // A new project is written as soon as it is accepted, so it starts out unmodified and its file
    // already has the new name.
    EXPECT_FALSE(tree.GetProject(0)->IsModified());
    SProjectFile read;
    ASSERT_EQ(ProjectReadResult::Read, ReadProjectFile(path, read));
    EXPECT_EQ(L"New", read.name);
    EXPECT_EQ(tree.GetChildItem(tree.GetTopItem()), tree.GetActiveProjectItem());
    // Cancel in the dialog leaves nothing.
    tree.properties = nullptr;
    tree.OnNewProject();
    EXPECT_EQ(1, tree.GetProjectCount());
}

TEST_F(ProjectViewTest, TheOpenProjectsAreRememberedAndReopenedWithTheActiveOne)
{
    const CString first = WriteProject(L"first.qvp", L"First");
    const CString second = WriteProject(L"second.qvp", L"Second");
    ASSERT_NE(nullptr, tree.AddProject(first));
    HTREEITEM secondItem = tree.AddProject(second);
    ASSERT_NE(nullptr, secondItem);
    // The first project opened is active by default, so the second is made active to tell a
    // remembered choice from the default.
    tree.SetActiveProject(secondItem);
    SetValue(PanesSettings::OpenProjectsOnInit, 0);
    // Destroying the window writes the open projects as File00, File01 in tree order, and the
    // active one's path in a value of its own.
    tree.DestroyWindow();
    // Written at every close, whatever "OpenProjectsOnInit" says.
    EXPECT_EQ(first, ReadRegString(HKEY_CURRENT_USER, Key(L"Projects"), L"File00", L""));
    EXPECT_EQ(second, ReadRegString(HKEY_CURRENT_USER, Key(L"Projects"), L"File01", L""));
    EXPECT_EQ(second, ReadRegString(HKEY_CURRENT_USER, Key(L"Projects"), L"", L""));

    ASSERT_TRUE(tree.CreateTree(&parent, WS_CHILD));
    EXPECT_EQ(0, tree.GetProjectCount()) << "not reopened unless asked";
    tree.DestroyWindow();
    SetValue(PanesSettings::OpenProjectsOnInit, 1);
    // The list was written again by the close above (empty): write it back as it was.
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, Key(L"Projects")));
    ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(L"File00", first));
    ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(L"File01", second));
    ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(L"", second));
    key.Close();
    ASSERT_TRUE(tree.CreateTree(&parent, WS_CHILD));
    ASSERT_EQ(2, tree.GetProjectCount());
    // The first project is loaded first and would be the active one, so this shows that the stored
    // choice is applied on top.
    EXPECT_EQ(L"Second", tree.GetProjectOfItem(tree.GetActiveProjectItem())->m_strName);
    // This close writes both projects to the list again. The next start therefore still tries to
    // load the second one, whose file is deleted in between.
    tree.DestroyWindow();

    // An active project that fails to load leaves the first loaded one active.
    ASSERT_TRUE(::DeleteFileW(second));
    ASSERT_TRUE(tree.CreateTree(&parent, WS_CHILD));
    ASSERT_EQ(1, tree.GetProjectCount());
    EXPECT_EQ(L"First", tree.GetProjectOfItem(tree.GetActiveProjectItem())->m_strName);
}

TEST_F(ProjectViewTest, AFileMovedToAnotherProjectMarksBoth)
{
    const CString a = MakeFile(L"a.txt");
    HTREEITEM one = tree.AddProject(WriteProject(L"one.qvp", L"One", {a}));
    HTREEITEM two = tree.AddProject(WriteProject(L"two.qvp", L"Two"));
    ASSERT_NE(nullptr, one);
    ASSERT_NE(nullptr, two);
    HTREEITEM target = tree.FindOrCreateFolderItem(L"Docs", two);
    HTREEITEM file = tree.GetChildItem(one);
    EXPECT_FALSE(tree.CanDragItem(one));
    EXPECT_TRUE(tree.CanDragItem(file));
    // An item cannot be dropped onto itself, and a mode of 0 means that no drop is offered.
    EXPECT_EQ(0, tree.GetDropMode(file, file));
    ASSERT_EQ(CXTDragDropTreeCtrl::DropOnto, tree.GetDropMode(file, target));
    ShowTree(tree);
    // The tree control gives no rectangle for an item in a collapsed branch, so the target folder
    // has to be showing before it is measured.
    tree.Expand(two, TVE_EXPAND);
    CRect from, to;
    ASSERT_TRUE(tree.GetItemRect(file, &from, TRUE));
    ASSERT_TRUE(tree.GetItemRect(target, &to, TRUE));
    // Drives the drag by the messages a mouse would cause: begin at the file, move over the
    // target, release there. The positions are client coordinates of the tree, as GetItemRect
    // gives them.
    ASSERT_TRUE(tree.BeginDragItem(file, from.CenterPoint()));
    tree.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(to.CenterPoint().x, to.CenterPoint().y));
    tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.CenterPoint().x, to.CenterPoint().y));
    EXPECT_EQ(nullptr, tree.GetChildItem(one)) << "moved without Ctrl";
    HTREEITEM moved = tree.GetChildItem(target);
    ASSERT_NE(nullptr, moved);
    EXPECT_EQ(a, tree.GetItemFilePath(moved));
    // The source lost an entry and the target gained one, so both files on disk are out of date.
    EXPECT_TRUE(Project(one).IsModified());
    EXPECT_TRUE(Project(two).IsModified());
    // The copy owns its data: the source's deletion left it whole.
    EXPECT_EQ(a, tree.GetItemFilePath(moved));
}

TEST(ProjectDlg, AcceptsANameAndAFileWithoutReservedCharacters)
{
    struct Case
    {
        const wchar_t* name;
        const wchar_t* file;
        bool accepted;
    };
    // The file may be a full path, so colon and backslash are accepted, while a slash, the
    // wildcards, the angle brackets and the bar are not. An empty name or file is refused as well.
    for (const Case& c : {Case{L"p", L"C:\\p.qvp", true}, Case{L"", L"C:\\p.qvp", false}, Case{L"p", L"", false},
                          Case{L"p", L"a/b", false}, Case{L"p", L"a*", false}, Case{L"p", L"a?", false},
                          Case{L"p", L"a<", false}, Case{L"p", L"a>", false}, Case{L"p", L"a|", false}})
        EXPECT_EQ(c.accepted, CProjectDlg::IsAcceptable(c.name, c.file) != FALSE) << c.name << " " << c.file;
}

TEST_F(ProjectViewTest, ThePropertiesDialogAddsTheExtensionAndMarksTheProject)
{
    HTREEITEM item = tree.AddProject(WriteProject(L"p.qvp", L"P"));
    ASSERT_NE(nullptr, item);
    struct Case
    {
        const wchar_t* typed;
        CString expected;
    };
    // The second row already has the extension in capitals, so it must come back unchanged and not
    // with a second one.
    for (const Case& c : {Case{L"q", dir / L"q.qvp"}, Case{L"q.QVP", dir / L"q.QVP"}})
    {
        CProjectDlg& project = Project(item);
        // Each round starts unmarked, so the image checked at the end comes from this round's OK.
        project.SetModified(FALSE);
        struct Driven : CProjectDlg
        {
            using CProjectDlg::CProjectDlg;
            std::function<void(HWND)> onInit;
            BOOL OnInitDialog() override
            {
                // The base goes first so that the controls are filled and its rules are active
                // before the test starts typing into them.
                const BOOL result = CProjectDlg::OnInitDialog();
                if (onInit)
                    onInit(m_hWnd);
                return result;
            }
        };
        // A separate dialog object for the same tree item, with the parent window as its owner.
        // Accepting it has to carry the changes back to the item.
        Driven dialog(&tree, item, project.m_strFilePath, &parent);
        dialog.m_strName = L"P";
        const CString typed = dir / c.typed;
        bool okEnabled = false;
        dialog.onInit = [&](HWND d) {
            ::SetDlgItemTextW(d, IDC_PROJECT_NAME, L"");
            // Setting the text notifies the dialog at once, so the state of OK already reflects
            // the empty name. It is kept in a variable and checked after the dialog has closed. OK
            // itself is posted, not sent, so that it arrives once the dialog has finished its
            // initialization.
            okEnabled = ::IsWindowEnabled(::GetDlgItem(d, IDOK)) != FALSE;
            ::SetDlgItemTextW(d, IDC_PROJECT_NAME, L"Renamed");
            ::SetDlgItemTextW(d, IDC_PROJECT_FILE, typed);
            ::PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(d, IDOK)));
        };
        ASSERT_EQ(IDOK, dialog.DoModal());
        EXPECT_FALSE(okEnabled) << "no name, no OK";
        EXPECT_EQ(c.expected, dialog.m_strFilePath);
        // The caption of the project item follows the name typed in the dialog, without the file
        // being loaded again.
        EXPECT_EQ(L"Renamed", tree.GetItemText(item));
        EXPECT_EQ(CProjectView::kModifiedProjectImage, Image(item));
    }
}
