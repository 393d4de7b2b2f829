// CDpiScaler turns pixel sizes designed for 96 DPI into sizes for the monitor a window is on,
// following the DPI awareness Windows applies to the process or the window. A small value
// object made on the stack wherever a size is needed; it measures once, at construction,
// and again only when UpdateForWindow or UpdateForPoint is called. A system-aware process
// keeps scaling by its first measurement.
// The Windows DPI functions are looked up at run time: without them the awareness is 0 and
// every scale is 100 percent. Nothing fails loudly; a failed measurement keeps the percents.
// User-interface thread only.
#pragma once

#include "framework/base/AfxBase.h"

class CDpiScaler
{
public:
    enum Awareness
    {
        Unaware = 0,
        SystemAware = 1,
        PerMonitorAware = 2,
    };

    CDpiScaler();                      // measured at the screen point (1, 1)
    explicit CDpiScaler(HWND window);  // measured for the window
    ~CDpiScaler() = default;

    // The awareness of the window's DPI context when Windows can tell, else the process's.
    int GetAwareness(HWND window) const;
    BOOL UpdateForWindow(HWND window);
    BOOL UpdateForPoint(POINT point);
    void SetDpi(int dpi);

    // 100 when unaware, the first percent when system aware, the current when per monitor;
    // rounded to whole hundreds ((p + 40) / 100 * 100) on request, for 1x/2x artwork.
    int GetScalePercent(BOOL roundToHundreds) const;
    int Scale(int value, BOOL roundToHundreds) const;
    void ScaleSize(SIZE& size, BOOL roundToHundreds) const;
    void ScaleSize(POINT& point, BOOL roundToHundreds) const;
    // The current measurement (whatever the awareness) is 150 percent or more.
    BOOL IsScale150OrMore() const;
    bool IsHighDpi() const { return IsScale150OrMore() != FALSE; }

    // Declares the process's DPI awareness (start-up passes SystemAware before any window
    // exists); FALSE when Windows lacks the call or refuses.
    BOOL SetProcessAwareness(int awareness);

    // For tests and pictures of other display scales (Wine always reports 96 DPI): while a
    // percent is set, every scaler made afterwards measures that percent, as a process that
    // is per-monitor aware on such a monitor would; 0 measures the real display again.
    static void OverridePercent(UINT percent);
    static UINT GetOverridePercent();

protected:
    void Init(HWND window);

    UINT m_nCurrentPercent = 0;  // MulDiv(dpi, 100, 96) of the last measurement
    UINT m_nFirstPercent = 0;    // of the first successful measurement
    int m_nAwareness = Unaware;
};

// GetProcessDpiAwareness of this process; 0 when Windows lacks it.
int GetProcessDpiAwarenessValue();
// GetDpiForMonitor (a null monitor: the one nearest the point (1, 1)); FALSE when Windows
// lacks it or it fails.
BOOL GetMonitorDpi(UINT* dpiX, UINT* dpiY, int type, HMONITOR monitor);
