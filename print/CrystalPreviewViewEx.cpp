/*
 * Runs the print preview window: commands, the wheel and clicks change the current page, the
 * layout or the zoom, and the base class lays out the pages and calls back to have each one drawn.
 * Paging commands go through GoToPage, which paints first without page contents and again from a
 * timer. The page list, the status bar text and m_nListedLast follow the base's paging state, and
 * m_bSyncingList keeps the list's own filling from coming back as a page choice. Pages have
 * contents only after Attach has set the engine. ClosePreview ends the view's life, so it must be
 * the last use of the object.
 */
#include "print/CrystalPreviewViewEx.h"

#include "core/LangPack.h"
#include "framework/gdi/Gdi.h"
#include "framework/res/FrameworkPrintRes.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "kit/ControlComboBox.h"
#include "kit/ToolBar.h"
#include "print/CrystalPageInfo.h"
#include "print/PrintDevice.h"
#include "res/PrintRes.h"

#include <algorithm>
#include <cmath>

// Creation through the runtime class passes no arguments, which is why the engine arrives later,
// through Attach.
IMPLEMENT_DYNCREATE(CCrystalPreviewViewEx, CPreviewView)

BEGIN_MESSAGE_MAP(CCrystalPreviewViewEx, CPreviewView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_LOCALIZE_SELF, OnLocalizeSelf)
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
    ON_COMMAND(ID_PREVIEW_FIRST, OnFirstPage)
    ON_COMMAND(ID_PREVIEW_LAST, OnLastPage)
    ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
    ON_COMMAND(ID_PREVIEW_TWO, OnNumPageChange)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
    ON_COMMAND(ID_FILE_PRINT, OnPreviewPrint)
    ON_COMMAND(ID_PREVIEW_PAGE_LIST, OnPageList)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_CLOSE, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PRINT, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, OnUpdateNextPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, OnUpdatePrevPage)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_FIRST, OnUpdatePrevPage)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_LAST, OnUpdateLastPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateOnePage)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_TWO, OnUpdateTwoPages)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, OnUpdateZoomOut)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_PAGE_LIST, OnUpdatePageList)
END_MESSAGE_MAP()

namespace
{
// The page list: a choice in it shows that page.
class CPreviewPageList : public CXTPControlComboBox
{
public:
    // The view is borrowed: DestroyToolBar must call Detach before the view goes.
    explicit CPreviewPageList(CCrystalPreviewViewEx* view) : m_pView(view) {}
    // After this, a late selection change stops at the base class instead of calling into a view
    // that is being torn down.
    void Detach() { m_pView = nullptr; }
    void OnSelChanged() override
    {
        CXTPControlComboBox::OnSelChanged();
        if (m_pView)
            m_pView->OnPageList();
    }

private:
    CCrystalPreviewViewEx* m_pView;
};

constexpr int kPageListWidth = 50;
}

CCrystalPreviewViewEx::CCrystalPreviewViewEx()
{
    // The limit is the last state ZoomRatio has a ratio for, 5 (4:1).
    m_nMaxZoom = kZoomMax;
}

CCrystalPreviewViewEx::~CCrystalPreviewViewEx()
{
    // Covers a view that goes without OnDestroy having run; otherwise this finds nothing left to
    // do.
    DestroyToolBar();
}

int CCrystalPreviewViewEx::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CPreviewView::OnCreate(lpcs) == -1)
        return -1;
    // Pages are placed with the screen's pixels per inch as they were when the view was made.
    const CClientDCHandle screen(nullptr);
    // Without a screen DC the 96 x 96 of the member's initialiser stays.
    if (screen.Get())
        m_screenPpi = CSize(::GetDeviceCaps(screen.Get(), LOGPIXELSX), ::GetDeviceCaps(screen.Get(), LOGPIXELSY));
    m_strPageDesc.LoadString(AFX_IDS_PREVIEWPAGEDESC);
    return 0;
}

