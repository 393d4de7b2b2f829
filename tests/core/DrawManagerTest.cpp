// The drawing effects, read back pixel by pixel from 32-bit memory images: the numbered
// fills (solid, 64-band gradients, palette patterns), lines and frames, bitmaps and icons
// with masks, alpha, effects and shadows, image-strip cells, blending, tiling and the colour
// operations.
#include "core/PPDrawManager.h"
#include "core/PixelImage.h"
#include "framework/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// Three small, different channel values: an untouched pixel is easy to tell from the drawn
// colours, and swapped channels would show.
constexpr COLORREF kBack = RGB(1, 2, 3);
constexpr COLORREF kBegin = RGB(255, 255, 255);
constexpr COLORREF kMid = RGB(217, 227, 255);
constexpr COLORREF kEnd = RGB(169, 199, 255);
// Two pixels more than the 128 of the gradient tests, so drawing past the far edge is still
// counted.
constexpr int kSize = 130;

// A device-order pixel (0xAARRGGBB) from a COLORREF and an alpha byte.
uint32_t Pixel(COLORREF colour, BYTE alpha = 0)
{
    // A COLORREF keeps red in its lowest byte, a device pixel in its third: RGB(255, 0, 0) is
    // 0x000000FF and becomes 0x00FF0000. Alpha defaults to 0, which the bitmap tests use as "no
    // alpha".
    return (static_cast<uint32_t>(alpha) << 24) | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) |
           GetBValue(colour);
}

// A new 32-bit bitmap of the pixels (top-down rows); the test deletes it.
HBITMAP MakeBitmap(int width, int height, const std::vector<uint32_t>& pixels)
{
    CPixelImage image;
    if (!image.Create(width, height))
        return nullptr;
    // Nothing bounds this copy, so the vector must not hold more than width x height pixels.
    std::copy(pixels.begin(), pixels.end(), image.GetPixels());
    // Detach hands the bitmap over, so it outlives the local image; the callers wrap it in a
    // BitmapOwner.
    return image.Detach();
}

// Deletes its bitmap at the end of the scope, also when an ASSERT leaves the test early. It is
// built in place and not copied, since two owners would delete the same handle.
struct BitmapOwner
{
    explicit BitmapOwner(HBITMAP h) : bitmap(h) {}
    ~BitmapOwner() { ::DeleteObject(bitmap); }
    HBITMAP bitmap;
};

// The test framework makes a new fixture for each test, so each starts with a cleared canvas and a
// manager of its own. The checks read the canvas back through At and Drawn.
class DrawManagerTest : public testing::Test
{
protected:
    DrawManagerTest()
    {
        canvas.Create(kSize, kSize);
        Clear();
    }
    void Clear(COLORREF colour = kBack)
    {
        const RECT all = {0, 0, kSize, kSize};
        // An opaque text call without text fills the rectangle with the background colour and
        // needs no brush. The old colour is put back so that later drawing does not inherit it.
        const COLORREF old = ::SetBkColor(dc(), colour);
        ::ExtTextOutW(dc(), 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
        ::SetBkColor(dc(), old);
    }
    HDC dc() const { return canvas.GetDC(); }
    COLORREF At(int x, int y) const { return ::GetPixel(canvas.GetDC(), x, y); }
    // The number of pixels of the canvas that are not the background.
    int Drawn() const
    {
        // Compares with kBack only: after a Clear with another colour the whole canvas would count
        // as drawn.
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                n += At(x, y) != kBack;
        return n;
    }
    CPixelImage canvas;
    CPPDrawManager manager;
};

// Channel by channel, c lies between a and b (either order), give or take slack.
bool Between(COLORREF c, COLORREF a, COLORREF b, int slack = 0)
{
    // Sorting each pair of bounds lets a channel rise while another falls. The slack widens the
    // range at both ends, so with a equal to b this tests for "about this colour".
    auto inside = [slack](int v, int x, int y) { return v >= std::min(x, y) - slack && v <= std::max(x, y) + slack; };
    return inside(GetRValue(c), GetRValue(a), GetRValue(b)) && inside(GetGValue(c), GetGValue(a), GetGValue(b)) &&
           inside(GetBValue(c), GetBValue(a), GetBValue(b));
}

COLORREF LastBand(COLORREF from, COLORREF to)
{
    // Band i of 64 mixes (64 - i) parts of the first colour with i parts of the second. The last
    // band is 63, so a channel going from 0 to 255 ends at 63 x 255 / 64 = 251.
    return RGB((GetRValue(from) + 63 * GetRValue(to)) / 64, (GetGValue(from) + 63 * GetGValue(to)) / 64,
               (GetBValue(from) + 63 * GetBValue(to)) / 64);
}
}

