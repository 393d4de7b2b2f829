// Bitmaps, icons and image-strip cells drawn with effects and shadows.
#include "core/PPDrawManager.h"

#include "core/PixelImage.h"
#include "framework/base/Handle.h"

#include <cstdlib>

namespace
{
// COLORREF (0x00BBGGRR) to a device-order pixel (0x00RRGGBB) and back: red and blue swap.
uint32_t SwapRedBlue(uint32_t colour)
{
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

constexpr uint32_t kWhite = 0xFFFFFF;

// The colour and mask bitmaps of an icon, deleted with the object.
struct IconBitmaps
{
    // GetIconInfo creates new bitmaps that the caller must delete, hence the handles. For a
    // monochrome icon hbmColor is null, so colour stays empty while valid is true; callers test
    // the two separately.
    explicit IconBitmaps(HICON icon)
    {
        if (icon && ::GetIconInfo(icon, &info))
        {
            colour.Reset(info.hbmColor);
            mask.Reset(info.hbmMask);
            valid = true;
        }
    }
    ICONINFO info = {};
    CGdiHandle colour;
    CGdiHandle mask;
    bool valid = false;
};
}

// Applies the effect bits to every pixel of the image in place; notes any alpha byte seen.
static void ApplyEffects(CPixelImage& image, DWORD effects, BOOL useMask, COLORREF maskColour, COLORREF effectColour,
                         BOOL& hasAlpha)
{
    // The test in the loop compares all 32 bits with a key whose top byte is 0, so a pixel with a
    // non-zero alpha byte never counts as transparent.
    const uint32_t transparent = SwapRedBlue(maskColour);
    const uint32_t single = SwapRedBlue(effectColour);
    uint32_t* pixels = image.GetPixels();
    const size_t count = image.GetPixelCount();
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t pixel = pixels[i];
        const uint32_t alpha = pixel & 0xFF000000u;
        // The flag is only raised here, so the calls for several images of one drawing add up;
        // DrawBitmap and DrawIcon clear it at their start.
        if (alpha)
            hasAlpha = TRUE;
        if (useMask && pixel == transparent)
        {
            pixel = 0;
        }
        else
        {
            // The order matters: gray, darker and lighter build on each other, and monochrome then
            // replaces their result with the single colour.
            if (effects & CPPDrawManager::ImageGray)
                pixel = CPPDrawManager::GrayscaleColor(pixel);
            if (effects & CPPDrawManager::ImageDarker)
                pixel = CPPDrawManager::DarkenColor(pixel, 0.75);
            if (effects & CPPDrawManager::ImageLighter)
                pixel = CPPDrawManager::LightenColor(pixel, 0.25);
            if (effects & CPPDrawManager::ImageMonochrome)
                pixel = single;
        }
        // Transparent pixels are inverted as well, which turns their 0 into white. PlaceShadow and
        // the mask in DrawBitmap depend on that.
        if (effects & CPPDrawManager::ImageInverted)
            pixel = CPPDrawManager::InvertColor(pixel);
        pixels[i] = (pixel & 0xFFFFFFu) | alpha;
    }
}

// A copy of the image with the effects applied.
static bool MakeEffectImage(const CPixelImage& source, CPixelImage& out, DWORD effects, BOOL useMask,
                            COLORREF maskColour, COLORREF effectColour, BOOL& hasAlpha)
{
    if (!out.Create(source.GetWidth(), source.GetHeight()))
        return false;
    std::copy(source.GetPixels(), source.GetPixels() + source.GetPixelCount(), out.GetPixels());
    ApplyEffects(out, effects, useMask, maskColour, effectColour, hasAlpha);
    return true;
}

