/*
 * Keeps a frame's toolbars as the bands of a native rebar, which itself holds their order, rows,
 * widths and visibility. AddBar gives a bar its band at once or, between DeferNewBands and
 * InsertDeferredBands, queues it in m_deferred; ShowBar, IsBarShown and RemoveBar look in that
 * queue before they ask the rebar. To move a bar, DockBar rearranges the list read by GetLayout,
 * and ApplyLayout writes back what differs and lets FillRows stretch the rows. OnChildNotify
 * passes height changes to the command bars, except while queued bands go in, when
 * InsertDeferredBands reports once at the end.
 */
#include "kit/DockBar.h"

#include "kit/CommandBars.h"
#include "kit/ToolBar.h"

#include "core/LangPack.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WndMsgMap.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>

IMPLEMENT_DYNAMIC(CXTPDockBar, CWnd)

BEGIN_MESSAGE_MAP(CXTPDockBar, CWnd)
    ON_WM_RBUTTONUP()
    ON_MESSAGE(WM_LOCALIZE_SELF, OnLocalizeSelf)
END_MESSAGE_MAP()

namespace
{
REBARBANDINFOW BandInfo(UINT fMask)
{
    // The rebar tells the structure's version by cbSize, and fMask names the fields that a message
    // reads or fills.
    REBARBANDINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = fMask;
    return info;
}

// Room for a band's gripper and edges beside its toolbar.
const int kBandChrome = 12;

UINT IdealWidth(const CXTPToolBar* pBar)
{
    // A toolbar 200 wide gets a band of 212. ApplyLayout takes this width when a layout's cx is
    // -1.
    return static_cast<UINT>(pBar->CalcSize().cx + kBandChrome);
}

// Takes a band out of a layout; the band after it starts its row when the taken one did.
CXTPDockBar::BandLayout TakeBand(std::vector<CXTPDockBar::BandLayout>& layout, size_t index)
{
    const CXTPDockBar::BandLayout taken = layout[index];
    // With the rows [A] [B C], taking B leaves [A] [C]; if the break were not handed on, C would
    // slip into A's row.
    if (index + 1 < layout.size() && taken.bNewRow && !layout[index + 1].bNewRow)
        layout[index + 1].bNewRow = TRUE;
    layout.erase(layout.begin() + static_cast<std::ptrdiff_t>(index));
    return taken;
}
}

CXTPDockBar::CXTPDockBar(CXTPCommandBars* pCommandBars) : m_pCommandBars(pCommandBars)
{
}

BOOL CXTPDockBar::Create(CWnd* pFrame)
{
    // The CCS_ styles stop the control from placing and sizing itself against its parent, so its
    // owner decides where it stands; it starts with an empty rectangle. RBS_VARHEIGHT lets a row
    // be only as high as its own bands need.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_VARHEIGHT | RBS_BANDBORDERS |
                  CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_TOP;
    if (!CreateEx(0, REBARCLASSNAMEW, nullptr, style, CRect(0, 0, 0, 0), pFrame, AFX_IDW_DOCKBAR_TOP))
        return FALSE;
    REBARINFO info{};
    info.cbSize = sizeof(info);
    SendMessage(RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));
    return TRUE;
}

int CXTPDockBar::BandIndexOf(const CXTPToolBar* pBar) const
{
    // A band is known by its child window, since its index shifts whenever bands are moved,
    // inserted or deleted. Use a returned index before the next such change. A bar still in the
    // queue has no band and gives -1.
    if (!m_hWnd || !pBar || !pBar->m_hWnd)
        return -1;
    int count = static_cast<int>(SendMessage(RB_GETBANDCOUNT));
    for (int i = 0; i < count; ++i)
    {
        REBARBANDINFOW info = BandInfo(RBBIM_CHILD);
        if (SendMessage(RB_GETBANDINFOW, i, reinterpret_cast<LPARAM>(&info)) && info.hwndChild == pBar->m_hWnd)
            return i;
    }
    return -1;
}

BOOL CXTPDockBar::AddBar(CXTPToolBar* pBar, BOOL bNewRow)
{
    if (!m_hWnd || !pBar || !pBar->m_hWnd)
        return FALSE;
    if (!m_bDeferring)
        return InsertBand(pBar, bNewRow, TRUE);
    // The queued entry counts as shown until ShowBar says otherwise. TRUE means here only that the
    // bar waits, not that the rebar has taken it.
    BandLayout band;
    band.pBar = pBar;
    band.bNewRow = bNewRow;
    m_deferred.push_back(band);
    return TRUE;
}

