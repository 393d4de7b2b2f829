// The templates pane's tree: building it from the files, its commands, label editing, the
// expansion state, saving with its recovery, and drag and drop.
#include "TemplatesTestSupport.h"

#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "res/TemplatesRes.h"
#include "templates/TemplatesView.h"

#include <gtest/gtest.h>

using namespace tpltest;

namespace
{
// The file's text with the templates given as (name, body).
std::string FileText(const char* name, std::initializer_list<std::pair<const char*, const char*>> templates,
                     const char* extraInfo = "")
{
    // extraInfo is put inside the INFO block as it stands, so it must consist of whole lines, each
    // with its own line end.
    std::string text = std::string("\r\n<INFO>\r\nName=") + name + "\r\n" + extraInfo + "</INFO>\r\n";
    for (const auto& [templateName, body] : templates)
        text += std::string("\r\n<TEMPLATE>\r\nName=") + templateName + "\r\n\r\n" + body + "\r\n</TEMPLATE>\r\n";
    return Bom(text);
}

// The tree with the base's drop reachable: a drop at an item's upper part, middle or lower part.
class TestTree : public CTemplatesView
{
public:
    enum class At
    {
        Top,
        Middle,
        Bottom,
    };
    // Plays a whole drag without the mouse: starts it for the dragged item directly at the drop
    // point, then releases the button there. One pixel inside the upper or lower edge stands for a
    // drop beside the item, the centre for a drop onto it.
    void Drop(HTREEITEM dragged, HTREEITEM target, At at)
    {
        // An item below a collapsed parent has no rectangle, so it is brought into view before
        // GetItemRect.
        EnsureVisible(target);
        CRect row;
        ASSERT_TRUE(GetItemRect(target, &row, TRUE));
        const int y = at == At::Top ? row.top + 1 : at == At::Bottom ? row.bottom - 1 : row.CenterPoint().y;
        ASSERT_TRUE(BeginDragItem(dragged, CPoint(row.left + 2, y)));
        OnLButtonUp(0, CPoint(row.left + 2, y));
    }
    using CTemplatesView::ItemUnderCursor;
};

// The constructor only prepares the folders, the parent window and the host; each test writes its
// files first and then calls Open, so that the tree is built from them.
class TemplatesViewTest : public testing::Test
{
protected:
    TemplatesViewTest()
    {
        ::CreateDirectoryW(dir / L"templates", nullptr);
        ::CreateDirectoryW(dir / L"other", nullptr);
        parent.CreateEx(0, L"STATIC", L"templates test", WS_POPUP, CRect(0, 0, 400, 700), nullptr, 0);
        // The host hands out the window and the tree by pointer, so both are set before the tree
        // is created.
        host.mainWindow = &parent;
        host.templatesView = &tree;
    }
    ~TemplatesViewTest() override
    {
        // Some tests close the tree themselves. Closing it also writes the expansion state to the
        // settings key, so it happens here, while the application and the host still exist.
        if (tree.m_hWnd)
            tree.DestroyWindow();
        parent.DestroyWindow();
    }
    // May be called again after DestroyWindow, which is how a restart is played with the same tree
    // object and settings.
    void Open()
    {
        ASSERT_TRUE(tree.CreateTree(&parent));
        tree.MoveWindow(0, 0, 400, 700);
        tree.ShowWindow(SW_SHOW);
    }
    // Every item as "path kind image", depth first.
    std::vector<CString> Items()
    {
        std::vector<CString> items;
        for (HTREEITEM item : tree.AllItems())
        {
            int image = 0, selected = 0;
            tree.GetItemImage(item, image, selected);
            // Asked in this order, an item that counts as both a file and a container is listed as
            // a file.
            const wchar_t* kind = item == tree.GetRootItem() ? L"root"
                                  : tree.IsFileItem(item)    ? L"file"
                                  : tree.IsContainerItem(item) ? L"folder"
                                                               : L"template";
            CString line;
            // The root has an empty path, so its text is shown instead.
            const CString path = item == tree.GetRootItem() ? tree.GetItemText(item) : tree.GetItemPath(item, TRUE);
            // Images above 4 are all written as 5: a file's own icon gets whatever index the image
            // list gives it, so 4 stays 4 while 9 becomes 5.
            line.Format(L"%s %s %d", path.GetString(), kind, image > 4 ? 5 : image);
            items.push_back(line);
        }
        return items;
    }
    // The template names a file holds on disk, in order.
    std::vector<CString> NamesOnDisk(const CString& path)
    {
        // A new object reads the file again, so the result does not depend on what the tree holds
        // in memory.
        CTemplateFile file(path);
        file.Load();
        std::vector<CString> names;
        for (const CTemplate& item : file.GetTemplates())
            names.push_back(item.m_strName);
        return names;
    }
    // Any item inside a file will do, as the names come from the file object behind it.
    std::vector<CString> NamesInMemory(HTREEITEM item)
    {
        std::vector<CString> names;
        for (const CTemplate& entry : tree.GetItemFile(item)->GetTemplates())
            names.push_back(entry.m_strName);
        return names;
    }
    // The first item of the path ("" the root), or only a template item.
    HTREEITEM Item(const wchar_t* path, bool onlyTemplate = false)
    {
        for (HTREEITEM item : tree.AllItems())
            if (tree.GetItemPath(item, TRUE) == path && (!onlyTemplate || tree.IsTemplateItem(item)))
                return item;
        // Marks the test as failed but does not stop it, so the caller goes on with a null item.
        ADD_FAILURE() << "no item " << CStringA(path).GetString();
        return nullptr;
    }

