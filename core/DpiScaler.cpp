/*
 * Turns lengths meant for 96 DPI into device pixels by a percentage that depends on the DPI
 * awareness of the window or process. A constructor settles the awareness first, then looks up the
 * monitor at a point and stores its DPI as a percentage; GetScalePercent later picks 100, the
 * first or the current percentage, and the Scale functions multiply by it. The scalers share
 * process-wide state: the function table, the monitor list, the process awareness and an override
 * that, when not zero, replaces the monitor's DPI. The last three are changed without a lock.
 */
#include "core/DpiScaler.h"

#include "framework/base/Handle.h"
#include "framework/win/Wnd.h"

#include <vector>

namespace
{
using DpiContext = HANDLE; // DPI_AWARENESS_CONTEXT of newer headers
using GetProcessDpiAwarenessFn = HRESULT(WINAPI*)(HANDLE, int*);
using SetProcessDpiAwarenessFn = HRESULT(WINAPI*)(int);
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using SetThreadDpiAwarenessContextFn = DpiContext(WINAPI*)(DpiContext);
using GetThreadDpiAwarenessContextFn = DpiContext(WINAPI*)();
using GetWindowDpiAwarenessContextFn = DpiContext(WINAPI*)(HWND);
using GetAwarenessFromDpiAwarenessContextFn = int(WINAPI*)(DpiContext);

// The DPI functions of the running Windows, looked up once for the whole process; each is
// null when this Windows lacks it. The modules stay loaded for the life of the process.
struct SDpiFunctions
{
    // The two modules must stay declared before the function pointers: members are initialised in
    // the order of declaration, and each Find below needs its module loaded.
    CModuleHandle shcore{::LoadLibraryW(L"shcore.dll")};
    CModuleHandle user32{::LoadLibraryW(L"user32.dll")};
    GetProcessDpiAwarenessFn getProcessDpiAwareness = Find<GetProcessDpiAwarenessFn>(shcore, "GetProcessDpiAwareness");
    SetProcessDpiAwarenessFn setProcessDpiAwareness = Find<SetProcessDpiAwarenessFn>(shcore, "SetProcessDpiAwareness");
    GetDpiForMonitorFn getDpiForMonitor = Find<GetDpiForMonitorFn>(shcore, "GetDpiForMonitor");
    SetThreadDpiAwarenessContextFn setThreadDpiAwarenessContext =
        Find<SetThreadDpiAwarenessContextFn>(user32, "SetThreadDpiAwarenessContext");
    GetThreadDpiAwarenessContextFn getThreadDpiAwarenessContext =
        Find<GetThreadDpiAwarenessContextFn>(user32, "GetThreadDpiAwarenessContext");
    GetWindowDpiAwarenessContextFn getWindowDpiAwarenessContext =
        Find<GetWindowDpiAwarenessContextFn>(user32, "GetWindowDpiAwarenessContext");
    GetAwarenessFromDpiAwarenessContextFn getAwarenessFromDpiAwarenessContext =
        Find<GetAwarenessFromDpiAwarenessContextFn>(user32, "GetAwarenessFromDpiAwarenessContext");

    template <typename Fn>
    static Fn Find(const CModuleHandle& module, const char* name)
    {
        return module ? reinterpret_cast<Fn>(::GetProcAddress(module.Get(), name)) : nullptr;
    }
};

const SDpiFunctions& DpiFunctions()
{
    static const SDpiFunctions functions;
    return functions;
}

// Stands for the primary monitor, whose top left corner is the origin of the screen coordinates.
constexpr POINT kPrimaryPoint = {1, 1};

UINT g_overridePercent = 0; // user-interface thread only

// The monitors and where they lie, read once and again only after a window heard that the
// displays changed: asking which monitor holds a point costs Wine three trips to the window
// server, and start-up makes hundreds of scalers.
class CMonitorCache
{
public:
    // The monitor that holds the point, else the nearest one (as MONITOR_DEFAULTTONEAREST).
    HMONITOR MonitorAt(POINT point)
    {
        Refresh();
        HMONITOR nearest = nullptr;
        // -1 means no monitor looked at yet, as 0 is a real distance: that of a point inside the
        // bounds.
        long long best = -1;
        for (const SMonitor& monitor : m_monitors)
        {
            const RECT& r = monitor.bounds;
            // The right and bottom edges are exclusive, hence the + 1: for bounds 0 to 1920, x =
            // 1919 gives 0, x = 1920 gives 1 and x = 1925 gives 6.
            const long long dx = point.x < r.left ? r.left - point.x : (point.x >= r.right ? point.x - r.right + 1 : 0);
            const long long dy = point.y < r.top ? r.top - point.y : (point.y >= r.bottom ? point.y - r.bottom + 1 : 0);
            const long long distance = dx * dx + dy * dy;
            if (best < 0 || distance < best)
            {
                best = distance;
                nearest = monitor.handle;
            }
        }
        // The system is asked directly when the list is empty, for instance because the
        // enumeration failed.
        return nearest ? nearest : ::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    }

private:
    struct SMonitor
    {
        HMONITOR handle;
        RECT bounds;
    };

