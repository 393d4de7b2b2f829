/*
 * Ties windows to CWnd objects and brings their messages to the handlers. The creation hook or
 * SubclassWindow attaches an object and installs AfxWndProc, which finds the object in the
 * thread's map and calls WindowProc; OnWndMsg searches the message map, and what it leaves goes
 * through DefWindowProc to the window's former procedure. Default and the reflection of
 * notifications to controls take the current message from the thread's WindowThreadState, so they
 * belong inside a handler. Exceptions stop at AfxWndProc, where they are recorded and shown later
 * as one message box.
 */
#include "framework/win/Wnd.h"

#include "framework/base/BoundaryException.h"
#include "framework/base/Resources.h"
#include "framework/base/TempHandleMap.h"
#include "framework/base/Thread.h"
#include "framework/dialogs/DataExchange.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/CmdUI.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/SystemMessageBox.h"
#include "framework/win/WindowClass.h"
#include "framework/win/WindowPos.h"
#include "framework/win/WndMsgMap.h"

#include <atomic>
#include <new>
#include <unordered_map>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

namespace
{
// Per-thread state of the window layer: windows belong to the thread that made them.
struct WindowThreadState
{
    // Windows with a lasting object, entered by Attach and removed by Detach. The map does not own
    // the objects; temporary ones are kept in TempHandleMap.
    std::unordered_map<HWND, CWnd*> permanent;
    CWnd* pWndInit = nullptr; // the object the next created window is attached to
    HHOOK hCbtHook = nullptr;
    // Creations may nest, for example when a WM_CREATE handler makes a child: the first level sets
    // the hook and the last one removes it.
    int hookDepth = 0;
    // The message of the innermost AfxWndProc call; each call restores the previous one when it
    // ends.
    MSG lastSentMsg{};
    UINT ctlColorKind = 0;
    int wndProcDepth = 0;      // AfxWndProc calls on the stack
    CString pendingReport;     // the first failure not shown yet
    bool reportPending = false;
    bool showingReport = false; // failures while a report is up are not shown again
};

// Built in each thread on first use. No other thread gets at it through here, so it needs no lock.
WindowThreadState& State()
{
    thread_local WindowThreadState state;
    return state;
}

const wchar_t kDefaultClass[] = L"QvWnd";

bool IsControlColorMessage(UINT message)
{
    // The seven WM_CTLCOLOR messages have consecutive numbers, so a range test covers them.
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

// The child window a notification of the parent comes from, when it is one of its children.
HWND OwnChild(HWND parent, HWND child)
{
    return child && ::IsWindow(child) && ::GetParent(child) == parent ? child : nullptr;
}

// Common controls keep notifying the parent they were created under, also after they moved
// to another parent (a pane window docked into a frame of its own): such a control of this
// thread under the same top-level window still gets its notifications reflected.
HWND NotifyingControl(HWND window, HWND control)
{
    if (OwnChild(window, control))
        return control;
    // Only windows of this thread can be in its handle map, so a control of another thread has
    // nothing to reflect to.
    if (!control || !::IsWindow(control) ||
        ::GetWindowThreadProcessId(control, nullptr) != ::GetCurrentThreadId())
        return nullptr;
    // GA_ROOTOWNER follows parents and owners, so a floating frame owned by the main frame counts
    // as the same window tree.
    return ::GetAncestor(control, GA_ROOTOWNER) == ::GetAncestor(window, GA_ROOTOWNER) ? control : nullptr;
}
}

// Has a meaning only while a control colour message is being handled; it is one of the CTLCOLOR_
// numbers.
UINT AfxCtlColorKind()
{
    return State().ctlColorKind;
}

// Call it from a catch block, because it describes the exception being handled. It only records
// the text; the box comes up later, outside the failed handler.
void AfxReportHandlerException() noexcept
{
    BOOL quiet = FALSE;
    const CString text = AfxDescribeCurrentException(quiet);
    WindowThreadState& state = State();
    if (quiet || state.showingReport || state.reportPending)
        return; // one report at a time: the first failure is the one the user needs
    // Copying the text can itself fail for want of memory; nothing may leave this function, so the
    // report is then dropped.
    try
    {
        state.pendingReport = text;
        state.reportPending = true;
    }
    catch (...)
    {
    }
}

void AfxShowPendingReports() noexcept
{
    WindowThreadState& state = State();
    if (state.showingReport)
        return;
    try
    {
        // At most one of these is taken, and none when a failure of the window layer already
        // waits; the others are dropped.
        for (const CString& failure : AfxTakeThreadFailures())
            if (!state.reportPending)
            {
                state.pendingReport = failure;
                state.reportPending = true;
            }
        if (!state.reportPending)
            return;
        // Copied and released before the box comes up. The box runs a message loop in which this
        // function is called again; showingReport makes those calls return at once.
        const CString text = state.pendingReport;
        state.reportPending = false;
        state.showingReport = true;
        AfxMessageBox(text, MB_ICONEXCLAMATION);
    }
    catch (...)
    {
    }
    // Also reached after an exception, otherwise no later report would ever be shown.
    state.showingReport = false;
}

// --- window procedure and creation hook

namespace
{
// Shared by all threads. It rises once for every window that gets the message, so one change of
// the display may add several: compare it with an earlier value only for being different.
std::atomic<unsigned> g_displayChanges{0};
}

unsigned AfxGetDisplayChanges()
{
    return g_displayChanges.load(std::memory_order_relaxed);
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (message == WM_DISPLAYCHANGE || message == WM_DPICHANGED)
        g_displayChanges.fetch_add(1, std::memory_order_relaxed);
    WindowThreadState& state = State();
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // A window without an object, or one already detached, still needs the system's default
    // handling.
    if (!pWnd)
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    ++state.wndProcDepth;

    // A handler may send further messages to this thread's windows. Without saving and restoring,
    // Default called after such a send would pass on the wrong message.
    MSG saved = state.lastSentMsg;
    state.lastSentMsg = MSG{hWnd, message, wParam, lParam, 0, {0, 0}};
    LRESULT result = 0;
    try
    {
        result = pWnd->WindowProc(message, wParam, lParam);
    }
    catch (...)
    {
        // A failed creation must fail the window; other messages answer 0.
        if (message == WM_CREATE)
            result = -1;
        else if (message == WM_NCCREATE)
            result = FALSE;
        else if (message == WM_PAINT)
            ::ValidateRect(hWnd, nullptr); // or the failing paint comes straight back
        AfxReportHandlerException();
    }
    state.lastSentMsg = saved;

    // WM_NCDESTROY is the last message of a window. The map is asked again because the handler may
    // have detached or deleted the object; the comparison uses only the pointer's value.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd)
    {
        // The window is gone: unhook the object, then let it clean up (or delete itself).
        if (pWnd->m_pfnSuper)
            ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pWnd->m_pfnSuper));
        // Clears m_pfnSuper, so the former procedure has to be put back before this.
        pWnd->Detach();
        if (CWinThread* thread = AfxGetThread())
        {
            // The end of the main window ends its thread's message loop. This must come before
            // PostNcDestroy, after which pWnd may no longer exist.
            if (thread->m_pMainWnd == pWnd)
            {
                thread->m_pMainWnd = nullptr;
                ::PostQuitMessage(0);
            }
        }
        try
        {
            // An override may delete the object here, so pWnd must not be used from this point on.
            pWnd->PostNcDestroy();
        }
        catch (...)
        {
            AfxReportHandlerException();
        }
    }
    // The failing message has returned: the report may be shown now, outside any handler.
    if (--state.wndProcDepth == 0)
        AfxShowPendingReports();
    return result;
}

LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam) noexcept
{
    WindowThreadState& state = State();
    // The hook hears of every window this thread creates; it acts only while an object waits for
    // its window.
    if (code == HCBT_CREATEWND && state.pWndInit)
    {
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        wchar_t cls[32] = {};
        ::GetClassNameW(hWnd, cls, 32);
        // The input-method windows the system makes on its own are not ours.
        if (lstrcmpiW(cls, L"IME") != 0 && lstrcmpiW(cls, L"MSCTFIME UI") != 0)
        {
            // Taken out before anything else happens, so that windows created during
            // PreSubclassWindow or by the new window itself are not given the same object.
            CWnd* pWnd = std::exchange(state.pWndInit, nullptr);
            try
            {
                // The hook runs before the window gets its first message, so the object also
                // receives WM_NCCREATE and WM_CREATE.
                pWnd->Attach(hWnd);
                pWnd->PreSubclassWindow();
            }
            catch (...)
            {
                // The object could not take the window: the creation fails.
                if (pWnd->m_hWnd == hWnd)
                    pWnd->Detach();
                AfxReportHandlerException();
                // A nonzero answer to HCBT_CREATEWND makes the system give up the creation, and
                // CreateWindowExW returns null.
                return 1;
            }
            auto old = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
            // If AfxWndProc were kept as the former procedure, DefWindowProc would call back into
            // the same object without end.
            pWnd->m_pfnSuper = old != &AfxWndProc ? old : &::DefWindowProcW;
        }
    }
    return ::CallNextHookEx(state.hCbtHook, code, wParam, lParam);
}

