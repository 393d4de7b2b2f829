// Entry point. Until the application object exists this shows the main window shell.
#include "framework/base/Base.h"
#include "res/resource.h"

namespace
{
LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) noexcept
{
    switch (msg)
    {
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        // EndPaint stands after the try block, so it also runs when drawing throws. Without it the
        // area would stay invalid and WM_PAINT would keep coming.
        HDC dc = ::BeginPaint(hwnd, &ps);
        try
        {
            CString ready(MAKEINTRESOURCEW(AFX_IDS_IDLEMESSAGE));
            RECT rc;
            ::GetClientRect(hwnd, &rc);
            ::DrawTextW(dc, ready, ready.GetLength(), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        catch (...)
        {
            // Nothing may cross into the system; an unpainted window is the lesser harm.
        }
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    // Posts WM_QUIT, which ends the loop in wWinMain; without it the process would go on with no
    // window.
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show)
{
    // Sets the size field that RegisterClassExW checks; the remaining fields start at zero.
    WNDCLASSEXW wc = {sizeof(wc)};
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // The system takes a colour index plus 1 as a brush here, which keeps index 0 apart from a
    // null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"QuilvernMainFrame";
    if (!::RegisterClassExW(&wc))
        return 1;
    CString title(MAKEINTRESOURCEW(AFX_IDS_APP_TITLE));
    HWND hwnd = ::CreateWindowExW(0, wc.lpszClassName, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 900,
                                  650, nullptr, nullptr, instance, nullptr);
    if (!hwnd)
        return 1;
    ::ShowWindow(hwnd, show);
    ::UpdateWindow(hwnd);
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 on failure; the comparison with 0 ends the loop on
    // both, where a plain truth test would go on after a failure.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
