/*
 * Stacks collapsible groups of hosted windows in one scrolling window and moves the keyboard focus
 * among them. Changes of content, size or scroll offset end in Reposition, which computes the
 * caption and client rectangles, moves or hides the hosted windows and sets the scroll bar.
 * Painting, hit testing and the Tab walk read those stored rectangles, which already have the
 * scroll offset taken off. A focused caption is two pieces of state, the Windows focus on the
 * panel and m_pFocusedGroup, so the group is set before FocusCaption is called. Groups may be
 * added before Create, as layout does nothing until a window exists.
 */
#include "kit/TaskPanel.h"

#include "kit/ButtonTheme.h"

#include "core/DpiScaler.h"
#include "framework/win/WindowClass.h"
#include "framework/win/WindowPos.h"

#include "framework/win/WndMsgMap.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXTPTaskPanel, CWnd)

BEGIN_MESSAGE_MAP(CXTPTaskPanel, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
    ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

namespace
{
// Sizes at 96 DPI.
const int kPanelMargin = 8;
const int kCaptionHeight = 24;
const int kGroupGap = 8;
const int kClientPadding = 4;
const int kScrollLine = 20;
const int kLargestTabWalk = 512; // stops looked at in one dialog

bool IsDialogWindow(HWND hWnd)
{
    return AfxIsWindowClass(hWnd, L"#32770") != FALSE;
}

// Mixes one part of the colour with two parts of white: a channel of 198 becomes (198 + 510) / 3 =
// 236, and 255 stays 255.
COLORREF Lighter(COLORREF c)
{
    return RGB((GetRValue(c) + 255 * 2) / 3, (GetGValue(c) + 255 * 2) / 3, (GetBValue(c) + 255 * 2) / 3);
}
}

// --- item

COLORREF CXTPTaskPanelGroupItem::GetBackColor() const
{
    CXTPTaskPanel* panel = m_pGroup->GetTaskPanel();
    return panel->GetPaintManager()->GetGroupBackColor(m_pGroup->IsSpecialGroup());
}

void CXTPTaskPanelGroupItem::SetHeight(int nHeight)
{
    m_nHeight = std::max(0, nHeight);
    m_pGroup->GetTaskPanel()->Reposition();
}

// --- group

CXTPTaskPanelGroup::~CXTPTaskPanelGroup() = default;

void CXTPTaskPanelGroup::SetCaption(LPCTSTR lpszCaption)
{
    CString caption = lpszCaption ? lpszCaption : L"";
    if (caption == m_strCaption)
        return;
    // Read before the caption changes: only a band that appears or vanishes alters the layout,
    // while new text in an existing band needs just a repaint.
    const BOOL hadCaption = HasCaption();
    m_strCaption = caption;
    if (hadCaption != HasCaption())
        m_pPanel->Reposition();
    else if (m_pPanel->m_hWnd)
        m_pPanel->InvalidateRect(&m_rcCaption, FALSE);
}

void CXTPTaskPanelGroup::SetSpecialGroup(BOOL bSpecial)
{
    // The kind affects colours and not sizes, so a repaint is enough; it includes the hosted
    // windows, whose background depends on the kind.
    m_bSpecial = bSpecial ? TRUE : FALSE;
    m_pPanel->RedrawPanel();
}

void CXTPTaskPanelGroup::SetExpandable(BOOL bExpandable)
{
    m_bExpandable = bExpandable ? TRUE : FALSE;
    if (m_pPanel->m_hWnd)
        m_pPanel->InvalidateRect(&m_rcCaption, FALSE);
}

void CXTPTaskPanelGroup::SetExpanded(BOOL bExpanded)
{
    // Brought to TRUE or FALSE first, because any non-zero BOOL means true and the comparison
    // below would otherwise see a change where there is none.
    bExpanded = bExpanded ? TRUE : FALSE;
    if (bExpanded == m_bExpanded)
        return;
    m_bExpanded = bExpanded;
    // The focus may not stay in a window that is about to be hidden.
    HWND focus = ::GetFocus();
    if (!bExpanded && focus && m_pPanel->m_hWnd)
    {
        for (const auto& item : m_items)
        {
            // The focus may be in the hosted window itself or deeper, such as an edit box inside a
            // hosted dialog.
            if (focus == item->GetControlHandle() || ::IsChild(item->GetControlHandle(), focus))
            {
                // A group without a caption cannot show the focus, so the earlier focused group is
                // kept. The panel takes the focus before Reposition hides the items.
                m_pPanel->m_pFocusedGroup = HasCaption() ? this : m_pPanel->m_pFocusedGroup;
                m_pPanel->FocusCaption();
                break;
            }
        }
    }
    m_pPanel->Reposition();
}

CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::AddControlItem(HWND hWnd, UINT nID)
{
    if (!hWnd || !::IsWindow(hWnd))
        return nullptr;
    if (m_pPanel->m_hWnd && ::GetParent(hWnd) != m_pPanel->m_hWnd)
        ::SetParent(hWnd, m_pPanel->m_hWnd);
    // The height is that of the whole window, frame included, and it becomes the item's fixed
    // height; the width is replaced by the layout.
    CRect rect;
    ::GetWindowRect(hWnd, &rect);
    // The constructor is private to its friends, so std::make_unique could not call it. The vector
    // holds pointers, so an item's address stays valid when the vector grows.
    m_items.emplace_back(new CXTPTaskPanelGroupItem(this, hWnd, nID, rect.Height()));
    m_pPanel->Reposition();
    return m_items.back().get();
}

CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::GetItem(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetItemCount() ? m_items[static_cast<size_t>(nIndex)].get() : nullptr;
}

// --- panel

CXTPTaskPanel::CXTPTaskPanel() = default;

CXTPTaskPanel::~CXTPTaskPanel()
{
    // Destroying the window also destroys the child windows still in it, hosted ones included, so
    // their creators must not count on them afterwards.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CXTPTaskPanel::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // OnPaint copies a picture of the whole client area; without WS_CLIPCHILDREN it would paint
    // over the hosted windows.
    const DWORD style = dwStyle | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (!CWnd::CreateEx(WS_EX_CONTROLPARENT, AfxRegisterWndClass(CS_DBLCLKS, AfxGetSystemCursor(IDC_ARROW)),
                        L"", style, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                        pParentWnd ? pParentWnd->m_hWnd : nullptr, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID))))
        return FALSE;
    Reposition();
    return TRUE;
}