// With a shadow bit, the shadow of the shape (the opaque pixels of shape) falls at (dx, dy)
// from (x, y) in the colour; without one the image itself moves there.
static void PlaceShadow(CPPDrawManager& manager, HDC hdc, const CPixelImage& shape, BOOL useMask, COLORREF maskColour,
                        DWORD effects, int& x, int& y, int width, int height, int dx, int dy, int blurX, int blurY,
                        COLORREF colour)
{
    if (!(effects & (CPPDrawManager::ImageShadow | CPPDrawManager::ImageBlurredShadow)))
    {
        // x and y are references, so the caller's later PutImage draws the image at the moved
        // place.
        x += dx;
        y += dy;
        return;
    }
    // Inverted last: the shape comes out in the colour, the rest white.
    CPixelImage shade;
    // The colour passed below is inverted beforehand so that the final inversion brings it back.
    // The alpha flag goes to a throwaway variable, because the shadow must not change how PutImage
    // draws the image itself.
    BOOL ignored = FALSE;
    if (!MakeEffectImage(shape, shade, CPPDrawManager::ImageMonochrome | CPPDrawManager::ImageInverted, useMask,
                         maskColour, CPPDrawManager::InvertColor(colour), ignored))
        return;
    CGdiHandle shadeBitmap(shade.Detach());
    manager.DrawShadow(hdc, x + dx, y + dy, width, height, static_cast<HBITMAP>(shadeBitmap.Get()),
                       (effects & CPPDrawManager::ImageBlurredShadow) != 0, blurX, blurY);
}

HBITMAP CPPDrawManager::CreateEffectBitmap(HBITMAP bitmap, int width, int height, DWORD effects, BOOL useMask,
                                           COLORREF maskColour, COLORREF effectColour)
{
    CPixelImage image;
    if (!image.CreateFrom(bitmap, width, height, false))
        return nullptr;
    ApplyEffects(image, effects, useMask, maskColour, effectColour, m_hasAlpha);
    // Detach hands the bitmap to the caller, who has to delete it, as DrawBitmap does by wrapping
    // its detached images in CGdiHandle.
    return image.Detach();
}

SIZE CPPDrawManager::GetBitmapSize(HBITMAP bitmap)
{
    BITMAP info = {};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(info), &info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, std::abs(info.bmHeight)};
}

SIZE CPPDrawManager::GetIconSize(HICON icon)
{
    IconBitmaps bitmaps(icon);
    if (!bitmaps.valid)
        return SIZE{0, 0};
    // The hot spot of an icon is its centre, so doubling it gives the size: 16 becomes 32.
    return SIZE{static_cast<LONG>(bitmaps.info.xHotspot * 2), static_cast<LONG>(bitmaps.info.yHotspot * 2)};
}

void CPPDrawManager::PutImage(HDC hdc, int x, int y, int width, int height, HBITMAP image, HBITMAP mask,
                              BOOL iconMask)
{
    CBitmapDC imageDC(image);
    if (!imageDC)
        return;
    // The flag raised by ApplyEffects picks the method: with alpha the image alone is blended and
    // the mask is ignored.
    if (m_hasAlpha)
    {
        AlphaBlendBlt(hdc, x, y, width, height, imageDC.Get(), 0, 0);
        return;
    }
    // Without alpha, a mask that is black on the shape and white elsewhere is combined by AND,
    // which clears the shape and keeps its surroundings; OR then fills the image in. For this the
    // image has to be 0 wherever the mask is white.
    CBitmapDC maskDC(mask);
    if (!maskDC)
        return;
    // A monochrome mask takes the device's text colour for its 0 bits and its background
    // colour for its 1 bits.
    const COLORREF oldText = iconMask ? ::SetTextColor(hdc, RGB(0, 0, 0)) : 0;
    const COLORREF oldBack = iconMask ? ::SetBkColor(hdc, RGB(255, 255, 255)) : 0;
    ::BitBlt(hdc, x, y, width, height, maskDC.Get(), 0, 0, SRCAND);
    ::BitBlt(hdc, x, y, width, height, imageDC.Get(), 0, 0, SRCPAINT);
    if (iconMask)
    {
        ::SetTextColor(hdc, oldText);
        ::SetBkColor(hdc, oldBack);
    }
}

