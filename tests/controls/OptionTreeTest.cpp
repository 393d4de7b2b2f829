// The option tree: keys and mouse on a three-group tree, the column and scrolling, the
// in-place editors' edit cycle and the value painting. Hit tests and focus moves read the
// rows the last paint drew, so every fixture paints before it clicks.
#include "ControlsTestSupport.h"
#include "ControlsTestRes.h"
#include "PixelCanvas.h"

#include "controls/OptionTree.h"
#include "controls/OptionTreeItems.h"
#include "framework/dialogs/Dialog.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace
{
// The host dialog records every notification of the tree and refuses the codes in `refuse`.
class TreeHost : public CDialog
{
public:
    // Kept in order of arrival, so tests can check the sequence as well as the count. The item
    // pointers are not owned and may be null.
    std::vector<std::pair<int, COptionTreeItem*>> notes;
    // A code in this set is answered with 1, any other with 0. It is empty at first, so a new
    // fixture refuses nothing.
    std::set<int> refuse;

    int Count(int code) const
    {
        int n = 0;
        for (const auto& note : notes)
            n += note.first == code;
        return n;
    }

protected:
    // The note is stored before the answer is chosen, so a refused notification is counted like an
    // accepted one.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // The cast comes before the sender is known. Only the leading NMHDR part, common to all
        // WM_NOTIFY messages, may be read until the id has matched; pItem is read after that.
        const auto* info = reinterpret_cast<const OptionTreeNotifyInfo*>(lParam);
        if (info->hdr.idFrom != kTreeId)
            return CDialog::OnNotify(wParam, lParam, pResult);
        notes.emplace_back(static_cast<int>(info->hdr.code), info->pItem);
        *pResult = refuse.count(static_cast<int>(info->hdr.code)) ? 1 : 0;
        return TRUE;
    }

public:
    // Given to the tree as its control id and compared in OnNotify, so the two must stay the same.
    static constexpr UINT kTreeId = 77;
};

// Groups A, B and C, each with two single-line edits; 21-pixel rows at 100 percent:
// A 0, a1 21, a2 42, B 63, b1 84, b2 105, C 126, c1 147, c2 168.
struct TreeFixture
{
    // The height is that of the tree in pixels. 300 leaves room for all nine rows (9 * 21 = 189),
    // while 100 forces scrolling.
    explicit TreeFixture(int height = 300)
    {
        EXPECT_TRUE(host.Create(IDD_CT_BUTTONS));
        host.MoveWindow(0, 0, 500, 460);
        host.ShowWindow(SW_SHOW);
        tree = new COptionTree;
        EXPECT_TRUE(tree->Create(WS_VISIBLE, CRect(0, 60, 400, 60 + height), &host, 0, TreeHost::kTreeId));
        tree->SetNotifyWindow(1, &host);
        const wchar_t* names[3] = {L"A", L"B", L"C"};
        for (int g = 0; g < 3; ++g)
        {
            // Without a parent argument the item becomes a top-level group. The fixture keeps
            // plain pointers and deletes only the tree, not the items.
            groups[g] = tree->InsertItem(new COptionTreeItem);
            groups[g]->SetCaption(names[g]);
            for (int i = 0; i < 2; ++i)
            {
                auto* edit = new COptionTreeItemEdit;
                // The insertion must come before CreateEditor, because an item that belongs to no
                // tree refuses an editor.
                tree->InsertItem(edit, groups[g]);
                edit->SetCaption(CString(names[g]) + (i ? L"2" : L"1"));
                EXPECT_TRUE(edit->CreateEditor(0));
                edits[g][i] = edit;
            }
        }
        tree->ExpandAll();
        // The first paint gives the hit tests and focus moves their rows. The notes are cleared
        // after it, so each test starts counting at zero.
        Paint();
        host.notes.clear();
    }
    ~TreeFixture()
    {
        // The tree is a child of the host and sends its notifications there, so it goes while the
        // host window still exists.
        delete tree;
        host.DestroyWindow();
    }

