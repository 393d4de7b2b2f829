// A popup window that takes the keyboard focus on behalf of a window elsewhere (a
// suggestion list opened by a pane's text) names that window, so that whoever tracks where
// the focus is (a slid-out pane that slides back once the focus leaves it) counts the popup
// as part of it. The name lives in a window property of the popup; it goes with the popup.
#pragma once

#include <windows.h>

// hFor: the window the popup acts for; nullptr forgets it.
void XTPSetFocusOwner(HWND hPopup, HWND hFor);
// The focus window itself, or, when the focus is in a popup that acts for another window,
// that window (followed through popups of popups).
HWND XTPGetFocusOwner();

// TRUE when a key message (Esc or Enter) belongs to the control with the focus because it has
// something of its own to end: an open drop-down list, a label being edited, or a control
// that asks for the key (WM_GETDLGCODE with DLGC_WANTMESSAGE). Panes and bars that give Esc or
// Enter a meaning of their own leave such keys alone, as dialogs do.
BOOL XTPFocusTakesKey(MSG* pMsg);