CXTPTaskPanelGroup* CXTPTaskPanel::AddGroup(UINT nID)
{
    m_groups.emplace_back(new CXTPTaskPanelGroup(this, nID));
    Reposition();
    return m_groups.back().get();
}

CXTPTaskPanelGroup* CXTPTaskPanel::GetAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetGroupCount() ? m_groups[static_cast<size_t>(nIndex)].get() : nullptr;
}

CXTPTaskPanelGroup* CXTPTaskPanel::FindGroup(UINT nID) const
{
    // IDs are not checked for duplicates when groups are added; the first group from the top wins.
    for (const auto& group : m_groups)
        if (group->GetID() == nID)
            return group.get();
    return nullptr;
}

void CXTPTaskPanel::SetTheme(int nTheme)
{
    m_paintManager.SetTheme(nTheme);
    RedrawPanel();
}

void CXTPTaskPanel::RedrawPanel()
{
    // This only marks the areas as needing paint, children included; the drawing follows when the
    // paint messages are handled.
    if (m_hWnd)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

int CXTPTaskPanel::Scaled(int nValue) const
{
    return CDpiScaler(m_hWnd).Scale(nValue, FALSE);
}

void CXTPTaskPanel::Reposition()
{
    // Showing or hiding the scroll bar below sends WM_SIZE, and OnSize calls back here. The flag
    // drops that nested call, and the second pass makes up for it.
    if (!m_hWnd || m_bInLayout)
        return;
    m_bInLayout = TRUE;
    // Two passes at most, so a scroll bar that comes in one pass and goes in the next cannot keep
    // the loop running.
    for (int pass = 0; pass < 2; ++pass)
    {
        CRect client;
        CWnd::GetClientRect(&client);
        const int margin = Scaled(kPanelMargin), captionHeight = Scaled(kCaptionHeight), gap = Scaled(kGroupGap),
                  padding = Scaled(kClientPadding);
        // In a panel narrower than its margins the width becomes zero, not negative: with client
        // width 10 and margin 8, right is max(8, 2) = 8.
        const int right = std::max(margin, client.Width() - margin);
        int y = margin - m_nScrollOffset;
        for (const auto& group : m_groups)
        {
            // Emptied first, so a part that is not shown keeps no old rectangle that could still
            // be painted or clicked.
            group->m_rcCaption = CRect();
            group->m_rcClient = CRect();
            const BOOL shown = group->HasCaption() || group->IsExpanded();
            if (shown && group->HasCaption())
            {
                group->m_rcCaption = CRect(margin, y, right, y + captionHeight);
                y += captionHeight;
            }
            if (shown && group->IsExpanded())
            {
                // Padding goes above the first item and below each one: items of 50 and 30 with
                // padding 4 give 4 + 54 + 34 = 92.
                int height = padding;
                for (const auto& item : group->m_items)
                    height += item->GetHeight() + padding;
                group->m_rcClient = CRect(margin, y, right, y + height);
                int itemTop = y + padding;
                for (const auto& item : group->m_items)
                {
                    // SWP_SHOWWINDOW brings back items that an earlier collapse hid.
                    AfxSetWindowPos(item->GetControlHandle(), nullptr, margin + padding, itemTop,
                                   std::max(0, right - margin - 2 * padding), item->GetHeight(),
                                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
                    itemTop += item->GetHeight() + padding;
                }
                y += height;
            }
            else
            {
                for (const auto& item : group->m_items)
                    ::ShowWindow(item->GetControlHandle(), SW_HIDE);
            }
            if (shown)
                y += gap;
        }
        // Adding the offset back makes the height independent of scrolling, and the gap after the
        // last group is swapped for the bottom margin. One collapsed group at 96 DPI scrolled by
        // 10 ends at y = 30, giving 30 + 10 - 8 + 8 = 40.
        m_nTotalHeight = y + m_nScrollOffset - gap + margin;

        // The scroll bar; a bar that comes or goes changes the width: lay out once more.
        const int maxOffset = std::max(0, m_nTotalHeight - client.Height());
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        // The range includes its last value, hence the minus one. With a total of 500 and a page
        // of 300, Windows lets the position reach 499 - 299 = 200, the same as maxOffset.
        info.nMax = std::max(0, m_nTotalHeight - 1);
        info.nPage = static_cast<UINT>(std::max(0, static_cast<int>(client.Height())));
        const int offset = std::min(m_nScrollOffset, maxOffset);
        info.nPos = offset;
        ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
        CRect after;
        CWnd::GetClientRect(&after);
        // A second pass is also needed when the content has shrunk under the offset: with offset
        // 200 and maxOffset 120, the groups were placed 80 too high and are laid out again from
        // 120.
        if (after.Width() == client.Width() && offset == m_nScrollOffset)
            break;
        m_nScrollOffset = offset;
    }
    m_bInLayout = FALSE;
    Invalidate(FALSE);
}

void CXTPTaskPanel::ScrollTo(int nOffset)
{
    CRect client;
    CWnd::GetClientRect(&client);
    // The order of min and max matters: content shorter than the window makes the difference
    // negative, and the outer max lifts it to 0.
    nOffset = std::max(0, std::min(nOffset, m_nTotalHeight - client.Height()));
    if (nOffset == m_nScrollOffset)
        return;
    // Set before Reposition, which reads it to place the groups and the scroll position.
    m_nScrollOffset = nOffset;
    Reposition();
    RedrawPanel();
}

void CXTPTaskPanel::EnsureVisible(const CRect& rect)
{
    CRect client;
    CWnd::GetClientRect(&client);
    const int margin = Scaled(kPanelMargin);
    // The rectangle is relative to the present scroll position, so its distance is added to the
    // offset. With offset 100, margin 8 and top -30, the new offset is 62 and the top lands at 8.
    // The top is tested first, so it wins for a rectangle that overruns both edges.
    if (rect.top < client.top)
        ScrollTo(m_nScrollOffset + rect.top - margin);
    else if (rect.bottom > client.bottom)
        ScrollTo(m_nScrollOffset + rect.bottom - client.bottom + margin);
}

// --- painting

BOOL CXTPTaskPanel::OnEraseBkgnd(CDC*)
{
    return TRUE; // OnPaint covers everything
}

void CXTPTaskPanel::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    CWnd::GetClientRect(&client);
    // Everything is drawn off screen and copied once at the end, which avoids flicker. The size
    // stays at least 1 by 1 even when the client area is empty.
    CMemDC dc(&paint, std::max(1, client.Width()), std::max(1, client.Height()));
    dc.FillSolidRect(&client, m_paintManager.m_clrBackground);
    // A window with no font set answers null; the stock GUI font then supplies the description
    // that is made bold.
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    LOGFONTW lf{};
    ::GetObjectW(font ? font : ::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    CFont bold;
    bold.CreateFontIndirect(&lf);
    // Declared after the font, so it is destroyed before it; a GDI object must not be deleted
    // while still selected.
    CSelectObject selectFont(dc, bold);
    for (const auto& group : m_groups)
        DrawGroup(&dc, *group);
    paint.BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
}

void CXTPTaskPanel::DrawGroup(CDC* pDC, const CXTPTaskPanelGroup& group)
{
    const XTP_TASKPANEL_GROUPCOLORS& colors = m_paintManager.GetGroupColors(group.IsSpecialGroup());
    if (!group.m_rcCaption.IsRectEmpty())
    {
        CRect caption = group.m_rcCaption;
        if (group.IsSpecialGroup())
            pDC->FillSolidRect(&caption, colors.clrHead);
        else
            XTFillVerticalGradient(pDC->m_hDC, caption, Lighter(colors.clrHead), colors.clrHead);
        CRect text = caption;
        text.DeflateRect(Scaled(8), 0);
        if (group.IsExpandable())
        {
            // The chevron: up while expanded (a click collapses), down while collapsed.
            const int size = Scaled(4);
            const int cx = caption.right - Scaled(12), cy = caption.top + caption.Height() / 2;
            CPen pen;
            pen.CreatePen(PS_SOLID, std::max(1, Scaled(2)), colors.clrHeadText);
            CSelectObject selectPen(*pDC, pen);
            // The sign flips the chevron. Expanded, with size 4, the outer points lie at cy + 2
            // and the middle one at cy - 2, so it points up.
            const int dir = group.IsExpanded() ? -1 : 1;
            POINT chevron[3] = {{cx - size, cy - dir * size / 2}, {cx, cy + dir * size / 2}, {cx + size, cy - dir * size / 2}};
            pDC->Polyline(chevron, 3);
            text.right = cx - size - Scaled(4);
        }
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(colors.clrHeadText);
        // DT_NOPREFIX shows an ampersand in a caption as it is instead of underlining the next
        // letter.
        pDC->DrawText(group.GetCaption(), &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        // m_pFocusedGroup is kept when the panel loses the focus, so the real focus must be tested
        // too.
        if (&group == m_pFocusedGroup && ::GetFocus() == m_hWnd)
        {
            CRect focus = caption;
            focus.DeflateRect(2, 2);
            // The dotted pattern takes the text and background colours of the device context, so
            // black on white replaces the caption's colours before drawing.
            pDC->SetTextColor(RGB(0, 0, 0));
            pDC->SetBkColor(RGB(255, 255, 255));
            pDC->DrawFocusRect(&focus);
        }
    }
    if (!group.m_rcClient.IsRectEmpty())
    {
        CRect client = group.m_rcClient;
        pDC->FillSolidRect(&client, m_paintManager.GetGroupBackColor(group.IsSpecialGroup()));
        CBrush border;
        border.CreateSolidBrush(colors.clrClientBorder);
        pDC->FrameRect(&client, &border);
    }
}

// --- input

CXTPTaskPanelGroup* CXTPTaskPanel::HitTestCaption(CPoint point) const
{
    // An empty rectangle contains no point, so a group without a caption band is never hit.
    for (const auto& group : m_groups)
        if (group->m_rcCaption.PtInRect(point))
            return group.get();
    return nullptr;
}

void CXTPTaskPanel::ToggleGroup(CXTPTaskPanelGroup* pGroup)
{
    // Expandability is tested here and not in SetExpanded, so code can still collapse a group that
    // the user cannot.
    if (pGroup && pGroup->IsExpandable())
        pGroup->SetExpanded(!pGroup->IsExpanded());
}

void CXTPTaskPanel::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
    CXTPTaskPanelGroup* group = HitTestCaption(point);
    if (!group)
        return;
    // The group is set first, or OnSetFocus might pick another one. The focus moves before the
    // toggle, so SetExpanded no longer finds it inside the items it hides.
    m_pFocusedGroup = group;
    FocusCaption();
    Invalidate(FALSE);
    ToggleGroup(group);
}

void CXTPTaskPanel::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if ((nChar == VK_SPACE || nChar == VK_RETURN) && m_pFocusedGroup)
    {
        ToggleGroup(m_pFocusedGroup);
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

UINT CXTPTaskPanel::OnGetDlgCode()
{
    // Inside a dialog, Enter on a focused caption is the panel's, not the default button's.
    const MSG* msg = reinterpret_cast<const MSG*>(GetCurrentMessage()->lParam);
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_pFocusedGroup)
        return DLGC_WANTMESSAGE | DLGC_WANTCHARS | DLGC_WANTARROWS;
    // Tab is not asked for here, because PreTranslateMessage takes it earlier.
    return DLGC_WANTCHARS | DLGC_WANTARROWS;
}

void CXTPTaskPanel::FocusCaption()
{
    // WM_SETFOCUS is handled inside SetFocus, so the flag is up exactly while OnSetFocus runs and
    // stops it from passing the focus to the entry control.
    m_bFocusingCaption = true;
    SetFocus();
    m_bFocusingCaption = false;
}

void CXTPTaskPanel::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    // An unknown previous window, as when another application had the focus, counts as outside.
    const bool fromInside = pOldWnd && (pOldWnd->m_hWnd == m_hWnd || ::IsChild(m_hWnd, pOldWnd->m_hWnd));
    if (!m_bFocusingCaption && !fromInside && FocusEntryControl())
        return;
    // A group remembered from before is kept. The search may find none, and m_pFocusedGroup then
    // stays null.
    if (!m_pFocusedGroup)
    {
        for (const auto& group : m_groups)
        {
            if (group->HasCaption() && group->IsExpandable())
            {
                m_pFocusedGroup = group.get();
                break;
            }
        }
    }
    Invalidate(FALSE);
}

void CXTPTaskPanel::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    Invalidate(FALSE);
}

