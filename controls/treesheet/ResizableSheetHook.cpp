/*
 * Keeps a property sheet's child windows in place while the sheet changes size, by handling the
 * sheet's messages around its own procedure. AttachToSheet needs an existing sheet window; it
 * records the starting size and calls the virtual SetupAnchors, which registers fixed anchors for
 * some windows and numbered callbacks for those whose place must be worked out anew. WM_SIZE then
 * runs ArrangeLayout, and ArrangeLayoutCallback answers for the numbered ones. The tree variant
 * derives the tab control and the page from the page frame's current rectangle, so it needs a
 * second pass once the splitter has moved that frame.
 */
#include "controls/treesheet/ResizableSheetHook.h"

#include "controls/treesheet/TreePropSheetEx.h"
#include "framework/controls/ListTreeCtrl.h"

namespace TreePropSheet
{
namespace
{
constexpr UINT kTabControlId = 12320;
constexpr UINT kWizardDividerId = 12326;
constexpr UINT kCornerButtons[] = {IDOK, IDCANCEL, 12321, IDHELP, 12323, 12324, 12325};

CRect WindowRectIn(HWND parent, HWND child)
{
    // Passing the rectangle as two points converts both corners from screen to parent coordinates
    // in one call.
    CRect rect;
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
}

// Margins of a rectangle anchored at the top-left and bottom-right corners of client.
void SetCornerMargins(LAYOUTINFO& layout, const CRect& rect, const CRect& client)
{
    layout.anchorTL = TOP_LEFT;
    layout.anchorBR = BOTTOM_RIGHT;
    layout.marginTL = CSize(rect.left - client.left, rect.top - client.top);
    // Each margin is an offset from the client corner it is anchored to, so the bottom-right one
    // is negative inside the client area: rect (10, 10, 390, 260) in client (0, 0, 400, 300) gives
    // marginTL (10, 10) and marginBR (-10, -40).
    layout.marginBR = CSize(rect.right - client.right, rect.bottom - client.bottom);
}
}

CResizableSheetHook::CResizableSheetHook(CPropertySheet* pSheet) : m_pSheet(pSheet)
{
}

void CResizableSheetHook::AttachToSheet()
{
    InstallHook(m_pSheet);
    if (m_pSheet->GetStyle() & WS_POPUP)
        CreateSizeGrip(TRUE, TRUE, FALSE);
    CRect window;
    m_pSheet->GetWindowRect(&window);
    SetMinTrackSize(window.Size());
    SetupAnchors();
    if (HWND tabs = reinterpret_cast<HWND>(m_pSheet->SendMessage(PSM_GETTABCONTROL)))
        CWnd::ModifyStyle(tabs, 0, WS_CLIPSIBLINGS, 0);
}

void CResizableSheetHook::TakePageMargins()
{
    HWND page = m_pSheet->GetCurrentPageHwnd();
    // Without a current page the margins keep their former values.
    if (!page)
        return;
    CRect client;
    GetTotalClientRect(&client);
    const CRect rect = WindowRectIn(m_pSheet->m_hWnd, page);
    m_pageMarginTL = CSize(rect.left - client.left, rect.top - client.top);
    m_pageMarginBR = CSize(rect.right - client.right, rect.bottom - client.bottom);
}

void CResizableSheetHook::AnchorTabsAndPage()
{
    if (m_pSheet->m_psh.dwFlags & PSH_WIZARD)
    {
        if (HWND tabs = reinterpret_cast<HWND>(m_pSheet->SendMessage(PSM_GETTABCONTROL)))
            ::ShowWindow(tabs, SW_HIDE);
        // Both anchors lie on the bottom edge, so the divider widens with the sheet but keeps its
        // distance from the bottom.
        AddAnchor(kWizardDividerId, BOTTOM_LEFT, BOTTOM_RIGHT);
    }
    else
        AddAnchor(kTabControlId, TOP_LEFT, BOTTOM_RIGHT);
    // The page gets a callback instead of an anchor because a different window becomes the active
    // page on each page change; ArrangeActivePage answers to this id.
    AddAnchorCallback(1);
}

void CResizableSheetHook::AnchorPageMarginsAndButtons()
{
    TakePageMargins();
    for (UINT id : kCornerButtons)
        AddAnchor(id, BOTTOM_RIGHT);
}

void CResizableSheetHook::SetupAnchors()
{
    AnchorTabsAndPage();
    AnchorPageMarginsAndButtons();
}

BOOL CResizableSheetHook::ArrangeActivePage(LAYOUTINFO& layout, DWORD dwWizardFlags) const
{
    if (layout.nCallbackID != 1)
        return FALSE;
    layout.hWnd = m_pSheet->GetCurrentPageHwnd();
    if (!layout.hWnd)
        return FALSE;
    CRect client;
    GetTotalClientRect(&client);
    layout.anchorTL = TOP_LEFT;
    layout.anchorBR = BOTTOM_RIGHT;
    if (m_pSheet->m_psh.dwFlags & dwWizardFlags)
    {
        // A wizard has no visible tab control to measure against, so its page keeps the margins
        // TakePageMargins recorded when the anchors were set.
        layout.marginTL = m_pageMarginTL;
        layout.marginBR = m_pageMarginBR;
        return TRUE;
    }
    HWND tabs = reinterpret_cast<HWND>(m_pSheet->SendMessage(PSM_GETTABCONTROL));
    CRect tabRect;
    // The tab control's rectangle comes from its anchor and the client area, not from its window.
    // TCM_ADJUSTRECT with FALSE then shrinks it to the display area inside the tabs, where the
    // page belongs.
    if (!tabs || !GetAnchorPosition(tabs, client, tabRect))
        return FALSE;
    ::SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&tabRect));
    SetCornerMargins(layout, tabRect, client);
    return TRUE;
}

