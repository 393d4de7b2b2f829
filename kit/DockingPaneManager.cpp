// The docking-pane manager's tree and the operations on panes and groups. The frame layout
// is in DockingPaneManagerLayout.cpp.
#include "kit/DockingPaneManager.h"

#include "kit/DockingPaneLayout.h"
#include "kit/DockingPaneTabbedContainer.h"
#include "kit/DockingPaneWindows.h"
#include "kit/KitMessages.h"
#include "kit/ScreenFit.h"

#include "core/LangManager.h"

#include "framework/win/FrameWnd.h"

#include <algorithm>

namespace
{
// The answer is compared with a splitter's m_bHoriz. TRUE means the children stand side by side
// and their lengths are widths; FALSE means they are stacked and their lengths are heights.
BOOL IsHorizSide(XTPDockingPaneDirection side)
{
    return side == xtpPaneDockLeft || side == xtpPaneDockRight;
}

// A node on a leading side goes before its neighbour in the children list, and on the other two
// sides after it.
BOOL IsLeadingSide(XTPDockingPaneDirection side)
{
    return side == xtpPaneDockLeft || side == xtpPaneDockTop;
}
}

CXTPDockingPaneManager::CXTPDockingPaneManager()
{
    m_icons.SetMaskColor(RGB(255, 0, 255));
}

CXTPDockingPaneManager::~CXTPDockingPaneManager()
{
    // The hosted windows stay the program's: only the manager's own windows go.
    if (m_pSite && m_pSite->m_hWnd)
        for (auto& pane : m_panes)
            pane->Detach();
    m_panes.clear();
    m_nodes.clear();
    m_splitterWnds.clear();
    for (auto& panel : m_panels)
        panel.reset();
    RemoveFrameHook();
}

// Asking again for the same frame succeeds at once and creates nothing. The other operations need
// this call first: new groups are created as children of m_pSite, and the tree starts from the
// client container made here.
BOOL CXTPDockingPaneManager::InstallDockingPanes(CFrameWnd* pSite)
{
    if (!pSite || !pSite->m_hWnd)
        return FALSE;
    if (m_pSite == pSite)
        return TRUE;
    m_pSite = pSite;
    if (!m_pClient)
    {
        // The client container has its own owner and is never in m_nodes, so clearing the nodes
        // leaves it alive. With no panes it is the whole tree.
        m_pClientOwned = std::make_unique<CXTPDockingPaneClientContainer>(this);
        m_pClient = m_pClientOwned.get();
        m_pRoot = m_pClient;
    }
    for (int side = 0; side < 4; ++side)
    {
        // The array index is the direction's value, which GetAutoHidePanel relies on when it looks
        // a panel up by side.
        m_panels[side] = std::make_unique<CXTPDockingPaneAutoHidePanel>(this, static_cast<XTPDockingPaneDirection>(side));
        if (!m_panels[side]->CreatePanel(pSite))
            return FALSE;
    }
    return InstallFrameHook(pSite);
}

// --- nodes

CXTPDockingPaneTabbedContainer* CXTPDockingPaneManager::NewGroup()
{
    // The new group is owned by m_nodes but has no place in the tree yet; the caller links it with
    // one of the Insert methods. Null means its window could not be created, and nothing is kept.
    auto group = std::make_unique<CXTPDockingPaneTabbedContainer>(this);
    if (!group->CreateContainer(m_pSite))
        return nullptr;
    CXTPDockingPaneTabbedContainer* result = group.get();
    m_nodes.push_back(std::move(group));
    return result;
}

CXTPDockingPaneSplitterContainer* CXTPDockingPaneManager::NewSplitter(BOOL bHoriz)
{
    // A splitter gets no window here and starts with no children. The caller fills m_children and
    // sets the parent pointer of each child, and the two must agree.
    auto splitter = std::make_unique<CXTPDockingPaneSplitterContainer>(this, bHoriz);
    CXTPDockingPaneSplitterContainer* result = splitter.get();
    m_nodes.push_back(std::move(splitter));
    return result;
}

// Frees the node but does not unlink it: a parent would still list it, so callers take it out of
// the tree first. References held by the active group and the splitter bars are dropped before the
// memory goes.
void CXTPDockingPaneManager::DeleteNode(CXTPDockingPaneBase* pNode)
{
    if (m_pActiveGroup == pNode)
        m_pActiveGroup = nullptr;
    // Bars naming the container are reused with other containers at the next layout.
    for (auto& bar : m_splitterWnds)
        if (bar->GetSplitter() == pNode)
            bar->SetBar(nullptr, 0);
    auto it = std::find_if(m_nodes.begin(), m_nodes.end(), [&](const auto& node) { return node.get() == pNode; });
    if (it != m_nodes.end())
        m_nodes.erase(it);
}

// The list is a copy, so m_nodes may change while a caller walks it, but the pointers do not own
// the groups. Floating and collapsed groups are included, as are groups not linked into the tree.
std::vector<CXTPDockingPaneTabbedContainer*> CXTPDockingPaneManager::GetGroups() const
{
    std::vector<CXTPDockingPaneTabbedContainer*> groups;
    for (const auto& node : m_nodes)
        if (node->GetType() == xtpPaneTypeTabbedContainer)
            groups.push_back(static_cast<CXTPDockingPaneTabbedContainer*>(node.get()));
    return groups;
}

