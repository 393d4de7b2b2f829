/*
 * Draws the rows of an option tree and turns mouse, wheel and key input into changes of the tree's
 * selection, expansion, scroll position and column. The owner tree holds that state; the list
 * keeps only its cursors and the running column drag. Painting also refreshes the tree's record of
 * visible rows and label rectangles, so handlers that depend on it must repaint first, which is
 * why Redraw paints at once. Before an expansion, a column drag or an edit begun by a click, the
 * owner is notified, and a non-zero answer stops the action.
 */
#include "controls/OptionTreeList.h"

#include "controls/OptionTree.h"
#include "controls/res/ControlsRes.h"
#include "core/DpiScaler.h"
#include "framework/gdi/Gdi.h"

#include <algorithm>

namespace
{
// Lines scroll by a fixed 21 pixels, whatever the display scale.
constexpr int kLineStep = 21;
// The column stays this far (unscaled) from the list's right edge after a drag or a fit.
constexpr int kColumnRightGap = 25;
}

BEGIN_MESSAGE_MAP(COptionTreeList, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

COptionTreeList::~COptionTreeList() = default;

BOOL COptionTreeList::CreateList(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    // Loaded only while the handle is empty. OnDestroy frees it, so a list created again loads it
    // anew.
    if (!m_hColumnCursor)
        m_hColumnCursor.Reset(static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr),
                                                              MAKEINTRESOURCEW(IDC_OPTION_TREE_COLUMN), IMAGE_CURSOR, 0,
                                                              0, LR_DEFAULTSIZE)));
    m_hHandCursor = AfxGetSystemCursor(IDC_HAND);
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and OnLButtonDblClk would not
    // run.
    LPCTSTR className = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, AfxGetSystemCursor(IDC_ARROW));
    return CWnd::Create(className, L"", dwStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParent, nID);
}

// The column cursor is owned and freed here, while the hand is a shared system cursor and is
// merely forgotten.
void COptionTreeList::OnDestroy()
{
    m_hColumnCursor.Reset();
    m_hHandCursor = nullptr;
    CWnd::OnDestroy();
}

int COptionTreeList::Scale(int n) const
{
    return CDpiScaler(m_hWnd).Scale(n, FALSE);
}

// Also answers FALSE when there is no owner tree or it has no window, so handlers that test this
// first may use m_pOwnerTree unchecked.
BOOL COptionTreeList::TreeEnabled() const
{
    return m_pOwnerTree && m_pOwnerTree->m_hWnd && m_pOwnerTree->IsWindowEnabled();
}

// Paints before returning instead of waiting for WM_PAINT, because callers such as ToggleExpanded
// query the visible rows straight afterwards.
void COptionTreeList::Redraw()
{
    Invalidate();
    UpdateWindow();
}

void COptionTreeList::RecalcScrollRange()
{
    if (!m_pOwnerTree || !m_hWnd)
        return;
    int total = 0;
    // The heights of the top-level branches add up to the scroll range: branches of 60 and 45
    // pixels give a maximum of 105.
    for (COptionTreeItem* category = m_pOwnerTree->GetRoot()->GetFirstChild(); category;
         category = category->GetNextSibling())
        total += category->GetBranchHeight();
    RECT client;
    GetClientRect(&client);
    SCROLLINFO info = {sizeof(info)};
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = total;
    // OnVScroll computes its page in the same way; the two must agree, or its end position would
    // not match the scroll bar's.
    info.nPage = static_cast<UINT>(client.bottom + 1);
    SetScrollInfo(SB_VERT, &info, TRUE);
    // When all rows fit, an old scroll offset would leave them shifted with no scroll bar to bring
    // them back.
    if (total < client.bottom + 1)
        ScrollTo(0);
    m_pOwnerTree->SetColumn(m_pOwnerTree->GetColumn());
}

// Sets the tree's position and the scroll bar together so that they cannot drift apart. It neither
// limits nPos nor repaints; that is left to the caller.
void COptionTreeList::ScrollTo(int nPos)
{
    m_pOwnerTree->SetScrollPos(nPos);
    SCROLLINFO info = {sizeof(info)};
    info.fMask = SIF_POS;
    info.nPos = nPos;
    SetScrollInfo(SB_VERT, &info, TRUE);
}

