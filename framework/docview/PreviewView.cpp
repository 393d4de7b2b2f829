/*
 * Puts a preview view in the place of a print view within its frame, lays out the page rectangles,
 * scrolls and zooms them, and paints them through an off-screen bitmap. StartPreview must succeed
 * first, since it supplies the print info and state that the page limits and ClosePreview work
 * from. Page layout, zoom state, scroll position and client size all feed LayOutPages, which fills
 * m_pageRects; painting, GetPageRect and the zoom anchor read those rectangles, so a change to an
 * input needs a new layout before the repaint. ClosePreview undoes the swap and destroys the
 * window, while OnDestroy covers the case where the window goes without it.
 */
#include "framework/docview/PreviewView.h"

#include "framework/docview/Document.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CPreviewView, CView)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

namespace
{
// Where the preview is drawn before it reaches the screen, so a paint never flickers.
class COffscreen
{
public:
    // The constructor chooses the DC to draw on and the destructor copies the result to the
    // target, so the picture appears when the object leaves its scope. The target DC must outlive
    // it.
    COffscreen(CDC& target, const CRect& rect) : m_target(target), m_rect(rect)
    {
        m_dc = ::CreateCompatibleDC(target.m_hDC);
        // At least 1 by 1 pixel is asked for, so an empty rectangle still requests a valid size.
        // The bitmap is made compatible with the target, not with m_dc, because a new memory DC
        // holds a monochrome bitmap.
        m_bitmap = ::CreateCompatibleBitmap(target.m_hDC, std::max(1, rect.Width()), std::max(1, rect.Height()));
        if (m_dc && m_bitmap)
            m_old = ::SelectObject(m_dc, m_bitmap);
        // If either GDI object could not be made, drawing goes straight to the target and the
        // destructor skips the copy.
        m_cdc.Attach(m_dc && m_bitmap ? m_dc : target.m_hDC);
    }
    ~COffscreen()
    {
        if (m_dc && m_bitmap)
        {
            ::BitBlt(m_target.m_hDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_dc, 0, 0, SRCCOPY);
            ::SelectObject(m_dc, m_old);
        }
        // m_cdc only borrows its handle, which may be the target's own, so it must let go before
        // it is destroyed. The bitmap was selected out above because GDI does not delete a bitmap
        // that is still selected into a DC.
        m_cdc.Detach();
        if (m_bitmap)
            ::DeleteObject(m_bitmap);
        if (m_dc)
            ::DeleteDC(m_dc);
    }
    COffscreen(const COffscreen&) = delete;
    COffscreen& operator=(const COffscreen&) = delete;
    CDC& DC() { return m_cdc; }

private:
    CDC& m_target;
    CRect m_rect;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    CDC m_cdc;
};

// The frame's property that names its preview window while it shows one.
constexpr wchar_t kPreviewProperty[] = L"QuilvernPrintPreview";

// Stores the window handle instead of the object pointer, so AfxGetPreviewView can look the object
// up afresh. A null preview removes the property; a frame without a window is ignored.
void SetFramePreview(CFrameWnd* frame, CPreviewView* preview)
{
    if (!frame || !frame->m_hWnd)
        return;
    if (preview)
        ::SetPropW(frame->m_hWnd, kPreviewProperty, preview->m_hWnd);
    else
        ::RemovePropW(frame->m_hWnd, kPreviewProperty);
}

// Fills with the opaque rectangle of a text call that draws zero characters, so no brush has to be
// made and freed. The DC keeps colour as its background colour afterwards.
void FillSolid(CDC& dc, const CRect& rect, COLORREF colour)
{
    ::SetBkColor(dc.m_hDC, colour);
    ::ExtTextOutW(dc.m_hDC, 0, 0, ETO_OPAQUE, &rect, L"", 0, nullptr);
}
}

namespace
{
// Innermost keep-alive; the others hang from it through m_outer, forming a stack. There is no
// lock, so it must stay on one thread.
CPreviewKeepAlive* g_keepAlive = nullptr;
}

CPreviewKeepAlive::CPreviewKeepAlive(std::shared_ptr<void> token) : m_token(std::move(token)), m_outer(g_keepAlive)
{
    g_keepAlive = this;
}

// Restores the enclosing keep-alive, which is right only if the objects are destroyed in reverse
// order of creation, as local variables are.
CPreviewKeepAlive::~CPreviewKeepAlive()
{
    g_keepAlive = m_outer;
}

