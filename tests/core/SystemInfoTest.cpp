/*
 * Checks display scaling, Windows version naming and version resources. Two derived classes feed
 * chosen measurements and version numbers into the protected parts of CDpiScaler and COSInfo, so
 * tables of cases can cover systems other than the one running the tests. Other tests use the real
 * classes and compare them with what Windows answers directly. Expected values there are computed
 * from those answers, since monitors and reported versions differ between machines.
 */
#include "core/DpiScaler.h"
#include "core/FileVersionInfo.h"
#include "core/OSInfo.h"
#include "framework/base/Handle.h"
#include "framework/win/Wnd.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using qvtest::ScratchDir;
using qvtest::WriteBytes;

namespace
{
// A scaler whose awareness and measurements are given instead of read from Windows.
class CFixedDpiScaler : public CDpiScaler
{
public:
    // The base constructor runs first, so its results are overwritten here. Zero percentages stand
    // for "nothing measured yet", which lets the first SetDpi count as the first measurement; an
    // empty list leaves the scaler in that state.
    CFixedDpiScaler(int awareness, std::initializer_list<int> measuredDpis)
    {
        m_nAwareness = awareness;
        m_nCurrentPercent = 0;
        m_nFirstPercent = 0;
        for (int dpi : measuredDpis)
            SetDpi(dpi);
    }
};

// Classifies a version as Windows would report it.
class CReportedOSInfo : public COSInfo
{
public:
    CReportedOSInfo(DWORD platform, DWORD major, DWORD minor, DWORD build, LPCWSTR servicePack)
    {
        // The base constructor has already classified the running system. Resetting the id and
        // name keeps that result from showing through when Classify recognises nothing, as with
        // platform 7 in the table below.
        m_nOSId = OSWin95;
        m_strName.Empty();
        OSVERSIONINFOW version = {};
        version.dwOSVersionInfoSize = sizeof(version);
        version.dwPlatformId = platform;
        version.dwMajorVersion = major;
        version.dwMinorVersion = minor;
        version.dwBuildNumber = build;
        wcscpy_s(version.szCSDVersion, servicePack);
        Classify(version);
    }
};
}

TEST(CDpiScaler, ScalesByAwarenessAndRounding)
{
    // The percentage is the DPI over 96: 144 gives 150, so 16 scales to 24. Rounding goes to whole
    // hundreds, with 150 going down to 100 and 175 up to 200. A system-aware scaler keeps its
    // first measurement, a per-monitor one follows the latest, and unaware or unknown values such
    // as 7 stay at 100. Without a measurement everything is 0.
    const struct
    {
        int awareness;
        std::initializer_list<int> dpis;
        int percent, rounded, scaled16, scaled16Rounded;
        // Follows the latest measurement whatever the awareness: an unaware scaler at 144 DPI
        // reports 100 percent and still says true here.
        bool is150;
    } cases[] = {
        {CDpiScaler::SystemAware, {144}, 150, 100, 24, 16, true},
        {CDpiScaler::SystemAware, {192}, 200, 200, 32, 32, true},
        {CDpiScaler::SystemAware, {120}, 125, 100, 20, 16, false},
        {CDpiScaler::SystemAware, {168}, 175, 200, 28, 32, true},
        {CDpiScaler::SystemAware, {96, 144}, 100, 100, 16, 16, true}, // keeps its first measurement
        {CDpiScaler::PerMonitorAware, {96, 144}, 150, 100, 24, 16, true},
        {CDpiScaler::Unaware, {144}, 100, 100, 16, 16, true},
        {7, {144}, 100, 100, 16, 16, true},
        {CDpiScaler::SystemAware, {}, 0, 0, 0, 0, false},
    };
    for (const auto& c : cases)
    {
        CFixedDpiScaler scaler(c.awareness, c.dpis);
        SCOPED_TRACE(testing::Message() << "awareness " << c.awareness << ", percent " << c.percent);
        EXPECT_EQ(c.percent, scaler.GetScalePercent(FALSE));
        EXPECT_EQ(c.rounded, scaler.GetScalePercent(TRUE));
        EXPECT_EQ(c.scaled16, scaler.Scale(16, FALSE));
        EXPECT_EQ(c.scaled16Rounded, scaler.Scale(16, TRUE));
        EXPECT_EQ(c.is150, scaler.IsScale150OrMore() != FALSE);
        EXPECT_EQ(c.is150, scaler.IsHighDpi());
    }
}

