// Files dropped on the file browser by another program, through the windows' registered
// targets: into the list (the folder the tree shows) and onto a folder of the tree, copied
// or moved by the shell; a drop on the files' own folder; the tree's scrolling near its
// edges during a drag.
#include "FileBrowserTestSupport.h"

#include "core/FileUtil.h"

namespace panestest
{
namespace
{
// The data another program offers while dragging these files.
struct SDraggedFiles
{
    explicit SDraggedFiles(const std::vector<CString>& names) { source.CacheGlobalData(CF_HDROP, MakeDropFiles(names)); }
    IDataObject* Data() const { return source.GetDataObject(); }
    COleDataSource source;
};
}

class FileBrowserDropTest : public FileBrowserTest
{
protected:
    void SetUp() override
    {
        FileBrowserTest::SetUp();
        ::CreateDirectoryW(dir / L"from", nullptr);
        for (int i = 0; i < 10; ++i)
        {
            CString name;
            name.Format(L"from\\f%d.txt", i);
            qvtest::WriteBytes(dir / name, std::string(static_cast<size_t>(i + 1), 'x'));
            dragged.push_back(dir / name);
        }
    }
    // The middle of the list's client area, where a drop lands whatever row is there.
    CPoint ListMiddle()
    {
        CRect client;
        List()->GetClientRect(&client);
        return client.CenterPoint();
    }
    // The tree's node of the folder, shown, and a point on its text.
    CPoint NodePoint(const CString& folder, HTREEITEM* node = nullptr)
    {
        HTREEITEM item = Tree()->FindItemByPath(Tree()->GetRootItem(), folder, FALSE);
        if (!item)
        {
            Tree()->GoToFolder(folder);
            item = Tree()->GetSelectedItem();
        }
        // Its parent first: a node at the very top would lie in the band that scrolls.
        if (HTREEITEM parentItem = Tree()->GetParentItem(item))
            TreeView_SelectSetFirstVisible(Tree()->m_hWnd, parentItem);
        Tree()->EnsureVisible(item);
        CRect text;
        Tree()->GetItemRect(item, &text, TRUE);
        if (node)
            *node = item;
        return text.CenterPoint();
    }

