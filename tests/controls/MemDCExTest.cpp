// The off-screen context of the progress drawing (copy back at the end, copy first, an empty
// clip box, a printer context drawn into directly).
#include "PixelCanvas.h"

#include "controls/MemDCEx.h"

#include <gtest/gtest.h>

using ctltest::PixelCanvas;

namespace
{
const COLORREF kGreen = RGB(0, 160, 0);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
}

TEST(MemDCExTest, DrawsOffScreenInTheTargetsCoordinatesAndCopiesBackAtTheEnd)
{
    PixelCanvas canvas(60, 40, kGreen);
    {
        const CRect area(10, 5, 50, 35);
        CMemDCEx dc(&canvas.DC(), &area);
        ASSERT_TRUE(dc.IsOffScreen());
        dc.FillSolidRect(20, 10, 5, 5, kRed);
        EXPECT_EQ(kGreen, canvas.At(20, 10)); // nothing reaches the target before the end
    }
    EXPECT_EQ(kRed, canvas.At(20, 10));
    EXPECT_EQ(kRed, canvas.At(24, 14));
    EXPECT_EQ(kGreen, canvas.At(5, 2)); // outside the area: untouched
    EXPECT_NE(kGreen, canvas.At(10, 5)); // inside, not drawn: the bitmap's own (black) pixels
}

TEST(MemDCExTest, CopyFirstStartsFromTheTargetsPixels)
{
    PixelCanvas canvas(30, 30, kGreen);
    {
        CMemDCEx dc(&canvas.DC(), nullptr, TRUE);
        EXPECT_EQ(CRect(0, 0, 30, 30), dc.GetRect()); // the clip box
        dc.FillSolidRect(0, 0, 10, 10, kBlue);
    }
    EXPECT_EQ(kBlue, canvas.At(5, 5));
    EXPECT_EQ(kGreen, canvas.At(20, 20));
}

TEST(MemDCExTest, AnEmptyClipBoxCopiesNothing)
{
    PixelCanvas canvas(30, 30, kGreen);
    CRgn nothing;
    ASSERT_TRUE(nothing.CreateRectRgn(0, 0, 0, 0));
    canvas.DC().SelectClipRgn(&nothing);
    {
        CMemDCEx dc(&canvas.DC());
        EXPECT_TRUE(dc.GetRect().IsRectEmpty());
        dc.FillSolidRect(0, 0, 30, 30, kRed);
    }
    canvas.DC().SelectClipRgn(nullptr);
    EXPECT_EQ(900, canvas.Count(CRect(0, 0, 30, 30), kGreen));
}

TEST(MemDCExTest, APrinterContextIsDrawnIntoDirectlyAndKeptAlive)
{
    PixelCanvas canvas(30, 30, kGreen);
    CDC& printer = canvas.DC();
    printer.m_bPrinting = TRUE;
    {
        CMemDCEx dc(&printer);
        EXPECT_FALSE(dc.IsOffScreen());
        EXPECT_EQ(printer.m_hDC, dc.m_hDC);
        EXPECT_TRUE(dc.IsPrinting());
        dc.FillSolidRect(0, 0, 10, 10, kRed);
        printer.m_bPrinting = FALSE; // for the read below only
        EXPECT_EQ(kRed, canvas.At(5, 5));
        printer.m_bPrinting = TRUE;
    }
    printer.m_bPrinting = FALSE;
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), ::GetObjectType(printer.m_hDC));
    printer.FillSolidRect(20, 20, 5, 5, kBlue); // still usable
    EXPECT_EQ(kBlue, canvas.At(22, 22));
}
