/*
 * Runs a drag as a message loop of its own: Track takes the capture, reads the messages and asks
 * FindTarget where a release at the mouse position would put the source. CGhostFrame shows the
 * rectangle of that answer. After the release Track asks FindTarget once more and hands the result
 * to Apply, which passes it to the manager. FindTarget changes nothing, so it can be asked at each
 * mouse move; its floating rectangle depends on m_ptGrab, which Track sets before the loop.
 */
#include "kit/DockingPaneContext.h"

#include "kit/DockingPaneManager.h"
#include "kit/DockingPaneTabbedContainer.h"
#include "kit/DockingPaneWindows.h"
#include "kit/ScreenFit.h"

#include "core/DpiScaler.h"
#include "framework/base/Handle.h"
#include "framework/win/FrameWnd.h"

#include <algorithm>

namespace
{
// The frame that shows where a drop would go: a window shaped as a hollow rectangle.
class CGhostFrame
{
public:
    ~CGhostFrame() = default;
    // The window is made at the first call. Moves that leave the rectangle as it was cost nothing;
    // the test of m_wnd makes the frame come back after Hide, which drops the window but keeps
    // m_rc.
    void Show(const CRect& rc)
    {
        if (rc == m_rc && m_wnd)
            return;
        m_rc = rc;
        if (!m_wnd)
        {
            LPCTSTR cls = AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_HIGHLIGHT));
            m_wnd.Reset(::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, cls, L"", WS_POPUP, 0, 0,
                                          0, 0, nullptr, nullptr, nullptr, nullptr));
            if (!m_wnd)
                return;
        }
        const int edge = 4;
        HRGN outer = ::CreateRectRgn(0, 0, rc.Width(), rc.Height());
        // The hole starts 4 pixels inside each edge: a width of 100 gives 4 to 96. For a width of
        // 6 the maximum gives 4 to 4, an empty hole, so a tiny frame is solid instead of inverted.
        CGdiHandle inner(::CreateRectRgn(edge, edge, std::max(edge, rc.Width() - edge), std::max(edge, rc.Height() - edge)));
        ::CombineRgn(outer, outer, static_cast<HRGN>(inner.Get()), RGN_DIFF);
        ::SetWindowRgn(m_wnd.Get(), outer, FALSE); // the window owns the region now
        ::SetWindowPos(m_wnd.Get(), HWND_TOPMOST, rc.left, rc.top, rc.Width(), rc.Height(),
                       SWP_NOACTIVATE | SWP_SHOWWINDOW);
        ::UpdateWindow(m_wnd.Get());
    }
    void Hide() { m_wnd.Reset(); }

private:
    CWindowHandle m_wnd;
    CRect m_rc;
};

BOOL IsMouseMessage(UINT message)
{
    return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
}

// The strip of rc along one side, never more than half of rc: at a width of 1000 a length of 300
// stays 300, and 700 becomes 500.
CRect SideStrip(const CRect& rc, XTPDockingPaneDirection side, int length)
{
    CRect strip = rc;
    switch (side)
    {
    case xtpPaneDockLeft: strip.right = strip.left + std::min(length, rc.Width() / 2); break;
    case xtpPaneDockRight: strip.left = strip.right - std::min(length, rc.Width() / 2); break;
    case xtpPaneDockTop: strip.bottom = strip.top + std::min(length, rc.Height() / 2); break;
    case xtpPaneDockBottom: strip.top = strip.bottom - std::min(length, rc.Height() / 2); break;
    }
    return strip;
}

