// CPPDrawManager: the GDI toolbox of everything that paints formatted text and of the text
// view's margin: numbered background fills (solid, 64-band gradients and noisy patterns drawn
// through a 256-colour palette image), styled lines and two-colour frames, bitmaps, icons and
// image-strip cells drawn with effects (grey, darker, lighter, one colour, inverted) and drop
// shadows, percentage blending, alpha blending, tiling, and the colour operations they use.
//
// Colours passed in are COLORREF values (0x00BBGGRR); the 32-bit images built inside hold
// pixels in device order (0xAARRGGBB), so the colour operations work on that order.
//
// Ownership: the object owns the palette image it reuses for every pattern fill; bitmaps and
// icons passed in stay the caller's; CreateEffectBitmap and StretchIcon hand new objects to
// the caller. Threads: one thread at a time per object. Failures: none reported; an operation
// whose GDI objects or memory cannot be had draws nothing more and returns. Empty
// rectangles draw nothing.
#pragma once

#include "core/CeXDib.h"

#include <cstdint>

class CPPDrawManager
{
public:
    // Background effect numbers of FillWithEffect; any other number fills solid.
    enum Effect : int
    {
        EffectTransparent = -1,
        EffectSolid = 0,
        EffectHGradient = 1,
        EffectVGradient = 2,
        EffectHCGradient = 3,
        EffectVCGradient = 4,
        Effect3HGradient = 5,
        Effect3VGradient = 6,
        EffectNoise = 7,
        EffectDiagonalShade = 8, // begin colour at the top left, end colour at the bottom right
        EffectHShade = 9,
        EffectVShade = 10,
        EffectHBump = 11,
        EffectVBump = 12,
        EffectSoftBump = 13,
        EffectHardBump = 14,
        EffectMetal = 15,
    };

    // Image effect bits of the image operations.
    enum ImageEffect : DWORD
    {
        ImageGray = 0x0001,
        ImageDarker = 0x0002,
        ImageLighter = 0x0004,
        ImageMonochrome = 0x0008,
        ImageShadow = 0x0100,
        ImageBlurredShadow = 0x0200,
        ImageInverted = 0x8000,
    };

    // Pen styles of DrawLine and DrawFrame; any other number is solid.
    enum PenStyle : int
    {
        PenNone = 0,
        PenSolid = 1,
        PenDash = 2,
        PenDot = 3,
        PenDashDot = 4,
        PenDashDotDot = 5,
        PenDouble = 6,
    };

    CPPDrawManager() = default;
    virtual ~CPPDrawManager() = default;
    CPPDrawManager(const CPPDrawManager&) = delete;
    CPPDrawManager& operator=(const CPPDrawManager&) = delete;

    // --- backgrounds and lines
    // Fills the rectangle with background effect number effect. granularity is the noise
    // amplitude and the margin left at both ends of the palette ramp; blend (a percentage,
    // capped at 100) moves every palette colour toward the begin colour. Gradients ignore both.
    void FillWithEffect(HDC hdc, int effect, LPCRECT rect, COLORREF begin, COLORREF mid, COLORREF end,
                        BYTE granularity, BYTE blend);
    // 64 solid bands from one colour to the other, left to right or top to bottom.
    void FillGradient(HDC hdc, LPCRECT rect, COLORREF from, COLORREF to, BOOL horizontal);
    // Nothing for pen style 0 or a width below 1; style 6 adds a second line 2 x width lower
    // (a line that is not vertical) and to the right (one that is not horizontal).
    void DrawLine(HDC hdc, int x1, int y1, int x2, int y2, COLORREF colour, int penStyle, int width);
    // The left and top edges in the light colour, the right and bottom ones in the dark colour,
    // on the rectangle shrunk by width / 2.
    void DrawFrame(HDC hdc, int left, int top, int right, int bottom, COLORREF light, COLORREF dark, int penStyle,
                   int width);
    void DrawFrame(HDC hdc, LPCRECT rect, COLORREF light, COLORREF dark, int penStyle, int width);

