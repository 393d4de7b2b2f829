// Docking layouts: the snapshot, its text form, and taking and applying one.
//
// The text is one line of words: "QVDockLayout 1" and the tree in pre-order:
//   C <length>                                      the documents
//   S <horiz 0|1> <length> <count> <child>...       containers side by side / stacked
//   G <length> <state> <side> <selected> <left> <top> <right> <bottom> <count> (<id> <closed>)...
// A group's length 0 stands for a group that has not shown yet and takes its first length
// from the frame when it does (the length the program made it with until then).
#include "kit/DockingPaneLayout.h"

#include "kit/DockingPaneManager.h"
#include "kit/DockingPaneTabbedContainer.h"
#include "kit/DockingPaneWindows.h"

#include "framework/win/WinApp.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace
{
const wchar_t kLayoutMagic[] = L"QVDockLayout";
// Passed to Int as both the lower and the upper bound, so a text with any other version number is
// refused.
const int kLayoutVersion = 1;
const wchar_t kEntry[] = L"Layout";

// Bounds of what a layout may hold; anything beyond them is not a layout of ours.
const int kMaxTextLength = 64 * 1024;
// Limits the recursion of ParseNode. The root has depth 0, so a node at depth 16 is still read and
// one at 17 is refused.
const int kMaxNodeDepth = 16;
const int kMaxNodes = 256;
// Bounds the children of a splitter as well as the panes of a group.
const int kMaxChildren = 64;
// Applies to the lengths and also to the width and height of a floating rectangle, whose
// coordinates alone could lie up to 200000 apart.
const int kMaxLength = 20000;
const int kMaxCoordinate = 100000;

// Splits the text at spaces once and then hands out the words from first to last. There is no way
// back: a failed Int has already used up its word, so a caller has to give up at the first FALSE.
class CLayoutReader
{
public:
    explicit CLayoutReader(const CString& text)
    {
        int start = 0;
        const int length = text.GetLength();
        while (start < length)
        {
            while (start < length && text[start] == L' ')
                ++start;
            int end = start;
            while (end < length && text[end] != L' ')
                ++end;
            if (end > start)
                m_words.push_back(text.Mid(start, end - start));
            start = end;
        }
    }
    BOOL Word(CString& word)
    {
        if (m_next >= m_words.size())
            return FALSE;
        word = m_words[m_next++];
        return TRUE;
    }
    // A decimal number of at most nine digits within [lo, hi].
    BOOL Int(int& value, int lo, int hi)
    {
        CString word;
        if (!Word(word) || word.IsEmpty() || word.GetLength() > 10)
            return FALSE;
        int i = word[0] == L'-' ? 1 : 0;
        if (i == word.GetLength())
            return FALSE;
        long long v = 0;
        for (; i < word.GetLength(); ++i)
        {
            if (word[i] < L'0' || word[i] > L'9')
                return FALSE;
            // A word has at most 10 characters, so the sum stays below ten thousand million and
            // cannot overflow a long long. The range is tested before the value is narrowed to
            // int: 5000000000 gets this far and is then refused.
            v = v * 10 + (word[i] - L'0');
        }
        if (word[0] == L'-')
            v = -v;
        if (v < lo || v > hi)
            return FALSE;
        value = static_cast<int>(v);
        return TRUE;
    }
    BOOL AtEnd() const { return m_next == m_words.size(); }

private:
    std::vector<CString> m_words;
    size_t m_next = 0;
};

// One object is passed through the whole recursion, so the node limit, the count of document
// places and the check for repeated ids cover the entire tree and not just one branch.
struct ParseState
{
    int nodes = 0;
    int clients = 0;
    std::set<int> ids;
};

// Reads one node and, for a splitter, its children. The fields are read inside the conditions from
// left to right, so their order there is the text format and must match WriteNode. On FALSE the
// node may be half filled and must be thrown away.
BOOL ParseNode(CLayoutReader& in, CXTPDockingPaneLayout::Node& node, int depth, ParseState& state)
{
    if (depth > kMaxNodeDepth || ++state.nodes > kMaxNodes)
        return FALSE;
    CString kind;
    if (!in.Word(kind))
        return FALSE;
    if (kind == L"C")
    {
        node.type = xtpPaneTypeClientPane;
        ++state.clients;
        return in.Int(node.nLength, 0, kMaxLength);
    }
    if (kind == L"S")
    {
        int horiz = 0, count = 0;
        node.type = xtpPaneTypeSplitterContainer;
        // A splitter needs at least two children. The count is checked before the vector is sized
        // by it, so a wild number cannot cause a huge allocation.
        if (!in.Int(horiz, 0, 1) || !in.Int(node.nLength, 0, kMaxLength) || !in.Int(count, 2, kMaxChildren))
            return FALSE;
        node.bHoriz = horiz != 0;
        node.children.resize(static_cast<size_t>(count));
        for (auto& child : node.children)
            if (!ParseNode(in, child, depth + 1, state))
                return FALSE;
        return TRUE;
    }
    if (kind == L"G")
    {
        int stateValue = 0, side = 0, count = 0, left = 0, top = 0, right = 0, bottom = 0;
        node.type = xtpPaneTypeTabbedContainer;
        // For example "G 200 0 0 0 10 10 310 410 2 101 0 102 1" is a docked group of length 200
        // with its first pane selected, a floating rectangle of 300 by 400, and two panes: 101
        // open and 102 closed.
        if (!in.Int(node.nLength, 0, kMaxLength) || !in.Int(stateValue, 0, 2) || !in.Int(side, 0, 3) ||
            !in.Int(node.nSelected, 0, kMaxChildren - 1) || !in.Int(left, -kMaxCoordinate, kMaxCoordinate) ||
            !in.Int(top, -kMaxCoordinate, kMaxCoordinate) || !in.Int(right, -kMaxCoordinate, kMaxCoordinate) ||
            !in.Int(bottom, -kMaxCoordinate, kMaxCoordinate) || !in.Int(count, 1, kMaxChildren))
            return FALSE;
        CRect& rc = node.rcFloat;
        rc = CRect(left, top, right, bottom);
        node.state = static_cast<XTPDockingPaneState>(stateValue);
        node.side = static_cast<XTPDockingPaneDirection>(side);
        if (node.nSelected >= count || rc.Width() < 0 || rc.Height() < 0 || rc.Width() > kMaxLength ||
            rc.Height() > kMaxLength)
            return FALSE;
        for (int i = 0; i < count; ++i)
        {
            int id = 0, closed = 0;
            // The insert fails for an id that was already read anywhere in the tree, so no pane
            // can appear twice.
            if (!in.Int(id, 1, 0xFFFF) || !in.Int(closed, 0, 1) || !state.ids.insert(id).second)
                return FALSE;
            node.panes.emplace_back(id, closed != 0);
        }
        return TRUE;
    }
    return FALSE;
}

// Puts a space before each part, so the pieces can simply be appended to the header. Counts are
// written ahead of the items they count, because ParseNode needs them to know where a list ends.
void WriteNode(CString& out, const CXTPDockingPaneLayout::Node& node)
{
    CString part;
    switch (node.type)
    {
    case xtpPaneTypeClientPane:
        part.Format(L" C %d", node.nLength);
        out += part;
        break;
    case xtpPaneTypeSplitterContainer:
        part.Format(L" S %d %d %d", node.bHoriz ? 1 : 0, node.nLength, static_cast<int>(node.children.size()));
        out += part;
        for (const auto& child : node.children)
            WriteNode(out, child);
        break;
    case xtpPaneTypeTabbedContainer:
        part.Format(L" G %d %d %d %d %d %d %d %d %d", node.nLength, static_cast<int>(node.state),
                    static_cast<int>(node.side), node.nSelected, static_cast<int>(node.rcFloat.left),
                    static_cast<int>(node.rcFloat.top), static_cast<int>(node.rcFloat.right),
                    static_cast<int>(node.rcFloat.bottom), static_cast<int>(node.panes.size()));
        out += part;
        for (const auto& pane : node.panes)
        {
            part.Format(L" %d %d", pane.first, pane.second ? 1 : 0);
            out += part;
        }
        break;
    default:
        break;
    }
}

// One unknown id anywhere in the tree is enough to refuse all of it.
BOOL AllIdsKnown(const CXTPDockingPaneLayout::Node& node, const CXTPDockingPaneManager* pManager)
{
    for (const auto& pane : node.panes)
        if (!pManager->IsKnownPaneId(pane.first))
            return FALSE;
    for (const auto& child : node.children)
        if (!AllIdsKnown(child, pManager))
            return FALSE;
    return TRUE;
}
}