// Puts pNew in the exact slot of pOld, so the order of the siblings is kept. Lengths are left to
// the caller, and pOld ends with no parent. An old node without a parent is taken to be the root.
void CXTPDockingPaneManager::ReplaceInParent(CXTPDockingPaneBase* pOld, CXTPDockingPaneBase* pNew)
{
    auto* parent = static_cast<CXTPDockingPaneSplitterContainer*>(pOld->m_pParentContainer);
    pNew->m_pParentContainer = parent;
    pOld->m_pParentContainer = nullptr;
    if (!parent)
    {
        m_pRoot = pNew;
        return;
    }
    std::replace(parent->m_children.begin(), parent->m_children.end(), pOld, pNew);
}

// Adds the node at the outer edge of the whole tree. A root splitter of the right direction just
// gets one more child; otherwise a new root is wrapped around the old one. With a horizontal root
// [A, client], docking B at the top gives a vertical root [B, [A, client]].
void CXTPDockingPaneManager::InsertAtFrameSide(CXTPDockingPaneBase* pNode, XTPDockingPaneDirection side)
{
    const BOOL horiz = IsHorizSide(side);
    auto* root = m_pRoot->GetType() == xtpPaneTypeSplitterContainer
                     ? static_cast<CXTPDockingPaneSplitterContainer*>(m_pRoot)
                     : nullptr;
    if (!root || root->m_bHoriz != horiz)
    {
        CXTPDockingPaneBase* old = m_pRoot;
        root = NewSplitter(horiz);
        root->m_children.push_back(old);
        old->m_pParentContainer = root;
        m_pRoot = root;
    }
    auto& children = root->m_children;
    children.insert(IsLeadingSide(side) ? children.begin() : children.end(), pNode);
    pNode->m_pParentContainer = root;
}

// The root has no parent to insert into, so being beside it means being at the frame's side. Any
// other neighbour must already be linked into the tree, because its parent is used without a test.
void CXTPDockingPaneManager::InsertBeside(CXTPDockingPaneBase* pNode, CXTPDockingPaneBase* pNeighbour,
                                          XTPDockingPaneDirection side)
{
    if (!pNeighbour || pNeighbour == m_pRoot)
    {
        InsertAtFrameSide(pNode, side);
        return;
    }
    const BOOL horiz = IsHorizSide(side);
    auto* parent = static_cast<CXTPDockingPaneSplitterContainer*>(pNeighbour->m_pParentContainer);
    // The directions agree, so no new level is needed. In a horizontal [A, client], adding B to
    // the right of A, or to the left of client, gives [A, B, client] either way.
    if (parent->m_bHoriz == horiz)
    {
        auto& children = parent->m_children;
        auto at = std::find(children.begin(), children.end(), pNeighbour);
        children.insert(IsLeadingSide(side) ? at : at + 1, pNode);
        pNode->m_pParentContainer = parent;
        return;
    }
    // The neighbour's place becomes a container of the two in the new direction.
    CXTPDockingPaneSplitterContainer* split = NewSplitter(horiz);
    // The new splitter inherits the length along the outer direction, and the neighbour's own
    // length is measured again along the new one. A neighbour 200 wide and 600 high in a
    // horizontal parent, split by docking below it, leaves the splitter at 200 and the neighbour
    // at 600. One that has no extent yet takes the new node's length, at least 100.
    split->m_nLength = pNeighbour->m_nLength;
    ReplaceInParent(pNeighbour, split);
    const CRect& rc = pNeighbour->m_rcWindow;
    int extent = horiz ? rc.Width() : rc.Height();
    pNeighbour->m_nLength = extent > 0 ? extent : std::max(pNode->m_nLength, 100);
    if (IsLeadingSide(side))
        split->m_children = {pNode, pNeighbour};
    else
        split->m_children = {pNeighbour, pNode};
    // These parent pointers are set last because ReplaceInParent clears the neighbour's.
    pNode->m_pParentContainer = split;
    pNeighbour->m_pParentContainer = split;
}

// Unlinks a node without freeing it; m_nodes still owns it and it can be inserted again. The
// splitters above it may be freed, so pointers to them must not be kept across this call. A node
// with no parent is left as it is.
void CXTPDockingPaneManager::RemoveFromTree(CXTPDockingPaneBase* pNode)
{
    auto* parent = static_cast<CXTPDockingPaneSplitterContainer*>(pNode->m_pParentContainer);
    if (!parent)
        return;
    auto& children = parent->m_children;
    children.erase(std::remove(children.begin(), children.end(), pNode), children.end());
    pNode->m_pParentContainer = nullptr;
    if (children.size() == 1)
    {
        // A container of one is no container: its child takes its place.
        CXTPDockingPaneBase* only = children.front();
        // The child now fills the splitter's place, so it needs the length measured in the outer
        // direction. From a root [A, client], removing A makes client the root and the splitter is
        // deleted.
        only->m_nLength = parent->m_nLength;
        ReplaceInParent(parent, only);
        parent->m_children.clear();
        DeleteNode(parent);
    }
    else if (children.empty())
    {
        // A splitter left with nothing is itself unlinked first, which may collapse the level
        // above in the same way.
        RemoveFromTree(parent);
        DeleteNode(parent);
    }
}

// Climbs from the client container instead of searching below pNode, so the cost is the depth of
// the client. The client container counts as containing itself.
BOOL CXTPDockingPaneManager::ContainsClient(CXTPDockingPaneBase* pNode) const
{
    for (CXTPDockingPaneBase* node = m_pClient; node; node = node->m_pParentContainer)
        if (node == pNode)
            return TRUE;
    return FALSE;
}