// Moving the token out leaves the keep-alive empty, so a second Take under the same one gives null
// and does not fall back to the outer one.
std::shared_ptr<void> CPreviewKeepAlive::Take()
{
    return g_keepAlive ? std::move(g_keepAlive->m_token) : nullptr;
}

CPreviewView* AfxGetPreviewView(const CFrameWnd* pFrame)
{
    if (!pFrame || !pFrame->m_hWnd)
        return nullptr;
    auto hPreview = static_cast<HWND>(::GetPropW(pFrame->m_hWnd, kPreviewProperty));
    // dynamic_cast turns both a null result and a window of another class into null.
    return hPreview ? dynamic_cast<CPreviewView*>(CWnd::FromHandlePermanent(hPreview)) : nullptr;
}

CPreviewView::CPreviewView() = default;

CPreviewView::~CPreviewView() = default;

BOOL CPreviewView::PreCreateWindow(CREATESTRUCT& cs)
{
    // A class chosen by the caller is kept. The default one redraws fully on any size change,
    // since the pages are centred and move with the size, and has no background brush because
    // OnEraseBkgnd does the filling.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_BYTEALIGNCLIENT | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                           AfxGetSystemCursor(IDC_ARROW), nullptr);
    return CView::PreCreateWindow(cs);
}

int CPreviewView::OnCreate(LPCREATESTRUCT lpcs)
{
    return CView::OnCreate(lpcs);
}

// Checks the handle before trusting the stored pointer, which may dangle once the print view is
// destroyed. Comparing the looked-up object with the pointer also catches a handle that Windows
// has reused for another window.
CView* CPreviewView::GetPrintView() const
{
    if (!m_pPreviewState || !::IsWindow(m_pPreviewState->hPrintView) ||
        CWnd::FromHandlePermanent(m_pPreviewState->hPrintView) != m_pPreviewState->pPrintView)
        return nullptr;
    return m_pPreviewState->pPrintView;
}

UINT CPreviewView::GetLastPage() const
{
    return m_pPreviewInfo ? m_pPreviewInfo->GetMaxPage() : 0xFFFF;
}

BOOL CPreviewView::StartPreview(CView* pPrintView, std::unique_ptr<CPrintInfo> pInfo,
                                std::unique_ptr<CPrintPreviewState> state)
{
    CFrameWnd* frame = GetParentFrame();
    // Everything that can refuse the start is tested here, before the frame, the print view or the
    // keep-alive token is touched.
    if (!pPrintView || !pInfo || !state || !frame || !m_hWnd)
        return FALSE;
    m_pPreviewInfo = std::move(pInfo);
    m_pPreviewState = std::move(state);
    m_keepAlive = CPreviewKeepAlive::Take();
    m_pPreviewState->pPrintView = pPrintView;
    m_pPreviewState->hPrintView = pPrintView->m_hWnd;
    // Page numbers start at 1, so a print info with current page 0 opens on page 1.
    m_nCurrentPage = std::max<UINT>(1, m_pPreviewInfo->m_nCurPage);
    // The print view steps aside: the preview is the frame's pane now.
    m_pPreviewState->nPrintViewId = static_cast<UINT>(::GetDlgCtrlID(pPrintView->m_hWnd));
    ::SetWindowLongPtrW(pPrintView->m_hWnd, GWLP_ID, AFX_IDW_PANE_FIRST + 0xFF);
    // The print view's id was moved away just above so that the two views do not both carry
    // AFX_IDW_PANE_FIRST, the id by which the frame finds its pane.
    pPrintView->ShowWindow(SW_HIDE);
    ::SetWindowLongPtrW(m_hWnd, GWLP_ID, AFX_IDW_PANE_FIRST);
    SetFramePreview(frame, this);
    frame->SetActiveView(this);
    frame->RecalcLayout();
    // Runs after RecalcLayout so that the pages are placed for the client size the frame has just
    // given this view.
    LayOutPages();
    return TRUE;
}

