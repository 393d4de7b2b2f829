// The text view and the mouse: margin clicks select lines, Ctrl selects words, double clicks,
// the auto-scroll timer, the right button, focus loss and the start of a drag.
#include "TextViewTestSupport.h"

#include "framework/ole/Ole.h"
#include "res/resource.h"

using viewtest::TextViewTest;

namespace
{
// Line breaks come back as CR LF, so an expected text spells \r\n wherever a selection crosses
// into the next line.
CString Selected(CCrystalTextView& view)
{
    CString text;
    view.GetSelectedText(text);
    return text;
}

// The last entry matters to the margin tests: nothing follows "two", so a selection of that line
// has no line break at its end.
const std::initializer_list<const wchar_t*> kThreeLines = {L"zero", L"one", L"two"};
}

TEST_F(TextViewTest, AMarginClickSelectsTheWholeLine)
{
    Show(kThreeLines);
    // Five pixels from the left edge lies in the margin, and one and a half row heights down is
    // the middle of row 1, the line "one".
    const CPoint margin(5, rh + rh / 2);
    Mouse(WM_LBUTTONDOWN, margin);
    EXPECT_TRUE(view->m_bMouseSelecting);
    EXPECT_TRUE(view->m_bSelectingLines);
    Mouse(WM_LBUTTONUP, margin);
    EXPECT_FALSE(view->m_bMouseSelecting);
    EXPECT_EQ(CString(L"one\r\n"), Selected(*view));
    EXPECT_EQ(CPoint(0, 2), view->GetCaretTextPos());

    // The last line has no line break to take.
    Mouse(WM_LBUTTONDOWN, CPoint(5, 2 * rh + 2));
    EXPECT_EQ(CString(L"two"), Selected(*view));
    // With no line below to move to, the caret stands at the start of the last line although the
    // whole line is selected.
    EXPECT_EQ(CPoint(0, 2), view->GetCaretTextPos());
    Mouse(WM_LBUTTONUP, CPoint(5, 2 * rh + 2));

    // Dragging up the margin takes whole lines from the pointer down to the first line.
    Mouse(WM_LBUTTONDOWN, CPoint(5, rh + 2));
    Mouse(WM_MOUSEMOVE, CPoint(5, 2));
    EXPECT_EQ(CString(L"zero\r\none\r\n"), Selected(*view));
    Mouse(WM_LBUTTONUP, CPoint(5, 2));
    EXPECT_EQ(CPoint(0, 0), view->GetCaretTextPos());

    // Ctrl selects everything.
    Mouse(WM_LBUTTONDOWN, CPoint(5, 2), Ctrl);
    EXPECT_EQ(CString(L"zero\r\none\r\ntwo"), Selected(*view));
}

TEST_F(TextViewTest, AMarginDragIntoTheTextEndsLineSelection)
{
    Show(kThreeLines);
    Mouse(WM_LBUTTONDOWN, CPoint(5, 2));
    Mouse(WM_MOUSEMOVE, CellPoint(2, 1));
    EXPECT_FALSE(view->m_bSelectingLines);
    EXPECT_EQ(CString(L"zero\r\non"), Selected(*view));
    Mouse(WM_LBUTTONUP, CellPoint(2, 1));
}

TEST_F(TextViewTest, ClicksAndDragsInTheText)
{
    Show({L"alpha beta gamma", L"delta"});
    Mouse(WM_LBUTTONDOWN, CellPoint(2, 0));
    EXPECT_EQ(CPoint(2, 0), view->GetCaretTextPos());
    Mouse(WM_MOUSEMOVE, CellPoint(3, 1));
    Mouse(WM_LBUTTONUP, CellPoint(4, 1)); // the release point itself does not count
    EXPECT_EQ(CString(L"pha beta gamma\r\ndel"), Selected(*view));

    // Shift extends from the anchor.
    Mouse(WM_LBUTTONDOWN, CellPoint(5, 1), Shift);
    Mouse(WM_LBUTTONUP, CellPoint(5, 1), Shift);
    EXPECT_EQ(CString(L"pha beta gamma\r\ndelta"), Selected(*view));
}