// In a horizontal [A, [client, B]] whose inner splitter is vertical, B meets the client in the
// inner splitter and comes after it, giving bottom; A meets it in the outer one and comes before
// it, giving left. A node outside the tree gives left.
XTPDockingPaneDirection CXTPDockingPaneManager::SideOf(CXTPDockingPaneBase* pNode) const
{
    // The first container up the tree that also holds the documents tells the side.
    for (CXTPDockingPaneBase* node = pNode; node && node->m_pParentContainer; node = node->m_pParentContainer)
    {
        auto* parent = static_cast<CXTPDockingPaneSplitterContainer*>(node->m_pParentContainer);
        if (!ContainsClient(parent))
            continue;
        const auto& children = parent->m_children;
        auto self = std::find(children.begin(), children.end(), node);
        auto client = std::find_if(children.begin(), children.end(),
                                   [&](CXTPDockingPaneBase* child) { return ContainsClient(child); });
        const BOOL before = self < client;
        if (parent->m_bHoriz)
            return before ? xtpPaneDockLeft : xtpPaneDockRight;
        return before ? xtpPaneDockTop : xtpPaneDockBottom;
    }
    return xtpPaneDockLeft;
}

BOOL CXTPDockingPaneManager::IsVisibleInLayout(CXTPDockingPaneBase* pNode) const
{
    switch (pNode->GetType())
    {
    case xtpPaneTypeClientPane:
        return TRUE;
    case xtpPaneTypeTabbedContainer:
        return static_cast<CXTPDockingPaneTabbedContainer*>(pNode)->IsVisibleInLayout();
    case xtpPaneTypeSplitterContainer:
        // One visible descendant is enough to give a splitter room; with none it takes no part in
        // the layout, though it stays in the tree.
        for (CXTPDockingPaneBase* child : static_cast<CXTPDockingPaneSplitterContainer*>(pNode)->m_children)
            if (IsVisibleInLayout(child))
                return TRUE;
        return FALSE;
    default:
        return FALSE;
    }
}

// --- panes and groups

CXTPDockingPane* CXTPDockingPaneManager::FindPane(int nID) const
{
    for (const auto& pane : m_panes)
        if (pane->GetID() == nID)
            return pane.get();
    return nullptr;
}

std::vector<CXTPDockingPane*> CXTPDockingPaneManager::GetPaneList() const
{
    std::vector<CXTPDockingPane*> panes;
    for (const auto& pane : m_panes)
        panes.push_back(pane.get());
    return panes;
}

BOOL CXTPDockingPaneManager::IsPaneClosed(int nID) const
{
    // An id without a pane counts as closed here, while IsPaneHidden and IsPaneSelected answer
    // FALSE for it.
    CXTPDockingPane* pane = FindPane(nID);
    return !pane || pane->IsClosed();
}

BOOL CXTPDockingPaneManager::IsPaneHidden(int nID) const
{
    CXTPDockingPane* pane = FindPane(nID);
    return pane && pane->IsHidden();
}

BOOL CXTPDockingPaneManager::IsPaneSelected(int nID) const
{
    CXTPDockingPane* pane = FindPane(nID);
    return pane && pane->IsSelected();
}

// Known ids are a record apart from the panes: ClearAll can destroy the panes and keep the ids, so
// a layout naming them is still accepted afterwards.
BOOL CXTPDockingPaneManager::IsKnownPaneId(int nID) const
{
    return std::find(m_knownIds.begin(), m_knownIds.end(), nID) != m_knownIds.end();
}

void CXTPDockingPaneManager::AddKnownPaneId(int nID)
{
    if (!IsKnownPaneId(nID))
        m_knownIds.push_back(nID);
}

// There is one at most, because SlideOut slides any other group in before it opens its own.
CXTPDockingPaneTabbedContainer* CXTPDockingPaneManager::GetSlidOutGroup() const
{
    for (CXTPDockingPaneTabbedContainer* group : GetGroups())
        if (group->IsSlidOut())
            return group;
    return nullptr;
}

CXTPDockingPaneAutoHidePanel* CXTPDockingPaneManager::GetAutoHidePanel(XTPDockingPaneDirection side) const
{
    return side >= 0 && side < 4 ? m_panels[side].get() : nullptr;
}

// An id that already has a pane returns that pane where it is, and the rectangle, direction and
// neighbour are ignored. Otherwise the pane starts in a group of its own.
CXTPDockingPane* CXTPDockingPaneManager::CreatePane(UINT nID, CRect rc, XTPDockingPaneDirection direction,
                                                    CXTPDockingPaneBase* pNeighbour)
{
    if (!m_pSite)
        return nullptr;
    if (CXTPDockingPane* existing = FindPane(static_cast<int>(nID)))
        return existing;
    // The group is made before the pane, so a failure here leaves no pane and no known id behind.
    CXTPDockingPaneTabbedContainer* group = NewGroup();
    if (!group)
        return nullptr;
    m_panes.push_back(std::make_unique<CXTPDockingPane>(this, static_cast<int>(nID)));
    CXTPDockingPane* pane = m_panes.back().get();
    AddKnownPaneId(pane->GetID());
    MovePaneToGroup(pane, group);
    rc.NormalizeRect();
    // Just one dimension of the rectangle matters: a 200 by 300 rectangle gives a length of 200 at
    // the left or right and 300 at the top or bottom. The least is 20.
    group->m_nLength = std::max(IsHorizSide(direction) ? rc.Width() : rc.Height(), 20);
    CXTPDockingPaneBase* neighbour = pNeighbour;
    // A pane is not a node of the splitter tree, so its group stands for it.
    if (neighbour && neighbour->GetType() == xtpPaneTypeDockingPane)
        neighbour = neighbour->m_pParentContainer;
    // A floating or collapsed group takes no docked space to sit beside, so the new group goes to
    // the frame's side instead.
    if (neighbour && neighbour->GetType() == xtpPaneTypeTabbedContainer &&
        static_cast<CXTPDockingPaneTabbedContainer*>(neighbour)->GetState() != xtpPaneStateDocked)
        neighbour = nullptr;
    InsertBeside(group, neighbour, direction);
    RecalcFrameLayout(TRUE);
    return pane;
}

