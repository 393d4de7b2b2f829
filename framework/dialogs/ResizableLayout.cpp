/*
 * Keeps child windows in place while their parent is resized, and adds a size grip, tracking
 * limits and a saved placement; CResizableDialog combines them. An anchor is a point given in
 * percent of the client area: AddAnchor stores the distance of a child's corners from their anchor
 * points, and ArrangeLayout adds it to the same points in the new client area. Anchors therefore
 * have to be added while the parent still has the size its children were laid out for. The parts
 * reach their window through GetResizableWnd.
 */
#include "framework/dialogs/ResizableLayout.h"

#include "framework/gdi/Gdi.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"

IMPLEMENT_DYNAMIC(CResizableDialog, CDialog)

namespace
{
// An anchor of 100,50 in a client area of 300 by 200 gives the point 300,100. MulDiv rounds to the
// nearest pixel.
CPoint AnchorPoint(ANCHOR anchor, const CRect& r)
{
    return CPoint(r.left + ::MulDiv(r.Width(), anchor.cx, 100), r.top + ::MulDiv(r.Height(), anchor.cy, 100));
}

// The child's rectangle in the parent's client coordinates. Both corners are mapped in one call,
// so that a mirrored parent still yields left before right.
CRect ChildRect(HWND parent, HWND child)
{
    CRect r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&r), 2);
    return r;
}

const wchar_t kPositionsSection[] = L"WindowPositions";
}

// --- anchors

void CResizableLayout::GetTotalClientRect(LPRECT lpRect) const
{
    ::GetClientRect(GetResizableWnd()->m_hWnd, lpRect);
}

void CResizableLayout::AddAnchor(HWND hWnd, ANCHOR anchorTL, ANCHOR anchorBR)
{
    // A control id that does not exist arrives here as null and is ignored.
    if (!hWnd)
        return;
    CWnd* owner = GetResizableWnd();
    CRect client;
    GetTotalClientRect(&client);
    CRect child = ChildRect(owner->m_hWnd, hWnd);
    // With one anchor both corners shift by the same amount: the child moves but keeps its size.
    if (anchorBR == NOANCHOR)
        anchorBR = anchorTL;
    LAYOUTINFO info;
    info.hWnd = hWnd;
    info.anchorTL = anchorTL;
    info.anchorBR = anchorBR;
    // A button at 200,150 to 280,175 in a client area of 300 by 200, anchored to the bottom right,
    // gets the margins -100,-50 and -20,-25.
    info.marginTL = child.TopLeft() - AnchorPoint(anchorTL, client);
    info.marginBR = child.BottomRight() - AnchorPoint(anchorBR, client);
    // Anchoring a child again replaces its entry, so a window has at most one.
    RemoveAnchor(hWnd);
    m_layout.push_back(info);
}

void CResizableLayout::AddAnchor(UINT nID, ANCHOR anchorTL, ANCHOR anchorBR)
{
    AddAnchor(::GetDlgItem(GetResizableWnd()->m_hWnd, nID), anchorTL, anchorBR);
}

// Stores an entry without a window; ArrangeLayoutCallback supplies the details each time the
// layout runs. The id must not be 0, because 0 marks an ordinary entry.
void CResizableLayout::AddAnchorCallback(UINT nCallbackID)
{
    LAYOUTINFO info;
    info.nCallbackID = nCallbackID;
    m_layout.push_back(info);
}

void CResizableLayout::RemoveAnchor(HWND hWnd)
{
    for (auto it = m_layout.begin(); it != m_layout.end(); ++it)
    {
        if (it->nCallbackID == 0 && it->hWnd == hWnd)
        {
            m_layout.erase(it);
            return;
        }
    }
}

void CResizableLayout::RemoveAnchor(UINT nID)
{
    RemoveAnchor(::GetDlgItem(GetResizableWnd()->m_hWnd, nID));
}

void CResizableLayout::RemoveAllAnchors()
{
    m_layout.clear();
}

// The inverse of AddAnchor: margins of -100,-50 and -20,-25 at the bottom right of a client area
// of 400 by 300 give 300,250 to 380,275, the same 80 by 25 as before.
CRect CResizableLayout::PlaceByAnchors(const LAYOUTINFO& layout, const CRect& rectParent)
{
    CPoint tl = AnchorPoint(layout.anchorTL, rectParent) + layout.marginTL;
    CPoint br = AnchorPoint(layout.anchorBR, rectParent) + layout.marginBR;
    return CRect(tl, br);
}

// Computes where the child would go in the given rectangle without moving it; FALSE, with
// rectChild unchanged, when the child has no anchor of its own.
BOOL CResizableLayout::GetAnchorPosition(HWND hWnd, const CRect& rectParent, CRect& rectChild) const
{
    for (const LAYOUTINFO& info : m_layout)
    {
        if (info.nCallbackID == 0 && info.hWnd == hWnd)
        {
            rectChild = PlaceByAnchors(info, rectParent);
            return TRUE;
        }
    }
    return FALSE;
}