// The side of rc whose edge is nearest the point, when the point lies within the given part
// of the rectangle's size from that edge; FALSE when it is nearer the middle.
BOOL NearEdge(const CRect& rc, CPoint point, int nPercent, XTPDockingPaneDirection* pSide)
{
    if (rc.IsRectEmpty())
        return FALSE;
    const int dl = point.x - rc.left, dr = rc.right - point.x, dt = point.y - rc.top, db = rc.bottom - point.y;
    const int limitX = rc.Width() * nPercent / 100, limitY = rc.Height() * nPercent / 100;
    struct Candidate
    {
        int distance;
        int limit;
        XTPDockingPaneDirection side;
    } candidates[] = {{dl, limitX, xtpPaneDockLeft}, {dr, limitX, xtpPaneDockRight}, {dt, limitY, xtpPaneDockTop},
                      {db, limitY, xtpPaneDockBottom}};
    const Candidate* best = nullptr;
    // Distances are compared as a percentage of their limit, not in pixels, so that long and short
    // sides count alike. In an 800 by 200 rectangle at 25 percent the limits are 200 and 50; a
    // point 40 from the left and 20 from the top scores 20 and 40, so left wins. On a tie the
    // earlier candidate stays. The maximum with 1 avoids a division by zero when a small rectangle
    // gives a limit of 0.
    for (const Candidate& c : candidates)
        if (c.distance <= c.limit && (!best || c.distance * 100 / std::max(1, c.limit) < best->distance * 100 / std::max(1, best->limit)))
            best = &c;
    if (!best)
        return FALSE;
    *pSide = best->side;
    return TRUE;
}
}

CXTPDockingPaneContext::CXTPDockingPaneContext(CXTPDockingPaneManager* pManager, CXTPDockingPaneBase* pSource)
    : m_pManager(pManager), m_pSource(pSource)
{
}

// A floating group is measured by its floating window, a visible one by its own window, and one
// that is not on the screen by the rectangle it would float in. The scaled minimum keeps a very
// narrow or flat source usable where it lands.
CSize CXTPDockingPaneContext::SourceSize() const
{
    const CXTPDockingPaneTabbedContainer* group = nullptr;
    if (m_pSource->GetType() == xtpPaneTypeTabbedContainer)
        group = static_cast<const CXTPDockingPaneTabbedContainer*>(m_pSource);
    else if (m_pSource->GetType() == xtpPaneTypeDockingPane)
        group = static_cast<const CXTPDockingPane*>(m_pSource)->GetParentContainer();
    CRect rc;
    if (group && group->GetState() == xtpPaneStateFloating && group->GetMiniWnd())
        group->GetMiniWnd()->GetWindowRect(&rc);
    else if (group && group->m_hWnd && group->IsWindowVisible())
        group->GetWindowRect(&rc);
    else if (group)
        rc = group->GetFloatRect();
    CDpiScaler scaler(m_pManager->GetSite() ? m_pManager->GetSite()->m_hWnd : nullptr);
    CSize size(std::max(static_cast<int>(rc.Width()), scaler.Scale(180, FALSE)),
               std::max(static_cast<int>(rc.Height()), scaler.Scale(150, FALSE)));
    return size;
}

