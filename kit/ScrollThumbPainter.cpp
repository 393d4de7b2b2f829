/*
 * Moves a scroll bar's thumb by painting the bar's inside in memory and copying it to the window
 * in one step, leaving to the system whatever it cannot match. SetBarInfo compares the bar before
 * and after the change; PaintMovedThumb decides whether painting is possible, and ComposeInside
 * builds the picture from cached tracks and thumb. The caches in m_bars hold one set per
 * direction, valid for one bar size and for the theme opened for m_themeWindow. A false from any
 * step ends in a redraw by the system.
 */
#include "kit/ScrollThumbPainter.h"

#include "kit/ThemeApi.h"

#include "framework/gdi/Gdi.h"

#include <vssym32.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
// States the painter cannot draw: the system's own look for them differs from the normal one.
constexpr DWORD kBusyStates = STATE_SYSTEM_PRESSED | STATE_SYSTEM_HOTTRACKED;
// Tested on the bar's own state, rgstate[0]: a bar that is hidden or disabled has no thumb to
// move.
constexpr DWORD kHiddenStates = STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_UNAVAILABLE;

bool SameLook(const SCROLLBARINFO& a, const SCROLLBARINFO& b)
{
    return ::EqualRect(&a.rcScrollBar, &b.rcScrollBar) && a.dxyLineButton == b.dxyLineButton &&
           a.xyThumbTop == b.xyThumbTop && a.xyThumbBottom == b.xyThumbBottom &&
           std::equal(std::begin(a.rgstate), std::end(a.rgstate), std::begin(b.rgstate));
}

// Only the thumb differs, in place or size; the bar is shown, enabled, idle and has a thumb.
bool OnlyTheThumbChanged(const SCROLLBARINFO& before, const SCROLLBARINFO& after)
{
    if (!::EqualRect(&before.rcScrollBar, &after.rcScrollBar) || after.xyThumbBottom <= after.xyThumbTop ||
        (after.rgstate[0] & kHiddenStates))
        return false;
    // The page areas (1-based 2 and 4) may empty or fill as the thumb reaches an end; the bar
    // and its arrows must be as they were.
    for (int i : {0, 1, 3, 5})
        if (before.rgstate[i] != after.rgstate[i])
            return false;
    return std::none_of(std::begin(after.rgstate), std::end(after.rgstate),
                        [](DWORD state) { return (state & kBusyStates) != 0; });
}

// For a horizontal bar the upper track is the part left of the thumb.
int UpperTrack(bool vertical)
{
    return vertical ? SBP_UPPERTRACKVERT : SBP_UPPERTRACKHORZ;
}

int LowerTrack(bool vertical)
{
    return vertical ? SBP_LOWERTRACKVERT : SBP_LOWERTRACKHORZ;
}

// The pixels of rect in two 32-bit surfaces' bits, each with its own row length.
bool SamePixels(const std::uint32_t* a, int aWidth, const std::uint32_t* b, int bWidth, const RECT& rect)
{
    const size_t bytes = static_cast<size_t>(rect.right - rect.left) * sizeof(std::uint32_t);
    // Row y starts at y times the surface's width, which may be more than the rectangle's. This
    // works because 32-bit rows have no padding and the surfaces are stored top row first.
    for (int y = rect.top; y < rect.bottom; ++y)
        if (std::memcmp(a + static_cast<size_t>(y) * aWidth + rect.left, b + static_cast<size_t>(y) * bWidth + rect.left,
                        bytes) != 0)
            return false;
    return true;
}
}

CScrollThumbPainter::~CScrollThumbPainter()
{
    Reset();
}

void CScrollThumbPainter::Reset()
{
    // The cached pieces were drawn with this theme, so they are dropped together with it.
    if (m_theme)
        ThemeFunctions().close(m_theme);
    m_theme = nullptr;
    m_themeWindow = nullptr;
    for (SBarPieces& pieces : m_bars)
        pieces.Clear(0, 0);
    m_inside.Release();
}

