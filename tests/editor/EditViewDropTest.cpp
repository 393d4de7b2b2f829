// The edit view as a drop target and as the source of a moved drag: data objects made in the
// process go through the view's registered IDropTarget, and the text view's drag seam stands
// in for the modal drag loop.
#include "EditViewTestSupport.h"

#include "framework/ole/Ole.h"

using viewtest::EditViewTest;

namespace
{
class EditViewDropTest : public EditViewTest
{
protected:
    void SetUp() override { ASSERT_TRUE(AfxOleInit()); }

    IDropTarget* Target()
    {
        CEditDropTargetImpl* target = view->GetEditDropTarget();
        return target ? target->GetDropTarget() : nullptr;
    }
    POINTL Screen(CPoint client)
    {
        POINT p = client;
        ::ClientToScreen(view->m_hWnd, &p);
        return {p.x, p.y};
    }
    // The whole drag of data over the view: enter, one drag-over and the drop at the point;
    // the effect the view answered to the drop.
    DWORD DropAt(IDataObject* data, CPoint point, DWORD keys = 0)
    {
        IDropTarget* target = Target();
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        target->DragEnter(data, MK_LBUTTON | keys, Screen(point), &effect);
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        target->DragOver(MK_LBUTTON | keys, Screen(point), &effect);
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        target->Drop(data, keys, Screen(point), &effect);
        return effect;
    }
    // A drag of the selection started with the mouse at the point inside it; the drag loop
    // drops it at target (with the keys held) in this same view.
    void DragSelectionTo(CPoint from, CPoint to, DWORD keys = 0)
    {
        view->dragLoop = [this, to, keys](COleDataSource& source, DWORD allowed) {
            EXPECT_EQ(DWORD(DROPEFFECT_COPY | DROPEFFECT_MOVE), allowed);
            return DropAt(source.GetDataObject(), to, keys);
        };
        Mouse(WM_LBUTTONDOWN, from);
        Mouse(WM_MOUSEMOVE, CPoint(from.x + cw, from.y));
        Mouse(WM_LBUTTONUP, CPoint(from.x + cw, from.y));
    }
};

// Data offering text in the given formats (Unicode and ANSI differ, to tell which was taken).
void Offer(COleDataSource& source, bool unicode, bool ansi)
{
    if (unicode)
        source.CacheGlobalData(CF_UNICODETEXT, AfxGlobalFromText(L"wide\x00E9", CF_UNICODETEXT));
    if (ansi)
        source.CacheGlobalData(CF_TEXT, AfxGlobalFromText(L"ansi", CF_TEXT));
}
}

TEST_F(EditViewDropTest, TheViewRegistersAsADropTargetWhenItsWindowIsMade)
{
    Show({L"abc"});
    ASSERT_NE(nullptr, Target());
}

TEST_F(EditViewDropTest, DroppedTextTakesTheUnicodeFormatAndIsSelected)
{
    Show({L"abc", L"def"});
    COleDataSource both;
    Offer(both, true, true);
    EXPECT_EQ(DWORD(DROPEFFECT_MOVE), DropAt(both.GetDataObject(), CellPoint(1, 1)));
    EXPECT_EQ(L"abc\ndwide\x00E9" L"ef", Text());
    EXPECT_EQ(std::make_pair(CPoint(1, 1), CPoint(6, 1)), Selection());
    EXPECT_EQ(L"<Dragdrop>", UndoName());
    EXPECT_FALSE(view->m_bDropCaretShown);

    // Ctrl asks for a copy.
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), DropAt(both.GetDataObject(), CellPoint(0, 0), MK_CONTROL));
    EXPECT_EQ(L"wide\x00E9" L"abc\ndwide\x00E9" L"ef", Text());
}

TEST_F(EditViewDropTest, OnlyDataOfferingAnsiTextIsAccepted)
{
    Show({L"abc"});
    COleDataSource wideOnly;
    Offer(wideOnly, true, false);
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    Target()->DragEnter(wideOnly.GetDataObject(), MK_LBUTTON, Screen(CellPoint(1, 0)), &effect);
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
    EXPECT_FALSE(view->m_bDropCaretShown);
    Target()->DragLeave();
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), DropAt(wideOnly.GetDataObject(), CellPoint(1, 0)));

    COleDataSource ansiOnly;
    Offer(ansiOnly, false, true);
    EXPECT_EQ(DWORD(DROPEFFECT_MOVE), DropAt(ansiOnly.GetDataObject(), CellPoint(1, 0)));
    EXPECT_EQ(L"aansibc", Text());

    COleDataSource none;
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), DropAt(none.GetDataObject(), CellPoint(1, 0)));
    EXPECT_EQ(L"aansibc", Text());
}

TEST_F(EditViewDropTest, TheDropCaretFollowsTheMouseAndGivesTheCaretBack)
{
    Show({L"abc", L"def"});
    view->GoToTextPos(0, 2);
    COleDataSource data;
    Offer(data, true, true);
    DWORD effect = DROPEFFECT_MOVE;
    Target()->DragEnter(data.GetDataObject(), MK_LBUTTON, Screen(CellPoint(1, 1)), &effect);
    EXPECT_TRUE(view->m_bDropCaretShown);
    EXPECT_EQ(CPoint(1, 1), view->m_ptDropPosition);
    EXPECT_EQ(CPoint(2, 0), view->m_ptCaretBeforeDrag);
    Target()->DragOver(MK_LBUTTON, Screen(CellPoint(3, 0)), &effect);
    EXPECT_EQ(CPoint(3, 0), view->m_ptDropPosition);
    Target()->DragLeave();
    EXPECT_FALSE(view->m_bDropCaretShown);
    EXPECT_EQ(CPoint(2, 0), Caret());
    EXPECT_EQ(L"abc\ndef", Text());
}

