// Shadows, blending and tiling: device areas read into 32-bit images, combined, written back.
#include "core/PPDrawManager.h"

#include "core/PixelImage.h"

#include <algorithm>
#include <vector>

namespace
{
uint32_t PixelChannel(uint32_t colour, int shift)
{
    return (colour >> shift) & 0xFF;
}

// Blur sizes are odd (an even size gets 1 added) and kept to a sane box.
int OddBlur(int size)
{
    // Clamping first turns 0 and negative sizes into 1; as 255 is itself odd, adding 1 to an even
    // size cannot pass the limit: 254 gives 255. BoxFilteredBlue needs the odd size for a box with
    // a centre pixel.
    size = std::clamp(size, 1, 255);
    return size % 2 ? size : size + 1;
}

// The blue channel of the shadow image box-filtered over blurX x blurY around each pixel,
// values outside the image counting as 255, as a factor 0..1: running sums over the rows of a
// padded copy, then over its columns, so the cost does not grow with the box.
std::vector<double> BoxFilteredBlue(const CPixelImage& shade, int blurX, int blurY)
{
    const int width = shade.GetWidth(), height = shade.GetHeight();
    // Half a box is added on each side so that edge pixels get a whole one. With width 4 and blurX
    // 3 a padded row has 6 values and the source starts at index 1, so the box starting at padded
    // index x is centred on source column x.
    const int paddedWidth = width + blurX - 1, paddedHeight = height + blurY - 1;
    const int padX = blurX / 2, padY = blurY / 2;
    std::vector<double> padded(static_cast<size_t>(paddedWidth) * paddedHeight, 255.0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            padded[static_cast<size_t>(y + padY) * paddedWidth + x + padX] =
                PixelChannel(shade.GetPixels()[static_cast<size_t>(y) * width + x], 0);
    // Row sums of blurX values, for every padded row and every output column.
    std::vector<double> rows(static_cast<size_t>(paddedHeight) * width);
    for (int y = 0; y < paddedHeight; ++y)
    {
        const double* line = &padded[static_cast<size_t>(y) * paddedWidth];
        double sum = 0;
        for (int x = 0; x < blurX; ++x)
            sum += line[x];
        // The sum is stored before the window slides by one value in and one out. The test skips
        // the slide after the last column, where line[x + blurX] would lie past the row.
        for (int x = 0; x < width; ++x)
        {
            rows[static_cast<size_t>(y) * width + x] = sum;
            if (x + blurX < paddedWidth)
                sum += line[x + blurX] - line[x];
        }
    }
    std::vector<double> result(static_cast<size_t>(width) * height);
    // Dividing by 255 as well as by the box area gives the factor: a 3 x 3 box that is all white
    // sums to 2295 and gives 1, with one black pixel 2040 / 2295, about 0.89.
    const double scale = 1.0 / (static_cast<double>(blurX) * blurY * 255.0);
    for (int x = 0; x < width; ++x)
    {
        double sum = 0;
        for (int y = 0; y < blurY; ++y)
            sum += rows[static_cast<size_t>(y) * width + x];
        for (int y = 0; y < height; ++y)
        {
            result[static_cast<size_t>(y) * width + x] = sum * scale;
            if (y + blurY < paddedHeight)
                sum += rows[static_cast<size_t>(y + blurY) * width + x] - rows[static_cast<size_t>(y) * width + x];
        }
    }
    return result;
}
}

void CPPDrawManager::DrawShadow(HDC hdc, int x, int y, int width, int height, HBITMAP shadowImage, BOOL blurred,
                                int blurX, int blurY)
{
    if (!hdc || !shadowImage || width <= 0 || height <= 0)
        return;
    CPixelImage shade;
    if (blurred)
    {
        blurX = OddBlur(blurX);
        blurY = OddBlur(blurY);
        if (!shade.Create(width, height))
            return;
        shade.Fill(0xFFFFFF);
        const SIZE size = GetBitmapSize(shadowImage);
        CBitmapDC source(shadowImage);
        if (!source)
            return;
        // The shape is shrunk by one box and inset by half of it, so its soft edge stays inside
        // the area: with width 20 and blurX 5 it covers columns 2 to 16 and the blur reaches 0 to
        // 18. An area no larger than the box keeps the plain white fill. The flush completes
        // queued GDI drawing before the pixels are read directly.
        if (width - blurX > 0 && height - blurY > 0)
            ::StretchBlt(shade.GetDC(), blurX / 2, blurY / 2, width - blurX, height - blurY, source.Get(), 0, 0,
                         size.cx, size.cy, SRCCOPY);
        ::GdiFlush();
    }
    else if (!shade.CreateFrom(shadowImage, width, height, false))
    {
        return;
    }
    CPixelImage area;
    if (!area.CreateFromDevice(hdc, x, y, width, height))
        return;
    uint32_t* pixels = area.GetPixels();
    if (blurred)
    {
        const std::vector<double> factors = BoxFilteredBlue(shade, blurX, blurY);
        for (size_t i = 0; i < area.GetPixelCount(); ++i)
            pixels[i] = DarkenColor(pixels[i], factors[i]);
    }
    else
    {
        for (size_t i = 0; i < area.GetPixelCount(); ++i)
            pixels[i] = DarkenColor(pixels[i], PixelChannel(shade.GetPixels()[i], 0) / 255.0);
    }
    ::BitBlt(hdc, x, y, width, height, area.GetDC(), 0, 0, SRCCOPY);
}

void CPPDrawManager::BlendBlt(HDC hdc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                              int opacity)
{
    if (!hdc || !source || width <= 0 || height <= 0)
        return;
    if (opacity >= 100)
    {
        ::BitBlt(hdc, x, y, width, height, source, sourceX, sourceY, SRCCOPY);
        return;
    }
    if (opacity <= 0)
        return;
    CPixelImage from, to;
    if (!from.CreateFromDevice(source, sourceX, sourceY, width, height) ||
        !to.CreateFromDevice(hdc, x, y, width, height))
        return;
    // The early exits leave 1 to 99 here, so keep cannot wrap as an unsigned value. The two
    // weights add up to 100, which holds each channel within its byte: 200 over 100 at opacity 30
    // gives (6000 + 7000) / 100 = 130.
    const uint32_t keep = 100 - opacity;
    for (size_t i = 0; i < to.GetPixelCount(); ++i)
    {
        const uint32_t s = from.GetPixels()[i], d = to.GetPixels()[i];
        uint32_t mixed = 0;
        for (int shift : {0, 8, 16})
            mixed |= ((PixelChannel(s, shift) * opacity + PixelChannel(d, shift) * keep) / 100) << shift;
        to.GetPixels()[i] = mixed;
    }
    ::BitBlt(hdc, x, y, width, height, to.GetDC(), 0, 0, SRCCOPY);
}

void CPPDrawManager::AlphaBlendBlt(HDC hdc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY)
{
    if (!hdc || !source || width <= 0 || height <= 0)
        return;
    CPixelImage from, to;
    if (!from.CreateFromDevice(source, sourceX, sourceY, width, height) ||
        !to.CreateFromDevice(hdc, x, y, width, height))
        return;
    for (size_t i = 0; i < to.GetPixelCount(); ++i)
    {
        const uint32_t s = from.GetPixels()[i], d = to.GetPixels()[i];
        // The source colours are expected without alpha multiplied in, since that happens here:
        // 200 over 100 with alpha 51 gives (10200 + 20400) / 255 = 120.
        const uint32_t a = s >> 24;
        uint32_t mixed = 0;
        for (int shift : {0, 8, 16})
            mixed |= ((PixelChannel(s, shift) * a + PixelChannel(d, shift) * (255 - a)) / 255) << shift;
        to.GetPixels()[i] = mixed;
    }
    ::BitBlt(hdc, x, y, width, height, to.GetDC(), 0, 0, SRCCOPY);
}

void CPPDrawManager::TileBlt(HDC hdc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                             int cellWidth, int cellHeight)
{
    if (!hdc || !source || width <= 0 || height <= 0 || cellWidth <= 0 || cellHeight <= 0)
        return;
    // Only the part the device shows is tiled, starting at a whole cell from (x, y).
    RECT target = {x, y, x + width, y + height};
    RECT clip = {};
    // A failed clip query leaves the whole area as the target; an empty clip or no overlap ends
    // the call.
    const int clipKind = ::GetClipBox(hdc, &clip);
    if (clipKind == NULLREGION || (clipKind != ERROR && !::IntersectRect(&target, &target, &clip)))
        return;
    // Rounding down to a cell edge keeps the pattern anchored at (x, y) whatever part is visible.
    // With x = 5, cells of 10 and target.left = 38, startX is 35, and the final copy skips the 3
    // columns before 38.
    const int startX = x + (target.left - x) / cellWidth * cellWidth;
    const int startY = y + (target.top - y) / cellHeight * cellHeight;
    const int areaWidth = target.right - startX, areaHeight = target.bottom - startY;
    CPixelImage tiles;
    if (tiles.Create(areaWidth, areaHeight))
    {
        // One cell, then the filled part copied beside itself and below itself until full.
        HDC dc = tiles.GetDC();
        ::BitBlt(dc, 0, 0, std::min(cellWidth, areaWidth), std::min(cellHeight, areaHeight), source, sourceX, sourceY,
                 SRCCOPY);
        // The filled width doubles each time: with cells of 10 in 35 columns, 10 columns are
        // copied to 10, then 15 to 20. The top band must be complete before the next loop copies
        // it downwards.
        for (int filled = cellWidth; filled < areaWidth; filled *= 2)
            ::BitBlt(dc, filled, 0, std::min(filled, areaWidth - filled), std::min(cellHeight, areaHeight), dc, 0, 0,
                     SRCCOPY);
        for (int filled = cellHeight; filled < areaHeight; filled *= 2)
            ::BitBlt(dc, 0, filled, areaWidth, std::min(filled, areaHeight - filled), dc, 0, 0, SRCCOPY);
        ::BitBlt(hdc, target.left, target.top, target.right - target.left, target.bottom - target.top, dc,
                 target.left - startX, target.top - startY, SRCCOPY);
        return;
    }
    // Without the off-screen image the same cells go to the device one by one, cut at the right
    // and bottom edges of target.
    for (int top = startY; top < target.bottom; top += cellHeight)
        for (int left = startX; left < target.right; left += cellWidth)
            ::BitBlt(hdc, left, top, std::min<int>(cellWidth, target.right - left), std::min<int>(cellHeight, target.bottom - top),
                     source, sourceX, sourceY, SRCCOPY);
}
