// CPreviewView: the print preview of a view, shown inside the view's own frame in its place.
// While it shows, the frame is in preview mode: the print view is hidden (its child id moved
// aside), the preview takes the view's place (AFX_IDW_PANE_FIRST) and is the frame's active
// view, and a bar the preview makes (AFX_IDW_TOOLBAR) gets the top of the frame. Closing the
// preview (its Close command, or WM_CLOSE to the frame) puts all of it back; destroying the
// frame ends the preview first, while the print view still exists.
//
// The preview shows one or two pages side by side, the whole page or zoomed in (zoomed: one
// page, scrolled with the bars and the wheel). It draws each page's frame and shadow on the
// application-workspace background and asks the subclass for the page's contents
// (DrawPageContents): the subclass decides how pages are made (the print engine's pages
// recorded against the printer and played scaled). The page count is the print info's
// maximum page; 0xFFFF means not known yet.
//
// Owned by its window (deleted in PostNcDestroy); the print info and state are owned here.
// User-interface thread only.
#pragma once

#include "framework/docview/View.h"

#include <memory>

class CFrameWnd;

// What keeps the print view's engine alive while a preview shows it. The code that starts a
// preview makes one around the call with a token (e.g. a mark that the engine is in use); a
// preview made meanwhile on this thread takes the token and holds it until it closes. A
// preview closes before its print view goes (the frame ends it first), so the token never
// outlives what it marks. Single-threaded: the user-interface thread.
class CPreviewKeepAlive
{
public:
    explicit CPreviewKeepAlive(std::shared_ptr<void> token);
    ~CPreviewKeepAlive();
    CPreviewKeepAlive(const CPreviewKeepAlive&) = delete;
    CPreviewKeepAlive& operator=(const CPreviewKeepAlive&) = delete;
    // The token of the innermost keep-alive, taken from it (null when none or taken).
    static std::shared_ptr<void> Take();

private:
    std::shared_ptr<void> m_token;
    CPreviewKeepAlive* m_outer;
};

// What the frame needs to come back from preview mode.
struct CPrintPreviewState
{
    CView* pPrintView = nullptr;   // hidden while the preview shows
    HWND hPrintView = nullptr;     // to know whether it still exists
    UINT nPrintViewId = 0;         // its child id before the preview took it
    HWND hDialogBar = nullptr;     // the hidden bar of the preview's dialog template, or null
};

class CPreviewView : public CView
{
    DECLARE_DYNAMIC(CPreviewView)
    DECLARE_MESSAGE_MAP()
public:
    // The zoom state of the whole page; states above it show one page enlarged.
    static constexpr int kZoomWhole = 0;
    // Room between the view's edge and a page, and the page's shadow.
    static constexpr int kMargin = 8;
    static constexpr int kShadow = 3;

    CPreviewView();
    ~CPreviewView() override;

    // Takes the frame into preview mode for pPrintView with the job pInfo (owned from now
    // on); FALSE when it cannot (the frame is then left as it was).
    BOOL StartPreview(CView* pPrintView, std::unique_ptr<CPrintInfo> pInfo, std::unique_ptr<CPrintPreviewState> state);
    // Ends the preview: the print view comes back and this window is destroyed (the object
    // is gone when it returns).
    virtual void ClosePreview();

    CView* GetPrintView() const;
    CPrintInfo* GetPrintInfo() const { return m_pPreviewInfo.get(); }
    UINT GetCurrentPage() const { return m_nCurrentPage; }
    // The last page, 0xFFFF while unknown.
    UINT GetLastPage() const;
    BOOL IsLastPageKnown() const { return GetLastPage() != 0xFFFF; }
    // 1 or 2 pages shown at once (zoomed in: 1).
    int GetPagesShown() const { return m_nZoomState == kZoomWhole ? m_nPages : 1; }
    // The pages the user chose to see side by side when not zoomed.
    int GetPageLayout() const { return m_nPages; }
    int GetZoomState() const { return m_nZoomState; }
    int GetMaxZoomState() const { return m_nMaxZoom; }
    // The page rectangle of a shown page (client coordinates, frame included); empty when
    // that page is not shown.
    CRect GetPageRect(int index) const;
    // The white paper inside a page rectangle (without its frame and shadow).
    static CRect PaperOfPage(const CRect& pageRect);
    // The zoom ratio of a state: a page's size on screen over its unscaled size.
    virtual double ZoomRatio(int state) const;

    // Shows page (clamped to the pages there are) first.
    virtual void SetCurrentPage(UINT page);
    // 1 or 2 pages side by side.
    virtual void SetPageLayout(int pages);
    // Zoom state 0 .. max; around (client point) stays where it is on the page when given.
    virtual void SetZoomState(int state, const CPoint* around = nullptr);
    // The scroll position of a zoomed page.
    CPoint GetScrollPosition() const { return m_ptScroll; }

    void OnDraw(CDC* pDC) override;

protected:
    // The page's contents into rect (client coordinates of dc, the page inside its frame).
    virtual void DrawPageContents(CDC& dc, const CRect& rect, UINT page) {}
    // The printer's physical page in screen pixels at ratio 1.
    virtual CSize GetUnscaledPageSize() const { return CSize(850, 1100); }
    // The page count may have changed (the document changed): the page shown follows.
    void FollowPageCount();
    // Positions of the pages for the zoom state and client size; the scroll bars follow.
    void LayOutPages();

    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnDestroy() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    std::unique_ptr<CPrintInfo> m_pPreviewInfo;
    std::unique_ptr<CPrintPreviewState> m_pPreviewState;
    std::shared_ptr<void> m_keepAlive; // released when the preview goes
    UINT m_nCurrentPage = 1;
    int m_nPages = 1;
    int m_nZoomState = kZoomWhole;
    int m_nMaxZoom = 2;
    CPoint m_ptScroll;
    CRect m_pageRects[2];
    BOOL m_bClosing = FALSE;

private:
    void ScrollTo(CPoint position);
    void OnScroll(int bar, UINT code);
};

// The preview a frame shows, or null when it is not in preview mode. In preview mode the
// frame's toolbar (child AFX_IDW_TOOLBAR) takes the top of its client area, WM_CLOSE to the
// frame ends the preview instead of closing it, and destroying the frame ends it first.
CPreviewView* AfxGetPreviewView(const CFrameWnd* pFrame);