TEST_F(DrawManagerTest, SolidAndUnknownEffectsFillTheRectangleInTheBeginColour)
{
    const CRect rect(10, 10, 30, 25);
    // 0 is the solid fill; 16 and -5 lie outside the known effects and must fall back to it.
    for (int effect : {0, 16, -5})
    {
        Clear();
        manager.FillWithEffect(dc(), effect, &rect, RGB(200, 100, 50), kMid, kEnd, 5, 0);
        // Right and bottom are not part of the rectangle: its last pixel is 29, 24, and the count
        // below is 20 x 15 = 300.
        for (const POINT p : {POINT{10, 10}, POINT{29, 24}, POINT{20, 17}})
            EXPECT_EQ(RGB(200, 100, 50), At(p.x, p.y)) << "effect " << effect;
        EXPECT_EQ(20 * 15, Drawn()) << "effect " << effect;
    }
}

TEST_F(DrawManagerTest, GradientsRunIn64BandsAndEndOneBandShortOfTheEndColour)
{
    const COLORREF from = RGB(0, 100, 255), to = RGB(255, 0, 64);
    // Ten pixels wide: most of the 64 bands are empty; the first column is band 6, the last
    // band 63.
    const CRect narrow(5, 5, 15, 20);
    manager.FillWithEffect(dc(), CPPDrawManager::EffectHGradient, &narrow, from, kMid, to, 9, 50);
    // Band i starts at 10 x i / 64, rounded down. Bands 0 to 5 start and end at column 0 and are
    // empty; band 6 runs from 0 to 1 and colours the first column. The result is RGB(23, 90, 237).
    EXPECT_EQ(RGB((255 * 6) >> 6, (100 * 58) >> 6, (255 * 58 + 64 * 6) >> 6), At(5, 5));
    EXPECT_EQ(LastBand(from, to), At(14, 19));
    EXPECT_EQ(kBack, At(15, 19));

    // 128 pixels: two pixels a band, each half of a split gradient one pixel a band.
    struct Case
    {
        int effect;
        COLORREF middle, last; // at the start of the second half; at the far end
    };
    // In the plain gradients offset 64 is the start of band 32, halfway: 255 x 32 / 64 = 127. The
    // centre gradients reach the end colour there and run back to the first; the three-colour ones
    // start their second half at the middle colour.
    const Case cases[] = {
        {CPPDrawManager::EffectHGradient, RGB(127, 50, 159), LastBand(from, to)},
        {CPPDrawManager::EffectVGradient, RGB(127, 50, 159), LastBand(from, to)},
        {CPPDrawManager::EffectHCGradient, to, LastBand(to, from)},
        {CPPDrawManager::EffectVCGradient, to, LastBand(to, from)},
        {CPPDrawManager::Effect3HGradient, kMid, LastBand(kMid, to)},
        {CPPDrawManager::Effect3VGradient, kMid, LastBand(kMid, to)},
    };
    for (const Case& c : cases)
    {
        // Relies on the numbering of the effects: the horizontal gradients have odd numbers.
        // Renumbering them would test along the wrong axis.
        const bool horizontal = c.effect % 2 == 1;
        const CRect rect = horizontal ? CRect(0, 0, 128, 10) : CRect(0, 0, 10, 128);
        // Walks along the gradient while staying in the middle of its ten-pixel breadth.
        auto at = [&](int offset) { return horizontal ? At(offset, 5) : At(5, offset); };
        Clear();
        manager.FillWithEffect(dc(), c.effect, &rect, from, kMid, to, 0, 0);
        EXPECT_EQ(from, at(0)) << "effect " << c.effect;
        EXPECT_EQ(c.middle, at(64)) << "effect " << c.effect;
        EXPECT_EQ(c.last, at(127)) << "effect " << c.effect;
        EXPECT_EQ(128 * 10, Drawn()) << "effect " << c.effect;
        // Granularity and blend change nothing.
        manager.FillWithEffect(dc(), c.effect, &rect, from, kMid, to, 200, 100);
        EXPECT_EQ(c.middle, at(64)) << "effect " << c.effect;
    }
}

TEST_F(DrawManagerTest, NoiseAtGranularityZeroIsTheFlatMiddleOfThePalette)
{
    // Palette entry 128 is (mid x 127 + begin) / 128; 129, reached only when the random number
    // is 32767, is (mid x 126 + begin x 2) / 128.
    const COLORREF begin = RGB(255, 255, 255), mid = RGB(0, 128, 0);
    const CRect rect(0, 0, 80, 60);
    // With these colours entry 128 is RGB(1, 128, 1), as (128 x 127 + 255) / 128 rounds down to
    // 128, and entry 129 is RGB(3, 129, 3).
    manager.FillWithEffect(dc(), CPPDrawManager::EffectNoise, &rect, begin, mid, RGB(9, 9, 9), 0, 0);
    int flat = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
        {
            const COLORREF c = At(x, y);
            ASSERT_TRUE(c == RGB(1, 128, 1) || c == RGB(3, 129, 3)) << x << "," << y;
            flat += c == RGB(1, 128, 1);
        }
    // The random numbers are not fixed, so a few pixels may take the rarer entry: up to 9 of the
    // 4800 are let through.
    EXPECT_GT(flat, 80 * 60 - 10);
}

