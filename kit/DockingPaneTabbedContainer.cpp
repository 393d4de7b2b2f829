/*
 * Shows a group of docked panes one at a time, between a caption it paints itself and a strip of
 * tabs. The rectangles of the parts are worked out from the client area on each call and not
 * stored, so painting, hit tests, tooltips and the placing of pane windows agree because they ask
 * the same functions. Mouse input is turned into a part of the window and then into a call to the
 * manager, which changes the group; OnPanesChanged then brings windows, tooltips and titles into
 * line. While the group is slid out, a timer watches focus and mouse and asks the manager to slide
 * it back.
 */
#include "kit/DockingPaneTabbedContainer.h"

#include "kit/DockingPaneContext.h"
#include "kit/DockingPaneManager.h"
#include "kit/DockingPaneWindows.h"
#include "kit/FocusOwner.h"
#include "kit/KitDraw.h"
#include "kit/res/DockingRes.h"

#include "core/DpiScaler.h"
#include "core/LangPack.h"
#include "core/LocString.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WindowPos.h"
#include "framework/win/WndMsgMap.h"

#include <algorithm>
#include <commctrl.h>

IMPLEMENT_DYNAMIC(CXTPDockingPaneTabbedContainer, CWnd)

namespace
{
const UINT_PTR kSlideTimer = 1;
// Ids of the two caption buttons inside the tooltip window: UpdateToolTips registers the buttons
// under them, and OnTipText tells by them which text is wanted.
const UINT kCloseTool = 1;
const UINT kPinTool = 2;
}

BEGIN_MESSAGE_MAP(CXTPDockingPaneTabbedContainer, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_SETTINGCHANGE()
    ON_MESSAGE(WM_LOCALIZE_SELF, OnLocalizeSelf)
END_MESSAGE_MAP()

CXTPDockingPaneTabbedContainer::CXTPDockingPaneTabbedContainer(CXTPDockingPaneManager* pManager)
    : CXTPDockingPaneBase(xtpPaneTypeTabbedContainer, pManager)
{
}

CXTPDockingPaneTabbedContainer::~CXTPDockingPaneTabbedContainer()
{
    // Hosted windows are never destroyed with the group: any still here go back to the
    // frame, hidden. (The panes may be gone already: only the windows are looked at.)
    CFrameWnd* site = m_pManager->GetSite();
    // Without a living frame window there is nowhere to hand the children to, so the loop is
    // skipped.
    if (m_hWnd && site && site->m_hWnd)
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;)
        {
            // The next sibling is read before SetParent, because the move takes the child out of
            // this window's list and GW_HWNDNEXT would then walk the frame's children instead.
            HWND next = ::GetWindow(child, GW_HWNDNEXT);
            ::ShowWindow(child, SW_HIDE);
            ::SetParent(child, site->m_hWnd);
            child = next;
        }
    m_toolTip.Reset();
    // The group's window goes before the floating window that may be its parent: destroying a
    // parent destroys its children too, and m_hWnd would go in the middle of that.
    DestroyWindow();
    m_pMiniWnd.reset();
}

BOOL CXTPDockingPaneTabbedContainer::CreateContainer(CWnd* pParent)
{
    // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK, on which OnLButtonDblClk depends.
    // There is no background brush, since OnPaint fills the whole client area.
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, AfxGetSystemCursor(IDC_ARROW), nullptr);
    // Created hidden and with no size; whoever lays out the group places and shows it.
    // WS_CLIPCHILDREN keeps the fill in OnPaint off the hosted pane windows.
    if (!CreateEx(0, cls, L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, pParent->m_hWnd, nullptr))
        return FALSE;
    // The tooltip window waits for the mouse (CreateToolTip): most groups are never pointed at.
    return TRUE;
}

void CXTPDockingPaneTabbedContainer::CreateToolTip()
{
    m_toolTip.Reset(::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                      nullptr, nullptr));
    // UpdateToolTips does nothing while there is no tooltip window, so calls made before this
    // point left no tools behind and the buttons are registered now.
    UpdateToolTips();
}

