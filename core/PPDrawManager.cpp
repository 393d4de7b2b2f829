/*
 * Paints backgrounds, lines and frames with GDI and does the colour arithmetic. FillWithEffect
 * sends gradients to FillGradient, which lays down bands through FillSolid, and builds the noisy
 * patterns in the reusable palette image before copying it to the device. Lines and frames create
 * their pens for each call. The colour operations split a pixel with Channel and, except for
 * inversion, rebuild it with WithChannels.
 */
#include "core/PPDrawManager.h"

#include "framework/base/Handle.h"
#include "framework/gdi/Gdi.h"

#include <algorithm>

namespace
{
int GdiPenStyle(int penStyle)
{
    switch (penStyle)
    {
    case CPPDrawManager::PenDash:
        return PS_DASH;
    case CPPDrawManager::PenDot:
        return PS_DOT;
    case CPPDrawManager::PenDashDot:
        return PS_DASHDOT;
    case CPPDrawManager::PenDashDotDot:
        return PS_DASHDOTDOT;
    // PenDouble also ends here: each of its strokes is solid, and the callers draw the second one.
    default:
        return PS_SOLID;
    }
}

// One channel of the colour of gradient band k: (from x (64 - k) + to x k) / 64.
BYTE BandChannel(BYTE from, BYTE to, int k)
{
    // Band 0 has exactly the first colour, but band 63 stops just short of the second: from 0 to
    // 255 it gives 255 * 63 / 64, cut to 251.
    return static_cast<BYTE>((from * (64 - k) + to * k) >> 6);
}

uint32_t Channel(uint32_t colour, int shift)
{
    return (colour >> shift) & 0xFF;
}

uint32_t WithChannels(uint32_t alpha, double r, double g, double b)
{
    // Fractions are cut off, not rounded, and the result is held within 0 to 255 so that no
    // channel spills into its neighbour.
    auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(static_cast<int>(v), 0, 255)); };
    return (alpha & 0xFF000000u) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}
}