// Moves the pane, its selection and its hosted window. The old group is deleted if this was its
// last pane, so callers must not use it afterwards. A pane already in the group is not reordered,
// even when an index is given.
void CXTPDockingPaneManager::MovePaneToGroup(CXTPDockingPane* pPane, CXTPDockingPaneTabbedContainer* pGroup,
                                             int nIndex)
{
    auto* old = pPane->GetParentContainer();
    if (old == pGroup)
        return;
    if (old)
    {
        auto& panes = old->m_panes;
        panes.erase(std::remove(panes.begin(), panes.end(), pPane), panes.end());
        // The selection passes to the first open pane, or to the first closed one if none is open,
        // so it is null only when the group is empty.
        if (old->m_pSelected == pPane)
        {
            old->m_pSelected = nullptr;
            for (CXTPDockingPane* other : panes)
                if (!other->IsClosed())
                {
                    old->m_pSelected = other;
                    break;
                }
            if (!old->m_pSelected && !panes.empty())
                old->m_pSelected = panes.front();
        }
        old->OnPanesChanged();
    }
    auto& panes = pGroup->m_panes;
    // A negative or too large index means the end. In a group of three panes, 3 also inserts at
    // the end and 4 appends.
    if (nIndex < 0 || nIndex > static_cast<int>(panes.size()))
        panes.push_back(pPane);
    else
        panes.insert(panes.begin() + nIndex, pPane);
    pPane->m_pParentContainer = pGroup;
    // An open selected pane keeps its place in front; the newcomer is selected only where there is
    // none. AttachTo changes the selection itself afterwards.
    if (!pGroup->m_pSelected || pGroup->m_pSelected->IsClosed())
        pGroup->m_pSelected = pPane;
    if (HWND child = pPane->GetChildHwnd())
    {
        ::ShowWindow(child, SW_HIDE);
        ::SetParent(child, pGroup->m_hWnd);
    }
    pGroup->OnPanesChanged();
    // This comes last because it may free the old group, which was still in use above.
    if (old)
        RemoveGroupIfEmpty(old);
}

void CXTPDockingPaneManager::RemoveGroupIfEmpty(CXTPDockingPaneTabbedContainer* pGroup)
{
    if (!pGroup->m_panes.empty())
        return;
    // The order matters: sliding in stops the timer, unlinking removes the tree's pointers, and
    // docking takes the group's window out of its floating window. Only then can the group be
    // freed.
    SlideIn(pGroup);
    RemoveFromTree(pGroup);
    if (pGroup->m_state == xtpPaneStateFloating)
        SetGroupState(pGroup, xtpPaneStateDocked);
    DeleteNode(pGroup);
}

// Turns a pane or group argument into the group to act on. With bSplitPane a pane sharing its
// group is first moved into a new one, so the caller moves that pane alone; a group passed in is
// taken whole either way. Other node types give null.
CXTPDockingPaneTabbedContainer* CXTPDockingPaneManager::GroupOf(CXTPDockingPaneBase* pPane, BOOL bSplitPane)
{
    if (!pPane)
        return nullptr;
    if (pPane->GetType() == xtpPaneTypeTabbedContainer)
        return static_cast<CXTPDockingPaneTabbedContainer*>(pPane);
    if (pPane->GetType() != xtpPaneTypeDockingPane)
        return nullptr;
    auto* pane = static_cast<CXTPDockingPane*>(pPane);
    CXTPDockingPaneTabbedContainer* group = pane->GetParentContainer();
    // A pane that is already alone needs no split, so a second call for the same pane returns the
    // same group. DockPane relies on this, as it resolves the group before DockBeside or
    // DockAtFrameSide does so again.
    if (!bSplitPane || !group || group->m_panes.size() == 1)
        return group;
    // The pane leaves its group for one of its own, placed beside the old one so that it has
    // somewhere to dock back to.
    CXTPDockingPaneTabbedContainer* alone = NewGroup();
    if (!alone)
        return group;
    alone->m_nLength = group->m_nLength;
    alone->m_nFirstMinLength = group->m_nFirstMinLength;
    alone->m_rcFloat = group->m_rcFloat;
    alone->m_side = group->m_side;
    // Floating cannot simply be copied, because the new group has no floating window. It starts
    // docked, and SetGroupState makes the window if the caller floats it.
    alone->m_state = group->m_state == xtpPaneStateFloating ? xtpPaneStateDocked : group->m_state;
    if (group->m_pParentContainer)
    {
        auto* parent = static_cast<CXTPDockingPaneSplitterContainer*>(group->m_pParentContainer);
        // The side follows the parent's own direction, so InsertBeside adds a plain sibling right
        // after the old group and makes no new splitter.
        InsertBeside(alone, group, parent->m_bHoriz ? xtpPaneDockRight : xtpPaneDockBottom);
    }
    else
        InsertAtFrameSide(alone, xtpPaneDockLeft);
    // The old group had at least two panes, so this move cannot empty and delete it.
    MovePaneToGroup(pane, alone);
    return alone;
}

