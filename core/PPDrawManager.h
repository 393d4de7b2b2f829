// CPPDrawManager: the drawing effects shared by the painters of the program: numbered
// background fills (a solid colour, and noisy shaded ramps rendered through a 256-colour
// palette image). The margin of the text views fills the inside of its bookmark boxes with
// effect 8; every effect number not drawn here fills solid in the begin colour.
//
// Ownership: the object owns the palette image it reuses for every pattern fill.
// Threads: one thread at a time per object. Failures: none reported; when memory for the
// image cannot be had, the fill draws nothing.
#pragma once

#include "core/CeXDib.h"

class CPPDrawManager
{
public:
    // Background effect numbers of FillWithEffect.
    enum Effect : int
    {
        EffectSolid = 0,
        EffectDiagonalShade = 8, // begin colour at the top left, end colour at the bottom right
    };

    CPPDrawManager() = default;
    virtual ~CPPDrawManager() = default;
    CPPDrawManager(const CPPDrawManager&) = delete;
    CPPDrawManager& operator=(const CPPDrawManager&) = delete;

    // Fills the rectangle with background effect number effect. granularity is the noise
    // amplitude and the margin left at both ends of the palette ramp; blend (a percentage,
    // capped at 100) moves every palette colour toward the begin colour.
    void FillWithEffect(HDC hdc, int effect, LPCRECT rect, COLORREF begin, COLORREF mid, COLORREF end,
                        BYTE granularity, BYTE blend);

private:
    // The 256-entry palette of the pattern effects: end colour to mid colour to begin colour,
    // then blended toward the begin colour.
    void MakeRampPalette(COLORREF begin, COLORREF mid, COLORREF end, BYTE blend);
    void FillDiagonalShade(int width, int height, BYTE granularity);

    CCeXDib m_dib;
};
