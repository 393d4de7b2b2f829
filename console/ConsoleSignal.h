// Ctrl+C and Ctrl+Break to the processes of another process's console, as the keys give them
// in a console window: each process handles the signal or ends. The program joins that
// console for the moment it takes to send (a program with a console of its own, a test,
// leaves its own meanwhile and goes back to its parent's), and ignores the signal itself.
// User-interface thread; nothing throws.
#pragma once

#include <windows.h>

enum class ConsoleSignal
{
    CtrlC,
    CtrlBreak
};

// Sends the signal to every process attached to the console of the process. Where the system
// cannot send Ctrl+Break to a whole console (Wine), Ctrl+C goes. FALSE when the console could
// not be joined or the signal not sent.
[[nodiscard]] BOOL SendConsoleSignal(DWORD processId, ConsoleSignal signal);
