// The docking-pane manager in the frame's layout: the collapsed tabs at the edges, the
// docked tree with its bars, the slid-out group, and the frame's messages it takes part in.
#include "kit/DockingPaneManager.h"

#include "kit/DockingPaneTabbedContainer.h"
#include "kit/DockingPaneWindows.h"

#include "core/DpiScaler.h"
#include "core/LangPack.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/IdleUpdate.h"

#include <algorithm>

namespace
{
// Fits docking panes into a frame's client area. Layout requests end in the frame's RecalcLayout;
// RepositionFrame then takes off the edge tabs, lets LayoutNode divide the rest recursively, lays
// the slid-out group on top and hands back the rectangle left for the documents. Each pass records
// m_rcWindow in the nodes it places, and MoveSplitter reads those rectangles to turn a drag into
// new m_nLength values before it asks for another pass. Splitter bar windows are pooled and handed
// out afresh on each pass.
const int kSplitterSize = 4;
const int kMinPane = 24;
}

// Converts the docking area recorded by the last RepositionFrame, so a change made since then
// shows only after the next layout. Without a frame window the rectangle stays in client
// coordinates.
CRect CXTPDockingPaneManager::GetDockingRect() const
{
    CRect rc = m_rcDock;
    if (m_pSite && m_pSite->m_hWnd)
        m_pSite->ClientToScreen(&rc);
    return rc;
}

void CXTPDockingPaneManager::RecalcFrameLayout(BOOL bDelay)
{
    if (!m_pSite || !m_pSite->m_hWnd)
        return;
    if (bDelay)
    {
        // Requests made before the posted message arrives collapse into one layout. The flag takes
        // PostMessage's result, so a failed post leaves it clear and the next request tries again.
        if (!m_bLayoutPosted)
            m_bLayoutPosted = m_pSite->PostMessage(WM_XTP_DOCKING_LAYOUT);
        return;
    }
    m_pSite->RecalcLayout();
}

BOOL CXTPDockingPaneManager::OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message)
    {
    case WM_XTP_DOCKING_LAYOUT:
        // Cleared before the layout runs, so that a delayed request made during it posts a new
        // message instead of being swallowed.
        m_bLayoutPosted = FALSE;
        RecalcFrameLayout();
        *pResult = 0;
        return TRUE;
    case WM_IDLEUPDATECMDUI:
    {
        UpdateActiveGroup();
        // A group that slid out without the focus stays out: it goes back only once an idle pass
        // has seen the focus in it and a later pass finds the focus gone.
        if (CXTPDockingPaneTabbedContainer* group = GetSlidOutGroup())
        {
            // Slid out and left by the focus: back to the edge.
            if (group->ContainsFocus())
                group->m_bSlideHadFocus = TRUE;
            else if (group->m_bSlideHadFocus)
                SlideIn(group);
        }
        // Floating windows are not the frame's descendants: their bars update here.
        for (CXTPDockingPaneTabbedContainer* group : GetGroups())
            if (CXTPDockingPaneMiniWnd* mini = group->GetMiniWnd(); mini && mini->IsWindowVisible())
                AfxSendIdleUpdateToDescendants(mini->m_hWnd, wParam);
        return FALSE;
    }
    case WM_LOCALIZE_SELF:
        Localize();
        return FALSE;
    case WM_DESTROY:
        // The frame goes: its panes' windows go with it; nothing may lay out any more.
        for (CXTPDockingPaneTabbedContainer* group : GetGroups())
            group->m_pMiniWnd.reset();
        return FALSE;
    default:
        return FALSE;
    }
}

