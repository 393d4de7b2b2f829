// CTrayIconPosition: finds where on the screen the program's own notification-area icon is, so
// that a balloon can point at it. Three ways, in order of trust: the shell's own answer
// (Shell_NotifyIconGetRect), the button rectangles of the shell's notification toolbar read out
// of the shell's process (opened for memory access and queries only), and a pixel scan of the
// notification area after the icon was replaced by a black one (icon 8011), cached for 10, 30
// or 60 seconds by precision. A caller that may have caused a scan puts its icon back with
// RestoreIcon at once.
//
// Where there is no notification window at all (no toolbar and no "TrayNotifyWnd"), nothing is
// scanned: the result is 0 with a point by the primary screen's bottom-right corner.
//
// The tray-window lookup, the screen reader, the clock and the icon change are replaceable, so
// that tests run the lookups on windows and pictures of their own. User-interface thread.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <ctime>
#include <functional>

class CTrayIconPosition
{
public:
    CTrayIconPosition();
    virtual ~CTrayIconPosition() = default;

    void StartTracking(HWND window, UINT iconId);
    // 1 found (point on the icon), 0 not found (point a fallback), -1 without a tracked icon
    // (point untouched). Methods: 0 shell and toolbar, then the scan; 1 the scan, then the
    // toolbar; 2 shell and toolbar only; 3 the scan only; others 0 with nothing written.
    // Precision 1-3 (0 or any other: 3) chooses the scan cache's age: 60, 30 or 10 seconds.
    int GetIconRect(POINT& point, int method, int precision);
    // Puts the icon back as the tracked icon (NIM_MODIFY, NIF_ICON).
    BOOL RestoreIcon(HICON icon);

    // --- seams
    // The shell's tray window ("Shell_TrayWnd"); null when there is none.
    std::function<HWND()> findTrayWindow;
    // The screen's pixel at a point.
    std::function<COLORREF(int x, int y)> readScreenPixel;
    // Now, in seconds.
    std::function<time_t()> clock;
    // Shell_NotifyIconW.
    std::function<BOOL(DWORD message, NOTIFYICONDATAW& data)> notifyIcon;
    // Shell_NotifyIconGetRect; false when the shell cannot tell.
    std::function<bool(HWND window, UINT id, RECT& rect)> shellIconRect;

    // --- parts, public for tests
    // The toolbar of the notification area, or "TrayNotifyWnd" without one, or null.
    HWND FindNotificationWindow() const;
    // The area's screen rectangle: that window's, else the primary screen's bottom-right 40 x 20.
    RECT GetTrayAreaRect() const;
    // The tracked icon's button rectangle on the screen; false (rect = the tray area) when not
    // found or hidden.
    bool FindIconInToolbar(RECT& rect) const;
    // The scan of the area for a black 32 x 32 square; false when there is none.
    bool ScanForBlackIcon(const RECT& area, POINT& point) const;

private:
    int CachedPixelScan(POINT& point, int precision);
    bool ShellLookup(POINT& point) const;

    HWND m_window = nullptr;
    int m_iconId = -1;
    RECT m_trayRect = {};
    time_t m_lastScanTime = 0;
    POINT m_cachedPoint = {};
    bool m_ntFamilyAbove4 = true;
};