int CXTPDockingPaneTabbedContainer::GetOpenPaneCount() const
{
    return static_cast<int>(std::count_if(m_panes.begin(), m_panes.end(), [](CXTPDockingPane* p) { return !p->IsClosed(); }));
}

BOOL CXTPDockingPaneTabbedContainer::ContainsFocus() const
{
    // A suggestion list a pane opened holds the focus for the pane.
    HWND focus = XTPGetFocusOwner();
    return m_hWnd && focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
}

// --- parts

HFONT CXTPDockingPaneTabbedContainer::GetFont(BOOL bBold)
{
    // Plain and bold are cached apart and made on first use. The handle stays owned by the member,
    // so callers must not delete it, and it is good only until OnSettingChange resets the fonts.
    CGdiHandle& font = bBold ? m_boldFont : m_font;
    if (!font)
    {
        const LOGFONTW lf = XTPMessageFont(bBold);
        font.Reset(::CreateFontIndirectW(&lf));
    }
    return static_cast<HFONT>(font.Get());
}

int CXTPDockingPaneTabbedContainer::TextHeight()
{
    // Layouts ask for it many times a start.
    if (!m_nTextHeight)
        m_nTextHeight = XTPFontHeight(GetFont(FALSE));
    return m_nTextHeight;
}

int CXTPDockingPaneTabbedContainer::CaptionHeight() const
{
    // The font's height in pixels does not follow the display scale; the margins do.
    CDpiScaler scaler(m_hWnd);
    const int text = const_cast<CXTPDockingPaneTabbedContainer*>(this)->TextHeight();
    // With a plain font 13 pixels high at 96 DPI this is max(13, 14) + 7 = 21; a font 20 pixels
    // high gives 27. The minimum keeps room for the buttons when the font is small.
    return std::max(text, scaler.Scale(14, FALSE)) + scaler.Scale(7, FALSE);
}

int CXTPDockingPaneTabbedContainer::TabHeight() const
{
    CDpiScaler scaler(m_hWnd);
    // A tab must hold a 16 pixel picture with 8 pixels around it, so at 96 DPI a caption height of
    // 21 still gives tabs of 24. Fonts that make the caption higher raise the tabs with it.
    return std::max(CaptionHeight(), scaler.Scale(16, FALSE) + scaler.Scale(8, FALSE));
}

CRect CXTPDockingPaneTabbedContainer::GetCaptionRect() const
{
    if (!m_hWnd || !HasCaption())
        return CRect();
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    // Cut to the client area, so a window lower than its caption yields a shorter or empty
    // rectangle and never one that reaches outside.
    rc.bottom = std::min(rc.bottom, rc.top + CaptionHeight());
    return rc;
}

CRect CXTPDockingPaneTabbedContainer::GetCloseButtonRect() const
{
    CRect caption = GetCaptionRect();
    if (caption.IsRectEmpty())
        return CRect();
    // A square with 2 pixels free above, below and to the right. For a caption 21 high that ends
    // at x = 200 the side is 17 and the button runs from 181 to 198.
    const int size = caption.Height() - 4;
    return CRect(caption.right - 2 - size, caption.top + 2, caption.right - 2, caption.top + 2 + size);
}

CRect CXTPDockingPaneTabbedContainer::GetPinButtonRect() const
{
    CRect close = GetCloseButtonRect();
    if (close.IsRectEmpty())
        return CRect();
    // The same square moved left by its width plus one pixel: a close button from 181 to 198 puts
    // the pin at 163 to 180. An empty close button, as in a floating group, means no pin either.
    close.OffsetRect(-close.Width() - 1, 0);
    return close;
}

CRect CXTPDockingPaneTabbedContainer::GetPaneClientRect() const
{
    CRect rc;
    if (!m_hWnd)
        return rc;
    ::GetClientRect(m_hWnd, &rc);
    // The extra pixel is the line under the caption that OnPaint leaves in the face colour. Both
    // cuts are clamped, so a very low window gives an empty rectangle and not one turned upside
    // down.
    if (HasCaption())
        rc.top = std::min(rc.bottom, rc.top + CaptionHeight() + 1);
    if (HasTabs())
        rc.bottom = std::max(rc.top, rc.bottom - TabHeight());
    return rc;
}