void CPPDrawManager::DrawBitmap(HDC hdc, int x, int y, int width, int height, HBITMAP bitmap, BOOL useMask,
                                COLORREF maskColour, DWORD effects, BOOL shadow, int shadowDx, int shadowDy, int blurX,
                                int blurY, COLORREF colour)
{
    m_hasAlpha = FALSE;
    if (!hdc || !bitmap || width <= 0 || height <= 0)
        return;
    const SIZE natural = GetBitmapSize(bitmap);
    CPixelImage copy;
    if (!copy.CreateFrom(bitmap, width, height, natural.cx != width || natural.cy != height))
        return;
    CPixelImage mask, image;
    // The mask comes from the same pixels: opaque ones are set to white and inverted to black,
    // transparent ones are set to 0 and inverted to white, as PutImage needs. Both results start
    // from copy, because effects already applied could alter colours before they are compared with
    // the key.
    if (!MakeEffectImage(copy, mask, ImageMonochrome | ImageInverted, useMask, maskColour, RGB(255, 255, 255),
                         m_hasAlpha) ||
        !MakeEffectImage(copy, image, effects, useMask, maskColour, colour, m_hasAlpha))
        return;
    // The shadow goes down first so that the image covers it, and because this call may move x and
    // y. It is made from copy, where the key colour is still intact.
    if (shadow)
        PlaceShadow(*this, hdc, copy, useMask, maskColour, effects, x, y, width, height, shadowDx, shadowDy, blurX, blurY,
                    colour);
    CGdiHandle maskBitmap(mask.Detach());
    CGdiHandle imageBitmap(image.Detach());
    PutImage(hdc, x, y, width, height, static_cast<HBITMAP>(imageBitmap.Get()), static_cast<HBITMAP>(maskBitmap.Get()),
             FALSE);
}

void CPPDrawManager::DrawIcon(HDC hdc, int x, int y, int width, int height, HICON icon, DWORD effects, BOOL shadow,
                              int shadowDx, int shadowDy, int blurX, int blurY, COLORREF colour)
{
    m_hasAlpha = FALSE;
    if (!hdc || !icon || width <= 0 || height <= 0)
        return;
    const SIZE natural = GetIconSize(icon);
    // Stretching the icon first lets the bitmap copies below be taken without scaling. If that is
    // not needed or fails, the handle is empty and the icon itself is used.
    CIconHandle stretched(natural.cx != width || natural.cy != height ? StretchIcon(icon, width, height) : nullptr);
    IconBitmaps bitmaps(stretched ? stretched.Get() : icon);
    if (!bitmaps.valid)
        return;
    if (!bitmaps.colour)
    {
        // A monochrome icon: its mask holds both halves; the system draws it as it is.
        ::DrawIconEx(hdc, x, y, stretched ? stretched.Get() : icon, width, height, 0, nullptr, DI_NORMAL);
        return;
    }
    const bool single = (effects & ImageMonochrome) != 0;
    CPixelImage source, maskImage;
    // For a single colour the shape is read from the mask, where white means transparent.
    // Otherwise black is the key: it skips gray, darker and lighter and stays 0, so the OR in
    // PutImage adds nothing there and the mask decides whether black or the background shows.
    if (!source.CreateFrom(static_cast<HBITMAP>(single ? bitmaps.mask.Get() : bitmaps.colour.Get()), width, height,
                           false) ||
        !maskImage.CreateFrom(static_cast<HBITMAP>(bitmaps.mask.Get()), width, height, false))
        return;
    CPixelImage image;
    if (!MakeEffectImage(source, image, effects, TRUE, single ? RGB(255, 255, 255) : RGB(0, 0, 0), colour,
                         m_hasAlpha))
        return;
    // The mask supplies the shape of the shadow, because black in the colour bitmap may be opaque
    // as well as transparent.
    if (shadow)
        PlaceShadow(*this, hdc, maskImage, TRUE, RGB(255, 255, 255), effects, x, y, width, height, shadowDx, shadowDy,
                    blurX, blurY, colour);
    CGdiHandle imageBitmap(image.Detach());
    PutImage(hdc, x, y, width, height, static_cast<HBITMAP>(imageBitmap.Get()), static_cast<HBITMAP>(bitmaps.mask.Get()),
             TRUE);
}