    // --- images
    // The bitmap scaled to width x height at (x, y) with the effect bits; with shadow the
    // shadow (bits 0x100/0x200) falls at (dx, dy) from it, or without those bits the image
    // itself moves there. colour is the one-colour effect's and the shadow's colour. A bitmap
    // holding any alpha byte is put through its alpha channel, else through a mask built from
    // the transparent colour (when useMask).
    void DrawBitmap(HDC hdc, int x, int y, int width, int height, HBITMAP bitmap, BOOL useMask, COLORREF maskColour,
                    DWORD effects, BOOL shadow, int shadowDx, int shadowDy, int blurX, int blurY, COLORREF colour);
    // The same for an icon, whose own mask gives the transparency.
    void DrawIcon(HDC hdc, int x, int y, int width, int height, HICON icon, DWORD effects, BOOL shadow, int shadowDx,
                  int shadowDy, int blurX, int blurY, COLORREF colour);
    // Cell index (left to right, then top to bottom) of a strip of cellWidth x cellHeight
    // cells; nothing for an index past the last whole cell.
    void DrawImageListItem(HDC hdc, int x, int y, int width, int height, HBITMAP strip, int index, int cellWidth,
                           int cellHeight, BOOL useMask, COLORREF maskColour, DWORD effects, BOOL shadow, int shadowDx,
                           int shadowDy, int blurX, int blurY, COLORREF colour);
    // Darkens the device area under the shadow image (white: no shadow; only its blue
    // channel is read), blurred with a blurX x blurY box when blurred.
    void DrawShadow(HDC hdc, int x, int y, int width, int height, HBITMAP shadowImage, BOOL blurred, int blurX,
                    int blurY);
    // A new 32-bit bitmap (the caller deletes it) of the bitmap's top-left width x height with
    // the effect bits applied; null when it cannot be made.
    HBITMAP CreateEffectBitmap(HBITMAP bitmap, int width, int height, DWORD effects, BOOL useMask,
                               COLORREF maskColour, COLORREF effectColour);
    // A new icon (the caller destroys it) stretched to width x height; null on failure.
    HICON StretchIcon(HICON icon, int width, int height);
    static SIZE GetBitmapSize(HBITMAP bitmap);
    // Twice the icon's hot spot (its centre) in each direction; 0 x 0 for none.
    static SIZE GetIconSize(HICON icon);
    // Whether the last DrawBitmap or DrawIcon found an alpha byte and took the alpha path.
    BOOL HasAlpha() const { return m_hasAlpha; }

    // --- blits
    // opacity percent of the source over the destination; 100 or more copies.
    void BlendBlt(HDC hdc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int opacity);
    // Each source pixel over the destination by its own (not premultiplied) alpha.
    void AlphaBlendBlt(HDC hdc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY);
    // Copies of the source cell over the rectangle, the last row and column clipped.
    void TileBlt(HDC hdc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int cellWidth,
                 int cellHeight);

    // --- colour operations on 32-bit pixels
    // Each channel x factor for 0 <= factor < 1; otherwise the colour unchanged.
    static uint32_t DarkenColor(uint32_t colour, double factor);
    // Each channel x (1 + factor), capped at 255, for 0 < factor <= 1; otherwise unchanged.
    static uint32_t LightenColor(uint32_t colour, double factor);
    static uint32_t GrayscaleColor(uint32_t colour);
    static uint32_t InvertColor(uint32_t colour);
    static uint32_t MixColors(uint32_t colour1, double factor1, uint32_t colour2, double factor2);

private:
    void FillSolid(HDC hdc, const RECT& rect, COLORREF colour);
    // The 256-entry palette of the pattern effects: end colour to mid colour to begin colour,
    // then blended toward the begin colour.
    void MakeRampPalette(COLORREF begin, COLORREF mid, COLORREF end, BYTE blend);
    void FillPattern(int effect, int width, int height, BYTE granularity);
    void FillDiagonalShade(int width, int height, int g);
    void FillHardBump(int width, int height, int g);
    void FillMetal(int width, int height, int g);
    // Draws the processed image at (x, y) through its alpha or through the mask.
    void PutImage(HDC hdc, int x, int y, int width, int height, HBITMAP image, HBITMAP mask, BOOL iconMask);

    CCeXDib m_dib;
    BOOL m_hasAlpha = FALSE;
};