    void Refresh()
    {
        const unsigned changes = AfxGetDisplayChanges();
        if (m_bRead && changes == m_changes)
            return;
        m_monitors.clear();
        ::EnumDisplayMonitors(
            nullptr, nullptr,
            [](HMONITOR monitor, HDC, LPRECT bounds, LPARAM context) -> BOOL {
                // An exception must not pass through the system's enumeration code, so running out
                // of memory ends the enumeration with the monitors gathered so far.
                try
                {
                    reinterpret_cast<std::vector<SMonitor>*>(context)->push_back({monitor, *bounds});
                    return TRUE;
                }
                catch (...)
                {
                    return FALSE;
                }
            },
            reinterpret_cast<LPARAM>(&m_monitors));
        // The counter was read before the enumeration, so a change that arrives meanwhile differs
        // from this value and makes the next call read again.
        m_changes = changes;
        m_bRead = true;
    }

    std::vector<SMonitor> m_monitors;
    unsigned m_changes = 0;
    bool m_bRead = false;
};

CMonitorCache& Monitors()
{
    static CMonitorCache cache;
    return cache;
}

// The process's awareness as Windows reported it, -1 until asked (asking opens the process);
// it changes only through SetProcessAwareness.
int g_processAwareness = -1;

int AskProcessDpiAwareness()
{
    const SDpiFunctions& dpi = DpiFunctions();
    if (!dpi.getProcessDpiAwareness)
        return 0;
    CObjectHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, ::GetCurrentProcessId()));
    int awareness = 0;
    // A null process handle asks about the calling process, so a failed OpenProcess still gets an
    // answer. A failed query counts as 0, unaware.
    if (dpi.getProcessDpiAwareness(process.Get() ? process.Get() : nullptr, &awareness) != S_OK)
        return 0;
    return awareness;
}
}

void CDpiScaler::OverridePercent(UINT percent)
{
    g_overridePercent = percent;
}

UINT CDpiScaler::GetOverridePercent()
{
    return g_overridePercent;
}

int GetProcessDpiAwarenessValue()
{
    // Failures are reported as 0, not as a negative value, so they are remembered too and not
    // asked again.
    if (g_processAwareness < 0)
        g_processAwareness = AskProcessDpiAwareness();
    return g_processAwareness;
}

BOOL GetMonitorDpi(UINT* dpiX, UINT* dpiY, int type, HMONITOR monitor)
{
    const SDpiFunctions& dpi = DpiFunctions();
    if (!dpi.getDpiForMonitor || !dpiX || !dpiY)
        return FALSE;
    if (!monitor)
        monitor = Monitors().MonitorAt(kPrimaryPoint);
    return dpi.getDpiForMonitor(monitor, type, dpiX, dpiY) == S_OK;
}

CDpiScaler::CDpiScaler()
{
    Init(nullptr);
    UpdateForPoint(kPrimaryPoint);
}

CDpiScaler::CDpiScaler(HWND window)
{
    Init(window);
    UpdateForWindow(window);
}

void CDpiScaler::Init(HWND window)
{
    // Zero marks both percentages as not yet known; the first successful update then sets
    // m_nFirstPercent, and later ones leave it alone.
    m_nCurrentPercent = 0;
    m_nFirstPercent = 0;
    // An override forces per-monitor awareness because GetScalePercent then uses the current
    // percentage, which is where UpdateForPoint puts the override.
    m_nAwareness = g_overridePercent ? PerMonitorAware : GetAwareness(window);
}

