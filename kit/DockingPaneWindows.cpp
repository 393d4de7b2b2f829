/*
 * Holds the three helper windows around the docked groups: the strip of collapsed tabs at a frame
 * edge, the floating frame of a group, and the bar dragged between two containers. Each turns
 * mouse input into calls on the manager and leaves the docking state to it. The strip rebuilds its
 * list of tabs in Refresh, and painting and hit tests read that list, so it must be refreshed when
 * groups or panes change. The floating window keeps its group filling the client area and writes
 * its own rectangle back into the group for the next float.
 */
#include "kit/DockingPaneWindows.h"

#include "kit/DockingPaneContext.h"
#include "kit/DockingPaneManager.h"
#include "kit/DockingPaneTabbedContainer.h"
#include "kit/KitDraw.h"

#include "core/DpiScaler.h"
#include "core/LangPack.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WndMsgMap.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXTPDockingPaneAutoHidePanel, CWnd)
IMPLEMENT_DYNAMIC(CXTPDockingPaneMiniWnd, CWnd)
IMPLEMENT_DYNAMIC(CXTPDockingPaneSplitterWnd, CWnd)

// --- the collapsed tabs at an edge

BEGIN_MESSAGE_MAP(CXTPDockingPaneAutoHidePanel, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_LOCALIZE_SELF, OnLocalizeSelf)
END_MESSAGE_MAP()

CXTPDockingPaneAutoHidePanel::CXTPDockingPaneAutoHidePanel(CXTPDockingPaneManager* pManager,
                                                           XTPDockingPaneDirection side)
    : m_pManager(pManager), m_side(side)
{
}

BOOL CXTPDockingPaneAutoHidePanel::CreatePanel(CWnd* pParent)
{
    // No CS_DBLCLKS here: a quick second click arrives as another WM_LBUTTONDOWN and slides the
    // group again.
    LPCTSTR cls = AfxRegisterWndClass(0, AfxGetSystemCursor(IDC_ARROW), nullptr);
    return CreateEx(0, cls, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, pParent->m_hWnd, nullptr);
}

HFONT CXTPDockingPaneAutoHidePanel::GetFont()
{
    // The font is made once and kept, turned or not according to the panel's side, which is set in
    // the constructor. Angles are in tenths of a degree counterclockwise, so 2700 is 270 degrees.
    if (!m_font)
    {
        LOGFONTW lf = XTPMessageFont();
        if (!IsHorizontal())
        {
            // Along the left and right edges the titles read from the top down; only outline
            // fonts turn, so the old bitmap faces give way to one that does.
            lf.lfEscapement = lf.lfOrientation = 2700;
            if (!lf.lfFaceName[0] || lstrcmpiW(lf.lfFaceName, L"MS Sans Serif") == 0 ||
                lstrcmpiW(lf.lfFaceName, L"MS Shell Dlg") == 0 || lstrcmpiW(lf.lfFaceName, L"System") == 0)
                lstrcpynW(lf.lfFaceName, L"Tahoma", LF_FACESIZE);
        }
        m_font.Reset(::CreateFontIndirectW(&lf));
    }
    return static_cast<HFONT>(m_font.Get());
}

int CXTPDockingPaneAutoHidePanel::GetThickness() const
{
    // Without tabs the panel takes no room at the edge. With tabs it is 16 + 10 = 26 pixels at 96
    // DPI.
    if (m_tabs.empty())
        return 0;
    CDpiScaler scaler(m_hWnd);
    return scaler.Scale(16, FALSE) + scaler.Scale(10, FALSE);
}

