// The elevated save: when a document cannot be written where the user may not write, the
// program starts itself with administrator rights and the option "/saveas" to copy the
// written temporary file over the target. Both ends of that road live here.
// User-interface thread (the caller waits for the elevated process); nothing throws.
#pragma once

#include "framework/base/String.h"

#include <windows.h>

// The early option "/saveas source target": copies source over target (an existing target
// is overwritten). The process exit code to report: 0 only when the copy was made,
// otherwise the system's error code (never 0).
int CopyFileForElevatedSave(const CString& source, const CString& target);

// Starts program elevated ("runas") with /saveas "source" "target", owned by owner, and waits
// for it without a time-out. TRUE only when it started and ended with exit code 0: a refused
// elevation, a program that cannot start and a copy that failed are all FALSE.
BOOL RunElevatedCopy(const CString& program, const CString& source, const CString& target, HWND owner);
