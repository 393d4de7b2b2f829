/*
 * Finds the screen point of a notification area icon by asking the shell, by reading the tray
 * toolbar's buttons out of the shell's process, or by showing a marker icon and scanning the tray
 * for its black pixels. GetIconRect chooses and combines these ways by method number and needs
 * StartTracking first. The scan's result is cached for a time that depends on the precision. A
 * scan leaves the marker in the tray, so the caller puts its own icon back with RestoreIcon. The
 * constructor fills replaceable functions for the shell, the clock and the screen pixels.
 */
#include "htmltext/TrayIconPosition.h"

#include "framework/base/AfxBase.h"
#include "framework/base/Handle.h"
#include "framework/gdi/Gdi.h"

#include <shellapi.h>

#include <commctrl.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
const UINT kMarkerIcon = 8011;
// The version-3 size of NOTIFYICONDATAW, which every shell since 2000 understands.
const DWORD kNotifyIconDataSize = 968;
// Seconds a scanned point stays valid, for precision 1, 2 and 3.
const int kMaxAge[3] = {60, 30, 10};

// The first descendant of parent (in enumeration order) of exactly that class.
HWND FindDescendant(HWND parent, const wchar_t* className)
{
    // A lambda passed as a Windows callback cannot capture, so the class name and the result
    // travel through the LPARAM. EnumChildWindows visits grandchildren by itself, so no recursion
    // is needed.
    struct Search
    {
        const wchar_t* className;
        HWND found;
    } search = {className, nullptr};
    ::EnumChildWindows(
        parent,
        [](HWND child, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            wchar_t name[64] = {};
            ::GetClassNameW(child, name, 64);
            if (std::wcscmp(name, s->className) != 0)
                return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Memory in another process, released with it.
class CRemoteMemory
{
public:
    // The process handle is borrowed and must outlive this object. Get answers null when the
    // allocation failed.
    CRemoteMemory(HANDLE process, SIZE_T size)
        : m_process(process), m_p(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE))
    {
    }
    ~CRemoteMemory()
    {
        if (m_p)
            ::VirtualFreeEx(m_process, m_p, 0, MEM_RELEASE);
    }
    // A copy would release the same remote block twice.
    CRemoteMemory(const CRemoteMemory&) = delete;
    CRemoteMemory& operator=(const CRemoteMemory&) = delete;
    void* Get() const { return m_p; }

private:
    HANDLE m_process;
    void* m_p;
};

// A partial read counts as a failure.
bool ReadRemote(HANDLE process, const void* address, void* buffer, SIZE_T size)
{
    SIZE_T read = 0;
    return ::ReadProcessMemory(process, address, buffer, size, &read) && read == size;
}

// Ignores the two lowest bits of each channel, so RGB(3, 3, 3) still counts as black and RGB(4, 0,
// 0) does not. CLR_INVALID, from a pixel that could not be read, is not black.
bool IsBlack(COLORREF colour)
{
    return (colour & 0xFCFCFC) == 0;
}
}

CTrayIconPosition::CTrayIconPosition()
{
    findTrayWindow = [] { return ::FindWindowW(L"Shell_TrayWnd", nullptr); };
    readScreenPixel = [](int x, int y) {
        const CClientDCHandle screen(nullptr);
        return screen.Get() ? ::GetPixel(screen.Get(), x, y) : CLR_INVALID;
    };
    clock = [] { return std::time(nullptr); };
    notifyIcon = [](DWORD message, NOTIFYICONDATAW& data) { return ::Shell_NotifyIconW(message, &data); };
    shellIconRect = [](HWND window, UINT id, RECT& rect) {
        using GetRectFn = HRESULT(WINAPI*)(const NOTIFYICONIDENTIFIER*, RECT*);
        // Looked up at run time because older Windows versions lack this function, and a direct
        // import would keep the program from starting there.
        HMODULE shell = ::GetModuleHandleW(L"shell32.dll");
        auto getRect = shell ? reinterpret_cast<GetRectFn>(
                                   reinterpret_cast<void*>(::GetProcAddress(shell, "Shell_NotifyIconGetRect")))
                             : nullptr;
        if (!getRect)
            return false;
        NOTIFYICONIDENTIFIER identifier = {sizeof(identifier)};
        identifier.hWnd = window;
        identifier.uID = id;
        // An empty rectangle counts as not found even when the call succeeds, so that the other
        // ways get their turn.
        return getRect(&identifier, &rect) == S_OK && rect.right > rect.left && rect.bottom > rect.top;
    };
    OSVERSIONINFOW version = {sizeof(version)};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (::GetVersionExW(&version))
        m_ntFamilyAbove4 = version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion > 4;
#pragma GCC diagnostic pop
}

void CTrayIconPosition::StartTracking(HWND window, UINT iconId)
{
    m_window = window;
    m_iconId = static_cast<int>(iconId);
}

// Only NIF_ICON is set, so the icon's tip text and callback message stay as they are.
BOOL CTrayIconPosition::RestoreIcon(HICON icon)
{
    NOTIFYICONDATAW data = {};
    data.cbSize = kNotifyIconDataSize;
    data.hWnd = m_window;
    data.uID = static_cast<UINT>(m_iconId);
    data.uFlags = NIF_ICON;
    data.hIcon = icon;
    return notifyIcon(NIM_MODIFY, data);
}

// Answers 1 when the icon's point was found, 0 when not, and -1 when no icon is tracked. After 0
// the point may still hold a guess inside the tray area; an unknown method leaves it untouched.
int CTrayIconPosition::GetIconRect(POINT& point, int method, int precision)
{
    if (!m_window || m_iconId == -1)
        return -1;
    // Writes out even on failure: FindIconInToolbar then leaves the tray area's rectangle, so the
    // point lies near that area's top left corner.
    auto toolbarPoint = [&](POINT& out) {
        RECT rect = {};
        const bool found = FindIconInToolbar(rect);
        out = {rect.left + 4, rect.top + 6};
        return found;
    };
    switch (method)
    {
    case 0:
        if (ShellLookup(point))
            return 1;
        {
            POINT found = {};
            if (toolbarPoint(found))
            {
                point = found;
                return 1;
            }
        }
        return CachedPixelScan(point, precision);
    case 1:
        if (CachedPixelScan(point, precision) == 1)
            return 1;
        return toolbarPoint(point) ? 1 : 0;
    case 2:
        if (ShellLookup(point))
            return 1;
        return toolbarPoint(point) ? 1 : 0;
    case 3:
        return CachedPixelScan(point, precision);
    default:
        return 0;
    }
}

// Gives a point just inside the icon, 4 right and 6 down from its corner: a rectangle at (1800,
// 1050) gives (1804, 1056). On failure the point is unchanged.
bool CTrayIconPosition::ShellLookup(POINT& point) const
{
    RECT rect = {};
    if (!shellIconRect || !shellIconRect(m_window, static_cast<UINT>(m_iconId), rect))
        return false;
    point = {rect.left + 4, rect.top + 6};
    return true;
}

// Searches in two steps because the taskbar can hold other toolbars outside the notification area.
// Without a toolbar it answers the notification window itself, so a caller that needs a toolbar
// must check the class.
HWND CTrayIconPosition::FindNotificationWindow() const
{
    HWND tray = findTrayWindow ? findTrayWindow() : nullptr;
    if (!tray)
        return nullptr;
    HWND notify = FindDescendant(tray, L"TrayNotifyWnd");
    if (!notify)
        return nullptr;
    HWND toolbar = FindDescendant(notify, L"ToolbarWindow32");
    return toolbar ? toolbar : notify;
}

RECT CTrayIconPosition::GetTrayAreaRect() const
{
    RECT rect = {};
    if (HWND window = FindNotificationWindow())
    {
        ::GetWindowRect(window, &rect);
        return rect;
    }
    // Without a tray window the bottom right corner of the primary screen is assumed: (1880, 1060)
    // to (1920, 1080) on a 1920 x 1080 screen.
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    return {width - 40, height - 20, width, height};
}

// The toolbar writes its answers through a pointer valid in its own process, so the buffer is
// allocated there and read back. The rectangle starts as the tray area and keeps that value on
// every failure.
bool CTrayIconPosition::FindIconInToolbar(RECT& rect) const
{
    rect = GetTrayAreaRect();
    HWND toolbar = FindNotificationWindow();
    wchar_t name[64] = {};
    if (!toolbar || !::GetClassNameW(toolbar, name, 64) || std::wcscmp(name, L"ToolbarWindow32") != 0)
        return false;
    DWORD processId = 0;
    ::GetWindowThreadProcessId(toolbar, &processId);
    if (processId == 0)
        return false;
    // Memory access and queries only: the shell's process is not ours to control.
    CObjectHandle process(::OpenProcess(
        PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION, FALSE, processId));
    if (!process)
        return false;
    const LRESULT count = ::SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0);
    // Room for one 64-bit TBBUTTON; the smaller RECT reuses it later. Declared after the process
    // handle, so it is released while that handle is still open.
    CRemoteMemory remote(process.Get(), 32);
    if (!remote.Get() || count <= 0)
        return false;

    for (LRESULT index = 0; index < count; ++index)
    {
        ::SendMessageW(toolbar, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote.Get()));
        uint8_t button[32] = {};
        if (!ReadRemote(process.Get(), remote.Get(), button, sizeof(button)))
            continue;
        // The button's dwData lies at offset 16 and is an address in the shell's process. The
        // record there is matched by its first two 32-bit values, window and icon id.
        uint64_t data = 0;
        std::memcpy(&data, button + 16, sizeof(data));
        uint32_t record[2] = {};
        if (!ReadRemote(process.Get(), reinterpret_cast<const void*>(static_cast<uintptr_t>(data)), record,
                        sizeof(record)))
            continue;
        // Comparing 32 bits is enough for the window, since 64-bit Windows uses only the low 32
        // bits of a handle.
        if (record[0] != static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_window)) ||
            record[1] != static_cast<uint32_t>(m_iconId))
            continue;
        // The first match decides, hidden or not.
        if (button[8] & TBSTATE_HIDDEN)
            return false;
        ::SendMessageW(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote.Get()));
        // Arrives in the toolbar's client coordinates and is mapped to the screen as two points.
        RECT item = {};
        if (!ReadRemote(process.Get(), remote.Get(), &item, sizeof(item)))
            return false;
        ::MapWindowPoints(toolbar, nullptr, reinterpret_cast<POINT*>(&item), 2);
        rect = item;
        return true;
    }
    return false;
}

