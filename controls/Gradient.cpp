/*
 * Turns a list of colour stops into solid bands and fills them one after another. Draw asks the
 * caps reader about the device, has MakeShiftedBands build the bands and places each with
 * BandRect. MakeShiftedBands rotates what MakeBands returns, and MakeBands calls InterpolateBand
 * for each neighbouring pair of colours that touches the wanted stretch. Colours must be set
 * first, since without them Draw paints nothing. The palette is built on demand from the same
 * bands and kept until the colours change.
 */
#include "controls/Gradient.h"

#include <cstdlib>

namespace
{
GradientDeviceCaps ReadDeviceCaps(CDC& dc)
{
    GradientDeviceCaps caps;
    caps.palette = (dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0;
    // Planar devices spread a pixel over planes: 1 bit on 4 planes counts as 4 bits.
    caps.bitsPerPixel = dc.GetDeviceCaps(BITSPIXEL) * dc.GetDeviceCaps(PLANES);
    return caps;
}

// Never null, because SetGradientCapsReader puts ReadDeviceCaps in place of a null reader; Draw
// calls it unchecked.
GradientCapsReader g_capsReader = &ReadDeviceCaps;

// Most palette entries a gradient takes, leaving the system's twenty.
const int kPaletteColors = 236;

int Red(COLORREF c) { return GetRValue(c); }
int Green(COLORREF c) { return GetGValue(c); }
int Blue(COLORREF c) { return GetBValue(c); }
}

GradientCapsReader SetGradientCapsReader(GradientCapsReader reader)
{
    GradientCapsReader old = g_capsReader;
    g_capsReader = reader ? reader : &ReadDeviceCaps;
    return old;
}

void CGradient::SetColorList(int count, const COLORREF* colors, int available)
{
    // Checked before anything is changed, so a rejected call leaves the old colours, shares and
    // palette in place.
    if (count < 2 || count > available)
        AfxThrowInvalidArgException();
    m_colors.assign(colors, colors + count);
    m_shares.assign(static_cast<size_t>(count - 1), 100.0 / (count - 1));
    // The palette was made from the old colours, and CreateGradientPalette keeps one that exists,
    // so it has to go here.
    m_palette.DeleteObject();
}

// Uses one band per step of the channel that changes most, but no more than mostColors or the
// length in pixels. From black to RGB(4, 0, 0) over 10 pixels, n is 4 and stepLength 2.5: the
// bands are 0-2, 2-5, 5-7 and 7-10 with red 0, 1, 2 and 3. The second colour itself is not
// reached; in a longer list the next pair starts with it.
void CGradient::InterpolateBand(CGradElementArray& bands, COLORREF first, COLORREF second, int length, int start,
                                int end, int mostColors)
{
    if (end == -1)
        end = length;
    const int dR = Red(second) - Red(first);
    const int dG = Green(second) - Green(first);
    const int dB = Blue(second) - Blue(first);
    int n = std::max({std::abs(dR), std::abs(dG), std::abs(dB)});
    // Unsigned comparisons: -1 (no limit) and a negative length limit nothing.
    if (static_cast<unsigned>(mostColors) < static_cast<unsigned>(n))
        n = mostColors;
    if (static_cast<unsigned>(length) < static_cast<unsigned>(n))
        n = length;
    // Equal colours, a limit of 0 or a length of 0 arrive here as 0; one band avoids dividing by
    // zero below.
    if (n == 0)
        n = 1;
    const float stepR = static_cast<float>(dR) / n;
    const float stepG = static_cast<float>(dG) / n;
    const float stepB = static_cast<float>(dB) / n;
    const float stepLength = static_cast<float>(length) / n;
    for (int i = 0; i < n; ++i)
    {
        int a = static_cast<int>(static_cast<float>(i) * stepLength);
        int b = i == n - 1 ? length : static_cast<int>(static_cast<float>(i + 1) * stepLength);
        if (b < start)
            continue;
        a = std::max(a, start);
        b = std::min(b, end);
        const float fi = static_cast<float>(i);
        const COLORREF color = RGB((Red(first) + static_cast<int>(fi * stepR)) & 0xFF,
                                   (Green(first) + static_cast<int>(fi * stepG)) & 0xFF,
                                   (Blue(first) + static_cast<int>(fi * stepB)) & 0xFF);
        bands.push_back({color, b - a});
        if (b >= end)
            break;
    }
}

void CGradient::MakeBands(CGradElementArray& bands, int length, int start, int end, int mostColors)
{
    if (end == -1)
        end = length;
    if (m_colors.empty())
        return;
    const int pairs = static_cast<int>(m_colors.size()) - 1;
    if (pairs == 0)
    {
        bands.push_back({m_colors[0], end - start});
        return;
    }
    // The limit is shared out among the pairs: 236 over 2 pairs gives 118 each. The division is
    // unsigned so that -1 stays a huge number and still limits nothing.
    mostColors = static_cast<int>(static_cast<unsigned>(mostColors) / static_cast<unsigned>(pairs));
    double sum = 0;
    for (int i = 0; i < pairs; ++i)
    {
        const int b0 = static_cast<int>(length * sum / 100);
        sum += m_shares[static_cast<size_t>(i)];
        // Both edges come from the running sum, so neighbouring pairs meet exactly. The last edge
        // is the length itself, which keeps rounding in the shares from losing a pixel.
        const int b1 = i == pairs - 1 ? length : static_cast<int>(length * sum / 100);
        if (b1 < start)
            continue;
        const int s = std::max(b0, start);
        const int e = std::min(b1, end);
        // The stretch is passed relative to the pair's own start, as InterpolateBand counts from
        // 0.
        InterpolateBand(bands, m_colors[static_cast<size_t>(i)], m_colors[static_cast<size_t>(i) + 1], b1 - b0,
                        s - b0, e - b0, mostColors);
        if (e == end)
            break;
    }
}

void CGradient::MakeShiftedBands(CGradElementArray& bands, int shift, int length, int start, int end,
                                 int mostColors)
{
    if (end == -1)
        end = length;
    // Taken into [0, length); a length of 0 (or less, from an upside-down rectangle) has
    // nothing to rotate.
    shift = length > 0 ? ((shift % length) + length) % length : 0;
    // The shift is already normalised here: on a length of 10, -3 has become 7 and 13 has become
    // 3.
    if (shift == 0 || m_colors.size() < 2)
    {
        MakeBands(bands, length, start, end, mostColors);
        return;
    }
    // Built over the full length, because the wanted stretch may lie across the seam where the old
    // end meets the old start.
    CGradElementArray full;
    MakeBands(full, length, 0, length, mostColors);
    if (full.size() < 2)
    {
        bands.push_back({m_colors[0], end - start});
        return;
    }
    // The last shift pixels move to the front.
    CGradElementArray front;
    size_t rest = full.size(); // full[0, rest) stays behind the front
    int moved = 0;
    // Takes bands from the back until shift pixels have moved, splitting the last one if needed.
    // With bands A4 B3 C3 and a shift of 5, C3 moves whole and B is split into 2 and 1, so the
    // result is B2 C3 A4 B1.
    while (moved < shift && rest > 0)
    {
        CGradElement& band = full[rest - 1];
        if (moved + band.length > shift)
        {
            const int take = shift - moved;
            front.insert(front.begin(), {band.color, take});
            band.length -= take;
            moved = shift;
        }
        else
        {
            front.insert(front.begin(), band);
            moved += band.length;
            --rest;
        }
    }
    front.insert(front.end(), full.begin(), full.begin() + static_cast<std::ptrdiff_t>(rest));

    // Cuts [start, end) out of the rotated list; pos is the running edge in rotated pixels.
    int pos = 0;
    for (const CGradElement& band : front)
    {
        if (pos + band.length <= start)
        {
            pos += band.length;
            continue;
        }
        const int s = std::max(pos, start);
        pos += band.length;
        const int e = std::min(pos, end);
        bands.push_back({band.color, e - s});
        if (pos >= end)
            break;
    }
}

CRect CGradient::BandRect(const CRect& rect, int start, int end) const
{
    CRect band = rect;
    switch (m_nDirection)
    {
    case gdRightToLeft:
        // Reversed directions measure from the far edge: in a rectangle from 0 to 100, the stretch
        // 10 to 30 covers 70 to 90.
        band.left = rect.left + (rect.Width() - end);
        band.right = band.left + (end - start);
        break;
    case gdTopToBottom:
        band.top = rect.top + start;
        band.bottom = band.top + (end - start);
        break;
    case gdBottomToTop:
        band.top = rect.top + (rect.Height() - end);
        band.bottom = band.top + (end - start);
        break;
    default:
        band.left = rect.left + start;
        band.right = band.left + (end - start);
        break;
    }
    return band;
}

void CGradient::Draw(CDC* pDC, const CRect& rect, int start, int end, int shift)
{
    if (m_colors.empty())
        return;
    const GradientDeviceCaps caps = g_capsReader(*pDC);
    const bool vertical = m_nDirection == gdTopToBottom || m_nDirection == gdBottomToTop;
    int length = vertical ? rect.Height() : rect.Width();
    if (end == -1)
        end = length;
    if (!caps.palette && caps.bitsPerPixel < 8)
    {
        pDC->FillSolidRect(BandRect(rect, start, end), m_colors[0]);
        return;
    }
    // Stretched only after end was taken from the rectangle: with a factor of 2 and a width of
    // 100, the gradient is 200 long and its first half is shown.
    length = static_cast<int>(static_cast<float>(length) * m_fStretch);
    CGradElementArray bands;
    MakeShiftedBands(bands, shift, length, start, end, caps.palette ? kPaletteColors : -1);

    HPALETTE oldPalette = nullptr;
    bool paletteSelected = false;
    if (caps.palette && m_bUsePalette)
    {
        CreateGradientPalette();
        if (m_palette.m_hObject)
        {
            oldPalette = ::SelectPalette(pDC->m_hDC, m_palette, FALSE);
            paletteSelected = true;
            pDC->RealizePalette();
        }
    }
    int pos = start;
    for (const CGradElement& band : bands)
    {
        const CRect fill = BandRect(rect, pos, pos + band.length);
        if (caps.palette)
        {
            // Palette-relative when our palette is selected, so the band gets its own entry.
            CBrush brush(paletteSelected ? (band.color | 0x02000000) : band.color);
            pDC->FillRect(&fill, &brush);
        }
        else
            pDC->FillSolidRect(&fill, band.color);
        pos += band.length;
    }
    // The earlier palette goes back so that the DC does not keep m_palette, which a later
    // SetColorList deletes.
    if (paletteSelected)
        ::SelectPalette(pDC->m_hDC, oldPalette, TRUE);
}

void CGradient::CreateGradientPalette()
{
    if (!m_bUsePalette || m_palette.m_hObject)
        return;
    CGradElementArray bands;
    // Treats the palette as a gradient 236 pixels long, so each pair gets entries according to its
    // share.
    MakeBands(bands, kPaletteColors, 0, kPaletteColors, kPaletteColors);
    if (bands.empty())
        return;
    // LOGPALETTE already contains one entry, so the buffer has room for one more than is used.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + bands.size() * sizeof(PALETTEENTRY));
    auto* logPalette = reinterpret_cast<LOGPALETTE*>(buffer.data());
    logPalette->palVersion = 0x300;
    logPalette->palNumEntries = static_cast<WORD>(bands.size());
    for (size_t i = 0; i < bands.size(); ++i)
        logPalette->palPalEntry[i] = {GetRValue(bands[i].color), GetGValue(bands[i].color),
                                      GetBValue(bands[i].color), 0};
    m_palette.CreatePalette(logPalette);
}