void COptionTreeList::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    // Taking the focus makes an open editor of this tree commit its value before the rows move.
    SetFocus();
    RECT client;
    GetClientRect(&client);
    const int page = client.bottom + 1;
    SCROLLINFO info = {sizeof(info)};
    info.fMask = SIF_ALL;
    GetScrollInfo(SB_VERT, &info);
    int pos = m_pOwnerTree->GetScrollPos();
    switch (nSBCode)
    {
    case SB_LINEUP: pos -= kLineStep; break;
    case SB_LINEDOWN: pos += kLineStep; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    // The thumb is followed while it is dragged. Codes without a case of their own, such as the
    // end of scrolling, keep the position but still pass through the limits below.
    case SB_THUMBTRACK: pos = static_cast<int>(nPos); break;
    default: break;
    }
    pos = std::max(pos, info.nMin);
    // With a maximum of 500 and a page of 201, the last position is 299, so 290 plus a line of 21
    // stops there and not at 311. If the page exceeds the content, the difference is negative and
    // the minimum is used.
    if (pos >= info.nMax - page)
        pos = std::max(info.nMax - page, info.nMin);
    ScrollTo(pos);
    Redraw();
}

BOOL COptionTreeList::OnMouseWheel(UINT, short zDelta, CPoint)
{
    SCROLLINFO info = {sizeof(info)};
    info.fMask = SIF_RANGE;
    GetScrollInfo(SB_VERT, &info);
    RECT client;
    GetClientRect(&client);
    if (info.nMax - info.nMin >= client.bottom)
    {
        SetFocus();
        // Each wheel message scrolls one line, whatever the size of zDelta, and goes through
        // OnVScroll to get the same limits and repaint.
        SendMessage(WM_VSCROLL, zDelta < 0 ? SB_LINEDOWN : SB_LINEUP);
    }
    return TRUE;
}

void COptionTreeList::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The range comes first because it can reset the scroll position, which the placing of editors
    // and the painting should already see.
    RecalcScrollRange();
    if (m_pOwnerTree)
        m_pOwnerTree->FitAllEditors();
    Redraw();
}

// Relies on the visible rows recorded by the last paint, so the list must have been redrawn since
// the change.
void COptionTreeList::DropHiddenFocus()
{
    COptionTreeItem* focus = m_pOwnerTree->GetFocusItem();
    if (!focus || m_pOwnerTree->IsInVisibleList(focus))
        return;
    focus->SetSelected(FALSE);
    m_pOwnerTree->SetFocusItem(nullptr);
    m_pOwnerTree->NotifyOwner(SelectionChanged, nullptr);
    Redraw();
}

// The order matters: the new heights set the scroll range, the repaint refreshes the visible rows,
// and only then can DropHiddenFocus tell whether the focus item went out of sight. The callers
// have already asked the owner with ItemExpanding.
void COptionTreeList::ToggleExpanded(COptionTreeItem* pItem)
{
    pItem->SetExpanded(!pItem->IsExpanded());
    RecalcScrollRange();
    Redraw();
    DropHiddenFocus();
}

void COptionTreeList::OnLButtonDown(UINT nFlags, CPoint pt)
{
    if (!TreeEnabled())
    {
        Default();
        return;
    }
    SetFocus();
    const int hit = m_pOwnerTree->ClassifyPoint(pt);
    COptionTreeItem* item = m_pOwnerTree->ItemFromPoint(pt);
    if (hit == HitColumn)
    {
        if (m_pOwnerTree->NotifyOwner(ColumnDragStarting, nullptr) == 0)
        {
            // With the mouse captured, moves and the button release still arrive when the pointer
            // leaves the list.
            SetCapture();
            m_bDragging = 1;
            // The drag line starts at the present column, not at the pointer, so a press without a
            // move shows it in place.
            m_nDragX = m_pOwnerTree->GetColumn();
            Redraw();
        }
        return;
    }
    if (hit == HitExpandBox)
    {
        // The click ends here even if the item has no children or the owner refuses; a click on
        // the box does not change the selection.
        if (item && item->GetFirstChild() && m_pOwnerTree->NotifyOwner(ItemExpanding, item) == 0)
            ToggleExpanded(item);
        return;
    }
    // A click on empty space clears selection and focus, and sends SelectionChanged even if
    // nothing was selected before.
    if (!item)
    {
        m_pOwnerTree->SetAllSelected(FALSE);
        m_pOwnerTree->SetFocusItem(nullptr);
        m_pOwnerTree->NotifyOwner(SelectionChanged, nullptr);
        Redraw();
        return;
    }
    // Read before the selection changes, to tell whether another item was clicked. The focus item
    // is set only at the end, so during both notifications below the tree still reports the old
    // one.
    COptionTreeItem* old = m_pOwnerTree->GetFocusItem();
    m_pOwnerTree->SetAllSelected(FALSE);
    item->SetSelected(TRUE);
    if (item != old)
        m_pOwnerTree->NotifyOwner(SelectionChanged, item);
    if (hit == HitValue && !item->IsCategory() && m_pOwnerTree->NotifyOwner(ItemActivating, item) == 0)
        item->BeginEdit();
    m_pOwnerTree->SetFocusItem(item);
    Redraw();
    (void)nFlags;
}