    TestApp app;
    qvtest::ScratchDir dir;
    TestHost host{dir / L"templates"};
    CWnd parent;
    TestTree tree;
};
}

TEST_F(TemplatesViewTest, TheTreeListsFilesFoldersFirstAndTemplatesWithTheirPictures)
{
    // A file with an icon of its own.
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    // The line end belongs to the text, since FileText adds none after the extra info.
    const std::string icon = CStringA(CString(L"Icon=") + system + L"\\shell32.dll,3\r\n").GetString();
    WriteFile(dir / L"templates\\a.qvm",
              FileText("A", {{"x", "1"}, {"a\\x", "2"}, {"a/y", "3"}, {"b\\c\\z", "4"}}, icon.c_str()));
    WriteFile(dir / L"templates\\e.qvm", FileText("E", {}));
    Open();
    // Folders stand before templates on each level, so A\x comes last although it is first in the
    // file. Both slashes separate folders: a\x and a/y end up in the same folder a. File A has its
    // own icon (5), E the ordinary one (4).
    EXPECT_EQ((std::vector<CString>{L"Code Templates root 3", L"A file 5", L"A\\a folder 0", L"A\\a\\x template 2",
                                    L"A\\a\\y template 2", L"A\\b folder 0", L"A\\b\\c folder 0",
                                    L"A\\b\\c\\z template 2", L"A\\x template 2", L"E file 4"}),
              Items());
    // The template keeps its full name below the file, while the tree item stands for the last
    // part only.
    EXPECT_EQ(CString(L"b\\c\\z"), tree.GetItemTemplate(Item(L"A\\b\\c\\z"))->m_strName);
    EXPECT_EQ(nullptr, tree.GetItemTemplate(Item(L"A\\b")));
    // An empty name finds the item of the file itself.
    EXPECT_EQ(Item(L"A"), tree.FindItem(tree.GetItemFile(Item(L"A\\x")), L""));
    // The template is stored as a/y and is found with a backslash.
    EXPECT_EQ(Item(L"A\\a\\y"), tree.FindItem(tree.GetItemFile(Item(L"A\\x")), L"a\\y"));
    EXPECT_EQ(nullptr, tree.FindItem(tree.GetItemFile(Item(L"A\\x")), L"a\\q"));
}

