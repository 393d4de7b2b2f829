// Start-up code that proves it ran: "<this module's path>.started" is created.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH)
    {
        wchar_t path[MAX_PATH + 16];
        const DWORD length = GetModuleFileNameW(instance, path, MAX_PATH);
        // GetModuleFileNameW returns the buffer size when it cuts the path short, so MAX_PATH
        // itself means failure. A whole path leaves room for the eight characters of ".started"
        // and the terminator.
        if (length > 0 && length < MAX_PATH)
        {
            lstrcatW(path, L".started");
            HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
            if (file != INVALID_HANDLE_VALUE)
                CloseHandle(file);
        }
    }
    return TRUE;
}