BOOL CCrystalPreviewViewEx::Attach(CCrystalPageInfo* engine, UINT nIDToolBar)
{
    // Set before anything can fail, so that OnDestroy still ends the engine's preview when the
    // toolbar could not be made.
    m_pEngine = engine;
    CFrameWnd* frame = GetParentFrame();
    if (!frame)
        return FALSE;
    m_toolBar = std::make_unique<CXTPToolBar>();
    if (!m_toolBar->CreateToolBar(WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS, frame, AFX_IDW_TOOLBAR) ||
        !m_toolBar->LoadToolBar(nIDToolBar))
    {
        m_toolBar.reset();
        return FALSE;
    }
    // The page list in place of its button (the fourth control).
    CXTPControls* controls = m_toolBar->GetControls();
    CXTPControl* button = controls->FindControl(ID_PREVIEW_PAGE_LIST);
    // The position is read before the button is removed, so the list takes exactly its place; a
    // toolbar without the button gets the list at index 3.
    const int index = button ? controls->IndexOf(button) : 3;
    if (button)
        controls->Remove(button);
    auto* list = new CPreviewPageList(this);
    list->SetDropDownListStyle(FALSE);
    list->SetWidth(kPageListWidth);
    controls->Add(list, ID_PREVIEW_PAGE_LIST, nullptr, index);
    m_pPageList = list;
    // While the flag is set, OnPageList ignores selection changes; otherwise selecting "1" here
    // could count as a user's choice and start a page change.
    m_bSyncingList = TRUE;
    // A list of one entry means "not filled yet": OnUpdatePageList fills it once the last page is
    // known and above 1.
    m_pPageList->AddString(L"1");
    m_pPageList->SetCurSel(0);
    m_bSyncingList = FALSE;
    // The starting value for FollowDocument, which rebuilds the list only when the last page
    // differs from this.
    m_nListedLast = GetLastPage();
    m_toolBar->RecalcLayout();
    return TRUE;
}

// Runs from ClosePreview, OnDestroy and the destructor, so each step checks what is still there
// and clears its pointer.
void CCrystalPreviewViewEx::DestroyToolBar()
{
    // The cast holds because Attach alone sets m_pPageList to an object, and that is a
    // CPreviewPageList.
    if (m_pPageList)
        static_cast<CPreviewPageList*>(m_pPageList)->Detach();
    m_pPageList = nullptr;
    if (m_toolBar)
    {
        if (m_toolBar->m_hWnd)
            m_toolBar->DestroyWindow();
        m_toolBar.reset();
    }
}

void CCrystalPreviewViewEx::OnDestroy()
{
    DestroyToolBar();
    KillTimer(kRedrawTimer);
    KillTimer(kFirstLayoutTimer);
    KillTimer(kFollowTimer);
    if (m_pEngine && GetPrintInfo())
        m_pEngine->EndPreview(*GetPrintInfo());
    // From here on a late FollowDocument or DrawPageContents returns at once instead of reaching
    // an engine whose preview has ended.
    m_pEngine = nullptr;
    CPreviewView::OnDestroy();
}

void CCrystalPreviewViewEx::ClosePreview()
{
    // The toolbar is a child of the frame, not of this view, so it has to be taken down explicitly
    // while this object still exists.
    DestroyToolBar();
    // The page description leaves the status bar with the preview.
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
        main->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    // Last, because the view may be gone when it returns.
    CPreviewView::ClosePreview();
}

double CCrystalPreviewViewEx::ZoomRatio(int state) const
{
    switch (state)
    {
    case 3:
        return 1.5;
    case 4:
        return 2.5;
    case 5:
        return 4.0;
    default:
        return CPreviewView::ZoomRatio(state);
    }
}

CSize CCrystalPreviewViewEx::GetUnscaledPageSize() const
{
    CPreviewPrintDevice* device = m_pEngine ? m_pEngine->GetPreviewDevice() : nullptr;
    if (!device)
        return CPreviewView::GetUnscaledPageSize();
    // Converts device pixels to screen pixels through inches: a sheet 5100 pixels wide at 600 per
    // inch is 5100 * 96 / 600 = 816 pixels on a 96 ppi screen. The lower bound of 1 keeps a device
    // that reports no resolution from causing a division by zero.
    return CSize(::MulDiv(device->PhysicalWidth(), m_screenPpi.cx, std::max(1, device->LogPixelsX())),
                 ::MulDiv(device->PhysicalHeight(), m_screenPpi.cy, std::max(1, device->LogPixelsY())));
}