int CDpiScaler::GetAwareness(HWND window) const
{
    // The window's own awareness goes before the process's, as threads of one process can create
    // windows with different awareness. Without a window, or on a Windows that lacks these
    // functions, the process value decides.
    const SDpiFunctions& dpi = DpiFunctions();
    if (window && dpi.getWindowDpiAwarenessContext && dpi.getAwarenessFromDpiAwarenessContext)
        return dpi.getAwarenessFromDpiAwarenessContext(dpi.getWindowDpiAwarenessContext(window));
    switch (GetProcessDpiAwarenessValue())
    {
    case SystemAware: return SystemAware;
    case PerMonitorAware: return PerMonitorAware;
    default: return Unaware;
    }
}

BOOL CDpiScaler::UpdateForWindow(HWND window)
{
    POINT point = kPrimaryPoint;
    RECT bounds;
    // Only a per-monitor aware window is placed by its top left corner; any other, or one whose
    // rectangle can't be read, uses the primary monitor.
    if (window && m_nAwareness == PerMonitorAware && ::GetWindowRect(window, &bounds))
        point = {bounds.left, bounds.top};
    return UpdateForPoint(point);
}

BOOL CDpiScaler::UpdateForPoint(POINT point)
{
    if (g_overridePercent)
    {
        m_nCurrentPercent = g_overridePercent;
        if (m_nFirstPercent == 0)
            m_nFirstPercent = m_nCurrentPercent;
        return TRUE;
    }
    UINT dpiX = 0, dpiY = 0;
    HMONITOR monitor = Monitors().MonitorAt(point);
    // On failure the percentages keep their earlier values.
    if (!monitor || !GetMonitorDpi(&dpiX, &dpiY, 0, monitor))
        return FALSE;
    SetDpi(static_cast<int>(dpiX));
    return TRUE;
}

void CDpiScaler::SetDpi(int dpi)
{
    // 96 DPI is 100 percent, so 120 gives 125 and 144 gives 150.
    m_nCurrentPercent = static_cast<UINT>(::MulDiv(dpi, 100, 96));
    if (m_nFirstPercent == 0)
        m_nFirstPercent = m_nCurrentPercent;
}

int CDpiScaler::GetScalePercent(BOOL roundToHundreds) const
{
    // An unaware window stays at 100, since Windows itself stretches its picture. A system-aware
    // one keeps the first percentage, even if a later update finds another monitor.
    UINT percent = 100;
    if (m_nAwareness == SystemAware)
        percent = m_nFirstPercent;
    else if (m_nAwareness == PerMonitorAware)
        percent = m_nCurrentPercent;
    // Rounds up only from 60 above a hundred: 150 becomes 190 / 100 * 100 = 100, while 160 and 175
    // become 200.
    if (roundToHundreds)
        percent = (percent + 40) / 100 * 100;
    return static_cast<int>(percent);
}

int CDpiScaler::Scale(int value, BOOL roundToHundreds) const
{
    // MulDiv rounds to the nearest whole number: at 125 percent, 5 gives 6 and 6 gives 8.
    return ::MulDiv(value, GetScalePercent(roundToHundreds), 100);
}

void CDpiScaler::ScaleSize(SIZE& size, BOOL roundToHundreds) const
{
    size.cx = Scale(size.cx, roundToHundreds);
    size.cy = Scale(size.cy, roundToHundreds);
}

void CDpiScaler::ScaleSize(POINT& point, BOOL roundToHundreds) const
{
    point.x = Scale(point.x, roundToHundreds);
    point.y = Scale(point.y, roundToHundreds);
}

BOOL CDpiScaler::IsScale150OrMore() const
{
    // Tests the current percentage itself, so neither the awareness nor any rounding plays a part,
    // unlike in GetScalePercent.
    return m_nCurrentPercent >= 150;
}

BOOL CDpiScaler::SetProcessAwareness(int awareness)
{
    const SDpiFunctions& dpi = DpiFunctions();
    if (!dpi.setProcessDpiAwareness || dpi.setProcessDpiAwareness(awareness) != S_OK)
        return FALSE;
    // The remembered value has to be dropped before GetAwareness, which would otherwise return the
    // old one. Only this scaler is brought up to date; others keep the awareness they were built
    // with.
    g_processAwareness = -1;
    m_nAwareness = GetAwareness(nullptr);
    return TRUE;
}