TEST(CDpiScaler, RoundsHalfAwayFromZeroAndScalesSizes)
{
    // 13 at 150 percent is 19.5 and becomes 20, while 13 at 125 percent is 16.25 and becomes 16.
    // The negative value mirrors the first: -19.5 becomes -20.
    EXPECT_EQ(20, CFixedDpiScaler(CDpiScaler::SystemAware, {144}).Scale(13, FALSE));
    EXPECT_EQ(16, CFixedDpiScaler(CDpiScaler::SystemAware, {120}).Scale(13, FALSE));
    EXPECT_EQ(-20, CFixedDpiScaler(CDpiScaler::SystemAware, {144}).Scale(-13, FALSE));
    SIZE size = {10, 21};
    POINT point = {4, -3};
    const CFixedDpiScaler scaler(CDpiScaler::PerMonitorAware, {144});
    // ScaleSize changes its argument in place and takes a SIZE or a POINT. Each member is rounded
    // by itself: 21 becomes 31.5 and then 32, -3 becomes -4.5 and then -5.
    scaler.ScaleSize(size, FALSE);
    scaler.ScaleSize(point, FALSE);
    EXPECT_EQ(15, size.cx);
    EXPECT_EQ(32, size.cy);
    EXPECT_EQ(6, point.x);
    EXPECT_EQ(-5, point.y);
}

TEST(CDpiScaler, MeasuresTheMonitorOfThisSystem)
{
    UINT dpiX = 0, dpiY = 0;
    const BOOL measured = GetMonitorDpi(&dpiX, &dpiY, 0, nullptr);
    CDpiScaler scaler;
    if (measured)
    {
        EXPECT_TRUE(scaler.UpdateForPoint({1, 1}));
        // IsScale150OrMore looks at the monitor, so it is compared with the measured DPI even
        // though this process is unaware and scales by 100 percent.
        EXPECT_EQ(::MulDiv(static_cast<int>(dpiX), 100, 96) >= 150, scaler.IsScale150OrMore() != FALSE);
    }
    else
        EXPECT_FALSE(scaler.IsScale150OrMore());
    // This test program declares no DPI awareness: everything stays at 100 percent.
    EXPECT_EQ(0, GetProcessDpiAwarenessValue());
    EXPECT_EQ(100, scaler.GetScalePercent(FALSE));
    EXPECT_EQ(16, scaler.Scale(16, FALSE));

    // Wine calls every window per-monitor aware; its monitor is the one above.
    const HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 300, 200, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    const CDpiScaler forWindow(window);
    // Must be read while the window still exists; the expected percentage below depends on it.
    const int awareness = forWindow.GetAwareness(window);
    ::DestroyWindow(window);
    if (measured && awareness != CDpiScaler::Unaware)
        EXPECT_EQ(::MulDiv(static_cast<int>(dpiX), 100, 96), forWindow.GetScalePercent(FALSE));
    else
        EXPECT_EQ(100, forWindow.GetScalePercent(FALSE));
}

// The scaler knows the monitors from one reading, kept until a window of the process hears
// that the displays changed: at points on the screen and far off it on every side it measures
// the monitor Windows itself calls nearest, before and after such a change.
TEST(CDpiScaler, MeasuresTheNearestMonitorAtPointsOnAndOffTheScreenAcrossADisplayChange)
{
    // Loaded at run time because older systems lack GetDpiForMonitor; the test is then skipped
    // instead of the program failing to start.
    CModuleHandle shcore(::LoadLibraryW(L"shcore.dll"));
    using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    const auto getDpiForMonitor =
        shcore ? reinterpret_cast<GetDpiForMonitorFn>(::GetProcAddress(shcore.Get(), "GetDpiForMonitor")) : nullptr;
    if (!getDpiForMonitor)
        GTEST_SKIP() << "no per-monitor DPI on this system";
    const int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    // Three points on the screen, then one far off each side: left, top, right and bottom.
    const POINT points[] = {{1, 1}, {width / 2, height / 2}, {width - 1, height - 1}, {-100000, 5},
                            {5, -100000}, {width + 100000, height / 2}, {width / 2, height + 100000}};
    // Run before and after the display change. A failed ASSERT leaves only this lambda, not the
    // test.
    auto check = [&] {
        for (const POINT& point : points)
        {
            UINT dpiX = 0, dpiY = 0;
            ASSERT_EQ(S_OK, getDpiForMonitor(::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), 0, &dpiX, &dpiY));
            // A new scaler without measurements for each point, so the percentage can come only
            // from the UpdateForPoint call below.
            CFixedDpiScaler scaler(CDpiScaler::PerMonitorAware, {});
            EXPECT_TRUE(scaler.UpdateForPoint(point));
            EXPECT_EQ(::MulDiv(static_cast<int>(dpiX), 100, 96), scaler.GetScalePercent(FALSE))
                << point.x << "," << point.y;
        }
    };
    check();
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"displays", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    const unsigned before = AfxGetDisplayChanges();
    // SendMessage returns after the window has handled the message, so the counter can be read at
    // once. It must rise by exactly one, and that is what makes the next check take a new reading
    // of the monitors.
    window.SendMessage(WM_DISPLAYCHANGE, 32, MAKELPARAM(width, height));
    EXPECT_EQ(before + 1, AfxGetDisplayChanges());
    window.DestroyWindow();
    check();
}