// The places are tried in a fixed order and the first match returns: frame sides, docked groups,
// documents, floating groups. The floating target filled in at the start is what remains when none
// of them matches.
CXTPDockingPaneContext::Target CXTPDockingPaneContext::FindTarget(CPoint point, BOOL bFloatOnly) const
{
    Target target;
    const CSize size = SourceSize();
    target.drop = Drop::Float;
    // The rectangle is shifted by the grab offset: a grab of (30, 10), the mouse at (500, 300) and
    // a size of 200 by 150 give (470, 290) to (670, 440).
    target.rcShow = CRect(point.x - m_ptGrab.x, point.y - m_ptGrab.y, point.x - m_ptGrab.x + size.cx,
                          point.y - m_ptGrab.y + size.cy);
    if (bFloatOnly)
        return target;

    const CXTPDockingPaneTabbedContainer* sourceGroup = nullptr;
    if (m_pSource->GetType() == xtpPaneTypeTabbedContainer)
        sourceGroup = static_cast<const CXTPDockingPaneTabbedContainer*>(m_pSource);
    // For a dragged group both pointers are that group; for a single pane sourceGroup is null and
    // ownGroup is the group it sits in. So a pane can still be split off to a side of its own
    // group, while a whole group cannot be docked beside itself.
    const CXTPDockingPaneTabbedContainer* ownGroup =
        m_pSource->GetType() == xtpPaneTypeDockingPane ? static_cast<const CXTPDockingPane*>(m_pSource)->GetParentContainer()
                                                       : sourceGroup;

    const CRect dock = m_pManager->GetDockingRect();
    CDpiScaler scaler(m_pManager->GetSite()->m_hWnd);
    const int edge = scaler.Scale(20, FALSE);
    if (dock.PtInRect(point))
    {
        // The outer edges of the docking area: the frame's sides.
        XTPDockingPaneDirection side;
        const int dl = point.x - dock.left, dr = dock.right - point.x, dt = point.y - dock.top, db = dock.bottom - point.y;
        const int nearest = std::min({dl, dr, dt, db});
        if (nearest < edge)
        {
            side = nearest == dl ? xtpPaneDockLeft : nearest == dr ? xtpPaneDockRight : nearest == dt ? xtpPaneDockTop
                                                                                                        : xtpPaneDockBottom;
            const BOOL horiz = side == xtpPaneDockLeft || side == xtpPaneDockRight;
            target.drop = Drop::FrameSide;
            target.side = side;
            // At most a third of the docking area: a source 600 wide at the left of an area 1200
            // wide gets 400.
            target.nLength = std::min(static_cast<int>(horiz ? size.cx : size.cy), (horiz ? dock.Width() : dock.Height()) / 3);
            target.rcShow = SideStrip(dock, side, target.nLength);
            return target;
        }
        // The docked groups.
        for (CXTPDockingPaneTabbedContainer* group : m_pManager->GetGroups())
        {
            if (group->GetState() != xtpPaneStateDocked || !group->IsWindowVisible())
                continue;
            CRect rc;
            group->GetWindowRect(&rc);
            if (!rc.PtInRect(point))
                continue;
            if (group == sourceGroup)
            {
                target.drop = Drop::None; // over itself: it stays where it is
                target.rcShow = rc;
                return target;
            }
            CPoint inside = point;
            group->ScreenToClient(&inside);
            // The caption and the tabs lie along the group's edges, inside the zones that NearEdge
            // would claim. Testing them first makes a drop there attach as tabs instead of docking
            // above or below. Their rectangles are in client coordinates, hence the converted
            // point.
            const BOOL onBar = group->GetCaptionRect().PtInRect(inside) ||
                               (group->HasTabs() && inside.y >= group->GetPaneClientRect().bottom);
            XTPDockingPaneDirection nearSide;
            if (!onBar && NearEdge(rc, point, 25, &nearSide))
            {
                const BOOL horiz = nearSide == xtpPaneDockLeft || nearSide == xtpPaneDockRight;
                target.drop = Drop::Beside;
                target.side = nearSide;
                target.pNode = group;
                target.nLength = std::min(static_cast<int>(horiz ? size.cx : size.cy), (horiz ? rc.Width() : rc.Height()) / 2);
                target.rcShow = SideStrip(rc, nearSide, target.nLength);
                return target;
            }
            if (group == ownGroup)
            {
                target.drop = Drop::None; // a tab dropped on its own group stays
                target.rcShow = rc;
                return target;
            }
            target.drop = Drop::Attach;
            target.pNode = group;
            target.rcShow = rc;
            return target;
        }
        // Beside the documents.
        CRect client = m_pManager->GetClientRect();
        // The mouse point is in screen coordinates, so the documents' rectangle has to be
        // converted before the two are compared.
        m_pManager->GetSite()->ClientToScreen(&client);
        XTPDockingPaneDirection nearSide;
        if (client.PtInRect(point) && NearEdge(client, point, 25, &nearSide))
        {
            const BOOL horiz = nearSide == xtpPaneDockLeft || nearSide == xtpPaneDockRight;
            target.drop = Drop::Beside;
            target.side = nearSide;
            target.pNode = m_pManager->GetClientPane();
            target.nLength = std::min(static_cast<int>(horiz ? size.cx : size.cy), (horiz ? client.Width() : client.Height()) / 2);
            target.rcShow = SideStrip(client, nearSide, target.nLength);
            return target;
        }
    }
    // Over another floating group: its tabs.
    for (CXTPDockingPaneTabbedContainer* group : m_pManager->GetGroups())
    {
        // The source's own floating window is skipped, so a group dragged a short way just moves,
        // and a pane dropped over the group it came from floats out of it.
        CXTPDockingPaneMiniWnd* mini = group->GetMiniWnd();
        if (group == sourceGroup || group == ownGroup || group->GetState() != xtpPaneStateFloating || !mini ||
            !mini->IsWindowVisible())
            continue;
        CRect rc;
        mini->GetWindowRect(&rc);
        if (rc.PtInRect(point))
        {
            target.drop = Drop::Attach;
            target.pNode = group;
            target.rcShow = rc;
            return target;
        }
    }
    return target;
}