TEST_F(DrawManagerTest, DiagonalShadeRunsFromTheBeginColourAtTopLeftToTheEndColourAtBottomRight)
{
    const CRect rect(5, 7, 65, 47);
    manager.FillWithEffect(dc(), CPPDrawManager::EffectDiagonalShade, &rect, kBegin, kMid, kEnd, 1, 5);
    // The end colour moved 5 percent toward white.
    const COLORREF blendedEnd = RGB(169 + (255 - 169) * 5 / 100, 199 + (255 - 199) * 5 / 100, 255);
    // The blended end is RGB(173, 201, 255), as 86 x 5 / 100 adds 4 to red and 56 x 5 / 100 adds 2
    // to green. No pixel may leave the range from white to it.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            ASSERT_TRUE(Between(At(x, y), kBegin, blendedEnd)) << x << "," << y;
    // The start corner is allowed to be a little off white, up to 5 in red and 3 in green.
    EXPECT_TRUE(Between(At(rect.left, rect.top), kBegin, RGB(250, 252, 255)));
    EXPECT_TRUE(Between(At(rect.right - 1, rect.bottom - 1), blendedEnd, blendedEnd, 3));
    // Half way along either diagonal: near the middle colour.
    EXPECT_TRUE(Between(At(rect.right - 1, rect.top), kMid, kMid, 6));
    // The rectangle is 60 x 40, not square, so both of the other corners being near the middle
    // colour shows that the shade is scaled to each side.
    EXPECT_TRUE(Between(At(rect.left, rect.bottom - 1), kMid, kMid, 6));
    EXPECT_EQ(60 * 40, Drawn());
}

TEST_F(DrawManagerTest, ShadesRampByRowsAndByColumnsAndEveryPatternStaysInsideItsRectangle)
{
    const COLORREF begin = RGB(250, 0, 0), end = RGB(0, 0, 250);
    const CRect rect(10, 5, 70, 55);
    // Rows: the end colour at the bottom, the begin colour at the top.
    manager.FillWithEffect(dc(), CPPDrawManager::EffectHShade, &rect, begin, RGB(125, 0, 125), end, 0, 0);
    // Row 54 is the last inside the rectangle. The ramp comes closer to its colour here than at
    // the top, hence a slack of 3 here and 12 there; for the columns the exact end is at the left.
    EXPECT_TRUE(Between(At(40, 54), end, end, 3));
    EXPECT_TRUE(Between(At(40, 5), begin, begin, 12));
    // Columns: the begin colour at the left, the end colour at the right.
    manager.FillWithEffect(dc(), CPPDrawManager::EffectVShade, &rect, begin, RGB(125, 0, 125), end, 0, 0);
    EXPECT_TRUE(Between(At(10, 30), begin, begin, 3));
    EXPECT_TRUE(Between(At(69, 30), end, end, 12));

    // Depends on the pattern effects being numbered without a gap from EffectNoise to EffectMetal;
    // an effect added between them is tested without further work.
    for (int effect = CPPDrawManager::EffectNoise; effect <= CPPDrawManager::EffectMetal; ++effect)
    {
        Clear();
        manager.FillWithEffect(dc(), effect, &rect, begin, RGB(125, 0, 125), end, 5, 0);
        // Each of the 60 x 50 pixels must be painted and nothing outside, so the patterns can
        // neither leave holes nor spill over.
        EXPECT_EQ(60 * 50, Drawn()) << "effect " << effect;
        // The middle colour lies halfway between the other two, so no palette entry leaves their
        // range; green is 0 throughout and must stay so.
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                ASSERT_TRUE(Between(At(x, y), begin, end)) << "effect " << effect << " at " << x << "," << y;
    }
}

