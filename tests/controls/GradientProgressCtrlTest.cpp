// The progress window's gradient bar painted into an off-screen picture: one band per step of
// the most changing colour, the filled part from the lower bound, a uniform bar for equal
// colours, the percentage text, and the pictures for an empty range and a position outside it.
#include "PixelCanvas.h"

#include "controls/GradientProgressCtrl.h"

#include <gtest/gtest.h>

using ctltest::CountRuns;
using ctltest::PixelCanvas;

namespace
{
const COLORREF kBackground = RGB(200, 200, 200);
// Also the canvas's first fill where the bar has other colours: a pixel still green there was
// never painted.
const COLORREF kBarGreen = RGB(0, 128, 0);

// Draws straight into the canvas, so most tests here need no window for the bar.
void Paint(CGradientProgressCtrl& bar, PixelCanvas& canvas)
{
    bar.PaintTo(&canvas.DC(), canvas.Rect());
}
}

TEST(GradientProgressCtrlTest, TheWindowsBlueToBlackHas255BandsOverTheWholeBar)
{
    CGradientProgressCtrl bar;
    // A COLORREF holds blue in its high byte: this is blue 255, green 64, red 64. Blue changes
    // most on the way to black, by 255, hence 255 bands over 510 pixels.
    bar.SetStartColor(0x00FF4040);
    bar.SetEndColor(0x00000000);
    bar.SetRange(0, 100);
    bar.SetPos(100);
    PixelCanvas canvas(510, 6, kBarGreen);
    Paint(bar, canvas);
    const std::vector<COLORREF> row = canvas.Row(3);
    EXPECT_EQ(255, CountRuns(row));
    EXPECT_EQ(static_cast<COLORREF>(0x00FF4040), row[0]);
    EXPECT_EQ(static_cast<COLORREF>(0x00FF4040), row[1]); // two pixels a band
    EXPECT_EQ(0, canvas.Count(canvas.Rect(), kBarGreen));
}

TEST(GradientProgressCtrlTest, TheFilledPartFollowsThePositionFromTheLowerBound)
{
    CGradientProgressCtrl bar;
    bar.SetStartColor(RGB(255, 0, 0));
    bar.SetEndColor(RGB(0, 0, 255));
    bar.SetBkColor(kBackground);
    bar.SetRange(50, 150);
    bar.SetPos(100); // half of the range
    PixelCanvas canvas(100, 6, kBarGreen);
    Paint(bar, canvas);
    const std::vector<COLORREF> row = canvas.Row(3);
    // (100 - 50) / (150 - 50) fills 50 of the 100 columns. Measured from zero instead, 100 / 150
    // would reach column 66 and colour column 55. The samples keep clear of column 50 itself.
    EXPECT_NE(kBackground, row[45]);
    EXPECT_EQ(kBackground, row[55]);
    EXPECT_EQ(kBackground, row[70]);

    // At the lower bound the first band still shows.
    bar.SetPos(50);
    PixelCanvas start(100, 6, kBarGreen);
    Paint(bar, start);
    EXPECT_NE(kBackground, start.At(0, 3));
    EXPECT_EQ(kBackground, start.At(5, 3));
}

TEST(GradientProgressCtrlTest, EqualColoursGiveAUniformBarUpToThePosition)
{
    CGradientProgressCtrl bar;
    bar.SetStartColor(kBarGreen);
    bar.SetEndColor(kBarGreen);
    bar.SetBkColor(kBackground);
    bar.SetRange(0, 100);
    bar.SetPos(50);
    PixelCanvas canvas(100, 6, RGB(1, 2, 3));
    Paint(bar, canvas);
    // 50 columns by 6 rows are 300 pixels, so each half must be one colour throughout.
    EXPECT_EQ(300, canvas.Count(CRect(0, 0, 50, 6), kBarGreen));
    EXPECT_EQ(300, canvas.Count(CRect(50, 0, 100, 6), kBackground));
}

TEST(GradientProgressCtrlTest, ThePercentageIsRoundedAndDrawnInTheTextColour)
{
    CGradientProgressCtrl bar;
    bar.SetRange(0, 105);
    bar.SetPos(50);
    EXPECT_EQ(CString(), bar.GetPercentText());
    bar.SetShowPercent(TRUE);
    // 50 / 105 is 47.6 %, rounded to 48 and padded to the width of three digits.
    EXPECT_EQ(CString(L" 48 %"), bar.GetPercentText());
    bar.SetPos(105);
    EXPECT_EQ(CString(L"100 %"), bar.GetPercentText());

    bar.SetStartColor(kBarGreen);
    bar.SetEndColor(kBarGreen);
    bar.SetTextColor(RGB(255, 255, 0));
    PixelCanvas canvas(200, 30, RGB(1, 2, 3));
    Paint(bar, canvas);
    // The position is still 105, so the bar is full and yellow can come only from the text. One
    // exact pixel is enough, as font smoothing may blend the glyph edges; the left 40 columns show
    // that the text is not drawn from the left edge.
    EXPECT_GT(canvas.Count(CRect(60, 0, 140, 30), RGB(255, 255, 0)), 0);
    EXPECT_EQ(0, canvas.Count(CRect(0, 0, 40, 30), RGB(255, 255, 0)));
}

TEST(GradientProgressCtrlTest, OutOfRangeShowsTheButtonFaceAndAnEmptyRangeTheBackgroundWithoutText)
{
    CGradientProgressCtrl bar;
    bar.SetBkColor(kBackground);
    bar.SetShowPercent(TRUE);
    bar.SetRange(0, 100);
    bar.SetPos(150);
    EXPECT_EQ(CString(), bar.GetPercentText());
    PixelCanvas outside(100, 20, kBarGreen);
    Paint(bar, outside);
    // 100 by 20 is 2000, the whole canvas: neither bar nor text appears, although the percentage
    // is switched on.
    EXPECT_EQ(2000, outside.Count(outside.Rect(), ::GetSysColor(COLOR_BTNFACE)));

    // A range of no width has no percentage to compute. The position equals both bounds and so is
    // not outside them, which is why the background is expected and not the button face.
    bar.SetRange(7, 7);
    bar.SetPos(7);
    EXPECT_EQ(CString(), bar.GetPercentText());
    PixelCanvas empty(100, 20, kBarGreen);
    Paint(bar, empty);
    EXPECT_EQ(2000, empty.Count(empty.Rect(), kBackground));
}

TEST(GradientProgressCtrlTest, AVerticalBarGrowsFromTheTopDown)
{
    CWnd host;
    // The vertical style belongs to a window, so this bar needs a real one and a parent, which
    // stays hidden.
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, 0, 0, 50, 120, nullptr, nullptr));
    CGradientProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | PBS_VERTICAL, CRect(0, 0, 10, 100), &host, 12));
    bar.SetStartColor(kBarGreen);
    bar.SetEndColor(kBarGreen);
    bar.SetBkColor(kBackground);
    bar.SetRange(0, 100);
    // SetPos returns the position before the call, here the initial 0.
    EXPECT_EQ(0, bar.SetPos(30));
    EXPECT_EQ(30, bar.SendMessage(PBM_GETPOS)); // the standard control keeps its copy
    PixelCanvas canvas(10, 100, RGB(1, 2, 3));
    Paint(bar, canvas);
    // 30 of 100 rows, 10 pixels wide, are 300 pixels at the top; the other 700 lie below.
    EXPECT_EQ(300, canvas.Count(CRect(0, 0, 10, 30), kBarGreen));
    EXPECT_EQ(700, canvas.Count(CRect(0, 30, 10, 100), kBackground));
    host.DestroyWindow();
}