TEST_F(EditViewDropTest, AReadOnlyViewShowsNoDropCaretAfterTheFirstDragOverAndRefusesTheDrop)
{
    Show({L"abc"});
    buffer.SetReadOnly(TRUE);
    COleDataSource data;
    Offer(data, true, true);
    DWORD effect = DROPEFFECT_MOVE;
    Target()->DragEnter(data.GetDataObject(), MK_LBUTTON, Screen(CellPoint(1, 0)), &effect);
    EXPECT_EQ(DWORD(DROPEFFECT_MOVE), effect); // entering does not ask yet
    effect = DROPEFFECT_MOVE;
    Target()->DragOver(MK_LBUTTON, Screen(CellPoint(1, 0)), &effect);
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
    EXPECT_FALSE(view->m_bDropCaretShown);
    effect = DROPEFFECT_MOVE;
    Target()->Drop(data.GetDataObject(), 0, Screen(CellPoint(1, 0)), &effect);
    EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
    EXPECT_EQ(L"abc", Text());
}

TEST_F(EditViewDropTest, DraggingNearTheEdgesScrollsOneLineOrColumnPerDragOver)
{
    Show({L""}, 400, 200);
    FillLines(100, L"a long last line");
    const std::wstring wide(300, L'x');
    int endLine = 0;
    int endChar = 0;
    buffer.InsertText(nullptr, 0, 0, wide.c_str(), endLine, endChar);
    view->ScrollToTopLine(10);
    view->ScrollToColumn(10);
    COleDataSource data;
    Offer(data, true, true);
    CRect client;
    view->GetClientRect(&client);
    const int middleX = client.Width() / 2;
    const int middleY = client.Height() / 2;
    DWORD effect = DROPEFFECT_MOVE;
    Target()->DragEnter(data.GetDataObject(), MK_LBUTTON, Screen(CPoint(middleX, middleY)), &effect);
    struct Case
    {
        CPoint point;
        int top;
        int column;
    } cases[] = {
        {CPoint(middleX, 4), 9, 10},                                  // within 5 pixels of the top
        {CPoint(middleX, 5), 9, 10},                                  // just outside
        {CPoint(middleX, client.bottom - 5), 10, 10},                 // the bottom edge
        {CPoint(view->GetMarginWidth() + 4, middleY), 10, 9},         // the left edge of the text
        {CPoint(client.right - 5, middleY), 10, 10},                  // the right edge
        {CPoint(middleX, middleY), 10, 10},
    };
    for (const Case& c : cases)
    {
        effect = DROPEFFECT_MOVE;
        Target()->DragOver(MK_LBUTTON, Screen(c.point), &effect);
        EXPECT_EQ(DWORD(DROPEFFECT_MOVE), effect);
        EXPECT_EQ(c.top, view->GetTopLine()) << c.point.x << "," << c.point.y;
        EXPECT_EQ(c.column, view->GetFirstColumn()) << c.point.x << "," << c.point.y;
        EXPECT_TRUE(view->m_bDropCaretShown);
    }
    Target()->DragLeave();
}

TEST_F(EditViewDropTest, ADropIntoTheDraggedSelectionOnlyMovesTheCaret)
{
    Show({L"hello world"});
    Select(CPoint(0, 0), CPoint(5, 0));
    DragSelectionTo(CellPoint(1, 0), CellPoint(3, 0));
    EXPECT_EQ(L"hello world", Text());
    EXPECT_EQ(CPoint(3, 0), Caret());
    EXPECT_FALSE(view->IsSelection());
    EXPECT_FALSE(buffer.CanUndo());
}

TEST_F(EditViewDropTest, AStreamDragInOneViewMovesTheTextOrCopiesItWithCtrl)
{
    Show({L"hello world"});
    Select(CPoint(0, 0), CPoint(6, 0));
    DragSelectionTo(CellPoint(1, 0), CellPoint(11, 0));
    EXPECT_EQ(L"worldhello ", Text());
    EXPECT_EQ(std::make_pair(CPoint(5, 0), CPoint(11, 0)), Selection());
    EXPECT_EQ(L"<Dragdrop>", UndoName());
    // The insertion and the deletion are two Dragdrop steps that undo as one.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"hello world", Text());
    EXPECT_FALSE(buffer.CanUndo());
    Command(ID_EDIT_REDO);
    EXPECT_EQ(L"worldhello ", Text());

    Show({L"hello world"});
    Select(CPoint(0, 0), CPoint(6, 0));
    DragSelectionTo(CellPoint(1, 0), CellPoint(11, 0), MK_CONTROL);
    EXPECT_EQ(L"hello worldhello ", Text());
}

TEST_F(EditViewDropTest, AColumnBlockMovedOutOfLinesWithTabsLosesExactlyItsColumns)
{
    Show({L"\tabcd", L"xy\tefgh", L"z"});
    view->SetColumnMode(TRUE);
    Select(CPoint(4, 0), CPoint(6, 2));
    // Another program takes the text as a move.
    view->dragLoop = [](COleDataSource&, DWORD) { return DWORD(DROPEFFECT_MOVE); };
    Mouse(WM_LBUTTONDOWN, CellPoint(5, 0));
    Mouse(WM_MOUSEMOVE, CellPoint(5, 1));
    Mouse(WM_LBUTTONUP, CellPoint(5, 1));
    EXPECT_EQ(L"\tcd\nxy\tgh\nz", Text());
    EXPECT_EQ(L"<Delete>", UndoName());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"\tabcd\nxy\tefgh\nz", Text());
}
