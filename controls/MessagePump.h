// DispatchWaitingMessage: one step of the short pumps that keep the program usable while the
// user-interface thread works on a long operation (the progress window, find in files).
// User-interface thread only; nothing throws (an exception of a handler is reported as the
// main loop reports it).
#pragma once

#include <windows.h>

// Takes the next waiting message without waiting and hands it through the application's
// translation and dispatch as the main loop does. TRUE when one was dispatched or none
// waited (a message to a window that is gone meanwhile is not waited for); FALSE for the
// quit message, which is posted again with its exit code for the loop outside.
BOOL DispatchWaitingMessage();

// Whether the message is a release of the left mouse button over the window (a button),
// wherever the press began.
bool IsButtonReleaseOver(const MSG& msg, HWND window);
