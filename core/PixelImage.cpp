/*
 * Builds 32-bit bitmaps that can be drawn on through GDI and addressed directly in memory. Both
 * copying creators go through Create, which empties the object first, and they flush GDI before
 * returning so that the pixel pointer sees the finished copy. Detach ends in Reset, as do the
 * failure paths, because Reset copes with a half-built object.
 */
#include "core/PixelImage.h"

#include <algorithm>

namespace
{
// Larger images are refused rather than risk running the process out of memory.
constexpr long long kMaxPixels = 16LL * 1024 * 1024;
}

bool CPixelImage::Create(int width, int height)
{
    Reset();
    // Widening before the multiplication keeps large sizes from overflowing int. The limit is
    // 16,777,216 pixels, so 4096 x 4096 still passes and takes 64 MB.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPixels)
        return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_bitmap || !bits)
    {
        Reset();
        return false;
    }
    m_dc = ::CreateCompatibleDC(nullptr);
    m_oldBitmap = m_dc ? ::SelectObject(m_dc, m_bitmap) : nullptr;
    if (!m_oldBitmap)
    {
        Reset();
        return false;
    }
    m_pixels = static_cast<uint32_t*>(bits);
    m_width = width;
    m_height = height;
    return true;
}

bool CPixelImage::CreateFrom(HBITMAP bitmap, int width, int height, bool stretch)
{
    if (!bitmap || !Create(width, height))
        return false;
    CBitmapDC source(bitmap);
    if (!source)
    {
        Reset();
        return false;
    }
    // The plain copy may not cover the whole image when the source is smaller, so the pixels get a
    // defined value first.
    Fill(0);
    if (stretch)
    {
        BITMAP info = {};
        ::GetObjectW(bitmap, sizeof(info), &info);
        ::StretchBlt(m_dc, 0, 0, width, height, source.Get(), 0, 0, info.bmWidth, std::abs(info.bmHeight), SRCCOPY);
    }
    else
    {
        ::BitBlt(m_dc, 0, 0, width, height, source.Get(), 0, 0, SRCCOPY);
    }
    ::GdiFlush();
    return true;
}

bool CPixelImage::CreateFromDevice(HDC hdc, int x, int y, int width, int height)
{
    if (!hdc || !Create(width, height))
        return false;
    ::BitBlt(m_dc, 0, 0, width, height, hdc, x, y, SRCCOPY);
    ::GdiFlush();
    return true;
}

void CPixelImage::Fill(uint32_t value)
{
    if (m_pixels)
        std::fill(m_pixels, m_pixels + GetPixelCount(), value);
}

HBITMAP CPixelImage::Detach()
{
    if (m_dc && m_oldBitmap)
        ::SelectObject(m_dc, m_oldBitmap);
    m_oldBitmap = nullptr;
    HBITMAP bitmap = m_bitmap;
    // With both members null, Reset frees the DC but neither reselects nor deletes the section,
    // which now belongs to the caller.
    m_bitmap = nullptr;
    Reset();
    return bitmap;
}

void CPixelImage::Reset()
{
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    if (m_dc && m_oldBitmap)
        ::SelectObject(m_dc, m_oldBitmap);
    if (m_dc)
        ::DeleteDC(m_dc);
    if (m_bitmap)
        ::DeleteObject(m_bitmap);
    m_dc = nullptr;
    m_bitmap = nullptr;
    m_oldBitmap = nullptr;
    m_pixels = nullptr;
    m_width = m_height = 0;
}

CBitmapDC::CBitmapDC(HBITMAP bitmap, HDC reference)
{
    if (!bitmap)
        return;
    m_dc = ::CreateCompatibleDC(reference);
    if (m_dc)
        m_old = ::SelectObject(m_dc, bitmap);
}

CBitmapDC::~CBitmapDC()
{
    if (m_dc && m_old)
        ::SelectObject(m_dc, m_old);
    if (m_dc)
        ::DeleteDC(m_dc);
}
