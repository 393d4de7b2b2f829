/*
 * Shows a popup with a text, a bar and a cancel button during long work, and keeps it alive by
 * running waiting messages from inside that work. On the thread that created the window, SetPos
 * shows the popup, pumps messages and then moves the bar, so a cancel takes effect between two
 * steps and is kept in m_bCancelled. Calls of SetPos, SetText and Show from another thread leave
 * their values in m_pending, and one posted message has the window's thread apply them. Modal mode
 * holds a lock on the main window, which the cancel button and DestroyWindow both release before
 * the popup goes.
 */
#include "controls/ProgressWnd.h"

#include "controls/ControlsSettings.h"
#include "controls/MessagePump.h"

#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"

#include <cstdarg>
#include <cstddef>

IMPLEMENT_DYNAMIC(CProgressWnd, CWnd)

namespace
{
const int kMargin = 10;
const int kLayoutWidth = 390;
// Used for the creation only; LayoutControls works out the real height from the text, the button
// and the frame.
const int kCreateHeight = 130;
// Sent to itself by a worker's SetText/SetPos/Show: apply what was kept.
const UINT kApplyPendingMessage = WM_USER + 0x143;
}

BEGIN_MESSAGE_MAP(CProgressWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_BN_CLICKED(CProgressWnd::kCancelId, OnCancelButton)
    ON_MESSAGE(kApplyPendingMessage, OnApplyPending)
END_MESSAGE_MAP()

CProgressWnd::CProgressWnd()
{
    InitDefaults();
}

CProgressWnd::CProgressWnd(CWnd* pParent, LPCTSTR lpszTitle, BOOL bSmooth)
{
    InitDefaults();
    // A failure is not reported here: m_hWnd stays null, and later calls on this thread return
    // without touching a control.
    CreatePopup(pParent, lpszTitle, bSmooth);
}

CProgressWnd::~CProgressWnd()
{
    // Runs while the members still exist, so the position can be saved and the main window's lock
    // released.
    DestroyWindow();
}

void CProgressWnd::InitDefaults()
{
    m_bCancelled = FALSE;
    m_bModal = FALSE;
    m_bPersistent = TRUE;
    m_nPrevPos = 0;
    m_nStep = 1;
    m_nMaxValue = 100;
    m_nMinValue = 0;
    m_nNumTextLines = 4;
    m_strCancelLabel = L" Cancel ";
}

BOOL CProgressWnd::CreatePopup(CWnd* pParent, LPCTSTR lpszTitle, BOOL bSmooth)
{
    if (m_hWnd)
        return FALSE;
    LPCTSTR className = AfxRegisterWndClass(CS_OWNDC | CS_HREDRAW | CS_VREDRAW, AfxGetSystemCursor(IDC_APPSTARTING),
                                            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    // Made once and reused when the window is created again.
    if (!m_font.m_hObject)
    {
        // The size of the structure before the padded border was added: every system knows it.
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
        if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
            m_font.CreateFontIndirect(&metrics.lfMessageFont);
    }
    CWnd* owner = pParent ? pParent : AfxGetMainWnd();
    // Must be stored before Show is called below: Show compares it with the running thread and
    // posts a request instead of showing when they differ.
    m_dwThreadId = ::GetCurrentThreadId();
    if (!CreateEx(WS_EX_DLGMODALFRAME, className, lpszTitle, WS_POPUP | WS_CAPTION, 0, 0, kLayoutWidth,
                  kCreateHeight, owner ? owner->m_hWnd : nullptr, nullptr))
        return FALSE;
    // A placeholder for the three children, which LayoutControls moves to their places.
    const CRect tiny(0, 0, 10, 10);
    if (!m_Text.Create(L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, tiny, this, kTextId) ||
        !m_wndProgress.Create(WS_CHILD | WS_VISIBLE | (bSmooth ? PBS_SMOOTH : 0), tiny, this, kBarId) ||
        !m_CancelButton.Create(m_strCancelLabel, WS_CHILD | WS_VISIBLE | WS_TABSTOP, tiny, this, kCancelId))
    {
        // No half-made window: later calls find none.
        CWnd::DestroyWindow();
        return FALSE;
    }
    m_wndProgress.ModifyStyleEx(0, WS_EX_STATICEDGE);
    // Worker calls look at this handle, so it is set only when all the children exist.
    m_hWndShared = m_hWnd;
    if (m_font.m_hObject)
    {
        m_CancelButton.SetFont(&m_font, TRUE);
        m_Text.SetFont(&m_font, TRUE);
    }
    LayoutControls(m_nNumTextLines, kLayoutWidth);
    if (m_bPersistent)
        RestorePosition();
    else
        CenterWindow(owner);
    Show();
    // A COLORREF keeps blue in its high colour byte: 0x00FF4040 is blue 255, green 64 and red 64,
    // so the gradient runs from a light blue to black.
    m_wndProgress.SetStartColor(0x00FF4040);
    m_wndProgress.SetEndColor(0x00000000);
    return TRUE;
}

void CProgressWnd::LayoutControls(int nLines, int nWidth)
{
    const int edgeX = ::GetSystemMetrics(SM_CXEDGE);
    const int edgeY = ::GetSystemMetrics(SM_CYEDGE);
    CRect text(kMargin, kMargin, nWidth - 2 * kMargin, 2 * kMargin + 100);
    CSize cancel(0, 0);
    const CClientDCHandle dc(m_hWnd);
    if (HDC hDC = dc.Get())
    {
        CSelectObject font(hDC, m_font.m_hObject);
        // Measures one "M" per line, so 4 lines give "M\nM\nM\nM". Only the height found is kept,
        // as the right edge is set anew from nWidth.
        CString measure = L"M";
        for (int i = 1; i < nLines; ++i)
            measure += L"\nM";
        ::DrawTextW(hDC, measure, measure.GetLength(), &text, DT_CALCRECT | DT_NOCLIP | DT_NOPREFIX);
        text.right = text.left + nWidth;
        const CString label = m_strCancelLabel + L"  ";
        SIZE extent{};
        ::GetTextExtentPoint32W(hDC, label, label.GetLength(), &extent);
        cancel = CSize(extent.cx + 4 * edgeX, extent.cy + 3 * edgeY);
    }
    // The button ends flush with the text and the bar takes the rest of the row. With nWidth 390
    // the text spans 10 to 400; a button 68 wide then starts at 332 and the bar ends at 322.
    const CRect button(text.right - cancel.cx, text.bottom + kMargin, text.right, text.bottom + kMargin + cancel.cy);
    const CRect bar(text.left, button.top + edgeY, button.left - kMargin, button.bottom - edgeY);

    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // MoveWindow takes the outer size, so the frame and caption, found as window less client, are
    // added to the client size wanted. A width of 390 needs a client width of 410.
    const int frameX = window.Width() - client.Width();
    const int frameY = window.Height() - client.Height();
    const int clientWidth = text.Width() + 2 * kMargin;
    const int clientHeight = kMargin + text.Height() + kMargin + button.Height() + kMargin;
    MoveWindow(window.left, window.top, clientWidth + frameX, clientHeight + frameY, TRUE);
    m_wndProgress.MoveWindow(&bar, TRUE);
    m_CancelButton.MoveWindow(&button, TRUE);
    m_Text.MoveWindow(&text, TRUE);
}

BOOL CProgressWnd::BeginModal(LPCTSTR lpszTitle, BOOL bSmooth)
{
    CWnd* main = AfxGetMainWnd();
    if (!m_hWnd && !CreatePopup(main, lpszTitle, bSmooth))
        return FALSE;
    // A repeated call keeps the lock already held. If the popup is itself the main window, the
    // lock gets null, since the cancel button must stay usable.
    if (!m_bModal)
        m_mainWindowLock.emplace(main && main->m_hWnd != m_hWnd ? main->m_hWnd : nullptr);
    EnableWindow(TRUE);
    m_bModal = TRUE;
    return TRUE;
}

void CProgressWnd::EndModalMode()
{
    m_bModal = FALSE;
    // While this window still shows: hidden or destroyed over the disabled main window, it
    // would leave the program with no active window.
    if (m_mainWindowLock)
        m_mainWindowLock->Release(m_hWnd);
    m_mainWindowLock.reset();
}

void CProgressWnd::SetRange(int nLower, int nUpper, int nStep)
{
    // Without a window the values are dropped, not kept for a later CreatePopup.
    if (!m_hWnd)
        return;
    m_wndProgress.SetRange(nLower, nUpper);
    m_nMaxValue = nUpper;
    m_nMinValue = nLower;
    m_nStep = nStep;
    m_wndProgress.SetStep(nStep);
}

bool CProgressWnd::OnOtherThread() const
{
    return ::GetCurrentThreadId() != m_dwThreadId;
}

void CProgressWnd::PostPending(const std::optional<CString>& text, const std::optional<int>& pos)
{
    HWND hWnd = m_hWndShared;
    if (!hWnd)
        return;
    std::lock_guard<std::mutex> lock(m_pendingLock);
    if (text)
        m_pending.text = text;
    if (pos)
    {
        m_pending.pos = pos;
        m_pending.show = true;
    }
    // A call with neither value is a plain Show. A text alone does not bring up a hidden window,
    // while a position does.
    if (!text && !pos)
        m_pending.show = true;
    // At most one message is under way, and newer values replace older ones: positions 10, 11 and
    // 12 set before the window's thread gets to run move the bar once, to 12. If posting fails,
    // posted stays false and the next call tries again.
    if (!m_pending.posted)
        m_pending.posted = ::PostMessageW(hWnd, kApplyPendingMessage, 0, 0) != FALSE;
}

LRESULT CProgressWnd::OnApplyPending(WPARAM, LPARAM)
{
    Pending pending;
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        // Taken and reset under the lock, then applied outside it, so a worker never waits for the
        // controls. The reset also clears posted, so a value arriving from now on posts a new
        // message.
        pending = std::move(m_pending);
        m_pending = Pending();
    }
    if (pending.show)
        Show();
    if (pending.text)
        m_Text.SetWindowText(*pending.text);
    // Goes to the bar directly, because this class's SetPos would pump messages from inside a
    // message handler.
    if (pending.pos)
        m_wndProgress.SetPos(*pending.pos);
    return 0;
}

int CProgressWnd::SetPos(int nPos)
{
    if (OnOtherThread())
    {
        const int previous = m_nPrevPos.exchange(nPos);
        PostPending(std::nullopt, nPos);
        return previous;
    }
    if (!m_hWnd)
        return m_nPrevPos;
    Show();
    // Runs before the bar moves, so a cancel already waiting is handled first.
    PumpPendingMessages(TRUE);
    m_nPrevPos = nPos;
    // Cancelling in modal mode destroys the window while the pump runs.
    return m_wndProgress.m_hWnd ? m_wndProgress.SetPos(nPos) : 0;
}

void CProgressWnd::SetText(LPCTSTR lpszFormat, ...)
{
    if (!m_hWndShared.load() || !lpszFormat)
        return;
    CString text;
    va_list args;
    va_start(args, lpszFormat);
    // Formatted on the caller's thread, because the arguments live only as long as this call; a
    // worker hands over the finished text.
    text.FormatV(lpszFormat, args);
    va_end(args);
    if (text.GetLength() > kMaxText)
    {
        // Never half a surrogate pair at the cut.
        const int cut = IS_HIGH_SURROGATE(text[kMaxText - 1]) ? kMaxText - 1 : kMaxText;
        text.Truncate(cut);
    }
    if (OnOtherThread())
        PostPending(text, std::nullopt);
    else if (m_hWnd)
        m_Text.SetWindowText(text);
}

void CProgressWnd::Show()
{
    if (OnOtherThread())
    {
        PostPending(std::nullopt, std::nullopt);
        return;
    }
    if (!m_hWnd || (GetStyle() & WS_VISIBLE))
        return;
    // Shows the popup without activating it, so whoever is typing elsewhere keeps the keyboard.
    ShowWindow(SW_SHOWNA);
    RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
}

void CProgressWnd::Hide()
{
    if (!m_hWnd || !(GetStyle() & WS_VISIBLE))
        return;
    ShowWindow(SW_HIDE);
}

BOOL CProgressWnd::DestroyWindow()
{
    // Comes before the destruction, since the position is read from the live window.
    if (m_bPersistent && m_hWnd)
        SavePosition();
    if (m_bModal)
        EndModalMode();
    return CWnd::DestroyWindow();
}

BOOL CProgressWnd::PumpPendingMessages(BOOL bCancelOnEscape)
{
    if (m_bModal && m_hWnd && ::GetFocus() != m_hWnd)
        SetFocus();
    MSG msg;
    // The message is only looked at here and stays in the queue for DispatchWaitingMessage. After
    // a cancel the loop stops and leaves the remaining messages waiting.
    while (!m_bCancelled && ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
    {
        // Escape takes two rounds: its WM_KEYDOWN is translated and dispatched first, and the
        // WM_CHAR made from it is seen here in a later one.
        if (bCancelOnEscape && msg.message == WM_CHAR && msg.wParam == VK_ESCAPE)
            OnCancelButton();
        // Outside modal mode a click on the button arrives as BN_CLICKED through the message map
        // instead.
        if (m_bModal && IsButtonReleaseOver(msg, m_CancelButton.m_hWnd))
            OnCancelButton();
        // The message itself still goes through the application's translation and dispatch;
        // the quit message is left for the loop outside.
        if (!DispatchWaitingMessage())
            return FALSE;
    }
    return TRUE;
}

void CProgressWnd::OnCancelButton()
{
    if (m_bPersistent)
        SavePosition();
    // Also ends the loop in PumpPendingMessages, which may be what is running this handler.
    m_bCancelled = TRUE;
    // Modal mode ends first: the main window takes the activation and the keyboard back while
    // this window still has them to give.
    const BOOL modal = m_bModal;
    // EndModalMode clears m_bModal, hence the copy, which decides below whether the window is
    // destroyed or only hidden.
    if (modal)
        EndModalMode();
    Hide();
    // The default handling of WM_CLOSE destroys the window.
    if (modal && m_hWnd)
        SendMessage(WM_CLOSE);
}

void CProgressWnd::SavePosition()
{
    if (!m_hWnd || !AfxGetApp())
        return;
    CRect window;
    GetWindowRect(&window);
    RememberSetting(ControlsSettings::ProgressWindowX, window.left);
    RememberSetting(ControlsSettings::ProgressWindowY, window.top);
}

void CProgressWnd::RestorePosition()
{
    const int x = ReadSetting(ControlsSettings::ProgressWindowX);
    const int y = ReadSetting(ControlsSettings::ProgressWindowY);
    // Only a top left corner on the primary screen is restored: at 1920 pixels wide, x may be 0 to
    // 1919. Any other position, such as a negative one on a monitor to the left, centres the
    // window over its owner.
    if (x < 0 || x >= ::GetSystemMetrics(SM_CXSCREEN) || y < 0 || y >= ::GetSystemMetrics(SM_CYSCREEN))
        CenterWindow(CWnd::FromHandle(::GetWindow(m_hWnd, GW_OWNER)));
    else
        SetWindowPos(nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

BOOL CProgressWnd::OnEraseBkgnd(CDC* pDC)
{
    CBrush face(::GetSysColor(COLOR_BTNFACE));
    CRect clip;
    pDC->GetClipBox(&clip);
    // Declared after face and so destroyed before it, which lets the brush leave the context
    // before it is deleted.
    CSelectObject select(*pDC, face);
    pDC->PatBlt(clip.left, clip.top, clip.Width(), clip.Height(), PATCOPY);
    return TRUE;
}
