// CCrystalTextView: the mouse: clicks in the text and in the margin, word and line selection,
// the auto-scroll timer while a selection is dragged past the window's edge, and the cursor.
#include "editor/view/CrystalTextView.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "res/resource.h"

#include <algorithm>

namespace
{
// Line first, then x: (9, 2) comes before (1, 3). Equal positions give false both ways, so
// SelectWordsBetween then takes a as the first and b as the last.
bool ComesBefore(const CPoint& a, const CPoint& b)
{
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

// Mouse messages carry no flag for Alt, so the key state is asked for; a negative value means the
// key is down.
bool AltHeld()
{
    return ::GetKeyState(VK_MENU) < 0;
}
}

// --- helpers

CPoint CCrystalTextView::RoundedTextPos(const CPoint& point)
{
    // In a column selection x is a display column instead of a character index, so callers convert
    // it before any word or length test.
    return ClientToTextPos(AdjustToNearestChar(point), IsColumnSelection());
}

// The capture brings moves and the release here even outside the window. The timer keeps OnTimer
// running while the pointer rests out there and no move messages arrive.
void CCrystalTextView::StartMouseSelection()
{
    SetCapture();
    m_nAutoScrollTimer = SetTimer(kAutoScrollTimerId, 100, nullptr);
    m_bMouseSelecting = TRUE;
}

void CCrystalTextView::EndMouseSelection()
{
    // ReleaseCapture sends WM_CAPTURECHANGED before it returns, so the flag and the timer are
    // cleared first.
    m_bMouseSelecting = FALSE;
    // SetTimer returns 0 when it fails; then there is nothing to kill.
    if (m_nAutoScrollTimer)
        KillTimer(m_nAutoScrollTimer);
    m_nAutoScrollTimer = 0;
    // The capture may have passed to another window in the meantime and must not be taken from it.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

namespace
{
// Whether a position lies on a line of the view, at most at the line's end.
bool WithinLine(CCrystalTextView& view, const CPoint& pos, BOOL column)
{
    if (pos.y < 0 || pos.y >= view.GetLineCount())
        return false;
    const int x = column ? view.ColumnToCharPos(pos, TRUE) : static_cast<int>(pos.x);
    // x equal to the length is the position after the last character and still counts.
    return x >= 0 && x <= view.GetLineLength(pos.y);
}
}

// Takes the two positions in either order and puts the caret at the far end, even when the drag
// runs backwards. The anchor member stays untouched, so each move widens afresh from the place
// first clicked.
void CCrystalTextView::SelectWordsBetween(const CPoint& a, const CPoint& b)
{
    const BOOL columns = IsColumnSelection();
    CPoint first = ComesBefore(b, a) ? b : a;
    CPoint last = ComesBefore(b, a) ? a : b;
    // The word search works on character positions; the results are turned back into columns
    // below, before they become caret and selection.
    if (columns)
    {
        first.x = ColumnToCharPos(first);
        last.x = ColumnToCharPos(last);
    }
    CPoint start = WordStartAt(first);
    CPoint end = WordEndAt(last);
    if (columns)
    {
        start = CharPosToColumn(start);
        end = CharPosToColumn(end);
    }
    m_ptCaret = end;
    UpdateCaret();
    SetSelectionRange(start, end);
}

namespace
{
// Where the selection of whole lines ends below a line: the start of the next line, or the
// end of the last line.
CPoint LineBreakAfter(CCrystalTextView& view, int line)
{
    if (line < view.GetLineCount() - 1)
        return CPoint(0, line + 1);
    return CPoint(view.GetLineLength(line), line);
}
}

void CCrystalTextView::SelectLinesTo(int line, BOOL caretAtEnd)
{
    const int anchorLine = std::clamp(static_cast<int>(m_ptSelAnchor.y), 0, GetLineCount() - 1);
    CPoint start;
    CPoint end;
    if (line < anchorLine)
    {
        start = CPoint(0, line);
        end = LineBreakAfter(*this, anchorLine);
        m_ptCaret = start;
    }
    else
    {
        start = CPoint(0, anchorLine);
        end = LineBreakAfter(*this, line);
        m_ptCaret = caretAtEnd ? end : CPoint(0, line);
    }
    UpdateCaret();
    SetSelectionRange(start, end);
}

// --- buttons

void CCrystalTextView::OnLButtonDown(UINT nFlags, CPoint point)
{
    CView::OnLButtonDown(nFlags, point);
    const BOOL shift = (nFlags & MK_SHIFT) != 0;
    const BOOL ctrl = (nFlags & MK_CONTROL) != 0;
    if (point.x < GetMarginWidth())
    {
        m_bAltColumnSelection = FALSE;
        if (ctrl)
        {
            // Returns without starting a mouse selection, so the moves that follow leave the whole
            // text selected.
            SelectAll();
            return;
        }
        // A click selects the whole line with the caret at its start.
        const int line = ClientToTextPos(AdjustToNearestChar(point)).y;
        const CPoint caret(0, line);
        if (!shift)
            m_ptSelAnchor = caret;
        SetCaretTextPos(caret);
        ScrollIntoView(m_ptCaret);
        SetSelectionRange(LineBreakAfter(*this, std::clamp(static_cast<int>(m_ptSelAnchor.y), 0, GetLineCount() - 1)),
                          m_ptCaret);
        StartMouseSelection();
        // Sends the following moves to SelectLinesTo until the pointer leaves the margin.
        m_bSelectingLines = TRUE;
        m_bSelectingWords = FALSE;
        return;
    }

    // Tested before Shift and Ctrl are looked at, so a press inside the selection keeps it with
    // either key held.
    if (IsInsideSelectionNow(ClientToTextPos(point)))
    {
        m_bDragPending = TRUE; // a move starts a drag, a release places the caret
        return;
    }
    m_bAltColumnSelection = AltHeld();
    // The line the caret is leaving may be drawn in the current-line colour, so it is reported
    // while m_ptCaret still names it. The caret's line is checked against the line count first.
    if (m_ptCaret.y >= 0 && m_ptCaret.y < GetLineCount())
        OnBufferChanged(nullptr, nullptr, UpdateSingleLine, m_ptCaret.y);
    const CPoint caret = RoundedTextPos(point);
    if (!shift)
        m_ptSelAnchor = caret;
    if (ctrl)
    {
        SelectWordsBetween(m_ptSelAnchor, caret);
    }
    else
    {
        m_ptCaret = caret;
        UpdateCaret();
        SetSelectionRange(m_ptSelAnchor, m_ptCaret);
    }
    m_nIdealCaretColumn = ComputeIdealColumn();
    ScrollIntoView(m_ptCaret);
    UpdateCaret();
    StartMouseSelection();
    // A Ctrl press beyond the end of a line has no word to extend, so the drag goes on by single
    // positions.
    m_bSelectingWords = ctrl && WithinLine(*this, m_ptCaret, IsColumnSelection());
    m_bSelectingLines = FALSE;
}

void CCrystalTextView::OnMouseMove(UINT nFlags, CPoint point)
{
    CView::OnMouseMove(nFlags, point);
    m_bPointerHidden = false;
    if (m_bDragPending)
    {
        // Only with the button still down: a release the view never saw (outside the window)
        // must not turn the next move into a drag that drops at once.
        if (nFlags & MK_LBUTTON)
            BeginDrag();
        else
            m_bDragPending = FALSE;
        return;
    }
    if (!m_bMouseSelecting)
        return;
    // Read again at each move, so Alt can be pressed or let go in the middle of a drag.
    m_bAltColumnSelection = AltHeld();
    const CPoint pos = RoundedTextPos(point);
    if (m_bSelectingLines && !IsColumnSelection())
    {
        // No WM_SETCURSOR arrives while the mouse is captured, so the I-beam is set by hand when
        // the pointer leaves the margin.
        if (point.x < GetMarginWidth())
        {
            SelectLinesTo(pos.y, FALSE);
            return;
        }
        ::SetCursor(AfxGetSystemCursor(IDC_IBEAM));
        // Leaving the margin ends line selection for the rest of this drag; coming back does not
        // resume it.
        m_bSelectingLines = FALSE;
        m_bSelectingWords = FALSE;
    }
    if (m_bSelectingWords)
    {
        SelectWordsBetween(m_ptSelAnchor, pos);
        return;
    }
    m_ptCaret = pos;
    UpdateCaret();
    SetSelectionRange(m_ptSelAnchor, m_ptCaret);
}

void CCrystalTextView::OnLButtonUp(UINT nFlags, CPoint point)
{
    CView::OnLButtonUp(nFlags, point);
    if (m_bMouseSelecting)
    {
        const CPoint pos = RoundedTextPos(point);
        if (!m_bSelectingLines || IsColumnSelection())
        {
            if (m_bSelectingWords && WithinLine(*this, pos, IsColumnSelection()))
            {
                SelectWordsBetween(pos, m_ptSelAnchor);
            }
            else
            {
                // The selection as the last move or timer tick left it.
                UpdateCaret();
                SetSelectionRange(m_ptSelAnchor, m_ptCaret);
            }
        }
        else
        {
            SelectLinesTo(pos.y, TRUE);
        }
        ScrollIntoView(m_ptCaret);
        UpdateCaret();
        EndMouseSelection();
    }
    if (m_bDragPending)
    {
        // Pressed and released inside the selection without a move: the caret goes there,
        // and so does the anchor, so that Shift extends from where the user clicked.
        m_bDragPending = FALSE;
        const CPoint caret = RoundedTextPos(point);
        m_ptSelAnchor = caret;
        SetCaretTextPos(caret);
        SetSelectionRange(caret, caret);
        ScrollIntoView(m_ptCaret);
    }
}

void CCrystalTextView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CView::OnLButtonDblClk(nFlags, point);
    // Windows sends the double click in place of a second button-down, so this handler has to
    // start the drag itself.
    if (!m_bMouseSelecting)
    {
        const CPoint pos = ClientToTextPos(point);
        CPoint start = WordStartAt(pos);
        CPoint end = WordEndAt(pos);
        // The anchor is the clicked character, not the start of the word: SelectWordsBetween
        // widens from it both ways, so the word stays selected when the drag turns left.
        m_ptSelAnchor = pos;
        m_ptCaret = end;
        if (IsColumnSelection())
        {
            start = CharPosToColumn(start);
            end = CharPosToColumn(end);
            m_ptSelAnchor = CharPosToColumn(m_ptSelAnchor);
            m_ptCaret = end;
        }
        else
        {
            StartMouseSelection();
            m_bSelectingWords = WithinLine(*this, pos, FALSE);
            m_bSelectingLines = FALSE;
        }
        ScrollIntoView(m_ptCaret);
        UpdateCaret();
        SetSelectionRange(start, end);
    }
    // ToggleBookmark is passed a command number and no line, hence its place after the caret has
    // moved.
    if (point.x < GetMarginWidth())
        ToggleBookmark(ID_EDIT_TOGGLE_BOOKMARK);
}

void CCrystalTextView::OnRButtonDown(UINT nFlags, CPoint point)
{
    // A click inside the selection keeps it for the context menu.
    if (!IsInsideSelectionNow(ClientToTextPos(AdjustToNearestChar(point))))
    {
        const CPoint caret = RoundedTextPos(point);
        m_ptSelAnchor = caret;
        SetCaretTextPos(caret);
        SetSelectionRange(caret, caret);
        ScrollIntoView(m_ptCaret);
        UpdateCaret();
    }
    CView::OnRButtonDown(nFlags, point);
}

// --- auto-scroll

void CCrystalTextView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kAutoScrollTimerId)
    {
        CView::OnTimer(nIDEvent);
        return;
    }
    // WM_TIMER carries no position; GetCursorPos answers in screen coordinates.
    CPoint pointer;
    ::GetCursorPos(&pointer);
    ScreenToClient(&pointer);
    CRect client;
    GetClientRect(&client);
    const int rowHeight = GetLineHeight();

    const int oldTop = m_nTopRow;
    // With rows 16 pixels high, a pointer 10 pixels above the window scrolls one row a tick, one
    // 20 pixels above scrolls three.
    int top = m_nTopRow;
    if (pointer.y < client.top)
        top -= client.top - pointer.y > rowHeight ? 3 : 1;
    else if (pointer.y >= client.bottom)
        top += pointer.y - client.bottom > rowHeight ? 3 : 1;
    // The last row may scroll up to the top. The inner max keeps the upper bound from falling
    // below 0, which std::clamp does not allow.
    top = std::clamp(top, 0, std::max(0, GetScreenRowCount() - 1));
    if (top != m_nTopRow)
    {
        ScrollToTopLine(top, FALSE, TRUE);
        SyncSiblingViews(TRUE);
    }

    const int oldFirst = m_nFirstColumn;
    int first = m_nFirstColumn;
    if (pointer.x < client.left)
        --first;
    else if (pointer.x >= client.right)
        ++first;
    // Sideways the speed is one column a tick. A longest line of 80 columns allows 0 to 79.
    first = std::clamp(first, 0, std::max(0, GetMaxLineWidth() - 1));
    if (first != m_nFirstColumn)
    {
        ScrollToColumn(first, FALSE, TRUE);
        UpdateCaret();
        SyncSiblingViews(FALSE);
    }

    // Without a scroll the pointer is still over the same text, and OnMouseMove has dealt with
    // that.
    if (m_nTopRow == oldTop && m_nFirstColumn == oldFirst)
        return;
    // Converted after scrolling, because the same pixel now lies over other text.
    const CPoint pos = RoundedTextPos(pointer);
    if (pos != m_ptCaret)
    {
        m_ptCaret = pos;
        UpdateCaret();
    }
    SetSelectionRange(m_ptSelAnchor, m_ptCaret);
}