TEST_F(TextViewTest, CtrlClickSelectsAWordAndCtrlDragGrowsByWords)
{
    Show({L"alpha beta gamma delta"});
    // The words start at columns 0, 6, 11 and 17, so column 7 is the second letter of "beta",
    // which becomes the anchor word.
    Mouse(WM_LBUTTONDOWN, CellPoint(7, 0), Ctrl);
    EXPECT_EQ(CString(L"beta"), Selected(*view));
    EXPECT_TRUE(view->m_bSelectingWords);
    Mouse(WM_MOUSEMOVE, CellPoint(13, 0), Ctrl);
    EXPECT_EQ(CString(L"beta gamma"), Selected(*view));
    // Column 13 is inside "gamma" (11 to 15); the caret jumps to the word's end, 16, and does not
    // stay under the pointer.
    EXPECT_EQ(CPoint(16, 0), view->GetCaretTextPos());
    // Backwards past the anchor takes the word under the pointer.
    Mouse(WM_MOUSEMOVE, CellPoint(2, 0), Ctrl);
    EXPECT_EQ(CString(L"alpha beta"), Selected(*view));
    // Unlike the plain drag, the release point counts here: column 19 is in "delta", and the
    // selection turns forwards again from "beta" without a move in between.
    Mouse(WM_LBUTTONUP, CellPoint(19, 0), Ctrl);
    EXPECT_EQ(CString(L"beta gamma delta"), Selected(*view));
    EXPECT_FALSE(view->m_bMouseSelecting);
}

TEST_F(TextViewTest, DoubleClickSelectsTheWordUnderThePointer)
{
    Show({L"alpha beta,;gamma"});
    const struct
    {
        int column;
        // An empty string expects no selection. The cases run on one view, so the third also shows
        // that the "beta" selected before it is gone.
        const wchar_t* word;
    } cases[] = {
        {7, L"beta"},  // on the word
        {10, L"beta"}, // just after it
        {11, L""},     // between two characters that are no word characters
        {0, L"alpha"},
    };
    for (const auto& c : cases)
    {
        Mouse(WM_LBUTTONDBLCLK, CellPoint(c.column, 0));
        Mouse(WM_LBUTTONUP, CellPoint(c.column, 0));
        EXPECT_EQ(CString(c.word), Selected(*view)) << "column " << c.column;
    }
}

TEST_F(TextViewTest, DoubleClickInTheMarginTogglesTheBookmark)
{
    Show(kThreeLines);
    const CPoint margin(5, rh + rh / 2);
    // Windows reports a double click as down, up, double click, up, so the test sends the single
    // click first. That click selects the line and must not disturb the toggle.
    Mouse(WM_LBUTTONDOWN, margin);
    Mouse(WM_LBUTTONUP, margin);
    Mouse(WM_LBUTTONDBLCLK, margin);
    Mouse(WM_LBUTTONUP, margin);
    EXPECT_EQ(static_cast<DWORD>(LineFlagBookmark), buffer.GetLineFlags(1));
    EXPECT_TRUE(view->HasBookmarks());
    Mouse(WM_LBUTTONDOWN, margin);
    Mouse(WM_LBUTTONUP, margin);
    Mouse(WM_LBUTTONDBLCLK, margin);
    Mouse(WM_LBUTTONUP, margin);
    EXPECT_EQ(0u, buffer.GetLineFlags(1));
    EXPECT_FALSE(view->HasBookmarks());
}

