// CCrystalTextView: scrolling, the scroll bars and the wheel, keeping the caret in view and
// the panes of a splitter window following each other.
#include "editor/view/CrystalTextView.h"

#include "core/MouseWheel.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "framework/docview/Splitter.h"
#include "kit/ScrollThumbPainter.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Lines per wheel notch, asked from the system once for every view; -2 until asked.
int g_nWheelScrollLines = -2;

// Sets a scroll bar unless it already shows exactly that: every SetScrollInfo repaints the
// bar, and a typed letter would otherwise pay for two bars that did not change. The bar keeps
// its page within its range and its position within what the page leaves, so the wanted
// figures are compared the way the bar stores them.
void SetScrollBarIfChanged(CWnd& wnd, int bar, SCROLLINFO& info, CScrollThumbPainter& thumbPainter)
{
    SCROLLINFO current{};
    current.cbSize = sizeof(current);
    current.fMask = SIF_ALL;
    if (::GetScrollInfo(wnd.m_hWnd, bar, &current))
    {
        const UINT mask = info.fMask;
        const int low = (mask & SIF_RANGE) ? info.nMin : current.nMin;
        const int high = (mask & SIF_RANGE) ? info.nMax : current.nMax;
        const UINT range = static_cast<UINT>(std::max(0, high - low + 1));
        const UINT page = std::min((mask & SIF_PAGE) ? info.nPage : current.nPage, range);
        const int pos = std::clamp((mask & SIF_POS) ? info.nPos : current.nPos, low,
                                   std::max(low, high - std::max(0, static_cast<int>(page) - 1)));
        const bool same = low == current.nMin && high == current.nMax && page == current.nPage && pos == current.nPos;
        // A bar that cannot scroll is hidden, or shown greyed with SIF_DISABLENOSCROLL: the
        // same figures under the other flag still need the call.
        const bool scrolls = range > page;
        const bool shown = (wnd.GetStyle() & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
        const bool wantShown = scrolls || (mask & SIF_DISABLENOSCROLL) || !(mask & (SIF_PAGE | SIF_RANGE));
        if (same && shown == wantShown)
            return;
    }
    thumbPainter.SetBarInfo(wnd.m_hWnd, bar, info);
}

int WheelScrollLines()
{
    if (g_nWheelScrollLines == -2)
        g_nWheelScrollLines = GetMouseWheelScrollLines();
    return g_nWheelScrollLines;
}
}

// --- moving rows

void CCrystalTextView::MoveBand(const CRect& band, int dy)
{
    CRgn moved;
    CRgn clip;
    CRgn uncovered;
    // The drop caret's place is not the view's to know: the system moves it with the rows.
    if (m_systemCaret.owner == SSystemCaret::Owner::Other || !moved.CreateRectRgn(0, 0, 0, 0) ||
        !clip.CreateRectRgnIndirect(&band) || !uncovered.CreateRectRgn(0, 0, 0, 0))
    {
        SendHeldRepaint();
        ScrollWindow(0, dy, &band, &band);
        m_systemCaret.position = CPoint(-1, -1);
        return;
    }
    if (!IsWindowVisible())
        return; // nothing shows, nothing moves (as ScrollWindow does)
    // What the window has yet to paint, held or not, is painted where its rows go too.
    if (::GetUpdateRgn(m_hWnd, moved, FALSE) == ERROR)
        ::SetRectRgn(moved, 0, 0, 0, 0);
    if (m_bRepaintHeld)
        moved.CombineRgn(&moved, &m_heldRepaint, RGN_OR);
    moved.OffsetRgn(0, dy);
    moved.CombineRgn(&moved, &clip, RGN_AND);
    // A caret drawn where pixels move would move with them: it is hidden meanwhile. The
    // caret itself stays where it is (ScrollWindow moves it along); placing it is the view's.
    const SSystemCaret& caret = m_systemCaret;
    CRect caretRect(caret.position, CSize(caret.width, caret.height));
    CRect target(band);
    target.OffsetRect(0, dy);
    CRect overlap;
    const bool hideCaret = caret.owner == SSystemCaret::Owner::View && caret.shown &&
                           (caret.position == CPoint(-1, -1) || overlap.IntersectRect(&caretRect, &band) ||
                            overlap.IntersectRect(&caretRect, &target));
    if (hideCaret)
        ::HideCaret(m_hWnd);
    {
        const CClientDCHandle dc(m_hWnd, DCX_CACHE | DCX_USESTYLE);
        if (dc.Get())
            ::ScrollDC(dc.Get(), 0, dy, &band, &band, uncovered, nullptr);
    }
    if (hideCaret && m_nTypingScopes > 0)
    {
        // Shown again where the typing leaves it: moved while hidden, it is drawn once.
        m_systemCaret.shown = false;
        m_bCaretPlacementHeld = true;
    }
    else if (hideCaret)
    {
        ::ShowCaret(m_hWnd);
    }
    uncovered.CombineRgn(&uncovered, &moved, RGN_OR);
    HoldRepaint(uncovered, true);
}

