/*
 * Runs the colour drop-down as a modal window with its own message loop. Run builds the popup on
 * the stack, shows it and stays in Loop until End has set a result. The palette and the button
 * report through OnCommand, while Loop itself catches Esc, Tab and outside clicks, and OnActivate
 * catches a switch to another window. The palette's colour is handed out only for Result::Color.
 */
#include "kit/ColorPopupWnd.h"

#include "kit/ScreenFit.h"

#include "core/DpiScaler.h"
#include "framework/win/WndMsgMap.h"

IMPLEMENT_DYNAMIC(CXTColorPopupWnd, CWnd)

namespace
{
const UINT kSelectorId = 1;
const UINT kMoreId = 2;
// Points at the popup on Run's stack, so it is set only while Loop runs. It also keeps a second
// drop-down from opening inside the first one's loop.
CXTColorPopupWnd* g_pOpenPopup = nullptr;

BOOL IsKeyMessage(UINT message)
{
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

BOOL IsButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN || message == WM_NCMBUTTONDOWN;
}
}

BEGIN_MESSAGE_MAP(CXTColorPopupWnd, CWnd)
    ON_WM_ACTIVATE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CXTColorPopupWnd* CXTColorPopupWnd::GetOpenPopup()
{
    return g_pOpenPopup;
}

BOOL CXTColorPopupWnd::Build(HWND hOwner, const CRect& rcAnchor, COLORREF current, LPCTSTR lpszMore)
{
    CDpiScaler scaler(hOwner);
    const int margin = scaler.Scale(3, FALSE);
    const CSize palette = CXTColorSelectorCtrl::CalcSize(hOwner);
    const BOOL withMore = lpszMore && *lpszMore;
    const int buttonHeight = withMore ? scaler.Scale(23, FALSE) : 0;
    const int border = ::GetSystemMetrics(SM_CXBORDER);
    // WS_BORDER takes its width out of the window rectangle, so it is added on both sides. With
    // unscaled sizes and a border of 1 the palette is 164 by 104, and the window with a button is
    // 164 + 6 + 2 = 172 wide and 104 + 6 + 26 + 2 = 138 high.
    CRect rc(0, 0, palette.cx + 2 * margin + 2 * border,
             palette.cy + 2 * margin + (withMore ? buttonHeight + margin : 0) + 2 * border);
    // Below the anchor, or above it when the screen ends first.
    CRect work = XTPWorkAreaOf(rcAnchor);
    rc.OffsetRect(rcAnchor.left, rcAnchor.bottom);
    // For an anchor from 975 to 1000, a height of 150 and a work area from 0 to 1040, the bottom
    // would be 1150; 975 - 150 = 825 still fits, so the window moves by -175 and ends at the
    // anchor's top. If neither side has room it stays below and the fit call deals with it.
    if (rc.bottom > work.bottom && rcAnchor.top - rc.Height() >= work.top)
        rc.OffsetRect(0, rcAnchor.top - rc.Height() - rc.top);
    XTPFitRectToWorkArea(rc);
    // hOwner may be a child such as the picker button, but a popup is owned by a top-level window,
    // hence the root.
    HWND owner = hOwner ? ::GetAncestor(hOwner, GA_ROOT) : nullptr;
    LPCTSTR cls = AfxRegisterWndClass(CS_DROPSHADOW, AfxGetSystemCursor(IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(COLOR_MENU + 1));
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, cls, L"", WS_POPUP | WS_BORDER, rc.left, rc.top, rc.Width(),
                  rc.Height(), owner, nullptr))
        return FALSE;
    CRect place(margin, margin, margin + palette.cx, margin + palette.cy);
    if (!m_selector.CreateSelector(place, this, kSelectorId))
        return FALSE;
    m_selector.SetColor(current);
    if (withMore)
    {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
            m_font.CreateFontIndirect(&metrics.lfMenuFont);
        CRect button(margin, place.bottom + margin, margin + palette.cx, place.bottom + margin + buttonHeight);
        if (!m_more.Create(lpszMore, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, button, this, kMoreId))
            return FALSE;
        if (m_font.m_hObject)
            m_more.SetFont(&m_font);
    }
    return TRUE;
}