void CXTPDockingPaneAutoHidePanel::Refresh(RefreshRepaint repaint)
{
    if (!m_hWnd)
        return;
    // The old list is kept aside to find out at the end whether a repaint is needed. The clear
    // after the move makes sure the member starts empty.
    const std::vector<Tab> before = std::move(m_tabs);
    m_tabs.clear();
    CDpiScaler scaler(m_hWnd);
    // Worked out here and not taken from GetThickness, which would answer 0 now that the list is
    // empty.
    const int thickness = scaler.Scale(16, FALSE) + scaler.Scale(10, FALSE);
    const int pad = scaler.Scale(5, FALSE);
    const int icon = scaler.Scale(16, FALSE);
    LOGFONTW lf = XTPMessageFont();
    CGdiHandle measure(::CreateFontIndirectW(&lf));
    CXTPMeasureDC dc(static_cast<HFONT>(measure.Get()));
    int pos = scaler.Scale(2, FALSE);
    for (CXTPDockingPaneTabbedContainer* group : m_pManager->GetGroups())
    {
        // Only collapsed groups on this side count. Their open panes follow each other without a
        // gap, and a gap comes after each group that had one, so a group whose panes are all
        // closed leaves no hole.
        if (group->GetState() != xtpPaneStateAutoHide || group->GetAutoHideSide() != m_side)
            continue;
        BOOL any = FALSE;
        for (CXTPDockingPane* pane : group->GetPanes())
        {
            if (pane->IsClosed())
                continue;
            SIZE size{};
            const CString& title = pane->GetShortTitle();
            ::GetTextExtentPoint32W(dc.Get(), title, title.GetLength(), &size);
            // Measured along the edge. At 96 DPI a title 40 pixels long gives 5 + 16 + 5 + 40 + 5
            // = 71, so the first tab runs from 2 to 73; a following group starts at 83.
            const int length = pad + icon + pad + static_cast<int>(size.cx) + pad;
            CRect rc = IsHorizontal() ? CRect(pos, 0, pos + length, thickness) : CRect(0, pos, thickness, pos + length);
            m_tabs.push_back({pane, rc});
            pos += length;
            any = TRUE;
        }
        if (any)
            pos += scaler.Scale(10, FALSE);
    }
    // Compares panes and rectangles alone. A change in which tab is drawn as current goes
    // unnoticed here, and kAlways is there to repaint regardless.
    const auto sameTab = [](const Tab& a, const Tab& b) { return a.pPane == b.pPane && a.rc == b.rc; };
    // A hidden panel (also before the frame first shows) is painted whole when it shows.
    if (IsWindowVisible() && (repaint == RefreshRepaint::kAlways ||
                              !std::equal(before.begin(), before.end(), m_tabs.begin(), m_tabs.end(), sameTab)))
        Invalidate(TRUE);
}

CRect CXTPDockingPaneAutoHidePanel::GetTabRect(const CXTPDockingPane* pPane) const
{
    for (const Tab& tab : m_tabs)
        if (tab.pPane == pPane)
            return tab.rc;
    return CRect();
}

CXTPDockingPane* CXTPDockingPaneAutoHidePanel::HitTest(CPoint point) const
{
    for (const Tab& tab : m_tabs)
        if (tab.rc.PtInRect(point))
            return tab.pPane;
    return nullptr;
}