// On entry rcClient is the room offered to the panes and documents; on return it is what the
// documents keep. Without a frame window or client container it is left unchanged.
void CXTPDockingPaneManager::RepositionFrame(CRect& rcClient)
{
    if (!m_pSite || !m_pSite->m_hWnd || !m_pClient)
        return;
    const BOOL nested = m_bInLayout;
    // The previous value is restored at the end, so a layout that starts inside another one does
    // not clear the flag for the outer one.
    m_bInLayout = TRUE;
    CRect rc = rcClient;

    // The collapsed tabs take the outer edges: left and right first, the top and bottom
    // between them.
    const XTPDockingPaneDirection order[] = {xtpPaneDockLeft, xtpPaneDockRight, xtpPaneDockTop, xtpPaneDockBottom};
    for (XTPDockingPaneDirection side : order)
    {
        CXTPDockingPaneAutoHidePanel* panel = m_panels[side].get();
        if (!panel || !panel->m_hWnd)
            continue;
        panel->Refresh(CXTPDockingPaneAutoHidePanel::RefreshRepaint::kOnlyIfMoved);
        // A strip gets at most a third of the smaller side of what is still free: with 900 x 600
        // left, no more than 200 pixels. As rc shrinks with each strip, later ones are measured
        // against less room.
        const int thickness = std::min(panel->GetThickness(), std::max(0, std::min(rc.Width(), rc.Height()) / 3));
        if (thickness <= 0)
        {
            panel->ShowWindow(SW_HIDE);
            continue;
        }
        CRect place = rc;
        switch (side)
        {
        case xtpPaneDockLeft: place.right = place.left + thickness; rc.left += thickness; break;
        case xtpPaneDockRight: place.left = place.right - thickness; rc.right -= thickness; break;
        case xtpPaneDockTop: place.bottom = place.top + thickness; rc.top += thickness; break;
        case xtpPaneDockBottom: place.top = place.bottom - thickness; rc.bottom -= thickness; break;
        }
        panel->SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    m_rcDock = rc;

    std::vector<CWnd*> shown;
    m_nSplittersUsed = 0;
    // Starting value for the documents; LayoutNode replaces it when it reaches the client
    // container.
    m_rcClient = rc;
    LayoutNode(m_pRoot, rc, shown);
    // Bars left over from an earlier pass are kept for reuse, but hidden and detached from their
    // splitter container, so they no longer refer to a container that may since have gone.
    for (size_t i = m_nSplittersUsed; i < m_splitterWnds.size(); ++i)
        if (m_splitterWnds[i]->m_hWnd)
        {
            m_splitterWnds[i]->ShowWindow(SW_HIDE);
            m_splitterWnds[i]->SetBar(nullptr, 0);
        }
    for (CXTPDockingPaneTabbedContainer* group : GetGroups())
    {
        // Floating groups live in their own windows and take no part in the frame's area.
        if (group->m_state == xtpPaneStateFloating)
            continue;
        // The slid-out group is not part of the tree pass and so is missing from shown; without
        // the second test it would be hidden here just before it is placed.
        const BOOL visible = std::find(shown.begin(), shown.end(), group) != shown.end() || group->IsSlidOut();
        if (!visible && group->IsWindowVisible())
        {
            // The focus moves away first, since hiding the window would otherwise leave it in a
            // group nobody can see.
            if (group->ContainsFocus())
                FocusActiveView();
            group->ShowWindow(SW_HIDE);
        }
    }
    // Placed after the tree and over it, so sliding a group out does not shrink the documents.
    PlaceSlidOutGroup(m_rcDock);
    rcClient = m_rcClient;
    m_bInLayout = nested;
    // Asking the program for windows may run its code and cause further layouts, so only the
    // outermost pass does it, once all rectangles are settled.
    if (!nested)
        EnsurePaneWindows();
}

// Gives the node the rectangle rc and recurses into splitter containers. Windows placed on the way
// are added to shown, which RepositionFrame uses to decide which groups to hide.
void CXTPDockingPaneManager::LayoutNode(CXTPDockingPaneBase* pNode, const CRect& rc, std::vector<CWnd*>& shown)
{
    pNode->m_rcWindow = rc;
    if (pNode->GetType() == xtpPaneTypeClientPane)
    {
        m_rcClient = rc;
        return;
    }
    if (pNode->GetType() == xtpPaneTypeTabbedContainer)
    {
        auto* group = static_cast<CXTPDockingPaneTabbedContainer*>(pNode);
        if (!group->IsVisibleInLayout())
            return;
        group->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        group->UpdatePaneWindows();
        shown.push_back(group);
        return;
    }
    auto* splitter = static_cast<CXTPDockingPaneSplitterContainer*>(pNode);
    std::vector<CXTPDockingPaneBase*> visible;
    for (CXTPDockingPaneBase* child : splitter->m_children)
        if (IsVisibleInLayout(child))
            visible.push_back(child);
    if (visible.empty())
        return;
    const BOOL horiz = splitter->m_bHoriz;
    const int count = static_cast<int>(visible.size());
    // Lengths are shared out after the bars are taken off: three visible children in 1000 pixels
    // have two bars, which leaves 992.
    const int total = std::max(0, (horiz ? rc.Width() : rc.Height()) - kSplitterSize * (count - 1));
    std::vector<int> lengths(visible.size(), 0);
    // Finds the child that is the client container or holds it deeper down. At most one can, and
    // it decides between fixed lengths and proportional shares.
    auto clientAt = std::find_if(visible.begin(), visible.end(), [&](CXTPDockingPaneBase* n) { return ContainsClient(n); });
    if (clientAt != visible.end())
    {
        // The panes keep their lengths; the documents take the rest, and always keep some room.
        CDpiScaler scaler(m_pSite->m_hWnd);
        const int minClient = std::min(total, std::max(scaler.Scale(80, FALSE), total / 5));
        const int minPane = scaler.Scale(kMinPane, FALSE);
        long long fixed = 0;
        for (int i = 0; i < count; ++i)
            if (visible[i] != *clientAt)
            {
                if (visible[i]->GetType() == xtpPaneTypeTabbedContainer)
                    static_cast<CXTPDockingPaneTabbedContainer*>(visible[i])
                        ->TakeFirstLength(horiz ? m_rcDock.Width() : m_rcDock.Height());
                lengths[i] = std::max(minPane, visible[i]->m_nLength);
                fixed += lengths[i];
            }
        const long long room = std::max(0, total - minClient);
        // Too little room squeezes the panes in proportion. With total 992 at 96 DPI, minClient is
        // 198 and room 794; two panes of 500 become 397 each and the documents get 198. Only the
        // local lengths shrink: m_nLength stays, so the panes regain their size when the frame
        // grows.
        if (fixed > room && fixed > 0)
            for (int i = 0; i < count; ++i)
                if (visible[i] != *clientAt)
                    lengths[i] = static_cast<int>(lengths[i] * room / fixed);
        int used = 0;
        for (int length : lengths)
            used += length;
        lengths[clientAt - visible.begin()] = std::max(0, total - used);
    }
    else
    {
        // Without the documents in this branch, m_nLength serves as a weight: lengths 100 and 200
        // in a total of 600 give 200 and 400. Counting at least 1 for each child keeps the divisor
        // above zero.
        long long weights = 0;
        for (CXTPDockingPaneBase* child : visible)
            weights += std::max(1, child->m_nLength);
        int used = 0;
        for (int i = 0; i < count; ++i)
        {
            // The last child takes the remainder, so rounding leaves no gap: three equal weights
            // in 100 pixels give 33, 33 and 34.
            lengths[i] = i + 1 == count ? total - used
                                        : static_cast<int>(total * std::max(1, visible[i]->m_nLength) / weights);
            used += lengths[i];
        }
    }
    int pos = horiz ? rc.left : rc.top;
    for (int i = 0; i < count; ++i)
    {
        CRect part = horiz ? CRect(pos, rc.top, pos + lengths[i], rc.bottom) : CRect(rc.left, pos, rc.right, pos + lengths[i]);
        LayoutNode(visible[i], part, shown);
        pos += lengths[i];
        if (i + 1 < count)
        {
            CRect bar = horiz ? CRect(pos, rc.top, pos + kSplitterSize, rc.bottom)
                              : CRect(rc.left, pos, rc.right, pos + kSplitterSize);
            // The bar needs the position among all children, hidden ones included, because
            // MoveSplitter indexes m_children and not the visible list.
            auto index = std::find(splitter->m_children.begin(), splitter->m_children.end(), visible[i]) -
                         splitter->m_children.begin();
            PlaceSplitterBar(splitter, static_cast<int>(index), bar, shown);
            pos += kSplitterSize;
        }
    }
}

void CXTPDockingPaneManager::PlaceSplitterBar(CXTPDockingPaneSplitterContainer* pSplitter, int nIndex, const CRect& rc,
                                              std::vector<CWnd*>& shown)
{
    // The pool grows only when every bar is in use. If a window cannot be created, the gap stays
    // empty and no bar is counted as used.
    if (m_nSplittersUsed == m_splitterWnds.size())
    {
        auto bar = std::make_unique<CXTPDockingPaneSplitterWnd>(this);
        if (!bar->CreateSplitter(m_pSite))
            return;
        m_splitterWnds.push_back(std::move(bar));
    }
    CXTPDockingPaneSplitterWnd* bar = m_splitterWnds[m_nSplittersUsed++].get();
    bar->SetBar(pSplitter, nIndex);
    bar->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    shown.push_back(bar);
}

void CXTPDockingPaneManager::PlaceSlidOutGroup(const CRect& rcDock)
{
    CXTPDockingPaneTabbedContainer* group = GetSlidOutGroup();
    if (!group)
        return;
    const BOOL horiz = group->m_side == xtpPaneDockLeft || group->m_side == xtpPaneDockRight;
    const int room = horiz ? rcDock.Width() : rcDock.Height();
    group->TakeFirstLength(room);
    // Leaves 40 pixels of the docking area uncovered where possible, but does not go below 72 or
    // the whole room if that is smaller. In a room of 600, a length of 900 becomes 560; in a room
    // of 100, a length of 300 becomes 72.
    const int length = std::max(std::min(group->m_nLength, room - 40), std::min(room, kMinPane * 3));
    CRect rc = rcDock;
    switch (group->m_side)
    {
    case xtpPaneDockLeft: rc.right = rc.left + length; break;
    case xtpPaneDockRight: rc.left = rc.right - length; break;
    case xtpPaneDockTop: rc.bottom = rc.top + length; break;
    case xtpPaneDockBottom: rc.top = rc.bottom - length; break;
    }
    group->m_rcWindow = rc;
    group->SetWindowPos(&wndTop, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    group->UpdatePaneWindows();
}

void CXTPDockingPaneManager::MoveSplitter(CXTPDockingPaneSplitterContainer* pSplitter, int nIndex, int nPos)
{
    if (!pSplitter || nIndex < 0 || nIndex >= static_cast<int>(pSplitter->m_children.size()))
        return;
    CXTPDockingPaneBase* before = pSplitter->m_children[nIndex];
    CXTPDockingPaneBase* after = nullptr;
    // Hidden siblings have no current rectangle, so the bar trades length with the next visible
    // child.
    for (size_t i = nIndex + 1; i < pSplitter->m_children.size() && !after; ++i)
        if (IsVisibleInLayout(pSplitter->m_children[i]))
            after = pSplitter->m_children[i];
    if (!after)
        return;
    const BOOL horiz = pSplitter->m_bHoriz;
    const CRect a = before->m_rcWindow, b = after->m_rcWindow;
    const int aLength = horiz ? a.Width() : a.Height();
    const int bLength = horiz ? b.Width() : b.Height();
    const int start = horiz ? a.left : a.top;
    CDpiScaler scaler(m_pSite->m_hWnd);
    const int minPane = scaler.Scale(kMinPane, FALSE);
    // How far the bar travels, positive towards the later child. With the first child at 0 and 200
    // long, the second 300 long and a minimum of 24, nPos 250 gives 50 within the range -176 to
    // 276, so the two become 250 and 250.
    const int delta = std::clamp(nPos - (start + aLength), minPane - aLength, bLength - minPane);
    if (delta == 0)
        return;
    // The user's lengths from now on.
    for (CXTPDockingPaneBase* node : {before, after})
        if (node->GetType() == xtpPaneTypeTabbedContainer)
            static_cast<CXTPDockingPaneTabbedContainer*>(node)->m_nFirstMinLength = 0;
    if (ContainsClient(pSplitter))
    {
        // Only the panes' lengths are kept: the documents take what is left.
        if (ContainsClient(before))
            after->m_nLength = bLength - delta;
        else if (ContainsClient(after))
            before->m_nLength = aLength + delta;
        else
        {
            before->m_nLength = aLength + delta;
            after->m_nLength = bLength - delta;
        }
    }
    else
    {
        // Weights: every visible child keeps its present share, the two beside the bar trade.
        for (CXTPDockingPaneBase* child : pSplitter->m_children)
            if (IsVisibleInLayout(child))
                child->m_nLength = horiz ? child->m_rcWindow.Width() : child->m_rcWindow.Height();
        // Replaces what the loop stored for these two. Their sum is unchanged, so the other
        // children keep their share of the weights.
        before->m_nLength = aLength + delta;
        after->m_nLength = bLength - delta;
    }
    RecalcFrameLayout();
}
