// The HTML tooltip's layout (measure, place, region, background) and painting (the HTML over
// the background, the border, the shadow and the transparency over the screen's pixels).
#include "htmltext/PPToolTip.h"

#include "core/PixelImage.h"
#include "framework/gdi/Gdi.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Sizes by index.
enum SizeIndex
{
    // CornerX and CornerY are the full width and height of the corner ellipse, as
    // CreateRoundRectRgn takes them, so a value of 12 rounds with a radius of 6.
    CornerX = 0,
    CornerY = 1,
    MarginX = 2,
    MarginY = 3,
    // Width runs along the body's edge and height runs from that edge out to the tip, also when
    // the pointer is on the left or right.
    PointerWidth = 4,
    PointerHeight = 5,
    PointerOffset = 6,
};

// CombineRgn needs an existing region as its destination, hence the empty one made first. The
// caller owns the copy. LayOut passes such a copy to SetWindowRgn, because the system owns a
// region after that call and m_windowRegion must stay usable.
HRGN CopyRegion(HGDIOBJ region)
{
    HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(copy, static_cast<HRGN>(region), nullptr, RGN_COPY);
    return copy;
}
}

// Window coordinates, pointer included and shadow left out; an empty rectangle until LayOut has
// built the balloon.
CRect CPPToolTip::GetBalloonBounds() const
{
    CRect bounds;
    if (m_balloonRegion)
        ::GetRgnBox(static_cast<HRGN>(m_balloonRegion.Get()), &bounds);
    return bounds;
}

