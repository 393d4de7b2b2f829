// What the text view and the hexadecimal view share while they are active: the texts of the
// clock and elapsed-time panes of the status bar, the date-and-time settings a click on the
// clock starts, the context menu of the edit views and when their Find Next and Find Previous
// are enabled.
// User-interface thread only; nothing throws.
#pragma once

#include "framework/base/String.h"
#include "framework/gdi/Types.h"

#include <windows.h>

class CWnd;

// A blank and the time of day in the user's format, without seconds.
CString ClockPaneText();
// " hh:mm" since opened (00:00 when the clock went back).
CString ElapsedPaneText(__time64_t opened, __time64_t now);
// The system's date and time settings, started by full path from the system folder, so that a
// "rundll32.exe" in the current folder or on the path cannot run instead.
void RunDateTimeSettings(HWND owner);
// The first popup of the edit views' context menu at a screen point; its commands go to the
// main window (else to view).
void ShowEditContextMenu(CWnd& view, CPoint pos);
// Find Next has something to look for: the last find, the find box's text or the selection.
BOOL CanFindNext(BOOL hasSelection);
// Find Previous: the last find or the selection (the find box only searches forward).
BOOL CanFindPrevious(BOOL hasSelection);
