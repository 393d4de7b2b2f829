/*
 * Turns a frame's MDI client into a tabbed workspace by subclassing it: the children lose their
 * window frames and lie under strips of tabs, one strip per group, with draggable bars between the
 * groups. SyncChildren matches the tabs to the visible child windows, FetchItem asks a child for
 * its caption, tooltip and icon, and RecalcLayout turns the groups' shares into rectangles and
 * moves the children. WindowProc runs these steps after MDI messages, on size changes and at idle
 * time. Painting, hit testing and tooltips read the rectangles stored in m_groups, so a change of
 * groups or tabs needs RecalcLayout and Invalidate after it.
 */
#include "kit/TabClientWnd.h"

#include "kit/KitDraw.h"
#include "kit/KitMessages.h"
#include "kit/res/DockingRes.h"

#include "core/DpiScaler.h"
#include "core/LocMenu.h"
#include "framework/docview/MDIFrame.h"
#include "framework/win/WindowPos.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WndMsgMap.h"

#include <algorithm>
#include <commctrl.h>

IMPLEMENT_DYNAMIC(CXTPTabClientWnd, CWnd)

namespace
{
// Asked by the MDI client itself when children move; the tab client keeps them inside.
const UINT WM_MDICALCCHILDSCROLL_ = 0x003F;

// The same masks serve TakeChild, which clears these bits, and ReleaseChild, which restores them
// from the saved styles. A bit added here is handled in both directions.
const LONG_PTR kFrameStyles = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                              WS_BORDER | WS_DLGFRAME;
const LONG_PTR kFrameExStyles = WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME;

// Room between two groups, where the bar between them is dragged.
const int kSplitterWidth = 5;

// An MDI client can have child windows that are not documents; this extended style marks the ones
// made as MDI children.
BOOL IsMdiChild(HWND hWnd)
{
    return (::GetWindowLongPtrW(hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
}

// The reported length can be larger than the text that is copied, so ReleaseBuffer without an
// argument takes the length from the terminator.
CString WindowTextOf(HWND hWnd)
{
    int length = ::GetWindowTextLengthW(hWnd);
    CString text;
    if (length > 0)
    {
        ::GetWindowTextW(hWnd, text.GetBuffer(length + 1), length + 1);
        text.ReleaseBuffer();
    }
    return text;
}
}

// The range tests in this file run from MOVEPREVIOUS to NEWVERTICAL, so the ids of the other group
// commands must lie between these two.
BEGIN_MESSAGE_MAP(CXTPTabClientWnd, CWnd)
    ON_COMMAND_RANGE(XTP_ID_WORKSPACE_MOVEPREVIOUS, XTP_ID_WORKSPACE_NEWVERTICAL, OnGroupCommand)
    ON_UPDATE_COMMAND_UI_RANGE(XTP_ID_WORKSPACE_MOVEPREVIOUS, XTP_ID_WORKSPACE_NEWVERTICAL, OnUpdateGroupCommand)
END_MESSAGE_MAP()

CXTPTabClientWnd::CXTPTabClientWnd() = default;

CXTPTabClientWnd::~CXTPTabClientWnd()
{
    Detach();
}

BOOL CXTPTabClientWnd::Attach(CMDIFrameWnd* pFrame, BOOL bEnableGroups)
{
    // A set m_pFrame means already attached; Detach has to come before a second Attach. Both
    // refusals happen before any member is changed.
    if (!pFrame || !pFrame->m_hWndMDIClient || m_pFrame)
        return FALSE;
    if (!SubclassWindow(pFrame->m_hWndMDIClient))
        return FALSE;
    m_pFrame = pFrame;
    m_bEnableGroups = bEnableGroups;
    InstallFrameHook(pFrame);
    // A child that is maximised now gives its place back to the groups.
    BOOL maximized = FALSE;
    HWND active = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized)));
    // The client is subclassed by now, so this message passes through WindowProc, which may
    // already make the tabs and lay them out.
    if (active && maximized)
        ::SendMessageW(m_hWnd, WM_MDIRESTORE, reinterpret_cast<WPARAM>(active), 0);
    ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
    SyncChildren();
    Refresh();
    return TRUE;
}

void CXTPTabClientWnd::Detach()
{
    RemoveFrameHook();
    if (m_hWnd)
    {
        // The children get their frames back while the items still hold the saved styles; clearing
        // m_groups first would lose them.
        for (Group& group : m_groups)
            for (auto& item : group.items)
                ReleaseChild(*item);
        UnsubclassWindow();
    }
    m_groups.clear();
    m_tipItems.clear();
    m_toolTip.Reset();
    m_pFrame = nullptr;
    m_hLastActive = nullptr;
    m_hDragChild = nullptr;
    m_bDragging = FALSE;
    m_nSplitterDrag = -1;
}

// Switching on just sets the flag: WindowProc makes the tooltip window at the first mouse move,
// and until then UpdateToolTips returns at once. Switching off frees the window together with its
// list of tools.
void CXTPTabClientWnd::EnableToolTips(BOOL bEnable)
{
    m_bToolTips = bEnable;
    if (!bEnable)
    {
        m_toolTip.Reset();
        m_tipItems.clear();
        return;
    }
    // The tooltip window waits for the mouse (CreateToolTip).
    UpdateToolTips();
}

