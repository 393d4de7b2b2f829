// The start-up benchmark's peer: the least a Win32 window program does to show itself. It
// registers a window class, creates and shows one window, paints it once and notes the first
// moment its message loop finds nothing left to do (nothing left to paint), in milliseconds
// since its process was created: the moment and the clock the editor's start-up trace calls
// "painted". It reports it the way the editor does, so the benchmark starts and reads both
// alike: when QUILVERN_PROBE_FILE names a file, the registered message "QuilvernProbe" is
// answered by writing "application started=1", "startup painted=<ms>" and "end" into it.
// Only kernel32 and user32/gdi32, no C++ library: nothing a bare program would not load.
#include "framework/base/ProcessClock.h"

namespace
{
double g_paintedMs = -1;
UINT g_probeMessage = 0;

// "<whole>.<tenth>" of a non-negative number.
int FormatTenths(double value, char* out)
{
    const long long tenths = static_cast<long long>(value * 10 + 0.5);
    char digits[24];
    int count = 0;
    long long whole = tenths / 10;
    do
    {
        digits[count++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    int length = 0;
    while (count > 0)
        out[length++] = digits[--count];
    out[length++] = '.';
    out[length++] = static_cast<char>('0' + tenths % 10);
    return length;
}

bool WriteProbeReport()
{
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetEnvironmentVariableW(L"QUILVERN_PROBE_FILE", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    char report[128] = "application\tstarted=1\n";
    int size = ::lstrlenA(report);
    if (g_paintedMs >= 0)
    {
        ::lstrcpyA(report + size, "startup\tpainted=");
        size = ::lstrlenA(report);
        size += FormatTenths(g_paintedMs, report + size);
        report[size++] = '\n';
    }
    ::lstrcpyA(report + size, "end\n");
    size += 4;
    const HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = ::WriteFile(file, report, static_cast<DWORD>(size), &written, nullptr) && written == static_cast<DWORD>(size);
    ::CloseHandle(file);
    return ok;
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == g_probeMessage && g_probeMessage != 0)
        return WriteProbeReport() ? 1 : 0;
    switch (message)
    {
    case WM_PAINT:
    {
        PAINTSTRUCT paint;
        const HDC dc = ::BeginPaint(window, &paint);
        RECT client;
        ::GetClientRect(window, &client);
        ::FillRect(dc, &client, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        ::TextOutW(dc, 8, 8, L"Minimal window", 14);
        ::EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    g_probeMessage = ::RegisterWindowMessageW(L"QuilvernProbe");
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // the arrow
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"QuilvernBenchMinimalWindow";
    if (!::RegisterClassW(&windowClass))
        return 1;
    const HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"Minimal window", WS_OVERLAPPEDWINDOW,
                                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                          instance, nullptr);
    if (!window)
        return 1;
    ::ShowWindow(window, showCommand);
    ::UpdateWindow(window);
    MSG message;
    for (;;)
    {
        // The loop is idle only when nothing is left to paint: the first complete picture.
        if (!::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) && g_paintedMs < 0)
            g_paintedMs = MillisecondsSinceProcessStart();
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1)
            break;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
