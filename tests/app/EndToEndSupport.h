// What the end-to-end tests of the real program share: the settings key they clear, a text
// of numbered lines, and the clearing of the per-user state a run leaves behind.
#pragma once

#include "framework/base/String.h"

#include <windows.h>

#include <string>

namespace qvtest
{
constexpr wchar_t kProgramSettingsKey[] = L"Software\\Brasmoor\\Quilvern";

// "line number 1\r\n" ... "line number <count>\r\n".
std::string NumberedLines(int count);
// A visible dialog of the process with that caption, else nullptr; the wait for one.
HWND FindDialogOf(DWORD processId, const wchar_t* caption);
HWND WaitForDialogOf(DWORD processId, const wchar_t* caption, DWORD timeoutMs);
// Deletes the settings key, the command bars' state file and every recovery copy, so that
// the program starts as on a fresh installation without asking anything.
void ClearProgramState();
}
