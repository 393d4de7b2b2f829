// Idle command updates: once input has been handled and the queue is empty, the main window
// and the framework's windows below it receive WM_IDLEUPDATECMDUI, so that bars, status panes
// and tabs follow the commands' state. Only windows made or subclassed by the framework can
// answer the message, so the plain system controls below them are passed over; the window
// tree is read once per level rather than a relative at a time, which under Wine saves a
// server round trip for every window in the program.
//
// User-interface thread only. The figures are the thread's own, kept since it started, for
// the probe and the benchmarks; they cost one clock read per walk.
#pragma once

#include <windows.h>

struct SIdleUpdateFigures
{
    ULONGLONG walks = 0;   // idle updates sent through a window tree
    ULONGLONG windows = 0; // windows met below the roots
    ULONGLONG sent = 0;    // messages sent, roots included
    double seconds = 0;    // spent in the walks, handlers included
};

// Sends WM_IDLEUPDATECMDUI (wParam as given) to root, then to every framework window below
// it, parents before their children, in the order of the window tree.
void AfxSendIdleUpdate(HWND root, WPARAM wParam);
// The same to the descendants alone (a floating frame's bars, reached through its owner).
void AfxSendIdleUpdateToDescendants(HWND parent, WPARAM wParam);
const SIdleUpdateFigures& AfxGetIdleUpdateFigures();