// Changes the state and the window's parent but not the tree: a floating or collapsed group keeps
// its docked place and returns to it. The frame layout is not recalculated here, so callers do
// that.
void CXTPDockingPaneManager::SetGroupState(CXTPDockingPaneTabbedContainer* pGroup, XTPDockingPaneState state)
{
    if (pGroup->m_state == state)
        return;
    // Focus leaves and a slid-out group closes while the old state still holds, before the window
    // is hidden or given another parent.
    if (pGroup->ContainsFocus())
        FocusActiveView();
    SlideIn(pGroup);
    const XTPDockingPaneState old = pGroup->m_state;
    pGroup->m_state = state;
    if (old == xtpPaneStateFloating)
    {
        // Destroying a window destroys its children, so the group's window must go back to the
        // frame before the floating window is released.
        pGroup->ShowWindow(SW_HIDE);
        ::SetParent(pGroup->m_hWnd, m_pSite->m_hWnd);
        pGroup->m_pMiniWnd.reset();
    }
    if (state == xtpPaneStateFloating)
    {
        // The stored rectangle is used if it is at least 80 by 60. Failing that the group's
        // present window is used, and failing that a 240 by 300 box near the cursor. The last two
        // are shifted by 16: a cursor at 500, 400 gives left 476 and top 406 before the fit to the
        // work area.
        CRect rc = pGroup->m_rcFloat;
        if (rc.Width() < 80 || rc.Height() < 60)
        {
            CRect window;
            pGroup->GetWindowRect(&window);
            if (window.Width() < 80 || window.Height() < 60)
            {
                CPoint at;
                ::GetCursorPos(&at);
                window = CRect(at.x - 40, at.y - 10, at.x + 200, at.y + 290);
            }
            rc = window;
            rc.OffsetRect(16, 16);
        }
        XTPFitRectToWorkArea(rc);
        pGroup->m_rcFloat = rc;
        auto mini = std::make_unique<CXTPDockingPaneMiniWnd>(this, pGroup);
        if (mini->CreateMiniWnd(rc))
        {
            ::SetParent(pGroup->m_hWnd, mini->m_hWnd);
            pGroup->m_pMiniWnd = std::move(mini);
            CRect client;
            pGroup->m_pMiniWnd->GetClientRect(&client);
            pGroup->MoveWindow(&client);
            pGroup->ShowWindow(SW_SHOW);
            pGroup->m_pMiniWnd->UpdateTitle();
            // A group whose panes are all closed gets its floating window but keeps it hidden
            // until ShowPane opens one. Showing it does not take the activation.
            if (pGroup->GetOpenPaneCount() > 0)
                pGroup->m_pMiniWnd->ShowWindow(SW_SHOWNOACTIVATE);
        }
        else
            pGroup->m_state = old == xtpPaneStateFloating ? xtpPaneStateDocked : old;
    }
    // The side comes from the place kept in the tree, which works for a group that was floating
    // too. SlideOut and SlideIn use it to find the edge panel.
    if (state == xtpPaneStateAutoHide)
        pGroup->m_side = SideOf(pGroup);
    pGroup->OnPanesChanged();
}

void CXTPDockingPaneManager::AttachPane(CXTPDockingPaneBase* pPane, CXTPDockingPaneBase* pAttachTo)
{
    CXTPDockingPaneTabbedContainer* target = nullptr;
    if (pAttachTo && pAttachTo->GetType() == xtpPaneTypeDockingPane)
        target = static_cast<CXTPDockingPane*>(pAttachTo)->GetParentContainer();
    else if (pAttachTo && pAttachTo->GetType() == xtpPaneTypeTabbedContainer)
        target = static_cast<CXTPDockingPaneTabbedContainer*>(pAttachTo);
    if (!pPane || !target)
        return;
    AttachTo(pPane, target);
}

void CXTPDockingPaneManager::AttachTo(CXTPDockingPaneBase* pSource, CXTPDockingPaneTabbedContainer* pGroup)
{
    // A copy is needed because each move removes a pane from the source group's list, and the last
    // one deletes the source group. Attaching a group to itself moves nothing.
    std::vector<CXTPDockingPane*> moving;
    if (pSource->GetType() == xtpPaneTypeDockingPane)
        moving.push_back(static_cast<CXTPDockingPane*>(pSource));
    else if (pSource->GetType() == xtpPaneTypeTabbedContainer && pSource != pGroup)
        moving = static_cast<CXTPDockingPaneTabbedContainer*>(pSource)->m_panes;
    CXTPDockingPane* selected = nullptr;
    for (CXTPDockingPane* pane : moving)
    {
        if (pane->GetParentContainer() == pGroup)
            continue;
        // Focus is read before the move, which hides the pane's window.
        const BOOL focus = pane->HasFocus();
        MovePaneToGroup(pane, pGroup);
        if (focus)
            FocusActiveView();
        if (!pane->IsClosed() && !selected)
            selected = pane;
    }
    // The first open pane that moved comes to the front. If only closed panes moved, the target's
    // selection stays as it was.
    if (selected)
        pGroup->m_pSelected = selected;
    pGroup->OnPanesChanged();
    RecalcFrameLayout(TRUE);
}

// A single pane is split from its group first. A length of zero or less keeps the group's present
// one; a new length also resets m_nFirstMinLength.
void CXTPDockingPaneManager::DockAtFrameSide(CXTPDockingPaneBase* pSource, XTPDockingPaneDirection side, int nLength)
{
    CXTPDockingPaneTabbedContainer* group = GroupOf(pSource, TRUE);
    if (!group)
        return;
    RemoveFromTree(group);
    SetGroupState(group, xtpPaneStateDocked);
    if (nLength > 0)
    {
        group->m_nLength = nLength;
        group->m_nFirstMinLength = 0;
    }
    InsertAtFrameSide(group, side);
    RecalcFrameLayout();
}