TEST_F(DrawManagerTest, DegenerateRectanglesDrawNothingOrWhatFitsWithoutDividingByZero)
{
    // Empty: nothing, for every effect.
    for (int effect = -1; effect <= 16; ++effect)
        for (const CRect& empty : {CRect(10, 10, 10, 30), CRect(10, 10, 30, 10), CRect(30, 30, 10, 10)})
            manager.FillWithEffect(dc(), effect, &empty, kBegin, kMid, kEnd, 1, 5);
    // 18 effect numbers, with -1 and 16 just outside the known ones, times three rectangles: no
    // width, no height, and edges in reversed order.
    EXPECT_EQ(0, Drawn());
    // Hard bump one pixel high and narrower than six pixels: the noise pass only.
    for (const CRect& thin : {CRect(0, 0, 80, 1), CRect(0, 10, 5, 40), CRect(0, 50, 1, 51)})
    {
        // The three rectangles do not overlap, so each corner check sees its own fill without a
        // Clear in between.
        manager.FillWithEffect(dc(), CPPDrawManager::EffectHardBump, &thin, kBegin, kMid, kEnd, 3, 0);
        EXPECT_NE(kBack, At(thin.left, thin.top));
    }
    // Metal wider than 32,767 pixels is computed in 64 bits; the part on the canvas shows.
    Clear();
    const CRect wide(-40000, 20, 40, 22);
    manager.FillWithEffect(dc(), CPPDrawManager::EffectMetal, &wide, kBegin, kMid, kEnd, 3, 0);
    // Of the 40040 columns only the 40 from 0 to 39 lie on the canvas, in two rows.
    EXPECT_EQ(40 * 2, Drawn());
    const CRect tall(0, -40000, 1, 1);
    manager.FillWithEffect(dc(), CPPDrawManager::EffectMetal, &tall, kBegin, kMid, kEnd, 3, 0);
    // The tall rectangle shows just its last row, which is row 0 of the canvas.
    EXPECT_NE(kBack, At(0, 0));
}

TEST_F(DrawManagerTest, LinesDrawInTheirStyleAndDoubleLinesRepeatTwoWidthsAway)
{
    // Style 0 or width 0: nothing.
    manager.DrawLine(dc(), 0, 10, 50, 10, RGB(255, 0, 0), 0, 3);
    // Here the style is valid and only the width is 0, while the call before has a width and no
    // style; either one alone must stop the drawing.
    manager.DrawLine(dc(), 0, 10, 50, 10, RGB(255, 0, 0), 1, 0);
    EXPECT_EQ(0, Drawn());

    // The line leaves out its end point, so it covers columns 5 to 44, 40 pixels. The second line
    // lies at 10 + 2 x 1 = 12 with row 11 free between them, which makes 80 in all.
    manager.DrawLine(dc(), 5, 10, 45, 10, RGB(255, 0, 0), CPPDrawManager::PenDouble, 1);
    EXPECT_EQ(RGB(255, 0, 0), At(5, 10));
    EXPECT_EQ(RGB(255, 0, 0), At(44, 10));
    EXPECT_EQ(RGB(255, 0, 0), At(5, 12));
    EXPECT_EQ(RGB(255, 0, 0), At(44, 12));
    EXPECT_EQ(kBack, At(5, 11));
    EXPECT_EQ(kBack, At(45, 12));
    EXPECT_EQ(80, Drawn());

    Clear();
    manager.DrawLine(dc(), 60, 5, 60, 25, RGB(0, 0, 255), CPPDrawManager::PenDouble, 2);
    EXPECT_EQ(RGB(0, 0, 255), At(60, 15));
    EXPECT_EQ(RGB(0, 0, 255), At(64, 15)); // 2 x width to the right
    // A pen two pixels wide covers column 60 and one neighbour, the repeat column 64 and one
    // neighbour. Column 62 lies in the gap whichever side the neighbour is on.
    EXPECT_EQ(kBack, At(62, 15));

    Clear();
    manager.DrawLine(dc(), 0, 40, 80, 40, RGB(0, 0, 255), CPPDrawManager::PenDot, 1);
    const int dotted = Drawn();
    // The exact dot pattern is left open: some pixels must be there, but fewer than the 80 of a
    // solid line.
    EXPECT_GT(dotted, 10);
    EXPECT_LT(dotted, 80);
}

TEST_F(DrawManagerTest, FramesAreLightOnTheLeftAndTopAndDarkOnTheRightAndBottom)
{
    const COLORREF light = RGB(250, 250, 0), dark = RGB(0, 0, 128);
    // The last two coordinates are drawn on, unlike the edges of a filled rectangle: the right
    // side is at column 40 and the bottom at row 30. The corners, where light and dark meet, are
    // not checked.
    manager.DrawFrame(dc(), 10, 10, 40, 30, light, dark, CPPDrawManager::PenSolid, 1);
    EXPECT_EQ(light, At(10, 20));
    EXPECT_EQ(light, At(25, 10));
    EXPECT_EQ(dark, At(40, 20));
    EXPECT_EQ(dark, At(25, 30));
    EXPECT_EQ(kBack, At(25, 20));

    // Double: a second frame 2 x width further in.
    Clear();
    // The inner frame runs at 10 + 2 = 12 and 40 - 2 = 38, with one free column beside each side.
    manager.DrawFrame(dc(), CRect(10, 10, 40, 30), light, dark, CPPDrawManager::PenDouble, 1);
    EXPECT_EQ(light, At(12, 20));
    EXPECT_EQ(dark, At(38, 20));
    EXPECT_EQ(kBack, At(11, 20));
    // No style: nothing.
    Clear();
    manager.DrawFrame(dc(), 10, 10, 40, 30, light, dark, CPPDrawManager::PenNone, 3);
    EXPECT_EQ(0, Drawn());
}

