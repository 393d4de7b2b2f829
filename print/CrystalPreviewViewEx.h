// CCrystalPreviewViewEx: the print preview of a text or hexadecimal view. Over the framework's
// preview it adds the program's toolbar (print, first/previous/next/last page, a page list,
// one or two pages, zoom in and out, close), six zoom steps (the whole page, two in between,
// 1:1, 1.5:1, 2.5:1 and 4:1), wheel paging, zoom by click and a two-step redraw after a page
// change: the pages' frames first, their contents at the next timer.
//
// Pages come from the print engine: it paginates on the printer (the preview device measures
// on the printer's DC), and each shown page is recorded as a metafile against it and played
// scaled into the page on screen, so the preview shows the pages, rows and breaks the job
// prints. While the preview shows, another window may change the document: every page drawn
// takes the current lines (a page past the new end shows its frame only) and the page list
// and last page follow.
//
// Made by CCrystalPageInfo::DoPrintPreview; owns its toolbar. The engine belongs to the print
// view and is kept alive while the preview shows. User-interface thread only.
#pragma once

#include "framework/docview/PreviewView.h"

#include <memory>

class CCrystalPageInfo;
class CXTPControlComboBox;
class CXTPToolBar;

class CCrystalPreviewViewEx : public CPreviewView
{
    DECLARE_DYNCREATE(CCrystalPreviewViewEx)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr int kZoomMax = 5;
    static constexpr UINT_PTR kRedrawTimer = 0;
    static constexpr UINT_PTR kFirstLayoutTimer = 1;
    static constexpr UINT_PTR kFollowTimer = 2;

    CCrystalPreviewViewEx();
    ~CCrystalPreviewViewEx() override;

    // Called by the engine once the window exists: the engine that draws the pages and the
    // toolbar of resource nIDToolBar in the frame. FALSE when the toolbar cannot be made.
    BOOL Attach(CCrystalPageInfo* engine, UINT nIDToolBar);

    double ZoomRatio(int state) const override;
    void SetCurrentPage(UINT page) override;
    void ClosePreview() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;

    CXTPToolBar* GetToolBar() const { return m_toolBar.get(); }
    CXTPControlComboBox* GetPageList() const { return m_pPageList; }
    BOOL IsRedrawPending() const { return m_bRedrawPending; }
    // The page list's choice (index 0 is page 1), as the list's selection does.
    void SelectListEntry(int index);
    // Takes a changed document: pages again, the list and the page shown follow.
    void FollowDocument();
    // "Page %u" or "Pages %u-%u" for the pages shown.
    CString DescribePages() const;

    // --- commands
    void OnPreviewClose();
    void OnNextPage();
    void OnPrevPage();
    void OnFirstPage();
    void OnLastPage();
    void OnNumPageChange();
    void OnZoomIn();
    void OnZoomOut();
    void OnPreviewPrint();
    void OnPageList();
    void OnUpdateNextPage(CCmdUI* pCmdUI);
    void OnUpdatePrevPage(CCmdUI* pCmdUI);
    void OnUpdateLastPage(CCmdUI* pCmdUI);
    void OnUpdateOnePage(CCmdUI* pCmdUI);
    void OnUpdateTwoPages(CCmdUI* pCmdUI);
    void OnUpdateZoomIn(CCmdUI* pCmdUI);
    void OnUpdateZoomOut(CCmdUI* pCmdUI);
    void OnUpdatePageList(CCmdUI* pCmdUI);
    void OnUpdateAlways(CCmdUI* pCmdUI);

protected:
    void DrawPageContents(CDC& dc, const CRect& rect, UINT page) override;
    CSize GetUnscaledPageSize() const override;

    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    LRESULT OnLocalizeSelf(WPARAM wParam, LPARAM lParam);

private:
    // Shows the page and redraws in two steps.
    void GoToPage(UINT page);
    void RedrawInTwoSteps();
    void SyncPageList();
    void DestroyToolBar();
    int PageAt(CPoint point) const;
    BOOL CanSwitchPages() const;
    void ShowPageDescription();

    CCrystalPageInfo* m_pEngine = nullptr;
    std::unique_ptr<CXTPToolBar> m_toolBar;
    CXTPControlComboBox* m_pPageList = nullptr; // owned by the toolbar's controls
    CSize m_screenPpi{96, 96};
    BOOL m_bRedrawPending = FALSE;
    BOOL m_bLaidOut = FALSE;
    BOOL m_bSyncingList = FALSE;
    UINT m_nListedLast = 0; // the last page the page list and the page shown follow
    CString m_strPageDesc;
};