// --- scrolling

void CCrystalTextView::ScrollToTopLine(int row, BOOL noSmooth, BOOL trackScrollBar)
{
    if (row == m_nTopRow)
        return;
    const int rows = GetScreenRowCount();
    const int lines = GetWindowRowCount();
    if (row >= rows - lines)
        row = rows - lines;
    row = std::max(0, row);
    if (row == m_nTopRow)
        return;
    const int old = m_nTopRow;
    m_nTopRow = row;
    if (!HasWindow())
        return;
    if (std::abs(old - row) < GetWindowRowCount() && m_nRepaintHolds > 0)
    {
        // A typed character's scroll: its repaint goes with the rest of the change. The view
        // has no child windows for the scroll to move.
        CRect client;
        GetClientRect(&client);
        MoveBand(client, (old - row) * GetLineHeight());
    }
    else if (std::abs(old - row) < GetWindowRowCount())
    {
        // Scrolling moves the caret with the text.
        ScrollWindow(0, (old - row) * GetLineHeight());
        m_systemCaret.position = CPoint(-1, -1);
    }
    else
    {
        // Nothing of the old rows stays in view: the whole window is drawn anew.
        Invalidate(FALSE);
        UpdateCaret();
    }
    // A typed character's scroll is painted with the rest of its change, in one paint.
    if (m_nTypingScopes == 0)
        UpdateWindow();
    if (trackScrollBar)
        UpdateVertScrollBar(TRUE);
}

void CCrystalTextView::ScrollToColumn(int column, BOOL noSmooth, BOOL trackScrollBar)
{
    if (m_bWrapOn)
        column = 0; // nothing scrolls sideways under word wrap
    if (column == m_nFirstColumn)
        return;
    const int widest = GetMaxLineWidth();
    const int columns = GetWindowColumnCount();
    if (column >= widest - columns)
        column = widest - columns;
    column = std::max(0, column);
    if (column == m_nFirstColumn)
        return;
    const int old = m_nFirstColumn;
    m_nFirstColumn = column;
    if (!HasWindow())
        return;
    // The margin stays where it is.
    CRect text;
    GetClientRect(&text);
    text.left = GetMarginWidth();
    SendHeldRepaint();
    ScrollWindow((old - column) * GetCharWidth(), 0, &text, &text);
    m_systemCaret.position = CPoint(-1, -1);
    if (m_nTypingScopes == 0)
        UpdateWindow();
    if (trackScrollBar)
        UpdateHorzScrollBar(TRUE);
    if (m_ptSelFrom.x != m_ptSelTo.x)
        InvalidateLineRange(m_ptSelFrom.y, m_ptSelTo.y);
}

