/*
 * Checks stored window rectangles and brings them back within reach of the mouse.
 * XTPFitRectToWorkArea first shrinks a rectangle to the nearest work area, then leaves it in place
 * if enough of it shows on a monitor, and otherwise shifts it into that work area.
 */
#include "kit/ScreenFit.h"

#include <algorithm>

namespace
{
// Enough of a window to take hold of it: its caption's start or the whole of a small one.
const int kMinVisibleWidth = 50;
const int kMinVisibleHeight = 30;
}

BOOL XTPIsStoredRectValid(const RECT& rc, int minSize)
{
    for (const LONG edge : {rc.left, rc.top, rc.right, rc.bottom})
        if (edge < -kXTPMaxStoredCoordinate || edge > kXTPMaxStoredCoordinate)
            return FALSE;
    return rc.left < rc.right && rc.top < rc.bottom && rc.right - rc.left >= minSize && rc.bottom - rc.top >= minSize;
}

CRect XTPWorkAreaOf(const CRect& rc)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    HMONITOR monitor = ::MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST);
    if (!monitor || !::GetMonitorInfoW(monitor, &info))
    {
        // The full screen size stands if the work area cannot be read.
        RECT work{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        return CRect(work);
    }
    return CRect(info.rcWork);
}

BOOL XTPFitRectToWorkArea(CRect& rc)
{
    CRect normal = rc;
    normal.NormalizeRect();
    const CRect work = XTPWorkAreaOf(normal);
    if (work.IsRectEmpty())
        return FALSE;
    BOOL changed = normal != rc;
    if (normal.Width() > work.Width())
    {
        normal.right = normal.left + work.Width();
        changed = TRUE;
    }
    if (normal.Height() > work.Height())
    {
        normal.bottom = normal.top + work.Height();
        changed = TRUE;
    }
    // On some monitor with enough of itself to be grabbed: it stays where it is.
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    HMONITOR monitor = ::MonitorFromRect(&normal, MONITOR_DEFAULTTONULL);
    if (monitor && ::GetMonitorInfoW(monitor, &info))
    {
        CRect seen;
        seen.IntersectRect(&normal, &info.rcMonitor);
        // A window smaller than the minimum must show whole. Its top may not lie above the
        // monitor, where the caption would be out of reach.
        if (seen.Width() >= std::min(normal.Width(), kMinVisibleWidth) &&
            seen.Height() >= std::min(normal.Height(), kMinVisibleHeight) && normal.top >= info.rcMonitor.top)
        {
            rc = normal;
            return changed;
        }
    }
    // With a work area from 0 to 1920, a window from 1900 to 2300 shows 20 pixels, so dx is -380
    // and it lands at 1520 to 1920. Left and top are checked last and count the pending shift.
    int dx = 0, dy = 0;
    if (normal.right > work.right)
        dx = work.right - normal.right;
    if (normal.left + dx < work.left)
        dx = work.left - normal.left;
    if (normal.bottom > work.bottom)
        dy = work.bottom - normal.bottom;
    if (normal.top + dy < work.top)
        dy = work.top - normal.top;
    normal.OffsetRect(dx, dy);
    rc = normal;
    return TRUE;
}
