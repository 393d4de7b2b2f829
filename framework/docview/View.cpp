/*
 * Gives a view its life cycle, painting, activation, command routing and printing. WM_CREATE
 * enters the view in its document's list and the destructor takes it out; PostNcDestroy deletes
 * the object, so a view must be allocated with new. A print command builds a CPrintInfo and passes
 * it to PrintDocument, which calls the virtual printing hooks page by page. OnDraw serves the
 * screen and, unless OnPrint is overridden, the printer too.
 */
#include "framework/docview/View.h"

#include "framework/base/Exception.h"
#include "framework/base/Resources.h"
#include "framework/dialogs/PrintDialog.h"
#include "framework/docview/Document.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"

#include <commdlg.h>

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, HandleInitialUpdate)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    // A derived class that has already chosen a window class keeps it.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, AfxGetSystemCursor(IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    // Frames draw the edge around their views themselves.
    if (cs.style & WS_BORDER)
    {
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
        cs.style &= ~WS_BORDER;
    }
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs)
{
    // A refused creation must return before the view joins the document's list.
    if (static_cast<int>(Default()) == -1)
        return -1;
    CCreateContext* context = GetCreateContext(lpcs);
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    if (CFrameWnd* frame = GetParentFrame())
    {
        // The frame has to let go of the view here, while the window still exists, because
        // PostNcDestroy deletes the object soon after.
        if (frame->GetActiveViewWindow() == this)
            frame->SetActiveView(nullptr, FALSE);
    }
    Default();
}

void CView::PostNcDestroy()
{
    // No member may be touched after this, so an override must do its own work before calling the
    // base.
    delete this;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    // Comes before OnDraw so that an override can set the origin or mapping mode that the drawing
    // relies on.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

// PrintDocument calls this before each page. With no maximum set, page 1 keeps the flag TRUE and
// page 2 clears it, which ends the loop before StartPage. For screen painting pInfo is null and
// nothing happens.
void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo)
{
    // Without a known page count the job ends after the first page.
    if (pInfo && pInfo->GetMaxPage() == 0xFFFF)
        pInfo->m_bContinuePrinting = pInfo->m_nCurPage == 1;
}

void CView::OnUpdate(CView*, LPARAM, CObject*)
{
    Invalidate(TRUE);
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

LRESULT CView::HandleInitialUpdate(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*)
{
    if (bActivate && pActivateView == this && m_hWnd)
        SetFocus();
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    int result = static_cast<int>(Default());
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT)
        return result;
    CFrameWnd* frame = GetParentFrame();
    if (!frame)
        return result;
    // A click makes this the active view of its frame and gives it the keyboard focus, also
    // when it is the active view already and the focus is elsewhere (a pane, a bar's box).
    HWND focus = ::GetFocus();
    // Focus in a child window of the view counts as focus in the view.
    if (frame->GetActiveView() == this && focus != m_hWnd && !::IsChild(m_hWnd, focus))
        OnActivateView(TRUE, this, this);
    else
        frame->SetActiveView(this);
    return result;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION | PD_HIDEPRINTTOFILE))
{
}

CPrintInfo::~CPrintInfo()
{
    delete m_pPD;
}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    return AfxDoPreparePrinting(pInfo);
}

BOOL CView::PrintDocument(CPrintInfo& info)
{
    // OnBeginPrinting has not run yet, so this exit owes no OnEndPrinting.
    if (!OnPreparePrinting(&info) || !info.m_hPrinterDC)
        return FALSE;
    // The job owns the printer DC from here on.
    struct PrinterDC
    {
        HDC hDC;
        ~PrinterDC() { ::DeleteDC(hDC); }
    } owner{info.m_hPrinterDC};
    info.m_hPrinterDC = nullptr;
    CDC dc;
    // Attach leaves the CDC as a mere borrower, so only PrinterDC deletes the handle. dc is
    // declared after owner and therefore destroyed before it.
    dc.Attach(owner.hDC);
    dc.m_bPrinting = TRUE;
    CDocument* doc = GetDocument();
    CString title = doc ? doc->GetTitle() : CString();
    DOCINFOW docInfo{};
    docInfo.cbSize = sizeof(docInfo);
    docInfo.lpszDocName = title;
    // Runs before the loop reads the page range, so a view can still set its last page here.
    OnBeginPrinting(&dc, &info);
    BOOL ok = dc.StartDoc(&docInfo) > 0;
    if (!ok)
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
    for (info.m_nCurPage = info.GetFromPage(); ok && info.m_nCurPage <= info.GetToPage(); ++info.m_nCurPage)
    {
        OnPrepareDC(&dc, &info);
        // Leaves ok TRUE, so the pages printed so far are finished with EndDoc and not aborted.
        if (!info.m_bContinuePrinting)
            break;
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        ok = dc.StartPage() > 0;
        if (ok)
        {
            OnPrint(&dc, &info);
            ok = dc.EndPage() > 0;
        }
    }
    if (ok)
        dc.EndDoc();
    else
        dc.AbortDoc();
    // Also reached after a failure, so what OnBeginPrinting allocated can be released here in each
    // case.
    OnEndPrinting(&dc, &info);
    return ok;
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    // One handler serves both print commands; the low word of wParam in WM_COMMAND is the command
    // id. Without a current message the dialog route is taken.
    info.m_bDirect = GetCurrentMessage() && LOWORD(GetCurrentMessage()->wParam) == ID_FILE_PRINT_DIRECT;
    PrintDocument(info);
}
