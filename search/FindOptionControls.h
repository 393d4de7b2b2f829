// The controls the find pane's and the find-in-files pane's option dialogs share: the three
// search check boxes and the choice of results pane. Both dialogs read them through here.
#pragma once

#include <windows.h>

namespace FindOptionControls
{
// Fills the results-pane choice ("Search Results 1", "Search Results 2") and picks the first.
void FillResultList(HWND dialog);
BOOL IsChecked(HWND dialog, UINT nID);
// Match case, whole word and regular expression as search flags.
DWORD ReadSearchFlags(HWND dialog);
// 0 or 1: the results pane chosen (0 without a window).
int ReadResultList(HWND dialog);
}