TEST_F(DrawManagerTest, BitmapsGoThroughTheirMaskOrThroughTheirAlphaWhenAnyPixelHasOne)
{
    const uint32_t red = Pixel(RGB(255, 0, 0)), magenta = Pixel(RGB(255, 0, 255));
    // 4 x 2: the right half is the transparent colour.
    BitmapOwner masked(MakeBitmap(4, 2, {red, red, magenta, magenta, red, red, magenta, magenta}));
    // All alpha bytes are 0, which counts as a bitmap without alpha, so the magenta key decides: 4
    // of the 8 pixels are drawn.
    manager.DrawBitmap(dc(), 10, 10, 4, 2, masked.bitmap, TRUE, RGB(255, 0, 255), 0, FALSE, 0, 0, 0, 0, 0);
    EXPECT_FALSE(manager.HasAlpha());
    EXPECT_EQ(RGB(255, 0, 0), At(10, 10));
    EXPECT_EQ(RGB(255, 0, 0), At(11, 11));
    EXPECT_EQ(kBack, At(12, 10));
    EXPECT_EQ(4, Drawn());

    // One alpha byte: every pixel by its own alpha, so alpha-0 pixels leave the background.
    Clear();
    // The second pixel is blue with alpha 0, so blue would show up if the alpha bytes were
    // ignored.
    BitmapOwner alpha(MakeBitmap(2, 1, {Pixel(RGB(0, 255, 0), 255), Pixel(RGB(0, 0, 255), 0)}));
    manager.DrawBitmap(dc(), 10, 10, 2, 1, alpha.bitmap, FALSE, 0, 0, FALSE, 0, 0, 0, 0, 0);
    EXPECT_TRUE(manager.HasAlpha());
    EXPECT_EQ(RGB(0, 255, 0), At(10, 10));
    EXPECT_EQ(kBack, At(11, 10));

    // Scaled, with effects: grey, then single colour.
    Clear();
    // At twice the size the red half covers columns 20 to 23, and column 24 is the first
    // transparent one. Pure red turns into the grey 76, the 0x4C of the colour test at the end.
    manager.DrawBitmap(dc(), 20, 20, 8, 4, masked.bitmap, TRUE, RGB(255, 0, 255), CPPDrawManager::ImageGray, FALSE, 0,
                       0, 0, 0, 0);
    EXPECT_EQ(RGB(76, 76, 76), At(20, 20));
    EXPECT_EQ(RGB(76, 76, 76), At(23, 23));
    EXPECT_EQ(kBack, At(24, 20));
    // Drawn over the grey picture without a Clear; the new colour at 21, 21 shows that this call
    // replaced it.
    manager.DrawBitmap(dc(), 20, 20, 4, 2, masked.bitmap, TRUE, RGB(255, 0, 255), CPPDrawManager::ImageMonochrome,
                       FALSE, 0, 0, 0, 0, RGB(0, 0, 200));
    EXPECT_EQ(RGB(0, 0, 200), At(21, 21));
}

TEST_F(DrawManagerTest, AShadowWithoutShadowBitsMovesTheImageAndWithThemDarkensBesideIt)
{
    BitmapOwner square(MakeBitmap(4, 4, std::vector<uint32_t>(16, Pixel(RGB(255, 0, 0)))));
    // The shadow flag is TRUE but no effect bit asks for a shadow, so the offset 3, 2 is applied
    // to the image itself: it fills 13 to 16 by 12 to 15, and the count of 16 shows that nothing
    // else was painted.
    manager.DrawBitmap(dc(), 10, 10, 4, 4, square.bitmap, FALSE, 0, 0, TRUE, 3, 2, 7, 7, RGB(128, 128, 128));
    EXPECT_EQ(kBack, At(10, 10));
    EXPECT_EQ(RGB(255, 0, 0), At(13, 12));
    EXPECT_EQ(RGB(255, 0, 0), At(16, 15));
    EXPECT_EQ(16, Drawn());

    // A light background is needed here, because darkening RGB(1, 2, 3) could hardly be seen.
    Clear(RGB(200, 200, 200));
    // Now the image stays at 10, 10 and its shadow lies 3 right and 2 down. At 16, 15 it shows
    // beside the image, with 200 x 128 / 255 rounded down to 100.
    manager.DrawBitmap(dc(), 10, 10, 4, 4, square.bitmap, FALSE, 0, CPPDrawManager::ImageShadow, TRUE, 3, 2, 7, 7,
                       RGB(128, 128, 128));
    EXPECT_EQ(RGB(255, 0, 0), At(10, 10));
    // The sharp shadow: the background darkened by 128 / 255 where it shows.
    EXPECT_EQ(RGB(100, 100, 100), At(16, 15));
    // One column past the shadow's right edge; the check after it lies left of the shadow and
    // below the image.
    EXPECT_EQ(RGB(200, 200, 200), At(17, 15));
    EXPECT_EQ(RGB(200, 200, 200), At(11, 15));
}