// Computes the whole strip anew: collects the open panes in group order, picks the longest kind of
// label that fits, then sets the tabs side by side. GetTabRect, GetTabLabel and DrawTabs all take
// their answers from here, so what is drawn is also what is hit.
std::vector<CXTPDockingPaneTabbedContainer::STabPlace> CXTPDockingPaneTabbedContainer::LayoutTabs() const
{
    std::vector<STabPlace> places;
    if (!m_hWnd || !HasTabs())
        return places;
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    CRect strip(client.left, client.bottom - TabHeight(), client.right, client.bottom);
    CDpiScaler scaler(m_hWnd);
    const int pad = scaler.Scale(6, FALSE);
    const int icon = scaler.Scale(16, FALSE) + scaler.Scale(4, FALSE);
    // Two pixels are kept free at each end of the strip, which is why the tabs start at strip.left
    // + 2 further down.
    const int room = std::max(0, strip.Width() - 4);
    for (CXTPDockingPane* pane : m_panes)
        if (!pane->IsClosed())
            places.push_back({pane, CRect(), CString()});

    std::vector<int> widths(places.size());
    {
        CXTPMeasureDC dc(const_cast<CXTPDockingPaneTabbedContainer*>(this)->GetFont(FALSE));
        auto widthOf = [&](const CString& label) {
            SIZE size{};
            if (!label.IsEmpty())
                ::GetTextExtentPoint32W(dc.Get(), label, label.GetLength(), &size);
            return pad * 2 + icon + static_cast<int>(size.cx);
        };
        // The first choice of labels whose tabs fit; squeezed in proportion when none does.
        enum class Labels
        {
            Titles,
            ShortTitles,
            SelectedOnly,
        };
        // Each round overwrites the labels and widths of the one before, so the arrays hold the
        // round that ended the loop. At 96 DPI a tab without text is 6 * 2 + 20 = 32 wide.
        for (Labels labels : {Labels::Titles, Labels::ShortTitles, Labels::SelectedOnly})
        {
            int sum = 0;
            for (size_t i = 0; i < places.size(); ++i)
            {
                const CXTPDockingPane* pane = places[i].pane;
                switch (labels)
                {
                case Labels::Titles: places[i].label = pane->GetTitle(); break;
                case Labels::ShortTitles: places[i].label = pane->GetShortTitle(); break;
                case Labels::SelectedOnly:
                    places[i].label = pane == m_pSelected ? pane->GetShortTitle() : CString();
                    break;
                }
                widths[i] = widthOf(places[i].label);
                sum += widths[i];
            }
            if (sum <= room)
                break;
            // The last resort shrinks the tabs in proportion. Widths 80, 32 and 32 add up to 144;
            // in a room of 96 they become 53, 21 and 21, and integer division rounds down, so the
            // sum never passes the room. The sum cannot be 0 here, because it is greater than a
            // room of at least 0.
            if (labels == Labels::SelectedOnly)
                for (int& width : widths)
                    width = width * room / sum;
        }
    }
    int x = strip.left + 2;
    for (size_t i = 0; i < places.size(); ++i)
    {
        places[i].rect = CRect(x, strip.top, x + widths[i], strip.bottom - 2);
        x += widths[i];
    }
    return places;
}

CRect CXTPDockingPaneTabbedContainer::GetTabRect(const CXTPDockingPane* pPane) const
{
    // A closed pane has no tab, and answering early also saves laying out the strip.
    if (!pPane || pPane->IsClosed())
        return CRect();
    for (const STabPlace& place : LayoutTabs())
        if (place.pane == pPane)
            return place.rect;
    return CRect();
}

CString CXTPDockingPaneTabbedContainer::GetTabLabel(const CXTPDockingPane* pPane) const
{
    for (const STabPlace& place : LayoutTabs())
        if (place.pane == pPane)
            return place.label;
    return CString();
}

