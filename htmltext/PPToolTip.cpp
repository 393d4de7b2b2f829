// The HTML tooltip's window, its tools, the relayed messages and its state machine. Layout and
// painting are PPToolTipPaint.cpp; the placement PPToolTipPlacement.cpp.
#include "htmltext/PPToolTip.h"

#include "framework/gdi/Gdi.h"

#include <algorithm>
#include <cstdarg>
#include <vector>

namespace
{
const wchar_t kClassName[] = L"CPPToolTip";
// Create registers this number with the drawer, and WindowProc answers it by a redraw when
// m_repaintOnRequest is set. It lies above WM_USER (1024), the range a window class may use for
// its own messages.
const UINT kToolTipRepaintMessage = 1125;

// Sizes of the balloon and the plain style, by index.
const int kBalloonSizes[9] = {16, 16, 12, 12, 12, 16, 16, 0, 0};
// Both tables must keep nine entries: SetBalloonStyle picks one by a conditional expression over
// the arrays and copies it whole into m_sizes.
const int kPlainSizes[9] = {0, 0, 3, 1, 0, 0, 0, 0, 0};
}

CPPToolTip::CPPToolTip()
{
    const COLORREF info = ::GetSysColor(COLOR_INFOBK);
    m_defaults.colourBegin = m_defaults.colourMid = m_defaults.colourEnd = info;
    m_defaults.direction = 0x10;
    m_border.Reset(::CreateSolidBrush(::GetSysColor(COLOR_INFOTEXT)));
    SetBalloonStyle(TRUE);
    // The origin is read as well as the size, because it is negative when a monitor lies left of
    // or above the primary one. The question is put anew at each call, so a changed monitor layout
    // is seen.
    virtualScreen = [] {
        return CRect(CPoint(::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN)),
                     CSize(::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)));
    };
    cursorPosition = [] {
        CPoint point;
        ::GetCursorPos(&point);
        return point;
    };
    windowFromPoint = [](POINT point) { return ::WindowFromPoint(point); };
    WNDCLASSW wc = {};
    HINSTANCE instance = AfxGetInstanceHandle();
    // The class is registered once per module; later tooltips find it here. DefWindowProcW
    // suffices as its procedure, because MFC subclasses the window during CreateEx and so routes
    // its messages to WindowProc.
    if (!::GetClassInfoW(instance, kClassName, &wc))
    {
        wc.style = CS_SAVEBITS;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = instance;
        wc.lpszClassName = kClassName;
        ::RegisterClassW(&wc); // without the class, Create fails and the tooltip stays inert
    }
}

CPPToolTip::~CPPToolTip()
{
    // The window has to go while this object's members still exist, since Pop, called by
    // DestroyWindow, uses them. The base class destructor would come too late for that.
    if (m_hWnd)
        DestroyWindow();
}

// The parent becomes the popup's owner and the reference for client coordinates; without one,
// client and screen coordinates are treated as the same. Sizes changed by SetSize before this call
// are overwritten by the style's table, so SetSize belongs after Create.
BOOL CPPToolTip::Create(CWnd* parent, BOOL balloon)
{
    m_parent = parent ? parent->GetSafeHwnd() : nullptr;
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, L"", WS_POPUP, 0, 0, 0, 0, m_parent, nullptr))
        return FALSE;
    SetBalloonStyle(balloon);
    m_drawer.SetCallbackRepaint(m_hWnd, kToolTipRepaintMessage, 0);
    SetTimer(TimerAnimation, m_animation, nullptr);
    return TRUE;
}

// Pop ends the show, hide and fade timers; the animation timer runs as long as the window does and
// is stopped separately.
BOOL CPPToolTip::DestroyWindow()
{
    Pop();
    if (m_hWnd)
        KillTimer(TimerAnimation);
    return CWnd::DestroyWindow();
}

// --- settings

void CPPToolTip::SetLinkCallback(HWND window, UINT message, LPARAM lParam)
{
    m_drawer.SetCallbackHyperlink(window, message, lParam);
}