TEST(COSInfo, NamesTheVersionWineReports)
{
    const COSInfo info;
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ASSERT_TRUE(::GetVersionExW(&version));
#pragma GCC diagnostic pop
    EXPECT_EQ(version.dwMajorVersion, info.GetMajorVersion());
    EXPECT_EQ(version.dwMinorVersion, info.GetMinorVersion());
    EXPECT_EQ(version.dwBuildNumber, info.GetBuild());
    // Wine 8 passes for Windows 7 SP1 by default; a Windows 10 setting reports 6.2 build
    // 9200 to a program whose manifest names no later Windows.
    if (version.dwMajorVersion == 6 && version.dwMinorVersion == 1)
    {
        EXPECT_EQ(OSWin7, info.GetOSId());
        EXPECT_STREQ(L"Microsoft Windows 7 Service Pack 1 (Build 7601)", info.GetName());
    }
    else
    {
        EXPECT_EQ(OSWin8, info.GetOSId());
        // The two spaces are expected: the empty service pack text still has a space on each side.
        EXPECT_STREQ(L"Microsoft Windows 8  (Build 9200)", info.GetName());
    }
    // The ids are ordered by age, so code can compare them with > and <.
    EXPECT_GT(info.GetOSId(), OSWinXP);

    // Starts as Windows 2000, so both the id and the name have to change in Assign. Its minor
    // version 0 differs from the running system's and shows below that the numbers stay.
    CReportedOSInfo other(VER_PLATFORM_WIN32_NT, 5, 0, 2195, L"");
    other.Assign(info);
    EXPECT_EQ(info.GetOSId(), other.GetOSId());
    EXPECT_STREQ(info.GetName(), other.GetName());
    EXPECT_EQ(0u, other.GetMinorVersion()); // the version numbers are not copied
}

TEST(COSInfo, ClassifiesReportedVersions)
{
    // NT names carry the service pack and build; Windows 9x names carry neither, but there the
    // service pack field tells releases apart: " A " makes 98 SE and " C " makes 95 OSR2. Versions
    // 6.3 and 10.0 share OSWinLater and get no number in the name, while 5.2 is OSUnknown.
    // Platform 7 matches nothing, so the values preset by CReportedOSInfo remain.
    const struct
    {
        DWORD platform, major, minor, build;
        LPCWSTR servicePack;
        int id;
        LPCWSTR name;
    } cases[] = {
        {VER_PLATFORM_WIN32_NT, 6, 1, 7601, L"Service Pack 1", OSWin7, L"Microsoft Windows 7 Service Pack 1 (Build 7601)"},
        {VER_PLATFORM_WIN32_NT, 6, 0, 6002, L"Service Pack 2", OSWinVista, L"Microsoft Windows Vista Service Pack 2 (Build 6002)"},
        {VER_PLATFORM_WIN32_NT, 6, 3, 9600, L"", OSWinLater, L"Microsoft Windows  (Build 9600)"},
        {VER_PLATFORM_WIN32_NT, 10, 0, 19045, L"", OSWinLater, L"Microsoft Windows  (Build 19045)"},
        {VER_PLATFORM_WIN32_NT, 5, 1, 2600, L"Service Pack 3", OSWinXP, L"Microsoft Windows XP Service Pack 3 (Build 2600)"},
        {VER_PLATFORM_WIN32_NT, 5, 0, 2195, L"", OSWin2000, L"Microsoft Windows 2000  (Build 2195)"},
        {VER_PLATFORM_WIN32_NT, 5, 2, 3790, L"", OSUnknown, L"Unknown Windows  (Build 3790)"},
        {VER_PLATFORM_WIN32_NT, 4, 0, 1381, L"Service Pack 6", OSWinNT4, L"Microsoft Windows NT version 4.0 Service Pack 6 (Build 1381)"},
        {VER_PLATFORM_WIN32_NT, 3, 51, 1057, L"", OSWinNT351, L"Microsoft Windows NT version 3.51  (Build 1057)"},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 0x040A08AE, L" A ", OSWin98, L"Microsoft Windows 98 SE "},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 950, L" C ", OSWin95, L"Microsoft Windows 95 OSR2 "},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 90, 3000, L"", OSWinMe, L"Microsoft Windows Me "},
        {VER_PLATFORM_WIN32s, 3, 11, 0, L"", OSWin32s, L"Microsoft Win32s "},
        {7, 6, 1, 7601, L"", OSWin95, L""},
    };
    for (const auto& c : cases)
    {
        CReportedOSInfo info(c.platform, c.major, c.minor, c.build, c.servicePack);
        EXPECT_EQ(c.id, info.GetOSId()) << c.name;
        EXPECT_STREQ(c.name, info.GetName());
    }
}