// The neighbour must not be null. A group dropped beside itself does nothing, but a pane dropped
// beside the group it shares is split off first and so can be docked there.
void CXTPDockingPaneManager::DockBeside(CXTPDockingPaneBase* pSource, CXTPDockingPaneBase* pNeighbour,
                                        XTPDockingPaneDirection side, int nLength)
{
    CXTPDockingPaneTabbedContainer* group = GroupOf(pSource, TRUE);
    if (!group || group == pNeighbour)
        return;
    RemoveFromTree(group);
    SetGroupState(group, xtpPaneStateDocked);
    if (nLength > 0)
    {
        group->m_nLength = nLength;
        group->m_nFirstMinLength = 0;
    }
    // The neighbour may have been the container the group just left.
    BOOL inTree = pNeighbour == m_pRoot || pNeighbour->m_pParentContainer != nullptr;
    InsertBeside(group, inTree ? pNeighbour : nullptr, side);
    RecalcFrameLayout();
}

void CXTPDockingPaneManager::DockPane(CXTPDockingPaneBase* pPane, XTPDockingPaneDirection direction,
                                      CXTPDockingPaneBase* pNeighbour)
{
    // The neighbour is resolved before GroupOf splits the pane off, so naming a pane of the same
    // group means the old group and not the new one.
    CXTPDockingPaneBase* neighbour = pNeighbour;
    if (neighbour && neighbour->GetType() == xtpPaneTypeDockingPane)
        neighbour = neighbour->m_pParentContainer;
    CXTPDockingPaneTabbedContainer* group = GroupOf(pPane, TRUE);
    // Its extent in the new direction: a group moved from a side to the top keeps its height.
    int length = group ? group->m_nLength : 0;
    // A group just split off has not been laid out, so while its rectangle is empty it keeps the
    // length copied from its old group.
    if (group && !group->m_rcWindow.IsRectEmpty())
        length = IsHorizSide(direction) ? group->m_rcWindow.Width() : group->m_rcWindow.Height();
    if (neighbour)
        DockBeside(pPane, neighbour, direction, length);
    else
        DockAtFrameSide(pPane, direction, length);
}

void CXTPDockingPaneManager::FloatPane(CXTPDockingPaneBase* pPane, CRect rc)
{
    CXTPDockingPaneTabbedContainer* group = GroupOf(pPane, TRUE);
    if (!group)
        return;
    rc.NormalizeRect();
    // A group that already floats is just moved. One pane of a larger floating group does not come
    // this way: GroupOf gives it a docked group of its own, which is then floated below.
    if (group->m_state == xtpPaneStateFloating && group->m_pMiniWnd)
    {
        XTPFitRectToWorkArea(rc);
        group->m_rcFloat = rc;
        group->m_pMiniWnd->MoveWindow(&rc);
        return;
    }
    // An empty or very small rectangle is allowed here; SetGroupState replaces it with a usable
    // one.
    group->m_rcFloat = rc;
    SetGroupState(group, xtpPaneStateFloating);
    RecalcFrameLayout();
    EnsurePaneWindows();
}

void CXTPDockingPaneManager::ToggleDocking(CXTPDockingPaneBase* pPane)
{
    CXTPDockingPaneTabbedContainer* group = GroupOf(pPane, FALSE);
    if (!group)
        return;
    // Acts on the whole group. A collapsed group floats, like a docked one, and the next toggle
    // docks it in the place the tree kept for it.
    SetGroupState(group, group->m_state == xtpPaneStateFloating ? xtpPaneStateDocked : xtpPaneStateFloating);
    RecalcFrameLayout();
    EnsurePaneWindows();
}

void CXTPDockingPaneManager::ToggleAutoHide(CXTPDockingPaneBase* pPane)
{
    CXTPDockingPaneTabbedContainer* group = GroupOf(pPane, FALSE);
    if (!group)
        return;
    // A floating group collapses to the edge its docked place is nearest to.
    SetGroupState(group, group->m_state == xtpPaneStateAutoHide ? xtpPaneStateDocked : xtpPaneStateAutoHide);
    RecalcFrameLayout();
}

// A closed pane is not selected; ShowPane is the call that opens one.
void CXTPDockingPaneManager::SelectPane(CXTPDockingPane* pPane, BOOL bSetFocus)
{
    CXTPDockingPaneTabbedContainer* group = pPane ? pPane->GetParentContainer() : nullptr;
    if (!group || pPane->IsClosed())
        return;
    if (group->m_pSelected != pPane)
    {
        // If the focus was in the group, it follows to the newly selected pane even when the
        // caller did not ask, since the window that had it is no longer in front.
        const BOOL focus = group->ContainsFocus();
        group->m_pSelected = pPane;
        EnsurePaneWindows();
        group->OnPanesChanged();
        if (focus)
            bSetFocus = TRUE;
    }
    if (bSetFocus)
        pPane->SetFocus();
}

void CXTPDockingPaneManager::ShowPane(int nID, BOOL bSetFocus)
{
    ShowPane(FindPane(nID), bSetFocus);
}