void CPPToolTip::SetBackgroundColours(COLORREF begin, COLORREF mid, COLORREF end)
{
    m_defaults.colourBegin = begin;
    m_defaults.colourMid = mid;
    m_defaults.colourEnd = end;
}

void CPPToolTip::SetBackgroundEffect(int effect, BYTE granularity)
{
    m_defaults.effect = effect;
    m_defaults.granularity = granularity;
}

// The show, hide and fade delays are read when their timer is next started, so a timer already
// running keeps its old time. The animation timer is restarted at once, and an interval of 0
// leaves it off.
void CPPToolTip::SetDelayTime(int kind, UINT milliseconds)
{
    switch (kind)
    {
    case DelayAutoPop:
        m_autoPop = milliseconds;
        break;
    case DelayInitial:
        m_initial = milliseconds;
        break;
    case DelayFadeIn:
        m_fadeIn = milliseconds;
        break;
    case DelayFadeOut:
        m_fadeOut = milliseconds;
        break;
    case DelayAnimation:
        m_animation = milliseconds;
        if (m_hWnd)
        {
            KillTimer(TimerAnimation);
            if (milliseconds)
                SetTimer(TimerAnimation, milliseconds, nullptr);
        }
        break;
    default:
        break;
    }
}

void CPPToolTip::SetBalloonStyle(BOOL balloon)
{
    std::copy(std::begin(balloon ? kBalloonSizes : kPlainSizes), std::end(balloon ? kBalloonSizes : kPlainSizes),
              m_sizes);
}

// An index outside 0 to 8 is ignored without notice.
void CPPToolTip::SetSize(int index, int value)
{
    if (index >= 0 && index < 9)
        m_sizes[index] = value;
}

void CPPToolTip::SetBorder(COLORREF colour, int width, int height)
{
    SetBorder(::CreateSolidBrush(colour), width, height);
}

// The brush is handed over to m_border, just as the colour overload hands over the one it creates,
// so the caller must not delete it afterwards.
void CPPToolTip::SetBorder(HBRUSH brush, int width, int height)
{
    m_border.Reset(brush);
    m_borderWidth = width;
    m_borderHeight = height;
}

void CPPToolTip::SetShadow(int dx, int dy, int darkness, BOOL blurred, int blurX, int blurY)
{
    m_shadowDx = dx;
    m_shadowDy = dy;
    // A darkness above 100 counts as 100, so 150 gives the same value as 100.
    m_shadowDarkness = std::min(darkness, 100);
    m_shadowBlurred = blurred;
    m_blurX = blurX;
    m_blurY = blurY;
}

void CPPToolTip::SetNotify(BOOL on)
{
    // The parent's handle is copied at the time of the call, and Create does not update it; call
    // this after Create.
    m_notifyWindow = on ? m_parent : nullptr;
}

// --- tools and relaying

void CPPToolTip::AddTool(CWnd* window, const CString& text, LPCRECT rect, int id)
{
    if (!window)
        return;
    PPToolTipInfo info;
    info.id = id;
    info.text = text;
    if (rect)
        info.rect = *rect;
    // Tools are kept by window handle, so the window must exist already. Within a window the
    // rectangle identifies the tool: adding the same rectangle again replaces the text and id, and
    // two calls without a rectangle leave one entry, the second.
    std::vector<PPToolTipInfo>& tools = m_tools[window->GetSafeHwnd()];
    for (PPToolTipInfo& tool : tools)
        if (tool.rect == info.rect)
        {
            tool = info;
            return;
        }
    tools.push_back(info);
}

// Expects screen coordinates in the message's pt. The result is FALSE on each path, so the caller
// goes on to dispatch the message as usual. Apart from mouse moves, the listed mouse and key
// messages hide the tip.
BOOL CPPToolTip::RelayEvent(MSG* message)
{
    if (!message || !m_hWnd)
        return FALSE;
    switch (message->message)
    {
    case WM_MOUSEMOVE:
        OnRelayedMouseMove(*message);
        break;
    case WM_LBUTTONDOWN:
        // A click on the tip is given to the drawer, in client coordinates, before Pop hides the
        // window the click belongs to.
        if (IsOverTip(message->pt))
        {
            CPoint point = message->pt;
            ScreenToClient(&point);
            m_drawer.OnLButtonDown(point);
        }
        Pop();
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
        Pop();
        break;
    default:
        break;
    }
    return FALSE;
}

