// Where syntax definition files live: the folder "syntax" beside the program file. Tests and
// the build's definition generator point it at another folder. User-interface thread only.
#pragma once

#include "framework/base/String.h"

// The folder without trailing backslash.
CString GetSyntaxFolder();
// Uses pszFolder from now on; nullptr or an empty text goes back to the program's folder.
void OverrideSyntaxFolder(LPCTSTR pszFolder);