void CCrystalTextView::UpdateVertScrollBar(BOOL positionOnly)
{
    if (!HasWindow())
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    if (positionOnly)
    {
        info.fMask = SIF_POS;
        info.nPos = m_nTopRow;
        SetScrollBarIfChanged(*this, SB_VERT, info, *m_pScrollThumbPainter);
        return;
    }
    if (m_bWrapOn)
    {
        // The rows follow every change of a line as it happens; all of them are made anew
        // only when what they rest on changed: the wrap width, the tab size, the lines.
        const int lineCount = m_pTextBuffer ? m_pTextBuffer->GetLineCount() : 0;
        if (!m_pWrapData || m_pWrapData->GetCount() != lineCount || GetEffectiveWrapWidth() != m_nWrapDataWidth ||
            m_nTabWidth != m_nWrapDataTab)
            WrapLines(0, -1);
    }
    else
    {
        m_pWrapData.reset();
        m_nWrapDataWidth = -1;
        m_nWrapDataTab = -1;
    }
    const int rows = GetScreenRowCount();
    const int lines = GetWindowRowCount();
    if (rows <= lines && m_nTopRow > 0)
    {
        m_nTopRow = 0;
        Invalidate(FALSE);
        UpdateCaret();
    }
    info.fMask = SIF_DISABLENOSCROLL | SIF_PAGE | SIF_POS | SIF_RANGE;
    info.nMin = 0;
    info.nMax = std::max(0, rows - 1);
    info.nPage = static_cast<UINT>(std::max(0, lines));
    info.nPos = m_nTopRow;
    SetScrollBarIfChanged(*this, SB_VERT, info, *m_pScrollThumbPainter);
}

void CCrystalTextView::UpdateHorzScrollBar(BOOL positionOnly)
{
    if (!HasWindow())
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    if (positionOnly)
    {
        info.fMask = SIF_POS;
        info.nPos = m_nFirstColumn;
        SetScrollBarIfChanged(*this, SB_HORZ, info, *m_pScrollThumbPainter);
        return;
    }
    const int columns = GetWindowColumnCount();
    const int widest = GetMaxLineWidth();
    // Under word wrap every row fits the window: a view that was scrolled sideways when wrap
    // went on shows the starts of its lines again.
    if ((m_bWrapOn || columns >= widest) && m_nFirstColumn > 0)
    {
        m_nFirstColumn = 0;
        Invalidate(FALSE);
        UpdateCaret();
    }
    info.fMask = SIF_PAGE | SIF_POS | SIF_RANGE;
    info.nMin = 0;
    info.nPos = m_nFirstColumn;
    if (!m_bWrapOn)
    {
        info.fMask |= SIF_DISABLENOSCROLL;
        info.nMax = std::max(0, widest - 1);
        info.nPage = static_cast<UINT>(columns);
    }
    else
    {
        // Nothing scrolls sideways under word wrap.
        const int wrapWidth = std::max(1, GetWindowColumnCount(FALSE));
        info.nMax = wrapWidth - 1;
        info.nPage = static_cast<UINT>(wrapWidth);
    }
    SetScrollBarIfChanged(*this, SB_HORZ, info, *m_pScrollThumbPainter);
}

