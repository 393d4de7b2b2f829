// The drag-and-drop tree with a subclass whose drop modes the test sets: where a release
// puts the copy (beside or onto, by halves and thirds of the row), the drops it refuses, a
// move against a Ctrl copy, the copied items reported deepest first, and a drag that loses
// the capture.
#include "PanesTestSupport.h"

#include "controls/DragDropTreeCtrl.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// A tree whose drag hooks are all open: one mode answers for every pair of items, any item may be
// dragged, and the two notifications only record what they were given, so a test can compare a
// finished drop with the tree's contents.
class ModeTree : public CXTDragDropTreeCtrl
{
public:
    // With both bits set a row has three zones, before, onto and after. A test that wants a single
    // kind of drop sets this before it drags.
    int mode = DropBeside | DropOnto;
    std::vector<CString> copied; // the captions of the sources, in the order reported
    HTREEITEM dropped = nullptr;

    int GetDropMode(HTREEITEM, HTREEITEM) override { return mode; }
    BOOL CanDragItem(HTREEITEM) override { return TRUE; }
    // The caption is stored rather than the handle, because a move deletes the source and its
    // handle would then be useless to the test.
    void OnItemCopied(HTREEITEM, HTREEITEM hSource) override { copied.push_back(GetItemText(hSource)); }
    void OnItemDropped(HTREEITEM hNewItem) override { dropped = hNewItem; }
};

class DragDropTreeTest : public panestest::PanesTest
{
protected:
    void SetUp() override
    {
        PanesTest::SetUp();
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES, CRect(0, 0, 300, 400), &parent, 1));
        // a (a1 (a1x), a2), b (b1), c
        a = tree.InsertItem(L"a");
        a1 = tree.InsertItem(L"a1", a);
        a1x = tree.InsertItem(L"a1x", a1);
        a2 = tree.InsertItem(L"a2", a);
        b = tree.InsertItem(L"b");
        b1 = tree.InsertItem(L"b1", b);
        c = tree.InsertItem(L"c");
        // Items below a collapsed parent have no row, so GetItemRect would fail for them and At
        // would give no usable point.
        for (HTREEITEM item : {a, a1, b})
            tree.Expand(item, TVE_EXPAND);
        // Drops are moves unless a test presses Ctrl itself.
        SetCtrl(false);
    }
    void TearDown() override
    {
        // The key table belongs to the thread and outlives the fixture, so a pressed Ctrl must not
        // reach the next test.
        SetCtrl(false);
        tree.DestroyWindow();
        PanesTest::TearDown();
    }
    static void SetCtrl(bool down)
    {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        // The high bit is what GetKeyState reports as pressed. The table is read first and one
        // byte replaced, so the other keys keep their state.
        keys[VK_CONTROL] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    // The point at fraction (in 1/6 of the row's height) down the item's row.
    CPoint At(HTREEITEM item, int sixths) const
    {
        CRect row;
        // FALSE asks for the whole row instead of the caption's text, so the point does not depend
        // on the caption's length.
        tree.GetItemRect(item, &row, FALSE);
        // The bottom edge is exclusive, hence the minus one: in a row 19 high, sixths 0, 3 and 6
        // give offsets 0, 9 and 18, and 18 is still this row's last pixel.
        return CPoint(row.left + 40, row.top + (row.Height() - 1) * sixths / 6);
    }
    void Drop(HTREEITEM dragged, CPoint point)
    {
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(tree.BeginDragItem(dragged, At(dragged, 3)));
        tree.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
        // wParam stays 0 even for a copy, so Ctrl reaches the tree through the key table and not
        // through MK_CONTROL.
        tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }

    ModeTree tree;
    HTREEITEM a = nullptr, a1 = nullptr, a1x = nullptr, a2 = nullptr, b = nullptr, b1 = nullptr, c = nullptr;
};

using Place = CXTDragDropTreeCtrl::DropPlace;
}

TEST_F(DragDropTreeTest, ModesSplitTheRowIntoHalvesOrThirds)
{
    struct Case
    {
        int mode;
        int sixths;
        Place place;
    };
    // Sixths 2 and 4 lie on either side of the middle and so pin the split into halves; 0, 3 and 6
    // hit the three thirds when both bits are set.
    const Case cases[] = {
        {CXTDragDropTreeCtrl::DropBeside, 0, Place::Before},
        {CXTDragDropTreeCtrl::DropBeside, 2, Place::Before},
        {CXTDragDropTreeCtrl::DropBeside, 4, Place::After},
        {CXTDragDropTreeCtrl::DropBeside, 6, Place::After},
        {CXTDragDropTreeCtrl::DropOnto, 0, Place::Onto},
        {CXTDragDropTreeCtrl::DropOnto, 6, Place::Onto},
        {CXTDragDropTreeCtrl::DropBeside | CXTDragDropTreeCtrl::DropOnto, 0, Place::Before},
        {CXTDragDropTreeCtrl::DropBeside | CXTDragDropTreeCtrl::DropOnto, 3, Place::Onto},
        {CXTDragDropTreeCtrl::DropBeside | CXTDragDropTreeCtrl::DropOnto, 6, Place::After},
        {0, 3, Place::None},
    };
    // The dragged c is neither parent nor child of b, so only the mode and the height decide. One
    // drag serves all cases, since asking for the place does not end it.
    ASSERT_TRUE(tree.BeginDragItem(c, At(c, 3)));
    for (const Case& test : cases)
    {
        tree.mode = test.mode;
        HTREEITEM target = nullptr;
        EXPECT_EQ(test.place, tree.GetDropPlace(At(b, test.sixths), target)) << test.mode << " " << test.sixths;
    }
    // The point is outside the 300 by 400 window, so the release ends the drag with no row under
    // it.
    tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(1000, 1000));
    EXPECT_FALSE(tree.IsDragging());
}