// Must be followed by UnhookWindowCreate on the same thread, right after the window is created.
void CWnd::HookWindowCreate(CWnd* pWnd)
{
    WindowThreadState& state = State();
    if (state.hookDepth++ == 0)
        state.hCbtHook = ::SetWindowsHookExW(WH_CBT, &AfxCbtFilterHook, nullptr, ::GetCurrentThreadId());
    state.pWndInit = pWnd;
}

// TRUE when the hook took the waiting object. The object is cleared in any case, so a creation
// that failed early cannot pass it to some later window.
BOOL CWnd::UnhookWindowCreate()
{
    WindowThreadState& state = State();
    BOOL attached = state.pWndInit == nullptr;
    state.pWndInit = nullptr;
    if (state.hookDepth > 0 && --state.hookDepth == 0 && state.hCbtHook)
    {
        ::UnhookWindowsHookEx(state.hCbtHook);
        state.hCbtHook = nullptr;
    }
    return attached;
}

// The returned name lies in one buffer per thread: the next call on that thread overwrites it, so
// use or copy it before then. Throws when the class cannot be registered.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // One class per combination, named after it so that a second call finds the first.
    static thread_local wchar_t name[96];
    wsprintfW(name, L"Qv:%x:%p:%p:%p", nClassStyle, static_cast<void*>(hCursor), static_cast<void*>(hbrBackground),
              static_cast<void*>(hIcon));
    WNDCLASSW wc{};
    HINSTANCE instance = AfxGetInstanceHandle();
    if (!::GetClassInfoW(instance, name, &wc))
    {
        wc = WNDCLASSW{};
        wc.style = nClassStyle;
        // The class itself has only the default procedure; AfxWndProc is put in for each window by
        // the creation hook.
        wc.lpfnWndProc = &::DefWindowProcW;
        wc.hInstance = instance;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.hIcon = hIcon;
        wc.lpszClassName = name;
        if (!::RegisterClassW(&wc))
            AfxThrowMemoryException();
    }
    return name;
}

// --- handle map

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // Temporary objects are not in the permanent map, so deleting one leaves its window alone.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
    {
        // Destroying here sends messages to a half-destroyed object: only the base's
        // handlers run. Owners should destroy windows before deleting their objects.
        ::DestroyWindow(m_hWnd);
        // Normally WM_NCDESTROY has already detached the object. If the window could not be
        // destroyed, the map must still not keep a pointer to freed memory.
        if (m_hWnd)
            Detach();
    }
}

// Searches the calling thread's map only: for a window of another thread the result is nullptr
// even when it has an object there.
CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    auto& map = State().permanent;
    auto it = map.find(hWnd);
    return it == map.end() ? nullptr : it->second;
}

// Gives the lasting object when there is one, else a temporary one, which lives until the thread's
// next clean-up in OnIdle; do not store the result.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    if (CWnd* pWnd = FromHandlePermanent(hWnd))
        return pWnd;
    return afx_detail::TempHandleMap<CWnd, HWND>::Get(
        hWnd, [](CWnd* p, HWND h) { p->m_hWnd = h; }, [](CWnd* p) { p->m_hWnd = nullptr; });
}

// Only enters the object in the map; the window's messages do not come to it until AfxWndProc is
// installed too. An object holds one window at a time.
BOOL CWnd::Attach(HWND hWndNew)
{
    if (!hWndNew || m_hWnd)
        return FALSE;
    State().permanent[hWndNew] = this;
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = std::exchange(m_hWnd, nullptr);
    if (h)
    {
        auto& map = State().permanent;
        auto it = map.find(h);
        // Another object may have been attached to the same handle since, and its entry must stay.
        if (it != map.end() && it->second == this)
            map.erase(it);
    }
    m_pfnSuper = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // Attached before the procedure is changed, because from then on AfxWndProc looks for the
    // object with every message.
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    m_pfnSuper = old != &AfxWndProc ? old : &::DefWindowProcW;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWnd = ::GetDlgItem(pParent->m_hWnd, nID);
    return hWnd && SubclassWindow(hWnd);
}