bool CPPToolTip::IsOverTip(POINT screen) const
{
    if (!m_hWnd || !::IsWindowVisible(m_hWnd) || !m_balloonRegion)
        return false;
    CRect window;
    ::GetWindowRect(m_hWnd, &window);
    // The region is relative to the window's corner and not to the screen: with the window at
    // (100, 50), the screen point (130, 70) is tested as (30, 20). Points in the window's
    // rectangle but outside the shape do not count as over the tip.
    return ::PtInRegion(static_cast<HRGN>(m_balloonRegion.Get()), screen.x - window.left, screen.y - window.top) != FALSE;
}

void CPPToolTip::OnRelayedMouseMove(const MSG& message)
{
    // A tip at a fixed point stays where it was put.
    if (m_pending.mode == 1 || m_displayed.mode == 1)
        return;
    const CPoint screen = message.pt;
    // Windows also sends mouse moves when the mouse has not moved, for instance after a window
    // appears under it. Without this test they would restart the delay or hide a tip that has just
    // come up.
    if (screen == m_anchor)
        return;
    m_anchor = screen;
    CPoint client = screen;
    if (m_parent)
        ::ScreenToClient(m_parent, &client);

    // Each new position makes a new request, so a visible tip is hidden first and comes back with
    // the data of the new place.
    if (m_debugMode)
    {
        // The tip describes the window under the mouse instead of a tool's text.
        PPToolTipInfo info;
        info.text = DebugInformationAt(client);
        m_displayed.window = nullptr;
        m_displayed.info = PPToolTipInfo();
        RequestShow(m_hWnd, info, 0, true);
        return;
    }
    // Tools are looked up when the mouse is off the tip, or when the tip follows the mouse and may
    // lie under it. Otherwise the mouse rests on the tip, which then stays, with its time
    // restarted, under PPTOOLTIP_NOCLOSE_OVER and hides without it.
    if (!IsOverTip(screen) || (m_displayed.info.behaviour & PPTOOLTIP_TRACKING_MOUSE))
    {
        HWND window = nullptr;
        PPToolTipInfo info;
        if (FindTool(client, window, info))
        {
            // The text takes no part in the comparison, only window and rectangle. m_displayed is
            // filled when the tip is painted, so during the initial delay a tool still counts as
            // new and each move restarts the delay.
            const bool same = window == m_displayed.window && info.rect == m_displayed.info.rect;
            if (same)
            {
                // The first flag that is set decides: follow the mouse, stay while the mouse is on
                // the tool, or hide and ask again. With none of them, any further move on the tool
                // hides the tip.
                const UINT behaviour = m_displayed.info.behaviour;
                if (behaviour & PPTOOLTIP_TRACKING_MOUSE)
                {
                    StartAutoPop();
                    SetWindowPos(nullptr, screen.x, screen.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                }
                else if (behaviour & PPTOOLTIP_CLOSE_LEAVEWND)
                    StartAutoPop();
                else if (behaviour & PPTOOLTIP_MULTIPLE_SHOW)
                    RequestShow(window, info, 0, true);
                else
                    StartHiding();
            }
            else
                RequestShow(window, info, 0, true);
        }
        else
        {
            // Forgetting the tool lets its tip appear again when the mouse returns. Stopping
            // TimerShow keeps a tool that was merely crossed during the delay from showing its
            // tip.
            m_displayed.window = nullptr;
            m_displayed.info = PPToolTipInfo();
            KillTimer(TimerShow);
            StartHiding();
        }
    }
    else if (m_displayed.info.behaviour & PPTOOLTIP_NOCLOSE_OVER)
        StartAutoPop();
    else
        StartHiding();
}

HWND CPPToolTip::WindowAt(POINT screen) const
{
    HWND under = windowFromPoint(screen);
    if (!under)
        return nullptr;
    HWND parent = ::GetParent(under);
    // Stays empty when there is no parent, so the class comparison fails. The kind of combo box is
    // a number in the low style bits and not a flag (CBS_DROPDOWN is 2, CBS_DROPDOWNLIST 3), hence
    // it is masked out and compared whole.
    wchar_t name[32] = {};
    if (parent)
        ::GetClassNameW(parent, name, 32);
    // The edit box of a drop-down combo box stands for its combo box.
    if (_wcsicmp(name, L"combobox") == 0 && (::GetWindowLongW(parent, GWL_STYLE) & 0x0F) == CBS_DROPDOWN)
        return parent;
    CPoint inside = screen;
    ::ScreenToClient(under, &inside);
    // WindowFromPoint passes over disabled windows and plain static text; this second search among
    // the direct children finds them too. When no child is hit it yields the window itself.
    HWND child = ::ChildWindowFromPoint(under, inside);
    return child ? child : under;
}

// Fills window and info only when it returns true. A disabled control has no tip.
bool CPPToolTip::FindTool(POINT clientOfParent, HWND& window, PPToolTipInfo& info) const
{
    CPoint screen = clientOfParent;
    if (m_parent)
        ::ClientToScreen(m_parent, &screen);
    HWND under = windowFromPoint(screen);
    if (!under || !::GetParent(under))
        return false;
    HWND tool = WindowAt(screen);
    if (!tool || !::IsWindowEnabled(tool))
        return false;
    auto found = m_tools.find(tool);
    if (found == m_tools.end() || found->second.empty())
        return false;
    const std::vector<PPToolTipInfo>& tools = found->second;
    // A lone tool with an empty rectangle covers its whole window. Next to other tools it matches
    // no point, since PtInRect is false for an empty rectangle.
    if (tools.size() == 1 && tools.front().rect.IsRectEmpty())
    {
        window = tool;
        info = tools.front();
        return true;
    }
    CPoint inTool = screen;
    ::ScreenToClient(tool, &inTool);
    // Where rectangles overlap, the tool added first wins. Right and bottom edges are outside: (0,
    // 0)-(10, 10) contains (9, 9) but not (10, 10).
    for (const PPToolTipInfo& candidate : tools)
        if (candidate.rect.PtInRect(inTool))
        {
            window = tool;
            info = candidate;
            return true;
        }
    return false;
}

// --- debug information

namespace
{
// One row of the information tables; the value cannot open a tag and is kept short.
void AppendDebugRow(CString& html, LPCWSTR name, CString value)
{
    value.Replace(L'<', L'?');
    // The shortened form fits the limit exactly: 21 characters plus the 4 of the ending make 25.
    if (value.GetLength() > 25)
        value = value.Left(21) + L" ...";
    CString row;
    row.Format(L"<tr><td width=70 bgcolor=buttonface>%s</td><td width=130 bgcolor=window>%s</td></tr>", name,
               static_cast<LPCWSTR>(value));
    html += row;
}

CString ClassNameOf(HWND window)
{
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

CString TitleOf(HWND window)
{
    const int length = ::GetWindowTextLengthW(window);
    // One more for the terminating zero. The buffer starts zeroed, so a failed read gives an empty
    // title.
    std::vector<wchar_t> title(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
    ::GetWindowTextW(window, title.data(), static_cast<int>(title.size()));
    return title.data();
}

// The compiler does not match the arguments to the format, so callers must pass types that fit it.
CString Formatted(LPCWSTR format, ...)
{
    CString text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    return text;
}

CString HandleText(HWND window)
{
    // Window handles carry 32 significant bits.
    return Formatted(L"0x%08X", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(window)));
}
}

CString CPPToolTip::DebugInformationAt(POINT clientOfParent) const
{
    CPoint screen = clientOfParent;
    if (m_parent)
        ::ClientToScreen(m_parent, &screen);
    HWND window = WindowAt(screen);
    if (!window)
        return CString(); // nothing under the mouse: nothing to show
    CRect rect;
    ::GetWindowRect(window, &rect);
    CString html = L"<table><tr><td><font color=darkblue>Window</font><table border=1>";
    AppendDebugRow(html, L"Class name", ClassNameOf(window));
    AppendDebugRow(html, L"Title", TitleOf(window));
    AppendDebugRow(html, L"Handle", HandleText(window));
    AppendDebugRow(html, L"Control ID", Formatted(L"%d", ::GetDlgCtrlID(window)));
    AppendDebugRow(html, L"Styles", Formatted(L"0x%08X", static_cast<unsigned>(::GetWindowLongW(window, GWL_STYLE))));
    AppendDebugRow(html, L"RECT", Formatted(L"(%d, %d)-(%d, %d)", rect.left, rect.top, rect.right, rect.bottom));
    AppendDebugRow(html, L"Width", Formatted(L"%d", rect.Width()));
    AppendDebugRow(html, L"Height", Formatted(L"%d", rect.Height()));
    // A lookup by find leaves the map alone, so windows that are merely inspected get no entry.
    const auto tools = m_tools.find(window);
    AppendDebugRow(html, L"Has Tooltip", tools != m_tools.end() && !tools->second.empty() ? L"Yes" : L"No");
    html += L"</table></td><td><font color=darkblue>Window Owner</font><table border=1>";
    HWND parent = ::GetParent(window);
    AppendDebugRow(html, L"Class name", parent ? ClassNameOf(parent) : CString(L"N/A"));
    AppendDebugRow(html, L"Title", parent ? TitleOf(parent) : CString(L"N/A"));
    AppendDebugRow(html, L"Handle", HandleText(parent));
    html += L"</table><br><font color=darkblue>Mouse Cursor</font><table border=1>";
    // These two are in the parent's client coordinates, whereas the RECT row is in screen
    // coordinates.
    AppendDebugRow(html, L"X", Formatted(L"%d", static_cast<int>(clientOfParent.x)));
    AppendDebugRow(html, L"Y", Formatted(L"%d", static_cast<int>(clientOfParent.y)));
    html += L"</table></td></tr></table>";
    return html;
}

// Mode 1 marks a tip at a fixed point: it comes without delay, ignores mouse moves and does not
// need the cursor at its anchor. With auto-pop disabled it stays until a click, a key or a call of
// Pop ends it, or another request replaces it.
void CPPToolTip::ShowTipAtPoint(POINT point, const CString& text, HICON icon)
{
    PPToolTipInfo info;
    info.text = text;
    if (icon)
    {
        m_drawer.AddImageHandle(icon);
        info.text.Format(L"<table><tr><td><icon handle=0x%llX></td><td>%s</td></tr></table>",
                         static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(icon)),
                         static_cast<LPCWSTR>(text));
    }
    info.mask = PPTOOLTIP_MASK_BEHAVIOUR;
    info.behaviour = m_defaults.behaviour | PPTOOLTIP_DISABLE_AUTOPOP;
    m_anchor = point;
    RequestShow(nullptr, info, 1, false);
}

// Hides at once from any state, without fading. Unless PPTOOLTIP_MULTIPLE_SHOW is set, the tool
// stays remembered, so moving on within it after a click does not bring the tip back.
void CPPToolTip::Pop()
{
    m_state = Hidden;
    m_pending.mode = 0;
    m_displayed.mode = 0;
    KillTimers();
    if (m_hWnd && IsWindowVisible())
    {
        if (m_displayed.info.behaviour & PPTOOLTIP_MULTIPLE_SHOW)
        {
            m_displayed.window = nullptr;
            m_displayed.info = PPToolTipInfo();
        }
        ShowWindow(SW_HIDE);
    }
}

void CPPToolTip::KillTimers()
{
    if (!m_hWnd)
        return;
    // TimerAnimation is left out on purpose of its lifetime: it belongs to the window, not to a
    // single tip.
    for (UINT_PTR id : {TimerShow, TimerHide, TimerFadeIn, TimerFadeOut})
        KillTimer(id);
}

// --- the state machine

void CPPToolTip::RequestShow(HWND window, const PPToolTipInfo& info, int mode, bool withDelay)
{
    // The state runs from Hidden over Showing and Shown to Hiding and back. A request can start
    // only from Hidden; otherwise it waits in m_pending until the fade-out ends, and a later
    // request replaces it. The flag is cleared first so that an immediate hide below does not
    // start the older request.
    m_showNext = false;
    if (m_state == Showing || m_state == Shown)
        StartHiding();
    // Filled after StartHiding, because with a fade-out of 0 the hiding finishes inside that call
    // and sets m_pending.mode to 0, which would turn a fixed tip into a mouse tip.
    m_pending.window = window;
    m_pending.info = info;
    m_pending.mode = mode;
    if (m_state != Hidden)
    {
        m_showNext = true;
        m_showNextDelayed = withDelay && m_initial != 0;
        return;
    }
    // Setting a running timer again restarts it, so the tip appears once the mouse has rested for
    // the whole initial delay.
    if (withDelay && m_initial != 0 && m_hWnd)
        SetTimer(TimerShow, m_initial, nullptr);
    else
        OnTimer(TimerShow);
}

// Does nothing when Hidden or already Hiding, so repeated calls from mouse moves do not start the
// fade-out over.
void CPPToolTip::StartHiding()
{
    if (m_state == Showing)
    {
        KillTimer(TimerFadeIn);
        OnTimer(TimerHide);
    }
    else if (m_state == Shown)
        OnTimer(TimerHide);
}

void CPPToolTip::StartAutoPop()
{
    if (!m_hWnd)
        return;
    KillTimer(TimerHide);
    if (m_autoPop != 0 && !(m_displayed.info.behaviour & PPTOOLTIP_DISABLE_AUTOPOP))
        SetTimer(TimerHide, m_autoPop, nullptr);
}

// Besides WM_TIMER, other methods call this directly, so that a delay of 0 takes the same steps at
// once.
void CPPToolTip::OnTimer(UINT_PTR id)
{
    if (!m_hWnd)
        return;
    switch (id)
    {
    case TimerShow:
        KillTimer(TimerShow);
        // A mouse tip is dropped if the cursor has left the point of the last relayed move, as
        // happens when it went to a window whose messages are not relayed.
        if (m_pending.mode == 0 && cursorPosition() != m_anchor)
        {
            StartHiding();
            return;
        }
        if (m_state != Hidden)
            return;
        ShowPending();
        break;
    case TimerHide:
        KillTimer(TimerShow);
        KillTimer(TimerFadeIn);
        KillTimer(TimerHide);
        if (m_state == Hiding)
            return;
        m_state = Hiding;
        if (m_fadeOut != 0)
            SetTimer(TimerFadeOut, m_fadeOut, nullptr);
        else
        {
            // Starting at 100 makes the fade-out step take its final branch immediately and hide
            // the window.
            m_transparency = 100;
            OnTimer(TimerFadeOut);
        }
        break;
    case TimerFadeIn:
        // Fades in by steps of 20 without going below 0. With a target of 30 the ticks give 80,
        // 60, 40, then 20, which is set back to 30 and ends the fade.
        m_transparency = m_transparency < 21 ? 0 : m_transparency - 20;
        if (m_transparency <= m_displayed.info.transparency)
        {
            m_transparency = m_displayed.info.transparency;
            KillTimer(TimerFadeIn);
            m_state = Shown;
            StartAutoPop();
        }
        Redraw(m_transparency);
        break;
    case TimerFadeOut:
        // The reverse steps: from 30 the ticks give 50, 70, 90 and 100. At 100 the window is
        // hidden instead of redrawn.
        m_transparency = m_transparency > 79 ? 100 : m_transparency + 20;
        if (m_transparency < 100)
        {
            Redraw(m_transparency);
            return;
        }
        KillTimer(TimerFadeOut);
        if (m_displayed.info.behaviour & PPTOOLTIP_MULTIPLE_SHOW)
        {
            m_displayed.window = nullptr;
            m_displayed.info = PPToolTipInfo();
        }
        ShowWindow(SW_HIDE);
        // Must be set before the waiting request is started, as TimerShow shows a tip only from
        // Hidden.
        m_state = Hidden;
        if (m_showNext)
        {
            m_showNext = false;
            if (m_showNextDelayed)
                SetTimer(TimerShow, m_initial, nullptr);
            else
                OnTimer(TimerShow);
        }
        else
        {
            // With no request waiting, clearing the modes lets mouse moves count again after a
            // fixed tip.
            m_pending.mode = 0;
            m_displayed.mode = 0;
        }
        break;
    case TimerAnimation:
        // The drawer is asked to advance only while the tip is fully shown, so animations pause
        // during the fades.
        if (IsWindowVisible() && m_state == Shown && m_drawer.OnTimer())
            Redraw(m_transparency);
        break;
    default:
        break;
    }
}

void CPPToolTip::ShowPending()
{
    // LayOut reports through the state: if it comes back as Hidden, no timer may be started.
    m_state = Showing;
    LayOut();
    if (m_state == Hidden)
        return; // nothing to show
    if (m_fadeIn != 0)
    {
        m_transparency = 100;
        SetTimer(TimerFadeIn, m_fadeIn, nullptr);
    }
    else
    {
        m_state = Shown;
        // Reads m_pending where StartAutoPop reads m_displayed, because the new tip has not been
        // painted yet and m_displayed may still describe the previous one.
        if (m_autoPop != 0 && !(m_pending.info.behaviour & PPTOOLTIP_DISABLE_AUTOPOP))
            SetTimer(TimerHide, m_autoPop, nullptr);
    }
}

BOOL CPPToolTip::PreTranslateMessage(MSG* message)
{
    // The wheel message is excluded because its lParam already holds screen coordinates; it goes
    // to RelayEvent unchanged. The others are converted in a copy, so the message to be dispatched
    // keeps its own values.
    if (message && message->hwnd == m_hWnd && message->message >= WM_MOUSEFIRST && message->message <= WM_MOUSELAST &&
        message->message != WM_MOUSEWHEEL)
    {
        // A mouse message of the tip's own window says where it happened in its lParam.
        MSG relayed = *message;
        CPoint point(message->lParam);
        ClientToScreen(&point);
        relayed.pt = point;
        RelayEvent(&relayed);
    }
    else if (message && message->hwnd == m_hWnd)
        RelayEvent(message);
    return CWnd::PreTranslateMessage(message);
}

LRESULT CPPToolTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // No exception may leave a window procedure through the system's calling code, so any is ended
    // here and the message answered with 0.
    try
    {
        switch (message)
        {
        case WM_PAINT:
        {
            const CPaintDCHandle painting(m_hWnd);
            HDC hdc = painting.Get();
            // From this painting on, mouse moves are compared with the new tool and follow its
            // flags.
            m_displayed = m_pending;
            Paint(hdc, m_transparency);
            return 0;
        }
        case WM_ERASEBKGND:
            // Reports the background as done, so the system does not fill it before Paint, which
            // would flicker.
            return TRUE;
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        case WM_SETCURSOR:
        {
            // WM_SETCURSOR carries no position, so it is asked for. Returning TRUE keeps default
            // handling from replacing the cursor chosen here.
            CPoint point;
            ::GetCursorPos(&point);
            ScreenToClient(&point);
            if (!m_drawer.OnSetCursor(point))
                ::SetCursor(AfxGetSystemCursor(IDC_ARROW));
            return TRUE;
        }
        case WM_ACTIVATEAPP:
        {
            const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
            // A zero wParam means that the application is losing activation. Tips with auto-pop
            // disabled, such as those at a fixed point, stay.
            if (!wParam && !(m_pending.info.behaviour & PPTOOLTIP_DISABLE_AUTOPOP))
                Pop();
            return result;
        }
        case kToolTipRepaintMessage:
            if (m_repaintOnRequest)
                Redraw(0);
            return 0;
        default:
            break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    catch (...)
    {
        return 0;
    }
}