void CPreviewView::ClosePreview()
{
    if (m_bClosing)
        return;
    // Set before anything is torn down: it stops a nested close, and tells OnDestroy, which
    // DestroyWindow triggers below, that the frame is already restored.
    m_bClosing = TRUE;
    CFrameWnd* frame = GetParentFrame();
    CView* printView = GetPrintView();
    if (m_pPreviewState && m_pPreviewState->hDialogBar && ::IsWindow(m_pPreviewState->hDialogBar))
        ::DestroyWindow(m_pPreviewState->hDialogBar);
    ::SetWindowLongPtrW(m_hWnd, GWLP_ID, AFX_IDW_PANE_FIRST + 0xFE);
    // Also covers a null frame, for which AfxGetPreviewView returns null and so never matches
    // this.
    if (AfxGetPreviewView(frame) == this)
        SetFramePreview(frame, nullptr);
    if (printView)
    {
        ::SetWindowLongPtrW(printView->m_hWnd, GWLP_ID,
                            m_pPreviewState->nPrintViewId ? m_pPreviewState->nPrintViewId : AFX_IDW_PANE_FIRST);
        printView->ShowWindow(SW_SHOW);
    }
    if (frame)
    {
        // The active view is handed over while this window still exists, so the frame is not left
        // pointing at a destroyed view. It becomes null if the print view is gone.
        if (frame->GetActiveViewWindow() == this)
            frame->SetActiveView(printView, printView != nullptr);
        frame->RecalcLayout();
    }
    // Must stay last, because the object is deleted along with its window and no member may be
    // used afterwards.
    DestroyWindow();
}

void CPreviewView::OnDestroy()
{
    // Destroyed with its frame: the frame is left as it was before the preview.
    if (!m_bClosing)
    {
        m_bClosing = TRUE;
        if (CFrameWnd* frame = GetParentFrame(); AfxGetPreviewView(frame) == this)
            SetFramePreview(frame, nullptr);
    }
    CView::OnDestroy();
}

// Fits the page inside the client area less margins and shadows. For a client of 1000 by 569 and a
// page of 850 by 1100, one page allows 981/850 across and 550/1100 down, so the whole-page ratio
// is 0.5; state 1 gives 0.75 and state 2 gives 1.0. The lower bounds keep the ratio positive in a
// tiny window and avoid division by zero for an empty page size.
double CPreviewView::ZoomRatio(int state) const
{
    const CSize page = GetUnscaledPageSize();
    CRect client;
    if (m_hWnd)
        GetClientRect(&client);
    // Uses the chosen layout even when zoomed, so state 1, the mean of the two ends, can differ
    // between the one-page and two-page layouts.
    const int pages = m_nPages == 2 ? 2 : 1;
    const double width = std::max(1.0, (client.Width() - (pages + 1) * kMargin - pages * kShadow) / double(pages));
    const double height = std::max(1.0, double(client.Height() - 2 * kMargin - kShadow));
    const double whole = std::max(0.01, std::min(width / std::max<long>(1, page.cx), height / std::max<long>(1, page.cy)));
    // 1:1, or twice the whole page when the paper is smaller than the view.
    const double zoomed = whole >= 1.0 ? 2 * whole : 1.0;
    switch (state)
    {
    case 0:
        return whole;
    case 1:
        return (whole + zoomed) / 2;
    default:
        return zoomed;
    }
}

// Recomputes m_pageRects from scratch and brings m_ptScroll into range, so callers may set any
// scroll position first. Each rectangle includes the shadow on its right and bottom. It does not
// repaint; callers invalidate.
void CPreviewView::LayOutPages()
{
    m_pageRects[0].SetRectEmpty();
    m_pageRects[1].SetRectEmpty();
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    const CSize unscaled = GetUnscaledPageSize();
    const double ratio = ZoomRatio(m_nZoomState);
    const int w = std::max(1, static_cast<int>(std::lround(unscaled.cx * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(unscaled.cy * ratio)));
    if (m_nZoomState == kZoomWhole)
    {
        m_ptScroll = CPoint(0, 0);
        const int pages = m_nPages == 2 ? 2 : 1;
        // With pages 425 wide in a client of 1000, two pages take 2 * 428 + 8 = 864, so they start
        // at x = 68 and x = 504.
        const int total = pages * (w + kShadow) + (pages - 1) * kMargin;
        const int left = std::max(kMargin, (client.Width() - total) / 2);
        const int top = std::max(kMargin, (client.Height() - h - kShadow) / 2);
        for (int i = 0; i < pages; ++i)
        {
            const int x = left + i * (w + kShadow + kMargin);
            m_pageRects[i] = CRect(x, top, x + w + kShadow, top + h + kShadow);
        }
        // Comes after the rectangles are set: hiding the bars can enlarge the client area and send
        // WM_SIZE, whose nested layout for the new size must be the one that remains.
        ShowScrollBar(SB_BOTH, FALSE);
        return;
    }
    // Zoomed: one page, 8 pixels from the corner, scrolled.
    const CSize extent(w + kShadow + 2 * kMargin, h + kShadow + 2 * kMargin);
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL};
    // The furthest scroll offset is the extent less the client size, or 0 when the page fits. A
    // page 1100 high has an extent of 1119, so a client 569 high can scroll by up to 550.
    const int maxX = std::max<long>(0, extent.cx - client.Width());
    const int maxY = std::max<long>(0, extent.cy - client.Height());
    m_ptScroll.x = std::clamp<int>(m_ptScroll.x, 0, maxX);
    m_ptScroll.y = std::clamp<int>(m_ptScroll.y, 0, maxY);
    info.nMin = 0;
    // Windows treats nMax as inclusive and stops the thumb at nMax - nPage + 1. With the numbers
    // above that is 1118 - 569 + 1 = 550, the same limit as maxY.
    info.nMax = extent.cx - 1;
    info.nPage = static_cast<UINT>(std::max<long>(0, client.Width()));
    info.nPos = m_ptScroll.x;
    ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
    info.nMax = extent.cy - 1;
    info.nPage = static_cast<UINT>(std::max<long>(0, client.Height()));
    info.nPos = m_ptScroll.y;
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
    const int left = std::max<int>(kMargin, (client.Width() - w - kShadow) / 2) - m_ptScroll.x;
    m_pageRects[0] = CRect(left, kMargin - m_ptScroll.y, left + w + kShadow, kMargin - m_ptScroll.y + h + kShadow);
}