// The window lives on with its former procedure, and its handle is returned. The procedure is put
// back first because Detach forgets it.
HWND CWnd::UnsubclassWindow()
{
    if (m_pfnSuper)
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    return Detach();
}

// --- creation

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // A null class name gets a general class with double clicks, the arrow cursor and the window
    // colour as background. An override can fill in lpszClass and keep this from happening.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, AfxGetSystemCursor(IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd)
        return FALSE;
    CREATESTRUCT cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs))
    {
        // The object is told as if its window had gone, so one that deletes itself in
        // PostNcDestroy is freed here as well; nothing of it may be used afterwards.
        PostNcDestroy();
        return FALSE;
    }
    // Set up only after PreCreateWindow, which may itself create windows that must not take this
    // object.
    HookWindowCreate(this);
    HWND hWnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    UnhookWindowCreate();
    // hWnd is tested first: after a failed creation the object may have deleted itself in
    // PostNcDestroy, and then m_hWnd must not be read.
    return hWnd != nullptr && m_hWnd == hWnd;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // For a child window the menu argument carries the control ID.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    // A child window: no popup style, and it needs a parent.
    if (!pParentWnd || (dwStyle & WS_POPUP))
        return FALSE;
    // pContext travels as the creation parameter and is found in CREATESTRUCT::lpCreateParams by
    // the WM_CREATE handler.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // WM_NCDESTROY is handled inside this call, so an object that deletes itself is gone when it
    // returns.
    return ::DestroyWindow(m_hWnd);
}

// --- messages

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The former procedure must go through CallWindowProcW, since the value from SetWindowLongPtrW
    // may be a handle rather than a callable address.
    if (m_pfnSuper)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Passes on the message as it arrived: changes a handler made to its own arguments do not take
// part.
LRESULT CWnd::Default()
{
    const MSG& msg = State().lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MSG* CWnd::GetCurrentMessage()
{
    return &State().lastSentMsg;
}

// The reference can be written to: what is changed here is what Default and the reflection will
// pass on.
MSG& AfxCurrentMessage()
{
    return State().lastSentMsg;
}

// WM_DELETEITEM and WM_COMPAREITEM of an owner-drawn list or combo box go back to the
// control's own object, as WM_DRAWITEM and WM_MEASUREITEM do.
namespace
{
BOOL ReflectItemMessage(HWND hWnd, UINT message, LPARAM lParam, LRESULT* pResult)
{
    if (!lParam || (message != WM_DELETEITEM && message != WM_COMPAREITEM))
        return FALSE;
    const HWND item = message == WM_DELETEITEM ? reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem
                                               : reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem;
    // IsChild also accepts deeper descendants, and the window's own handle is excluded so that it
    // does not reflect to itself.
    if (!item || item == hWnd || !::IsChild(hWnd, item))
        return FALSE;
    LRESULT result = 0;
    if (!CWnd::ReflectLastMsg(item, &result))
        return FALSE;
    *pResult = result;
    return TRUE;
}
}

// FALSE means not handled, and WindowProc then calls DefWindowProc. Commands, notifications and
// control colours have ways of their own; the other messages are looked up in the message map.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND)
    {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY)
    {
        LRESULT result = 0;
        if (!lParam || !OnNotify(wParam, lParam, &result))
            return FALSE;
        *pResult = result;
        return TRUE;
    }
    if (IsControlColorMessage(message))
        return HandleControlColor(message, wParam, lParam, pResult);
    if (message == WM_SETCURSOR && AfxGetWaitCursorCount() > 0)
    {
        // A command is running: every window shows the wait cursor.
        ::SetCursor(AfxGetSystemCursor(IDC_WAIT));
        *pResult = TRUE;
        return TRUE;
    }

    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), message, 0, 0);
    // A handler in this window's own map comes before the reflection of item messages to the
    // control.
    if (!entry)
        return ReflectItemMessage(m_hWnd, message, lParam, pResult);
    AFX_DISPATCH_ARGS args{0, wParam, lParam, nullptr};
    LRESULT result = 0;
    if (!entry->pfnDispatch(this, entry->pfn, args, &result))
        return FALSE;
    *pResult = result;
    return TRUE;
}

