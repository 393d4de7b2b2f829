// The crash reporter: what a report holds, and that it is installed once.
#include "TestSupport.h"
#include "app/CrashReporter.h"
#include "app/QuilvernApp.h"
#include "core/RegKeyEx.h"
#include "core/ScratchRegKey.h"
#include "framework/base/FileFind.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::vector<CString> FoldersIn(const CString& folder)
{
    std::vector<CString> found;
    CFileFind finder;
    for (BOOL more = finder.FindFile(folder + L"\\*"); more;)
    {
        more = finder.FindNextFile();
        if (finder.IsDirectory() && !finder.IsDots())
            found.push_back(finder.GetFilePath());
    }
    return found;
}

TEST(CrashReport, HoldsAMiniDumpTheSettingsWithoutPasswordsAndADescription)
{
    qvtest::ScratchDir dir;
    qvtest::ScratchRegKey reg;
    EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, reg.Path(), L"Theme", L"plain"));
    EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, reg / L"Editor", L"Font", L"Consolas"));
    EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, reg / L"FTP\\Server1", L"Password", L"secret-ftp"));
    EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, reg / L"OpenUrlHistory", L"OpenUrl0", L"ftp://u:secret-url@host/a.txt"));
    EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, reg / L"Address", L"Address0", L"http://u:secret-address@host/"));

    SCrashReportSettings settings;
    settings.reportsFolder = dir / L"CrashReports";
    settings.appName = L"Quilvern";
    settings.appVersion = L"0.1.0.0";
    settings.registryRoot = HKEY_CURRENT_USER;
    settings.registryKey = reg.Path();
    settings.registryFileName = L"settings.reg";
    settings.registryExclusions = {L"ftp", L"OpenUrlHistory", L"Address"};

    CONTEXT context{};
    ::RtlCaptureContext(&context);
    EXCEPTION_RECORD record{};
    record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    record.ExceptionAddress = reinterpret_cast<PVOID>(context.Rip);
    EXCEPTION_POINTERS pointers{&record, &context};

    const CString folder = WriteCrashReport(settings, &pointers, ::GetCurrentThreadId());
    ASSERT_FALSE(folder.IsEmpty());
    EXPECT_EQ(std::vector<CString>{folder}, FoldersIn(settings.reportsFolder));

    const std::string dump = qvtest::ReadBytes(folder + L"\\crash.dmp");
    ASSERT_GE(dump.size(), 4u);
    EXPECT_EQ("MDMP", dump.substr(0, 4));

    const std::string exported = qvtest::ReadBytes(folder + L"\\settings.reg");
    EXPECT_EQ(0u, exported.find("REGEDIT4"));
    EXPECT_NE(std::string::npos, exported.find("\"Theme\"=\"plain\""));
    EXPECT_NE(std::string::npos, exported.find("\\Editor]"));
    for (const char* hidden : {"FTP]", "Server1", "secret", "OpenUrlHistory", "Address]"})
        EXPECT_EQ(std::string::npos, exported.find(hidden)) << hidden;

    const std::string text = qvtest::ReadBytes(folder + L"\\crash.txt");
    EXPECT_NE(std::string::npos, text.find("Quilvern 0.1.0.0")) << text;
    EXPECT_NE(std::string::npos, text.find("0xC0000005")) << text;
}

TEST(CrashReport, ReporterIsInstalledOnce)
{
    const LPTOP_LEVEL_EXCEPTION_FILTER original = ::SetUnhandledExceptionFilter(nullptr);
    ::SetUnhandledExceptionFilter(original);
    {
        CQuilvernApp app;
        EXPECT_EQ(-1, app.m_nCrashRptResult);
        EXPECT_EQ(0, app.InstallCrashReporter());
        EXPECT_EQ(0, app.m_nCrashRptResult);
        const LPTOP_LEVEL_EXCEPTION_FILTER installed = ::SetUnhandledExceptionFilter(nullptr);
        ::SetUnhandledExceptionFilter(installed);
        EXPECT_NE(original, installed);
        EXPECT_TRUE(AreCrashHandlersInstalled());

        EXPECT_EQ(0, app.InstallCrashReporter());
        const LPTOP_LEVEL_EXCEPTION_FILTER afterSecond = ::SetUnhandledExceptionFilter(nullptr);
        ::SetUnhandledExceptionFilter(afterSecond);
        EXPECT_EQ(installed, afterSecond);
    }
    // One removal puts the first filter back: nothing was chained twice.
    RemoveCrashHandlers();
    EXPECT_FALSE(AreCrashHandlersInstalled());
    const LPTOP_LEVEL_EXCEPTION_FILTER restored = ::SetUnhandledExceptionFilter(nullptr);
    ::SetUnhandledExceptionFilter(restored);
    EXPECT_EQ(original, restored);
}
}
