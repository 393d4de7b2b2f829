// The elevated save: when a document cannot be written where the user may not write, the
// program starts itself with administrator rights and the option "/saveas" to put the
// written temporary file in the target's place. Both ends of that road live here.
// User-interface thread (the caller waits for the elevated process); nothing throws.
#pragma once

#include "framework/base/String.h"

#include <windows.h>

// The early option "/saveas source target": writes source's bytes into a new file beside
// target, which then takes target's place (CAtomicFileWriter): target holds either its old
// content or the whole copy, never part of it, and keeps its attributes and security. A
// read-only target or a folder is refused. The process exit code to report: 0 only when the
// copy took target's place, otherwise the system's error code (never 0).
int CopyFileForElevatedSave(const CString& source, const CString& target);

// Starts program elevated ("runas") with /saveas "source" "target", owned by owner, and waits
// for it without a time-out. TRUE only when it started and ended with exit code 0: a refused
// elevation, a program that cannot start and a copy that failed are all FALSE.
BOOL RunElevatedCopy(const CString& program, const CString& source, const CString& target, HWND owner);