TEST(CFileVersionInfo, ReadsTheProgramsOwnVersionResource)
{
    CFileVersionInfo info;
    // The module handle of the running program makes Open read the test program's own resource, so
    // the expected strings must match the ones built into it.
    ASSERT_TRUE(info.Open(::GetModuleHandleW(nullptr)));
    EXPECT_STREQ(L"Quilvern", info.GetProductName());
    EXPECT_STREQ(L"0.1.0.0", info.GetProductVersion());
    EXPECT_FALSE(info.GetLegalCopyright().IsEmpty());

    // A second Open starts empty: a file without a version resource leaves nothing behind.
    ScratchDir dir;
    // The file exists but is no program, which tells this case from the missing file at the end.
    // The same object is reused so that texts left from the first Open would be noticed.
    ASSERT_TRUE(WriteBytes(dir / L"plain.dat", "no resources"));
    EXPECT_FALSE(info.Open(dir / L"plain.dat"));
    EXPECT_STREQ(L"", info.GetProductName());
    EXPECT_STREQ(L"", info.GetProductVersion());
    EXPECT_STREQ(L"", info.GetLegalCopyright());
    EXPECT_FALSE(info.Open(dir / L"missing.exe"));
}

TEST(CFileVersionInfo, ChoosesTheTranslationForTheUserLanguage)
{
    // Each entry holds the language in its low word and the code page in its high word.
    const DWORD germanAndEnglish[] = {MAKELONG(0x0C07, 1252), MAKELONG(0x0409, 1252)};
    DWORD found = 0;
    // With FALSE only the exact language counts, and 0x0407 is not in the table. With TRUE the
    // primary language, the low ten bits, is enough: 0x0407 and 0x0C07 both give 7, so the first
    // entry is found.
    EXPECT_FALSE(CFileVersionInfo::FindTranslation(germanAndEnglish, sizeof(germanAndEnglish), 0x0407, found, FALSE));
    ASSERT_TRUE(CFileVersionInfo::FindTranslation(germanAndEnglish, sizeof(germanAndEnglish), 0x0407, found, TRUE));
    EXPECT_EQ(germanAndEnglish[0], found);

    const DWORD onlyEnglish[] = {MAKELONG(0x0409, 0x04B0)};
    const DWORD mixed[] = {MAKELONG(0x0411, 932), MAKELONG(0x0000, 1200), MAKELONG(0x0809, 1252)};
    const DWORD noMatch[] = {MAKELONG(0x0411, 932), MAKELONG(0x0412, 949)};
    // The fallbacks in order: a match for the language asked for, then language 0, then English of
    // any region, then the first entry. In mixed, 0x040C has no match and takes language 0 ahead
    // of 0x0809, while 0x0411 matches exactly and wins over both. 0x0C0C shares only its region
    // bits with 0x0C07, so the German entry is passed over for English.
    const struct
    {
        const DWORD* table;
        // Table sizes are given in bytes, not entries: two entries make 8.
        UINT bytes;
        WORD language;
        DWORD expected;
    } cases[] = {
        {onlyEnglish, sizeof(onlyEnglish), 0x0407, onlyEnglish[0]},
        {onlyEnglish, sizeof(onlyEnglish), 0x0409, onlyEnglish[0]},
        {germanAndEnglish, sizeof(germanAndEnglish), 0x0409, germanAndEnglish[1]},
        {germanAndEnglish, sizeof(germanAndEnglish), 0x0C0C, germanAndEnglish[1]}, // French: English
        {mixed, sizeof(mixed), 0x040C, mixed[1]},                                  // language 0 first
        {mixed, sizeof(mixed), 0x0411, mixed[0]},
        {noMatch, sizeof(noMatch), 0x0407, noMatch[0]},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CFileVersionInfo::ChooseTranslation(c.table, c.bytes, c.language)) << std::hex << c.language;
}