void CCrystalTextView::ScrollIntoView(const CPoint& pos, BOOL centre)
{
    CPoint clamped = pos;
    clamped.y = std::clamp(static_cast<int>(clamped.y), 0, GetLineCount() - 1);
    const int length = GetLineLength(clamped.y);
    if (clamped.x > length)
        clamped.x = std::max(0, length - 1);
    clamped.x = std::max(0, static_cast<int>(clamped.x));
    const CPoint screenPos = m_bWrapOn ? CharPosToScreenPos(clamped) : clamped;

    const int lines = GetWindowRowCount();
    int top = m_nTopRow;
    if (screenPos.y >= top + lines)
        top = screenPos.y - lines + 1 + (centre ? lines / 2 : 0);
    else if (screenPos.y < top)
        top = screenPos.y - (centre ? lines / 2 : 0);
    top = std::clamp(top, 0, std::max(0, GetScreenRowCount() - 1));
    if (top != m_nTopRow)
    {
        ScrollToTopLine(top, FALSE, TRUE);
        SyncSiblingViews(TRUE);
    }

    if (m_bWrapOn)
        return;
    // A column caret may stand past the line's end; its own column counts.
    const int column = IsColumnSelection() ? std::max(0, static_cast<int>(pos.x)) : CharPosToColumn(clamped).x;
    const int columns = GetWindowColumnCount();
    int first = m_nFirstColumn;
    if (column > first + columns)
        first = column - columns;
    else if (column < first)
        first = column;
    first = std::clamp(first, 0, std::max(0, GetMaxLineWidth() - 1));
    if (first != m_nFirstColumn)
    {
        ScrollToColumn(first, FALSE, TRUE);
        UpdateCaret();
        SyncSiblingViews(FALSE);
    }
}

// --- scroll bars and wheel

void CCrystalTextView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CView::OnVScroll(nSBCode, nPos, pScrollBar);
    // The message's position has 16 bits; the scroll bar's track position has 32.
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(SB_VERT, &info);
    const int page = static_cast<int>(info.nPage);
    int top = m_nTopRow;
    switch (nSBCode)
    {
    case SB_LINEUP:
        --top;
        break;
    case SB_LINEDOWN:
        ++top;
        break;
    case SB_PAGEUP:
        top -= page - 1;
        break;
    case SB_PAGEDOWN:
        top += page - 1;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        top = info.nTrackPos;
        break;
    case SB_TOP:
        top = 0;
        break;
    case SB_BOTTOM:
        top = GetScreenRowCount() - GetWindowRowCount() + 1;
        break;
    default:
        return;
    }
    top = std::clamp(top, 0, std::max(0, GetScreenRowCount() - 1));
    ScrollToTopLine(top, FALSE, TRUE);
}

void CCrystalTextView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CView::OnHScroll(nSBCode, nPos, pScrollBar);
    if (nSBCode > SB_RIGHT)
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(SB_HORZ, &info);
    const int page = static_cast<int>(info.nPage);
    const int widest = GetMaxLineWidth();
    int first = m_nFirstColumn;
    switch (nSBCode)
    {
    case SB_LINELEFT:
        --first;
        break;
    case SB_LINERIGHT:
        ++first;
        break;
    case SB_PAGELEFT:
        first -= page - 1;
        break;
    case SB_PAGERIGHT:
        first += page - 1;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        first = info.nTrackPos;
        break;
    case SB_LEFT:
        first = 0;
        break;
    case SB_RIGHT:
        first = widest - GetWindowColumnCount() + 1;
        break;
    }
    first = std::clamp(first, 0, std::max(0, widest - 1));
    ScrollToColumn(first, FALSE, TRUE);
    UpdateCaret();
}

BOOL CCrystalTextView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    const int lines = WheelScrollLines();
    if (!(nFlags & (MK_SHIFT | MK_CONTROL)) && lines != 0)
    {
        // High-resolution wheels and touchpads send parts of a notch (deltas below 120): the
        // movement adds up per view until it makes whole rows (whole pages with page
        // scrolling). A turn the other way starts afresh.
        if ((m_nWheelRemainder > 0 && zDelta < 0) || (m_nWheelRemainder < 0 && zDelta > 0))
            m_nWheelRemainder = 0;
        const int screenLines = GetWindowRowCount();
        int rows = 0;
        if (lines == -1 || lines > screenLines)
        {
            m_nWheelRemainder += zDelta;
            const int notches = m_nWheelRemainder / WHEEL_DELTA;
            m_nWheelRemainder -= notches * WHEEL_DELTA;
            rows = -notches * screenLines;
        }
        else
        {
            m_nWheelRemainder += zDelta * lines;
            const int whole = m_nWheelRemainder / WHEEL_DELTA;
            m_nWheelRemainder -= whole * WHEEL_DELTA;
            rows = -whole;
        }
        if (rows != 0)
        {
            const int top = std::clamp(m_nTopRow + rows, 0, std::max(0, GetScreenRowCount() - 1));
            ScrollToTopLine(top, FALSE, TRUE);
        }
    }
    return CView::OnMouseWheel(nFlags, zDelta, pt);
}