// Offers the message to a WM_CTLCOLOR entry in the map first and to the virtual OnCtlColor only
// when there is none.
BOOL CWnd::HandleControlColor(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    WindowThreadState& state = State();
    UINT savedKind = state.ctlColorKind;
    // The distance from the first message is the CTLCOLOR_ number: WM_CTLCOLORDLG is 0x0136, less
    // 0x0132 gives 4, CTLCOLOR_DLG. It is restored at the end because colour messages can nest.
    state.ctlColorKind = message - WM_CTLCOLORMSGBOX;
    BOOL handled = FALSE;
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), WM_CTLCOLOR, 0, 0);
    if (entry)
    {
        AFX_DISPATCH_ARGS args{0, wParam, lParam, nullptr};
        handled = entry->pfnDispatch(this, entry->pfn, args, pResult);
    }
    else
    {
        HBRUSH brush = OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                  CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), state.ctlColorKind);
        *pResult = reinterpret_cast<LRESULT>(brush);
        handled = TRUE;
    }
    state.ctlColorKind = savedKind;
    return handled;
}

// A null control handle means a menu or an accelerator, otherwise a control sent a notification. A
// control's own object is asked first, and only then do this window's command targets get the
// message.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (!hWndCtrl)
    {
        // A menu item or accelerator: a command disabled since the menu was shown is ignored.
        if (nID == 0)
            return FALSE;
        // Runs the update handler once more just before the command; TRUE for a disabled one means
        // handled, so nothing else tries it.
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
        // The high word is 0 from a menu and 1 from an accelerator; both are routed as the same
        // code.
        nCode = CN_COMMAND;
    }
    else
    {
        if (OwnChild(m_hWnd, hWndCtrl) && ReflectLastMsg(hWndCtrl))
            return TRUE;
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    // The control's object has the first say; when it does not handle the notification, it goes on
    // to the command targets.
    if (NotifyingControl(m_hWnd, pNMHDR->hwndFrom) && ReflectLastMsg(pNMHDR->hwndFrom, pResult))
        return TRUE;
    AFX_NOTIFY notify{pResult, pNMHDR};
    // The two halves travel in one number: NM_CLICK is -2, its low word 0xFFFE, and with WM_NOTIFY
    // (0x004E) above it the code is 0x004EFFFE.
    return OnCmdMsg(static_cast<UINT>(pNMHDR->idFrom), MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, nullptr);
}