void CResizableLayout::ArrangeLayout() const
{
    CWnd* owner = GetResizableWnd();
    if (!owner || !owner->m_hWnd || m_layout.empty())
        return;
    CRect client;
    GetTotalClientRect(&client);
    // The moves are collected and applied together, so the children do not visibly shift one after
    // another.
    HDWP hdwp = ::BeginDeferWindowPos(static_cast<int>(m_layout.size()));
    for (const LAYOUTINFO& stored : m_layout)
    {
        // The callback works on a copy, so what it fills in lasts for this pass only and the
        // stored entry keeps its id.
        LAYOUTINFO info = stored;
        if (info.nCallbackID && !ArrangeLayoutCallback(info))
            continue;
        // The entry of a child destroyed in the meantime is skipped, not removed.
        if (!info.hWnd || !::IsWindow(info.hWnd))
            continue;
        CRect target = PlaceByAnchors(info, client);
        CRect current = ChildRect(owner->m_hWnd, info.hWnd);
        if (target == current)
            continue;
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREPOSITION;
        // A child that only moves is spared a resize.
        if (target.Size() == current.Size())
            flags |= SWP_NOSIZE;
        if (hdwp)
            hdwp = ::DeferWindowPos(hdwp, info.hWnd, nullptr, target.left, target.top, target.Width(), target.Height(), flags);
        // Reached when no batch could be started or DeferWindowPos gave up: this child and the
        // ones after it are placed directly.
        if (!hdwp)
            ::SetWindowPos(info.hWnd, nullptr, target.left, target.top, target.Width(), target.Height(), flags);
    }
    if (hdwp)
        ::EndDeferWindowPos(hdwp);
}

void CResizableLayout::EraseBackground(CDC* pDC) const
{
    CWnd* owner = GetResizableWnd();
    CRect client;
    ::GetClientRect(owner->m_hWnd, &client);
    // The exclusions below change the clipping of a DC that the caller goes on using.
    const CSaveDC saved(pDC->m_hDC);
    for (const LAYOUTINFO& info : m_layout)
    {
        // Visible children are cut out of the painted area, since filling beneath them would make
        // them flicker. Hidden ones are not, so their place gets the background.
        if (info.hWnd && ::IsWindowVisible(info.hWnd))
            pDC->ExcludeClipRect(ChildRect(owner->m_hWnd, info.hWnd));
    }
    // Asking the window for its dialog brush keeps a background colour chosen by a WM_CTLCOLORDLG
    // handler; the button face colour is the fallback.
    HBRUSH brush = reinterpret_cast<HBRUSH>(
        ::SendMessageW(owner->m_hWnd, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(pDC->m_hDC), reinterpret_cast<LPARAM>(owner->m_hWnd)));
    ::FillRect(pDC->m_hDC, &client, brush ? brush : ::GetSysColorBrush(COLOR_BTNFACE));
}

// --- size grip