CXTPDockingPaneLayout::CXTPDockingPaneLayout(CXTPDockingPaneManager* pManager) : m_pManager(pManager)
{
}

// A row with one group left of the documents becomes "QVDockLayout 1 S 1 0 2 G 200 0 0 0 0 0 200
// 300 1 101 0 C 600". A layout that is not valid gives an empty string.
CString CXTPDockingPaneLayout::ToString() const
{
    if (!m_bValid)
        return CString();
    CString out;
    out.Format(L"%s %d", kLayoutMagic, kLayoutVersion);
    WriteNode(out, m_root);
    return out;
}

BOOL CXTPDockingPaneLayout::FromString(const CString& text)
{
    m_bValid = FALSE;
    if (text.IsEmpty() || text.GetLength() > kMaxTextLength)
        return FALSE;
    CLayoutReader in(text);
    CString magic;
    int version = 0;
    if (!in.Word(magic) || magic != kLayoutMagic || !in.Int(version, kLayoutVersion, kLayoutVersion))
        return FALSE;
    // Parsed into a local node, so a bad text never leaves a partly read tree in m_root. Words
    // left over after the tree, or anything but exactly one place for the documents, also make it
    // fail.
    Node root;
    ParseState state;
    if (!ParseNode(in, root, 0, state) || !in.AtEnd() || state.clients != 1)
        return FALSE;
    if (m_pManager && !AllIdsKnown(root, m_pManager))
        return FALSE;
    m_root = std::move(root);
    m_bValid = TRUE;
    return TRUE;
}