TEST_F(TextViewTest, AutoScrollMovesOneRowJustBelowTheWindowAndThreeFarBelow)
{
    ShowLines(100, 400, 10);
    // Away from the screen's edge, so that the pointer can go above the window.
    view->SetWindowPos(nullptr, 100, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Mouse(WM_LBUTTONDOWN, CellPoint(1, 5));
    ASSERT_TRUE(view->m_bMouseSelecting);
    CPoint origin(0, 0);
    view->ClientToScreen(&origin);
    const struct
    {
        int pointerY;
        int expectedTop;
    } ticks[] = {
        {10 * rh + 2, 1},          // just below: one row
        {10 * rh + 3 * rh, 4},     // more than a row below: three
        {-2, 3},                   // just above: one up
        {-3 * rh, 0},              // far above: three up, stopped at the start
        {5 * rh, 0},               // inside: nothing moves
    };
    for (const auto& tick : ticks)
    {
        ::SetCursorPos(origin.x + 40, origin.y + tick.pointerY);
        // WM_TIMER carries no mouse position, so the real cursor is placed first. Sending the
        // message directly avoids waiting for the timer.
        view->SendMessage(WM_TIMER, CCrystalTextView::kAutoScrollTimerId);
        EXPECT_EQ(tick.expectedTop, view->GetTopLine()) << "pointer at " << tick.pointerY;
    }
    // The caret follows the pointer, the selection runs from the anchor to it.
    ::SetCursorPos(origin.x + 40, origin.y + 10 * rh + 2);
    view->SendMessage(WM_TIMER, CCrystalTextView::kAutoScrollTimerId);
    EXPECT_EQ(1, view->GetTopLine());
    EXPECT_EQ(11, view->GetCaretTextPos().y);
    EXPECT_EQ(CPoint(1, 5), view->GetSelectionAnchor());
    Mouse(WM_LBUTTONUP, CellPoint(1, 9));
    EXPECT_FALSE(view->m_bMouseSelecting);
}

TEST_F(TextViewTest, RightClickOutsideTheSelectionMovesTheCaretInsideKeepsIt)
{
    Show({L"0123456789"});
    // Columns 2 to 5 are selected, the end column 6 being exclusive. Column 4 is therefore inside
    // and column 8 outside.
    Select(CPoint(2, 0), CPoint(6, 0));
    Mouse(WM_RBUTTONDOWN, CellPoint(4, 0));
    EXPECT_EQ(CString(L"2345"), Selected(*view));
    Mouse(WM_RBUTTONDOWN, CellPoint(8, 0));
    EXPECT_FALSE(view->IsSelection());
    EXPECT_EQ(CPoint(8, 0), view->GetCaretTextPos());
    EXPECT_EQ(CPoint(8, 0), view->GetSelectionAnchor());
}

TEST_F(TextViewTest, LosingTheFocusEndsAMouseSelection)
{
    Show(kThreeLines);
    Mouse(WM_LBUTTONDOWN, CellPoint(1, 0));
    ASSERT_TRUE(view->m_bMouseSelecting);
    // The drag holds the mouse capture. Losing the focus must release it too, or the view would go
    // on receiving the mouse.
    EXPECT_EQ(view->m_hWnd, ::GetCapture());
    view->SendMessage(WM_KILLFOCUS);
    EXPECT_FALSE(view->m_bMouseSelecting);
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(TextViewTest, AClickInsideTheSelectionWithoutAMovePlacesCaretAndAnchor)
{
    Show({L"0123456789"});
    Select(CPoint(2, 0), CPoint(8, 0));
    // A press on selected text may begin a drag, so the view just notes it as pending and decides
    // on the next move or release.
    Mouse(WM_LBUTTONDOWN, CellPoint(5, 0));
    EXPECT_TRUE(view->m_bDragPending);
    EXPECT_FALSE(view->m_bMouseSelecting);
    Mouse(WM_LBUTTONUP, CellPoint(5, 0));
    EXPECT_FALSE(view->m_bDragPending);
    EXPECT_FALSE(view->IsSelection());
    EXPECT_EQ(CPoint(5, 0), view->GetCaretTextPos());
    // Shift then extends from where the user clicked.
    Press(VK_RIGHT, Shift);
    // An anchor left at column 2 would give "2345" here.
    EXPECT_EQ(CString(L"5"), Selected(*view));
}

TEST_F(TextViewTest, AMoveAfterPressingInsideTheSelectionStartsADrag)
{
    Show({L"0123456789", L"second"});
    Select(CPoint(2, 0), CPoint(8, 0));
    BOOL groupOpenInLoop = FALSE;
    DWORD allowed = 0;
    view->dragLoop = [&](COleDataSource&, DWORD effects) {
        // The undo group is open only while the loop runs, so its state has to be recorded from
        // inside the replaced loop.
        groupOpenInLoop = buffer.IsUndoGroupOpen();
        allowed = effects;
        EXPECT_TRUE(view->m_bDragInProgress);
        EXPECT_EQ(CPoint(2, 0), view->m_ptDraggedStart);
        EXPECT_EQ(CPoint(8, 0), view->m_ptDraggedEnd);
        // With no drop effect the finishing call is skipped, but the undo group and both drag
        // flags must still be reset.
        return static_cast<DWORD>(DROPEFFECT_NONE); // cancelled with Esc
    };
    Mouse(WM_LBUTTONDOWN, CellPoint(5, 0));
    Mouse(WM_MOUSEMOVE, CellPoint(6, 0));
    EXPECT_TRUE(groupOpenInLoop);
    // Exactly the copy effect is offered, so a target cannot ask for a move.
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_COPY), allowed);
    EXPECT_EQ(0, view->dragFinishedCalls);
    EXPECT_FALSE(buffer.IsUndoGroupOpen());
    EXPECT_FALSE(view->m_bDragInProgress);
    EXPECT_FALSE(view->m_bDragPending);

    // A drop elsewhere finishes the drag with its effect, still inside the group.
    view->dragLoop = [&](COleDataSource&, DWORD) { return static_cast<DWORD>(DROPEFFECT_COPY); };
    // No new Select is made: the press at column 5 starts a drag again because the cancelled one
    // left the selection in place.
    Mouse(WM_LBUTTONDOWN, CellPoint(5, 0));
    Mouse(WM_MOUSEMOVE, CellPoint(6, 0));
    EXPECT_EQ(1, view->dragFinishedCalls);
    EXPECT_EQ(static_cast<DWORD>(DROPEFFECT_COPY), view->dragFinishedEffect);
    EXPECT_FALSE(buffer.IsUndoGroupOpen());

    // The button released outside the window: the next move starts nothing.
    int loops = 0;
    view->dragLoop = [&](COleDataSource&, DWORD) {
        ++loops;
        return static_cast<DWORD>(DROPEFFECT_COPY);
    };
    Mouse(WM_LBUTTONDOWN, CellPoint(5, 0));
    // The message is sent raw with 0 for the button state, which says that the left button is up;
    // the pending drag is then dropped without entering the loop.
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(CellPoint(6, 0).x, CellPoint(6, 0).y));
    EXPECT_EQ(0, loops);
    EXPECT_FALSE(view->m_bDragPending);
}

