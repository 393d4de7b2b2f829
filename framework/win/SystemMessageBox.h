// The system's message box as the program shows it (CWinApp::DoMessageBox, CWnd::MessageBox
// and AfxMessageBox without an application come here). The system sizes the box's text to
// the text's measured width; where the glyphs are drawn wider than measured (see
// framework/gdi/DrawnText.h) the last letters of the longest line were cut. While the box
// comes up, a hook of this thread gives its text the width the drawn text needs and makes the
// box wider by as much (taller when the wider text takes more lines), its buttons kept in
// their alignment and the box kept centred where it was. A box whose text fits stays as the
// system made it.
// User-interface thread; nothing throws; answers what MessageBoxW answers.
#pragma once

#include <windows.h>

int AfxSystemMessageBox(HWND hOwner, LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nType);

// Fits the text of a message box that is up (the hook's work, for tests of a box made
// otherwise): TRUE when the box had to change.
BOOL AfxFitMessageBoxText(HWND hBox);