CXTPDockingPaneTabbedContainer::Part CXTPDockingPaneTabbedContainer::HitTestPart(CPoint point,
                                                                               CXTPDockingPane** ppPane) const
{
    if (ppPane)
        *ppPane = nullptr;
    // The buttons lie inside the caption, so they are tested first; tested after it they could
    // never be hit. Parts that are not shown have empty rectangles, which contain no point.
    if (GetCloseButtonRect().PtInRect(point))
        return Part::Close;
    if (GetPinButtonRect().PtInRect(point))
        return Part::Pin;
    if (GetCaptionRect().PtInRect(point))
        return Part::Caption;
    for (CXTPDockingPane* pane : m_panes)
        if (GetTabRect(pane).PtInRect(point))
        {
            if (ppPane)
                *ppPane = pane;
            return Part::Tab;
        }
    // The free stretch of the tab strip and the line under the caption belong to no part and give
    // None.
    return GetPaneClientRect().PtInRect(point) ? Part::Client : Part::None;
}

// --- state

void CXTPDockingPaneTabbedContainer::SetActive(BOOL bActive)
{
    if (m_bActive == bActive)
        return;
    // Set before the caption is invalidated, since DrawCaption reads it for the colours and the
    // bold font. Nothing else in the window depends on it, so only the caption is repainted.
    m_bActive = bActive;
    if (m_hWnd)
        InvalidateRect(GetCaptionRect(), FALSE);
}

