// CGradient: a multi-colour linear gradient that paints any stretch of itself into a
// rectangle, in one of four directions, optionally rotated by a shift. The colour stops and
// the share of the length each neighbouring pair takes become a list of solid bands (colour
// and length in pixels), one fill each. The band building needs no device context, so it can
// be checked on its own; Draw asks the device whether it has a palette and how many bits a
// pixel has through one replaceable reader. Stretches are [start, end) in pixels along the
// direction; an end of -1 means the full length; "most colours" is an unsigned limit of bands
// (-1: none). The progress drawing engine derives from it and reaches every step through the
// virtual operations. User-interface thread (Draw: the DC's thread); SetColors throws
// CInvalidArgException for fewer than two colours.
#pragma once

#include "framework/gdi/Gdi.h"

#include <vector>

enum GradientDirection
{
    gdLeftToRight = 0,
    gdRightToLeft = 1,
    gdTopToBottom = 2,
    gdBottomToTop = 3,
};

struct CGradElement
{
    COLORREF color = 0;
    int length = 0; // pixels; a band of length 0 draws nothing
};
using CGradElementArray = std::vector<CGradElement>;

// What Draw needs to know of a device.
struct GradientDeviceCaps
{
    BOOL palette = FALSE; // RASTERCAPS has RC_PALETTE
    int bitsPerPixel = 0; // BITSPIXEL x PLANES
};
using GradientCapsReader = GradientDeviceCaps (*)(CDC& dc);
// Replaces the reader Draw uses (null: the device's own answers); returns the one before.
// Tests use it for palette and 4-bit devices, which the test displays do not have.
GradientCapsReader SetGradientCapsReader(GradientCapsReader reader);

class CGradient
{
public:
    CGradient() = default;
    virtual ~CGradient() = default;
    CGradient(const CGradient&) = delete;
    CGradient& operator=(const CGradient&) = delete;

    // Replaces the colours by the first count of those given (at least two) and gives every
    // neighbouring pair an equal share; deletes the palette.
    template <typename... More>
    void SetColors(int count, COLORREF first, COLORREF second, More... more)
    {
        const COLORREF colors[] = {first, second, static_cast<COLORREF>(more)...};
        SetColorList(count, colors, static_cast<int>(sizeof...(More)) + 2);
    }
    void SetColorList(int count, const COLORREF* colors, int available);
    const std::vector<COLORREF>& GetColors() const { return m_colors; }
    // Each pair's share of the length in per cent (one fewer than the colours).
    const std::vector<double>& GetShares() const { return m_shares; }

    // Fills the stretch [start, end) of the gradient, rotated by shift, into rect.
    virtual void Draw(CDC* pDC, const CRect& rect, int start, int end, int shift);
    // Appends the bands of [start, end) of a gradient of the given length rotated by shift.
    virtual void MakeShiftedBands(CGradElementArray& bands, int shift, int length, int start, int end,
                                  int mostColors);
    // The same without rotation.
    virtual void MakeBands(CGradElementArray& bands, int length, int start, int end, int mostColors);
    // Appends the bands of [start, end) of a two-colour run of the given length.
    virtual void InterpolateBand(CGradElementArray& bands, COLORREF first, COLORREF second, int length, int start,
                                 int end, int mostColors);

    // Where [start, end) lies in rect for the current direction.
    CRect BandRect(const CRect& rect, int start, int end) const;
    // Builds the palette when the palette flag is set and there is none.
    void CreateGradientPalette();
    CPalette& GetPalette() { return m_palette; }

    BOOL m_bUsePalette = FALSE; // on palette devices, draw through a palette of the gradient
    int m_nDirection = gdLeftToRight;
    float m_fStretch = 1.0f; // the gradient's length relative to the rectangle's

protected:
    std::vector<COLORREF> m_colors;
    CPalette m_palette;
    std::vector<double> m_shares;
};