BOOL CXTPDockBar::InsertBand(CXTPToolBar* pBar, BOOL bNewRow, BOOL bVisible)
{
    // Measured at insertion, so a bar that waited goes in with the size it has by then, whatever
    // it was when AddBar queued it.
    CSize size = pBar->CalcSize();
    REBARBANDINFOW info = BandInfo(RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID | RBBIM_IDEALSIZE);
    info.fStyle = RBBS_CHILDEDGE | (pBar->IsPlaceKept() ? RBBS_NOGRIPPER : RBBS_GRIPPERALWAYS) |
                  (bNewRow ? RBBS_BREAK : 0) | (bVisible ? 0 : RBBS_HIDDEN);
    info.hwndChild = pBar->m_hWnd;
    // The toolbar's own size is the child's minimum, while the band adds the chrome: a bar of 200
    // by 22 gives cxMinChild 200, cyMinChild 22 and cx 212.
    info.cxMinChild = static_cast<UINT>(size.cx);
    info.cyMinChild = static_cast<UINT>(size.cy);
    info.cx = static_cast<UINT>(size.cx + kBandChrome);
    info.cxIdeal = static_cast<UINT>(size.cx);
    info.wID = m_nNextBandId++;
    // Set before the message, because the rebar hides and shows the child while it handles the
    // insert and IsBandWaiting must answer TRUE during that time. It stays set for the hiding
    // below too.
    m_pInserting = pBar;
    const BOOL inserted = SendMessage(RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&info)) != 0;
    // The rebar shows the child of a band it takes in, hidden or not (RB_SHOWBAND hides it).
    if (inserted && !bVisible)
        pBar->ShowWindow(SW_HIDE);
    m_pInserting = nullptr;
    // A bar that goes in shown makes the combo windows it waited with now.
    if (inserted && bVisible)
        pBar->PlaceWaitingCombos();
    return inserted;
}

int CXTPDockBar::DeferredIndexOf(const CXTPToolBar* pBar) const
{
    for (size_t i = 0; i < m_deferred.size(); ++i)
        if (m_deferred[i].pBar == pBar)
            return static_cast<int>(i);
    return -1;
}

void CXTPDockBar::DeferNewBands()
{
    // InsertDeferredBands must follow: until then the bars added have no band, and BandIndexOf
    // does not find them.
    m_bDeferring = TRUE;
}

void CXTPDockBar::DeferredDockAfter(CXTPToolBar* pBar, CXTPToolBar* pNeighbour)
{
    const int index = DeferredIndexOf(pBar);
    // Both bars must be waiting. A bar docked after itself has to stop here, as it would no longer
    // be found once it is taken out.
    if (index < 0 || pBar == pNeighbour || DeferredIndexOf(pNeighbour) < 0)
        return;
    BandLayout moved = TakeBand(m_deferred, static_cast<size_t>(index));
    moved.bNewRow = FALSE;
    // The neighbour is looked up after the removal, because that may have shifted it: in A, B, C,
    // docking A after C leaves B, C with C at 1, so A goes in at 2.
    m_deferred.insert(m_deferred.begin() + DeferredIndexOf(pNeighbour) + 1, moved);
}

void CXTPDockBar::InsertDeferredBands()
{
    m_bDeferring = FALSE;
    // The queue is emptied before the first insert, so calls for these bars made from here on
    // reach their bands in the rebar instead of stale entries.
    const std::vector<BandLayout> bands = std::move(m_deferred);
    m_deferred.clear();
    if (bands.empty())
        return;
    // The frame is laid out once, after the last band.
    m_bInsertingDeferred = TRUE;
    SetRedraw(FALSE);
    for (const BandLayout& band : bands)
        InsertBand(band.pBar, band.bNewRow, band.bVisible);
    FillRows();
    SetRedraw(TRUE);
    Invalidate();
    m_bInsertingDeferred = FALSE;
    // Height notices were held back during the inserts, so the final height is reported here. The
    // flag is already down, so that a height change caused by this call is passed on.
    m_pCommandBars->OnDockBarHeightChanged();
}