void CXTPDockingPaneTabbedContainer::UpdatePaneWindows()
{
    if (!m_hWnd)
        return;
    const CRect client = GetPaneClientRect();
    for (CXTPDockingPane* pane : m_panes)
    {
        HWND child = pane->GetChildHwnd();
        if (!child)
            continue;
        // A pane that has just joined the group may still have its window under the frame or
        // another group. It must be a child of this window before it is placed, because the
        // coordinates below are client coordinates of the parent.
        if (::GetParent(child) != m_hWnd)
            ::SetParent(child, m_hWnd);
        if (pane->IsDisplayed())
        {
            AfxSetWindowPos(child, nullptr, client.left, client.top, client.Width(), client.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
        else if (::GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)
        {
            // The window's own style, not whether it shows: a tab left for another while the
            // frame is not shown yet (start-up) must not show beside it later.
            if (pane->HasFocus())
                m_pManager->FocusActiveView();
            ::ShowWindow(child, SW_HIDE);
        }
    }
}

void CXTPDockingPaneTabbedContainer::OnPanesChanged()
{
    if (!m_hWnd)
        return;
    // The windows are brought in line first, then what is drawn or shown around them. The edge
    // panel is refreshed even if the group is not collapsed, since it may just have left that
    // state and its tabs must go.
    UpdatePaneWindows();
    UpdateToolTips();
    // A hidden group (collapsed, not slid out) is painted whole when it shows.
    if (IsWindowVisible())
        Invalidate(TRUE);
    if (m_pMiniWnd)
        m_pMiniWnd->UpdateTitle();
    if (CXTPDockingPaneAutoHidePanel* panel = m_pManager->GetAutoHidePanel(m_side))
        panel->Refresh();
}

void CXTPDockingPaneTabbedContainer::UpdateToolTips()
{
    if (!m_toolTip)
        return;
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = m_hWnd;
    // A tool is known by window and id, so each is deleted and added again with its new rectangle.
    // Deleting one that was never added does nothing. An empty rectangle, as in a floating group,
    // leaves the button without a tool.
    for (UINT id : {kCloseTool, kPinTool})
    {
        info.uId = id;
        ::SendMessageW(m_toolTip.Get(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        CRect rc = id == kCloseTool ? GetCloseButtonRect() : GetPinButtonRect();
        if (rc.IsRectEmpty())
            continue;
        info.rect = rc;
        // The text is asked for when the tip shows, through TTN_GETDISPINFOW, so the pin's text
        // follows the state and the language without registering the tool again.
        info.lpszText = LPSTR_TEXTCALLBACKW;
        ::SendMessageW(m_toolTip.Get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
}

BOOL CXTPDockingPaneTabbedContainer::PreTranslateMessage(MSG* pMsg)
{
    // Esc slides the group in only if XTPFocusTakesKey does not claim the key for the window with
    // the focus; in that case the key goes the usual way.
    if (m_bSlidOut && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && !XTPFocusTakesKey(pMsg))
    {
        m_pManager->SlideIn(this);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// --- messages

BOOL CXTPDockingPaneTabbedContainer::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased, so Windows does not paint it first and the window does not
    // flicker; OnPaint fills the client area itself.
    return TRUE;
}

void CXTPDockingPaneTabbedContainer::TakeFirstLength(int nRoom)
{
    if (m_nFirstMinLength <= 0 || nRoom <= 0)
        return;
    CFrameWnd* site = m_pManager ? m_pManager->GetSite() : nullptr;
    CDpiScaler scaler(site ? site->GetSafeHwnd() : nullptr);
    // A third of the room, raised to the scaled minimum, then cut at two fifths. At 96 DPI with a
    // minimum of 200, a room of 900 gives min(max(300, 200), 360) = 300, while a room of 400 gives
    // min(max(133, 200), 160) = 160.
    const int wanted = std::min(std::max(nRoom / 3, scaler.Scale(m_nFirstMinLength, FALSE)), nRoom * 2 / 5);
    m_nLength = std::max(m_nLength, wanted);
    // Clearing the mark makes this happen once; later calls return at the top and leave the length
    // alone. A call without room returns before this, so the mark waits for a real size.
    m_nFirstMinLength = 0;
}

void CXTPDockingPaneTabbedContainer::OnSize(UINT, int, int)
{
    UpdatePaneWindows();
    UpdateToolTips();
    Invalidate(FALSE);
}

void CXTPDockingPaneTabbedContainer::OnPaint()
{
    const CPaintDCHandle painting(m_hWnd);
    HDC dc = painting.Get();
    CRect client;
    GetClientRect(&client);
    // What no pane window covers: an empty pane, the line under the caption.
    XTPFillSysColor(dc, client, COLOR_BTNFACE);
    if (HasCaption())
        DrawCaption(dc);
    if (HasTabs())
        DrawTabs(dc);
}

void CXTPDockingPaneTabbedContainer::DrawCaption(HDC dc)
{
    CRect rc = GetCaptionRect();
    if (rc.IsRectEmpty())
        return;
    CRect face = rc;
    face.DeflateRect(1, 1);
    if (m_bActive)
        XTPFillSysColor(dc, face, COLOR_ACTIVECAPTION);
    else
    {
        XTPFillSysColor(dc, face, COLOR_BTNFACE);
        ::FrameRect(dc, &face, ::GetSysColorBrush(COLOR_BTNSHADOW));
    }
    CXTPDockingPane* pane = m_pSelected && !m_pSelected->IsClosed() ? m_pSelected : nullptr;
    if (pane)
    {
        CRect text = face;
        text.left += 6;
        // The title ends before the pin button, so a long one gets an ellipsis and does not run
        // under the buttons.
        text.right = GetPinButtonRect().left - 2;
        CSelectObject font(dc, GetFont(m_bActive));
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(m_bActive ? COLOR_CAPTIONTEXT : COLOR_BTNTEXT));
        ::DrawTextW(dc, pane->GetTitle(), pane->GetTitle().GetLength(), &text,
                    DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    DrawButton(dc, GetPinButtonRect(), Part::Pin, m_hotPart == Part::Pin);
    DrawButton(dc, GetCloseButtonRect(), Part::Close, m_hotPart == Part::Close);
}

void CXTPDockingPaneTabbedContainer::DrawButton(HDC dc, const CRect& rc, Part part, BOOL bHot)
{
    if (rc.IsRectEmpty())
        return;
    if (bHot)
    {
        XTPFillSysColor(dc, rc, COLOR_3DLIGHT);
        ::FrameRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNSHADOW));
    }
    // A hot button has a light face even in an active caption, so it takes the ordinary button
    // text colour; the caption's text colour is kept for the active caption's own background.
    const COLORREF ink = ::GetSysColor(m_bActive && !bHot ? COLOR_CAPTIONTEXT : COLOR_BTNTEXT);
    const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
    const int r = std::max(2, rc.Width() / 4);
    if (part == Part::Close)
    {
        // Each diagonal is drawn twice, one pixel apart, to make the strokes of the cross heavier.
        XTPDrawLine(dc, cx - r, cy - r, cx + r + 1, cy + r + 1, ink);
        XTPDrawLine(dc, cx - r + 1, cy - r, cx + r + 1, cy + r, ink);
        XTPDrawLine(dc, cx + r, cy - r, cx - r - 1, cy + r + 1, ink);
        XTPDrawLine(dc, cx + r - 1, cy - r, cx - r - 1, cy + r, ink);
        return;
    }
    // The pin: upright while the group is docked, lying down while it is collapsed.
    if (m_state == xtpPaneStateAutoHide)
    {
        XTPDrawLine(dc, cx - r - 1, cy, cx - r + 2, cy, ink);
        ::Rectangle(dc, cx - r + 2, cy - r + 1, cx + r + 1, cy + r);
        XTPDrawLine(dc, cx - r + 2, cy - r - 1, cx - r + 2, cy + r + 2, ink);
    }
    else
    {
        XTPDrawLine(dc, cx, cy + r - 1, cx, cy + r + 3, ink);
        ::Rectangle(dc, cx - r + 1, cy - r - 1, cx + r, cy + r - 1);
        XTPDrawLine(dc, cx - r - 1, cy + r - 1, cx + r + 2, cy + r - 1, ink);
    }
}

void CXTPDockingPaneTabbedContainer::DrawTabs(HDC dc)
{
    CRect client;
    GetClientRect(&client);
    CRect strip(client.left, client.bottom - TabHeight(), client.right, client.bottom);
    XTPFillSysColor(dc, strip, COLOR_BTNFACE);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    XTPDrawLine(dc, strip.left, strip.top, strip.right, strip.top, shadow);
    CDpiScaler scaler(m_hWnd);
    const int icon = scaler.Scale(16, FALSE);
    CSelectObject font(dc, GetFont(FALSE));
    ::SetBkMode(dc, TRANSPARENT);
    for (const STabPlace& place : LayoutTabs())
    {
        const CXTPDockingPane* pane = place.pane;
        const CRect& rc = place.rect;
        if (rc.IsRectEmpty())
            continue;
        const BOOL selected = pane == m_pSelected;
        // The selected tab is filled from strip.top down, over the shadow line drawn across the
        // strip before. That opens the line above this tab and joins it to the pane, so the line
        // must be drawn first.
        if (selected)
        {
            XTPFillSysColor(dc, CRect(rc.left, rc.top, rc.right, rc.bottom), COLOR_WINDOW);
            XTPDrawLine(dc, rc.left, rc.top, rc.left, rc.bottom, light);
            XTPDrawLine(dc, rc.left, rc.bottom - 1, rc.right - 1, rc.bottom - 1, shadow);
            XTPDrawLine(dc, rc.right - 1, rc.top, rc.right - 1, rc.bottom, shadow);
        }
        else
            XTPDrawLine(dc, rc.right - 1, rc.top + 4, rc.right - 1, rc.bottom - 4, shadow);
        int x = rc.left + scaler.Scale(6, FALSE);
        if (HICON picture = pane->GetIcon(icon))
            ::DrawIconEx(dc, x, rc.top + (rc.Height() - icon) / 2, picture, icon, icon, 0, nullptr, DI_NORMAL);
        x += icon + scaler.Scale(4, FALSE);
        CRect text(x, rc.top, rc.right - 2, rc.bottom);
        ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
        ::DrawTextW(dc, place.label, place.label.GetLength(), &text,
                    DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
}

// Runs its own message loop while the mouse is captured. Other messages are still dispatched, so
// painting and timers go on, but mouse moves are used up here and do not reach OnMouseMove. The
// loop ends on release, on Esc, on WM_QUIT, or when another window takes the capture.
BOOL CXTPDockingPaneTabbedContainer::TrackButton(Part part)
{
    const CRect rc = part == Part::Close ? GetCloseButtonRect() : GetPinButtonRect();
    SetCapture();
    BOOL inside = TRUE;
    m_hotPart = part;
    InvalidateRect(rc, FALSE);
    MSG msg;
    while (::GetCapture() == m_hWnd && ::GetMessageW(&msg, nullptr, 0, 0))
    {
        if (msg.message == WM_LBUTTONUP || msg.message == WM_MOUSEMOVE)
        {
            // The coordinates are signed: with the capture held, a point 5 pixels left of the
            // window arrives as 65531, and the cast to short makes it -5 again. They are relative
            // to the window the message was sent to, hence the mapping.
            CPoint at(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            ::MapWindowPoints(msg.hwnd, m_hWnd, &at, 1);
            inside = rc.PtInRect(at);
            if (msg.message == WM_LBUTTONUP)
                break;
            continue;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
        {
            inside = FALSE;
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // GetMessage has taken the quit message out of the queue. It is posted again so that the
    // program's main loop sees it and ends too.
    if (msg.message == WM_QUIT)
        ::PostQuitMessage(static_cast<int>(msg.wParam));
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_hotPart = Part::None;
    InvalidateRect(rc, FALSE);
    return inside;
}

void CXTPDockingPaneTabbedContainer::OnLButtonDown(UINT, CPoint point)
{
    CXTPDockingPane* pane = nullptr;
    const Part part = HitTestPart(point, &pane);
    CXTPDockingPaneManager* manager = m_pManager;
    CPoint screen = point;
    ClientToScreen(&screen);
    switch (part)
    {
    case Part::Close:
        // The buttons act on release, not on the press: TrackButton returns only once the button
        // is up or the tracking was given up, and the press counts if the pointer was still on the
        // button.
        if (TrackButton(part) && m_pSelected)
            manager->ClosePane(m_pSelected);
        return;
    case Part::Pin:
        if (TrackButton(part))
            manager->ToggleAutoHide(this);
        return;
    case Part::Caption:
    {
        CXTPDockingPane* selected = m_pSelected;
        CXTPDockingPaneContext context(manager, this);
        // A press that does not become a drag gives the pane the focus. (A drag may delete
        // this group: nothing of it is used after Track.)
        if (!context.Track(m_hWnd, screen) && selected)
            manager->SelectPane(selected, TRUE);
        return;
    }
    case Part::Tab:
    {
        manager->SelectPane(pane, TRUE);
        // The pane is selected before the drag starts, so a plain click is complete even if Track
        // reports no drag. With other open panes in the group the pane moves alone; as the only
        // one it takes the group along.
        CXTPDockingPaneBase* source = GetOpenPaneCount() > 1 ? static_cast<CXTPDockingPaneBase*>(pane) : this;
        CXTPDockingPaneContext context(manager, source);
        context.Track(m_hWnd, screen);
        return;
    }
    default:
        return;
    }
}

void CXTPDockingPaneTabbedContainer::OnLButtonDblClk(UINT, CPoint point)
{
    if (HitTestPart(point) != Part::Caption)
        return;
    // A collapsed group is pinned back by a double click; in other states the click switches
    // between docked and floating.
    if (m_state == xtpPaneStateAutoHide)
        m_pManager->ToggleAutoHide(this);
    else
        m_pManager->ToggleDocking(this);
}

void CXTPDockingPaneTabbedContainer::OnRButtonUp(UINT, CPoint point)
{
    CXTPDockingPane* pane = nullptr;
    const Part part = HitTestPart(point, &pane);
    if (part == Part::Caption)
        pane = m_pSelected;
    if (pane && (part == Part::Caption || part == Part::Tab))
        m_pManager->NotifyOwner(XTP_DPN_RCLICK, pane);
}

void CXTPDockingPaneTabbedContainer::OnMouseMove(UINT, CPoint point)
{
    Part part = HitTestPart(point);
    if (part != Part::Close && part != Part::Pin)
        part = Part::None;
    // Only a change of the hot button repaints. OnMouseMove also comes for small moves within one
    // button, and those end here.
    if (part == m_hotPart)
        return;
    m_hotPart = part;
    InvalidateRect(GetCaptionRect(), FALSE);
    // A request for WM_MOUSELEAVE is used up when the message comes, so it is made again with each
    // change. A pointer that never touches a button asks for none, and then there is no highlight
    // to take back.
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
}

void CXTPDockingPaneTabbedContainer::OnMouseLeave()
{
    if (m_hotPart == Part::None)
        return;
    m_hotPart = Part::None;
    InvalidateRect(GetCaptionRect(), FALSE);
}

void CXTPDockingPaneTabbedContainer::OnTimer(UINT_PTR nIDEvent)
{
    // A tick left over after the group slid in, or one of another timer, stops that timer instead
    // of running on.
    if (nIDEvent != kSlideTimer || !m_bSlidOut)
    {
        KillTimer(nIDEvent);
        return;
    }
    // While the focus is inside, the group stays out wherever the mouse is. Having had the focus
    // is remembered, so that losing it slides the group in at the next tick without waiting for
    // the mouse.
    if (ContainsFocus())
    {
        m_bSlideHadFocus = TRUE;
        m_nMouseAwayTicks = 0;
        return;
    }
    if (m_bSlideHadFocus)
    {
        m_pManager->SlideIn(this);
        return;
    }
    // Slid out without the focus: it goes back once the mouse has stayed away a moment.
    CPoint at;
    ::GetCursorPos(&at);
    CRect rc;
    GetWindowRect(&rc);
    CRect panel;
    if (CXTPDockingPaneAutoHidePanel* side = m_pManager->GetAutoHidePanel(m_side); side && side->m_hWnd)
        side->GetWindowRect(&panel);
    // The group's tab at the edge counts as staying near. The ticks must follow each other: three
    // away and one back start the count at 0 again, and the fourth in a row slides the group in.
    if (rc.PtInRect(at) || panel.PtInRect(at))
        m_nMouseAwayTicks = 0;
    else if (++m_nMouseAwayTicks >= 4)
        m_pManager->SlideIn(this);
}

void CXTPDockingPaneTabbedContainer::OnDestroy()
{
    KillTimer(kSlideTimer);
    CWnd::OnDestroy();
}

void CXTPDockingPaneTabbedContainer::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CWnd::OnSettingChange(uFlags, lpszSection);
    if (uFlags != SPI_SETNONCLIENTMETRICS)
        return;
    // The message font may have changed: the caption and the tabs are measured anew.
    m_font.Reset();
    // Fonts and the measured height are dropped together and before UpdatePaneWindows, which asks
    // for the caption and tab heights and so makes and measures the new font. A height left from
    // the old font would misplace the panes.
    m_boldFont.Reset();
    m_nTextHeight = 0;
    UpdatePaneWindows();
    UpdateToolTips();
    Invalidate(FALSE);
}

LRESULT CXTPDockingPaneTabbedContainer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Made before the relay below, so that the very move that creates the tooltip window is also
    // passed to it.
    if (!m_toolTip && message == WM_MOUSEMOVE && m_hWnd)
        CreateToolTip();
    // The tools carry no subclassing flag, so the tooltip sees the mouse only through these
    // relayed messages; without them no tip would show.
    if (m_toolTip && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
    {
        MSG msg{m_hWnd, message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {}};
        ::SendMessageW(m_toolTip.Get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    }
    if (message == WM_NOTIFY && m_toolTip)
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->hwndFrom == m_toolTip.Get() && header->code == TTN_GETDISPINFOW)
            return OnTipText(wParam, lParam);
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CXTPDockingPaneTabbedContainer::OnLocalizeSelf(WPARAM, LPARAM)
{
    m_pManager->Localize();
    // Not answered: the language walk goes on into the panes' windows.
    return 0;
}

LRESULT CXTPDockingPaneTabbedContainer::OnTipText(WPARAM, LPARAM lParam)
{
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    UINT id = XTP_IDS_DOCKING_CLOSE;
    if (info->hdr.idFrom == kPinTool)
        id = m_state == xtpPaneStateAutoHide ? XTP_IDS_DOCKING_DOCK : XTP_IDS_DOCKING_AUTOHIDE;
    // Kept in a member because the tooltip reads the text through the pointer after this function
    // has returned. A local string would be gone by then.
    m_strTip = LoadStringById(id);
    info->lpszText = const_cast<LPWSTR>(m_strTip.GetString());
    return 0;
}