void CCrystalPreviewViewEx::DrawPageContents(CDC& dc, const CRect& rect, UINT page)
{
    // In the first step of a two-step redraw nothing is recorded here, so that paint costs no page
    // rendering.
    if (m_bRedrawPending || !m_pEngine || !GetPrintInfo())
        return;
    CPreviewPrintDevice* device = m_pEngine->GetPreviewDevice();
    // The page is recorded anew for each paint. The metafile belongs to this method, so a return
    // added between here and DeleteEnhMetaFile would leak it.
    HENHMETAFILE recorded = device ? m_pEngine->RecordPreviewPage(*GetPrintInfo(), page) : nullptr;
    if (!recorded)
        return; // past the end of a document that shrank: the frame only
    // rect stands for the whole sheet, while the recording covers only the printable area, which
    // must be offset and scaled into it. With rect 816 wide and a sheet of 5100 pixels, sx is
    // 0.16; an offset of 100 and a printable width of 4900 then give a left edge 16 pixels in and
    // a width of 784.
    const double sx = rect.Width() / double(std::max(1, device->PhysicalWidth()));
    const double sy = rect.Height() / double(std::max(1, device->PhysicalHeight()));
    const int left = rect.left + static_cast<int>(std::lround(device->OffsetX() * sx));
    const int top = rect.top + static_cast<int>(std::lround(device->OffsetY() * sy));
    const RECT printable{left, top, left + static_cast<int>(std::lround(device->HorzRes() * sx)),
                         top + static_cast<int>(std::lround(device->VertRes() * sy))};
    ::PlayEnhMetaFile(dc.m_hDC, recorded, &printable);
    ::DeleteEnhMetaFile(recorded);
}

// --- paging

void CCrystalPreviewViewEx::SetCurrentPage(UINT page)
{
    // The base goes first, since the list and the status text both read the page back through
    // GetCurrentPage.
    CPreviewView::SetCurrentPage(page);
    SyncPageList();
    ShowPageDescription();
}

void CCrystalPreviewViewEx::GoToPage(UINT page)
{
    SetCurrentPage(page);
    RedrawInTwoSteps();
}

void CCrystalPreviewViewEx::RedrawInTwoSteps()
{
    // Set before Invalidate, so that the paint it causes leaves the contents out. Further calls
    // restart the same timer, so quick paging shows frames and the contents follow once the timer
    // gets to fire.
    m_bRedrawPending = TRUE;
    if (m_hWnd)
    {
        SetTimer(kRedrawTimer, 1, nullptr);
        Invalidate(TRUE);
    }
}

void CCrystalPreviewViewEx::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent)
    {
    case kRedrawTimer:
        KillTimer(kRedrawTimer);
        // Cleared before RedrawWindow, which paints within the call because of RDW_UPDATENOW; with
        // the flag still set the contents would be skipped again.
        m_bRedrawPending = FALSE;
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        return;
    case kFirstLayoutTimer:
        KillTimer(kFirstLayoutTimer);
        // Must come before ShowPageDescription below, which does nothing until this is set.
        m_bLaidOut = TRUE;
        SetZoomState(GetZoomState());
        SyncPageList();
        ShowPageDescription();
        return;
    case kFollowTimer:
        // Unlike the two timers above, this one is not killed when it fires, so it goes on
        // checking until OnDestroy stops it.
        FollowDocument();
        return;
    default:
        CPreviewView::OnTimer(nIDEvent);
    }
}

void CCrystalPreviewViewEx::OnDraw(CDC* pDC)
{
    // Another window may have changed the document since the last paint.
    FollowDocument();
    CPreviewView::OnDraw(pDC);
}