TEST_F(TemplatesViewTest, NewFolderNumbersItsNameAndAnEmptyOneIsGoneAfterReload)
{
    WriteFile(dir / L"templates\\a.qvm", FileText("A", {{"x", "1"}}));
    Open();
    tree.SelectItem(Item(L"A"));
    for (int n = 0; n < 3; ++n)
    {
        // Selected again in each pass, so that every folder is made below the file and not inside
        // the folder made before.
        tree.SelectItem(Item(L"A"));
        tree.OnNewFolder();
        // A new folder opens its label for editing. Escape keeps the proposed name, and the call
        // after it ends an edit that is still open, so that the next pass starts without one.
        if (HWND edit = TreeView_GetEditControl(tree.m_hWnd))
            ::SendMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
        TreeView_EndEditLabelNow(tree.m_hWnd, TRUE);
    }
    // The first folder has no number; the next ones count from 2.
    EXPECT_EQ((std::vector<CString>{L"Code Templates root 3", L"A file 4", L"A\\New Folder folder 0",
                                    L"A\\New Folder (2) folder 0", L"A\\New Folder (3) folder 0", L"A\\x template 2"}),
              Items());
    // A file stores templates and no folders, so a folder without a template exists only in the
    // tree and is lost when it is rebuilt.
    tree.Reload();
    EXPECT_EQ((std::vector<CString>{L"Code Templates root 3", L"A file 4", L"A\\x template 2"}), Items());
}

TEST_F(TemplatesViewTest, ALabelEditTakesItsOwnKeysBeforeTheShortcuts)
{
    WriteFile(dir / L"templates\\a.qvm", FileText("A", {{"x", "1"}}));
    Open();
    // A tree control starts a label edit only when it has the focus.
    tree.SetFocus();
    ASSERT_NE(nullptr, tree.EditLabel(Item(L"A\\x")));
    HWND edit = TreeView_GetEditControl(tree.m_hWnd);
    // SetKeyboardState changes the state of the whole thread, so it is saved here and put back
    // after the last key.
    BYTE saved[256] = {};
    ASSERT_TRUE(::GetKeyboardState(saved));
    // Puts one key press through PreTranslateMessage with only the Ctrl state set, and tells
    // whether the tree took the message. In the state byte 0x80 means held down and 0x01 means
    // toggled.
    auto taken = [&](WPARAM key, BYTE control) {
        BYTE state[256] = {};
        state[VK_CONTROL] = control;
        ::SetKeyboardState(state);
        MSG msg{edit, WM_KEYDOWN, key, 1};
        return tree.PreTranslateMessage(&msg) != FALSE;
    };
    // Ctrl held: the edit's own Ctrl+C. Ctrl only toggled (pressed and released an odd number
    // of times): a key such as F1 is left to the shortcuts.
    EXPECT_TRUE(taken('C', 0x80));
    EXPECT_FALSE(taken(VK_F1, 0x01));
    EXPECT_TRUE(taken(VK_ESCAPE, 0x01));
    ::SetKeyboardState(saved);
    // The Escape above did not just count as taken, it also ended the edit.
    EXPECT_EQ(nullptr, TreeView_GetEditControl(tree.m_hWnd));
}

TEST_F(TemplatesViewTest, FoldersExpandedBeforeAreExpandedAgainAfterARestart)
{
    WriteFile(dir / L"templates\\a.qvm", FileText("A", {{"f\\g\\x", "1"}, {"h\\y", "1"}}));
    Open();
    tree.Expand(Item(L"A"), TVE_EXPAND);
    tree.Expand(Item(L"A\\f"), TVE_EXPAND);
    // Closing the window is what writes the expanded folders to the registry.
    tree.DestroyWindow();
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, app.SettingsKey() + L"\\CodeTemplates\\ExpandFolders", KEY_READ));
    EXPECT_EQ(1, key.GetInt(L"A\\f", 0));
    // The default of 0 lets this hold whether a collapsed folder is stored as 0 or not stored at
    // all.
    EXPECT_EQ(0, key.GetInt(L"A\\h", 0));
    Open();
    auto expanded = [&](const wchar_t* path) { return (tree.GetItemState(Item(path), TVIS_EXPANDED) & TVIS_EXPANDED) != 0; };
    EXPECT_TRUE(expanded(L"A"));
    EXPECT_TRUE(expanded(L"A\\f"));
    // The folder g became visible when f was expanded, but was not expanded itself.
    EXPECT_FALSE(expanded(L"A\\f\\g"));
    EXPECT_FALSE(expanded(L"A\\h"));
}

