/*
 * Finds the state picture an icon shows by reading its pixels and comparing them with each state
 * picture in turn, returning the first match.
 */
#include "app/StateIconProbe.h"

#include "editor/frame/ChildFrame.h"
#include "framework/base/Handle.h"
#include "framework/gdi/Gdi.h"

#include <vector>

namespace
{
const int kStateIconCount = 9;

// The icon's colour pixels, then its mask's; empty when it cannot be read.
std::vector<uint32_t> PixelsOf(HICON hIcon)
{
    ICONINFO info = {};
    if (!hIcon || !::GetIconInfo(hIcon, &info))
        return {};
    // GetIconInfo creates both bitmaps for the caller, who must delete them; the handles do so on
    // every return path.
    CGdiHandle colour(info.hbmColor);
    CGdiHandle mask(info.hbmMask);
    std::vector<uint32_t> pixels, maskPixels;
    int width = 0, height = 0, bits = 0;
    if (!AfxReadBitmapPixels(static_cast<HBITMAP>(colour.Get()), pixels, width, height, bits) ||
        !AfxReadBitmapPixels(static_cast<HBITMAP>(mask.Get()), maskPixels, width, height, bits))
        return {};
    pixels.insert(pixels.end(), maskPixels.begin(), maskPixels.end());
    return pixels;
}
}

int StateIconIndexOf(HICON hIcon)
{
    const std::vector<uint32_t> pixels = PixelsOf(hIcon);
    // An unreadable icon must leave here: its empty list would equal that of a state picture that
    // could not be read, giving a false match.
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
