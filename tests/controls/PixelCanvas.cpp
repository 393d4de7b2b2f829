/*
 * Gives drawing tests a bitmap to paint on and exact pixel colours to compare. The constructor
 * selects the bitmap into the memory DC and fills it. At, Row, Column and Count each call Read
 * first, which copies the whole picture anew, so they see the latest drawing. They do not check
 * coordinates, which must lie inside the picture.
 */
#include "PixelCanvas.h"

namespace ctltest
{
PixelCanvas::PixelCanvas(int width, int height, COLORREF fill) : m_width(width), m_height(height)
{
    m_dc.CreateCompatibleDC(nullptr);
    m_bitmap.CreateDIBSection32(width, height);
    m_old = ::SelectObject(m_dc.m_hDC, m_bitmap.m_hObject);
    m_dc.FillSolidRect(0, 0, width, height, fill);
}

// The old bitmap goes back first, so the members are destroyed with m_bitmap no longer selected.
PixelCanvas::~PixelCanvas()
{
    ::SelectObject(m_dc.m_hDC, m_old);
}

void PixelCanvas::Read()
{
    ::GdiFlush();
    // The bitmap is read while no DC holds it.
    ::SelectObject(m_dc.m_hDC, m_old);
    std::vector<uint32_t> raw;
    int width = 0, height = 0, bits = 0;
    AfxReadBitmapPixels(m_bitmap, raw, width, height, bits);
    ::SelectObject(m_dc.m_hDC, m_bitmap.m_hObject);
    m_pixels.resize(raw.size());
    // The raw value has red in the high byte, a COLORREF in the low one: 0xFF0000 becomes
    // 0x0000FF.
    for (size_t i = 0; i < raw.size(); ++i)
        m_pixels[i] = RGB((raw[i] >> 16) & 0xFF, (raw[i] >> 8) & 0xFF, raw[i] & 0xFF);
}

COLORREF PixelCanvas::At(int x, int y)
{
    Read();
    return m_pixels[static_cast<size_t>(y) * m_width + x];
}

std::vector<COLORREF> PixelCanvas::Row(int y)
{
    Read();
    return std::vector<COLORREF>(m_pixels.begin() + static_cast<std::ptrdiff_t>(y) * m_width,
                                 m_pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * m_width);
}

std::vector<COLORREF> PixelCanvas::Column(int x)
{
    Read();
    std::vector<COLORREF> column;
    for (int y = 0; y < m_height; ++y)
        column.push_back(m_pixels[static_cast<size_t>(y) * m_width + x]);
    return column;
}

int PixelCanvas::Count(const CRect& rect, COLORREF color)
{
    Read();
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            count += m_pixels[static_cast<size_t>(y) * m_width + x] == color;
    return count;
}

int CountRuns(const std::vector<COLORREF>& line)
{
    int runs = line.empty() ? 0 : 1;
    for (size_t i = 1; i < line.size(); ++i)
        runs += line[i] != line[i - 1];
    return runs;
}
}