BOOL CXTPDockingPaneLayout::Load(LPCTSTR lpszSection)
{
    m_bValid = FALSE;
    CWinApp* app = AfxGetApp();
    if (!app || !lpszSection)
        return FALSE;
    // An empty entry is refused by FromString, so the caller gets FALSE and can keep its default
    // arrangement.
    return FromString(app->GetProfileString(lpszSection, kEntry));
}

BOOL CXTPDockingPaneLayout::Save(LPCTSTR lpszSection) const
{
    CWinApp* app = AfxGetApp();
    // Refusing an invalid layout keeps a stored entry from being overwritten with an empty text.
    if (!app || !lpszSection || !m_bValid)
        return FALSE;
    return app->WriteProfileString(lpszSection, kEntry, ToString());
}

// --- the manager's side

namespace
{
// Copies a container and what lies below it into plain nodes that hold ids instead of pointers, so
// the result stays usable after the panes are deleted. Values are brought into the ranges that
// ParseNode accepts.
void Snapshot(const CXTPDockingPaneBase* pNode, CXTPDockingPaneLayout::Node& node)
{
    node.type = pNode->GetType();
    node.nLength = std::clamp(pNode->GetLength(), 0, kMaxLength);
    if (pNode->GetType() == xtpPaneTypeSplitterContainer)
    {
        auto* splitter = static_cast<const CXTPDockingPaneSplitterContainer*>(pNode);
        node.bHoriz = splitter->IsHoriz();
        for (const CXTPDockingPaneBase* child : splitter->GetChildren())
        {
            // The reference to the new last element stays good during the recursion, since that
            // only adds to the child's own vectors.
            node.children.emplace_back();
            Snapshot(child, node.children.back());
        }
    }
    else if (pNode->GetType() == xtpPaneTypeTabbedContainer)
    {
        auto* group = static_cast<const CXTPDockingPaneTabbedContainer*>(pNode);
        // Replaces the clamped length with the 0 that tells SetLayout to look up the length the
        // program gave the group.
        if (group->TakesFirstLengthFromFrame())
            node.nLength = 0;
        node.state = group->GetState();
        node.side = group->GetAutoHideSide();
        node.rcFloat = group->GetFloatRect();
        // The live window knows where the user last moved it. A minimized window is left out
        // because its rectangle is not the place it will be restored to.
        if (group->GetMiniWnd() && group->GetMiniWnd()->m_hWnd && !group->GetMiniWnd()->IsIconic())
            group->GetMiniWnd()->GetWindowRect(&node.rcFloat);
        node.rcFloat.NormalizeRect();
        const auto& panes = group->GetPanes();
        for (size_t i = 0; i < panes.size(); ++i)
        {
            node.panes.emplace_back(panes[i]->GetID(), panes[i]->IsClosed());
            if (panes[i] == group->GetSelected())
                node.nSelected = static_cast<int>(i);
        }
    }
}
}

void CXTPDockingPaneManager::GetLayout(CXTPDockingPaneLayout* pLayout) const
{
    if (!pLayout || !m_pRoot)
        return;
    // Snapshot appends to the node's vectors, so a layout object used a second time must start
    // empty or it would hold the tree twice.
    pLayout->m_root = CXTPDockingPaneLayout::Node();
    Snapshot(m_pRoot, pLayout->m_root);
    pLayout->m_bValid = TRUE;
}

