// CCrystalPageInfo: the print preview. The preview paginates the view on the printer (the
// preview device measures on the printer's DC) and records each page it shows as a metafile
// made against that DC; CCrystalPreviewViewEx plays it scaled into the page on screen.
#include "print/CrystalPageInfo.h"

#include "framework/docview/Document.h"
#include "framework/docview/PreviewView.h"
#include "framework/res/FrameworkPrintRes.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WinApp.h"
#include "kit/ToolBar.h"
#include "print/CrystalPreviewViewEx.h"
#include "print/PrintDevice.h"
#include "print/PrintSource.h"
#include "res/PrintRes.h"

#include <algorithm>

namespace
{
// The printable page of a device in twips: top 0, bottom negative.
CRect PreviewPageTwips(IPrintDevice& device)
{
    const CSize twips = device.PageTwips();
    return CRect(0, 0, twips.cx, -twips.cy);
}
}

std::unique_ptr<CPreviewPrintDevice> CCrystalPageInfo::MakePreviewDevice()
{
    CDC dc;
    // Detach hands the printer DC to the new device, so the local CDC no longer holds it when it
    // goes out of scope. With no application or no printer DC, the device is built from fixed
    // numbers, so a preview can still be tried.
    if (CWinApp* app = AfxGetApp(); app && app->CreatePrinterDC(dc))
        return std::make_unique<CPreviewPrintDevice>(dc.Detach());
    return std::make_unique<CPreviewPrintDevice>(4961, 7016, 600);
}

void CCrystalPageInfo::OnFilePrintPreview(CView& view)
{
    if (!DoPrintPreview(IDR_PREVIEW_TOOLBAR, &view, RUNTIME_CLASS(CCrystalPreviewViewEx)))
        ShowMessage(AFX_IDP_COMMAND_FAILURE);
}

// Attaches a source only when there is none yet or when the known view is another one. A source
// that came without a view has m_view null, so it stays and only the view is noted. On success the
// preview device stays alive until EndPreview.
BOOL CCrystalPageInfo::BeginPreview(CView* view, CPrintInfo& info)
{
    // A source attached without a view (tests) is kept; another view brings its own.
    if (view && (!m_source || (m_view && m_view != view)))
        Attach(view, MakeSource(*view));
    else if (view)
        m_view = view;
    if (!m_source)
        return FALSE;
    m_previewDevice = MakePreviewDevice();
    if (!m_previewDevice || !m_previewDevice->GetDC())
    {
        m_previewDevice.reset();
        return FALSE;
    }
    info.m_bPreview = TRUE;
    // Options left from an earlier print job are cleared, so the preview paginates the whole
    // document, in forward order and without swapped margins.
    m_printWhich = PrintWhich::All;
    m_bReverse = m_bSwapMargins = FALSE;
    m_selectionOnly = false;
    CDC measure;
    // The measuring CDC only borrows the device's DC. It must be detached before it goes out of
    // scope, because m_previewDevice goes on using that DC for each page.
    measure.Attach(m_previewDevice->GetDC());
    OnBeginPrinting(&measure, &info);
    OnPrepareDC(&measure, &info);
    info.m_rectDraw = PreviewPageTwips(*m_previewDevice);
    Paginate(measure, info);
    measure.Detach();
    m_previewLines = m_source->GetLineCount();
    info.m_strPageDesc.LoadString(AFX_IDS_PREVIEWPAGEDESC);
    return TRUE;
}

BOOL CCrystalPageInfo::FollowPreviewDocument(CPrintInfo& info)
{
    // The line count is what tells that the document changed. If it was 120 when the pages were
    // made and is 120 now, the pages are kept; at 121 they are made again.
    if (!m_previewDevice || !m_source || m_source->GetLineCount() == m_previewLines)
        return FALSE;
    CDC measure;
    measure.Attach(m_previewDevice->GetDC());
    // The range is reset to the whole document before paginating. m_lastLine is inclusive, so it
    // is set after FollowLineCount has run: 121 known lines give the range 0 to 120.
    m_firstLine = 0;
    FollowLineCount();
    m_lastLine = m_knownLines - 1;
    info.m_rectDraw = PreviewPageTwips(*m_previewDevice);
    Paginate(measure, info);
    measure.Detach();
    m_previewLines = m_source->GetLineCount();
    return TRUE;
}