// The layout fills the second rectangle even when the last page stands alone, so the page number
// is checked here as well as the index.
CRect CPreviewView::GetPageRect(int index) const
{
    if (index < 0 || index >= GetPagesShown())
        return CRect();
    const UINT page = m_nCurrentPage + static_cast<UINT>(index);
    if (IsLastPageKnown() && page > GetLastPage())
        return CRect();
    return m_pageRects[index];
}

CRect CPreviewView::PaperOfPage(const CRect& pageRect)
{
    // Drops the shadow, then the 2-pixel frame on each side. A page rectangle from (286, 8) to
    // (714, 561) gives paper from (288, 10) to (709, 556).
    CRect paper(pageRect.left, pageRect.top, pageRect.right - kShadow, pageRect.bottom - kShadow);
    paper.DeflateRect(2, 2);
    return paper;
}

void CPreviewView::SetCurrentPage(UINT page)
{
    // A known count of 0 is raised to 1 so that the clamp's upper bound never falls below its
    // lower one.
    const UINT last = IsLastPageKnown() ? std::max<UINT>(1, GetLastPage()) : 0xFFFF;
    m_nCurrentPage = std::clamp<UINT>(page, 1, last);
    if (m_hWnd)
        Invalidate(TRUE);
}

void CPreviewView::SetPageLayout(int pages)
{
    m_nPages = pages == 2 ? 2 : 1;
    LayOutPages();
    if (m_hWnd)
        Invalidate(TRUE);
}

// Lays out twice when a point is given: first unscrolled, to learn where the page lands at the new
// zoom, then with the scroll that brings the same spot back under the point. The clamp in
// LayOutPages wins, so near an edge, or where the page fits the view, the spot can shift.
void CPreviewView::SetZoomState(int state, const CPoint* around)
{
    state = std::clamp(state, 0, m_nMaxZoom);
    // Where the point is on the page, as a fraction of the page, stays under it.
    double fx = 0.5, fy = 0.0;
    const CRect old = m_pageRects[0];
    if (around && old.Width() > kShadow && old.Height() > kShadow)
    {
        // The shadow is left out of the size, so 0 to 1 spans the framed page. A point 85 pixels
        // into a 425-pixel page gives 0.2, which is 170 pixels into the page at 850.
        fx = std::clamp((around->x - old.left) / double(old.Width() - kShadow), 0.0, 1.0);
        fy = std::clamp((around->y - old.top) / double(old.Height() - kShadow), 0.0, 1.0);
    }
    m_nZoomState = state;
    m_ptScroll = CPoint(0, 0);
    LayOutPages();
    if (around && state != kZoomWhole)
    {
        const CRect& page = m_pageRects[0];
        const CPoint onPage(page.left + static_cast<int>(fx * (page.Width() - kShadow)),
                            page.top + static_cast<int>(fy * (page.Height() - kShadow)));
        m_ptScroll = CPoint(onPage.x - around->x, onPage.y - around->y);
        LayOutPages();
    }
    if (m_hWnd)
        Invalidate(TRUE);
}