void CXTPDockBar::RemoveBar(CXTPToolBar* pBar)
{
    if (const int deferred = DeferredIndexOf(pBar); deferred >= 0)
    {
        m_deferred.erase(m_deferred.begin() + deferred);
        return;
    }
    int index = BandIndexOf(pBar);
    if (index < 0)
        return;
    // The next band of the same row starts the row in its place.
    std::vector<BandLayout> layout = GetLayout();
    if (index + 1 < static_cast<int>(layout.size()) && layout[index].bNewRow && !layout[index + 1].bNewRow)
    {
        // RBBIM_STYLE replaces the whole style, so the current one is read first and only the
        // break is added; a hidden neighbour stays hidden.
        REBARBANDINFOW info = BandInfo(RBBIM_STYLE);
        SendMessage(RB_GETBANDINFOW, index + 1, reinterpret_cast<LPARAM>(&info));
        info.fStyle |= RBBS_BREAK;
        SendMessage(RB_SETBANDINFOW, index + 1, reinterpret_cast<LPARAM>(&info));
    }
    SendMessage(RB_DELETEBAND, index);
}

void CXTPDockBar::ShowBar(CXTPToolBar* pBar, BOOL bShow)
{
    if (const int deferred = DeferredIndexOf(pBar); deferred >= 0)
    {
        // Only the entry changes; InsertBand later turns it into RBBS_HIDDEN.
        m_deferred[static_cast<size_t>(deferred)].bVisible = bShow ? TRUE : FALSE;
        return;
    }
    const int index = BandIndexOf(pBar);
    if (index < 0)
        return;
    // Showing a shown band still makes the rebar lay out all its bands again.
    if (IsBandShown(index) != (bShow != FALSE))
        SendMessage(RB_SHOWBAND, index, bShow ? TRUE : FALSE);
}

BOOL CXTPDockBar::IsBarShown(const CXTPToolBar* pBar) const
{
    if (const int deferred = DeferredIndexOf(pBar); deferred >= 0)
        return m_deferred[static_cast<size_t>(deferred)].bVisible;
    // A bar with neither a queue entry nor a band counts as not shown.
    const int index = BandIndexOf(pBar);
    return index >= 0 && IsBandShown(index);
}

bool CXTPDockBar::IsBandShown(int nIndex) const
{
    REBARBANDINFOW info = BandInfo(RBBIM_STYLE);
    SendMessage(RB_GETBANDINFOW, nIndex, reinterpret_cast<LPARAM>(&info));
    return !(info.fStyle & RBBS_HIDDEN);
}

void CXTPDockBar::KeepPlace(CXTPToolBar* pBar, BOOL bKeep)
{
    // A waiting bar is not found here and needs nothing: InsertBand asks IsPlaceKept itself when
    // it chooses the gripper style.
    const int index = BandIndexOf(pBar);
    if (index < 0)
        return;
    // An empty band offers no gripper to drag it by.
    REBARBANDINFOW info = BandInfo(RBBIM_STYLE);
    SendMessage(RB_GETBANDINFOW, index, reinterpret_cast<LPARAM>(&info));
    // The two gripper styles exclude each other, so one is cleared as the other is set. The
    // remaining bits, such as the row break and the hidden state, are carried over.
    const UINT style = bKeep ? (info.fStyle & ~RBBS_GRIPPERALWAYS) | RBBS_NOGRIPPER
                             : (info.fStyle & ~RBBS_NOGRIPPER) | RBBS_GRIPPERALWAYS;
    if (style != info.fStyle)
    {
        info.fStyle = style;
        SendMessage(RB_SETBANDINFOW, index, reinterpret_cast<LPARAM>(&info));
    }
}

void CXTPDockBar::UpdateBarSize(CXTPToolBar* pBar)
{
    int index = BandIndexOf(pBar);
    if (index < 0 || pBar->IsPlaceKept())
        return;
    CSize size = pBar->CalcSize();
    REBARBANDINFOW info = BandInfo(RBBIM_CHILDSIZE | RBBIM_IDEALSIZE | RBBIM_SIZE);
    SendMessage(RB_GETBANDINFOW, index, reinterpret_cast<LPARAM>(&info));
    // With the size unchanged the band is left alone; writing it again would reset cx and lose a
    // width the user had dragged.
    if (info.cxMinChild == static_cast<UINT>(size.cx) && info.cyMinChild == static_cast<UINT>(size.cy))
        return;
    info.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE | RBBIM_SIZE;
    info.cxMinChild = static_cast<UINT>(size.cx);
    info.cyMinChild = static_cast<UINT>(size.cy);
    info.cxIdeal = static_cast<UINT>(size.cx);
    info.cx = static_cast<UINT>(size.cx + kBandChrome);
    SendMessage(RB_SETBANDINFOW, index, reinterpret_cast<LPARAM>(&info));
}