void CXTPDockingPaneManager::ShowPane(CXTPDockingPane* pPane, BOOL bSetFocus)
{
    CXTPDockingPaneTabbedContainer* group = pPane ? pPane->GetParentContainer() : nullptr;
    if (!group)
        return;
    // Closing left the pane in its group, so clearing the flag brings it back to the same tab and
    // place.
    pPane->m_bClosed = FALSE;
    group->m_pSelected = pPane;
    if (group->m_state == xtpPaneStateAutoHide)
    {
        SlideOut(pPane, bSetFocus);
        return;
    }
    // The program attaches its window before the pane shows.
    EnsurePaneWindows();
    group->OnPanesChanged();
    if (group->m_state == xtpPaneStateFloating && group->m_pMiniWnd)
        group->m_pMiniWnd->ShowWindow(bSetFocus ? SW_SHOW : SW_SHOWNOACTIVATE);
    RecalcFrameLayout();
    // Focus waits until the window exists and the layout has placed it.
    if (bSetFocus)
        pPane->SetFocus();
}

void CXTPDockingPaneManager::HidePane(int nID)
{
    HidePane(FindPane(nID));
}

// Only slides a collapsed group back to its edge; the pane stays open. Docked and floating groups
// are not affected.
void CXTPDockingPaneManager::HidePane(CXTPDockingPaneBase* pPane)
{
    CXTPDockingPaneTabbedContainer* group = GroupOf(pPane, FALSE);
    if (group && group->IsSlidOut())
        SlideIn(group);
}

BOOL CXTPDockingPaneManager::ClosePane(int nID)
{
    return ClosePane(FindPane(nID));
}

// The owner is asked first and refuses with a nonzero answer, which gives FALSE. TRUE means the
// pane is closed, including when it was closed already.
BOOL CXTPDockingPaneManager::ClosePane(CXTPDockingPane* pPane)
{
    if (!pPane)
        return FALSE;
    if (pPane->IsClosed())
        return TRUE;
    if (NotifyOwner(XTP_DPN_CLOSEPANE, pPane) != 0)
        return FALSE;
    // The group is read after the notification, because the owner's handler may have moved or
    // closed the pane meanwhile.
    CXTPDockingPaneTabbedContainer* group = pPane->GetParentContainer();
    if (!group || pPane->IsClosed())
        return TRUE;
    const BOOL focus = group->ContainsFocus();
    pPane->m_bClosed = TRUE;
    // The hosted window is hidden and not detached, so showing the pane again does not need a new
    // one.
    if (HWND child = pPane->GetChildHwnd())
        ::ShowWindow(child, SW_HIDE);
    // The next open pane in tab order from the start takes over. With none open, the closed pane
    // stays selected.
    if (group->m_pSelected == pPane)
        for (CXTPDockingPane* other : group->m_panes)
            if (!other->IsClosed())
            {
                group->m_pSelected = other;
                break;
            }
    if (group->GetOpenPaneCount() == 0)
    {
        SlideIn(group);
        // The floating window is kept, hidden, and the group stays in the floating state for
        // ShowPane to use again.
        if (group->m_pMiniWnd)
            group->m_pMiniWnd->ShowWindow(SW_HIDE);
    }
    group->OnPanesChanged();
    if (focus)
        FocusActiveView();
    RecalcFrameLayout();
    EnsurePaneWindows();
    return TRUE;
}

void CXTPDockingPaneManager::CloseGroup(CXTPDockingPaneTabbedContainer* pGroup)
{
    // A copy, because the owner's handlers may change the group's list during the loop. Each pane
    // is asked about separately, so a refused one stays open while the others close.
    std::vector<CXTPDockingPane*> panes = pGroup->m_panes;
    for (CXTPDockingPane* pane : panes)
        if (FindPane(pane->GetID()) == pane && !pane->IsClosed())
            ClosePane(pane);
}

// Does nothing unless the group is collapsed. The pane is opened and selected as well, so ShowPane
// can hand over to this method entirely.
void CXTPDockingPaneManager::SlideOut(CXTPDockingPane* pPane, BOOL bSetFocus)
{
    CXTPDockingPaneTabbedContainer* group = pPane ? pPane->GetParentContainer() : nullptr;
    if (!group || group->m_state != xtpPaneStateAutoHide)
        return;
    if (CXTPDockingPaneTabbedContainer* other = GetSlidOutGroup(); other && other != group)
        SlideIn(other);
    pPane->m_bClosed = FALSE;
    group->m_pSelected = pPane;
    group->m_bSlidOut = TRUE;
    group->m_bSlideHadFocus = FALSE;
    group->m_nMouseAwayTicks = 0;
    EnsurePaneWindows();
    group->OnPanesChanged();
    // The group is placed within the dock area kept in m_rcDock, not by a new frame layout, so the
    // docked panes do not move.
    PlaceSlidOutGroup(m_rcDock);
    // The timer fires every 250 milliseconds while the group is out; SlideIn stops it.
    group->SetTimer(1, 250, nullptr);
    if (CXTPDockingPaneAutoHidePanel* panel = GetAutoHidePanel(group->m_side))
        panel->Refresh();
    if (bSetFocus)
    {
        pPane->SetFocus();
        // Asks where the focus really went, since setting it may not have succeeded.
        group->m_bSlideHadFocus = group->ContainsFocus();
    }
}

// A group that is not slid out is ignored, so callers need not check first.
void CXTPDockingPaneManager::SlideIn(CXTPDockingPaneTabbedContainer* pGroup)
{
    if (!pGroup || !pGroup->m_bSlidOut)
        return;
    // Read before hiding, because a hidden window cannot be relied on to keep the focus.
    const BOOL focus = pGroup->ContainsFocus();
    pGroup->m_bSlidOut = FALSE;
    pGroup->KillTimer(1);
    pGroup->ShowWindow(SW_HIDE);
    pGroup->UpdatePaneWindows();
    if (focus)
        FocusActiveView();
    if (CXTPDockingPaneAutoHidePanel* panel = GetAutoHidePanel(pGroup->m_side))
        panel->Refresh();
}

