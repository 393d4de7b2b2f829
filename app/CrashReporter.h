// The crash reporter: when the program crashes (an unhandled exception, a stack overflow, an
// invalid argument to the C runtime, a pure virtual call, std::terminate or abort), it writes
// a report into a new folder "<reports folder>\<date-time>": a minidump of the process
// ("crash.dmp"), the settings exported as a registry file (without the keys that may hold
// passwords), and a short text ("crash.txt"). Then a plain message box names the folder and
// the process ends. Nothing is sent anywhere and the program is not restarted.
//
// The handlers are installed once per process. A thread made at installation writes the
// report of a stack overflow, when the crashing thread has no stack left to do it. A crash
// while a report is being written ends the process at once.
// Installation and the settings: user-interface thread. The handlers run on whichever thread
// crashed; they never throw.
#pragma once

#include "framework/base/String.h"

#include <windows.h>

#include <vector>

struct SCrashReportSettings
{
    CString reportsFolder; // each report gets a folder of its own in here
    CString appName;
    CString appVersion;
    // The registry tree exported with each report (no root: no export), the file's name and
    // the subkeys left out (relative to the key).
    HKEY registryRoot = nullptr;
    CString registryKey;
    CString registryFileName;
    std::vector<CString> registryExclusions;
};

// Writes one report for the exception (or, with none, for the calling thread as it is) that
// happened on thread threadId. The report's folder, or empty when it could not be made; a
// part that cannot be written is left out.
CString WriteCrashReport(const SCrashReportSettings& settings, EXCEPTION_POINTERS* exception, DWORD threadId);

// Installs every handler with these settings: 0 when installed (also when they already
// were: the first settings stay), else the system's error code and nothing installed.
int InstallCrashHandlers(const SCrashReportSettings& settings);
// The registry tree that the reports of the installed handlers export.
void SetCrashReportRegistryKey(HKEY root, const CString& keyPath, const CString& fileName,
                               const std::vector<CString>& exclusions);
BOOL AreCrashHandlersInstalled();
// Puts back the handlers that were there before and stops the report thread (for tests).
void RemoveCrashHandlers();
