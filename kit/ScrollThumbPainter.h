// Draws the inside of a window's own scroll bar (WS_VSCROLL / WS_HSCROLL) after only its
// thumb changed, in place or in size, with the bar's visual style: the two tracks and the
// thumb with its gripper, drawn off screen and put on the bar in one copy. The arrows and the
// bar's size stay as the system drew them. The system draws the same parts, but under Wine
// each of its redraws of a bar costs several milliseconds (mostly its arrows), which a view
// pays on every keystroke that scrolls it or lengthens its longest line.
//
// The caller gives the bar its new figures without redrawing it (SetScrollInfo(..., FALSE))
// and asks PaintMovedThumb with the bar's look before and after, or lets SetBarInfo do both.
// Where the painter cannot draw exactly what the system would (styles off, a bar that is
// pressed, hot, disabled or under the mouse, a mirrored window, anything beyond the thumb
// changed), it draws nothing and returns false: the system then redraws the bar.
//
// One painter per window; it keeps the bar's theme and an off-screen bitmap between calls.
// Reset() drops them (the theme changed; the window goes). User-interface thread only.
#pragma once

#include "framework/base/Handle.h"

#include <windows.h>
#include <uxtheme.h>

class CScrollThumbPainter
{
public:
    CScrollThumbPainter() = default;
    ~CScrollThumbPainter();
    CScrollThumbPainter(const CScrollThumbPainter&) = delete;
    CScrollThumbPainter& operator=(const CScrollThumbPainter&) = delete;

    // Gives a window's own bar (SB_VERT or SB_HORZ) new figures and draws only what changed:
    // nothing when the bar looks as it did (in a long document one line more moves the thumb
    // by less than a pixel), the inside alone when only the thumb changed, else the system
    // redraws the bar.
    void SetBarInfo(HWND hWnd, int bar, const SCROLLINFO& info);
    // bar is SB_VERT or SB_HORZ; before and after are GetScrollBarInfo's answers.
    [[nodiscard]] bool PaintMovedThumb(HWND hWnd, int bar, const SCROLLBARINFO& before, const SCROLLBARINFO& after);
    void Reset();

private:
    bool EnsureBitmap(HDC screen, int width, int height);

    HTHEME m_theme = nullptr;
    HWND m_themeWindow = nullptr;
    CGdiHandle m_bitmap; // 32-bit DIB section, at least m_size
    SIZE m_size{0, 0};
};