void CXTPTaskPanel::OnSysColorChange()
{
    CWnd::OnSysColorChange();
    // Setting the same theme again reads the system colours afresh; it also replaces colours
    // changed directly in the paint manager.
    SetTheme(m_paintManager.GetTheme());
}

void CXTPTaskPanel::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    Reposition();
}

void CXTPTaskPanel::OnVScroll(UINT nSBCode, UINT, CScrollBar*)
{
    CRect client;
    CWnd::GetClientRect(&client);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    ::GetScrollInfo(m_hWnd, SB_VERT, &info);
    int offset = m_nScrollOffset;
    switch (nSBCode)
    {
    case SB_LINEUP: offset -= Scaled(kScrollLine); break;
    case SB_LINEDOWN: offset += Scaled(kScrollLine); break;
    case SB_PAGEUP: offset -= client.Height(); break;
    case SB_PAGEDOWN: offset += client.Height(); break;
    case SB_THUMBTRACK:
    // The position sent with the message has only 16 bits; nTrackPos carries the full value for
    // long content.
    case SB_THUMBPOSITION: offset = info.nTrackPos; break;
    case SB_TOP: offset = 0; break;
    // Past the end on purpose, as ScrollTo cuts it to the largest offset.
    case SB_BOTTOM: offset = m_nTotalHeight; break;
    default: return;
    }
    ScrollTo(offset);
}

