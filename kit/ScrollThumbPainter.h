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
// Drawing a styled part costs about a tenth of a millisecond under Wine, so the painter keeps
// what it drew for each bar: the thumb of the last size, and each track drawn along the whole
// inside, which it copies from while a track of any length looks like that part of the whole
// one (it checks this once per bar size; a track image that does not draw so is drawn anew
// each time).
//
// One painter per window; it keeps the bar's theme and its bitmaps between calls. Reset()
// drops them (the theme changed; the window goes). User-interface thread only.
#pragma once

#include "framework/base/Handle.h"
#include "framework/gdi/Gdi.h"

#include <windows.h>
#include <uxtheme.h>

#include <cstdint>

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
    // A 32-bit top-down DIB section and a memory DC it stays selected into.
    struct SSurface
    {
        CGdiHandle bitmap; // destroyed after the DC
        CDC dc;
        std::uint32_t* bits = nullptr;
        SIZE size{0, 0};

        // At least this size; what it held is kept only when it was large enough.
        bool Ensure(int width, int height);
        void Release();
    };
    // What the painter keeps of one bar at one size (thickness across, inside between the arrows).
    struct SBarPieces
    {
        int thickness = 0;
        int inside = 0;
        bool tracksChecked = false;
        bool tracksCopyable = false; // any stretch of a track looks like that stretch of the whole one
        SSurface upper;              // the tracks along the whole inside
        SSurface lower;
        int thumbLength = 0;
        SSurface thumb; // the thumb of thumbLength with its gripper

        void Clear(int newThickness, int newInside); // nothing kept, for a bar of this size
    };

    bool DrawPart(HDC dc, int part, const RECT& rect) const;
    bool DrawThumb(HDC dc, bool vertical, const RECT& rect) const;
    bool CheckTracks(SBarPieces& pieces, bool vertical);
    bool ComposeInside(SBarPieces& pieces, bool vertical, int thumbStart, int thumbEnd);

    HTHEME m_theme = nullptr;
    HWND m_themeWindow = nullptr;
    SBarPieces m_bars[2]; // SB_HORZ, SB_VERT
    SSurface m_inside;    // the inside as it goes onto the bar
};