// Needs a lasting object for the child. Call it only while the parent handles the message in
// question, because the message is taken from the thread's state.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    return pWnd && pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    const MSG& msg = State().lastSentMsg;
    LRESULT ignored = 0;
    // Callers that do not want the answer pass null; the handlers still get a place to write to.
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult ? pResult : &ignored);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Looks for the control's own handler under WM_REFLECT_BASE plus the message number, so a
// reflected message cannot be mistaken for one sent to the control itself. FALSE leaves the
// message to the parent.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const AFX_MSGMAP* map = GetMessageMap();
    if (message == WM_COMMAND)
    {
        // Commands are told apart by the notification code in the high word, and the WM_NOTIFY
        // case below by the code in the header.
        const AFX_MSGMAP_ENTRY* e = FindMessageEntry(map, WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0);
        if (!e)
            return FALSE;
        AFX_DISPATCH_ARGS args{0, wParam, lParam, nullptr};
        return e->pfnDispatch(this, e->pfn, args, pResult);
    }
    if (message == WM_NOTIFY)
    {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        const AFX_MSGMAP_ENTRY* e = FindMessageEntry(map, WM_REFLECT_BASE + WM_NOTIFY, pNMHDR->code, 0);
        if (!e)
            return FALSE;
        AFX_NOTIFY notify{pResult, pNMHDR};
        AFX_DISPATCH_ARGS args{0, wParam, lParam, &notify};
        return e->pfnDispatch(this, e->pfn, args, pResult);
    }
    if (IsControlColorMessage(message))
    {
        // All control colour messages share one reflected entry; the handler learns the kind
        // through AfxCtlColorKind.
        const AFX_MSGMAP_ENTRY* e = FindMessageEntry(map, WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0);
        if (!e)
            return FALSE;
        WindowThreadState& state = State();
        UINT savedKind = state.ctlColorKind;
        state.ctlColorKind = message - WM_CTLCOLORMSGBOX;
        AFX_DISPATCH_ARGS args{0, wParam, lParam, nullptr};
        BOOL handled = e->pfnDispatch(this, e->pfn, args, pResult);
        state.ctlColorKind = savedKind;
        return handled;
    }
    // The other reflected messages, such as drawing, measuring and scrolling, need no further code
    // to find their entry.
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(map, WM_REFLECT_BASE + message, 0, 0);
    if (!e)
        return FALSE;
    AFX_DISPATCH_ARGS args{0, wParam, lParam, nullptr};
    return e->pfnDispatch(this, e->pfn, args, pResult);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    // The message's target is asked first, then its parents up to and including hWndStop.
    // GetParent of an owned popup gives the owner, so the walk can leave a dialog unless hWndStop
    // ends it there.
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd))
    {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

// --- modal loop

namespace
{
// One message through the thread's loop (or a plain one without a thread object); the
// message taken comes back in *pMsg. FALSE on WM_QUIT.
BOOL PumpOneMessage(MSG* pMsg)
{
    // Goes through the thread object when there is one, so an overridden PumpMessage also works
    // during modal loops.
    if (CWinThread* thread = AfxGetThread())
    {
        BOOL more = thread->PumpMessage();
        *pMsg = thread->m_msgCur;
        return more;
    }
    if (::GetMessageW(pMsg, nullptr, 0, 0) <= 0)
        return FALSE;
    if (!CWnd::WalkPreTranslateTree(nullptr, pMsg))
    {
        ::TranslateMessage(pMsg);
        ::DispatchMessageW(pMsg);
    }
    AfxShowPendingReports();
    return TRUE;
}

BOOL IsIdleAfter(MSG* pMsg)
{
    if (CWinThread* thread = AfxGetThread())
        return thread->IsIdleMessage(pMsg);
    return pMsg->message != WM_PAINT && pMsg->message != WM_TIMER && pMsg->message != 0x0118;
}
}

// Runs until EndModalLoop clears WF_CONTINUEMODAL and then returns the result given there, or -1
// when WM_QUIT arrives. The window must exist; this function neither creates nor destroys it.
int CWnd::RunModalLoop(DWORD dwFlags)
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    // A window created hidden is shown only when the queue is first empty, so its opening messages
    // are handled before the user sees it.
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    MSG msg{};
    for (;;)
    {
        while (bIdle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            if (bShowIdle)
            {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // The window answers nonzero to get another idle call; 0 ends the idle work until the
            // next activity.
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
        }
        do
        {
            // The flag may have been cleared by the idle work; pumping first would wait for one
            // more message.
            if (!ContinueModal())
                goto ExitModal;
            if (!PumpOneMessage(&msg))
            {
                // WM_QUIT: end this loop and leave the quit for the outer loop.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            // The queue may stay busy for long, so one of these messages also brings up a window
            // that is still hidden.
            if (bShowIdle && (msg.message == 0x118 || msg.message == WM_SYSKEYDOWN))
            {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // The message just handled may have ended the loop, and what remains in the queue
            // belongs to the outer loop.
            if (!ContinueModal())
                goto ExitModal;
            if (IsIdleAfter(&msg))
            {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
ExitModal:
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    // When the loop is already ending, a further call only replaces the result.
    if (m_nFlags & WF_CONTINUEMODAL)
    {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // The loop may be waiting in GetMessageW; an empty message wakes it, so that it sees the
        // cleared flag.
        PostMessage(WM_NULL);
    }
}

// --- data exchange and command UI of controls

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try
    {
        // A failed check leaves DoDataExchange by an exception, so the fields transferred before
        // it stay transferred.
        DoDataExchange(&dx);
        return TRUE;
    }
    catch (CUserException&)
    {
        // a validation failed and the user was told
    }
    catch (CException& e)
    {
        e.ReportError(MB_ICONEXCLAMATION, AFX_IDP_COMMAND_FAILURE);
    }
    return FALSE;
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    // One object serves all children, each setting its own ID and window before the update
    // handlers run.
    CCmdUI state;
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        state.m_nID = static_cast<UINT>(::GetDlgCtrlID(hChild));
        state.m_pOther = CWnd::FromHandle(hChild);
        // Only push buttons are disabled for want of a handler; other controls keep their state.
        DWORD type = static_cast<DWORD>(::GetWindowLongPtrW(hChild, GWL_STYLE)) & BS_TYPEMASK;
        // The class matters because the low style bits mean something else in other classes, and
        // BS_PUSHBUTTON is 0, which many of their styles would match.
        BOOL isPushButton =
            AfxIsWindowClass(hChild, L"Button") && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
        state.DoUpdate(pTarget, bDisableIfNoHndler && isPushButton);
    }
}

// Each child gets the message before its own children do; with bDeep FALSE only the direct
// children get it.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        ::SendMessageW(hChild, message, wParam, lParam);
        if (bDeep && ::GetTopWindow(hChild))
            CWnd::FromHandle(hChild)->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

// --- relatives and helpers

CWnd* CWnd::GetOwner() const
{
    // An owner set explicitly takes the place of the parent.
    if (m_hWndOwner)
        return FromHandle(m_hWndOwner);
    return GetParent();
}

// Gives the window itself when it is not a child.
CWnd* CWnd::GetTopLevelParent() const
{
    HWND hWnd = m_hWnd;
    while (hWnd && (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    return FromHandle(hWnd);
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // Starts at the parent, so a frame does not find itself. Only lasting objects are looked at,
    // since a temporary CWnd is never a CFrameWnd.
    for (HWND hWnd = ::GetParent(m_hWnd); hWnd; hWnd = ::GetParent(hWnd))
    {
        if (auto* frame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(hWnd)))
            return frame;
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    // Begins with this window in case it is a frame itself; each frame found further out then
    // replaces it, and the outermost remains.
    CFrameWnd* top = dynamic_cast<CFrameWnd*>(FromHandlePermanent(m_hWnd));
    for (CFrameWnd* frame = GetParentFrame(); frame; frame = frame->GetParentFrame())
        top = frame;
    return top;
}

// Searches depth first: a child and everything below it come before the next child, so of several
// windows with the same ID the first in that order is found.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        if (::GetDlgCtrlID(hChild) == nID)
        {
            CWnd* pWnd = bOnlyPerm ? FromHandlePermanent(hChild) : FromHandle(hChild);
            // With bOnlyPerm a matching window without a lasting object does not end the search.
            if (pWnd)
                return pWnd;
        }
        if (::GetTopWindow(hChild))
        {
            CWnd* found = FromHandle(hChild)->GetDescendantWindow(nID, bOnlyPerm);
            if (found)
                return found;
        }
    }
    return nullptr;
}

// FALSE means that the style was already so. A bit named in both dwRemove and dwAdd ends up set.
BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(hWnd, GWL_STYLE));
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongPtrW(hWnd, GWL_STYLE, static_cast<LONG_PTR>(newStyle));
    // Frame styles take effect only with SWP_FRAMECHANGED, which the caller passes in nFlags; with
    // 0 the window is not touched further.
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(hWnd, GWL_EXSTYLE));
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongPtrW(hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(newStyle));
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

void CWnd::GetWindowText(CString& rString) const
{
    int n = ::GetWindowTextLengthW(m_hWnd);
    n = ::GetWindowTextW(m_hWnd, rString.GetBuffer(n + 1), n + 1);
    // The length asked for before may be larger than the text copied, so the string is cut to what
    // really arrived.
    rString.ReleaseBuffer(n > 0 ? n : 0);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    HWND hItem = ::GetDlgItem(m_hWnd, nID);
    rString.Empty();
    if (!hItem)
        return 0;
    FromHandle(hItem)->GetWindowText(rString);
    return rString.GetLength();
}

// Returns 0 when no button of the range, both ends included, is checked.
int CWnd::GetCheckedRadioButton(int nIDFirst, int nIDLast) const
{
    for (int id = nIDFirst; id <= nIDLast; id++)
        if (::IsDlgButtonChecked(m_hWnd, id))
            return id;
    return 0;
}

// Goes straight to the system box with this window as owner, so an overridden
// CWinApp::DoMessageBox does not see it.
int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    CString title(lpszCaption ? CString(lpszCaption) : CString(MAKEINTRESOURCEW(AFX_IDS_APP_TITLE)));
    return AfxSystemMessageBox(m_hWnd, lpszText, title, nType);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    HWND after = nullptr;
    // The four markers are recognised by their address, as they have no window. HWND_TOP is a null
    // handle, so a null pWndInsertAfter also means the top unless SWP_NOZORDER is given.
    if (pWndInsertAfter == &wndTop) after = HWND_TOP;
    else if (pWndInsertAfter == &wndBottom) after = HWND_BOTTOM;
    else if (pWndInsertAfter == &wndTopMost) after = HWND_TOPMOST;
    else if (pWndInsertAfter == &wndNoTopMost) after = HWND_NOTOPMOST;
    else if (pWndInsertAfter) after = pWndInsertAfter->m_hWnd;
    return AfxSetWindowPos(m_hWnd, after, x, y, cx, cy, nFlags);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    AfxMoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

// A RECT is laid out as two points, left-top and right-bottom, which are converted one after the
// other.
void CWnd::ClientToScreen(LPRECT r) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(r));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(r) + 1);
}