BOOL CXTPTaskPanel::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // Three lines a notch: 120 * 3 * 20 / 120 = 60 pixels at 96 DPI. Multiplying before dividing
    // keeps the small steps of fine wheels, so a delta of 30 gives 15.
    ScrollTo(m_nScrollOffset - zDelta * 3 * Scaled(kScrollLine) / WHEEL_DELTA);
    return TRUE;
}

// --- the Tab walk

std::vector<CXTPTaskPanel::STabStop> CXTPTaskPanel::CollectTabStops() const
{
    // Built anew for each move, so windows disabled, hidden or added since the last Tab are taken
    // into account.
    std::vector<STabStop> stops;
    for (const auto& group : m_groups)
    {
        if (group->HasCaption() && group->IsExpandable())
            stops.push_back({group.get(), nullptr});
        if (!group->IsExpanded())
            continue;
        for (const auto& item : group->m_items)
        {
            HWND host = item->GetControlHandle();
            if (!::IsWindowVisible(host) || !::IsWindowEnabled(host))
                continue;
            if (IsDialogWindow(host) || (::GetWindowLongPtrW(host, GWL_EXSTYLE) & WS_EX_CONTROLPARENT))
            {
                HWND first = ::GetNextDlgTabItem(host, nullptr, FALSE);
                HWND stop = first;
                // The dialog's tab order is a ring, so the walk ends when the first stop comes
                // round again; the limit ends it if that never happens.
                for (int n = 0; stop && n < kLargestTabWalk; ++n)
                {
                    if (::IsChild(host, stop))
                        stops.push_back({nullptr, stop});
                    stop = ::GetNextDlgTabItem(host, stop, FALSE);
                    if (stop == first)
                        break;
                }
            }
            else if (::GetWindowLongPtrW(host, GWL_STYLE) & WS_TABSTOP)
                stops.push_back({nullptr, host});
        }
    }
    return stops;
}

