// CCrashRptApp: the application base that installs the crash reporter (CrashReporter.h) with
// the program's name and version from its version resource. Reports go to the folder that
// GetCrashReportsFolder names. User-interface thread only.
#pragma once

#include "core/LocWinApp.h"

#include <vector>

class CCrashRptApp : public CLocWinApp
{
    DECLARE_DYNAMIC(CCrashRptApp)
public:
    CCrashRptApp() = default;

    // Installs the reporter once: the install code (0 = installed); later calls return the
    // first call's code and change nothing.
    int InstallCrashReporter();
    // Every report exports the registry key root\keyPath (without the listed subkeys) into a
    // file of that name.
    void AddCrashReportRegistryKey(HKEY root, const CString& keyPath, const CString& fileName,
                                   const std::vector<CString>& exclusions);

    // -1 until the reporter was installed, then the install code.
    int m_nCrashRptResult = -1;

protected:
    // Where the reports go; the base class uses the temporary folder.
    virtual CString GetCrashReportsFolder();
};