void CCrystalPreviewViewEx::FollowDocument()
{
    if (!m_pEngine || !GetPrintInfo())
        return;
    m_pEngine->FollowPreviewDocument(*GetPrintInfo());
    // A page drawn meanwhile may have taken the change already: the page count tells.
    if (GetLastPage() == m_nListedLast)
        return;
    // Recorded before the steps below, so that a call coming back in here ends at the comparison
    // above.
    m_nListedLast = GetLastPage();
    // The list is filled again for the new page count by its update.
    if (m_pPageList)
    {
        // Back to the single entry that OnUpdatePageList takes as unfilled. If 12 pages became 9,
        // the old twelve entries would otherwise stay.
        m_bSyncingList = TRUE;
        m_pPageList->ResetContent();
        m_pPageList->AddString(L"1");
        m_bSyncingList = FALSE;
    }
    // Comes before the list is filled, because OnUpdatePageList selects the entry of the current
    // page.
    FollowPageCount();
    // There is no command to enable here; a null argument runs only the filling.
    OnUpdatePageList(nullptr);
    SyncPageList();
    if (m_hWnd)
        Invalidate(TRUE);
}

void CCrystalPreviewViewEx::OnUpdate(CView*, LPARAM, CObject*)
{
    FollowDocument();
    // Needed even though FollowDocument invalidates too: it returns early when the page count is
    // unchanged, yet the text on the pages may differ.
    Invalidate(TRUE);
}

void CCrystalPreviewViewEx::SyncPageList()
{
    if (!m_pPageList || m_bSyncingList)
        return;
    const int index = static_cast<int>(GetCurrentPage()) - 1;
    // Page 5 is index 4. A list still holding only "1" has no such entry and is left alone until
    // it is filled.
    if (index < m_pPageList->GetCount() && m_pPageList->GetCurSel() != index)
    {
        m_bSyncingList = TRUE;
        m_pPageList->SetCurSel(index);
        m_bSyncingList = FALSE;
    }
}

void CCrystalPreviewViewEx::SelectListEntry(int index)
{
    // A combo box without a selection reports -1, which is no page.
    if (index >= 0)
        GoToPage(static_cast<UINT>(index) + 1);
}

void CCrystalPreviewViewEx::OnPageList()
{
    if (m_pPageList && !m_bSyncingList)
        SelectListEntry(m_pPageList->GetCurSel());
}

CString CCrystalPreviewViewEx::DescribePages() const
{
    // "Page %u\nPages %u-%u\n": the first line for one page, the second for two.
    CString one, two;
    const int lineEnd = m_strPageDesc.Find(L'\n');
    one = lineEnd >= 0 ? m_strPageDesc.Left(lineEnd) : m_strPageDesc;
    two = lineEnd >= 0 ? m_strPageDesc.Mid(lineEnd + 1) : CString();
    two.TrimRight(L"\n");
    const UINT first = GetCurrentPage();
    // A two-page layout can end on a single page: at page 9 of 9 the test 10 <= 9 fails and the
    // one-page text is used. While the last page is unknown the second page is taken to exist.
    const bool both = GetPagesShown() == 2 && (!IsLastPageKnown() || first + 1 <= GetLastPage());
    CString text;
    if (both && !two.IsEmpty())
        text.Format(two, first, first + 1);
    else
        text.Format(one, first);
    return text;
}

void CCrystalPreviewViewEx::ShowPageDescription()
{
    if (!m_bLaidOut)
        return;
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
    {
        const CString text = DescribePages();
        // Sent, not posted: the text is a local string and must live until the frame has read it.
        // With 0 as the message id the frame takes the text from lParam.
        main->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(text)));
    }
}

void CCrystalPreviewViewEx::OnNextPage()
{
    // Compares the last page on screen, not the current one: two pages from page 8 of 9 already
    // end at 9, so it stops. Otherwise it moves by one page even when two show, from 3-4 to 4-5.
    if (IsLastPageKnown() && GetCurrentPage() + GetPagesShown() - 1 >= GetLastPage())
        return;
    GoToPage(GetCurrentPage() + 1);
}