    std::vector<CString> dragged;
};

TEST_F(FileBrowserDropTest, TenFilesDroppedIntoTheListAreCopiedWithCtrlAndMovedWithout)
{
    MakeBrowser();
    GoToScratch();
    CShellQuestions questions(IDYES);
    {
        SDraggedFiles files(dragged);
        const SDropResult copied = DropOn(List()->GetDropTarget(), *List(), files.Data(), ListMiddle(), MK_CONTROL);
        EXPECT_EQ(DWORD(DROPEFFECT_COPY), copied.hover);
        EXPECT_EQ(DWORD(DROPEFFECT_COPY), copied.dropped);
    }
    for (int i = 0; i < 10; ++i)
    {
        const CString name = GetPathFileName(dragged[static_cast<size_t>(i)]);
        EXPECT_EQ(std::string(static_cast<size_t>(i + 1), 'x'), qvtest::ReadBytes(dir / name)) << i;
        EXPECT_TRUE(PathExists(dragged[static_cast<size_t>(i)])) << i;
        EXPECT_GE(List()->FindRowByName(name), 0) << i;
    }
    EXPECT_EQ(13, List()->GetItemCount());

    // Into another folder of the same drive: a move.
    Tree()->GoToFolder(dir / L"sub");
    {
        SDraggedFiles files(dragged);
        const SDropResult moved = DropOn(List()->GetDropTarget(), *List(), files.Data(), ListMiddle(), 0);
        EXPECT_EQ(DWORD(DROPEFFECT_MOVE), moved.hover);
        EXPECT_EQ(DWORD(DROPEFFECT_MOVE), moved.dropped);
    }
    for (const CString& path : dragged)
    {
        EXPECT_FALSE(PathExists(path)) << path;
        EXPECT_TRUE(PathExists(dir / (L"sub\\" + GetPathFileName(path)))) << path;
    }
    EXPECT_EQ(10, List()->GetItemCount());
    EXPECT_TRUE(questions.asked.empty());
}

TEST_F(FileBrowserDropTest, FilesDroppedIntoTheListOfTheirOwnFolderAreRefused)
{
    MakeBrowser();
    Tree()->GoToFolder(dir / L"from");
    ASSERT_EQ(10, List()->GetItemCount());
    CShellQuestions questions(IDYES);
    SDraggedFiles files({dragged[0], dragged[1]});
    for (DWORD keys : {DWORD(0), DWORD(MK_CONTROL), DWORD(MK_SHIFT)})
    {
        const SDropResult result = DropOn(List()->GetDropTarget(), *List(), files.Data(), ListMiddle(), keys);
        EXPECT_EQ(DWORD(DROPEFFECT_NONE), result.hover) << keys;
        EXPECT_EQ(DWORD(DROPEFFECT_NONE), result.dropped) << keys;
    }
    EXPECT_EQ(10, List()->GetItemCount());
    std::vector<CString> left;
    ListFiles(dir / L"from\\*", left, FALSE);
    EXPECT_EQ(10u, left.size());
    EXPECT_TRUE(questions.asked.empty());
}

TEST_F(FileBrowserDropTest, DataWithoutFilesOrWithAnEmptyFirstNameCannotBeDropped)
{
    MakeBrowser();
    GoToScratch();
    COleDataSource text;
    text.CacheText(L"C:\\not\\a\\file");
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), DropOn(List()->GetDropTarget(), *List(), text.GetDataObject(), ListMiddle(), 0).hover);
    SDraggedFiles empty({CString()});
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), DropOn(List()->GetDropTarget(), *List(), empty.Data(), ListMiddle(), 0).hover);
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), DropOn(Tree()->GetDropTarget(), *Tree(), empty.Data(), NodePoint(dir / L"sub"), 0).hover);
    EXPECT_EQ(3, List()->GetItemCount());
}

TEST_F(FileBrowserDropTest, AFileDroppedOnAFolderOfTheTreeGoesIntoThatFolder)
{
    MakeBrowser();
    GoToScratch();
    CShellQuestions questions(IDYES);
    SDraggedFiles files({dragged[3]});
    const SDropResult result = DropOn(Tree()->GetDropTarget(), *Tree(), files.Data(), NodePoint(dir / L"sub"), MK_CONTROL);
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), result.dropped);
    EXPECT_EQ("xxxx", qvtest::ReadBytes(dir / L"sub\\f3.txt"));
    EXPECT_TRUE(PathExists(dragged[3]));
    EXPECT_EQ(nullptr, Tree()->GetDropHilightItem());
    // A file is not a folder: the tree keeps its selection.
    EXPECT_EQ(0, Folder().CompareNoCase(dir.Path()));
    EXPECT_TRUE(questions.asked.empty());
}