    // Keys, mouse and scroll messages go to the inner list window, not to the tree window around
    // it.
    HWND List() { return tree->GetList().m_hWnd; }
    void Paint()
    {
        ::InvalidateRect(List(), nullptr, FALSE);
        ::UpdateWindow(List());
    }
    // Sent straight to the list, whichever window has the focus. No WM_CHAR follows, since the
    // message never passes through TranslateMessage.
    void Key(UINT vk) { ::SendMessageW(List(), WM_KEYDOWN, vk, 0); }
    void Click(int x, int y)
    {
        ::SendMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessageW(List(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    // The middle of the item's row, in list client coordinates.
    int RowY(COptionTreeItem* item) { return item->GetLocation().y - tree->GetScrollPos() + 10; }
    void ClickLabel(COptionTreeItem* item) { Click(60, RowY(item)); }
    // 30 pixels right of the column is well clear of the strip around it, which reaches 5 pixels
    // to either side and would start a drag.
    void ClickValue(COptionTreeItem* item) { Click(tree->GetColumn() + 30, RowY(item)); }
    // Reads the scroll bar itself, so a test can compare it with the position the tree reports.
    SCROLLINFO Scroll()
    {
        SCROLLINFO info = {sizeof(info), SIF_ALL};
        ::GetScrollInfo(List(), SB_VERT, &info);
        return info;
    }

    // Declared first and therefore destroyed last, after the host dialog.
    ctltest::ControlsTestApp app;
    TreeHost host;
    COptionTree* tree = nullptr;
    COptionTreeItem* groups[3] = {};
    COptionTreeItemEdit* edits[3][2] = {};
};
}

TEST(OptionTree, HomeEndUpAndDownMoveTheFocusWithinTheDrawnRows)
{
    TreeFixture f;
    COptionTreeItem* A = f.groups[0];
    COptionTreeItem* c2 = f.edits[2][1];
    // A null start means no focus item. The last field tells whether the key must send a
    // SelectionChanged; a key that leaves the focus where it was must not.
    struct Case
    {
        const char* name;
        COptionTreeItem* start;
        UINT key;
        COptionTreeItem* focus;
        bool reported;
    };
    // The drawn order is A, a1, a2, B, b1, b2, C, c1, c2. Up from B therefore crosses the group
    // border and lands on a2.
    const Case cases[] = {
        {"Home unfocused", nullptr, VK_HOME, A, true},
        {"End unfocused", nullptr, VK_END, c2, true},
        {"Down unfocused takes the first", nullptr, VK_DOWN, A, true},
        {"Up unfocused takes the last", nullptr, VK_UP, c2, true},
        {"Down on the last stays", c2, VK_DOWN, c2, false},
        {"Up on the first stays", A, VK_UP, A, false},
        {"Home on the first", A, VK_HOME, A, false},
        {"End from the first", A, VK_END, c2, true},
        {"Down from a1", f.edits[0][0], VK_DOWN, f.edits[0][1], true},
        {"Up from B", f.groups[1], VK_UP, f.edits[0][1], true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        f.tree->SetFocusItem(c.start);
        // Everything is deselected after the focus is set, so the selection found below comes from
        // the key, even where the focus does not move. Clearing the notes last drops those of the
        // preparation.
        f.tree->SetAllSelected(FALSE);
        f.host.notes.clear();
        f.Key(c.key);
        EXPECT_EQ(c.focus, f.tree->GetFocusItem());
        EXPECT_TRUE(c.focus->IsSelected());
        EXPECT_EQ(c.reported ? 1 : 0, f.host.Count(SelectionChanged));
    }
}

// Both keys first ask to change the expanded state and turn into Up or Down when there is nothing
// to change or the host says no.
TEST(OptionTree, LeftAndRightCollapseExpandOrMoveAndMoveOnlyWhenExpandingIsRefused)
{
    TreeFixture f;
    COptionTreeItem* B = f.groups[1];
    f.tree->SetFocusItem(B);
    f.Key(VK_LEFT); // expanded group: collapses
    EXPECT_FALSE(B->IsExpanded());
    EXPECT_EQ(B, f.tree->GetFocusItem());
    EXPECT_EQ(1, f.host.Count(ItemExpanding));
    EXPECT_FALSE(f.tree->IsInVisibleList(f.edits[1][0]));
    f.Key(VK_LEFT); // collapsed: as Up
    EXPECT_EQ(f.edits[0][1], f.tree->GetFocusItem());
    f.Key(VK_RIGHT); // a leaf: as Down
    EXPECT_EQ(B, f.tree->GetFocusItem());
    f.Key(VK_RIGHT); // collapsed group: expands
    EXPECT_TRUE(B->IsExpanded());
    EXPECT_EQ(B, f.tree->GetFocusItem());
    f.Key(VK_RIGHT); // expanded: as Down
    EXPECT_EQ(f.edits[1][0], f.tree->GetFocusItem());
    // Each of the five keys so far has asked once, including Right on the leaf a2 and the keys
    // that ended up only moving.
    EXPECT_EQ(5, f.host.Count(ItemExpanding));

    // With the request refused, Left on the expanded B leaves it open and acts as Up, which leads
    // to a2.
    f.host.refuse = {ItemExpanding};
    f.tree->SetFocusItem(B);
    f.Key(VK_LEFT);
    EXPECT_TRUE(B->IsExpanded());
    EXPECT_EQ(f.edits[0][1], f.tree->GetFocusItem());
    f.tree->SetFocusItem(B);
    // Collapsed directly instead of by key. The refused Right then acts as Down, and as b1 and b2
    // are hidden, the next row is C.
    B->SetExpanded(FALSE);
    f.tree->RefreshLayout();
    f.Key(VK_RIGHT);
    EXPECT_FALSE(B->IsExpanded());
    EXPECT_EQ(f.groups[2], f.tree->GetFocusItem());
}

TEST(OptionTree, TabMovesOnAndActivatesTheNextValueRow)
{
    TreeFixture f;
    // A click on the label gives the row the focus but does not open its editor, so the editor
    // seen after Tab was opened by Tab.
    f.ClickLabel(f.edits[0][0]);
    EXPECT_FALSE(::IsWindowVisible(*f.edits[0][0]));
    f.Key(VK_TAB);
    EXPECT_EQ(f.edits[0][1], f.tree->GetFocusItem());
    EXPECT_TRUE(::IsWindowVisible(*f.edits[0][1]));
    // The keyboard focus has to be in the editor window too, not just the tree's focus on the row.
    EXPECT_EQ(f.edits[0][1]->m_hWnd, ::GetFocus());
}

TEST(OptionTree, CollapsingTheFocusGroupClearsTheFocus)
{
    TreeFixture f;
    // The focus is on b1, a child of the group about to close, so its row disappears.
    f.ClickLabel(f.edits[1][0]);
    f.host.notes.clear();
    const RECT box = f.groups[1]->GetExpandBoxRect();
    // The box is in layout coordinates, which ignore scrolling. The scroll position is subtracted
    // from y to get a client point.
    f.Click(box.left + 2, box.top + 2 - f.tree->GetScrollPos());
    EXPECT_FALSE(f.groups[1]->IsExpanded());
    EXPECT_EQ(nullptr, f.tree->GetFocusItem());
    // Exactly two notes in this order: the request for the group, then the selection change, which
    // carries no item because nothing has the focus any more.
    ASSERT_EQ(2u, f.host.notes.size());
    EXPECT_EQ(std::make_pair(static_cast<int>(ItemExpanding), f.groups[1]), f.host.notes[0]);
    // The cast is needed because make_pair would otherwise deduce nullptr_t, which does not match
    // the pointer type of the stored pair.
    EXPECT_EQ(std::make_pair(static_cast<int>(SelectionChanged), static_cast<COptionTreeItem*>(nullptr)), f.host.notes[1]);
}

TEST(OptionTree, AClickOnAValueActivatesUnlessRefusedAndAGroupIsOnlySelected)
{
    TreeFixture f;
    // A group has no editor to open, so the host is not even asked about activating.
    f.ClickValue(f.groups[1]);
    EXPECT_EQ(f.groups[1], f.tree->GetFocusItem());
    EXPECT_TRUE(f.groups[1]->IsSelected());
    EXPECT_EQ(0, f.host.Count(ItemActivating));

    f.host.refuse = {ItemActivating};
    f.ClickValue(f.edits[1][0]);
    EXPECT_EQ(1, f.host.Count(ItemActivating));
    // The refusal stops only the editor; the clicked row still takes the focus.
    EXPECT_EQ(f.edits[1][0], f.tree->GetFocusItem());
    EXPECT_FALSE(::IsWindowVisible(*f.edits[1][0]));

    f.host.refuse.clear();
    f.ClickValue(f.edits[1][1]);
    EXPECT_TRUE(::IsWindowVisible(*f.edits[1][1]));
    EXPECT_EQ(f.edits[1][1]->m_hWnd, ::GetFocus());
}

TEST(OptionTree, ClassifiesPointsByRowColumnAndExpandBox)
{
    TreeFixture f;
    const int c = f.tree->GetColumn();
    const int y = f.RowY(f.edits[0][0]);
    const RECT box = f.groups[0]->GetExpandBoxRect();
    struct Case
    {
        POINT pt;
        int hit;
    };
    // The column strip runs from c - 5 to c + 5 inclusive; one pixel further is label or value.
    // The nine rows of 21 pixels fill y 0 to 188, so 189 is the first point on no row. Nothing is
    // scrolled, so layout and client coordinates agree.
    const Case cases[] = {
        {{c - 5, y}, HitColumn},   {{c + 5, y}, HitColumn}, {{c - 6, y}, HitLabel},
        {{c + 6, y}, HitValue},    {{c, f.RowY(f.groups[0])}, HitLabel}, // a group has no column
        {{c + 6, f.RowY(f.groups[0])}, HitValue},
        {{box.left, box.top}, HitExpandBox},
        {{40, 189}, HitNone},      {{40, 188}, HitLabel},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.pt.x << "," << k.pt.y);
        EXPECT_EQ(k.hit, f.tree->ClassifyPoint(k.pt));
    }
    // A click below the rows clears the selection.
    f.ClickLabel(f.edits[0][0]);
    f.host.notes.clear();
    // y 250 lies below the last row (189) but still inside the 300-pixel tree.
    f.Click(40, 250);
    EXPECT_EQ(nullptr, f.tree->GetFocusItem());
    EXPECT_FALSE(f.edits[0][0]->IsSelected());
    EXPECT_EQ(1, f.host.Count(SelectionChanged));
}

TEST(OptionTree, KeepsTheColumnInsideTheTreeWhenSetOrDragged)
{
    TreeFixture f;
    f.tree->SetColumn(0);
    // SetColumn keeps 16 pixels free at both edges of the 400-pixel tree: 0 becomes 16 and 100000
    // becomes 384.
    EXPECT_EQ(16, f.tree->GetColumn());
    f.tree->SetColumn(100000);
    EXPECT_EQ(400 - 16, f.tree->GetColumn());
    f.tree->SetColumn(150);

    RECT list;
    ::GetClientRect(f.List(), &list);
    // The drag has to start on a value row such as a1, because a group row has no column to grab.
    const int y = f.RowY(f.edits[0][0]);
    struct Case
    {
        int releaseX;
        int column;
    };
    // A drag is held tighter than SetColumn: released at 0 the column stops at 41, and released at
    // 2000 it stops 25 pixels before the list's right edge. 200 lies between the limits and is
    // taken as it is.
    const Case cases[] = {{0, 16 + 25}, {2000, static_cast<int>(list.right) - 25}, {200, 200}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.releaseX);
        f.host.notes.clear();
        // Read anew for each case, since the previous drag moved the column and the press must hit
        // it.
        const int column = f.tree->GetColumn();
        ::SendMessageW(f.List(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(column, y));
        EXPECT_TRUE(f.tree->GetList().IsDragging());
        EXPECT_EQ(1, f.host.Count(ColumnDragStarting));
        ::SendMessageW(f.List(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.releaseX, y));
        ::SendMessageW(f.List(), WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(c.releaseX), y));
        EXPECT_FALSE(f.tree->GetList().IsDragging());
        EXPECT_EQ(c.column, f.tree->GetColumn());
    }
    // A refused drag never starts.
    f.host.refuse = {ColumnDragStarting};
    ::SendMessageW(f.List(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(f.tree->GetColumn(), y));
    EXPECT_FALSE(f.tree->GetList().IsDragging());
}

TEST(OptionTree, ScrollsByLinesPagesAndThumbUpToTheLastPage)
{
    TreeFixture f(100); // 189 pixels of rows in 100
    RECT list;
    ::GetClientRect(f.List(), &list);
    // The page is one more than the client height. If that were 100, the page would be 101 and the
    // last scroll position 189 - 101 = 88.
    const int page = list.bottom + 1;
    const SCROLLINFO info = f.Scroll();
    EXPECT_EQ(189, info.nMax);
    EXPECT_EQ(static_cast<UINT>(page), info.nPage);
    const int last = 189 - page;
    struct Case
    {
        WPARAM code;
        int from;
        int to;
    };
    // A line is one 21-pixel row. A page down goes a full page unless the last position comes
    // first, and the thumb at 150 is likewise held at the last position.
    const Case cases[] = {
        {SB_LINEDOWN, 0, 21},  {SB_LINEUP, 21, 0},   {SB_LINEUP, 0, 0},
        {SB_PAGEDOWN, 0, page < last ? page : last}, {SB_PAGEUP, last, 0},
        {MAKEWPARAM(SB_THUMBTRACK, 30), 0, 30},     {MAKEWPARAM(SB_THUMBTRACK, 150), 0, last},
        {SB_LINEDOWN, last, last},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << LOWORD(c.code) << " from " << c.from);
        f.tree->SetScrollPos(c.from);
        ::SendMessageW(f.List(), WM_VSCROLL, c.code, 0);
        // The tree's own position and the scroll bar's must agree after each message.
        EXPECT_EQ(c.to, f.tree->GetScrollPos());
        EXPECT_EQ(c.to, f.Scroll().nPos);
    }
    // One notch of any size is one line.
    f.tree->SetScrollPos(0);
    ::SendMessageW(f.List(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-1)), 0);
    // A delta of -1 is far less than the usual 120 of a notch, yet it moves a whole row.
    EXPECT_EQ(21, f.tree->GetScrollPos());
    ::SendMessageW(f.List(), WM_MOUSEWHEEL, MAKEWPARAM(0, 720), 0);
    EXPECT_EQ(0, f.tree->GetScrollPos());
    // Rows that fit: back to the top, and the wheel does nothing.
    f.tree->SetScrollPos(40);
    // Only the three group rows remain, 63 pixels in all, so the new layout has to give up the
    // position of 40.
    for (COptionTreeItem* group : f.groups)
        group->SetExpanded(FALSE);
    f.tree->RefreshLayout();
    EXPECT_EQ(0, f.tree->GetScrollPos());
    ::SendMessageW(f.List(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(0, f.tree->GetScrollPos());
}

TEST(OptionTree, FitsCaptionsWithAnEllipsis)
{
    ctltest::PixelCanvas canvas(10, 10, RGB(255, 255, 255));
    const HDC dc = canvas.DC().m_hDC;
    // The lambda and the tested function both measure through this DC, so the font has to be
    // selected before either runs.
    CSelectObject font(dc, COptionTree::GetNormalFont());
    auto width = [dc](const CString& text) {
        SIZE size = {};
        ::GetTextExtentPoint32W(dc, text, text.GetLength(), &size);
        return static_cast<int>(size.cx);
    };
    const CString text = L"Beginning Multiline Comment";
    const int whole = width(text);
    // The last argument is a margin of one pixel: the text stays whole only if its width plus 1
    // fits. At exactly its own width it is already cut.
    EXPECT_EQ(text, COptionTreeItem::FitTextWithEllipsis(dc, text, whole + 1, 1));
    const CString cut = COptionTreeItem::FitTextWithEllipsis(dc, text, whole, 1);
    EXPECT_EQ(L"...", cut.Right(3));
    EXPECT_LE(width(cut) + 1, whole);
    // What stands before the dots must be an unchanged beginning of the text.
    EXPECT_EQ(text.Left(cut.GetLength() - 3), cut.Left(cut.GetLength() - 3));
    // Two pixels are too few for anything, but the first letter and the dots are kept all the
    // same.
    EXPECT_EQ(L"B...", COptionTreeItem::FitTextWithEllipsis(dc, text, 2, 1));
    EXPECT_EQ(CString(), COptionTreeItem::FitTextWithEllipsis(dc, CString(), 0, 1));
    // Far beyond any fixed buffer.
    const CString longText(L'W', 300);
    const CString longCut = COptionTreeItem::FitTextWithEllipsis(dc, longText, width(longText) / 2, 1);
    EXPECT_EQ(L"...", longCut.Right(3));
    EXPECT_LE(width(longCut) + 1, width(longText) / 2);
    // Half the width of 300 equal letters holds nearly 150 of them, so a result of 100 or fewer
    // would mean the text was cut too early.
    EXPECT_GT(longCut.GetLength(), 100);
}

TEST(OptionTree, EnterCommitsASingleLineEditOnceAndBreaksTheLineOfAMultiLineOne)
{
    TreeFixture f;
    COptionTreeItemEdit* edit = f.edits[0][0];
    f.ClickValue(edit);
    ASSERT_TRUE(::IsWindowVisible(*edit));
    // Cleared once the editor is open, so the count below covers only what Enter causes.
    f.host.notes.clear();
    ::SendMessageW(*edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(::IsWindowVisible(*edit));
    EXPECT_EQ(1, f.host.Count(ItemChanged));
    edit->CommitEdit(); // a second commit is silent
    EXPECT_EQ(1, f.host.Count(ItemChanged));

    auto* lines = new COptionTreeItemEdit;
    f.tree->InsertItem(lines, f.groups[2]);
    ASSERT_TRUE(lines->CreateEditor(EditMultiLine, ES_AUTOVSCROLL | ES_WANTRETURN));
    // A multi-line item is 75 pixels high instead of the 21 of an ordinary row.
    EXPECT_EQ(75, lines->GetItemHeight());
    EXPECT_FALSE(lines->CreateEditor(0)); // once only
    // The new row can be clicked only after a paint has drawn it, below c2 at y 189.
    f.Paint();
    f.ClickValue(lines);
    ASSERT_TRUE(::IsWindowVisible(*lines));
    f.host.notes.clear();
    lines->SetWindowText(L"if");
    // Puts the caret behind the two letters, so the break is added at the end.
    lines->SetSel(2, 2);
    ::SendMessageW(*lines, WM_KEYDOWN, VK_RETURN, 0);
    ::SendMessageW(*lines, WM_CHAR, L'\r', 0);
    // Enter reached the edit as a key and then as a character, sent one by one because SendMessage
    // makes no WM_CHAR of its own. The text gains one CR LF pair, the editor stays open and
    // nothing is committed.
    EXPECT_EQ(L"if\r\n", lines->GetWindowText());
    EXPECT_TRUE(::IsWindowVisible(*lines));
    EXPECT_EQ(0, f.host.Count(ItemChanged));
}

TEST(OptionTree, FocusToAnotherRowCommitsAndFocusOutsideTheTreeDoesNot)
{
    TreeFixture f;
    f.ClickValue(f.edits[0][0]);
    f.host.notes.clear();
    ::SetFocus(::GetDlgItem(f.host, IDCANCEL)); // a button of the dialog
    EXPECT_EQ(0, f.host.Count(ItemChanged));
    // The row is activated again, so that this time the focus leaves it for another row of the
    // same tree.
    f.ClickValue(f.edits[0][0]);
    f.host.notes.clear();
    f.ClickLabel(f.edits[0][1]);
    EXPECT_EQ(1, f.host.Count(ItemChanged));
    EXPECT_FALSE(::IsWindowVisible(*f.edits[0][0]));
    // Items in no tree refuse an editor.
    COptionTreeItemEdit loose;
    EXPECT_FALSE(loose.CreateEditor(0));
}

TEST(OptionTree, CheckBoxesCommitAtTheFirstSelectionChangeAndToggleOnTheirSquare)
{
    TreeFixture f;
    auto* check = new COptionTreeItemCheckBox;
    f.tree->InsertItem(check, f.groups[2]);
    ASSERT_TRUE(check->CreateCheckEditor(FALSE, CheckShowBox));
    f.Paint();
    f.host.notes.clear();
    f.ClickLabel(f.edits[0][0]);
    // The check box was never activated, yet the first selection change in the tree makes it
    // report a change.
    EXPECT_EQ(1, f.host.Count(ItemChanged)); // the check box, not the edits
    f.ClickValue(check);
    ASSERT_TRUE(::IsWindowVisible(*check));
    ::UpdateWindow(*check);
    const RECT hit = check->GetHitRect();
    ::SendMessageW(*check, WM_LBUTTONUP, 0, MAKELPARAM(hit.left + 3, hit.top + 3));
    // Releasing the button is enough to toggle. The first release on the square checks it, the one
    // 10 pixels to its right changes nothing, and the last one on the square clears it.
    EXPECT_TRUE(check->GetCheck());
    ::SendMessageW(*check, WM_LBUTTONUP, 0, MAKELPARAM(hit.right + 10, hit.top + 3));
    EXPECT_TRUE(check->GetCheck());
    ::SendMessageW(*check, WM_LBUTTONUP, 0, MAKELPARAM(hit.left + 3, hit.top + 3));
    EXPECT_FALSE(check->GetCheck());
}

TEST(OptionTree, APasswordPaintsOneStarPerCharacterSpacesToo)
{
    TreeFixture f;
    auto* secret = new COptionTreeItemEdit;
    f.tree->InsertItem(secret, f.groups[2]);
    ASSERT_TRUE(secret->CreateEditor(EditPassword));
    secret->SetWindowText(L"a b");
    // An ordinary edit holding three real stars serves as the pattern for the three characters of
    // the password, the space among them.
    f.edits[2][0]->SetWindowText(L"***");
    f.Paint();
    const RECT rc = {0, 0, 120, 21};
    ctltest::PixelCanvas stars(120, 21, RGB(255, 255, 255));
    ctltest::PixelCanvas password(120, 21, RGB(255, 255, 255));
    f.edits[2][0]->PaintValue(stars.DC().m_hDC, rc);
    secret->PaintValue(password.DC().m_hDC, rc);
    // Two blank pictures would also be equal, so at least one of the 2520 pixels must have changed
    // colour.
    EXPECT_LT(stars.Count(CRect(rc), RGB(255, 255, 255)), 120 * 21); // something was drawn
    // Compared row by row, so that a failure names the first row that differs.
    for (int y = 0; y < 21; ++y)
        ASSERT_EQ(stars.Row(y), password.Row(y)) << "row " << y;
}