BOOL CResizableGrip::CreateSizeGrip(BOOL bVisible, BOOL bTriangular, BOOL bTransparent)
{
    CWnd* owner = GetResizableWnd();
    // One grip per window: a second call fails.
    if (m_grip.m_hWnd || !owner)
        return FALSE;
    CRect client;
    owner->GetClientRect(&client);
    int cx = ::GetSystemMetrics(SM_CXVSCROLL);
    int cy = ::GetSystemMetrics(SM_CYHSCROLL);
    CRect r(client.right - cx, client.bottom - cy, client.right, client.bottom);
    // Placed last in the z-order so it never covers a control's focus.
    if (!m_grip.Create(WS_CHILD | WS_CLIPSIBLINGS | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN, r, owner, 0xFFFF))
        return FALSE;
    ::SetWindowPos(m_grip.m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    (void)bTriangular;
    (void)bTransparent;
    // The grip is created without WS_VISIBLE; UpdateSizeGrip shows it according to this count.
    m_nShowCount = bVisible ? 1 : 0;
    UpdateSizeGrip();
    return TRUE;
}

// The bit in *pStatus records that this caller already counts, so repeated calls add only one. The
// window itself changes at the next UpdateSizeGrip.
void CResizableGrip::ShowSizeGrip(DWORD* pStatus, DWORD dwMask)
{
    if (!(*pStatus & dwMask))
    {
        *pStatus |= dwMask;
        m_nShowCount++;
    }
}

// Counterpart of ShowSizeGrip: with the count at 1 and the bit set, a first call gives 0, a second
// one changes nothing, and a following ShowSizeGrip brings back 1.
void CResizableGrip::HideSizeGrip(DWORD* pStatus, DWORD dwMask)
{
    if (*pStatus & dwMask)
    {
        *pStatus &= ~dwMask;
        m_nShowCount--;
    }
}

BOOL CResizableGrip::IsSizeGripVisible() const
{
    return m_nShowCount > 0;
}

// Overwrites the count whatever the callers' status bits say.
void CResizableGrip::SetSizeGripVisibility(BOOL bVisible)
{
    m_nShowCount = bVisible ? 1 : 0;
}

void CResizableGrip::UpdateSizeGrip()
{
    CWnd* owner = GetResizableWnd();
    if (!m_grip.m_hWnd || !owner)
        return;
    CRect client;
    owner->GetClientRect(&client);
    int cx = ::GetSystemMetrics(SM_CXVSCROLL);
    int cy = ::GetSystemMetrics(SM_CYHSCROLL);
    // A maximised window cannot be sized by its corner.
    bool show = IsSizeGripVisible() && !owner->IsZoomed();
    ::SetWindowPos(m_grip.m_hWnd, nullptr, client.right - cx, client.bottom - cy, cx, cy,
                   SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

// --- tracking sizes

void CResizableMinMax::MinMaxInfo(LPMINMAXINFO lpMMI) const
{
    // A limit that was not set leaves the value Windows has filled in.
    if (m_bUseMinTrack)
        lpMMI->ptMinTrackSize = CPoint(m_minTrack.cx, m_minTrack.cy);
    if (m_bUseMaxTrack)
        lpMMI->ptMaxTrackSize = CPoint(m_maxTrack.cx, m_maxTrack.cy);
}

// --- saved placement

BOOL CResizableState::SaveWindowRect(LPCTSTR pszName, BOOL bRectOnly)
{
    CWnd* wnd = GetResizableWnd();
    CWinApp* app = AfxGetApp();
    if (!wnd || !app)
        return FALSE;
    WINDOWPLACEMENT wp{};
    if (!wnd->GetWindowPlacement(&wp))
        return FALSE;
    // The normal position is the restored rectangle, even while the window is maximised or
    // minimised.
    CRect r(wp.rcNormalPosition);
    CString value;
    // LoadWindowRect reads these seven fields in the same order. A normal window of 400 by 300 at
    // 10,20 might give 10,20,410,320,1,-1,-1.
    value.Format(L"%d,%d,%d,%d,%u,%d,%d", r.left, r.top, r.right, r.bottom, bRectOnly ? SW_SHOWNORMAL : wp.showCmd,
                 wp.ptMinPosition.x, wp.ptMinPosition.y);
    return app->WriteProfileString(kPositionsSection, pszName, value);
}

BOOL CResizableState::LoadWindowRect(LPCTSTR pszName, BOOL bRectOnly)
{
    CWnd* wnd = GetResizableWnd();
    CWinApp* app = AfxGetApp();
    if (!wnd || !app)
        return FALSE;
    CString value = app->GetProfileString(kPositionsSection, pszName);
    WINDOWPLACEMENT wp{};
    if (value.IsEmpty() || !wnd->GetWindowPlacement(&wp))
        return FALSE;
    int l, t, r, b, x, y;
    UINT show;
    // A value written by someone else that does not parse, or an empty rectangle, is ignored.
    if (swscanf(value, L"%d,%d,%d,%d,%u,%d,%d", &l, &t, &r, &b, &show, &x, &y) != 7 || r <= l || b <= t)
        return FALSE;
    wp.rcNormalPosition = CRect(l, t, r, b);
    // Only maximised and minimised are taken over from the saved state; a saved SW_HIDE, for
    // instance, becomes a normal window.
    wp.showCmd = bRectOnly || (show != SW_SHOWMAXIMIZED && show != SW_SHOWMINIMIZED) ? SW_SHOWNORMAL : show;
    wp.ptMinPosition = CPoint(x, y);
    // Without this flag Windows ignores ptMinPosition.
    wp.flags = WPF_SETMINPOSITION;
    // A window not yet shown gets its position but stays hidden; whoever shows it decides on the
    // state.
    if (!wnd->IsWindowVisible())
        wp.showCmd = SW_HIDE;
    return wnd->SetWindowPlacement(&wp);
}

// --- the resizable dialog

BEGIN_MESSAGE_MAP(CResizableDialog, CDialog)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

int CResizableDialog::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The template's size is the smallest the dialog may get; only pop-ups get a grip.
    CRect r;
    GetWindowRect(&r);
    SetMinTrackSize(r.Size());
    if (!(GetStyle() & WS_CHILD))
    {
        // Dialog templates often have a fixed frame; the thick frame is what lets the user drag
        // the borders.
        ModifyStyle(0, WS_THICKFRAME, SWP_FRAMECHANGED);
        CreateSizeGrip();
    }
    return 0;
}

void CResizableDialog::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // These two report that another window was maximised or restored; this window's size has not
    // changed.
    if (nType == SIZE_MAXHIDE || nType == SIZE_MAXSHOW)
        return;
    if (nType == SIZE_MAXIMIZED)
        HideSizeGrip(&m_dwGripTempState);
    else
        ShowSizeGrip(&m_dwGripTempState);
    // Runs after the count was adjusted, and on every size change, because the grip has to follow
    // the corner.
    UpdateSizeGrip();
    ArrangeLayout();
}

void CResizableDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    MinMaxInfo(lpMMI);
}

BOOL CResizableDialog::OnEraseBkgnd(CDC* pDC)
{
    EraseBackground(pDC);
    // TRUE tells Windows that the background is done, so it is not filled again over the children.
    return TRUE;
}

void CResizableDialog::OnDestroy()
{
    // The entries hold plain window handles, and the children are destroyed right after their
    // parent gets WM_DESTROY.
    RemoveAllAnchors();
    CDialog::OnDestroy();
}