TEST_F(TemplatesViewTest, RenamingAFolderRenamesItsTemplatesAndWritesTheFile)
{
    const CString path = dir / L"templates\\a.qvm";
    // Folder a holds two templates; ab\z only begins with the same letter, and the last template
    // has the same name as the folder.
    WriteFile(path, FileText("A", {{"a\\x", "1"}, {"a\\b\\y", "2"}, {"ab\\z", "3"}, {"a", "4"}}));
    Open();
    EXPECT_TRUE(tree.RenameItem(Item(L"A\\a"), L" z "));
    EXPECT_EQ((std::vector<CString>{L"z\\x", L"z\\b\\y", L"ab\\z", L"a"}), NamesOnDisk(path));
    // A template renamed with a folder in its new name moves into it on disk.
    EXPECT_TRUE(tree.RenameItem(Item(L"A\\a"), L"q\\ w"));
    EXPECT_EQ((std::vector<CString>{L"z\\x", L"z\\b\\y", L"ab\\z", L"q\\w"}), NamesOnDisk(path));
    // In the tree the item stays directly below A and shows the last part, though the file already
    // holds q\w.
    EXPECT_EQ(CString(L"w"), tree.GetItemText(Item(L"A\\w")));
    EXPECT_TRUE(host.messages.empty());

    // Refused: a blank name or part, and another template's name in any case.
    for (const wchar_t* name : {L"  ", L"q\\ \\r", L"\\r"})
    {
        host.messages.clear();
        // The three names are blank as a whole, in a middle part and in the first part; each is
        // refused with the same message.
        EXPECT_FALSE(tree.RenameItem(Item(L"A\\z\\x"), name));
        EXPECT_EQ((std::vector<CString>{LoadStringById(IDS_TEMPLATE_NO_NAME)}), host.messages);
    }
    // Onto another template's full name in any case: refused; the case of its own: changed.
    host.messages.clear();
    // The new name counts from the item's folder: b\Y below z is z\b\Y, which differs from the
    // existing z\b\y only in case.
    EXPECT_FALSE(tree.RenameItem(Item(L"A\\z\\x"), L"b\\Y"));
    ASSERT_EQ(1u, host.messages.size());
    EXPECT_NE(-1, host.messages[0].Find(L"'b\\Y'"));
    // The same spelling is accepted here, because the only name it matches is the template's own.
    EXPECT_TRUE(tree.RenameItem(Item(L"A\\z\\b\\y"), L"Y"));
    EXPECT_EQ((std::vector<CString>{L"z\\x", L"z\\b\\Y", L"ab\\z", L"q\\w"}), NamesOnDisk(path));
    // A file's Name: blank refused, else stored.
    host.messages.clear();
    EXPECT_FALSE(tree.RenameItem(Item(L"A"), L" "));
    EXPECT_EQ(1u, host.messages.size());
    EXPECT_TRUE(tree.RenameItem(Item(L"A"), L"B"));
    // Read again from disk: renaming the file item changes the Name in its INFO block, and the
    // file is still found under its old path.
    CTemplateFile reread(path);
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(CString(L"B"), reread.GetInfo(L"Name"));
}