TEST_F(TextViewTest, TheCursorIsTheMarginArrowTheArrowOverTheSelectionElseTheIBeam)
{
    Show({L"0123456789"});
    view->SetWindowPos(nullptr, 100, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Select(CPoint(2, 0), CPoint(6, 0));
    // LoadCursor returns the same shared handle for the same resource, so the handles can be
    // compared with the one GetCursor reports.
    const HCURSOR margin = ::LoadCursorW(view->GetResourceModule(), MAKEINTRESOURCEW(IDC_MARGIN_CURSOR));
    ASSERT_NE(nullptr, margin);
    const struct
    {
        // The points are in client coordinates: one in the margin, one on column 4 inside the
        // selection, and one on column 8 past its end.
        CPoint point;
        HCURSOR cursor;
    } cases[] = {
        {CPoint(4, 4), margin},
        {CellPoint(4, 0), ::LoadCursorW(nullptr, IDC_ARROW)},
        {CellPoint(8, 0), ::LoadCursorW(nullptr, IDC_IBEAM)},
    };
    for (const auto& c : cases)
    {
        CPoint screen = c.point;
        view->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        // The message carries the window, the hit-test code and the mouse message but no position,
        // hence the cursor is moved first. A non-zero result says the view has set the cursor
        // itself.
        EXPECT_TRUE(view->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(view->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
        EXPECT_EQ(c.cursor, ::GetCursor()) << c.point.x;
    }
}