void COptionTreeList::OnLButtonUp(UINT nFlags, CPoint pt)
{
    if (!TreeEnabled())
    {
        Default();
        return;
    }
    if (!m_bDragging)
        return;
    m_bDragging = 0;
    ::ReleaseCapture();
    RECT client;
    GetClientRect(&client);
    int x = pt.x;
    // In a list 300 wide, with an unscaled margin of 16, the column stays between 41 and 275. The
    // right limit is applied last and wins in a list too narrow for both.
    x = std::max(x, Scale(16) + kColumnRightGap);
    x = std::min(x, static_cast<int>(client.right) - kColumnRightGap);
    m_pOwnerTree->SetColumn(x);
    m_pOwnerTree->FitAllEditors();
    Redraw();
    (void)nFlags;
}

void COptionTreeList::OnMouseMove(UINT nFlags, CPoint pt)
{
    // Only the drag line moves here. The column changes once, on release, so the editors are not
    // refitted for each mouse move.
    if (m_bDragging)
    {
        m_nDragX = pt.x;
        Redraw();
    }
    CWnd::OnMouseMove(nFlags, pt);
}

void COptionTreeList::OnLButtonDblClk(UINT nFlags, CPoint pt)
{
    if (!TreeEnabled())
    {
        Default();
        return;
    }
    const int hit = m_pOwnerTree->ClassifyPoint(pt);
    if (hit == HitColumn)
    {
        RECT client;
        GetClientRect(&client);
        const RECT widest = m_pOwnerTree->GetWidestLabelRect();
        // Fits the column to the widest label: a label ending at 120 gives 125 with an unscaled
        // gap of 5, unless the right limit is smaller.
        m_pOwnerTree->SetColumn(std::min(static_cast<int>(widest.right) + Scale(5), static_cast<int>(client.right) - kColumnRightGap));
        m_pOwnerTree->FitAllEditors();
        Redraw();
        return;
    }
    COptionTreeItem* item = m_pOwnerTree->ItemFromPoint(pt);
    if (!item || !item->GetFirstChild())
        return;
    // The first click of the pair already went to the value for editing, so the second must not
    // expand the row as well.
    if (hit == HitValue && !item->IsCategory())
        return;
    // A double-click on the expand box leaves selection and focus alone. Its first press has
    // already toggled the item in OnLButtonDown, so this one toggles it back.
    if (hit != HitExpandBox)
    {
        COptionTreeItem* old = m_pOwnerTree->GetFocusItem();
        m_pOwnerTree->SetFocusItem(item);
        m_pOwnerTree->SetAllSelected(FALSE);
        item->SetSelected(TRUE);
        if (item != old)
            m_pOwnerTree->NotifyOwner(SelectionChanged, item);
    }
    if (m_pOwnerTree->NotifyOwner(ItemExpanding, item) == 0)
        ToggleExpanded(item);
    (void)nFlags;
}