TEST_F(TemplatesViewTest, RemovingATemplateKeepsASiblingFolderOfItsNameAndFilesAskFirst)
{
    const CString path = dir / L"templates\\a.qvm";
    const CString extra = dir / L"other\\c.qvm";
    WriteFile(path, FileText("A", {{"x", "1"}, {"x\\y", "2"}, {"k\\m", "3"}}));
    WriteFile(extra, FileText("C", {{"t", "1"}}));
    // Listed before Open, so the tree shows two files: A from the template folder and C from the
    // registry list.
    ListTemplateFiles(app, {extra});
    Open();

    // Only the first question is answered with No; the later ones get the host's standard answer,
    // Yes.
    host.answers = {IDNO};
    // The template x and the folder x have the same path, so the template has to be asked for.
    tree.SelectItem(Item(L"A\\x", true));
    tree.OnRemove();
    EXPECT_EQ((std::vector<CString>{L"x", L"x\\y", L"k\\m"}), NamesOnDisk(path));
    tree.SelectItem(Item(L"A\\x", true));
    tree.OnRemove();
    // x is gone, while x\y in the folder of that name stays.
    EXPECT_EQ((std::vector<CString>{L"x\\y", L"k\\m"}), NamesOnDisk(path));
    tree.SelectItem(Item(L"A\\k"));
    tree.OnRemove();
    // Removing a folder takes every template below it out of the file, here k\m, after a single
    // question.
    EXPECT_EQ((std::vector<CString>{L"x\\y"}), NamesOnDisk(path));
    EXPECT_EQ((std::vector<CString>{LoadStringById(IDS_TEMPLATE_DELETE), LoadStringById(IDS_TEMPLATE_DELETE),
                                    LoadStringById(IDS_TEMPLATE_DELETE_FOLDER)}),
              host.messages);

    // The program's own file stays; another leaves the list but stays on disk.
    host.messages.clear();
    tree.SelectItem(Item(L"A"));
    tree.OnRemove();
    EXPECT_EQ((std::vector<CString>{LoadStringById(IDS_TEMPLATE_FILE_IN_PROGRAM_FOLDER)}), host.messages);
    tree.SelectItem(Item(L"C"));
    tree.OnRemove();
    // One message belongs to the refusal for A, the other to the question for C.
    EXPECT_EQ(2u, host.messages.size());
    EXPECT_EQ(1, tree.GetTemplates().GetCount());
    EXPECT_TRUE(ListedTemplateFiles(app).empty());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(extra));
    // A\x is still there, but now only as the folder that holds y.
    EXPECT_EQ((std::vector<CString>{L"Code Templates root 3", L"A file 4", L"A\\x folder 0", L"A\\x\\y template 2"}),
              Items());
}

TEST_F(TemplatesViewTest, AFailedSaveTakesTheFileBackIntoMemoryAndTree)
{
    const CString path = dir / L"templates\\a.qvm";
    WriteFile(path, FileText("A", {{"a\\x", "1"}}));
    Open();
    ::SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY);
    tree.RenameItem(Item(L"A\\a"), L"z");
    ::SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
    // The report comes through the application's message box, so it is found in app.prompts and
    // not in host.messages.
    EXPECT_EQ(1u, app.prompts.size()); // the file's own report
    EXPECT_EQ((std::vector<CString>{L"a\\x"}), NamesOnDisk(path));
    // Disk, memory and tree are checked one by one: had only the tree gone back, the next save
    // would still write the name z\x.
    EXPECT_EQ((std::vector<CString>{L"a\\x"}), NamesInMemory(Item(L"A")));
    EXPECT_EQ((std::vector<CString>{L"Code Templates root 3", L"A file 4", L"A\\a folder 0", L"A\\a\\x template 2"}),
              Items());
}

