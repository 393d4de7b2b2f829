// The program's help: the help file beside the program (the program's path with everything
// from its last "." replaced by ".hlp"), opened at a help context, or at its index when the
// context is 0. Every Help button and help command of the program opens it here. The opening
// itself can be replaced (tests watch it instead of starting the help viewer). User-interface
// thread only; a help file that is missing is reported by the help viewer, not here.
#pragma once

#include "framework/base/String.h"

#include <windows.h>

// The help file of the program.
CString ProgramHelpFile();
// Opens the help file for owner at context (0: its index).
void ShowProgramHelp(HWND owner, DWORD context);

// What opening the help does; null puts the help viewer back. Answers the one replaced.
using ProgramHelpOpener = void (*)(HWND owner, const CString& file, DWORD context);
ProgramHelpOpener SetProgramHelpOpener(ProgramHelpOpener opener);