TEST_F(DrawManagerTest, TheBlurredShadowFadesTowardItsEdges)
{
    Clear(RGB(200, 200, 200));
    BitmapOwner black(MakeBitmap(20, 20, std::vector<uint32_t>(400, 0)));
    manager.DrawShadow(dc(), 10, 10, 20, 20, black.bitmap, TRUE, 6, 6);
    // Blur 7 x 7 over a black block inset by 3: dark in the middle, lighter toward the edge.
    const int middle = GetRValue(At(20, 20)), edge = GetRValue(At(13, 20)), outside = GetRValue(At(10, 20));
    EXPECT_LT(middle, 10);
    EXPECT_GT(edge, middle);
    EXPECT_GT(outside, edge);
    // The block starts at column 13, and a blur of 7 reaches 3 columns: from column 10 it still
    // touches the block, from column 9 it does not.
    EXPECT_EQ(RGB(200, 200, 200), At(9, 20));
}

TEST_F(DrawManagerTest, ImageStripCellsAreCutByIndexAndAnIndexPastTheLastCellDrawsNothing)
{
    // Two columns, two rows of 2 x 2 cells, each cell one colour.
    const uint32_t c0 = Pixel(RGB(255, 0, 0)), c1 = Pixel(RGB(0, 255, 0)), c2 = Pixel(RGB(0, 0, 255)),
                   c3 = Pixel(RGB(255, 255, 0));
    // The strip is 5 x 5, one pixel more each way than two cells of 2 x 2. The cells per row come
    // from whole cells only, so the spare column and row must not shift the index.
    BitmapOwner strip(MakeBitmap(5, 5, {c0, c0, c1, c1, 0, c0, c0, c1, c1, 0, c2, c2, c3, c3, 0, c2, c2, c3, c3, 0,
                                        0,  0,  0,  0,  0}));
    // Index 3 is column 1 of row 1, cut from 2, 2 of the strip; index 2 below is column 0 of row
    // 1, cut from 0, 2.
    manager.DrawImageListItem(dc(), 10, 10, 2, 2, strip.bitmap, 3, 2, 2, FALSE, 0, 0, FALSE, 0, 0, 0, 0, 0);
    EXPECT_EQ(RGB(255, 255, 0), At(11, 11));
    manager.DrawImageListItem(dc(), 20, 10, 2, 2, strip.bitmap, 2, 2, 2, FALSE, 0, 0, FALSE, 0, 0, 0, 0, 0);
    EXPECT_EQ(RGB(0, 0, 255), At(20, 10));
    Clear();
    // Indexes 0 to 3 exist: 4 is the first past the end and -1 lies before the start.
    for (int index : {4, -1, 100})
        manager.DrawImageListItem(dc(), 10, 10, 2, 2, strip.bitmap, index, 2, 2, FALSE, 0, 0, FALSE, 0, 0, 0, 0, 0);
    // With a cell width of 0 there is no number of cells per row to divide by, so the call must
    // stop before the division.
    manager.DrawImageListItem(dc(), 10, 10, 2, 2, strip.bitmap, 0, 0, 2, FALSE, 0, 0, FALSE, 0, 0, 0, 0, 0);
    // A cell larger than the strip leaves no whole cell, so even index 0 does not exist.
    manager.DrawImageListItem(dc(), 10, 10, 2, 2, strip.bitmap, 0, 6, 6, FALSE, 0, 0, FALSE, 0, 0, 0, 0, 0);
    EXPECT_EQ(0, Drawn());
}

