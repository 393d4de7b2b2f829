// CView: a child window that shows (part of) a document inside a frame. It is created by
// its frame from the runtime class in the CCreateContext, joins the document's view list in
// WM_CREATE and leaves it when destroyed; the object deletes itself in PostNcDestroy.
// Commands reach the active view first and go on to its document. Painting goes
// OnPrepareDC -> OnDraw; printing runs OnPreparePrinting -> OnBeginPrinting -> (OnPrepareDC ->
// OnPrint) per page -> OnEndPrinting. Drag and drop reaches the OnDrag*/OnDrop hooks through a
// registered COleDropTarget. User-interface thread only.
#pragma once

#include "framework/win/FrameWnd.h"

class CDocument;
class COleDataObject;
class CPrintDialog;

// Sent to every view of a new frame once its document is ready.
#define WM_INITIALUPDATE 0x0364
// The default style of views made by frames.
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

// What the print protocol knows about one print job.
class CPrintInfo
{
public:
    // Makes the standard print dialog of a job; a view may put its own in m_pPD instead.
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT n) { m_nMinPage = n; }
    void SetMaxPage(UINT n) { m_nMaxPage = n; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    UINT GetFromPage() const { return m_nFromPage ? m_nFromPage : m_nMinPage; }
    UINT GetToPage() const { return m_nToPage ? m_nToPage : m_nMaxPage; }

    BOOL m_bDirect = FALSE;           // print without asking for a printer
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;  // OnPrepareDC clears it to end a job of unknown length
    UINT m_nCurPage = 1;
    UINT m_nFromPage = 0;             // 0: from the first page
    UINT m_nToPage = 0;               // 0: to the last page
    CRect m_rectDraw;                 // the printable area of the current page
    LPVOID m_lpUserData = nullptr;    // the view's own data for the job (the view owns it)
    CString m_strPageDesc;
    HDC m_hPrinterDC = nullptr;       // set by OnPreparePrinting; owned (deleted after the job)
    CPrintDialog* m_pPD = nullptr;    // the job's print dialog, owned (deleted with the object)

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
};

class CView : public CWnd
{
    DECLARE_DYNAMIC(CView)
    DECLARE_MESSAGE_MAP()
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const { return CWnd::GetParentFrame(); }

    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    // A change of the document (pSender is the view that made it, or null).
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnInitialUpdate();
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) {}

    // --- printing
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {}
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo) { OnDraw(pDC); }
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {}
    // Asks for a printer (or takes the default one when m_bDirect); FALSE when cancelled.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // Runs the whole print protocol on pInfo's printer; FALSE when it failed or was cancelled.
    BOOL PrintDocument(CPrintInfo& info);

    // --- drag and drop (through a registered COleDropTarget)
    virtual DWORD OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) { return 0; } // DROPEFFECT_NONE
    virtual DWORD OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) { return 0; } // DROPEFFECT_NONE
    virtual void OnDragLeave() {}
    virtual BOOL OnDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point) { return FALSE; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnDestroy() override;
    void OnPaint() override;
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Where WM_CREATE finds the creation context (form views keep it themselves).
    virtual CCreateContext* GetCreateContext(LPCREATESTRUCT lpcs) const
    {
        return static_cast<CCreateContext*>(lpcs->lpCreateParams);
    }
    void OnFilePrint();
    CDocument* m_pDocument = nullptr;

private:
    friend class CDocument;
    LRESULT HandleInitialUpdate(WPARAM, LPARAM);
};