bool CScrollThumbPainter::SSurface::Ensure(int width, int height)
{
    // Surfaces grow but do not shrink: one of 17 by 300 serves a request for 17 by 200, and a
    // request for 20 by 100 makes it 20 by 300. Callers must therefore use size.cx as the row
    // length, not the width they asked for.
    if (bitmap && size.cx >= width && size.cy >= height)
        return true;
    if (!dc.m_hDC && !dc.CreateCompatibleDC(nullptr))
        return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = std::max<LONG>(width, size.cx);
    // A negative height puts the top row first in memory, as SamePixels expects.
    info.bmiHeader.biHeight = -std::max<LONG>(height, size.cy);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    CGdiHandle made(::CreateDIBSection(dc.m_hDC, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!made)
        return false;
    // The old bitmap leaves the DC as the new one goes in, and can then be deleted.
    ::SelectObject(dc.m_hDC, made.Get());
    bitmap = std::move(made);
    bits = static_cast<std::uint32_t*>(pixels);
    size = SIZE{info.bmiHeader.biWidth, -info.bmiHeader.biHeight};
    return true;
}

void CScrollThumbPainter::SSurface::Release()
{
    // The DC goes first, because a bitmap cannot be deleted while it is selected into one.
    dc.DeleteDC();
    bitmap.Reset();
    bits = nullptr;
    size = SIZE{0, 0};
}

void CScrollThumbPainter::SBarPieces::Clear(int newThickness, int newInside)
{
    // Reset passes zeros, which no paintable bar has, so the next paint sees a new size and starts
    // afresh.
    thickness = newThickness;
    inside = newInside;
    tracksChecked = false;
    tracksCopyable = false;
    upper.Release();
    lower.Release();
    thumbLength = 0;
    thumb.Release();
}

void CScrollThumbPainter::SetBarInfo(HWND hWnd, int bar, const SCROLLINFO& info)
{
    const LONG object = bar == SB_VERT ? OBJID_VSCROLL : OBJID_HSCROLL;
    // The new values are set without drawing, then the two states are compared. If the look is the
    // same, for instance because the position moved by less than a pixel of thumb, nothing is
    // drawn. If either state is unknown or the painter declines, the same values are set again
    // with redrawing on.
    SCROLLBARINFO before{};
    before.cbSize = sizeof(before);
    const BOOL known = ::GetScrollBarInfo(hWnd, object, &before);
    ::SetScrollInfo(hWnd, bar, &info, FALSE);
    SCROLLBARINFO after{};
    after.cbSize = sizeof(after);
    if (!known || !::GetScrollBarInfo(hWnd, object, &after))
        ::SetScrollInfo(hWnd, bar, &info, TRUE);
    else if (!SameLook(before, after) && !PaintMovedThumb(hWnd, bar, before, after))
        ::SetScrollInfo(hWnd, bar, &info, TRUE);
}

bool CScrollThumbPainter::DrawPart(HDC dc, int part, const RECT& rect) const
{
    return SUCCEEDED(ThemeFunctions().drawBackground(m_theme, dc, part, SCRBS_NORMAL, &rect, nullptr));
}

bool CScrollThumbPainter::DrawThumb(HDC dc, bool vertical, const RECT& rect) const
{
    if (!DrawPart(dc, vertical ? SBP_THUMBBTNVERT : SBP_THUMBBTNHORZ, rect))
        return false;
    SIZE gripper{};
    const int gripperPart = vertical ? SBP_GRIPPERVERT : SBP_GRIPPERHORZ;
    const int length = vertical ? rect.bottom - rect.top : rect.right - rect.left;
    // The gripper is drawn only on a thumb long enough to hold it; failing to get its size leaves
    // the thumb plain and is no error.
    if (SUCCEEDED(ThemeFunctions().partSize(m_theme, dc, gripperPart, SCRBS_NORMAL, nullptr, TS_DRAW, &gripper)) &&
        length >= (vertical ? gripper.cy : gripper.cx))
        return DrawPart(dc, gripperPart, rect);
    return true;
}

bool CScrollThumbPainter::CheckTracks(SBarPieces& pieces, bool vertical)
{
    const int inside = pieces.inside;
    const int thickness = pieces.thickness;
    auto across = [&](int from, int to) {
        return vertical ? RECT{0, from, thickness, to} : RECT{from, 0, to, thickness};
    };
    const int width = vertical ? thickness : inside;
    const int height = vertical ? inside : thickness;
    // Marked before anything can fail, so the test runs once per bar size. After a failure
    // tracksCopyable stays false and ComposeInside draws the tracks from the theme each time.
    pieces.tracksChecked = true;
    pieces.tracksCopyable = false;
    if (!pieces.upper.Ensure(width, height) || !pieces.lower.Ensure(width, height) || !m_inside.Ensure(width, height) ||
        !DrawPart(pieces.upper.dc.m_hDC, UpperTrack(vertical), across(0, inside)) ||
        !DrawPart(pieces.lower.dc.m_hDC, LowerTrack(vertical), across(0, inside)))
        return false;
    // The upper track ends at the thumb and the lower one starts there. Drawn shorter, from
    // the same end, each must give the pixels of the whole one there: true of a plain or tiled
    // track, not of one stretched with ends of its own.
    ::GdiFlush();
    // For an inside of 200 the cuts are 80, 199 and 1: an ordinary split and both extremes. Cuts
    // that would leave one side empty are skipped. GDI must be flushed before the pixels are read
    // directly, or drawing may still be pending.
    for (int cut : {inside * 2 / 5, inside - 1, 1})
    {
        if (cut <= 0 || cut >= inside)
            continue;
        const RECT upper = across(0, cut);
        const RECT lower = across(cut, inside);
        if (!DrawPart(m_inside.dc.m_hDC, UpperTrack(vertical), upper) ||
            !DrawPart(m_inside.dc.m_hDC, LowerTrack(vertical), lower))
            return false;
        ::GdiFlush();
        if (!SamePixels(m_inside.bits, m_inside.size.cx, pieces.upper.bits, pieces.upper.size.cx, upper) ||
            !SamePixels(m_inside.bits, m_inside.size.cx, pieces.lower.bits, pieces.lower.size.cx, lower))
            return false;
    }
    pieces.tracksCopyable = true;
    return true;
}

bool CScrollThumbPainter::ComposeInside(SBarPieces& pieces, bool vertical, int thumbStart, int thumbEnd)
{
    const int inside = pieces.inside;
    const int thickness = pieces.thickness;
    auto across = [&](int from, int to) {
        return vertical ? RECT{0, from, thickness, to} : RECT{from, 0, to, thickness};
    };
    // Has to come before any composing, since the test uses m_inside as its scratch surface.
    if (!pieces.tracksChecked)
        CheckTracks(pieces, vertical);
    if (!m_inside.Ensure(vertical ? thickness : inside, vertical ? inside : thickness))
        return false;
    const HDC dc = m_inside.dc.m_hDC;
    // The offset is the place along the bar where the source begins. Tracks are stored at full
    // length and use 0; a thumb at 40 to 70 uses 40, so it is read from 0 to 30.
    auto copy = [&](const SSurface& from, const RECT& to, int fromOffset) {
        return ::BitBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, from.dc.m_hDC,
                        vertical ? 0 : to.left - fromOffset, vertical ? to.top - fromOffset : 0, SRCCOPY) != FALSE;
    };

    // Along the bar from its first page area to its last, as the system lays the parts out.
    const RECT upper = across(0, thumbStart);
    const RECT lower = across(thumbEnd, inside);
    bool drawn = true;
    if (thumbStart > 0)
        drawn &= pieces.tracksCopyable ? copy(pieces.upper, upper, 0) : DrawPart(dc, UpperTrack(vertical), upper);
    if (thumbEnd < inside)
        drawn &= pieces.tracksCopyable ? copy(pieces.lower, lower, 0) : DrawPart(dc, LowerTrack(vertical), lower);
    const int length = thumbEnd - thumbStart;
    // Scrolling mostly changes the position and not the length, so the drawn thumb can be reused.
    // The length is zeroed until drawing has succeeded, so a failed attempt is not taken for a
    // valid thumb; a real length is above 0.
    if (pieces.thumbLength != length)
    {
        pieces.thumbLength = 0;
        if (!pieces.thumb.Ensure(vertical ? thickness : length, vertical ? length : thickness) ||
            !DrawThumb(pieces.thumb.dc.m_hDC, vertical, across(0, length)))
            return false;
        pieces.thumbLength = length;
    }
    drawn &= copy(pieces.thumb, across(thumbStart, thumbEnd), thumbStart);
    return drawn;
}