// Gives the focus to the active frame's view if it is visible, and otherwise to the frame itself,
// so it does not stay in a pane being hidden.
void CXTPDockingPaneManager::FocusActiveView()
{
    if (!m_pSite || !m_pSite->m_hWnd)
        return;
    CFrameWnd* active = m_pSite->GetActiveFrame();
    CWnd* view = active ? active->GetActiveViewWindow() : nullptr;
    if (view && view->m_hWnd && ::IsWindowVisible(view->m_hWnd))
        view->SetFocus();
    else
        m_pSite->SetFocus();
}

// The message is sent, not posted, so the owner's handler finishes before this returns and may
// call back into the manager. Without a frame the answer is 0, which ClosePane takes as consent.
LRESULT CXTPDockingPaneManager::NotifyOwner(int nCode, CXTPDockingPane* pPane)
{
    if (!m_pSite || !m_pSite->m_hWnd)
        return 0;
    return m_pSite->SendMessage(WM_PANE_NOTIFY, static_cast<WPARAM>(nCode), reinterpret_cast<LPARAM>(pPane));
}

void CXTPDockingPaneManager::EnsurePaneWindows()
{
    // The owner's handler may show or select panes, which leads back here. The flag turns such
    // nested calls away, so the owner is not asked again from inside its own answer.
    if (m_bEnsuring)
        return;
    m_bEnsuring = TRUE;
    // A copy: the program may make panes while it answers.
    std::vector<CXTPDockingPane*> panes = GetPaneList();
    for (CXTPDockingPane* pane : panes)
        if (FindPane(pane->GetID()) == pane && pane->IsDisplayed() && !pane->GetChildHwnd())
            NotifyOwner(XTP_DPN_SHOWWINDOW, pane);
    m_bEnsuring = FALSE;
    // Groups update after all the requests, so windows attached by the owner's answers are
    // included.
    for (CXTPDockingPaneTabbedContainer* group : GetGroups())
        group->UpdatePaneWindows();
}

void CXTPDockingPaneManager::UpdateActiveGroup()
{
    CXTPDockingPaneTabbedContainer* active = nullptr;
    for (CXTPDockingPaneTabbedContainer* group : GetGroups())
        if (group->ContainsFocus())
            active = group;
    if (active == m_pActiveGroup)
        return;
    // The old group is told before the new one, so two groups are not marked active together.
    // DeleteNode clears this pointer when the group is freed.
    if (m_pActiveGroup)
        m_pActiveGroup->SetActive(FALSE);
    m_pActiveGroup = active;
    if (active)
        active->SetActive(TRUE);
}

void CXTPDockingPaneManager::Localize()
{
    if (m_bLocalizing)
        return;
    m_bLocalizing = TRUE;
    // Titles are reloaded before the groups, floating windows and edge panels are refreshed, so
    // those find the new text.
    for (auto& pane : m_panes)
        pane->LoadTitle();
    for (CXTPDockingPaneTabbedContainer* group : GetGroups())
    {
        group->OnPanesChanged();
        if (CXTPDockingPaneMiniWnd* mini = group->GetMiniWnd())
        {
            mini->UpdateTitle();
            // Floating windows are not the frame's children: the language reaches the panes'
            // windows in them from here.
            if (g_pLangManager && mini->m_hWnd)
                g_pLangManager->GetCurrentPack().LocalizeChildWindows(mini);
        }
    }
    for (auto& panel : m_panels)
        if (panel)
            panel->Refresh();
    m_bLocalizing = FALSE;
}

BOOL CXTPDockingPaneManager::SetIcons(UINT nIDBitmap, const int* pIDs, int nCount, COLORREF clrMask)
{
    if (!pIDs || nCount <= 0)
        return FALSE;
    std::vector<UINT> ids(pIDs, pIDs + nCount);
    m_icons.SetMaskColor(clrMask);
    return m_icons.SetIcons(nIDBitmap, ids.data(), nCount);
}

HICON CXTPDockingPaneManager::GetIcon(int nID, int nSize)
{
    return m_icons.GetIcon(static_cast<UINT>(nID), nSize);
}

// Takes the tree back to the client container alone, for instance before another layout is built.
// The hosted windows are detached first, so they are not destroyed with the groups' windows.
void CXTPDockingPaneManager::ClearAll(BOOL bKeepKnownIds)
{
    for (auto& pane : m_panes)
        pane->Detach();
    for (CXTPDockingPaneTabbedContainer* group : GetGroups())
    {
        SlideIn(group);
        if (group->m_state == xtpPaneStateFloating)
        {
            ::SetParent(group->m_hWnd, m_pSite->m_hWnd);
            group->m_pMiniWnd.reset();
            group->m_state = xtpPaneStateDocked;
        }
    }
    m_pActiveGroup = nullptr;
    m_panes.clear();
    // The bars and the active group hold plain pointers into m_nodes, so they are cleared before
    // the nodes are freed.
    for (auto& bar : m_splitterWnds)
        bar->SetBar(nullptr, 0);
    m_nodes.clear();
    // The client container outlives the splitters, and its parent pointer would otherwise name a
    // freed one.
    m_pClient->m_pParentContainer = nullptr;
    m_pRoot = m_pClient;
    if (!bKeepKnownIds)
        m_knownIds.clear();
}
