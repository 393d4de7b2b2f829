/*
 * Replaces a window's procedure once and sends its messages through a linked list of hook objects,
 * newest first. HookChainProc finds the head through the window property and calls its
 * OnHookedMessage; the base version passes the message along and the oldest hook calls the
 * replaced procedure. An override that does not call the base version therefore stops the message
 * there.
 */
#include "controls/treesheet/HookWnd.h"

namespace TreePropSheet
{
IMPLEMENT_DYNAMIC(CHookWnd, CObject)

namespace
{
class CChainLock
{
public:
    CChainLock() { ::EnterCriticalSection(&Section()); }
    ~CChainLock() { ::LeaveCriticalSection(&Section()); }
    CChainLock(const CChainLock&) = delete;
    CChainLock& operator=(const CChainLock&) = delete;

private:
    struct CSection
    {
        CSection() { ::InitializeCriticalSection(&section); }
        ~CSection() { ::DeleteCriticalSection(&section); }
        CRITICAL_SECTION section{};
    };
    static CRITICAL_SECTION& Section()
    {
        static CSection s;
        return s.section;
    }
};

// The lock is made when the program starts, before any window can be hooked.
struct CLockWarmUp
{
    CLockWarmUp() { CChainLock lock; }
} g_lockWarmUp;

// One per thread, so windows on different threads do not overwrite each other's current message.
thread_local MSG t_currentMessage{};
}

CHookWnd::~CHookWnd()
{
    if (m_pWndHooked)
        RemoveHook();
}

CHookWnd* CHookWnd::GetHeadHook(HWND hWnd)
{
    return static_cast<CHookWnd*>(::GetPropW(hWnd, kPropertyName));
}

void CHookWnd::InstallHook(CWnd* pWnd)
{
    // A hook serves one window at a time: a second call is ignored until RemoveHook.
    if (!pWnd || !pWnd->m_hWnd || m_pWndHooked)
        return;
    CChainLock lock;
    HWND hWnd = pWnd->m_hWnd;
    m_pWndHooked = pWnd;
    m_pNext = GetHeadHook(hWnd);
    ::SetPropW(hWnd, kPropertyName, this);
    // Only the first hook swaps the procedure. Later ones copy the saved one, because the window's
    // current procedure is by then HookChainProc and calling that from the end of the chain would
    // recurse without end. After A and then B, the property names B, B's next is A and both hold
    // the original procedure.
    if (m_pNext)
        m_pfnOwnProc = m_pNext->m_pfnOwnProc;
    else
        m_pfnOwnProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CHookWnd::HookChainProc)));
}

void CHookWnd::RemoveHook()
{
    CChainLock lock;
    if (!m_pWndHooked)
        return;
    HWND hWnd = m_pWndHooked->m_hWnd;
    // If the CWnd no longer has a handle, the head is null, nothing is unlinked and only this
    // hook's fields are cleared.
    CHookWnd* head = hWnd ? GetHeadHook(hWnd) : nullptr;
    if (head == this)
    {
        // While another hook remains only the property moves on; the window gets its procedure
        // back when the last one goes.
        if (m_pNext)
            ::SetPropW(hWnd, kPropertyName, m_pNext);
        else
        {
            ::RemovePropW(hWnd, kPropertyName);
            ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnOwnProc));
        }
    }
    else
    {
        for (CHookWnd* hook = head; hook; hook = hook->m_pNext)
        {
            if (hook->m_pNext == this)
            {
                // With C, B, A in the chain, removing B makes A follow C.
                hook->m_pNext = m_pNext;
                break;
            }
        }
    }
    m_pWndHooked = nullptr;
    m_pfnOwnProc = nullptr;
    m_pNext = nullptr;
}

void CHookWnd::RemoveAllHooks(HWND hWnd)
{
    while (CHookWnd* head = GetHeadHook(hWnd))
        head->RemoveHook();
}

LRESULT CHookWnd::OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pNext)
        return m_pNext->OnHookedMessage(message, wParam, lParam);
    if (m_pfnOwnProc && m_pWndHooked)
        return ::CallWindowProcW(m_pfnOwnProc, m_pWndHooked->m_hWnd, message, wParam, lParam);
    return 0;
}

const MSG& CHookWnd::GetCurrentMessage()
{
    return t_currentMessage;
}

LRESULT CALLBACK CHookWnd::HookChainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    // Handling a message can send another to a hooked window on this thread, so the outer message
    // is kept and put back at the end.
    const MSG saved = t_currentMessage;
    t_currentMessage = MSG{hWnd, message, wParam, lParam, 0, {}};
    LRESULT result = 0;
    try
    {
        CHookWnd* head = GetHeadHook(hWnd);
        if (message == WM_NCDESTROY)
        {
            // Read before RemoveAllHooks, since RemoveHook clears the field. The hooks'
            // OnHookedMessage is not called for WM_NCDESTROY.
            WNDPROC own = head ? head->m_pfnOwnProc : nullptr;
            RemoveAllHooks(hWnd);
            if (!own)
                own = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
            // The comparison keeps this procedure from calling itself; DefWindowProcW takes over
            // instead.
            result = own && own != &CHookWnd::HookChainProc ? ::CallWindowProcW(own, hWnd, message, wParam, lParam)
                                                            : ::DefWindowProcW(hWnd, message, wParam, lParam);
        }
        else if (head)
            result = head->OnHookedMessage(message, wParam, lParam);
        else
            result = ::DefWindowProcW(hWnd, message, wParam, lParam);
    }
    catch (...)
    {
        // No exception may leave a noexcept window procedure. The failed message answers 0 and the
        // saved message is still restored below.
        AfxReportHandlerException();
    }
    t_currentMessage = saved;
    return result;
}
}
