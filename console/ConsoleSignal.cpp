#include "console/ConsoleSignal.h"

#include <atomic>

namespace
{
// When the program last sent a signal: it reaches the program too while it is joined to
// the console, a little later, on a thread of the system's.
std::atomic<ULONGLONG> g_lastSent{0};
const ULONGLONG kOwnSignalMs = 10000;

BOOL WINAPI IgnoreOwnSignal(DWORD type)
{
    // Signals the program did not send take their usual course (a test program stops).
    return (type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT) && ::GetTickCount64() - g_lastSent < kOwnSignalMs;
}
} // namespace

BOOL SendConsoleSignal(DWORD processId, ConsoleSignal signal)
{
    if (!processId)
        return FALSE;
    static const BOOL bHandled = ::SetConsoleCtrlHandler(IgnoreOwnSignal, TRUE);
    if (!bHandled)
        return FALSE; // the signal would end the program itself
    const DWORD kinds[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE standard[3] = {};
    for (int i = 0; i < 3; ++i)
        standard[i] = ::GetStdHandle(kinds[i]);
    // A process has one console at most.
    const BOOL bOwnConsole = ::FreeConsole();
    BOOL bSent = FALSE;
    if (::AttachConsole(processId))
    {
        g_lastSent = ::GetTickCount64();
        if (signal == ConsoleSignal::CtrlBreak)
            bSent = ::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0);
        if (!bSent)
            bSent = ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
        ::FreeConsole();
    }
    if (bOwnConsole)
        ::AttachConsole(ATTACH_PARENT_PROCESS);
    for (int i = 0; i < 3; ++i)
        ::SetStdHandle(kinds[i], standard[i]);
    return bSent;
}