void CPPDrawManager::DrawImageListItem(HDC hdc, int x, int y, int width, int height, HBITMAP strip, int index,
                                       int cellWidth, int cellHeight, BOOL useMask, COLORREF maskColour, DWORD effects,
                                       BOOL shadow, int shadowDx, int shadowDy, int blurX, int blurY, COLORREF colour)
{
    if (!strip || cellWidth <= 0 || cellHeight <= 0 || index < 0)
        return;
    const SIZE size = GetBitmapSize(strip);
    const int columns = size.cx / cellWidth;
    const int rows = size.cy / cellHeight;
    // Cells are numbered row by row, and a partial cell at the right or bottom edge does not
    // count. A 70 x 32 strip with 16 x 16 cells has 4 columns and 2 rows; index 5 starts at (16,
    // 16). The product is taken in 64 bits so that it cannot overflow.
    if (columns <= 0 || rows <= 0 || index >= static_cast<long long>(columns) * rows)
        return;
    CPixelImage cell;
    CBitmapDC source(strip);
    if (!source || !cell.Create(cellWidth, cellHeight))
        return;
    ::BitBlt(cell.GetDC(), 0, 0, cellWidth, cellHeight, source.Get(), (index % columns) * cellWidth,
             (index / columns) * cellHeight, SRCCOPY);
    ::GdiFlush();
    // The cell becomes a bitmap of its own, so DrawBitmap can scale it to width x height like any
    // other; the handle deletes it afterwards.
    CGdiHandle cellBitmap(cell.Detach());
    DrawBitmap(hdc, x, y, width, height, static_cast<HBITMAP>(cellBitmap.Get()), useMask, maskColour, effects, shadow,
               shadowDx, shadowDy, blurX, blurY, colour);
}

HICON CPPDrawManager::StretchIcon(HICON icon, int width, int height)
{
    IconBitmaps bitmaps(icon);
    if (!bitmaps.valid || width <= 0 || height <= 0)
        return nullptr;
    const SIZE maskSize = GetBitmapSize(static_cast<HBITMAP>(bitmaps.mask.Get()));
    // A monochrome icon's mask holds the image below the mask: twice the height.
    const int maskHeight = bitmaps.colour ? height : height * 2;
    CGdiHandle mask(::CreateBitmap(width, maskHeight, 1, 1, nullptr));
    CPixelImage colour;
    if (!mask || (bitmaps.colour && !colour.CreateFrom(static_cast<HBITMAP>(bitmaps.colour.Get()), width, height, true)))
        return nullptr;
    {
        CBitmapDC from(static_cast<HBITMAP>(bitmaps.mask.Get()));
        CBitmapDC to(static_cast<HBITMAP>(mask.Get()));
        if (!from || !to)
            return nullptr;
        ::StretchBlt(to.Get(), 0, 0, width, maskHeight, from.Get(), 0, 0, maskSize.cx, maskSize.cy, SRCCOPY);
    }
    CGdiHandle colourBitmap(colour.Detach());
    ICONINFO info = {};
    info.fIcon = TRUE;
    info.hbmMask = static_cast<HBITMAP>(mask.Get());
    info.hbmColor = static_cast<HBITMAP>(colourBitmap.Get());
    // The system copies both bitmaps, so the handles may delete theirs on return. The new icon
    // belongs to the caller, who must destroy it; DrawIcon keeps it in a CIconHandle.
    return ::CreateIconIndirect(&info);
}
