// The gradient's bands built without a device (lengths, colours, rotation, the shares of
// several colours), where a stretch lies for each direction, and what Draw does on a device
// of too few colours.
#include "PixelCanvas.h"

#include "controls/Gradient.h"

#include <gtest/gtest.h>

namespace
{
// One colour per pixel, in band order.
std::vector<COLORREF> Expand(const CGradElementArray& bands)
{
    // A negative length counts as none here, since cast to size_t it would become a huge count.
    // TotalLength adds the lengths as they are.
    std::vector<COLORREF> pixels;
    for (const CGradElement& band : bands)
        pixels.insert(pixels.end(), static_cast<size_t>(std::max(0, band.length)), band.color);
    return pixels;
}

int TotalLength(const CGradElementArray& bands)
{
    int total = 0;
    for (const CGradElement& band : bands)
        total += band.length;
    return total;
}

COLORREF Grey(int value)
{
    return RGB(value, value, value);
}
}

TEST(GradientTest, BlackToWhiteOverAHundredPixelsGivesOneBandAPixelInSinglePrecisionGreys)
{
    CGradient gradient;
    gradient.SetColors(2, Grey(0), Grey(255));
    CGradElementArray bands;
    // The arguments after the bands are the gradient's length, the start and end of the stretch,
    // and the band limit; -1 as the end means the full length, and as the limit none.
    gradient.MakeBands(bands, 100, 0, -1, -1);
    ASSERT_EQ(100u, bands.size());
    EXPECT_EQ(Grey(0), bands[0].color);
    // Each pixel adds 255 / 100 = 2.55, so pixel 20 is 51. Pixel 99 is 252.45, cut to 252: a band
    // takes the colour at its start, so the end colour itself is not reached.
    EXPECT_EQ(Grey(51), bands[20].color);
    EXPECT_EQ(Grey(252), bands[99].color);
    EXPECT_EQ(100, TotalLength(bands));

    // The band limit shares out; the last band reaches the end however the steps round.
    bands.clear();
    gradient.MakeBands(bands, 100, 0, 100, 7);
    // 100 / 7 is no whole number, so the bands cannot all be equally long; the total shows that no
    // pixel is lost or added.
    EXPECT_EQ(7u, bands.size());
    EXPECT_EQ(100, TotalLength(bands));
}

TEST(GradientTest, EqualColoursGiveOneBandAndAnEmptyStretchNothing)
{
    CGradient gradient;
    gradient.SetColors(2, RGB(10, 20, 30), RGB(10, 20, 30));
    CGradElementArray bands;
    gradient.MakeBands(bands, 300, 40, 250, -1);
    ASSERT_EQ(1u, bands.size());
    EXPECT_EQ(RGB(10, 20, 30), bands[0].color);
    // The stretch runs from 40 up to 250, which is 210 pixels.
    EXPECT_EQ(210, bands[0].length);

    gradient.SetColors(2, Grey(0), Grey(255));
    for (int shift : {0, 13})
    {
        bands.clear();
        gradient.MakeShiftedBands(bands, shift, 100, 30, 30, -1);
        // Checks the length and not the number of bands, so bands of length zero are allowed.
        EXPECT_EQ(0, TotalLength(bands)) << "shift " << shift;
    }
}

TEST(GradientTest, ShiftScrollsTheGradientForwardAndWrapsAtItsLength)
{
    CGradient gradient;
    // The two halves do not mirror each other, so a rotation in the wrong direction shows up.
    gradient.SetColors(3, RGB(0, 0, 255), RGB(255, 255, 0), RGB(0, 128, 0));
    const int length = 90;
    CGradElementArray plainBands;
    gradient.MakeBands(plainBands, length, 0, length, -1);
    const std::vector<COLORREF> plain = Expand(plainBands);
    ASSERT_EQ(static_cast<size_t>(length), plain.size());

    // Covers no shift, whole turns, small steps either way, and more than one turn backwards.
    for (int shift : {0, length, 3 * length, -1, 1, 37, -length - 5})
    {
        CGradElementArray bands;
        gradient.MakeShiftedBands(bands, shift, length, 0, -1, -1);
        const std::vector<COLORREF> rotated = Expand(bands);
        ASSERT_EQ(plain.size(), rotated.size()) << "shift " << shift;
        // % keeps the sign of the shift, so the length is added before the second %: -95 % 90 is
        // -5, and -5 + 90 gives 85.
        const int s = ((shift % length) + length) % length;
        // Pixel i shows what stood s pixels earlier: with shift 37, pixel 0 takes plain pixel 0 -
        // 37 + 90 = 53.
        for (int i = 0; i < length; ++i)
            ASSERT_EQ(plain[static_cast<size_t>((i - s + length) % length)], rotated[static_cast<size_t>(i)])
                << "shift " << shift << " pixel " << i;
    }

    // A stretch of the rotated gradient is that part of the whole.
    CGradElementArray whole, part;
    gradient.MakeShiftedBands(whole, 20, length, 0, -1, -1);
    gradient.MakeShiftedBands(part, 20, length, 25, 60, -1);
    const std::vector<COLORREF> all = Expand(whole);
    // The end is exclusive, so 25 to 60 is 35 pixels, cut out after the rotation.
    EXPECT_EQ(std::vector<COLORREF>(all.begin() + 25, all.begin() + 60), Expand(part));
}