void CXTPTaskPanel::FocusStop(const STabStop& stop)
{
    if (stop.pGroup)
    {
        m_pFocusedGroup = stop.pGroup;
        FocusCaption();
        // Going from one caption to another leaves the Windows focus on the panel, so no
        // WM_SETFOCUS arrives to repaint the focus rectangle.
        Invalidate(FALSE);
        EnsureVisible(stop.pGroup->m_rcCaption);
        return;
    }
    HWND parent = ::GetParent(stop.hWnd);
    // WM_NEXTDLGCTL lets the dialog update its default button and select an edit box's text, which
    // a bare SetFocus does not do.
    if (parent && IsDialogWindow(parent))
        ::SendMessageW(parent, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(stop.hWnd), TRUE);
    else
        ::SetFocus(stop.hWnd);
    CRect rect;
    ::GetWindowRect(stop.hWnd, &rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    EnsureVisible(rect);
}

BOOL CXTPTaskPanel::MoveFocus(BOOL bBackward)
{
    const std::vector<STabStop> stops = CollectTabStops();
    if (stops.empty())
        return FALSE;
    const int count = static_cast<int>(stops.size());
    HWND focus = ::GetFocus();
    // Stays -1 when the focus is on no stop, for example on the clicked caption of a group that is
    // not expandable; the walk then starts at an end.
    int current = -1;
    for (int i = 0; i < count && current < 0; ++i)
    {
        const STabStop& stop = stops[static_cast<size_t>(i)];
        // IsChild covers controls whose inner window holds the focus, such as the edit box of a
        // combo box.
        if (stop.pGroup ? (focus == m_hWnd && stop.pGroup == m_pFocusedGroup)
                        : (focus == stop.hWnd || ::IsChild(stop.hWnd, focus)))
            current = i;
    }
    int next;
    if (current < 0)
        next = bBackward ? count - 1 : 0;
    else
        next = (current + (bBackward ? count - 1 : 1)) % count;
    FocusStop(stops[static_cast<size_t>(next)]);
    return TRUE;
}

BOOL CXTPTaskPanel::PreTranslateMessage(MSG* pMsg)
{
    // GetKeyState is negative while a key is down, so Tab with Ctrl or Alt is left alone. With no
    // stops MoveFocus returns FALSE and the key is dispatched as usual.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && ::GetKeyState(VK_CONTROL) >= 0 &&
        ::GetKeyState(VK_MENU) >= 0 && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)))
        return MoveFocus(::GetKeyState(VK_SHIFT) < 0);
    return CWnd::PreTranslateMessage(pMsg);
}