TEST_F(TemplatesViewTest, NewTemplateAndPropertiesGoThroughTheTemplateDialog)
{
    const CString path = dir / L"templates\\a.qvm";
    WriteFile(path, FileText("A", {{"f\\x", "1"}}));
    Open();
    host.editTemplate = [](CTemplate& item) {
        // The dialog starts with the path of the selected folder, so a name typed after it lands
        // in that folder.
        EXPECT_EQ(CString(L"f\\"), item.m_strName);
        item.m_strName = L"f\\new";
        item.m_strBody = L"text";
        return TRUE;
    };
    tree.SelectItem(Item(L"A\\f"));
    tree.OnNewTemplate();
    // A new template is added at the end of the file.
    EXPECT_EQ((std::vector<CString>{L"f\\x", L"f\\new"}), NamesOnDisk(path));
    // The new item is selected, and OnProperties below works on that selection.
    EXPECT_EQ(Item(L"A\\f\\new"), tree.GetSelectedItem());

    host.editTemplate = [](CTemplate& item) {
        item.m_strName = L"f\\renamed";
        return TRUE;
    };
    tree.OnProperties();
    // Editing replaces the template where it stands: f\renamed has the second place that f\new
    // had.
    EXPECT_EQ((std::vector<CString>{L"f\\x", L"f\\renamed"}), NamesOnDisk(path));
    EXPECT_EQ(CString(L"renamed"), tree.GetItemText(tree.GetSelectedItem()));
}

TEST_F(TemplatesViewTest, SaveAsGoesOnInTheCopyAndListsItAtOnce)
{
    const CString path = dir / L"templates\\a.qvm";
    const CString copy = dir / L"other\\copy.qvm";
    WriteFile(path, FileText("A", {{"x", "1"}}));
    Open();
    tree.SelectItem(Item(L"A\\x"));
    host.saveAsPath = copy;
    tree.OnSaveAs();
    // The copy lies outside the template folders, so it has to be in the registry list to be found
    // by the next load.
    EXPECT_EQ((std::vector<CString>{copy}), ListedTemplateFiles(app));
    // The rename shows which file is now being edited: y is written to the copy while the first
    // file keeps x.
    EXPECT_TRUE(tree.RenameItem(Item(L"A\\x"), L"y"));
    EXPECT_EQ((std::vector<CString>{L"x"}), NamesOnDisk(path));
    EXPECT_EQ((std::vector<CString>{L"y"}), NamesOnDisk(copy));

    tree.OnOpenInEditor();
    EXPECT_EQ((std::vector<CString>{copy}), host.openedDocuments);
    // A copy that fails says why and changes nothing.
    host.saveAsPath = dir / L"missing\\folder\\c.qvm";
    // The folder of the new path does not exist, so nothing can be written there.
    tree.OnSaveAs();
    EXPECT_EQ(1u, host.messages.size());
    // After the failed attempt the item still belongs to the copy saved before, not to the path
    // that failed.
    EXPECT_EQ(copy, tree.GetItemFile(Item(L"A"))->GetPath());
}

// Saved over a file that is there, the copy is a save like any other: the file keeps its
// attributes and its Unix mode (its permissions under Wine).
TEST_F(TemplatesViewTest, SaveAsOverAFileKeepsItsAttributesAndMode)
{
    const CString path = dir / L"templates\\a.qvm";
    const CString target = dir / L"b.qvm";
    WriteFile(path, FileText("A", {{"x", "1"}}));
    // The old content differs from the template file, so equal bytes afterwards prove that it was
    // replaced.
    ASSERT_TRUE(qvtest::WriteBytes(target, "old\r\n"));
    ASSERT_TRUE(qvtest::SetUnixMode(target, "751"));
    ASSERT_TRUE(::SetFileAttributesW(target, FILE_ATTRIBUTE_HIDDEN));
    Open();
    tree.SelectItem(Item(L"A\\x"));
    host.saveAsPath = target;
    tree.OnSaveAs();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(qvtest::ReadBytes(path), qvtest::ReadBytes(target));
    // The content is new but the mode set before the save is still there, as is the hidden
    // attribute checked next.
    EXPECT_EQ("751", qvtest::UnixMode(target));
    EXPECT_NE(0u, ::GetFileAttributesW(target) & FILE_ATTRIBUTE_HIDDEN);
    ::SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL);
}

