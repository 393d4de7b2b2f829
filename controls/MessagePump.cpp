/*
 * Handles one waiting message per call in the order translation, dispatch, pending reports, and
 * tests whether a mouse release hit a given window.
 */
#include "controls/MessagePump.h"

#include "framework/gdi/Types.h"
#include "framework/win/WinApp.h"

BOOL DispatchWaitingMessage()
{
    MSG msg;
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        return TRUE;
    if (msg.message == WM_QUIT)
    {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return FALSE;
    }
    CWinThread* thread = AfxGetThread();
    BOOL translated = FALSE;
    try
    {
        translated = thread && thread->PreTranslateMessage(&msg);
    }
    catch (...)
    {
        AfxReportHandlerException();
        // A message whose translation threw counts as handled and is not dispatched.
        translated = TRUE;
    }
    if (!translated)
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    AfxShowPendingReports();
    return TRUE;
}

bool IsButtonReleaseOver(const MSG& msg, HWND window)
{
    if (msg.message != WM_LBUTTONUP || !window)
        return false;
    // Where the button came up, on the screen.
    POINT point = CPoint(msg.lParam);
    ::ClientToScreen(msg.hwnd, &point);
    // Compared in screen coordinates because the message may belong to another window than the one
    // tested.
    RECT rect;
    return ::GetWindowRect(window, &rect) && ::PtInRect(&rect, point);
}
