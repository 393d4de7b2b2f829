// The control wrappers against real controls: texts of any length, item data, check boxes,
// trees and tabs.
#include "WindowTestSupport.h"

#include "framework/controls/CommonCtrls.h"
#include "framework/controls/ListTreeCtrl.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets its own hidden top-level window (no WS_VISIBLE in the style) as parent, because a
// WS_CHILD control cannot be created without one.
class ControlsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ::InitCommonControls();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on a
        // valid parent window.
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"controls", WS_OVERLAPPEDWINDOW, 0, 0, 400, 400, nullptr, nullptr));
    }
    // Destroying the parent also destroys child windows that are still alive.
    void TearDown() override { parent.DestroyWindow(); }
    CWnd parent;
};

// The letters cycle from a to z, so a cut or shifted copy compares unequal: LongText(28) ends in
// "zab". A length of 0 gives an empty text.
CString LongText(int length)
{
    CString text;
    for (int i = 0; i < length; i++)
        text += static_cast<wchar_t>(L'a' + i % 26);
    return text;
}
}

TEST_F(ControlsTest, ListControlKeepsTextsDataAndChecks)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 1));
    // The check boxes must be switched on here, before SetCheck and GetCheck are used below:
    // without this style the items have no check state to keep.
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    EXPECT_EQ(0, list.InsertColumn(0, L"Name", LVCFMT_LEFT, 100));
    EXPECT_EQ(1, list.InsertColumn(1, L"Size", LVCFMT_RIGHT, 60));
    EXPECT_EQ(2, list.GetHeaderCtrl()->GetItemCount());

    CString longText = LongText(700); // more than the first read buffer
    EXPECT_EQ(0, list.InsertItem(0, L"first"));
    EXPECT_EQ(1, list.InsertItem(1, longText));
    EXPECT_TRUE(list.SetItemText(0, 1, L"12 KB"));
    EXPECT_EQ(L"12 KB", list.GetItemText(0, 1));
    EXPECT_EQ(longText, list.GetItemText(1, 0));
    // A cell that was never set reads as empty, even right after a long text was read from the
    // same row.
    EXPECT_EQ(L"", list.GetItemText(1, 1));

    EXPECT_TRUE(list.SetItemData(1, 0xBEEF));
    EXPECT_EQ(0xBEEFu, list.GetItemData(1));
    EXPECT_TRUE(list.SetCheck(1, TRUE));
    EXPECT_TRUE(list.GetCheck(1));
    // Checking row 1 must not touch row 0.
    EXPECT_FALSE(list.GetCheck(0));
    // List-view groups are left out: the test system's list view does not keep them.
}

TEST_F(ControlsTest, TreeAndTabControlsKeepTheirItems)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 200), &parent, 2));
    HTREEITEM root = tree.InsertItem(L"Appearance");
    // 300 characters is more than MAX_PATH (260), so a read into a buffer of that size would lose
    // the end.
    HTREEITEM child = tree.InsertItem(LongText(300), root);
    ASSERT_NE(nullptr, child);
    EXPECT_EQ(root, tree.GetRootItem());
    EXPECT_EQ(child, tree.GetChildItem(root));
    EXPECT_EQ(root, tree.GetParentItem(child));
    EXPECT_EQ(LongText(300), tree.GetItemText(child));
    // All bits set: the value must come back at full pointer width and must not be mistaken for an
    // error.
    EXPECT_TRUE(tree.SetItemData(child, static_cast<DWORD_PTR>(-1)));
    EXPECT_EQ(static_cast<DWORD_PTR>(-1), tree.GetItemData(child));
    EXPECT_TRUE(tree.ItemHasChildren(root));
    EXPECT_TRUE(tree.SelectItem(child));
    EXPECT_EQ(child, tree.GetSelectedItem());

    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), &parent, 3));
    EXPECT_EQ(0, tabs.InsertItem(0, L"General"));
    EXPECT_EQ(1, tabs.InsertItem(1, L"View"));
    EXPECT_EQ(L"View", tabs.GetItemText(1));
    // The first tab inserted becomes the current one without a call to SetCurSel.
    EXPECT_EQ(0, tabs.GetCurSel());
    tabs.SetCurSel(1);
    EXPECT_EQ(1, tabs.GetCurSel());
}

TEST_F(ControlsTest, ComboListAndEditReadTheirTexts)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 200, 200), &parent, 4));
    combo.AddString(L"alpha");
    // The style has no CBS_SORT, so strings keep the order they were added in and the long one is
    // at index 1.
    combo.AddString(LongText(400));
    EXPECT_EQ(LongText(400), combo.GetLBText(1));
    // Filled beforehand, so the check below shows that a failed read empties the string instead of
    // leaving the old text.
    CString missing = L"x";
    EXPECT_EQ(CB_ERR, combo.GetLBText(5, missing));
    EXPECT_TRUE(missing.IsEmpty());

    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 200, 100), &parent, 5));
    edit.SetWindowText(L"one\r\ntwo words\r\n");
    // Two line breaks make three lines, the last of them empty. A line is returned without its
    // break.
    EXPECT_EQ(3, edit.GetLineCount());
    EXPECT_EQ(L"two words", edit.GetLine(1));
    EXPECT_EQ(L"", edit.GetLine(2));

    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&parent));
    EXPECT_TRUE(tip.AddTool(&edit, L"Type here"));
    EXPECT_EQ(1, tip.GetToolCount());
    tip.DelTool(&edit);
    EXPECT_EQ(0, tip.GetToolCount());
    tip.DestroyWindow();
}