void CCrystalPreviewViewEx::OnPrevPage()
{
    if (GetCurrentPage() > 1)
        GoToPage(GetCurrentPage() - 1);
}

void CCrystalPreviewViewEx::OnFirstPage()
{
    GoToPage(1);
}

void CCrystalPreviewViewEx::OnLastPage()
{
    if (IsLastPageKnown())
        GoToPage(GetLastPage());
}

void CCrystalPreviewViewEx::OnNumPageChange()
{
    // The one-page and two-page commands both run this toggle. That works because their update
    // handlers enable just the command that would change the layout.
    SetPageLayout(GetPageLayout() == 2 ? 1 : 2);
    // Two pages from the last page show it and the one before.
    if (GetPageLayout() == 2 && IsLastPageKnown() && GetCurrentPage() > 1 && GetCurrentPage() >= GetLastPage())
        SetCurrentPage(GetLastPage() - 1);
    SyncPageList();
    ShowPageDescription();
    RedrawInTwoSteps();
}

void CCrystalPreviewViewEx::OnZoomIn()
{
    if (GetZoomState() < kZoomMax)
        SetZoomState(GetZoomState() + 1);
}

void CCrystalPreviewViewEx::OnZoomOut()
{
    if (GetZoomState() > kZoomWhole)
        SetZoomState(GetZoomState() - 1);
}

void CCrystalPreviewViewEx::OnPreviewClose()
{
    ClosePreview();
}

void CCrystalPreviewViewEx::OnPreviewPrint()
{
    // The print view's own Print command, after the preview has gone (this object with it).
    CWnd* main = AfxGetMainWnd();
    // Only the window handle is kept, since neither this object nor the frame's pointer may be
    // relied on after ClosePreview.
    HWND target = main ? main->m_hWnd : nullptr;
    if (!target)
        if (CFrameWnd* frame = GetParentFrame())
            target = frame->m_hWnd;
    // The preview must close before the command is sent: while it is open, ID_FILE_PRINT is mapped
    // to this same handler.
    ClosePreview();
    if (target && ::IsWindow(target))
        ::SendMessageW(target, WM_COMMAND, ID_FILE_PRINT, 0);
}

// --- command states

BOOL CCrystalPreviewViewEx::CanSwitchPages() const
{
    // Not zoomed, and there is more than one page or two show.
    return GetZoomState() == kZoomWhole && (!IsLastPageKnown() || GetLastPage() > 1 || GetPageLayout() == 2);
}

void CCrystalPreviewViewEx::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CCrystalPreviewViewEx::OnUpdateNextPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!IsLastPageKnown() || GetCurrentPage() + GetPagesShown() - 1 < GetLastPage());
}

void CCrystalPreviewViewEx::OnUpdatePrevPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetCurrentPage() > 1);
}

void CCrystalPreviewViewEx::OnUpdateLastPage(CCmdUI* pCmdUI)
{
    // Next stays enabled while the last page is unknown, but this command needs to know it, as
    // OnLastPage would have no page to go to.
    pCmdUI->Enable(IsLastPageKnown() && GetCurrentPage() + GetPagesShown() - 1 < GetLastPage());
}

void CCrystalPreviewViewEx::OnUpdateOnePage(CCmdUI* pCmdUI)
{
    CString text;
    // The text names the layout the toggle leads to, not the one that is showing.
    text.LoadString(GetPageLayout() == 2 ? AFX_IDS_ONEPAGE : AFX_IDS_TWOPAGE);
    pCmdUI->SetText(text);
    pCmdUI->Enable(CanSwitchPages() && GetPageLayout() == 2);
}

void CCrystalPreviewViewEx::OnUpdateTwoPages(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanSwitchPages() && GetPageLayout() == 1);
}

void CCrystalPreviewViewEx::OnUpdateZoomIn(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetZoomState() < kZoomMax);
}

void CCrystalPreviewViewEx::OnUpdateZoomOut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetZoomState() > kZoomWhole);
}

