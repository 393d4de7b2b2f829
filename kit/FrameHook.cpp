/*
 * Keeps one table from frame window handle to hooks and runs a frame's layout and messages through
 * that frame's list. A hook enters the table by InstallFrameHook and leaves it by RemoveFrameHook,
 * which its destructor also calls, since the table holds bare pointers. Both dispatchers walk a
 * copy of the list but look each hook up in the live table just before calling it.
 */
#include "kit/FrameHook.h"

#include "framework/win/FrameWnd.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace
{
// The hooks of each frame window, in installation order.
std::unordered_map<HWND, std::vector<CXTPFrameHook*>>& Hooks()
{
    static std::unordered_map<HWND, std::vector<CXTPFrameHook*>> hooks;
    return hooks;
}

// A copy: a hook may remove itself (or another) while the list runs.
std::vector<CXTPFrameHook*> HooksOf(HWND hWnd)
{
    auto it = Hooks().find(hWnd);
    return it == Hooks().end() ? std::vector<CXTPFrameHook*>() : it->second;
}

// Compares pointer values without dereferencing, so it can be asked about a hook that has been
// deleted since the copy was taken.
BOOL IsInstalled(HWND hWnd, CXTPFrameHook* pHook)
{
    auto it = Hooks().find(hWnd);
    return it != Hooks().end() && std::find(it->second.begin(), it->second.end(), pHook) != it->second.end();
}
}

CXTPFrameHook::~CXTPFrameHook()
{
    RemoveFrameHook();
}

BOOL CXTPFrameHook::InstallFrameHook(CFrameWnd* pFrame)
{
    if (!pFrame || !pFrame->m_hWnd)
        return FALSE;
    if (m_hHookedWnd == pFrame->m_hWnd)
        return TRUE;
    // A hook sits on one frame at a time, so it leaves the old list before joining the new one.
    RemoveFrameHook();
    m_pHookedFrame = pFrame;
    m_hHookedWnd = pFrame->m_hWnd;
    Hooks()[m_hHookedWnd].push_back(this);
    return TRUE;
}

void CXTPFrameHook::RemoveFrameHook()
{
    if (!m_hHookedWnd)
        return;
    auto it = Hooks().find(m_hHookedWnd);
    if (it != Hooks().end())
    {
        it->second.erase(std::remove(it->second.begin(), it->second.end(), this), it->second.end());
        if (it->second.empty())
            Hooks().erase(it);
    }
    // With the handle cleared, a second call, such as the destructor's after the window is gone,
    // returns at once.
    m_hHookedWnd = nullptr;
    m_pHookedFrame = nullptr;
}

void CXTPFrameHook::Reposition(CFrameWnd* pFrame, CRect& rcClient)
{
    if (!pFrame || !pFrame->m_hWnd)
        return;
    for (CXTPFrameHook* hook : HooksOf(pFrame->m_hWnd))
        if (IsInstalled(pFrame->m_hWnd, hook))
            hook->RepositionFrame(rcClient);
}

BOOL CXTPFrameHook::OnMessage(CFrameWnd* pFrame, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (!pFrame || !pFrame->m_hWnd)
        return FALSE;
    HWND hWnd = pFrame->m_hWnd;
    if (Hooks().find(hWnd) == Hooks().end())
        return FALSE;
    for (CXTPFrameHook* hook : HooksOf(hWnd))
        if (IsInstalled(hWnd, hook) && hook->OnFrameMessage(message, wParam, lParam, pResult))
            return TRUE;
    // The last message a window receives: the hooks are detached only after the loop above has
    // offered it to them.
    if (message == WM_NCDESTROY)
        for (CXTPFrameHook* hook : HooksOf(hWnd))
            if (IsInstalled(hWnd, hook))
                hook->RemoveFrameHook();
    return FALSE;
}