BOOL CResizableSheetHook::ArrangeLayoutCallback(LAYOUTINFO& layout) const
{
    return ArrangeActivePage(layout, PSH_WIZARD);
}

LRESULT CResizableSheetHook::ForwardCurrentMessage()
{
    // The message is read from the thread, so changes a caller makes to its own wParam or lParam
    // do not travel on. The qualified call reaches the base class directly; a virtual one would
    // come back to OnHookedMessage without end.
    const MSG& msg = GetCurrentMessage();
    return CHookWnd::OnHookedMessage(msg.message, msg.wParam, msg.lParam);
}

LRESULT CResizableSheetHook::OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SIZE:
    {
        const LRESULT result = ForwardCurrentMessage();
        // These two codes report that some other window was maximised or restored. This sheet kept
        // its size, so there is nothing to arrange.
        if (wParam == SIZE_MAXSHOW || wParam == SIZE_MAXHIDE)
            return result;
        if (wParam == SIZE_MAXIMIZED)
            HideSizeGrip(&m_dwGripState);
        else
            ShowSizeGrip(&m_dwGripState);
        UpdateSizeGrip();
        ArrangeLayout();
        return result;
    }
    case WM_ERASEBKGND:
    {
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        EraseBackground(dc);
        return 0;
    }
    case WM_GETMINMAXINFO:
        // The limits go into the structure before it is forwarded, so the sheet's own handler sees
        // them and has the last word.
        MinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return ForwardCurrentMessage();
    case WM_DESTROY:
        // When WM_DESTROY arrives the child windows still exist, so the anchors are dropped before
        // their windows are.
        RemoveAllAnchors();
        return ForwardCurrentMessage();
    default:
        return ForwardCurrentMessage();
    }
}

// --- the tree sheet's hook

CTreePropSheetResizableLibHook::CTreePropSheetResizableLibHook(CTreePropSheetEx* pSheet)
    : CResizableSheetHook(pSheet), m_pTreeSheet(pSheet)
{
}

