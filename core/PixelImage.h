// CPixelImage: a top-down 32-bit DIB section selected into a memory DC of its own, for the
// drawing effects that read and write pixels (device order 0xAARRGGBB). The object owns the
// section and the DC; Detach hands the section out, deselected. Threads: the creating thread.
// Failures: Create answers false and leaves the object empty.
#pragma once

#include <windows.h>

#include <cstdint>

class CPixelImage
{
public:
    CPixelImage() = default;
    ~CPixelImage() { Reset(); }
    CPixelImage(const CPixelImage&) = delete;
    CPixelImage& operator=(const CPixelImage&) = delete;

    // A width x height image of undefined pixels; false for an empty size or when GDI refuses.
    bool Create(int width, int height);
    // Create, then the bitmap's top-left corner copied in (stretched to the size when stretch).
    bool CreateFrom(HBITMAP bitmap, int width, int height, bool stretch);
    // Create, then the device area at (x, y) copied in.
    bool CreateFromDevice(HDC hdc, int x, int y, int width, int height);

    HDC GetDC() const { return m_dc; }
    HBITMAP GetBitmap() const { return m_bitmap; }
    uint32_t* GetPixels() const { return m_pixels; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    size_t GetPixelCount() const { return static_cast<size_t>(m_width) * static_cast<size_t>(m_height); }
    void Fill(uint32_t value);

    // The section, no longer selected; the caller deletes it. The object becomes empty.
    HBITMAP Detach();
    void Reset();

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    uint32_t* m_pixels = nullptr;
    int m_width = 0;
    int m_height = 0;
};

// A memory DC compatible with the reference DC (the screen's when null) holding a bitmap the
// caller owns, for a scope. A null bitmap gives no DC.
class CBitmapDC
{
public:
    explicit CBitmapDC(HBITMAP bitmap, HDC reference = nullptr);
    ~CBitmapDC();
    CBitmapDC(const CBitmapDC&) = delete;
    CBitmapDC& operator=(const CBitmapDC&) = delete;
    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc && m_old; }

private:
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};