std::vector<CXTPDockBar::BandLayout> CXTPDockBar::GetLayout() const
{
    std::vector<BandLayout> layout;
    if (!m_hWnd)
        return layout;
    int count = static_cast<int>(SendMessage(RB_GETBANDCOUNT));
    for (int i = 0; i < count; ++i)
    {
        REBARBANDINFOW info = BandInfo(RBBIM_CHILD | RBBIM_STYLE | RBBIM_SIZE);
        if (!SendMessage(RB_GETBANDINFOW, i, reinterpret_cast<LPARAM>(&info)))
            continue;
        BandLayout band;
        // Only bands whose child is a toolbar object of this program are listed. The permanent map
        // is used so that no temporary wrapper is made for another window.
        band.pBar = dynamic_cast<CXTPToolBar*>(CWnd::FromHandlePermanent(info.hwndChild));
        // The first band starts a row even without RBBS_BREAK, which the row counting and FillRows
        // rely on.
        band.bNewRow = i == 0 || (info.fStyle & RBBS_BREAK) != 0;
        band.bVisible = !(info.fStyle & RBBS_HIDDEN);
        band.cx = static_cast<int>(info.cx);
        if (band.pBar)
            layout.push_back(band);
    }
    return layout;
}

void CXTPDockBar::ApplyLayout(const std::vector<BandLayout>& layout)
{
    if (!m_hWnd)
        return;
    SetRedraw(FALSE);
    // Bands before target are already in their final place. A bar without a band is skipped and
    // does not advance it, so no gap arises.
    int target = 0;
    for (const BandLayout& band : layout)
    {
        int index = BandIndexOf(band.pBar);
        if (index < 0)
            continue;
        // With bands A, B, C and the layout C, A: C moves from 2 to 0, giving C, A, B; A then
        // already stands at 1, and the unlisted B stays behind them.
        if (index != target)
            SendMessage(RB_MOVEBAND, index, target);
        // Each change makes the rebar lay out all its bands again: only what differs is set.
        REBARBANDINFOW now = BandInfo(RBBIM_STYLE | RBBIM_SIZE);
        // Read after the move, so index target now means this bar's band.
        SendMessage(RB_GETBANDINFOW, target, reinterpret_cast<LPARAM>(&now));
        REBARBANDINFOW info = BandInfo(0);
        info.fStyle = band.bNewRow ? (now.fStyle | RBBS_BREAK) : (now.fStyle & ~RBBS_BREAK);
        if (info.fStyle != now.fStyle)
            info.fMask |= RBBIM_STYLE;
        if (band.cx != 0)
        {
            // A positive cx is taken as it is, a negative one becomes the toolbar's own width; 0
            // never gets here and leaves the width alone.
            info.cx = band.cx > 0 ? static_cast<UINT>(band.cx) : IdealWidth(band.pBar);
            if (info.cx != now.cx)
                info.fMask |= RBBIM_SIZE;
        }
        if (info.fMask != 0)
            SendMessage(RB_SETBANDINFOW, target, reinterpret_cast<LPARAM>(&info));
        const bool shown = !(now.fStyle & RBBS_HIDDEN);
        if (shown != (band.bVisible != FALSE))
            SendMessage(RB_SHOWBAND, target, band.bVisible ? TRUE : FALSE);
        ++target;
    }
    FillRows();
    SetRedraw(TRUE);
    Invalidate();
}

void CXTPDockBar::FillRows()
{
    // The last shown band of each row takes the room its row has left, so the bands before
    // it keep their toolbars' widths.
    std::vector<BandLayout> layout = GetLayout();
    for (size_t i = 0; i < layout.size(); ++i)
    {
        // A row ends where the next band starts a new one, or at the last band.
        const BOOL lastOfRow = i + 1 == layout.size() || layout[i + 1].bNewRow;
        if (!lastOfRow)
            continue;
        // Walks back from the row's end, at most to the band that starts it, and stretches the
        // first shown band it meets. A row with all its bands hidden is left as it is. The test
        // counts down before the body runs, so j ends at 0 without wrapping.
        for (size_t j = i + 1; j-- > 0;)
        {
            if (layout[j].bVisible)
            {
                SendMessage(RB_MAXIMIZEBAND, BandIndexOf(layout[j].pBar), FALSE);
                break;
            }
            if (layout[j].bNewRow)
                break;
        }
    }
}

int CXTPDockBar::GetBarRow(const CXTPToolBar* pBar) const
{
    // The first band raises this to 0. Hidden bands count too, so a row that shows nothing still
    // has its number.
    int row = -1;
    for (const BandLayout& band : GetLayout())
    {
        if (band.bNewRow)
            ++row;
        if (band.pBar == pBar)
            return row;
    }
    return -1;
}