BOOL CXTPDockingPaneAutoHidePanel::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CXTPDockingPaneAutoHidePanel::OnPaint()
{
    const CPaintDCHandle painting(m_hWnd);
    HDC dc = painting.Get();
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    CDpiScaler scaler(m_hWnd);
    const int pad = scaler.Scale(5, FALSE);
    const int icon = scaler.Scale(16, FALSE);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    CXTPDockingPaneTabbedContainer* out = m_pManager->GetSlidOutGroup();
    CSelectObject font(dc, GetFont());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    for (const Tab& tab : m_tabs)
    {
        CRect rc = tab.rc;
        // A tab is drawn as current only while its group is slid out and shows this very pane; the
        // group's other tabs keep the plain face.
        const BOOL current = out && out == tab.pPane->GetParentContainer() && out->GetSelected() == tab.pPane;
        CRect face = rc;
        face.DeflateRect(1, 1);
        ::FillRect(dc, &face, ::GetSysColorBrush(current ? COLOR_WINDOW : COLOR_3DLIGHT));
        ::FrameRect(dc, &face, ::GetSysColorBrush(COLOR_BTNSHADOW));
        const CString& title = tab.pPane->GetShortTitle();
        if (IsHorizontal())
        {
            if (HICON picture = tab.pPane->GetIcon(icon))
                ::DrawIconEx(dc, rc.left + pad, rc.top + (rc.Height() - icon) / 2, picture, icon, icon, 0, nullptr,
                             DI_NORMAL);
            CRect text(rc.left + pad + icon + pad, rc.top, rc.right, rc.bottom);
            ::DrawTextW(dc, title, title.GetLength(), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        }
        else
        {
            if (HICON picture = tab.pPane->GetIcon(icon))
                ::DrawIconEx(dc, rc.left + (rc.Width() - icon) / 2, rc.top + pad, picture, icon, icon, 0, nullptr,
                             DI_NORMAL);
            // The line is centred by hand from the font's height, since DrawText does not lay out
            // turned fonts. In a tab 26 wide with a text height of 13, x lies (26 - 13) / 2 = 6
            // pixels left of the right edge and the text reaches back from there. Titles are
            // clipped to their tab.
            TEXTMETRICW tm{};
            ::GetTextMetricsW(dc, &tm);
            // Turned text starts at its top-right corner.
            const int x = rc.right - (rc.Width() - tm.tmHeight) / 2;
            ::ExtTextOutW(dc, x, rc.top + pad + icon + pad, ETO_CLIPPED, &rc, title, static_cast<UINT>(title.GetLength()),
                          nullptr);
        }
    }
    // The line that parts the tabs from the frame's inside.
    switch (m_side)
    {
    case xtpPaneDockLeft: XTPDrawLine(dc, client.right - 1, client.top, client.right - 1, client.bottom, shadow); break;
    case xtpPaneDockRight: XTPDrawLine(dc, client.left, client.top, client.left, client.bottom, shadow); break;
    case xtpPaneDockTop: XTPDrawLine(dc, client.left, client.bottom - 1, client.right, client.bottom - 1, shadow); break;
    case xtpPaneDockBottom: XTPDrawLine(dc, client.left, client.top, client.right, client.top, shadow); break;
    }
}

void CXTPDockingPaneAutoHidePanel::OnLButtonDown(UINT, CPoint point)
{
    CXTPDockingPane* pane = HitTest(point);
    if (!pane)
        return;
    CXTPDockingPaneTabbedContainer* group = pane->GetParentContainer();
    // A click on the tab of the pane that is out slides it in again. A click on another tab of the
    // same group goes to SlideOut, which is given the pane and not the group.
    if (group && group->IsSlidOut() && group->GetSelected() == pane)
        m_pManager->SlideIn(group);
    else
        m_pManager->SlideOut(pane, TRUE);
}

LRESULT CXTPDockingPaneAutoHidePanel::OnLocalizeSelf(WPARAM, LPARAM)
{
    m_pManager->Localize();
    // Answered, unlike in the group and floating windows, which return 0 so that the language walk
    // goes on into the windows they hold.
    return 1;
}

// --- the window of a floating group

BEGIN_MESSAGE_MAP(CXTPDockingPaneMiniWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_SETFOCUS()
    ON_WM_MOVE()
    ON_WM_SETTINGCHANGE()
    ON_MESSAGE(WM_LOCALIZE_SELF, OnLocalizeSelf)
END_MESSAGE_MAP()

CXTPDockingPaneMiniWnd::CXTPDockingPaneMiniWnd(CXTPDockingPaneManager* pManager, CXTPDockingPaneTabbedContainer* pGroup)
    : m_pManager(pManager), m_pGroup(pGroup)
{
}

BOOL CXTPDockingPaneMiniWnd::CreateMiniWnd(const CRect& rc)
{
    CFrameWnd* site = m_pManager->GetSite();
    // A class names a system colour brush by its index plus one, so that index 0 is not taken for
    // no brush.
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, AfxGetSystemCursor(IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // A tool window owned by the frame: above it, minimised and closed with it, and its
    // keys reach the frame (a popup's parent is its owner).
    return CreateEx(WS_EX_TOOLWINDOW, cls, L"", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN,
                    rc.left, rc.top, rc.Width(), rc.Height(), site ? site->m_hWnd : nullptr, nullptr);
}

void CXTPDockingPaneMiniWnd::UpdateTitle()
{
    if (!m_hWnd)
        return;
    CXTPDockingPane* pane = m_pGroup->GetSelected();
    CString title = pane && !pane->IsClosed() ? pane->GetTitle() : CString();
    // Set only when it differs, which spares the caption a repaint each time the group reports a
    // change.
    if (GetWindowText() != title)
        SetWindowText(title);
}

void CXTPDockingPaneMiniWnd::OnSize(UINT nType, int, int)
{
    // A minimised window has no useful client area, and its rectangle is not where the user put
    // it. Going on would squash the group and spoil the remembered float rectangle.
    if (nType == SIZE_MINIMIZED)
        return;
    CRect client;
    GetClientRect(&client);
    // The group's window may still be, or again be, a child of the frame while it is floated or
    // docked. It is sized from here only while it really sits in this window.
    if (m_pGroup->m_hWnd && ::GetParent(m_pGroup->m_hWnd) == m_hWnd)
        m_pGroup->MoveWindow(&client);
    GetWindowRect(&m_pGroup->m_rcFloat);
}

void CXTPDockingPaneMiniWnd::OnMove(int, int)
{
    if (!IsIconic())
        GetWindowRect(&m_pGroup->m_rcFloat);
}

void CXTPDockingPaneMiniWnd::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CWnd::OnSettingChange(uFlags, lpszSection);
    // Windows sends the setting change to top-level windows only. The group in here is a child and
    // must be told, or it would keep its old fonts.
    SendMessageToDescendants(WM_SETTINGCHANGE, uFlags, reinterpret_cast<LPARAM>(lpszSection), TRUE);
}

void CXTPDockingPaneMiniWnd::OnClose()
{
    // The default handling is not called, so the close button does not destroy the window by
    // itself; the manager closes the group, and the group owns this window.
    m_pManager->CloseGroup(m_pGroup);
}

void CXTPDockingPaneMiniWnd::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    // Borders and system buttons keep their usual behaviour. A press on the title is taken over,
    // because the default would start Windows' own move loop and the group could not be docked by
    // dragging.
    if (nHitTest != HTCAPTION)
    {
        Default();
        return;
    }
    CXTPDockingPaneManager* manager = m_pManager;
    CXTPDockingPane* selected = m_pGroup->GetSelected();
    ::SetActiveWindow(m_hWnd);
    // The point of a non-client message is already in screen coordinates, so it goes to Track as
    // it is, while the group's own caption has to convert its point first.
    CXTPDockingPaneContext context(manager, m_pGroup);
    // A press without a drag gives the pane the focus (a drag may dock the group and end
    // this window: nothing of it is used after Track).
    if (!context.Track(m_hWnd, point) && selected)
        manager->SelectPane(selected, TRUE);
}

void CXTPDockingPaneMiniWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint)
{
    if (nHitTest == HTCAPTION)
        m_pManager->ToggleDocking(m_pGroup);
    else
        Default();
}