// Turns m_pending into a visible tip. The order matters: the notified window may change the text
// or anchor before measuring, the measured size decides the placement, the placement shapes the
// region and background, and the screen is captured before the window appears.
void CPPToolTip::LayOut()
{
    PPToolTipInfo info = m_pending.info;
    // A mask bit covers its whole group: a tool that sets the effect bit supplies the granularity
    // too, even if that is 0.
    if (!(info.mask & PPTOOLTIP_MASK_EFFECT))
    {
        info.effect = m_defaults.effect;
        info.granularity = m_defaults.granularity;
    }
    if (!(info.mask & PPTOOLTIP_MASK_COLORS))
    {
        info.colourBegin = m_defaults.colourBegin;
        info.colourMid = m_defaults.colourMid;
        info.colourEnd = m_defaults.colourEnd;
    }
    if (!(info.mask & PPTOOLTIP_MASK_DIRECTION))
        info.direction = m_defaults.direction;
    if (!(info.mask & PPTOOLTIP_MASK_BEHAVIOUR))
        info.behaviour = m_defaults.behaviour;
    if (!(info.mask & PPTOOLTIP_MASK_TRANSPARENCY))
        info.transparency = m_defaults.transparency;
    // Written back so that the notified window sees the values in effect, not the tool's unfilled
    // fields.
    m_pending.info = info;

    if (m_notifyWindow)
    {
        // The receiver gets pointers to the live anchor and tip. SendMessage returns only after it
        // has handled the notification, so its changes are complete when info is read again below.
        // Defaults are not merged a second time.
        struct
        {
            NMHDR header;
            HWND window;
            LPPOINT anchor;
            PPToolTipInfo* info;
        } notify = {{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), 1124}, m_pending.window, &m_anchor,
                    &m_pending.info};
        ::SendMessageW(m_notifyWindow, WM_NOTIFY, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&notify));
        info = m_pending.info;
    }
    // This is also how the notified window can cancel a tip: it clears the text. m_displayed then
    // keeps the previous tip.
    if (info.text.IsEmpty())
    {
        m_state = Hidden;
        return;
    }
    m_displayed = m_pending;

    SIZE text = {};
    {
        CClientDCHandle dc(m_hWnd);
        m_drawer.PrepareOutput(dc.Get(), info.text, &text);
    }
    // A text of 100 x 20 with margins 8 and 6 gives a body of 116 x 32. With a pointer 20 high on
    // top, the body starts at y = 20 and the text at (8, 26).
    const SIZE body = {text.cx + 2 * m_sizes[MarginX], text.cy + 2 * m_sizes[MarginY]};
    const PPToolTipSizes sizes = {m_sizes[PointerWidth], m_sizes[PointerHeight], m_sizes[PointerOffset]};
    m_placement = PlacePPToolTip(m_anchor, body, info.direction, sizes, virtualScreen());
    const CRect& place = m_placement.body;
    m_textRect = CRect(place.left + m_sizes[MarginX], place.top + m_sizes[MarginY], place.left + m_sizes[MarginX] + text.cx,
                       place.top + m_sizes[MarginY] + text.cy);

    // The balloon: the rounded body and the pointer triangle.
    m_balloonRegion.Reset(::CreateRoundRectRgn(place.left, place.top, place.right + 1, place.bottom + 1,
                                               m_sizes[CornerX], m_sizes[CornerY]));
    const int pw = m_sizes[PointerWidth];
    const int o = m_sizes[PointerOffset];
    if (pw != 0 && m_sizes[PointerHeight] != 0)
    {
        // The direction code holds the side in bits 4 and 5 and the position in the low four bits.
        // The code from the placement is used, not the requested one, as the side may have
        // flipped.
        const int side = (m_placement.direction >> 4) & 3;
        const int position = m_placement.direction & 0xF;
        const CPoint tip = m_placement.tip;
        const bool vertical = side < 2;
        const int start = vertical ? place.left : place.top;
        const int end = vertical ? place.right : place.bottom;
        const int along = vertical ? tip.x : tip.y;
        // For a body from 0 to 200, offset 20 and pointer width 16, the base spans 20 to 36 near
        // the start, 164 to 180 near the end, and 92 to 108 for a centred tip at 100.
        int from = position == 0 ? start + o : position == 1 ? end - o - pw : along - pw / 2;
        int to = from + pw;
        // The body edge that the pointer grows from, where the triangle's base lies.
        const int edge = side == 0 ? place.top : side == 1 ? place.bottom : side == 2 ? place.left : place.right;
        POINT triangle[3];
        triangle[0] = tip;
        triangle[1] = vertical ? POINT{from, edge} : POINT{edge, from};
        triangle[2] = vertical ? POINT{to, edge} : POINT{edge, to};
        CGdiHandle pointer(::CreatePolygonRgn(triangle, 3, WINDING));
        ::CombineRgn(static_cast<HRGN>(m_balloonRegion.Get()), static_cast<HRGN>(m_balloonRegion.Get()),
                     static_cast<HRGN>(pointer.Get()), RGN_OR);
    }

    // The background: the body's fill, and the pointer's band tiled from one line of it.
    const CSize windowSize = m_placement.window.Size();
    {
        CClientDCHandle screen(nullptr);
        m_background.Reset(::CreateCompatibleBitmap(screen.Get(), windowSize.cx, windowSize.cy));
        CBitmapDC dc(static_cast<HBITMAP>(m_background.Get()), screen.Get());
        CPPDrawManager* draw = m_drawer.GetDrawManager();
        draw->FillWithEffect(dc.Get(), info.effect, &place, info.colourBegin, info.colourMid, info.colourEnd,
                             info.granularity, 5);
        const int side = (m_placement.direction >> 4) & 3;
        const int ph = m_sizes[PointerHeight];
        // The fill covers the body only. The body line next to the pointer is repeated over the
        // band so that the pointer continues its colours: with a height of 20 on top, row 21 fills
        // rows 0 to 19.
        if (ph > 0)
        {
            if (side == 0)
                draw->TileBlt(dc.Get(), 0, 0, windowSize.cx, ph, dc.Get(), 0, place.top + 1, windowSize.cx, 1);
            else if (side == 1)
                draw->TileBlt(dc.Get(), 0, place.bottom, windowSize.cx, ph, dc.Get(), 0, place.bottom - 1,
                              windowSize.cx, 1);
            else if (side == 2)
                draw->TileBlt(dc.Get(), 0, 0, ph, windowSize.cy, dc.Get(), place.left + 1, 0, 1, windowSize.cy);
            else
                draw->TileBlt(dc.Get(), place.right, 0, ph, windowSize.cy, dc.Get(), place.right - 1, 0, 1,
                              windowSize.cy);
        }
    }

    // 100 is invisible, so a fade-in starts from nothing; without one the tip appears at its final
    // transparency.
    m_transparency = m_fadeIn != 0 ? 100 : info.transparency;

    // The window's region: the balloon and, with a shadow, its copy moved by the offset.
    m_windowRegion.Reset(CopyRegion(m_balloonRegion.Get()));
    // Only this local rectangle grows for the shadow: offsets of 6 and 6 turn 200 x 80 into 206 x
    // 86. m_placement.window keeps the balloon's size, which Paint relies on.
    CRect window = m_placement.window;
    if (m_shadowDx != 0 || m_shadowDy != 0)
    {
        // OffsetRgn moves a region in place, so it works on a copy; Paint still needs the balloon
        // where it is.
        HRGN shadow = CopyRegion(m_balloonRegion.Get());
        ::OffsetRgn(shadow, m_shadowDx, m_shadowDy);
        ::CombineRgn(static_cast<HRGN>(m_windowRegion.Get()), static_cast<HRGN>(m_windowRegion.Get()), shadow, RGN_OR);
        ::DeleteObject(shadow);
        window.right += std::abs(m_shadowDx);
        window.bottom += std::abs(m_shadowDy);
    }
    ::SetWindowRgn(m_hWnd, CopyRegion(m_windowRegion.Get()), FALSE);

    // What lies under the tip, from the screen, before the tip covers it.
    {
        CClientDCHandle screen(nullptr);
        // Sized with the shadow's strip, because Paint lays the shadow over these pixels too.
        m_underneath.Reset(::CreateCompatibleBitmap(screen.Get(), window.Width(), window.Height()));
        CBitmapDC dc(static_cast<HBITMAP>(m_underneath.Get()), screen.Get());
        ::BitBlt(dc.Get(), 0, 0, window.Width(), window.Height(), screen.Get(), window.left, window.top, SRCCOPY);
    }
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, window.left, window.top, window.Width(), window.Height(),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Must follow the call that shows the window, since Redraw does nothing while it is hidden.
    Redraw(m_transparency);
}

