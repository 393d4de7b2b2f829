/*
 * Gathers the program's identity and report folder, installs the crash handlers and remembers the
 * outcome. The registry key is handed over separately, and only after installation, because the
 * reporter drops it when it has no settings yet.
 */
#include "app/CrashRptApp.h"

#include "app/CrashReporter.h"
#include "core/FileUtil.h"
#include "core/FileVersionInfo.h"

IMPLEMENT_DYNAMIC(CCrashRptApp, CLocWinApp)

int CCrashRptApp::InstallCrashReporter()
{
    // A failed installation is remembered too, so it is not tried again.
    if (m_nCrashRptResult != -1)
        return m_nCrashRptResult;
    SCrashReportSettings settings;
    CFileVersionInfo version;
    if (version.Open(static_cast<HMODULE>(nullptr)))
    {
        settings.appName = version.GetProductName();
        settings.appVersion = version.GetProductVersion();
    }
    if (settings.appName.IsEmpty())
        settings.appName = AfxGetAppName();
    settings.reportsFolder = GetCrashReportsFolder();
    m_nCrashRptResult = InstallCrashHandlers(settings);
    return m_nCrashRptResult;
}

void CCrashRptApp::AddCrashReportRegistryKey(HKEY root, const CString& keyPath, const CString& fileName,
                                             const std::vector<CString>& exclusions)
{
    SetCrashReportRegistryKey(root, keyPath, fileName, exclusions);
}

CString CCrashRptApp::GetCrashReportsFolder()
{
    // No separator is added here, so the temporary folder's path has to end with a backslash.
    return GetTempFolder() + L"CrashReports";
}