// Does nothing while the current page still exists or the count is unknown; otherwise it goes back
// to the last page, or to page 1 when the count is 0.
void CPreviewView::FollowPageCount()
{
    if (IsLastPageKnown() && m_nCurrentPage > std::max<UINT>(1, GetLastPage()))
        SetCurrentPage(GetLastPage());
}

void CPreviewView::ScrollTo(CPoint position)
{
    m_ptScroll = position;
    LayOutPages();
    Invalidate(TRUE);
}

// Works out the wanted position without limiting it, since ScrollTo clamps through LayOutPages.
// SB_BOTTOM, for example, asks for nMax, which lies beyond the furthest offset.
void CPreviewView::OnScroll(int bar, UINT code)
{
    SCROLLINFO info{sizeof(info), SIF_ALL};
    ::GetScrollInfo(m_hWnd, bar, &info);
    int pos = info.nPos;
    const int line = 16;
    switch (code)
    {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: pos += static_cast<int>(info.nPage); break;
    case SB_THUMBTRACK:
    // nTrackPos carries the full 32-bit thumb position, whereas the position in the scroll message
    // has only 16 bits.
    case SB_THUMBPOSITION: pos = info.nTrackPos; break;
    case SB_TOP: pos = info.nMin; break;
    case SB_BOTTOM: pos = info.nMax; break;
    // Other codes, such as SB_ENDSCROLL, move nothing.
    default: return;
    }
    CPoint scroll = m_ptScroll;
    (bar == SB_HORZ ? scroll.x : scroll.y) = pos;
    ScrollTo(scroll);
}

void CPreviewView::OnHScroll(UINT nSBCode, UINT, CScrollBar*)
{
    // The whole-page layout keeps the scroll position at zero, so scroll messages are ignored
    // there.
    if (m_nZoomState != kZoomWhole)
        OnScroll(SB_HORZ, nSBCode);
}

void CPreviewView::OnVScroll(UINT nSBCode, UINT, CScrollBar*)
{
    if (m_nZoomState != kZoomWhole)
        OnScroll(SB_VERT, nSBCode);
}

void CPreviewView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    LayOutPages();
}

BOOL CPreviewView::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    FillSolid(*pDC, client, ::GetSysColor(COLOR_APPWORKSPACE));
    // TRUE tells Windows that the background is already filled.
    return TRUE;
}

int CPreviewView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    return CView::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

void CPreviewView::OnPaint()
{
    CPaintDC dc(this);
    OnDraw(&dc);
}

void CPreviewView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    // Declared after the empty check and kept until the function returns, when its destructor
    // copies the finished picture to pDC.
    COffscreen off(*pDC, client);
    CDC& dc = off.DC();
    FillSolid(dc, client, ::GetSysColor(COLOR_APPWORKSPACE));
    for (int i = 0; i < GetPagesShown(); ++i)
    {
        const UINT page = m_nCurrentPage + static_cast<UINT>(i);
        // Past the last page the place stays plain background, as on the right when the last page
        // is shown first in a two-page layout.
        if (IsLastPageKnown() && page > GetLastPage())
            break;
        const CRect rect = m_pageRects[i];
        if (rect.IsRectEmpty())
            continue;
        // The shadow, the frame, the white paper.
        const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
        FillSolid(dc, CRect(rect.right - kShadow, rect.top + kShadow, rect.right, rect.bottom), shadow);
        FillSolid(dc, CRect(rect.left + kShadow, rect.bottom - kShadow, rect.right, rect.bottom), shadow);
        const CRect frame(rect.left, rect.top, rect.right - kShadow, rect.bottom - kShadow);
        // The frame is filled as a solid block and the paper painted over it, so the order
        // matters: what remains visible is a 2-pixel border.
        FillSolid(dc, frame, ::GetSysColor(COLOR_WINDOWFRAME));
        const CRect paper = PaperOfPage(rect);
        FillSolid(dc, paper, RGB(255, 255, 255));
        // Clipping can only shrink the current region, so without the restore the second page
        // would be cut down to the first one's paper. It also undoes whatever DC settings
        // DrawPageContents leaves behind.
        const int saved = ::SaveDC(dc.m_hDC);
        ::IntersectClipRect(dc.m_hDC, paper.left, paper.top, paper.right, paper.bottom);
        DrawPageContents(dc, paper, page);
        ::RestoreDC(dc.m_hDC, saved);
    }
}