HENHMETAFILE CCrystalPageInfo::RecordPreviewPage(CPrintInfo& info, UINT page)
{
    if (!m_previewDevice || !m_source || page < 1)
        return nullptr;
    // Another window may have changed the document: its pages follow first.
    FollowPreviewDocument(info);
    if (page > info.GetMaxPage())
        return nullptr;
    // The page number is set before the first OnPrepareDC, which may clear m_bContinuePrinting for
    // it. That answer is needed before StartPage, so that no page is begun and left without its
    // EndPage.
    info.m_nCurPage = page;
    CDC dc;
    dc.Attach(m_previewDevice->GetDC());
    OnPrepareDC(&dc, &info);
    dc.Detach();
    if (!info.m_bContinuePrinting || m_previewDevice->StartPage() <= 0)
        return nullptr;
    // The DC is asked for again once the page has started, and OnPrepareDC runs a second time to
    // set up the DC that PrintPageOn draws on.
    dc.Attach(m_previewDevice->GetDC());
    dc.m_bPrinting = TRUE;
    OnPrepareDC(&dc, &info);
    info.m_rectDraw = PreviewPageTwips(*m_previewDevice);
    PrintPageOn(dc, info);
    dc.Detach();
    m_previewDevice->EndPage();
    return m_previewDevice->TakePage();
}

void CCrystalPageInfo::EndPreview(CPrintInfo& info)
{
    // The device marks a running preview, so a second call returns here and OnEndPrinting runs
    // once per preview.
    if (!m_previewDevice)
        return;
    CDC dc;
    dc.Attach(m_previewDevice->GetDC());
    OnEndPrinting(&dc, &info);
    dc.Detach();
    m_previewDevice.reset();
    m_previewLines = -1;
}

BOOL CCrystalPageInfo::DoPrintPreview(UINT nIDResource, CView* pPrintView, const CRuntimeClass* pPreviewViewClass)
{
    if (!pPrintView || !pPreviewViewClass)
        return FALSE;
    CFrameWnd* frame = pPrintView->GetParentFrame();
    if (!frame || frame->IsIconic())
        frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!frame || !frame->m_hWnd)
        return FALSE;

    auto info = std::make_unique<CPrintInfo>();
    // This comes before any window is made, so a failure here leaves no window to remove.
    if (!BeginPreview(pPrintView, *info))
        return FALSE;

    auto state = std::make_unique<CPrintPreviewState>();
    // The dialog bar of the preview's template: made and kept hidden.
    state->hDialogBar = ::CreateDialogParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(AFX_IDD_PREVIEW_TOOLBAR),
                                             frame->m_hWnd, nullptr, 0);
    if (state->hDialogBar)
    {
        ::SetWindowLongPtrW(state->hDialogBar, GWLP_ID, AFX_IDW_PREVIEW_BAR);
        ::ShowWindow(state->hDialogBar, SW_HIDE);
    }
    // The handle is copied because state is moved into the preview below, while the failure paths
    // and the last update still need the bar.
    const HWND dialogBar = state->hDialogBar;

    CObject* object = pPreviewViewClass->CreateObject();
    auto* preview = dynamic_cast<CCrystalPreviewViewEx*>(object);
    // Usable only until info is moved into StartPreview, since it passes *info to EndPreview.
    auto fail = [&]() {
        if (dialogBar && ::IsWindow(dialogBar))
            ::DestroyWindow(dialogBar);
        EndPreview(*info);
        return FALSE;
    };
    if (!preview)
    {
        delete object;
        return fail();
    }
    CCreateContext context;
    context.m_pCurrentFrame = frame;
    context.m_pCurrentDoc = pPrintView->GetDocument();
    context.m_pLastView = pPrintView;
    // A view that fails to be made deletes itself.
    if (!preview->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), frame, AFX_IDW_PANE_FIRST + 0xFD,
                         &context))
        return fail();
    // The handle is kept apart from the object, since a failed start may already have destroyed
    // the preview. IsWindow can test it without touching the pointer.
    const HWND hPreview = preview->m_hWnd;
    info->m_nCurPage = 1;
    if (!preview->Attach(this, nIDResource) || !preview->StartPreview(pPrintView, std::move(info), std::move(state)))
    {
        if (::IsWindow(hPreview))
            preview->ClosePreview();
        if (dialogBar && ::IsWindow(dialogBar))
            ::DestroyWindow(dialogBar);
        // info may have been moved away by now, so a fresh one is passed. If closing the preview
        // has already ended it, EndPreview finds no device and returns.
        CPrintInfo ended;
        EndPreview(ended);
        return FALSE;
    }
    if (CXTPToolBar* bar = preview->GetToolBar(); bar && bar->m_hWnd)
        ::SendMessageW(bar->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    if (dialogBar)
        ::SendMessageW(dialogBar, WM_IDLEUPDATECMDUI, TRUE, 0);
    frame->RecalcLayout();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    preview->SetTimer(CCrystalPreviewViewEx::kFirstLayoutTimer, 1, nullptr);
    preview->SetTimer(CCrystalPreviewViewEx::kFollowTimer, 500, nullptr);
    return TRUE;
}