// The cast for Attach relies on FindTarget, which sets pNode to a tabbed group in both places
// where it chooses Attach.
void CXTPDockingPaneContext::Apply(const Target& target)
{
    switch (target.drop)
    {
    case Drop::Float:
        m_pManager->FloatPane(m_pSource, target.rcShow);
        break;
    case Drop::FrameSide:
        m_pManager->DockAtFrameSide(m_pSource, target.side, target.nLength);
        break;
    case Drop::Beside:
        m_pManager->DockBeside(m_pSource, target.pNode, target.side, target.nLength);
        break;
    case Drop::Attach:
        m_pManager->AttachTo(m_pSource, static_cast<CXTPDockingPaneTabbedContainer*>(target.pNode));
        break;
    case Drop::None:
        break;
    }
}

BOOL CXTPDockingPaneContext::Track(HWND hWndCapture, CPoint ptStart)
{
    // Where the press was inside the source, so that a floated source keeps it under the mouse.
    CRect source;
    const CXTPDockingPaneTabbedContainer* group =
        m_pSource->GetType() == xtpPaneTypeTabbedContainer ? static_cast<const CXTPDockingPaneTabbedContainer*>(m_pSource)
                                                           : static_cast<const CXTPDockingPane*>(m_pSource)->GetParentContainer();
    if (group && group->GetMiniWnd() && group->GetState() == xtpPaneStateFloating)
        group->GetMiniWnd()->GetWindowRect(&source);
    else if (group && group->m_hWnd)
        group->GetWindowRect(&source);
    // A press outside the source's rectangle has no usable offset, so a fixed one near the top
    // left corner is taken.
    m_ptGrab = source.PtInRect(ptStart) ? CPoint(ptStart.x - source.left, ptStart.y - source.top) : CPoint(20, 10);

    ::SetCapture(hWndCapture);
    CGhostFrame ghost;
    BOOL dragging = FALSE;
    BOOL drop = FALSE;
    CPoint last = ptStart;
    const int dragX = ::GetSystemMetrics(SM_CXDRAG), dragY = ::GetSystemMetrics(SM_CYDRAG);
    MSG msg{};
    // If another window takes the capture the loop ends with drop still FALSE, which cancels the
    // drag.
    while (::GetCapture() == hWndCapture)
    {
        // The quit message has been taken from the queue here, so it is posted again for the outer
        // message loop to end on.
        if (!::GetMessageW(&msg, nullptr, 0, 0))
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (IsMouseMessage(msg.message))
        {
            // With the capture held the mouse may be left of or above the window, where the
            // coordinates are negative. Without the cast to short, -5 would be read as 65531.
            CPoint at(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            ::ClientToScreen(msg.hwnd, &at);
            if (msg.message == WM_MOUSEMOVE)
            {
                if (!dragging && (std::abs(at.x - ptStart.x) >= dragX || std::abs(at.y - ptStart.y) >= dragY))
                    dragging = TRUE;
                last = at;
                if (dragging)
                    ghost.Show(FindTarget(at, (::GetKeyState(VK_CONTROL) & 0x8000) != 0).rcShow);
                continue;
            }
            if (msg.message == WM_LBUTTONUP)
            {
                last = at;
                // A release before the drag distance was reached is a plain click and moves
                // nothing.
                drop = dragging;
                break;
            }
            if (msg.message == WM_RBUTTONDOWN)
                break;
            continue;
        }
        if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP)
        {
            if (msg.wParam == VK_ESCAPE)
                break;
            // Pressing or releasing Ctrl changes the target without any mouse move, so the frame
            // is worked out again for the last known position.
            if (msg.wParam == VK_CONTROL && dragging)
                ghost.Show(FindTarget(last, msg.message == WM_KEYDOWN).rcShow);
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // Released only while it is still ours; a window that has taken the capture meanwhile keeps
    // it.
    if (::GetCapture() == hWndCapture)
        ::ReleaseCapture();
    ghost.Hide();
    // This runs after the capture and the frame are gone, because Apply rearranges windows. Ctrl
    // is read again, so its state at the release decides.
    if (drop)
        Apply(FindTarget(last, (::GetKeyState(VK_CONTROL) & 0x8000) != 0));
    return dragging;
}