void CPPDrawManager::FillSolid(HDC hdc, const RECT& rect, COLORREF colour)
{
    // An opaque text call with no text fills the rectangle in the background colour, which needs
    // no brush. The old background colour is put back for the caller.
    const COLORREF old = ::SetBkColor(hdc, colour);
    ::ExtTextOutW(hdc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(hdc, old);
}

void CPPDrawManager::FillWithEffect(HDC hdc, int effect, LPCRECT rect, COLORREF begin, COLORREF mid, COLORREF end,
                                    BYTE granularity, BYTE blend)
{
    if (!hdc || !rect)
        return;
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    if (width <= 0 || height <= 0)
        return;
    RECT first = *rect, second = *rect;
    // With an odd size the second half takes the extra pixel: a width of 101 splits into 50 and
    // 51.
    const int halfX = rect->left + width / 2;
    const int halfY = rect->top + height / 2;
    switch (effect)
    {
    case EffectHGradient:
        FillGradient(hdc, rect, begin, end, TRUE);
        return;
    case EffectVGradient:
        FillGradient(hdc, rect, begin, end, FALSE);
        return;
    case EffectHCGradient:
    case Effect3HGradient:
        // Both halves meet in one colour: the centred effect runs begin, end, begin, and the
        // three-colour one begin, mid, end.
        first.right = second.left = halfX;
        FillGradient(hdc, &first, begin, effect == EffectHCGradient ? end : mid, TRUE);
        FillGradient(hdc, &second, effect == EffectHCGradient ? end : mid, effect == EffectHCGradient ? begin : end,
                     TRUE);
        return;
    case EffectVCGradient:
    case Effect3VGradient:
        first.bottom = second.top = halfY;
        FillGradient(hdc, &first, begin, effect == EffectVCGradient ? end : mid, FALSE);
        FillGradient(hdc, &second, effect == EffectVCGradient ? end : mid, effect == EffectVCGradient ? begin : end,
                     FALSE);
        return;
    default:
        break;
    }
    // Transparent, solid and unknown numbers all end here and use the begin colour.
    if (effect < EffectNoise || effect > EffectMetal)
    {
        FillSolid(hdc, *rect, begin);
        return;
    }
    // The image covers only the rectangle's size and is addressed from its own corner; the
    // rectangle's position matters only when it is drawn.
    if (!m_dib.Create(width, height, 8))
        return;
    MakeRampPalette(begin, mid, end, blend);
    FillPattern(effect, width, height, granularity);
    m_dib.Draw(hdc, rect->left, rect->top);
}

void CPPDrawManager::FillGradient(HDC hdc, LPCRECT rect, COLORREF from, COLORREF to, BOOL horizontal)
{
    if (!hdc || !rect)
        return;
    const long long start = horizontal ? rect->left : rect->top;
    const long long size = horizontal ? rect->right - rect->left : rect->bottom - rect->top;
    if (size <= 0 || (horizontal ? rect->bottom <= rect->top : rect->right <= rect->left))
        return;
    for (int k = 0; k < 64; ++k)
    {
        // Each band ends where the next begins, so there are no gaps or overlaps, and the last
        // ends exactly at the far edge. For a size of 100 the first bands cover 0 to 1 and 1 to 3.
        const long long bandStart = start + ((k * size) >> 6);
        const long long bandEnd = start + (((k + 1) * size) >> 6);
        // Below 64 pixels some bands are empty: for a size of 10 the first one painted is k = 6.
        if (bandEnd <= bandStart)
            continue;
        RECT band = *rect;
        if (horizontal)
        {
            band.left = static_cast<LONG>(bandStart);
            band.right = static_cast<LONG>(bandEnd);
        }
        else
        {
            band.top = static_cast<LONG>(bandStart);
            band.bottom = static_cast<LONG>(bandEnd);
        }
        FillSolid(hdc, band,
                  RGB(BandChannel(GetRValue(from), GetRValue(to), k), BandChannel(GetGValue(from), GetGValue(to), k),
                      BandChannel(GetBValue(from), GetBValue(to), k)));
    }
}

void CPPDrawManager::DrawLine(HDC hdc, int x1, int y1, int x2, int y2, COLORREF colour, int penStyle, int width)
{
    if (!hdc || penStyle == PenNone || width < 1)
        return;
    // GDI draws dashed and dotted styles from CreatePen only at width 1; wider pens come out
    // solid.
    CGdiHandle pen(::CreatePen(GdiPenStyle(penStyle), width, colour));
    if (!pen)
        return;
    // Declared after the pen, so it is destroyed first, while the pen still exists.
    const CSelectObject selection(hdc, pen.Get());
    // The gaps of dashed and dotted lines show what lies below.
    const CBkModeScope mode(hdc, TRANSPARENT);
    ::MoveToEx(hdc, x1, y1, nullptr);
    ::LineTo(hdc, x2, y2);
    if (penStyle == PenDouble)
    {
        // A line that is not vertical is repeated lower, one that is not horizontal to the right.
        const int offsetX = y1 != y2 ? 2 * width : 0;
        // A horizontal line of width 1 at y = 10 is repeated at y = 12, leaving one clear row. A
        // slanting line moves both right and down.
        const int offsetY = x1 != x2 ? 2 * width : 0;
        ::MoveToEx(hdc, x1 + offsetX, y1 + offsetY, nullptr);
        ::LineTo(hdc, x2 + offsetX, y2 + offsetY);
    }
}

void CPPDrawManager::DrawFrame(HDC hdc, LPCRECT rect, COLORREF light, COLORREF dark, int penStyle, int width)
{
    if (rect)
        DrawFrame(hdc, rect->left, rect->top, rect->right, rect->bottom, light, dark, penStyle, width);
}

void CPPDrawManager::DrawFrame(HDC hdc, int left, int top, int right, int bottom, COLORREF light, COLORREF dark,
                               int penStyle, int width)
{
    if (!hdc || penStyle == PenNone || width < 1)
        return;
    CGdiHandle lightPen(::CreatePen(GdiPenStyle(penStyle), width, light));
    // With equal colours no second pen is made and the light one stays selected for all four
    // sides. The next test therefore treats a missing dark pen as a failure only when the colours
    // differ.
    CGdiHandle darkPen(light == dark ? nullptr : ::CreatePen(GdiPenStyle(penStyle), width, dark));
    if (!lightPen || (light != dark && !darkPen))
        return;
    CSelectObject selection(hdc);
    const CBkModeScope mode(hdc, TRANSPARENT);
    const int runs = penStyle == PenDouble ? 2 : 1;
    // Half the width moves the stroke inward, as a wide pen paints on both sides of its path. A
    // double frame of width 3 uses insets 1 and 7.
    int inset = width / 2;
    for (int run = 0; run < runs; ++run, inset += 2 * width)
    {
        const int l = left + inset, t = top + inset, r = right - inset, b = bottom - inset;
        selection.Select(lightPen.Get());
        const POINT upper[3] = {{l, b}, {l, t}, {r, t}};
        ::Polyline(hdc, upper, 3);
        if (darkPen)
            selection.Select(darkPen.Get());
        // Starts at the corner where the light line ended, so the dark colour is drawn last at
        // both shared corners.
        const POINT lower[3] = {{r, t}, {r, b}, {l, b}};
        ::Polyline(hdc, lower, 3);
    }
}

uint32_t CPPDrawManager::DarkenColor(uint32_t colour, double factor)
{
    // Written as a negated range so that a NaN factor also returns the colour unchanged. An
    // unchanged colour keeps its top byte, while a computed one has it cleared.
    if (!(factor >= 0.0 && factor < 1.0))
        return colour;
    return WithChannels(0, Channel(colour, 16) * factor, Channel(colour, 8) * factor, Channel(colour, 0) * factor);
}

uint32_t CPPDrawManager::LightenColor(uint32_t colour, double factor)
{
    if (!(factor > 0.0 && factor <= 1.0))
        return colour;
    // Scaling leaves a zero channel at zero, so black stays black; 200 with factor 0.5 gives 300,
    // capped at 255.
    const double scale = 1.0 + factor;
    return WithChannels(0, Channel(colour, 16) * scale, Channel(colour, 8) * scale, Channel(colour, 0) * scale);
}

uint32_t CPPDrawManager::GrayscaleColor(uint32_t colour)
{
    // The weights add up to 1, so white does not overflow. Pure red gives 76.245, cut to 76.
    const double luminance = Channel(colour, 16) * 0.299 + Channel(colour, 8) * 0.587 + Channel(colour, 0) * 0.114;
    return WithChannels(0, luminance, luminance, luminance);
}

uint32_t CPPDrawManager::InvertColor(uint32_t colour)
{
    // The mask clears the alpha byte: 0xFF102030 becomes 0x00EFDFCF.
    return (colour ^ 0xFFFFFFu) & 0xFFFFFFu;
}

uint32_t CPPDrawManager::MixColors(uint32_t colour1, double factor1, uint32_t colour2, double factor2)
{
    // The factors need not add up to 1; a channel sum above 255 is capped.
    return WithChannels(0, Channel(colour1, 16) * factor1 + Channel(colour2, 16) * factor2,
                        Channel(colour1, 8) * factor1 + Channel(colour2, 8) * factor2,
                        Channel(colour1, 0) * factor1 + Channel(colour2, 0) * factor2);
}
