// Keeps the test prefix's desktop open for a whole test run. Wine starts the process that
// holds the desktop from the first program that needs one, and that process keeps the
// starter's output open for as long as it lives; a test program that happened to be first
// would then look unfinished until every other one ended. Started before the tests with its
// output going nowhere, this program is the first; it makes a hidden window, writes the file
// its argument names once the desktop is there, and waits until it is stopped.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"QuilvernDesktopKeeper";
    if (!RegisterClassW(&windowClass))
        return 1;
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance,
                                  nullptr);
    if (!window || !GetDesktopWindow())
        return 1;
    if (commandLine && *commandLine)
    {
        HANDLE ready = CreateFileW(commandLine, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (ready != INVALID_HANDLE_VALUE)
            CloseHandle(ready);
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}
