#include "app/StateIconProbe.h"

#include "editor/frame/ChildFrame.h"
#include "framework/base/Handle.h"

#include <vector>

namespace
{
const int kStateIconCount = 9;

// The icon's colour and mask pixels as 32-bit rows, top-down; empty when it cannot be read.
std::vector<DWORD> PixelsOf(HICON hIcon)
{
    ICONINFO info = {};
    if (!hIcon || !::GetIconInfo(hIcon, &info))
        return {};
    CGdiHandle colour(info.hbmColor);
    CGdiHandle mask(info.hbmMask);
    BITMAP bm = {};
    if (!mask || !::GetObjectW(mask.Get(), sizeof(bm), &bm) || !colour)
        return {};
    const int width = bm.bmWidth;
    const int height = bm.bmHeight;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(static_cast<size_t>(width * height * 2));
    HDC screen = ::GetDC(nullptr);
    const bool read = ::GetDIBits(screen, static_cast<HBITMAP>(colour.Get()), 0, height, pixels.data(), &bi,
                                  DIB_RGB_COLORS) == height &&
                      ::GetDIBits(screen, static_cast<HBITMAP>(mask.Get()), 0, height,
                                  pixels.data() + width * height, &bi, DIB_RGB_COLORS) == height;
    ::ReleaseDC(nullptr, screen);
    return read ? pixels : std::vector<DWORD>();
}
}

int StateIconIndexOf(HICON hIcon)
{
    const std::vector<DWORD> pixels = PixelsOf(hIcon);
    if (pixels.empty())
        return -1;
    for (int index = 0; index < kStateIconCount; ++index)
    {
        CIconHandle picture(LoadStateIcon(index));
        if (PixelsOf(picture.Get()) == pixels)
            return index;
    }
    return -1;
}