BOOL COptionTreeList::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT && m_pOwnerTree)
    {
        // WM_SETCURSOR carries no coordinates, so the pointer position is fetched and converted to
        // client coordinates.
        POINT pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_hWnd, &pt);
        const int hit = m_pOwnerTree->ClassifyPoint(pt);
        if (hit == HitColumn && m_hColumnCursor)
        {
            ::SetCursor(static_cast<HCURSOR>(m_hColumnCursor.Get()));
            // Returning here keeps the default handling from putting the class's arrow cursor
            // back. A cursor that failed to load falls through to that arrow.
            return TRUE;
        }
        if (hit == HitExpandBox && m_hHandCursor)
        {
            ::SetCursor(m_hHandCursor);
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

UINT COptionTreeList::OnGetDlgCode()
{
    // In a dialog, the arrow keys, Tab and Enter would otherwise move between controls and not
    // reach OnKeyDown.
    return DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
}

void COptionTreeList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (TreeEnabled())
    {
        COptionTree& tree = *m_pOwnerTree;
        COptionTreeItem* focus = tree.GetFocusItem();
        auto up = [&] {
            if (tree.FocusPreviousVisible())
                Redraw();
        };
        auto down = [&] {
            if (tree.FocusNextVisible())
                Redraw();
        };
        switch (nChar)
        {
        case VK_TAB:
            // Tab works only from an item that is not a category. If it lands on a category, the
            // focus rests there and no editor opens.
            if (focus && !focus->IsCategory())
            {
                if (::GetKeyState(VK_SHIFT) < 0)
                    tree.FocusPreviousVisible();
                else
                    tree.FocusNextVisible();
                // Read again, as the step above may have moved the focus. If it could not move,
                // the same item opens for editing again.
                COptionTreeItem* now = tree.GetFocusItem();
                if (now && !now->IsCategory())
                    now->BeginEdit();
                Redraw();
            }
            break;
        case VK_RETURN:
            if (focus && !focus->IsCategory())
                focus->BeginEdit();
            break;
        case VK_END:
            if (tree.FocusLastVisible())
                Redraw();
            break;
        case VK_HOME:
            if (tree.FocusFirstVisible())
                Redraw();
            break;
        case VK_LEFT:
            if (focus)
            {
                // The owner is asked first, even for an item without children. If it refuses, or
                // the item is a leaf or already collapsed, Left moves to the previous row instead.
                if (tree.NotifyOwner(ItemExpanding, focus) == 0 && focus->GetFirstChild() && focus->IsExpanded())
                    ToggleExpanded(focus);
                else
                    up();
            }
            break;
        case VK_UP: up(); break;
        case VK_RIGHT:
            if (focus)
            {
                // The mirror of Left: an item that cannot be expanded, or may not be, passes the
                // focus to the next row.
                if (tree.NotifyOwner(ItemExpanding, focus) == 0 && focus->GetFirstChild() && !focus->IsExpanded())
                    ToggleExpanded(focus);
                else
                    down();
            }
            break;
        case VK_DOWN: down(); break;
        default: break;
        }
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void COptionTreeList::OnSetFocus(CWnd* pOld)
{
    Redraw();
    CWnd::OnSetFocus(pOld);
}

void COptionTreeList::OnPaint()
{
    CPaintDC paint(this);
    if (!m_pOwnerTree)
        return;
    RECT client;
    GetClientRect(&client);
    CDC mem;
    mem.CreateCompatibleDC(&paint);
    CBitmap bitmap;
    bitmap.CreateDrawingSurface(&paint, std::max<int>(client.right, 1), std::max<int>(client.bottom, 1));
    CSelectObject bitmapSel(mem, bitmap);
    const HDC hDC = mem.m_hDC;
    // Both records are emptied before the rows are drawn, so rows that are gone do not linger in
    // them.
    m_pOwnerTree->ClearVisible();
    m_pOwnerTree->ClearLabelRects();
    const BOOL enabled = TreeEnabled();
    mem.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    RECT inner = client;
    ::InflateRect(&inner, -2, -2);
    mem.FillSolidRect(&inner, ::GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    const int margin = Scale(16);
    const bool shadeMargin = m_pOwnerTree->HasOption(ShadeMargin) || !enabled;
    mem.FillSolidRect(0, 0, margin, client.bottom, ::GetSysColor(shadeMargin ? COLOR_BTNFACE : COLOR_WINDOW));
    ::IntersectClipRect(hDC, client.left, client.top, client.right, client.bottom);
    // Each DrawRow returns the height it used, so after rows of 60 and 45 pixels the next category
    // starts at 105. The scroll position is not part of y.
    int y = 0;
    for (COptionTreeItem* category = m_pOwnerTree->GetRoot()->GetFirstChild(); category;
         category = category->GetNextSibling())
        y += category->DrawRow(hDC, client, 0, y);
    ::SelectClipRgn(hDC, nullptr);
    // Drawn after the rows so that they do not cover the line.
    COptionTreeItem::DrawVerticalLine(hDC, margin, 0, client.bottom);
    ::DrawEdge(hDC, &client, BDR_SUNKENOUTER, BF_RECT);
    if (m_bDragging)
    {
        static const WORD kHalftone[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
        CGdiHandle pattern(::CreateBitmap(8, 8, 1, 1, kHalftone));
        CGdiHandle brush(::CreatePatternBrush(static_cast<HBITMAP>(pattern.Get())));
        // Centres the 4 pixel line on the pointer: with an unscaled 5, half is 2, so a pointer at
        // 120 gives pixels 118 to 121. The whole surface is repainted each time, so the previous
        // line needs no erasing.
        const int left = m_nDragX - Scale(5) / 2;
        ::SetBrushOrgEx(hDC, left, 0, nullptr);
        CSelectObject brushSel(hDC, brush.Get());
        ::PatBlt(hDC, left, 0, 4, client.bottom, PATINVERT);
    }
    paint.BitBlt(0, 0, client.right, client.bottom, &mem, 0, 0, SRCCOPY);
}
