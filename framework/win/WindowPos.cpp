/*
 * Drops moves and resizes that would leave a child window as it is: both public functions ask
 * LeavesChildAsItIs first and hand every other call to the system unchanged.
 */
#include "framework/win/WindowPos.h"

namespace
{
bool LeavesChildAsItIs(HWND hWnd, int x, int y, int cx, int cy, UINT nFlags)
{
    // Z-order and frame changes do not show in the rectangle, so these calls must go through.
    if (!(nFlags & SWP_NOZORDER) || (nFlags & SWP_FRAMECHANGED) || !::IsWindow(hWnd))
        return false;
    const LONG_PTR style = ::GetWindowLongPtrW(hWnd, GWL_STYLE);
    if (!(style & WS_CHILD))
        return false;
    // Showing a shown window or hiding a hidden one does nothing.
    if (((nFlags & SWP_SHOWWINDOW) && !(style & WS_VISIBLE)) || ((nFlags & SWP_HIDEWINDOW) && (style & WS_VISIBLE)))
        return false;
    HWND parent = ::GetAncestor(hWnd, GA_PARENT);
    // A mirrored parent counts its coordinates from the right.
    if (!parent || (::GetWindowLongPtrW(parent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL))
        return false;
    // Screen coordinates are converted to the parent's client area, in which x and y are given:
    // parent origin 100,50 and child at 110,70 compare as 10,20.
    RECT now{};
    if (!::GetWindowRect(hWnd, &now))
        return false;
    ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&now), 2);
    const bool samePlace = (nFlags & SWP_NOMOVE) || (now.left == x && now.top == y);
    const bool sameSize = (nFlags & SWP_NOSIZE) || (now.right - now.left == cx && now.bottom - now.top == cy);
    return samePlace && sameSize;
}
}

BOOL AfxSetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    if (LeavesChildAsItIs(hWnd, x, y, cx, cy, nFlags))
        return TRUE;
    return ::SetWindowPos(hWnd, hWndInsertAfter, x, y, cx, cy, nFlags);
}

BOOL AfxMoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    // MoveWindow keeps the z-order, so SWP_NOZORDER describes it.
    if (LeavesChildAsItIs(hWnd, x, y, nWidth, nHeight, SWP_NOZORDER))
        return TRUE;
    return ::MoveWindow(hWnd, x, y, nWidth, nHeight, bRepaint);
}