TEST_F(FileBrowserDropTest, AFolderDroppedOnANodeIsSelectedAndListed)
{
    MakeBrowser();
    GoToScratch();
    CShellQuestions questions(IDYES);
    HTREEITEM sub = nullptr;
    SDraggedFiles files({dir / L"from"});
    const SDropResult result = DropOn(Tree()->GetDropTarget(), *Tree(), files.Data(), NodePoint(dir / L"sub", &sub), 0);
    EXPECT_EQ(DWORD(DROPEFFECT_MOVE), result.dropped);
    EXPECT_TRUE(IsFolder(dir / L"sub\\from"));
    EXPECT_FALSE(PathExists(dir / L"from"));
    EXPECT_TRUE(Tree()->GetItemState(sub, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(0, Folder().CompareNoCase(dir / L"sub\\from"));
    EXPECT_TRUE(WaitUntil([&] { return List()->GetItemCount() == 10; }, 5000));
    EXPECT_GE(List()->FindRowByName(L"f9.txt"), 0);
    EXPECT_TRUE(questions.asked.empty());
}

TEST_F(FileBrowserDropTest, AFolderDroppedOnItsOwnNodeStaysAsItWas)
{
    MakeBrowser();
    GoToScratch();
    const CString from = dir / L"from";
    for (DWORD keys : {DWORD(0), DWORD(MK_CONTROL)})
    {
        CShellQuestions questions(IDOK);
        SDraggedFiles files({from});
        // Offered as the keys say; the shell refuses (or, Wine's, does nothing).
        DropOn(Tree()->GetDropTarget(), *Tree(), files.Data(), NodePoint(from), keys);
        std::vector<CString> left;
        ListFiles(from + L"\\*", left, FALSE);
        EXPECT_EQ(10u, left.size()) << keys;
        EXPECT_FALSE(PathExists(from + L"\\from")) << keys;
    }
}

TEST_F(FileBrowserDropTest, NearAnEdgeTheTreeScrollsThatWayAndTheHighlightGoes)
{
    for (int i = 0; i < 40; ++i)
    {
        CString name;
        name.Format(L"from\\folder%02d", i);
        ::CreateDirectoryW(dir / name, nullptr);
    }
    MakeBrowser();
    HTREEITEM from = nullptr;
    Tree()->GoToFolder(dir / L"from");
    from = Tree()->GetSelectedItem();
    Tree()->Expand(from, TVE_EXPAND);
    TreeView_SelectSetFirstVisible(Tree()->m_hWnd, from);
    CShellTreeDropTarget& target = Tree()->GetDropTarget();
    target.m_nScrollDelay = 0;
    target.m_nScrollInterval = 0;
    SDraggedFiles files({dragged[0]});
    COleDataObject object;
    object.Attach(files.Data(), FALSE);
    target.OnDragEnter(Tree(), &object, 0, CPoint(40, 40));

    CRect client;
    Tree()->GetClientRect(&client);
    const CPoint middle = client.CenterPoint();
    const CPoint nearBottom(middle.x, client.bottom - 3);
    const CPoint nearTop(middle.x, client.top + 3);
    auto top = [&] { return Tree()->GetFirstVisibleItem(); };

    // In the middle nothing scrolls and the drag-over decides.
    Tree()->SelectDropTarget(from);
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), target.OnDragScroll(Tree(), 0, middle));
    EXPECT_EQ(from, top());
    // Near the lower edge: a line down, the highlight gone, the key's effect with scrolling.
    EXPECT_EQ(DWORD(DROPEFFECT_SCROLL) | DROPEFFECT_MOVE, target.OnDragScroll(Tree(), 0, nearBottom));
    EXPECT_NE(from, top());
    EXPECT_EQ(nullptr, Tree()->GetDropHilightItem());
    EXPECT_EQ(DWORD(DROPEFFECT_SCROLL) | DROPEFFECT_COPY, target.OnDragScroll(Tree(), MK_CONTROL, nearBottom));
    EXPECT_EQ(DWORD(DROPEFFECT_SCROLL) | DROPEFFECT_LINK, target.OnDragScroll(Tree(), MK_CONTROL | MK_SHIFT, nearBottom));
    // Back up near the upper edge to the first line, where it cannot go further.
    for (int i = 0; i < 10 && top() != from; ++i)
        target.OnDragScroll(Tree(), 0, nearTop);
    EXPECT_EQ(from, top());
    TreeView_SelectSetFirstVisible(Tree()->m_hWnd, Tree()->GetRootItem());
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), target.OnDragScroll(Tree(), 0, nearTop));
    // Outside the band again: the drag-over decides as before.
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), target.OnDragScroll(Tree(), 0, middle));

    // Until the first delay is over the direction is only remembered.
    target.m_nScrollDelay = 60000;
    const HTREEITEM before = top();
    EXPECT_EQ(DWORD(DROPEFFECT_SCROLL) | DROPEFFECT_MOVE, target.OnDragScroll(Tree(), 0, nearBottom));
    EXPECT_EQ(before, top());
    target.OnDragLeave(Tree());
}
}
