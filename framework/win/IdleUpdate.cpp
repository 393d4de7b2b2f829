#include "framework/win/IdleUpdate.h"

#include "framework/win/Wnd.h"

#include <chrono>

namespace
{
thread_local SIdleUpdateFigures t_figures;
// A walk may start another inside it (a floating frame's bars, reached from the main frame):
// only the outer one counts as a walk and its time.
thread_local int t_depth = 0;

struct SWalk
{
    WPARAM wParam;
    ULONGLONG windows = 0;
    ULONGLONG sent = 0;
};

BOOL CALLBACK SendToFrameworkWindow(HWND hWnd, LPARAM lParam)
{
    auto& walk = *reinterpret_cast<SWalk*>(lParam);
    ++walk.windows;
    // A system control's own procedure ignores the message: only the framework's answer it.
    if (CWnd::FromHandlePermanent(hWnd))
    {
        ::SendMessageW(hWnd, WM_IDLEUPDATECMDUI, walk.wParam, 0);
        ++walk.sent;
    }
    return TRUE;
}

void Walk(HWND root, WPARAM wParam, bool includeRoot)
{
    const auto start = std::chrono::steady_clock::now();
    ++t_depth;
    SWalk walk{wParam};
    if (includeRoot)
    {
        ::SendMessageW(root, WM_IDLEUPDATECMDUI, wParam, 0);
        ++walk.sent;
    }
    // The whole tree, depth first, each parent before its children.
    if (::IsWindow(root))
        ::EnumChildWindows(root, SendToFrameworkWindow, reinterpret_cast<LPARAM>(&walk));
    t_figures.windows += walk.windows;
    t_figures.sent += walk.sent;
    if (--t_depth == 0)
    {
        ++t_figures.walks;
        t_figures.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
}
}

void AfxSendIdleUpdate(HWND root, WPARAM wParam)
{
    Walk(root, wParam, true);
}

void AfxSendIdleUpdateToDescendants(HWND parent, WPARAM wParam)
{
    Walk(parent, wParam, false);
}

const SIdleUpdateFigures& AfxGetIdleUpdateFigures()
{
    return t_figures;
}