namespace
{
// One drop and the template names expected in both files afterwards. An empty list stands for the
// starting names, so a case only spells out the file that changes.
struct SDropCase
{
    const char* name;
    const wchar_t* dragged;
    const wchar_t* target;
    TestTree::At at;
    bool ctrl;
    std::vector<CString> onDiskA; // empty: unchanged
    std::vector<CString> onDiskB;
};
}

TEST_F(TemplatesViewTest, DragAndDropFollowsTheTreesRules)
{
    // The names that each case writes anew; the drop results are compared with them where a file
    // must stay as it was.
    const std::vector<CString> startA{L"x", L"y", L"f\\x", L"g\\z"};
    const std::vector<CString> startB{L"x"};
    // Dropped on B, x meets a template of that name and becomes x (2), while A keeps its own.
    // Moving y to folder g changes its name in place; with Ctrl the copy g\y is added at the end.
    // Dropping y above x writes the file in the order of the tree, where the folders f and g come
    // before the templates: x, y, f\x, g\z becomes f\x, g\z, y, x. A folder moved into another
    // keeps its own name in the path, so f\x becomes g\f\x.
    const SDropCase cases[] = {
        {"template onto another file copies with a number, only that file written", L"A\\x", L"B", TestTree::At::Middle,
         false, {}, {L"x", L"x (2)"}},
        {"template onto a folder moves its name", L"A\\y", L"A\\g", TestTree::At::Middle, false,
         {L"x", L"g\\y", L"f\\x", L"g\\z"}, {}},
        {"with Ctrl held the file keeps the old one", L"A\\y", L"A\\g", TestTree::At::Middle, true,
         {L"x", L"y", L"f\\x", L"g\\z", L"g\\y"}, {}},
        {"between templates rewrites the order", L"A\\y", L"A\\x", TestTree::At::Top, false,
         {L"f\\x", L"g\\z", L"y", L"x"}, {}},
        {"a folder into a folder", L"A\\f", L"A\\g", TestTree::At::Middle, false, {L"x", L"y", L"g\\f\\x", L"g\\z"}, {}},
        {"nothing onto a template", L"A\\f", L"A\\x", TestTree::At::Middle, false, {}, {}},
        {"nothing onto the root", L"A\\x", L"", TestTree::At::Middle, false, {}, {}},
    };
    for (const SDropCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Both files are written again for every case, so no case depends on what the one before
        // it left.
        WriteFile(dir / L"templates\\a.qvm", FileText("A", {{"x", "1"}, {"y", "2"}, {"f\\x", "3"}, {"g\\z", "4"}}));
        WriteFile(dir / L"other\\b.qvm", FileText("B", {{"x", "5"}}));
        ListTemplateFiles(app, {dir / L"other\\b.qvm"});
        // The window is created once, in the first pass; Reload then brings in the files just
        // written.
        if (!tree.m_hWnd)
            Open();
        tree.Reload();
        // With every folder open, the dragged item and the target can be reached as rows.
        for (HTREEITEM item : tree.AllItems())
            tree.Expand(item, TVE_EXPAND);
        // The other keys keep their real state; only Ctrl is set, to 0x80 for held down or 0 for
        // released.
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = test.ctrl ? 0x80 : 0;
        ::SetKeyboardState(keys);
        tree.Drop(Item(test.dragged), Item(test.target), test.at);
        // Released before the checks, so that a held Ctrl does not carry over to the next case or
        // a later test.
        keys[VK_CONTROL] = 0;
        ::SetKeyboardState(keys);
        // Both files are checked in every case, which also shows that a drop within A leaves B
        // alone.
        EXPECT_EQ(test.onDiskA.empty() ? startA : test.onDiskA, NamesOnDisk(dir / L"templates\\a.qvm"));
        EXPECT_EQ(test.onDiskB.empty() ? startB : test.onDiskB, NamesOnDisk(dir / L"other\\b.qvm"));
        // The tree shows what the files hold.
        EXPECT_EQ(NamesOnDisk(dir / L"templates\\a.qvm"), NamesInMemory(Item(L"A")));
    }
}