void CPPToolTip::Redraw(int transparency)
{
    if (!m_hWnd || !IsWindowVisible())
        return;
    CClientDCHandle dc(m_hWnd);
    if (dc.Get())
        Paint(dc.Get(), transparency);
}

// Runs on the work bitmap before blending, so whatever an override draws here fades together with
// the tip.
void CPPToolTip::OnDrawBorder(HDC hdc, HRGN region)
{
    if (m_border && m_borderWidth > 0 && m_borderHeight > 0)
        ::FrameRgn(hdc, region, static_cast<HBRUSH>(m_border.Get()), m_borderWidth, m_borderHeight);
}

// Composes everything off screen and copies it to the target once, so no half-drawn stage is
// visible. Transparency runs from 0, opaque, to 100, invisible.
void CPPToolTip::Paint(HDC target, int transparency)
{
    if (!m_background || !m_underneath || !m_balloonRegion)
        return;
    transparency = std::clamp(transparency, 0, 100);
    const CSize size = m_placement.window.Size();
    CRect whole;
    GetClientRect(&whole);

    // The tip itself: background, text and border.
    CGdiHandle workBitmap(::CreateCompatibleBitmap(target, size.cx, size.cy));
    CBitmapDC work(static_cast<HBITMAP>(workBitmap.Get()), target);
    CBitmapDC background(static_cast<HBITMAP>(m_background.Get()), target);
    ::BitBlt(work.Get(), 0, 0, size.cx, size.cy, background.Get(), 0, 0, SRCCOPY);
    // Draws what PrepareOutput laid out in LayOut, so the drawer must not be given another text in
    // between.
    m_drawer.DrawPreparedOutput(work.Get(), &m_textRect);
    OnDrawBorder(work.Get(), static_cast<HRGN>(m_balloonRegion.Get()));

    // Over what the screen showed there, the shadow and then the tip at its opacity.
    CGdiHandle compositeBitmap(::CreateCompatibleBitmap(target, whole.Width(), whole.Height()));
    CBitmapDC composite(static_cast<HBITMAP>(compositeBitmap.Get()), target);
    // Each call starts again from the captured pixels; blending over the previous result would add
    // up the fade steps.
    CBitmapDC underneath(static_cast<HBITMAP>(m_underneath.Get()), target);
    ::BitBlt(composite.Get(), 0, 0, whole.Width(), whole.Height(), underneath.Get(), 0, 0, SRCCOPY);
    CPPDrawManager* draw = m_drawer.GetDrawManager();
    if (m_shadowDx != 0 || m_shadowDy != 0)
    {
        CGdiHandle maskBitmap(::CreateCompatibleBitmap(target, size.cx, size.cy));
        {
            // The inner scope ends this DC before DrawShadow receives the bitmap, as GDI allows a
            // bitmap in only one DC at a time.
            CBitmapDC mask(static_cast<HBITMAP>(maskBitmap.Get()), target);
            const CRect all(0, 0, size.cx, size.cy);
            ::FillRect(mask.Get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
            // Darkness 50 gives e = 128. The grey g is then 128 for an opaque tip, 191 at
            // transparency 50 and 255, the mask's white, at 100, so the shadow fades with the tip.
            const int e = (255 * (100 - m_shadowDarkness) + 50) / 100;
            const int g = e + (255 - e) * transparency / 100;
            CGdiHandle grey(::CreateSolidBrush(RGB(g, g, g)));
            ::FillRgn(mask.Get(), static_cast<HRGN>(m_balloonRegion.Get()), static_cast<HBRUSH>(grey.Get()));
        }
        draw->DrawShadow(composite.Get(), m_shadowDx, m_shadowDy, size.cx, size.cy,
                         static_cast<HBITMAP>(maskBitmap.Get()), m_shadowBlurred, m_blurX, m_blurY);
    }
    {
        // The clip keeps the work bitmap's corners outside the balloon from covering the shadow
        // and screen pixels; it is undone at the end of the scope.
        const CSaveDC saved(composite.Get());
        ::SelectClipRgn(composite.Get(), static_cast<HRGN>(m_balloonRegion.Get()));
        draw->BlendBlt(composite.Get(), 0, 0, size.cx, size.cy, work.Get(), 0, 0, 100 - transparency);
    }
    ::BitBlt(target, 0, 0, whole.Width(), whole.Height(), composite.Get(), 0, 0, SRCCOPY);
}
