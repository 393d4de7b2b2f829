#pragma once
// Moving and sizing windows without the cost of moves that change nothing.
//
// Layouts place their child windows again whenever anything around them changes, and most
// of those placements give a window the rectangle it already has. Windows still makes each
// one a full move (a round trip to the window manager and two messages); under Wine that is
// several trips to its server. These functions leave a child window alone when the call
// would change nothing: the same rectangle, no z-order change, no frame change, and no
// showing or hiding that would change its visibility. Every other call, and every call for
// a top-level window, goes to SetWindowPos as it is. Call from the window's own thread; the
// result is SetWindowPos's (TRUE when skipped).
#include <windows.h>

BOOL AfxSetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
BOOL AfxMoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
inline BOOL AfxMoveWindow(HWND hWnd, const RECT& rect, BOOL bRepaint = TRUE)
{
    return AfxMoveWindow(hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, bRepaint);
}
