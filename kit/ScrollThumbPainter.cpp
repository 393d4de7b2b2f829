#include "kit/ScrollThumbPainter.h"

#include "kit/ThemeApi.h"

#include "framework/gdi/Gdi.h"

#include <vssym32.h>

#include <algorithm>
#include <iterator>

namespace
{
// States the painter cannot draw: the system's own look for them differs from the normal one.
constexpr DWORD kBusyStates = STATE_SYSTEM_PRESSED | STATE_SYSTEM_HOTTRACKED;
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
}

CScrollThumbPainter::~CScrollThumbPainter()
{
    Reset();
}

void CScrollThumbPainter::Reset()
{
    if (m_theme)
        ThemeFunctions().close(m_theme);
    m_theme = nullptr;
    m_themeWindow = nullptr;
    m_bitmap.Reset();
    m_size = SIZE{0, 0};
}

void CScrollThumbPainter::SetBarInfo(HWND hWnd, int bar, const SCROLLINFO& info)
{
    const LONG object = bar == SB_VERT ? OBJID_VSCROLL : OBJID_HSCROLL;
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

bool CScrollThumbPainter::EnsureBitmap(HDC screen, int width, int height)
{
    if (m_bitmap && m_size.cx >= width && m_size.cy >= height)
        return true;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = std::max<LONG>(width, m_size.cx);
    info.bmiHeader.biHeight = -std::max<LONG>(height, m_size.cy);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap.Reset(::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!m_bitmap)
    {
        m_size = SIZE{0, 0};
        return false;
    }
    m_size = SIZE{info.bmiHeader.biWidth, -info.bmiHeader.biHeight};
    return true;
}

bool CScrollThumbPainter::PaintMovedThumb(HWND hWnd, int bar, const SCROLLBARINFO& before, const SCROLLBARINFO& after)
{
    const SThemeFunctions& ux = ThemeFunctions();
    if ((bar != SB_VERT && bar != SB_HORZ) || !ux.NonClientStyled() || !OnlyTheThumbChanged(before, after) ||
        !::IsWindowVisible(hWnd) || (::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL))
        return false;
    // Under the mouse the system shows the bar hot: left to it.
    POINT cursor{};
    if (!::GetCursorPos(&cursor) || ::PtInRect(&after.rcScrollBar, cursor))
        return false;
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
    const int inside = length - 2 * arrow;
    const int thumbStart = after.xyThumbTop - arrow;
    const int thumbEnd = after.xyThumbBottom - arrow;
    if (inside <= 0 || thickness <= 0 || thumbStart < 0 || thumbEnd > inside)
        return false;

    RECT window{};
    if (!::GetWindowRect(hWnd, &window))
        return false;
    const CClientDCHandle target(hWnd, DCX_WINDOW | DCX_CACHE | DCX_USESTYLE);
    if (!target.Get() || !EnsureBitmap(target.Get(), vertical ? thickness : inside, vertical ? inside : thickness))
        return false;
    CDC memory;
    if (!memory.CreateCompatibleDC(nullptr))
        return false;
    const CSelectObject selectBitmap(memory.m_hDC, m_bitmap.Get());

    // Along the bar from its first page area to its last, as the system lays the parts out.
    auto across = [&](int from, int to) {
        return vertical ? RECT{0, from, thickness, to} : RECT{from, 0, to, thickness};
    };
    const RECT upper = across(0, thumbStart);
    const RECT thumb = across(thumbStart, thumbEnd);
    const RECT lower = across(thumbEnd, inside);
    bool drawn = true;
    if (thumbStart > 0)
        drawn &= SUCCEEDED(ux.drawBackground(m_theme, memory.m_hDC, vertical ? SBP_UPPERTRACKVERT : SBP_UPPERTRACKHORZ,
                                             SCRBS_NORMAL, &upper, nullptr));
    drawn &= SUCCEEDED(ux.drawBackground(m_theme, memory.m_hDC, vertical ? SBP_THUMBBTNVERT : SBP_THUMBBTNHORZ,
                                         SCRBS_NORMAL, &thumb, nullptr));
    const int gripperPart = vertical ? SBP_GRIPPERVERT : SBP_GRIPPERHORZ;
    SIZE gripper{};
    if (SUCCEEDED(ux.partSize(m_theme, memory.m_hDC, gripperPart, SCRBS_NORMAL, nullptr, TS_DRAW, &gripper)) &&
        thumbEnd - thumbStart >= (vertical ? gripper.cy : gripper.cx))
        drawn &= SUCCEEDED(ux.drawBackground(m_theme, memory.m_hDC, gripperPart, SCRBS_NORMAL, &thumb, nullptr));
    if (thumbEnd < inside)
        drawn &= SUCCEEDED(ux.drawBackground(m_theme, memory.m_hDC, vertical ? SBP_LOWERTRACKVERT : SBP_LOWERTRACKHORZ,
                                             SCRBS_NORMAL, &lower, nullptr));
    if (!drawn)
        return false;
    const int x = barRect.left - window.left + (vertical ? 0 : arrow);
    const int y = barRect.top - window.top + (vertical ? arrow : 0);
    return ::BitBlt(target.Get(), x, y, vertical ? thickness : inside, vertical ? inside : thickness, memory.m_hDC, 0,
                    0, SRCCOPY) != FALSE;
}
