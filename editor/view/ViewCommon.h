// What the text view and the hexadecimal view share while they are active: the texts of the
// clock and elapsed-time panes of the status bar, the date-and-time settings a click on the
// clock starts, the context menu of the edit views and the search commands both views answer
// alike (Find and Replace, Find Next, Find Previous, the find box's search).
// User-interface thread only; nothing throws.
#pragma once

#include "editor/search/SearchFlag.h"
#include "framework/base/String.h"
#include "framework/gdi/Types.h"

#include <windows.h>

class CCmdUI;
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
// Find and Replace: the find pane shown, the focus in its text.
void ShowFindPane();
// Find and Replace is always enabled; the find pane's buttons follow its text and the active
// view's selection at every idle turn through this update.
void UpdateFindPaneCommand(CCmdUI* pCmdUI);
// Find Next (Forward) and Find Previous (Backward): the last search again.
void FindAgain(FindDirection direction);
// Find Next is enabled when it has something to look for: the last find, the find box's text
// or the selection; Find Previous with the last find or the selection (the find box only
// searches forward).
void UpdateFindAgain(CCmdUI* pCmdUI, FindDirection direction, BOOL hasSelection);
// The find box's search for what, forward in the active document: what joins the find
// dialog's history (when the dialog exists) and the box's, and no row is added to the
// results list.
void FindFromFindBox(const CString& what);