// Looks for nine columns in a row that are black at y - 2, y and y + 2, going up from the bottom,
// so thin dark lines do not match.
bool CTrayIconPosition::ScanForBlackIcon(const RECT& area, POINT& point) const
{
    // Starting 3 above the bottom keeps y + 2 on the area's last row.
    for (int y = area.bottom - 3; y > area.top; --y)
    {
        int run = 0;
        for (int x = area.left; x < area.right; ++x)
        {
            if (IsBlack(readScreenPixel(x, y)) && IsBlack(readScreenPixel(x, y - 2)) &&
                IsBlack(readScreenPixel(x, y + 2)))
            {
                // A run from x = 100 reaches nine at 108; with y = 50 the point becomes (107, 44).
                if (++run > 8)
                {
                    point = {x - 1, y - 6};
                    return true;
                }
            }
            else
                run = 0;
        }
    }
    return false;
}

// Answers 1 with a scanned or cached point, or 0 with a fallback point in the tray area.
int CTrayIconPosition::CachedPixelScan(POINT& point, int precision)
{
    // An unknown precision counts as the default one: it would never scan, yet report a point.
    if (precision < 1 || precision > 3)
        precision = 3;
    const time_t now = clock();
    // The absolute value makes a clock that was set back by more than the limit cause a new scan,
    // instead of keeping the old point until time catches up.
    const long long age = std::llabs(static_cast<long long>(now - m_lastScanTime));
    if (age > kMaxAge[precision - 1])
    {
        m_trayRect = GetTrayAreaRect();
        const RECT& tray = m_trayRect;
        POINT fallback = {(tray.left + tray.right) / 2, (tray.top + tray.bottom) / 2};
        if (m_ntFamilyAbove4)
            fallback.x = tray.left + 6;
        // Without a notification window there is nothing to scan: any black in the guessed
        // corner would be taken for the icon.
        if (!FindNotificationWindow())
        {
            point = fallback;
            return 0;
        }
        NOTIFYICONDATAW data = {};
        data.cbSize = kNotifyIconDataSize;
        data.hWnd = m_window;
        data.uID = static_cast<UINT>(m_iconId);
        data.uFlags = NIF_ICON;
        // LR_SHARED leaves the icon to the system, so it must not be destroyed here.
        data.hIcon = static_cast<HICON>(::LoadImageW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(kMarkerIcon), IMAGE_ICON,
                                                     32, 32, LR_SHARED));
        notifyIcon(NIM_MODIFY, data);
        POINT found = {};
        if (!ScanForBlackIcon(tray, found))
        {
            point = fallback;
            return 0;
        }
        // Stored only after a successful scan, so a failed one is tried again on the next call.
        m_lastScanTime = now;
        m_cachedPoint = found;
    }
    point = m_cachedPoint;
    return 1;
}