void CCrystalPreviewViewEx::OnUpdatePageList(CCmdUI* pCmdUI)
{
    const BOOL enable = IsLastPageKnown() && GetLastPage() > 1;
    if (pCmdUI)
        pCmdUI->Enable(enable);
    // More than one entry means the list is filled, so the repeated command updates do not rebuild
    // it each time.
    if (!enable || !m_pPageList || m_pPageList->GetCount() > 1)
        return;
    m_bSyncingList = TRUE;
    m_pPageList->ResetContent();
    for (UINT page = 1; page <= GetLastPage(); ++page)
    {
        CString number;
        number.Format(L"%u", page);
        m_pPageList->AddString(number);
    }
    m_pPageList->SetCurSel(static_cast<int>(GetCurrentPage()) - 1);
    m_bSyncingList = FALSE;
}

// --- mouse, keyboard, language

int CCrystalPreviewViewEx::PageAt(CPoint point) const
{
    // The result is a position on screen (0 or 1), not a page number; -1 means the point lies
    // beside the pages.
    for (int i = 0; i < GetPagesShown(); ++i)
        if (GetPageRect(i).PtInRect(point))
            return i;
    return -1;
}

void CCrystalPreviewViewEx::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (PageAt(point) < 0)
    {
        CPreviewView::OnLButtonDown(nFlags, point);
        return;
    }
    // Unlike the Zoom In command, which stops at the last step, a click there goes round to the
    // whole page.
    const int next = GetZoomState() >= kZoomMax ? kZoomWhole : GetZoomState() + 1;
    SetZoomState(next, &point);
}

BOOL CCrystalPreviewViewEx::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (GetZoomState() != kZoomWhole)
    {
        // Zoomed: the page scrolls, three lines a notch.
        const int notches = zDelta / WHEEL_DELTA;
        // A notch is 120 units, so a zDelta of -240 is two notches down and sends SB_LINEDOWN six
        // times.
        for (int i = 0; i < std::abs(notches) * 3; ++i)
            SendMessage(WM_VSCROLL, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        return TRUE;
    }
    // With the whole page showing, one wheel message moves one page, however large its delta.
    if (zDelta < 0)
        OnNextPage();
    else if (zDelta > 0)
        OnPrevPage();
    return TRUE;
}

BOOL CCrystalPreviewViewEx::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest != HTCLIENT)
        return CPreviewView::OnSetCursor(pWnd, nHitTest, message);
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    HCURSOR cursor = nullptr;
    // At the last zoom step the arrow shows even over a page; it also stands in when the magnifier
    // cannot be loaded.
    if (GetZoomState() < kZoomMax && PageAt(point) >= 0)
        cursor = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(AFX_IDC_MAGNIFY));
    ::SetCursor(cursor ? cursor : AfxGetSystemCursor(IDC_ARROW));
    return TRUE;
}

BOOL CCrystalPreviewViewEx::PreTranslateMessage(MSG* pMsg)
{
    // The middle button does nothing in a preview.
    if (pMsg->message == WM_MBUTTONDOWN)
        return TRUE;
    // Esc closes the preview as its Close button does (this object goes with it).
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
    {
        OnPreviewClose();
        return TRUE;
    }
    return CPreviewView::PreTranslateMessage(pMsg);
}

void CCrystalPreviewViewEx::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (!bActivate || pActivateView != this || !m_hWnd)
        return;
    const HWND focus = ::GetFocus();
    // Focus already inside the toolbar stays there; taking it would pull the user out of the page
    // list.
    if (m_toolBar && m_toolBar->m_hWnd && (focus == m_toolBar->m_hWnd || ::IsChild(m_toolBar->m_hWnd, focus)))
        return;
    SetFocus();
}

LRESULT CCrystalPreviewViewEx::OnLocalizeSelf(WPARAM, LPARAM)
{
    if (m_toolBar && m_toolBar->m_hWnd)
        m_toolBar->SendMessage(WM_LOCALIZE_SELF);
    // The status bar keeps the old language's text until ShowPageDescription next runs.
    m_strPageDesc.LoadString(AFX_IDS_PREVIEWPAGEDESC);
    return 1;
}