BOOL CXTPDockingPaneManager::SetLayout(const CXTPDockingPaneLayout* pLayout)
{
    // Every check comes before ClearAll, so a refused layout leaves the present panes untouched.
    if (!pLayout || !pLayout->IsValid() || !m_pSite || !AllIdsKnown(pLayout->m_root, this))
        return FALSE;
    // The lengths (and first lengths) the program made its groups with, for the groups that
    // have not shown yet.
    std::map<int, std::pair<int, int>> madeLengths;
    // Stored by pane id, because groups and panes are all made anew below and the id is what links
    // old and new.
    for (CXTPDockingPaneTabbedContainer* group : GetGroups())
        for (CXTPDockingPane* pane : group->m_panes)
            madeLengths[pane->GetID()] = {group->m_nLength, group->m_nFirstMinLength};
    ClearAll(TRUE);

    std::vector<std::pair<CXTPDockingPaneTabbedContainer*, const CXTPDockingPaneLayout::Node*>> special;
    // Builds one node of the tree; null when a group could not be made.
    std::function<CXTPDockingPaneBase*(const CXTPDockingPaneLayout::Node&)> build =
        [&](const CXTPDockingPaneLayout::Node& node) -> CXTPDockingPaneBase* {
        switch (node.type)
        {
        case xtpPaneTypeClientPane:
            // The place of the documents is one lasting object: it gets a new length and is linked
            // in again, not made anew.
            m_pClient->m_nLength = node.nLength;
            return m_pClient;
        case xtpPaneTypeSplitterContainer:
        {
            CXTPDockingPaneSplitterContainer* splitter = NewSplitter(node.bHoriz);
            splitter->m_nLength = node.nLength;
            // A group that cannot be made is left out and its neighbours are still built. The
            // parent link is set here because a build call does not know its parent.
            for (const auto& childNode : node.children)
                if (CXTPDockingPaneBase* child = build(childNode))
                {
                    child->m_pParentContainer = splitter;
                    splitter->m_children.push_back(child);
                }
            return splitter;
        }
        case xtpPaneTypeTabbedContainer:
        {
            CXTPDockingPaneTabbedContainer* group = NewGroup();
            if (!group)
                return nullptr;
            group->m_nLength = node.nLength;
            // The first pane's id finds the old group. With old values of 250 and 0 the new group
            // gets the length 250 and a first length of 1; with no old group it gets 200 and 1.
            if (node.nLength == 0)
            {
                auto made = madeLengths.find(node.panes.front().first);
                group->m_nLength = made != madeLengths.end() ? made->second.first : 200;
                group->m_nFirstMinLength = made != madeLengths.end() ? std::max(1, made->second.second) : 1;
            }
            group->m_rcFloat = node.rcFloat;
            group->m_side = node.side;
            for (const auto& [id, closed] : node.panes)
            {
                m_panes.push_back(std::make_unique<CXTPDockingPane>(this, id));
                CXTPDockingPane* pane = m_panes.back().get();
                pane->m_bClosed = closed;
                MovePaneToGroup(pane, group);
            }
            // The index counts panes in the order of node.panes, so it is right only while
            // MovePaneToGroup keeps that order. ParseNode has made sure that it is below the
            // number of panes.
            group->m_pSelected = group->m_panes[static_cast<size_t>(node.nSelected)];
            // Other states wait until the whole tree stands and each pane has its group. The
            // stored pointer leads into pLayout, which is not changed during this call.
            if (node.state != xtpPaneStateDocked)
                special.emplace_back(group, &node);
            return group;
        }
        default:
            return nullptr;
        }
    };
    CXTPDockingPaneBase* root = build(pLayout->m_root);
    // If the root itself could not be made, the documents become the whole tree.
    m_pRoot = root ? root : m_pClient;
    m_pRoot->m_pParentContainer = nullptr;

    // Panes of the program that the layout does not know: closed, ready to be shown.
    CXTPDockingPaneTabbedContainer* rest = nullptr;
    // With known ids 1, 2 and 3 and a layout that holds only 1, pane 2 causes the extra group to
    // be made at the left side and pane 3 joins it. If that group cannot be made, the remaining
    // ids get no pane.
    for (int id : m_knownIds)
    {
        if (FindPane(id))
            continue;
        if (!rest && (rest = NewGroup()) != nullptr)
        {
            rest->m_nLength = 200;
            InsertAtFrameSide(rest, xtpPaneDockLeft);
        }
        if (!rest)
            break;
        m_panes.push_back(std::make_unique<CXTPDockingPane>(this, id));
        m_panes.back()->m_bClosed = TRUE;
        MovePaneToGroup(m_panes.back().get(), rest);
    }

    for (auto& [group, node] : special)
    {
        if (node->state == xtpPaneStateFloating)
            SetGroupState(group, xtpPaneStateFloating);
        else
        {
            group->m_state = xtpPaneStateAutoHide;
            group->m_side = node->side;
        }
    }
    // Runs once all states are final, so each group updates itself a single time and one layout of
    // the frame follows for all of them.
    for (CXTPDockingPaneTabbedContainer* group : GetGroups())
        group->OnPanesChanged();
    RecalcFrameLayout();
    return TRUE;
}