TEST_F(DragDropTreeTest, RefusesItselfItsParentBesideItsParentAndItsDescendants)
{
    ASSERT_TRUE(tree.BeginDragItem(a1, At(a1, 3)));
    HTREEITEM target = nullptr;
    // The mode still allows both places, so these refusals come from the tree's own rules and hold
    // at the top, middle and bottom of each row.
    for (HTREEITEM refused : {a1, a, a1x})
        for (int sixths : {0, 3, 6})
            EXPECT_EQ(Place::None, tree.GetDropPlace(At(refused, sixths), target)) << CStringA(tree.GetItemText(refused)).GetString();
    EXPECT_EQ(Place::Onto, tree.GetDropPlace(At(a2, 3), target));
    EXPECT_EQ(a2, target);
    // Empty space below the last row.
    EXPECT_EQ(Place::None, tree.GetDropPlace(CPoint(40, 390), target));
    // A release over empty space has to leave both the order and the list of copied items
    // untouched.
    tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(40, 390));
    EXPECT_EQ(std::vector<CString>({L"a1", L"a2"}), Captions(tree, a));
    EXPECT_TRUE(tree.copied.empty());
}

TEST_F(DragDropTreeTest, BeforeTheFirstChildInsertsFirstAndAMoveDeletesTheSource)
{
    tree.mode = CXTDragDropTreeCtrl::DropBeside;
    // The top of a1 means before it, and a1 has no earlier sibling to insert after, so the new
    // item must become the first child.
    Drop(c, At(a1, 0));
    EXPECT_EQ(std::vector<CString>({L"c", L"a1", L"a2"}), Captions(tree, a));
    EXPECT_EQ(std::vector<CString>({L"a", L"b"}), Captions(tree, TVI_ROOT));
    EXPECT_TRUE(tree.m_bDroppedBeside);
    // The reported handle is the new item's; the old handle of c went with the deleted source.
    EXPECT_EQ(tree.GetChildItem(a), tree.dropped);
}

TEST_F(DragDropTreeTest, CtrlCopiesTheBranchReportedDeepestFirst)
{
    tree.mode = CXTDragDropTreeCtrl::DropOnto;
    SetCtrl(true);
    // Ctrl is down from the start of the drag until the release has been handled.
    Drop(a1, At(b, 3));
    SetCtrl(false);
    // The source stays; the copy keeps the order and nesting.
    EXPECT_EQ(std::vector<CString>({L"a1", L"a2"}), Captions(tree, a));
    EXPECT_EQ(std::vector<CString>({L"b1", L"a1"}), Captions(tree, b));
    HTREEITEM copy = tree.dropped;
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(std::vector<CString>({L"a1x"}), Captions(tree, copy));
    EXPECT_EQ(std::vector<CString>({L"a1x", L"a1"}), tree.copied);
    EXPECT_FALSE(tree.m_bDroppedBeside);
}

TEST_F(DragDropTreeTest, ALostCaptureEndsTheDragWithoutAChange)
{
    // Releasing the capture sends WM_CAPTURECHANGED before the call returns, so the drag is
    // already over at the next line.
    ASSERT_TRUE(tree.BeginDragItem(c, At(c, 3)));
    ::ReleaseCapture();
    EXPECT_FALSE(tree.IsDragging());
    // A late release over b, a row that would take c during a drag, must do nothing.
    tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(At(b, 3).x, At(b, 3).y));
    EXPECT_EQ(std::vector<CString>({L"a", L"b", L"c"}), Captions(tree, TVI_ROOT));
    EXPECT_TRUE(tree.copied.empty());
}

TEST_F(DragDropTreeTest, TheBaseTreeNeverStartsADrag)
{
    CXTDragDropTreeCtrl plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &parent, 2));
    HTREEITEM item = plain.InsertItem(L"x");
    // Without overrides such as those of ModeTree the drag is refused; a derived tree has to opt
    // in.
    EXPECT_FALSE(plain.BeginDragItem(item, CPoint(5, 5)));
    EXPECT_FALSE(plain.IsDragging());
}