void CTreePropSheetResizableLibHook::SetupAnchors()
{
    CPropPageFrame* frame = m_pTreeSheet->GetPageFrame();
    CWnd* splitter = m_pTreeSheet->GetPaneSplitter();
    if (m_pTreeSheet->InTreeMode() && frame && splitter)
    {
        if (CTreeCtrl* tree = m_pTreeSheet->GetPageTree())
            tree->ModifyStyle(0, WS_CLIPSIBLINGS);
        CWnd* frameWnd = frame->GetFrameWindow();
        frameWnd->ModifyStyle(0, WS_CLIPSIBLINGS);
        AddAnchor(splitter->m_hWnd, TOP_LEFT, BOTTOM_RIGHT);
        if (HWND page = m_pSheet->GetCurrentPageHwnd())
        {
            CRect pageRect, frameRect;
            ::GetWindowRect(page, &pageRect);
            frameWnd->GetWindowRect(&frameRect);
            // Distances inward from each edge, so they hold for any frame size: a frame from 100
            // to 500 and a page from 104 to 496 across give left 4 and right 4.
            m_pageInset.SetRect(pageRect.left - frameRect.left, pageRect.top - frameRect.top,
                                frameRect.right - pageRect.right, frameRect.bottom - pageRect.bottom);
        }
        AddAnchorCallback(1);
        AddAnchorCallback(2);
    }
    else
        AnchorTabsAndPage();
    AnchorPageMarginsAndButtons();
}

LRESULT CTreePropSheetResizableLibHook::OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CResizableSheetHook::OnHookedMessage(message, wParam, lParam);
    // The splitter placed the frame only when the first pass ended: the tab control and the
    // page follow it in a second pass.
    if (message == WM_SIZE && wParam != SIZE_MAXSHOW && wParam != SIZE_MAXHIDE && m_pTreeSheet->InTreeMode())
        ArrangeLayout();
    return result;
}

BOOL CTreePropSheetResizableLibHook::ArrangeLayoutCallback(LAYOUTINFO& layout) const
{
    CPropPageFrame* frame = m_pTreeSheet->GetPageFrame();
    // Either wizard flag selects the recorded margins here, whereas the base class tests
    // PSH_WIZARD alone.
    if (!m_pTreeSheet->InTreeMode() || !frame)
        return ArrangeActivePage(layout, PSH_WIZARD | PSH_WIZARD97);
    if (layout.nCallbackID != 1 && layout.nCallbackID != 2)
        return FALSE;
    CRect client;
    GetTotalClientRect(&client);
    // Measured from the real window on every call, because the splitter and not this layout places
    // the frame.
    const CRect frameRect = WindowRectIn(m_pSheet->m_hWnd, frame->GetFrameWindow()->m_hWnd);
    constexpr UINT kMoveNow = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
    if (layout.nCallbackID == 1)
    {
        layout.hWnd = reinterpret_cast<HWND>(m_pSheet->SendMessage(PSM_GETTABCONTROL));
        if (!layout.hWnd)
            return FALSE;
        SetCornerMargins(layout, frameRect, client);
        ::SetWindowPos(layout.hWnd, nullptr, frameRect.left, frameRect.top, frameRect.Width(), frameRect.Height(), kMoveNow);
        return TRUE;
    }
    layout.hWnd = m_pSheet->GetCurrentPageHwnd();
    if (!layout.hWnd)
        return FALSE;
    // With the frame at (200, 10, 600, 410) and insets 4, 24, 4, 4 the page gets (204, 34, 596,
    // 406).
    CRect pageRect(frameRect.left + m_pageInset.left, frameRect.top + m_pageInset.top,
                   frameRect.right - m_pageInset.right, frameRect.bottom - m_pageInset.bottom);
    SetCornerMargins(layout, pageRect, client);
    ::SetWindowPos(layout.hWnd, nullptr, pageRect.left, pageRect.top, pageRect.Width(), pageRect.Height(), kMoveNow);
    return TRUE;
}
}