TEST_F(DrawManagerTest, IconsUseTheirOwnMaskAndMeasureTwiceTheirHotSpot)
{
    // A 4 x 4 icon: the left half opaque green, the right half transparent.
    const uint32_t green = Pixel(RGB(0, 200, 0));
    BitmapOwner colour(MakeBitmap(4, 4, {green, green, 0, 0, green, green, 0, 0, green, green, 0, 0, green, green, 0, 0}));
    // Mask rows of a device bitmap are padded to two bytes. 0x3F is 00111111: the first two pixels
    // are 0 and opaque, the next two are 1 and transparent.
    const BYTE maskBits[8] = {0x3F, 0, 0x3F, 0, 0x3F, 0, 0x3F, 0}; // 1 bits: transparent
    BitmapOwner mask(::CreateBitmap(4, 4, 1, 1, maskBits));
    // The first member marks this as an icon, for which Windows ignores the given hot spot and
    // uses the centre. The centre of a 4 x 4 icon is 2, 2, and twice that is the size expected
    // below.
    ICONINFO info = {TRUE, 0, 0, mask.bitmap, colour.bitmap};
    // Windows copies both bitmaps into the icon, so their owners may still delete the originals;
    // the icon needs its own DestroyIcon.
    HICON icon = ::CreateIconIndirect(&info);
    ASSERT_NE(nullptr, icon);
    const SIZE size = CPPDrawManager::GetIconSize(icon);
    EXPECT_EQ(4, size.cx);
    EXPECT_EQ(4, size.cy);
    EXPECT_EQ(0, CPPDrawManager::GetIconSize(nullptr).cx);

    manager.DrawIcon(dc(), 10, 10, 4, 4, icon, 0, FALSE, 0, 0, 0, 0, 0);
    EXPECT_EQ(RGB(0, 200, 0), At(10, 10));
    EXPECT_EQ(kBack, At(12, 10));
    EXPECT_EQ(8, Drawn());
    // Stretched to twice the size, in one colour.
    manager.DrawIcon(dc(), 30, 30, 8, 8, icon, CPPDrawManager::ImageMonochrome, FALSE, 0, 0, 0, 0, RGB(90, 0, 0));
    // At twice the size the opaque half covers columns 30 to 33 and the transparent half 34 to 37;
    // row 37 is the last one.
    EXPECT_EQ(RGB(90, 0, 0), At(33, 37));
    EXPECT_EQ(kBack, At(35, 37));
    ::DestroyIcon(icon);
}

TEST_F(DrawManagerTest, BlendingAtFullOpacityCopiesAndAtNoneLeavesTheDestination)
{
    CPixelImage source;
    ASSERT_TRUE(source.Create(10, 10));
    // The alpha byte is 0 here, yet full opacity must copy the colour: BlendBlt goes by its
    // percentage and not by the pixels' own alpha.
    source.Fill(Pixel(RGB(200, 100, 0)));
    manager.BlendBlt(dc(), 0, 0, 10, 10, source.GetDC(), 0, 0, 0);
    EXPECT_EQ(0, Drawn());
    manager.BlendBlt(dc(), 0, 0, 10, 10, source.GetDC(), 0, 0, 100);
    EXPECT_EQ(RGB(200, 100, 0), At(9, 9));
    manager.BlendBlt(dc(), 20, 0, 10, 10, source.GetDC(), 0, 0, 50);
    // Half source and half background, rounded down: RGB(100, 51, 1).
    EXPECT_EQ(RGB((200 + 1) / 2, (100 + 2) / 2, (0 + 3) / 2), At(25, 5));

    // Red is stored as the full 255 beside alpha 128, not already multiplied by it, so
    // AlphaBlendBlt has to do that itself.
    source.Fill(Pixel(RGB(255, 0, 0), 128));
    manager.AlphaBlendBlt(dc(), 40, 0, 10, 10, source.GetDC(), 0, 0);
    // Works out to RGB(128, 0, 1): 128 parts of the source and 127 of the background, divided by
    // 255 and rounded down.
    EXPECT_EQ(RGB((255 * 128 + 1 * 127) / 255, (2 * 127) / 255, (3 * 127) / 255), At(45, 5));
}

TEST_F(DrawManagerTest, TilingCoversTheRectangleFromItsCornerAndClipsTheLastCells)
{
    CPixelImage cell;
    ASSERT_TRUE(cell.Create(3, 2));
    cell.Fill(Pixel(RGB(0, 0, 200)));
    // One marked pixel in each cell makes the start of every tile visible on the canvas.
    cell.GetPixels()[0] = Pixel(RGB(200, 0, 0)); // the cell's top-left corner
    // Tiles of 3 x 2 in a 10 x 5 area start at columns 10, 13, 16 and 19 and at rows 10, 12 and
    // 14. The last column of tiles is cut to one pixel and the last row of tiles to one line, so
    // 19, 14 shows only a marked corner.
    manager.TileBlt(dc(), 10, 10, 10, 5, cell.GetDC(), 0, 0, 3, 2);
    EXPECT_EQ(50, Drawn());
    for (const POINT p : {POINT{10, 10}, POINT{13, 10}, POINT{19, 14}, POINT{16, 12}})
        EXPECT_EQ(RGB(200, 0, 0), At(p.x, p.y)) << p.x << "," << p.y;
    EXPECT_EQ(RGB(0, 0, 200), At(11, 10));
    EXPECT_EQ(kBack, At(20, 14));
    EXPECT_EQ(kBack, At(19, 15));
}