void CWnd::ScreenToClient(LPRECT r) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(r));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(r) + 1);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    HWND hCenter = pAlternateOwner ? pAlternateOwner->m_hWnd : nullptr;
    // Without an alternate window a child is centred in its parent and any other window on its
    // owner.
    if (!hCenter)
        hCenter = (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    CRect area;
    HMONITOR monitor = ::MonitorFromWindow(hCenter ? hCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    ::GetMonitorInfoW(monitor, &mi);
    CRect work(mi.rcWork);
    CRect center = work;
    // A hidden or minimized owner has no useful place, so the centre of the monitor's work area is
    // used instead.
    if (hCenter && !(GetStyle() & WS_CHILD) && ::IsWindowVisible(hCenter) && !::IsIconic(hCenter))
        ::GetWindowRect(hCenter, &center);
    else if (GetStyle() & WS_CHILD)
    {
        ::GetClientRect(hCenter, &center);
        work = center;
    }
    CRect me;
    GetWindowRect(&me);
    // With an area from 0 to 1000 and a width of 300 the left edge is 500 - 150 = 350.
    int x = (center.left + center.right) / 2 - me.Width() / 2;
    int y = (center.top + center.bottom) / 2 - me.Height() / 2;
    if (!(GetStyle() & WS_CHILD))
    {
        // Keep the window on its monitor.
        x = std::max<int>(work.left, std::min<int>(x, work.right - me.Width()));
        // The lower limit is applied last, so a window taller than the work area keeps its top
        // visible: work area 0 to 1040 and height 1200 give min(y, -160) and then max(0, -160) =
        // 0.
        y = std::max<int>(work.top, std::min<int>(y, work.bottom - me.Height()));
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CWnd::ReleaseDC(CDC* pDC)
{
    // Detach takes the handle out of the object, so that the CDC does not deal with it a second
    // time.
    return ::ReleaseDC(m_hWnd, pDC->Detach());
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    // The size is filled in here, but the caller has to set fMask. The system's return value, the
    // scroll position, is dropped.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) const
{
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

// The highest position the scroll box can reach: range end 99 with a page of 10 gives 99 - 9 = 90.
// Without scroll information the result is 0.
int CWnd::GetScrollLimit(int nBar) const
{
    SCROLLINFO info{};
    if (!GetScrollInfo(nBar, &info, SIF_RANGE | SIF_PAGE))
        return 0;
    int limit = info.nMax;
    if (info.nPage > 1)
        limit -= static_cast<int>(info.nPage) - 1;
    return limit;
}

// --- default handlers

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// These plain handlers let an override call its base class; since they use Default, the arguments
// passed to them are ignored and the message goes on with its original parameters.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcPaint() { Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnSettingChange(UINT, LPCTSTR) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
BOOL CWnd::OnQueryEndSession() { return static_cast<BOOL>(Default()); }
void CWnd::OnEndSession(BOOL) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT result = 0;
    // A dialog is asked for its own background with its own handle; that is not a child's message
    // and goes to the default handling.
    if (pWnd && pWnd->m_hWnd != m_hWnd && ReflectLastMsg(pWnd->m_hWnd, &result))
        return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // For a menu item hwndItem is a menu handle, not a window, so there is no control to ask.
    if (lpDrawItemStruct->CtlType != ODT_MENU && ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct->CtlType != ODT_MENU)
    {
        // This message carries only the control's ID, not its handle, so the control has to be
        // looked up.
        HWND hItem = ::GetDlgItem(m_hWnd, nIDCtl);
        if (hItem && ReflectLastMsg(hItem))
            return;
    }
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // pScrollBar is null for the window's own scroll bars; only a scroll bar control can get its
    // message back.
    if (pScrollBar && ReflectLastMsg(pScrollBar->m_hWnd))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar && ReflectLastMsg(pScrollBar->m_hWnd))
        return;
    Default();
}

// Markers for SetWindowPos, which compares their addresses; they never have a window.
const CWnd wndTop;
const CWnd wndBottom;
const CWnd wndTopMost;
const CWnd wndNoTopMost;
