// A 32-bit off-screen picture for drawing tests: a memory DC over a DIB section filled with
// one colour, whose pixels are read back (AfxReadBitmapPixels) as COLORREFs.
#pragma once

#include "framework/gdi/Gdi.h"

#include <vector>

namespace ctltest
{
class PixelCanvas
{
public:
    PixelCanvas(int width, int height, COLORREF fill);
    ~PixelCanvas();
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    CDC& DC() { return m_dc; }
    CRect Rect() const { return CRect(0, 0, m_width, m_height); }
    COLORREF At(int x, int y);
    // The colours of one row (or column), left to right (top to bottom).
    std::vector<COLORREF> Row(int y);
    std::vector<COLORREF> Column(int x);
    // How many pixels of the rectangle have the colour.
    int Count(const CRect& rect, COLORREF color);

private:
    void Read();

    int m_width;
    int m_height;
    CDC m_dc;
    CBitmap m_bitmap;
    HGDIOBJ m_old = nullptr;
    std::vector<COLORREF> m_pixels;
};

// Runs of equal colours along a line: how many times the colour changes, plus one.
int CountRuns(const std::vector<COLORREF>& line);
}