void CCrystalTextView::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CView::OnSettingChange(uFlags, lpszSection);
    if (uFlags == SPI_SETWHEELSCROLLLINES)
        g_nWheelScrollLines = GetMouseWheelScrollLines();
}

// --- scrolling by commands

void CCrystalTextView::ScrollLineUp()
{
    if (m_nTopRow <= 0)
        return;
    ScrollToTopLine(m_nTopRow - 1);
    SyncSiblingViews(TRUE);
}

void CCrystalTextView::ScrollLineDown()
{
    if (m_nTopRow >= GetScreenRowCount() - 1)
        return;
    ScrollToTopLine(m_nTopRow + 1);
    SyncSiblingViews(TRUE);
}

void CCrystalTextView::ScrollColumnLeft()
{
    if (m_nFirstColumn <= 0)
        return;
    ScrollToColumn(m_nFirstColumn - 1);
    UpdateCaret();
}

void CCrystalTextView::ScrollColumnRight()
{
    if (m_nFirstColumn >= GetMaxLineWidth() - 1)
        return;
    ScrollToColumn(m_nFirstColumn + 1);
    UpdateCaret();
}

// --- splitter panes

CCrystalTextView* CCrystalTextView::GetSiblingView(int row, int column)
{
    auto* splitter = HasWindow() ? dynamic_cast<CSplitterWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))) : nullptr;
    if (!splitter || row < 0 || column < 0 || row >= splitter->GetRowCount() || column >= splitter->GetColumnCount())
        return nullptr;
    CWnd* pane = splitter->GetPane(row, column);
    return pane ? dynamic_cast<CCrystalTextView*>(CWnd::FromHandlePermanent(pane->m_hWnd)) : nullptr;
}

void CCrystalTextView::SyncSiblingViews(BOOL vertical)
{
    auto* splitter = HasWindow() ? dynamic_cast<CSplitterWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))) : nullptr;
    int row = 0;
    int column = 0;
    if (!splitter || !splitter->IsChildPane(this, &row, &column))
        return;
    const int count = vertical ? splitter->GetColumnCount() : splitter->GetRowCount();
    for (int i = 0; i < count; ++i)
    {
        CCrystalTextView* sibling = vertical ? GetSiblingView(row, i) : GetSiblingView(i, column);
        if (sibling && sibling != this)
            sibling->OnSiblingScroll(this, vertical);
    }
}

void CCrystalTextView::OnSiblingScroll(CCrystalTextView* source, BOOL vertical)
{
    if (!source || source == this)
        return;
    // Every pane has scroll bars of its own here, so they follow as well.
    if (vertical)
    {
        if (source->m_nTopRow != m_nTopRow)
            ScrollToTopLine(source->m_nTopRow, TRUE, TRUE);
    }
    else if (source->m_nFirstColumn != m_nFirstColumn)
    {
        ScrollToColumn(source->m_nFirstColumn, TRUE, TRUE);
    }
    UpdateCaret();
}

void CCrystalTextView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    auto* splitter = dynamic_cast<CSplitterWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
    int row = 0;
    int column = 0;
    if (!splitter || !splitter->IsChildPane(this, &row, &column))
        return;
    if (row > 0)
        if (CCrystalTextView* above = GetSiblingView(0, column))
            ScrollToColumn(above->m_nFirstColumn);
    if (column > 0)
        if (CCrystalTextView* left = GetSiblingView(row, 0))
            ScrollToTopLine(left->m_nTopRow);
}