void CXTPDockingPaneMiniWnd::OnSetFocus(CWnd*)
{
    // This frame has no use for the keyboard itself, so focus that lands on it is passed to the
    // selected pane, if that has a window.
    if (CXTPDockingPane* pane = m_pGroup->GetSelected(); pane && pane->GetChildHwnd())
        pane->SetFocus();
}

LRESULT CXTPDockingPaneMiniWnd::OnLocalizeSelf(WPARAM, LPARAM)
{
    m_pManager->Localize();
    return 0;
}

// --- the bar between two docked containers

BEGIN_MESSAGE_MAP(CXTPDockingPaneSplitterWnd, CWnd)
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CXTPDockingPaneSplitterWnd::CXTPDockingPaneSplitterWnd(CXTPDockingPaneManager* pManager) : m_pManager(pManager)
{
}

BOOL CXTPDockingPaneSplitterWnd::CreateSplitter(CWnd* pParent)
{
    // The class has no cursor, because the right one depends on the direction of the bar;
    // OnSetCursor picks it each time.
    LPCTSTR cls = AfxRegisterWndClass(0, nullptr, nullptr);
    return CreateEx(0, cls, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, pParent->m_hWnd, nullptr);
}

void CXTPDockingPaneSplitterWnd::SetBar(CXTPDockingPaneSplitterContainer* pSplitter, int nIndex)
{
    // Only the place for the next press is set. A drag under way goes on with the splitter and
    // index it was started with.
    m_pSplitter = pSplitter;
    m_nIndex = nIndex;
}