// The first result wins: a loss of activation that follows a choice cannot turn it into Cancel.
// Nothing is destroyed here, so the control whose notification led here still exists when its
// SendMessage returns.
void CXTColorPopupWnd::End(Result result)
{
    if (m_bDone)
        return;
    m_result = result;
    m_bDone = TRUE;
}

BOOL CXTColorPopupWnd::OnCommand(WPARAM wParam, LPARAM)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kSelectorId && code == XTP_CSN_SELENDOK)
        End(Result::Color);
    else if (id == kSelectorId && code == XTP_CSN_SELENDCANCEL)
        End(Result::Cancel);
    else if (id == kMoreId && code == BN_CLICKED)
        End(Result::More);
    // A mere XTP_CSN_SELCHANGE also ends here and leaves the drop-down open.
    return TRUE;
}

void CXTColorPopupWnd::OnActivate(UINT nState, CWnd*, BOOL)
{
    // A deactivation counts only after the window has once been active, so messages during
    // creation and showing cannot close it.
    if (nState != WA_INACTIVE)
        m_bWasActive = TRUE;
    else if (m_bWasActive)
        End(Result::Cancel); // another window took over: the drop-down goes, as a menu does
}

BOOL CXTColorPopupWnd::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    ::FillRect(pDC->m_hDC, &rc, ::GetSysColorBrush(COLOR_MENU));
    return TRUE;
}

CXTColorPopupWnd::Result CXTColorPopupWnd::Loop()
{
    MSG msg;
    while (!m_bDone)
    {
        // Zero means WM_QUIT, which this loop has now consumed. It is posted again so that the
        // outer loop ends too.
        if (!::GetMessageW(&msg, nullptr, 0, 0))
        {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            End(Result::Cancel);
            break;
        }
        if (IsKeyMessage(msg.message))
        {
            // Keys belong to the drop-down while it is open, whatever window they were meant for.
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            {
                End(Result::Cancel);
                continue;
            }
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && m_more.m_hWnd)
            {
                // With just two stops, Tab and Shift+Tab do the same thing.
                HWND next = ::GetFocus() == m_selector.m_hWnd ? m_more.m_hWnd : m_selector.m_hWnd;
                ::SetFocus(next);
                continue;
            }
            HWND focus = ::GetFocus();
            // Focus outside the popup, or none at all, sends the key to the palette, so the arrows
            // work in any case.
            if (!focus || (focus != m_hWnd && !::IsChild(m_hWnd, focus)))
                focus = m_selector.m_hWnd;
            msg.hwnd = focus;
            // No dialog manager runs here to turn Enter into a click, so both keys are taken on
            // the button directly.
            if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_SPACE) && focus == m_more.m_hWnd)
            {
                End(Result::More);
                continue;
            }
        }
        else if (IsButtonDown(msg.message) && msg.hwnd != m_hWnd && !::IsChild(m_hWnd, msg.hwnd))
        {
            End(Result::Cancel); // a click elsewhere closes the drop-down and does nothing else
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return m_result;
}

CXTColorPopupWnd::Result CXTColorPopupWnd::Run(HWND hOwner, const CRect& rcAnchor, COLORREF current, LPCTSTR lpszMore,
                                               COLORREF* pChosen)
{
    // Here, as when Build fails, the caller gets Cancel and *pChosen stays untouched.
    if (g_pOpenPopup)
        return Result::Cancel;
    CXTColorPopupWnd popup;
    if (!popup.Build(hOwner, rcAnchor, current, lpszMore))
        return Result::Cancel;
    g_pOpenPopup = &popup;
    ::ReleaseCapture();
    popup.ShowWindow(SW_SHOW);
    popup.m_selector.SetFocus();
    Result result = popup.Loop();
    g_pOpenPopup = nullptr;
    const COLORREF chosen = popup.m_selector.GetColor();
    popup.DestroyWindow();
    if (hOwner && ::IsWindow(hOwner))
        ::SetActiveWindow(::GetAncestor(hOwner, GA_ROOT));
    if (result == Result::Color && pChosen)
        *pChosen = chosen;
    return result;
}