TEST(GradientTest, ThreeColoursShareTheLengthHalfAndHalfAndOneColourIsRefused)
{
    CGradient gradient;
    gradient.SetColors(3, Grey(0), Grey(200), Grey(0));
    // Three colours make two pairs, each with 50 percent of the length.
    EXPECT_EQ((std::vector<double>{50.0, 50.0}), gradient.GetShares());
    CGradElementArray bands;
    gradient.MakeBands(bands, 400, 0, -1, -1);
    const std::vector<COLORREF> pixels = Expand(bands);
    ASSERT_EQ(400u, pixels.size());
    EXPECT_EQ(Grey(0), pixels[0]);
    EXPECT_EQ(Grey(200), pixels[200]); // the second pair starts at the middle
    // Each pair has 200 pixels for 200 grey levels, one level a pixel, so the first ends one short
    // of the middle colour.
    EXPECT_EQ(Grey(199), pixels[199]);

    EXPECT_THROW(gradient.SetColors(1, Grey(1), Grey(2)), CInvalidArgException);
    // The count says three but only two colours follow.
    EXPECT_THROW(gradient.SetColors(3, Grey(1), Grey(2)), CInvalidArgException);
    EXPECT_EQ(3u, gradient.GetColors().size()); // refused: the colours stay
}

TEST(GradientTest, BandRectPlacesTheStretchFromTheDirectionsStartEdge)
{
    const CRect rect(10, 20, 110, 70); // 100 wide, 50 high
    // All cases place the stretch 5 to 30. The reversed directions measure from the far edge:
    // right to left gives 110 - 30 = 80 to 110 - 5 = 105, bottom to top 70 - 30 = 40 to 70 - 5 =
    // 65.
    const struct
    {
        GradientDirection direction;
        CRect expected;
    } cases[] = {
        {gdLeftToRight, CRect(15, 20, 40, 70)},
        {gdRightToLeft, CRect(80, 20, 105, 70)},
        {gdTopToBottom, CRect(10, 25, 110, 50)},
        {gdBottomToTop, CRect(10, 40, 110, 65)},
    };
    CGradient gradient;
    for (const auto& c : cases)
    {
        gradient.m_nDirection = c.direction;
        EXPECT_EQ(c.expected, gradient.BandRect(rect, 5, 30)) << "direction " << c.direction;
    }
}

TEST(GradientTest, DrawFillsTheStretchAndOnAFourBitDeviceTheFirstColourOnly)
{
    CGradient gradient;
    gradient.SetColors(2, Grey(0), Grey(255));
    ctltest::PixelCanvas canvas(100, 4, RGB(1, 2, 3));
    gradient.Draw(&canvas.DC(), canvas.Rect(), 10, 60, 0);
    std::vector<COLORREF> row = canvas.Row(2);
    EXPECT_EQ(RGB(1, 2, 3), row[9]);
    // Colours count from the start of the gradient and not of the stretch: pixel 10 is 25.5, cut
    // to 25. Pixels 9 and 60 lie just outside and keep the canvas's fill.
    EXPECT_EQ(Grey(25), row[10]);
    EXPECT_EQ(Grey(51), row[20]);
    EXPECT_EQ(RGB(1, 2, 3), row[60]);

    // Static, so that the lambda can use it without a capture.
    static int asked = 0;
    // The reader is shared by all gradients, so the old one is put back right after the drawing.
    GradientCapsReader old = SetGradientCapsReader([](CDC&) {
        ++asked;
        GradientDeviceCaps caps;
        caps.bitsPerPixel = 4;
        return caps;
    });
    ctltest::PixelCanvas small(100, 4, RGB(1, 2, 3));
    gradient.m_nDirection = gdRightToLeft;
    gradient.Draw(&small.DC(), small.Rect(), 0, 30, 0);
    SetGradientCapsReader(old);
    EXPECT_EQ(1, asked);
    // Right to left puts the stretch at the right end, columns 70 to 99; dividing by the 4 rows
    // turns pixels into columns.
    EXPECT_EQ(30, small.Count(CRect(70, 0, 100, 4), Grey(0)) / 4);
    EXPECT_EQ(280, small.Count(CRect(0, 0, 70, 4), RGB(1, 2, 3)));
}

TEST(GradientTest, APaletteIsMadeOnlyWhenAskedForWithAtMost236Entries)
{
    CGradient gradient;
    gradient.SetColors(2, Grey(0), Grey(255));
    gradient.CreateGradientPalette();
    EXPECT_EQ(nullptr, gradient.GetPalette().m_hObject);
    gradient.m_bUsePalette = TRUE;
    gradient.CreateGradientPalette();
    // Black to white has 255 steps, more than fit: of 256 palette entries Windows keeps 20 for
    // itself, which leaves 236.
    EXPECT_EQ(236, gradient.GetPalette().GetEntryCount());
    gradient.SetColors(2, Grey(0), Grey(10));
    EXPECT_EQ(nullptr, gradient.GetPalette().m_hObject); // new colours: made again when needed
    gradient.CreateGradientPalette();
    // Grey 0 to 10 has only 10 steps, so the palette stays that small.
    EXPECT_EQ(10, gradient.GetPalette().GetEntryCount());
}