bool CScrollThumbPainter::PaintMovedThumb(HWND hWnd, int bar, const SCROLLBARINFO& before, const SCROLLBARINFO& after)
{
    // The window is touched only by the final copy, so a false from an earlier return leaves the
    // bar for SetBarInfo to have redrawn.
    const SThemeFunctions& ux = ThemeFunctions();
    if ((bar != SB_VERT && bar != SB_HORZ) || !ux.NonClientStyled() || !OnlyTheThumbChanged(before, after) ||
        !::IsWindowVisible(hWnd) || (::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL))
        return false;
    // Under the mouse the system shows the bar hot: left to it.
    POINT cursor{};
    if (!::GetCursorPos(&cursor) || ::PtInRect(&after.rcScrollBar, cursor))
        return false;
    // The theme is opened for one window at a time; another window starts with empty caches.
    if (!m_theme || m_themeWindow != hWnd)
    {
        Reset();
        m_theme = ux.open(hWnd, L"SCROLLBAR");
        m_themeWindow = hWnd;
        if (!m_theme)
            return false;
    }

    const bool vertical = bar == SB_VERT;
    const RECT& barRect = after.rcScrollBar;
    const int length = vertical ? barRect.bottom - barRect.top : barRect.right - barRect.left;
    const int thickness = vertical ? barRect.right - barRect.left : barRect.bottom - barRect.top;
    // The arrows are square buttons of the system's size, halved when the bar is too short.
    const int arrow = std::min(::GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL), length / 2);
    // A bar of 300 with arrows of 17 has an inside of 266, and a thumb at 57 to 107 becomes 40 to
    // 90. A bar of 20 has its arrows cut to 10 each, which leaves no inside, and the painter
    // declines.
    const int inside = length - 2 * arrow;
    const int thumbStart = after.xyThumbTop - arrow;
    const int thumbEnd = after.xyThumbBottom - arrow;
    if (inside <= 0 || thickness <= 0 || thumbStart < 0 || thumbEnd > inside)
        return false;

    SBarPieces& pieces = m_bars[vertical ? 1 : 0];
    if (pieces.thickness != thickness || pieces.inside != inside)
        pieces.Clear(thickness, inside);
    RECT window{};
    if (!::GetWindowRect(hWnd, &window) || !ComposeInside(pieces, vertical, thumbStart, thumbEnd))
        return false;
    // DCX_WINDOW covers the whole window, since scroll bars lie outside the client area.
    const CClientDCHandle target(hWnd, DCX_WINDOW | DCX_CACHE | DCX_USESTYLE);
    if (!target.Get())
        return false;
    // The bar's rectangle is in screen coordinates and the DC starts at the window's corner. The
    // arrow's length is skipped along the bar, so the arrows are not painted over.
    const int x = barRect.left - window.left + (vertical ? 0 : arrow);
    const int y = barRect.top - window.top + (vertical ? arrow : 0);
    return ::BitBlt(target.Get(), x, y, vertical ? thickness : inside, vertical ? inside : thickness,
                    m_inside.dc.m_hDC, 0, 0, SRCCOPY) != FALSE;
}