void CXTPTabClientWnd::CreateToolTip()
{
    m_toolTip.Reset(::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                      nullptr, nullptr));
    // A maximum width makes the tooltip break lines, so long texts wrap at 600 pixels instead of
    // running across the screen.
    if (m_toolTip)
        ::SendMessageW(m_toolTip.Get(), TTM_SETMAXTIPWIDTH, 0, 600);
    UpdateToolTips();
}

// --- children and their tabs

HWND CXTPTabClientWnd::GetActiveChild() const
{
    return m_hWnd ? reinterpret_cast<HWND>(::SendMessageW(m_hWnd, WM_MDIGETACTIVE, 0, 0)) : nullptr;
}

// The message goes to this window, so WindowProc lets the MDI client activate the child and then
// selects its tab through SyncChildren. It is sent, not posted: on return the switch is done, and
// handlers run by it may have closed the child.
void CXTPTabClientWnd::ActivateChild(HWND hChild)
{
    if (hChild && ::IsWindow(hChild))
        ::SendMessageW(m_hWnd, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hChild), 0);
}

void CXTPTabClientWnd::TakeChild(CXTPTabManagerItem& item)
{
    // The styles are saved before the child is restored from a maximised or minimised state. The
    // new style is built from that saved value, which is why WS_MAXIMIZE and WS_MINIMIZE are
    // masked out too; otherwise the state just left would be written back.
    item.m_nOldStyle = ::GetWindowLongPtrW(item.m_hWnd, GWL_STYLE);
    item.m_nOldExStyle = ::GetWindowLongPtrW(item.m_hWnd, GWL_EXSTYLE);
    if (::IsZoomed(item.m_hWnd) || ::IsIconic(item.m_hWnd))
        ::ShowWindow(item.m_hWnd, SW_RESTORE);
    ::SetWindowLongPtrW(item.m_hWnd, GWL_STYLE, (item.m_nOldStyle & ~kFrameStyles) & ~(WS_MAXIMIZE | WS_MINIMIZE));
    ::SetWindowLongPtrW(item.m_hWnd, GWL_EXSTYLE, item.m_nOldExStyle & ~kFrameExStyles);
    ::SetWindowPos(item.m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CXTPTabClientWnd::ReleaseChild(CXTPTabManagerItem& item)
{
    // SyncChildren also calls this for children that were destroyed; there is nothing to restore
    // on those.
    if (!::IsWindow(item.m_hWnd))
        return;
    // Works on the current style and adds just the frame bits the child had before, so other bits
    // changed meanwhile, such as visibility, stay as they are. A child that came without a
    // maximise box does not gain one.
    LONG_PTR style = ::GetWindowLongPtrW(item.m_hWnd, GWL_STYLE);
    ::SetWindowLongPtrW(item.m_hWnd, GWL_STYLE, style | (item.m_nOldStyle & kFrameStyles));
    LONG_PTR exStyle = ::GetWindowLongPtrW(item.m_hWnd, GWL_EXSTYLE);
    ::SetWindowLongPtrW(item.m_hWnd, GWL_EXSTYLE, exStyle | (item.m_nOldExStyle & kFrameExStyles));
    ::SetWindowPos(item.m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Asks in order of preference: the child's own answer, then for the caption the window text, for
// the tooltip the caption, and for the icon the window's small icon and last its class icon.
// Returns TRUE when something differs from the stored values, which tells the idle code that a new
// layout is needed.
BOOL CXTPTabClientWnd::FetchItem(CXTPTabManagerItem& item)
{
    HWND child = item.m_hWnd;
    // The answers point into the child's shared texts: copy them before asking again.
    auto text = reinterpret_cast<LPCTSTR>(::SendMessageW(child, WM_TAB_GET_TEXT, 0, 0));
    CString caption = text ? CString(text) : WindowTextOf(child);
    auto tooltipText = reinterpret_cast<LPCTSTR>(::SendMessageW(child, WM_TAB_GET_TOOLTIP, 0, 0));
    CString tooltip = tooltipText ? CString(tooltipText) : caption;
    auto icon = reinterpret_cast<HICON>(::SendMessageW(child, WM_TAB_GET_ICON, 0, 0));
    if (!icon)
        icon = reinterpret_cast<HICON>(::SendMessageW(child, WM_GETICON, ICON_SMALL, 0));
    if (!icon)
        icon = reinterpret_cast<HICON>(::GetClassLongPtrW(child, GCLP_HICONSM));
    // m_hSourceIcon is kept just for comparing with the child's next answer; the picture drawn is
    // the copy in m_icon. The last condition tries again when an earlier copy failed.
    const BOOL changed = caption != item.m_strCaption || tooltip != item.m_strTooltip
        || icon != item.m_hSourceIcon || (icon && !item.m_icon);
    item.m_strCaption = caption;
    item.m_strTooltip = tooltip;
    if (icon != item.m_hSourceIcon || (icon && !item.m_icon))
    {
        // The child destroys an icon it replaces: the tab keeps a copy of its own.
        item.m_icon.Reset(icon ? ::CopyIcon(icon) : nullptr);
        item.m_hSourceIcon = icon;
    }
    return changed;
}

BOOL CXTPTabClientWnd::FetchAllItems()
{
    BOOL changed = FALSE;
    for (Group& group : m_groups)
        for (auto& item : group.items)
            changed |= FetchItem(*item);
    return changed;
}

// Brings the tabs in line with the child windows in a fixed order: drop tabs, add tabs, remove
// empty groups, then settle the selections. Returns TRUE when something changed and the caller
// should lay out and repaint. Windows are listed in z-order, so the first run puts the topmost
// document's tab first.
BOOL CXTPTabClientWnd::SyncChildren()
{
    if (!m_hWnd)
        return FALSE;
    BOOL changed = FALSE;
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        // The child's own visibility: the tabs are made also while the frame is not shown.
        if (IsMdiChild(child) && (::GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE))
            children.push_back(child);

    // Tabs of children that went (or hid themselves) go.
    for (Group& group : m_groups)
    {
        auto& items = group.items;
        for (auto it = items.begin(); it != items.end();)
        {
            if (std::find(children.begin(), children.end(), (*it)->m_hWnd) == children.end())
            {
                // A child that merely hid itself still has a window and gets its frame back. This
                // comes before the erase, since the item holds the saved styles.
                ReleaseChild(**it);
                if (group.hSelected == (*it)->m_hWnd)
                    group.hSelected = nullptr;
                it = items.erase(it);
                changed = TRUE;
            }
            else
                ++it;
        }
    }

    // New children join the group of the document that was active before them.
    int target = FindGroup(m_hLastActive);
    for (HWND child : children)
    {
        if (FindItem(child))
            continue;
        if (m_groups.empty())
            m_groups.emplace_back();
        // No group is known when the last active document is gone or there was none; the first
        // group takes the child then.
        if (target < 0 || target >= GetGroupCount())
            target = 0;
        auto item = std::make_unique<CXTPTabManagerItem>();
        item->m_hWnd = child;
        TakeChild(*item);
        FetchItem(*item);
        m_groups[target].items.push_back(std::move(item));
        changed = TRUE;
    }
    // Has to wait until the new children are in, because removing a group shifts the indexes and
    // target would point to another group. It also sets m_nGroup of the new items.
    RemoveEmptyGroups();

    HWND active = GetActiveChild();
    int activeGroup = FindGroup(active);
    if (activeGroup >= 0 && m_groups[activeGroup].hSelected != active)
    {
        m_groups[activeGroup].hSelected = active;
        changed = TRUE;
    }
    // Going from one group to another may leave both selections as they were, yet the mark of the
    // active tab moves to the other strip, so this counts as a change.
    if (active != m_hLastActive && activeGroup >= 0)
    {
        m_hLastActive = active;
        changed = TRUE;
    }
    // A group that lost its selected document falls back to its first tab, so after this loop no
    // group with tabs is without a selection.
    for (Group& group : m_groups)
        if (!group.hSelected && !group.items.empty())
        {
            group.hSelected = group.items.front()->m_hWnd;
            changed = TRUE;
        }
    return changed;
}

void CXTPTabClientWnd::RemoveEmptyGroups()
{
    for (size_t i = 0; i < m_groups.size();)
    {
        if (!m_groups[i].items.empty())
        {
            ++i;
            continue;
        }
        // Its room goes to a neighbour.
        double share = m_groups[i].share;
        m_groups.erase(m_groups.begin() + static_cast<std::ptrdiff_t>(i));
        // The group that followed has moved to index i and gets the share; after removing the last
        // group it is the one before. With shares 0.5, 0.3 and 0.2 and the middle group empty, i
        // is 1 and the result is 0.5 and 0.5.
        if (!m_groups.empty())
            m_groups[std::min(i, m_groups.size() - 1)].share += share;
    }
    // Group indexes may have shifted, and the hot tracking in WindowProc reads m_nGroup to find a
    // tab's place.
    for (size_t g = 0; g < m_groups.size(); ++g)
        for (auto& item : m_groups[g].items)
            item->m_nGroup = static_cast<int>(g);
}

void CXTPTabClientWnd::Refresh(BOOL bRecalcLayout)
{
    if (!m_hWnd)
        return;
    // Both calls run whatever they return: Refresh repaints in any case, and lays out when asked
    // to, without testing for a change.
    SyncChildren();
    FetchAllItems();
    if (bRecalcLayout)
        RecalcLayout();
    Invalidate(TRUE);
}

void CXTPTabClientWnd::RepositionFrame(CRect&)
{
    // Every layout of the frame: the children are asked again.
    Refresh(TRUE);
}

// The higher of text and icon plus a margin: at 96 dpi a 15 pixel font gives max(15, 16) + 8 = 24.
// The icon's height counts even with icons switched off, so the option does not move the
// documents. The const_cast is needed because GetTabFont creates the font on first use.
int CXTPTabClientWnd::StripHeight() const
{
    CDpiScaler scaler(m_hWnd);
    int text = 0;
    if (HFONT font = const_cast<CXTPTabClientWnd*>(this)->GetTabFont(FALSE))
        text = XTPFontHeight(font);
    return std::max(text, scaler.Scale(16, FALSE)) + scaler.Scale(8, FALSE);
}

// Divides the client along one axis by share, after taking off the gaps for the bars. Example side
// by side: a width of 1005 and shares 1 and 3 leave a total of 1000; the first group gets 1000 * 1
// / 4 = 250, the second starts at 255 and takes the remaining 750.
void CXTPTabClientWnd::RecalcLayout()
{
    if (!m_hWnd || m_groups.empty())
    {
        // With no tabs left the tooltip still has to lose the tools of the former ones.
        UpdateToolTips();
        return;
    }
    CRect client;
    GetClientRect(&client);
    const int count = GetGroupCount();
    const int gaps = (count - 1) * kSplitterWidth;
    const int total = std::max(0, (m_bSideBySide ? client.Width() : client.Height()) - gaps);
    double shares = 0;
    for (const Group& group : m_groups)
        shares += std::max(0.05, group.share);
    int pos = m_bSideBySide ? client.left : client.top;
    const int strip = StripHeight();
    {
        CClientDCHandle dc(m_hWnd);
        CDC* pDC = CDC::FromHandle(dc.Get());
        for (int g = 0; g < count; ++g)
        {
            Group& group = m_groups[g];
            // The last group takes what is left instead of its computed part, so rounding leaves
            // no strip uncovered at the edge. The floor of 0.05 keeps a group with a tiny share
            // from vanishing.
            int length = g + 1 == count ? (m_bSideBySide ? client.right : client.bottom) - pos
                                        : static_cast<int>(total * std::max(0.05, group.share) / shares);
            CRect area = m_bSideBySide ? CRect(pos, client.top, pos + length, client.bottom)
                                       : CRect(client.left, pos, client.right, pos + length);
            pos += length + kSplitterWidth;
            group.rcStrip = CRect(area.left, area.top, area.right, std::min(area.bottom, area.top + strip));
            group.rcDocument = CRect(area.left, group.rcStrip.bottom, area.right, area.bottom);
            LayoutStrip(group, pDC);
        }
    }
    // Children are placed from rcDocument and tools from the tab rectangles, so both calls must
    // follow the loop that computes them.
    PlaceChildren();
    UpdateToolTips();
}

// Places a group's tabs in three steps: natural widths, shrinking when they do not fit, then
// shifting the whole row. rcStrip must be set before the call.
void CXTPTabClientWnd::LayoutStrip(Group& group, CDC* pDC)
{
    CDpiScaler scaler(m_hWnd);
    const int pad = scaler.Scale(6, FALSE);
    const int icon = m_paintManager.m_bShowIcons ? scaler.Scale(16, FALSE) + scaler.Scale(4, FALSE) : 0;
    const int maxWidth = scaler.Scale(220, FALSE);
    const int minWidth = scaler.Scale(40, FALSE);
    std::vector<int> widths;
    int sum = 0;
    for (auto& item : group.items)
    {
        // The selected tab is measured in the font it is painted with; measured in the normal
        // font, a bold caption would be cut short.
        CSelectObject select(pDC->m_hDC, GetTabFont(item->m_hWnd == group.hSelected && m_paintManager.m_bBoldSelected));
        SIZE size{};
        ::GetTextExtentPoint32W(pDC->m_hDC, item->m_strCaption, item->m_strCaption.GetLength(), &size);
        // At 96 dpi with icons a caption of 100 pixels gives 12 + 20 + 100 = 132. One of 300 is
        // held to 220, and an empty one, 32, is raised to 40.
        int width = std::min(maxWidth, std::max(minWidth, pad * 2 + icon + static_cast<int>(size.cx)));
        widths.push_back(width);
        sum += width;
    }
    // Too many for the strip: every tab gives up the same part of its width.
    const int room = std::max(0, group.rcStrip.Width() - scaler.Scale(4, FALSE));
    // With room for 300 pixels, three tabs of 132 add up to 396 and shrink to 132 * 300 / 396 =
    // 100. Ten such tabs would come to 30 but stop at the minimum of 40, so they take 400 and
    // still do not fit.
    if (sum > room && sum > 0)
        for (int& width : widths)
            width = std::max(std::min(minWidth, width), width * room / sum);
    int x = group.rcStrip.left + scaler.Scale(2, FALSE);
    for (size_t i = 0; i < group.items.size(); ++i)
    {
        group.items[i]->m_rcItem = CRect(x, group.rcStrip.top + scaler.Scale(2, FALSE), x + widths[i], group.rcStrip.bottom);
        x += widths[i];
    }
    // Still too many: the strip scrolls so that the group's own document keeps its tab in view.
    for (auto& item : group.items)
    {
        // In the case of ten tabs of 40 in a strip 304 wide, a selected last tab ends at 402 while
        // 302 is the limit, so the row moves left by 100. Tabs then lie partly outside the strip,
        // which drawing and hit testing must allow for.
        const int overflow = item->m_rcItem.right - (group.rcStrip.right - scaler.Scale(2, FALSE));
        if (item->m_hWnd != group.hSelected || overflow <= 0)
            continue;
        for (auto& other : group.items)
            other->m_rcItem.OffsetRect(-overflow, 0);
    }
}

void CXTPTabClientWnd::PlaceChildren()
{
    for (Group& group : m_groups)
    {
        const CRect& rc = group.rcDocument;
        // The group's unselected documents get the same rectangle and lie behind the selected one,
        // so changing tabs is a matter of z-order alone.
        for (auto& item : group.items)
            AfxSetWindowPos(item->m_hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        // The group's own document in front of the others of its group.
        if (group.hSelected && group.hSelected != GetActiveChild())
            ::SetWindowPos(group.hSelected, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// Replaces the tools by one per tab. A tool's id is its index in m_tipItems, so the old tools must
// be deleted by the old count before the list is cleared, and the window is added to the list
// right after its tool.
void CXTPTabClientWnd::UpdateToolTips()
{
    if (!m_toolTip)
        return;
    HWND tip = m_toolTip.Get();
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = m_hWnd;
    for (UINT id = 0; id < m_tipItems.size(); ++id)
    {
        info.uId = id;
        ::SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
    m_tipItems.clear();
    for (Group& group : m_groups)
        for (auto& item : group.items)
        {
            info.uFlags = 0;
            info.uId = m_tipItems.size();
            info.rect = item->m_rcItem;
            // The text is asked for when the tip is about to show, so a changed tooltip text needs
            // no new tool.
            info.lpszText = LPSTR_TEXTCALLBACKW;
            ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
            m_tipItems.push_back(item->m_hWnd);
        }
}

// --- lookups

int CXTPTabClientWnd::GetItemCount(int nGroup) const
{
    return nGroup >= 0 && nGroup < GetGroupCount() ? static_cast<int>(m_groups[nGroup].items.size()) : 0;
}

CXTPTabManagerItem* CXTPTabClientWnd::GetItem(int nGroup, int nIndex) const
{
    // GetItemCount answers 0 for a group that does not exist, so this test also refuses a bad
    // nGroup.
    if (nIndex < 0 || nIndex >= GetItemCount(nGroup))
        return nullptr;
    return m_groups[nGroup].items[nIndex].get();
}

CXTPTabManagerItem* CXTPTabClientWnd::FindItem(HWND hChild) const
{
    for (const Group& group : m_groups)
        for (const auto& item : group.items)
            if (item->m_hWnd == hChild)
                return item.get();
    return nullptr;
}

int CXTPTabClientWnd::FindGroup(HWND hChild) const
{
    if (!hChild)
        return -1;
    for (int g = 0; g < GetGroupCount(); ++g)
        for (const auto& item : m_groups[g].items)
            if (item->m_hWnd == hChild)
                return g;
    return -1;
}

HWND CXTPTabClientWnd::GetSelectedChild(int nGroup) const
{
    return nGroup >= 0 && nGroup < GetGroupCount() ? m_groups[nGroup].hSelected : nullptr;
}

CRect CXTPTabClientWnd::GetStripRect(int nGroup) const
{
    return nGroup >= 0 && nGroup < GetGroupCount() ? m_groups[nGroup].rcStrip : CRect();
}

CRect CXTPTabClientWnd::GetDocumentRect(int nGroup) const
{
    return nGroup >= 0 && nGroup < GetGroupCount() ? m_groups[nGroup].rcDocument : CRect();
}

// The strip is tested before the tabs because LayoutStrip may have shifted tabs beyond it, where
// they could overlap a neighbouring group.
CXTPTabManagerItem* CXTPTabClientWnd::HitTest(CPoint point) const
{
    for (const Group& group : m_groups)
        if (group.rcStrip.PtInRect(point))
            for (const auto& item : group.items)
                if (item->m_rcItem.PtInRect(point))
                    return item.get();
    return nullptr;
}

// Returns the index of the group before the bar. The bar is the gap RecalcLayout leaves: with
// groups ending at 250 and starting at 255, the x positions 250 to 254 hit it.
int CXTPTabClientWnd::SplitterAt(CPoint point) const
{
    for (int g = 0; g + 1 < GetGroupCount(); ++g)
    {
        CRect a = m_groups[g].rcStrip | m_groups[g].rcDocument;
        CRect b = m_groups[g + 1].rcStrip | m_groups[g + 1].rcDocument;
        CRect bar = m_bSideBySide ? CRect(a.right, a.top, b.left, a.bottom) : CRect(a.left, a.bottom, a.right, b.top);
        if (bar.PtInRect(point))
            return g;
    }
    return -1;
}

// Gives the place before the first tab whose centre lies right of the point. With centres at 50,
// 150 and 250, x = 120 gives 1 and x = 300 gives 3, the end. nGroup is not checked here and must
// be valid.
int CXTPTabClientWnd::InsertIndexAt(int nGroup, CPoint point) const
{
    const Group& group = m_groups[nGroup];
    for (size_t i = 0; i < group.items.size(); ++i)
        if (point.x < group.items[i]->m_rcItem.CenterPoint().x)
            return static_cast<int>(i);
    return static_cast<int>(group.items.size());
}

// --- groups

BOOL CXTPTabClientWnd::MoveToGroup(HWND hChild, int nGroup)
{
    int from = FindGroup(hChild);
    if (from < 0 || nGroup < 0 || nGroup >= GetGroupCount() || from == nGroup)
        return FALSE;
    // This reference into m_groups stays valid because no group is added or removed before
    // RemoveEmptyGroups.
    auto& items = m_groups[from].items;
    auto it = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item->m_hWnd == hChild; });
    std::unique_ptr<CXTPTabManagerItem> moved = std::move(*it);
    items.erase(it);
    if (m_groups[from].hSelected == hChild)
        m_groups[from].hSelected = items.empty() ? nullptr : items.front()->m_hWnd;
    m_groups[nGroup].items.push_back(std::move(moved));
    m_groups[nGroup].hSelected = hChild;
    // May remove the group the child came from, after which from and nGroup can be off by one;
    // neither is used below. The layout comes before the activation so that the child is in its
    // new place when it comes to the front.
    RemoveEmptyGroups();
    RecalcLayout();
    ActivateChild(hChild);
    Invalidate(TRUE);
    return TRUE;
}

BOOL CXTPTabClientWnd::NewGroup(HWND hChild, BOOL bSideBySide)
{
    int from = FindGroup(hChild);
    // A group's single tab cannot be split off. Groups share one direction, m_bSideBySide, so it
    // can change only while there is a single group.
    if (from < 0 || GetItemCount(from) < 2 || (GetGroupCount() > 1 && m_bSideBySide != bSideBySide))
        return FALSE;
    m_bSideBySide = bSideBySide;
    Group group;
    // The new group takes half of the room of the one it is split from, and the other groups keep
    // theirs: a share of 1 becomes 0.5 and 0.5.
    group.share = m_groups[from].share / 2;
    m_groups[from].share -= group.share;
    m_groups.insert(m_groups.begin() + from + 1, std::move(group));
    // The inserted group is still empty and must be filled at once, since RemoveEmptyGroups would
    // take it out again.
    return MoveToGroup(hChild, from + 1);
}

// One rule for greying commands and for running them, so the two cannot disagree. NEWHORIZONTAL
// puts groups one above the other, NEWVERTICAL side by side; with several groups just the
// direction in use is allowed.
BOOL CXTPTabClientWnd::CanRunGroupCommand(UINT nID, HWND hChild) const
{
    int group = FindGroup(hChild);
    if (!m_bEnableGroups || group < 0)
        return FALSE;
    switch (nID)
    {
    case XTP_ID_WORKSPACE_MOVEPREVIOUS:
        return group > 0;
    case XTP_ID_WORKSPACE_MOVENEXT:
        return group + 1 < GetGroupCount();
    case XTP_ID_WORKSPACE_NEWHORIZONTAL:
        return GetItemCount(group) > 1 && (GetGroupCount() == 1 || !m_bSideBySide);
    case XTP_ID_WORKSPACE_NEWVERTICAL:
        return GetItemCount(group) > 1 && (GetGroupCount() == 1 || m_bSideBySide);
    default:
        return FALSE;
    }
}

BOOL CXTPTabClientWnd::RunGroupCommand(UINT nID, HWND hChild)
{
    // Tested again because the menu runs its own message loop, during which documents can close
    // and groups can go.
    if (!CanRunGroupCommand(nID, hChild))
        return FALSE;
    int group = FindGroup(hChild);
    switch (nID)
    {
    case XTP_ID_WORKSPACE_MOVEPREVIOUS:
        return MoveToGroup(hChild, group - 1);
    case XTP_ID_WORKSPACE_MOVENEXT:
        return MoveToGroup(hChild, group + 1);
    case XTP_ID_WORKSPACE_NEWHORIZONTAL:
        return NewGroup(hChild, FALSE);
    case XTP_ID_WORKSPACE_NEWVERTICAL:
        return NewGroup(hChild, TRUE);
    default:
        return FALSE;
    }
}

BOOL CXTPTabClientWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Ids outside the range are answered FALSE, so the caller's routing can go on with its next
    // target.
    if (!m_bEnableGroups || !m_hWnd || nID < XTP_ID_WORKSPACE_MOVEPREVIOUS || nID > XTP_ID_WORKSPACE_NEWVERTICAL)
        return FALSE;
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CXTPTabClientWnd::OnGroupCommand(UINT nID)
{
    // A child made or activated since the last idle pass gets its tab first, or FindGroup would
    // not know it.
    SyncChildren();
    RunGroupCommand(nID, GetActiveChild());
}

void CXTPTabClientWnd::OnUpdateGroupCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanRunGroupCommand(pCmdUI->m_nID, GetActiveChild()));
}

void CXTPTabClientWnd::ShowGroupMenu(HWND hChild, CPoint point)
{
    CLocMenu menu;
    if (!menu.LoadMenu(XTP_IDR_WORKSPACE_MENU))
        return;
    HMENU popup = ::GetSubMenu(menu.m_hMenu, 0);
    if (!popup)
        return;
    // The state is worked out for hChild, the dropped document, while OnUpdateGroupCommand asks
    // about the active one.
    for (UINT id = XTP_ID_WORKSPACE_MOVEPREVIOUS; id <= XTP_ID_WORKSPACE_NEWVERTICAL; ++id)
        ::EnableMenuItem(popup, id, MF_BYCOMMAND | (CanRunGroupCommand(id, hChild) ? MF_ENABLED : MF_GRAYED));
    ClientToScreen(&point);
    UINT command = static_cast<UINT>(::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, point.x,
                                                      point.y, 0, m_hWnd, nullptr));
    // A cancelled menu returns 0, which is outside the range. The document may also have closed
    // while the menu was open.
    if (command >= XTP_ID_WORKSPACE_MOVEPREVIOUS && command <= XTP_ID_WORKSPACE_NEWVERTICAL && ::IsWindow(hChild))
        RunGroupCommand(command, hChild);
}

// --- mouse

void CXTPTabClientWnd::OnTabMouse(UINT message, WPARAM, CPoint point)
{
    CXTPTabManagerItem* item = HitTest(point);
    if (message == WM_LBUTTONDOWN)
    {
        if (!item)
        {
            // A press beside the tabs can still hit a bar between two groups; the capture then
            // keeps the moves coming when the mouse leaves the bar.
            m_nSplitterDrag = SplitterAt(point);
            if (m_nSplitterDrag >= 0)
                SetCapture();
            return;
        }
        HWND child = item->m_hWnd;
        // The MDI client has no double clicks of its own: two clicks on one tab make one.
        const DWORD now = ::GetTickCount();
        if (child == m_hLastClick && now - m_dwLastClickTime <= ::GetDoubleClickTime() &&
            std::abs(point.x - m_ptLastClick.x) <= ::GetSystemMetrics(SM_CXDOUBLECLK) &&
            std::abs(point.y - m_ptLastClick.y) <= ::GetSystemMetrics(SM_CYDOUBLECLK))
        {
            // Forgetting the click makes a third press start a new pair instead of giving a second
            // double click.
            m_hLastClick = nullptr;
            OnTabMouse(WM_LBUTTONDBLCLK, 0, point);
            return;
        }
        m_hLastClick = child;
        m_dwLastClickTime = now;
        m_ptLastClick = point;
        ActivateChild(child);
        // Activation runs other windows' handlers, which may have destroyed the child.
        if (::IsWindow(child))
        {
            // A click on a tab takes the keyboard to its document, also when that document
            // was the active one already and the focus was in a pane or a bar.
            HWND focus = ::GetFocus();
            if (focus != child && !::IsChild(child, focus))
                ::SetFocus(child);
            // This only prepares a drag; OnDragMove starts it once the mouse has gone far enough,
            // so a plain click moves no tab.
            m_hDragChild = child;
            m_ptDragStart = point;
            m_bDragging = FALSE;
            SetCapture();
        }
        return;
    }
    if (!item || !m_pFrame)
        return;
    // A press after this one must not count as the second half of a double click, and the child
    // may be gone once the frame has handled the message.
    m_hLastClick = nullptr;
    // The frame decides what these do (close, the tab's menu).
    m_pFrame->SendMessage(WM_TAB_CLICK, message, MAKELPARAM(static_cast<short>(point.x), static_cast<short>(point.y)));
}

void CXTPTabClientWnd::OnDragMove(CPoint point)
{
    if (m_nSplitterDrag >= 0 && m_nSplitterDrag + 1 < GetGroupCount())
    {
        Group& a = m_groups[m_nSplitterDrag];
        Group& b = m_groups[m_nSplitterDrag + 1];
        CRect ra = a.rcDocument | a.rcStrip, rb = b.rcDocument | b.rcStrip;
        const int start = m_bSideBySide ? ra.left : ra.top;
        const int end = m_bSideBySide ? rb.right : rb.bottom;
        // Keeps at least 20 pixels on either side of the bar. The inner max keeps the upper limit
        // from falling below the lower one, which std::clamp requires, when the pair is narrower
        // than 40 pixels.
        const int at = std::clamp(static_cast<int>(m_bSideBySide ? point.x : point.y), start + 20, std::max(start + 20, end - 20));
        const double both = a.share + b.share;
        if (end - start > 0)
        {
            // The pair's combined share is divided at the bar, and its sum stays the same. With
            // shares 1 and 3 over 1005 pixels and the bar at 402, the first becomes 4 * 402 / 1005
            // = 1.6 and the second 2.4.
            a.share = both * (at - start) / (end - start);
            b.share = both - a.share;
            RecalcLayout();
            Invalidate(TRUE);
        }
        return;
    }
    if (!m_hDragChild)
        return;
    // Once m_bDragging is set, coming back near the start no longer undoes it.
    if (!m_bDragging && std::abs(point.x - m_ptDragStart.x) < ::GetSystemMetrics(SM_CXDRAG) &&
        std::abs(point.y - m_ptDragStart.y) < ::GetSystemMetrics(SM_CYDRAG))
        return;
    m_bDragging = TRUE;
    ::SetCursor(AfxGetSystemCursor(IDC_SIZEALL));
}

void CXTPTabClientWnd::OnDragEnd(CPoint point, BOOL bCancel)
{
    // The state is copied and cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at
    // once; with the members still set, that handler would call this method again as a cancel.
    HWND child = m_hDragChild;
    const BOOL dragged = m_bDragging;
    m_hDragChild = nullptr;
    m_bDragging = FALSE;
    m_nSplitterDrag = -1;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // The drag of a bar ends here as well, having no child; its shares were already applied while
    // the mouse moved.
    if (bCancel || !dragged || !child || !::IsWindow(child))
        return;
    // A drop on the tab's own strip reorders it, one on another group's strip or document moves it
    // there, and one anywhere else offers the group menu.
    const int from = FindGroup(child);
    for (int g = 0; g < GetGroupCount(); ++g)
    {
        if (m_groups[g].rcStrip.PtInRect(point))
        {
            if (g == from)
            {
                // Along its own strip: a new place among the tabs.
                auto& items = m_groups[g].items;
                auto it = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i->m_hWnd == child; });
                int index = static_cast<int>(it - items.begin());
                int before = InsertIndexAt(g, point);
                std::unique_ptr<CXTPTabManagerItem> moved = std::move(*it);
                items.erase(it);
                // Taking the tab out shifts those behind it. With tabs A, B, C and A dropped
                // behind B, index is 0 and before is 2; the erase makes it 1 and the result is B,
                // A, C.
                if (before > index)
                    --before;
                items.insert(items.begin() + std::clamp(before, 0, static_cast<int>(items.size())), std::move(moved));
                RecalcLayout();
                Invalidate(TRUE);
            }
            else if (m_bEnableGroups)
                MoveToGroup(child, g);
            return;
        }
        if (g != from && m_groups[g].rcDocument.PtInRect(point) && m_bEnableGroups)
        {
            // The loop must end here, because the move may have removed a group.
            MoveToGroup(child, g);
            return;
        }
    }
    if (m_bEnableGroups)
        ShowGroupMenu(child, point);
}

LRESULT CXTPTabClientWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_bToolTips && !m_toolTip && message == WM_MOUSEMOVE)
        CreateToolTip();
    // The tools are added without subclassing, so the tooltip learns of the mouse through these
    // relayed messages alone.
    if (m_toolTip && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
    {
        MSG msg{m_hWnd, message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {}};
        ::SendMessageW(m_toolTip.Get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    }
    // The casts to short keep the sign: during a drag the mouse can be left of or above the
    // client, and 0xFFF6 must read as -10. The value means something for mouse messages only.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message)
    {
    case WM_MDIMAXIMIZE:
        // Documents fill their group already; a maximised child would cover the others.
        ActivateChild(reinterpret_cast<HWND>(wParam));
        return 0;
    // Arranging the children would tear them out of their groups, so these commands lead to a
    // fresh layout instead.
    case WM_MDICASCADE:
    case WM_MDITILE:
    case WM_MDIICONARRANGE:
        Refresh(TRUE);
        return TRUE;
    case WM_MDICALCCHILDSCROLL_:
        return 0;
    case WM_MDIACTIVATE:
    case WM_MDIDESTROY:
    case WM_MDINEXT:
    case WM_MDIRESTORE:
    {
        // The MDI client acts first so that SyncChildren sees the outcome. m_hWnd is tested
        // afterwards because handling the message may have detached this object.
        LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        if (m_hWnd && SyncChildren())
        {
            FetchAllItems();
            RecalcLayout();
            Invalidate(TRUE);
        }
        return result;
    }
    // The test below joins the calls with |, not ||, so captions are fetched even when the
    // children have changed. An idle pass without a change does no layout and no repaint.
    case WM_IDLEUPDATECMDUI:
        // Titles change with saves and edits: a tab follows its document's at idle time.
        if (SyncChildren() | FetchAllItems())
        {
            RecalcLayout();
            Invalidate(TRUE);
        }
        return 0;
    case WM_SIZE:
    {
        // The default handling may bring the scroll bars back, so they are hidden before
        // RecalcLayout reads the client size.
        LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
        RecalcLayout();
        Invalidate(TRUE);
        return result;
    }
    case WM_ERASEBKGND:
        return TRUE; // WM_PAINT fills everything the documents leave
    case WM_PAINT:
    {
        const CPaintDCHandle painting(m_hWnd);
        HDC dc = painting.Get();
        Paint(CDC::FromHandle(dc));
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
        OnTabMouse(message, wParam, point);
        return 0;
    case WM_MOUSEMOVE:
        // A drag takes precedence: while one is under way the hot tab is left as it is.
        if (m_hDragChild || m_nSplitterDrag >= 0)
            OnDragMove(point);
        else if (m_paintManager.m_bHotTracking)
        {
            CXTPTabManagerItem* hot = HitTest(point);
            int group = hot ? hot->m_nGroup : -1;
            int index = -1;
            if (hot)
                for (int i = 0; i < GetItemCount(group); ++i)
                    if (GetItem(group, i) == hot)
                        index = i;
            // Repaints just when the mouse has reached another tab or left the tabs, not on each
            // move.
            if (group != m_nHotGroup || index != m_nHotIndex)
            {
                m_nHotGroup = group;
                m_nHotIndex = index;
                Invalidate(FALSE);
                // A leave request is used up by one WM_MOUSELEAVE, so it is made again when the
                // hot tab changes; without it the last tab would stay hot after the mouse has
                // gone.
                TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
                ::TrackMouseEvent(&track);
            }
        }
        return 0;
    case WM_MOUSELEAVE:
        if (m_nHotGroup >= 0)
        {
            m_nHotGroup = m_nHotIndex = -1;
            Invalidate(FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_hDragChild || m_nSplitterDrag >= 0)
            OnDragEnd(point, FALSE);
        return 0;
    case WM_CAPTURECHANGED:
        // lParam names the window that gains the capture. Losing it to another window in mid-drag
        // cancels the drag.
        if ((m_hDragChild || m_nSplitterDrag >= 0) && reinterpret_cast<HWND>(lParam) != m_hWnd)
            OnDragEnd(point, TRUE);
        break;
    case WM_SETCURSOR:
        // Child windows pass this message on to their parent, so wParam is compared to act just
        // when the mouse is over the client itself. The message carries no position, hence the
        // query for the cursor.
        if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == m_hWnd)
        {
            CPoint at;
            ::GetCursorPos(&at);
            ScreenToClient(&at);
            if (SplitterAt(at) >= 0)
            {
                ::SetCursor(AfxGetSystemCursor(m_bSideBySide ? IDC_SIZEWE : IDC_SIZENS));
                return TRUE;
            }
        }
        break;
    case WM_NOTIFY:
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (m_toolTip && header->hwndFrom == m_toolTip.Get() && header->code == TTN_GETDISPINFOW)
        {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            // The text is held in a member because the tooltip reads the pointer after this
            // handler has returned. A child that closed since the last layout is not found and
            // gives an empty text.
            m_strTipText.Empty();
            if (header->idFrom < m_tipItems.size())
                if (CXTPTabManagerItem* item = FindItem(m_tipItems[header->idFrom]))
                    m_strTipText = item->m_strTooltip;
            info->lpszText = const_cast<LPWSTR>(m_strTipText.GetString());
            return 0;
        }
        break;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
