// CCeXDib: a small device-independent bitmap held in one block (header, palette, pixel rows
// stored bottom-up), filled pixel by pixel and put on a device in one call. The drawing
// effects paint their 8-bit palette images into it.
//
// Ownership: the object owns its block; Free (also run by Create and the destructor) releases
// it. Threads: one thread at a time. Failures: Create answers null when memory runs out or
// the size is not positive; Draw without an image draws nothing; palette and pixel writes
// outside the image are ignored.
#pragma once

#include <windows.h>

#include <memory>

class CCeXDib
{
public:
    CCeXDib() = default;
    virtual ~CCeXDib();
    CCeXDib(const CCeXDib&) = delete;
    CCeXDib& operator=(const CCeXDib&) = delete;

    // Frees what was held, then allocates an image of the size (palette and pixels not
    // initialised). Answers the block, or null.
    void* Create(int width, int height, int bitsPerPixel);
    void Free();

    // Every byte of the pixel rows becomes value.
    void Clear(BYTE value);
    void SetPaletteIndex(int index, BYTE red, BYTE green, BYTE blue);
    // Moves every palette entry percent (capped at 100) of the way toward colour.
    void BlendPalette(COLORREF colour, int percent);
    // One byte of an 8-bit image; y counts from the top.
    void SetPixelIndex(int x, int y, BYTE value);

    BYTE* GetBits() const;
    int GetLineWidth() const { return m_nLineWidth; }
    int GetPaletteSize() const { return m_nPaletteEntries * 4; }
    int GetSize() const;
    int GetWidth() const { return m_header.biWidth; }
    int GetHeight() const { return m_header.biHeight; }

    // Copies the image to (x, y) of the device at its own size.
    void Draw(HDC hdc, int x, int y);

private:
    BITMAPINFOHEADER m_header{};
    std::unique_ptr<BYTE[]> m_block;
    int m_nLineWidth = 0;
    int m_nPaletteEntries = 0;
};