BOOL CXTPDockingPaneSplitterWnd::IsHoriz() const
{
    // During a drag the answer comes from the splitter that was grabbed, since SetBar may hand
    // this bar another place meanwhile and the axis must not change under the mouse.
    const CXTPDockingPaneSplitterContainer* splitter = m_bTracking ? m_pDragSplitter : m_pSplitter;
    return splitter && splitter->IsHoriz();
}

BOOL CXTPDockingPaneSplitterWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(AfxGetSystemCursor(IsHoriz() ? IDC_SIZEWE : IDC_SIZENS));
    return TRUE;
}

BOOL CXTPDockingPaneSplitterWnd::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    ::FillRect(pDC->m_hDC, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
}

void CXTPDockingPaneSplitterWnd::OnLButtonDown(UINT, CPoint point)
{
    if (!m_pSplitter)
        return;
    // The splitter and index are copied and tracking is switched on before IsHoriz is asked,
    // because with m_bTracking set it reads m_pDragSplitter.
    m_pDragSplitter = m_pSplitter;
    m_nDragIndex = m_nIndex;
    m_bTracking = TRUE;
    m_nGrabOffset = IsHoriz() ? point.x : point.y;
    SetCapture();
}

void CXTPDockingPaneSplitterWnd::OnMouseMove(UINT, CPoint point)
{
    if (!m_bTracking || !m_pDragSplitter)
        return;
    CFrameWnd* site = m_pManager->GetSite();
    // The bar moves while it is dragged, so its own client coordinates shift with it. The pointer
    // is converted to the frame's coordinates, which stay put, and the grab offset keeps the bar
    // under the same spot: at 253 with an offset of 3 the bar goes to 250.
    CPoint at = point;
    ClientToScreen(&at);
    site->ScreenToClient(&at);
    const BOOL horiz = IsHoriz();
    m_pManager->MoveSplitter(m_pDragSplitter, m_nDragIndex, (horiz ? at.x : at.y) - m_nGrabOffset);
}

void CXTPDockingPaneSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bTracking)
        return;
    // The release may lie beyond the last move reported, so the bar is placed once more before
    // tracking ends.
    OnMouseMove(nFlags, point);
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; OnCaptureChanged then
    // finds the drag already ended.
    m_bTracking = FALSE;
    m_pDragSplitter = nullptr;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CXTPDockingPaneSplitterWnd::OnCaptureChanged(CWnd*)
{
    // Also reached when another window takes the capture in the middle of a drag. The bar stays
    // where the last move put it, and later moves are ignored until the next press.
    m_bTracking = FALSE;
    m_pDragSplitter = nullptr;
}