BOOL CXTPDockBar::DockBar(CXTPToolBar* pBar, LPCRECT lpRectScreen)
{
    if (!lpRectScreen || BandIndexOf(pBar) < 0)
        return FALSE;
    CRect target(*lpRectScreen);
    ScreenToClient(&target);
    std::vector<BandLayout> layout = GetLayout();
    size_t own = 0;
    while (own < layout.size() && layout[own].pBar != pBar)
        ++own;
    // From here the list lacks the moved bar while the rebar still has it, so list positions and
    // band indexes may differ; rectangles are therefore asked for through BandIndexOf.
    BandLayout moved = TakeBand(layout, own);

    // The rows and their vertical extents, from the visible bands.
    struct Row
    {
        size_t first = 0;
        size_t end = 0;
        int top = INT_MAX;
        int bottom = INT_MIN;
    };
    std::vector<Row> rows;
    for (size_t i = 0; i < layout.size(); ++i)
    {
        if (layout[i].bNewRow || rows.empty())
        {
            rows.push_back(Row());
            rows.back().first = i;
        }
        rows.back().end = i + 1;
        CRect band;
        // Only shown bands stretch the extent. A row without any keeps top at INT_MAX and is
        // passed over below.
        if (layout[i].bVisible && SendMessage(RB_GETRECT, BandIndexOf(layout[i].pBar), reinterpret_cast<LPARAM>(&band)))
        {
            rows.back().top = std::min<int>(rows.back().top, band.top);
            rows.back().bottom = std::max<int>(rows.back().bottom, band.bottom);
        }
    }
    // One pixel inside the rectangle, so a top edge just short of a row still meets it: with rows
    // 0 to 26 and 26 to 52, a top of 25 gives 26 and picks the second row.
    const int y = target.top + 1;
    // The outcome when no row is met: a new row after all the others.
    size_t insertAt = layout.size();
    BOOL newRow = TRUE;
    for (const Row& row : rows)
    {
        if (row.top == INT_MAX || y < row.top || y >= row.bottom)
            continue;
        insertAt = row.first;
        newRow = TRUE;
        for (size_t i = row.first; i < row.end; ++i)
        {
            CRect band;
            if (!layout[i].bVisible ||
                !SendMessage(RB_GETRECT, BandIndexOf(layout[i].pBar), reinterpret_cast<LPARAM>(&band)))
                continue;
            // The last band that starts at or left of the rectangle wins: with bands at 0 and 200,
            // a left edge of 150 puts the bar between them, and 200 puts it after both.
            if (band.left <= target.left)
            {
                insertAt = i + 1;
                newRow = FALSE;
            }
        }
        if (newRow && insertAt < layout.size())
            layout[insertAt].bNewRow = FALSE; // the bar starts the row before the old first
        // The bands of the row take their own widths again (the last one fills the row).
        for (size_t i = row.first; i < row.end; ++i)
            layout[i].cx = -1;
        break;
    }
    moved.bNewRow = newRow;
    moved.cx = -1;
    layout.insert(layout.begin() + static_cast<std::ptrdiff_t>(insertAt), moved);
    ApplyLayout(layout);
    return TRUE;
}

int CXTPDockBar::GetBarHeight() const
{
    if (!m_hWnd)
        return 0;
    // With all bands hidden the area takes no height, so the rebar is not asked.
    BOOL anyShown = FALSE;
    for (const BandLayout& band : GetLayout())
        anyShown = anyShown || band.bVisible;
    return anyShown ? static_cast<int>(SendMessage(RB_GETBARHEIGHT)) : 0;
}

BOOL CXTPDockBar::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_NOTIFY)
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == RBN_HEIGHTCHANGE)
        {
            // While queued bands go in, each insert may change the height; those notices are
            // swallowed here because InsertDeferredBands reports afterwards.
            if (!m_bInsertingDeferred)
                m_pCommandBars->OnDockBarHeightChanged();
            *pResult = 0;
            return TRUE;
        }
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

void CXTPDockBar::OnRButtonUp(UINT, CPoint point)
{
    // The mouse point is in client coordinates, but the menu is given screen ones.
    ClientToScreen(&point);
    m_pCommandBars->ContextMenu(nullptr, point);
}

LRESULT CXTPDockBar::OnLocalizeSelf(WPARAM, LPARAM)
{
    // The dock bar answers for every bar of its command bars, the menu bars included.
    m_pCommandBars->Localize();
    return 1;
}