// --- cursor

void CCrystalTextView::HidePointerWhileTyping()
{
    // The pointer's position at the last message. While it equals the one stored at hiding, the
    // pointer is still hidden and nothing is done; a move or OnSetCursor clears the flag.
    const DWORD at = ::GetMessagePos();
    if (m_bPointerHidden && at == m_dwPointerHiddenAt)
        return;
    ::SetCursor(nullptr);
    m_bPointerHidden = true;
    m_dwPointerHiddenAt = at;
}

BOOL CCrystalTextView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    m_bPointerHidden = false;
    // Borders and scroll bars keep their standard cursors.
    if (nHitTest != HTCLIENT)
        return CView::OnSetCursor(pWnd, nHitTest, message);
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    HCURSOR cursor = nullptr;
    // The margin is tested first, so its cursor also shows beside selected lines. A cursor that
    // fails to load falls back to the arrow.
    if (point.x < GetMarginWidth())
        cursor = ::LoadCursorW(GetResourceModule(), MAKEINTRESOURCEW(IDC_MARGIN_CURSOR));
    else if (IsInsideSelectionNow(ClientToTextPos(point)))
        cursor = AfxGetSystemCursor(IDC_ARROW);
    else
        cursor = AfxGetSystemCursor(IDC_IBEAM);
    ::SetCursor(cursor ? cursor : AfxGetSystemCursor(IDC_ARROW));
    // TRUE stops further processing, which could replace the cursor just set.
    return TRUE;
}