TEST(DrawManagerColours, ColourOperationsWorkPerChannelOnDeviceOrderPixels)
{
    struct Case
    {
        uint32_t result, expected;
        const char* what;
    };
    // The alpha byte 0x80 tells the two paths apart: real darkening halves the channels and clears
    // alpha, while a factor of 1 or below 0 returns the pixel as it came.
    const uint32_t c = 0x80102030;
    // Lightening by 0.25 multiplies by 1.25: 0x10, 0x20 and 0x30 become 0x14, 0x28 and 0x3C.
    // Mixing halves of 255 gives 127, or 0x7F, rounded down.
    const Case cases[] = {
        {CPPDrawManager::DarkenColor(c, 0.5), 0x00081018, "darken 0.5"},
        {CPPDrawManager::DarkenColor(c, 1.0), c, "darken 1: unchanged, alpha included"},
        {CPPDrawManager::DarkenColor(c, -0.1), c, "darken below 0: unchanged"},
        {CPPDrawManager::LightenColor(0x00102030, 0.25), 0x0014283C, "lighten 0.25"},
        {CPPDrawManager::LightenColor(0x00F0F0F0, 1.0), 0x00FFFFFF, "lighten caps at 255"},
        {CPPDrawManager::LightenColor(0x00102030, 0.0), 0x00102030, "lighten 0: unchanged"},
        {CPPDrawManager::GrayscaleColor(0x00FF0000), 0x004C4C4C, "red's luminance"},
        {CPPDrawManager::GrayscaleColor(0x000000FF), 0x001D1D1D, "blue's luminance"},
        {CPPDrawManager::InvertColor(0x00102030), 0x00EFDFCF, "invert"},
        {CPPDrawManager::MixColors(0x00FF0000, 0.5, 0x000000FF, 0.5), 0x007F007F, "mix"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.expected, k.result) << k.what;
}

TEST(DrawManagerEffectBitmap, EffectBitmapsAreNewBitmapsWithTheEffectsAppliedInOrder)
{
    CPPDrawManager manager;
    // The second pixel has the transparent colour passed to CreateEffectBitmap below, so it shows
    // what each effect does to the transparent part.
    BitmapOwner source(MakeBitmap(2, 1, {Pixel(RGB(200, 100, 40)), Pixel(RGB(255, 0, 255))}));
    struct Case
    {
        DWORD effects;
        uint32_t first, second;
    };
    // Darker takes three quarters of each channel, 200 to 150, and lighter five quarters, 200 to
    // 250. A transparent pixel becomes 0; inversion turns that 0 into white and 1 into 254.
    const Case cases[] = {
        {0, Pixel(RGB(200, 100, 40)), 0},
        {CPPDrawManager::ImageDarker, Pixel(RGB(150, 75, 30)), 0},
        {CPPDrawManager::ImageLighter, Pixel(RGB(250, 125, 50)), 0},
        {CPPDrawManager::ImageMonochrome, Pixel(RGB(1, 2, 3)), 0},
        // Inversion comes last and reaches the transparent pixel too.
        {CPPDrawManager::ImageMonochrome | CPPDrawManager::ImageInverted, Pixel(RGB(254, 253, 252)), 0x00FFFFFF},
    };
    for (const Case& k : cases)
    {
        // The caller owns the new bitmap, so it gets an owner of its own. Each round starts from
        // the same source, and an effect that changed the source in place would spoil the next
        // round.
        BitmapOwner result(manager.CreateEffectBitmap(source.bitmap, 2, 1, k.effects, TRUE, RGB(255, 0, 255),
                                                      RGB(1, 2, 3)));
        ASSERT_NE(nullptr, result.bitmap);
        CPixelImage copy;
        ASSERT_TRUE(copy.CreateFrom(result.bitmap, 2, 1, false));
        EXPECT_EQ(k.first, copy.GetPixels()[0]) << std::hex << k.effects;
        EXPECT_EQ(k.second, copy.GetPixels()[1]) << std::hex << k.effects;
    }
    EXPECT_EQ(2, CPPDrawManager::GetBitmapSize(source.bitmap).cx);
    // Without a bitmap the size is 0, so callers can ask before they have a picture.
    EXPECT_EQ(0, CPPDrawManager::GetBitmapSize(nullptr).cx);
}
