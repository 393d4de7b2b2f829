/*
 * Builds an uncompressed bitmap in a single allocation and finds its parts by offset: header, then
 * four bytes for each palette entry, then the rows. Create must succeed before the other calls
 * have any effect. The header is kept twice, as a member for the size checks and at the start of
 * the block for the device call, so both must agree.
 */
#include "core/CeXDib.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
int PaletteEntriesFor(int bitsPerPixel)
{
    switch (bitsPerPixel)
    {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}
}

CCeXDib::~CCeXDib()
{
    Free();
}

void* CCeXDib::Create(int width, int height, int bitsPerPixel)
{
    Free();
    if (width <= 0 || height <= 0 || bitsPerPixel <= 0)
        return nullptr;
    // Rows are padded to whole 32-bit units: 5 pixels of 8 bits are 40 bits, (40 + 31) / 32 = 2
    // units, so 8 bytes.
    const long long lineWidth = ((static_cast<long long>(width) * bitsPerPixel + 31) / 32) * 4;
    const long long imageSize = lineWidth * height;
    const int entries = PaletteEntriesFor(bitsPerPixel);
    const long long blockSize = sizeof(BITMAPINFOHEADER) + entries * 4LL + imageSize;
    // The sizes are worked out in 64 bits and tested here, because the members and GetSize hold
    // them as int.
    if (imageSize > 0x7FFFFFFF || blockSize > 0x7FFFFFFF)
        return nullptr;
    m_block.reset(new (std::nothrow) BYTE[static_cast<size_t>(blockSize)]);
    if (!m_block)
        return nullptr;
    // The fields are set only after the allocation succeeded, so a failed Create leaves the empty
    // state that Free made.
    m_header.biSize = sizeof(BITMAPINFOHEADER);
    m_header.biWidth = width;
    m_header.biHeight = height; // positive: rows stored bottom-up
    m_header.biPlanes = 1;
    m_header.biBitCount = static_cast<WORD>(bitsPerPixel);
    m_header.biCompression = BI_RGB;
    m_header.biSizeImage = static_cast<DWORD>(imageSize);
    m_nLineWidth = static_cast<int>(lineWidth);
    m_nPaletteEntries = entries;
    std::memcpy(m_block.get(), &m_header, sizeof(m_header));
    return m_block.get();
}

void CCeXDib::Free()
{
    m_block.reset();
    m_header = BITMAPINFOHEADER{};
    m_nLineWidth = 0;
    m_nPaletteEntries = 0;
}

BYTE* CCeXDib::GetBits() const
{
    return m_block ? m_block.get() + sizeof(BITMAPINFOHEADER) + GetPaletteSize() : nullptr;
}

int CCeXDib::GetSize() const
{
    return m_block ? static_cast<int>(sizeof(BITMAPINFOHEADER) + m_header.biSizeImage) + GetPaletteSize() : 0;
}

void CCeXDib::Clear(BYTE value)
{
    if (BYTE* bits = GetBits())
        std::memset(bits, value, m_header.biSizeImage);
}

void CCeXDib::SetPaletteIndex(int index, BYTE red, BYTE green, BYTE blue)
{
    if (!m_block || index < 0 || index >= m_nPaletteEntries)
        return;
    // An entry is stored blue, green, red and a zero byte, the RGBQUAD order.
    BYTE* entry = m_block.get() + sizeof(BITMAPINFOHEADER) + index * 4;
    entry[0] = blue;
    entry[1] = green;
    entry[2] = red;
    entry[3] = 0;
}

void CCeXDib::BlendPalette(COLORREF colour, int percent)
{
    if (!m_block || m_nPaletteEntries == 0)
        return;
    percent = std::clamp(percent, 0, 100);
    const int keep = 100 - percent;
    // Same byte order as the entries, so index c means the same colour in both. An entry of 200
    // moved 25 percent toward 100 becomes (200 * 75 + 100 * 25) / 100 = 175.
    const BYTE target[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
    BYTE* entry = m_block.get() + sizeof(BITMAPINFOHEADER);
    for (int i = 0; i < m_nPaletteEntries; ++i, entry += 4)
        for (int c = 0; c < 3; ++c)
            entry[c] = static_cast<BYTE>((entry[c] * keep + target[c] * percent) / 100);
}

void CCeXDib::SetPixelIndex(int x, int y, BYTE value)
{
    BYTE* bits = GetBits();
    if (!bits || m_header.biBitCount != 8 || x < 0 || y < 0 || x >= m_header.biWidth || y >= m_header.biHeight)
        return;
    // The rows lie bottom-up: in an image 4 high, y = 0 is stored row 3 and y = 3 is stored row 0.
    bits[static_cast<size_t>(m_header.biHeight - y - 1) * m_nLineWidth + x] = value;
}

void CCeXDib::Draw(HDC hdc, int x, int y)
{
    if (!m_block || !hdc)
        return;
    ::SetDIBitsToDevice(hdc, x, y, m_header.biWidth, m_header.biHeight, 0, 0, 0, m_header.biHeight, GetBits(),
                        reinterpret_cast<const BITMAPINFO*>(m_block.get()), DIB_RGB_COLORS);
}
