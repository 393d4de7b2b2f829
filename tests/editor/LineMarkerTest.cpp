// The margin painter: shapes placed as their rectangle computes them, bookmark boxes with
// their outline, rounded corners, shaded inside and digit, and every drawing putting back
// what it selected.
#include "TextViewPaintSupport.h"

#include "editor/view/CrystalLineMarker.h"

#include <gtest/gtest.h>

namespace
{
constexpr COLORREF kBack = RGB(128, 128, 128);
constexpr COLORREF kOutline = RGB(255, 0, 0);
constexpr COLORREF kFill = RGB(0, 255, 0);
constexpr COLORREF kBoxOutline = 0xA4755D;

class LineMarkerTest : public testing::Test
{
protected:
    LineMarkerTest() : dc(nullptr, 64, 48)
    {
        dc.FillSolidRect(CRect(0, 0, 64, 48), kBack);
        marker.m_crOutline = kOutline;
        marker.m_crFill = kFill;
    }
    CRect Ink(const CRect& area = CRect(0, 0, 64, 48)) const { return painttest::InkBox(dc, area, kBack); }

    CMemDC dc;
    CCrystalLineMarker marker;
};

// Inside the box: between white and the end colour of its shading in every channel.
bool IsBoxShade(COLORREF c)
{
    return GetRValue(c) >= 169 && GetGValue(c) >= 199 && GetBValue(c) == 255;
}

bool IsReddish(COLORREF c)
{
    return GetRValue(c) > GetBValue(c) + 40;
}
}

TEST_F(LineMarkerTest, CircleSitsAtTheCentreOrAtTheLeftEndOfAWideStrip)
{
    struct Case
    {
        CRect rect;
        CRect circle; // the ellipse's box as drawn: right and bottom excluded
    };
    const Case cases[] = {
        // 20 x 16: w 20, h 14, m 14, r 6 around (10, 8): a circle of diameter 12.
        {CRect(0, 0, 20, 16), CRect(4, 2, 16, 14)},
        {CRect(10, 20, 30, 36), CRect(14, 22, 26, 34)},
        // 40 x 10 is more than twice as wide as high: r 3, cx = L + 1 + r.
        {CRect(0, 0, 40, 10), CRect(1, 2, 7, 8)},
    };
    for (const Case& c : cases)
    {
        dc.FillSolidRect(CRect(0, 0, 64, 48), kBack);
        marker.m_nKind = CCrystalLineMarker::KindCircle;
        marker.DrawShape(&dc, c.rect);
        EXPECT_EQ(c.circle, Ink()) << "rect " << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(kFill, dc.GetPixel(c.circle.CenterPoint()));
        EXPECT_EQ(kOutline, dc.GetPixel(c.circle.left, c.circle.CenterPoint().y));
    }
}

TEST_F(LineMarkerTest, KindsFiveAndTwentyTwoDrawNothingAndEveryKindPutsItsToolsBack)
{
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, L"Arial"));
    const HGDIOBJ pen = ::GetCurrentObject(dc.m_hDC, OBJ_PEN);
    const HGDIOBJ brush = ::GetCurrentObject(dc.m_hDC, OBJ_BRUSH);
    const HGDIOBJ dcFont = ::GetCurrentObject(dc.m_hDC, OBJ_FONT);
    for (int kind : {-3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 10065})
    {
        dc.FillSolidRect(CRect(0, 0, 64, 48), kBack);
        marker.m_nKind = kind;
        marker.DrawShape(&dc, CRect(0, 0, 20, 16), &font);
        EXPECT_EQ(kind == 5 || kind == 22, Ink().IsRectEmpty()) << "kind " << kind;
        EXPECT_EQ(pen, ::GetCurrentObject(dc.m_hDC, OBJ_PEN)) << "kind " << kind;
        EXPECT_EQ(brush, ::GetCurrentObject(dc.m_hDC, OBJ_BRUSH)) << "kind " << kind;
        EXPECT_EQ(dcFont, ::GetCurrentObject(dc.m_hDC, OBJ_FONT)) << "kind " << kind;
    }
}

TEST_F(LineMarkerTest, SymbolsDrawBoxesEllipsesAndFillsOrNothing)
{
    const CRect rect(0, 0, 20, 16);
    marker.DrawSymbol(&dc, rect, 11);
    EXPECT_TRUE(Ink().IsRectEmpty()) << "symbol 11 draws nothing";

    // The ellipses sit in the rectangle shrunk by a width / 8 on every side.
    for (int symbol : {CCrystalLineMarker::SymbolEllipse, CCrystalLineMarker::SymbolHollowEllipse})
    {
        dc.FillSolidRect(CRect(0, 0, 64, 48), kBack);
        marker.DrawSymbol(&dc, rect, symbol);
        EXPECT_EQ(CRect(2, 2, 18, 14), Ink()) << "symbol " << symbol;
    }

    // Symbol 19 fills the rectangle and leaves its colour as the DC's background colour.
    dc.FillSolidRect(CRect(0, 0, 64, 48), kBack);
    dc.SetBkColor(RGB(1, 2, 3));
    marker.m_crFill = RGB(10, 20, 30);
    marker.DrawSymbol(&dc, rect, CCrystalLineMarker::SymbolFill);
    EXPECT_EQ(rect, Ink());
    EXPECT_EQ(RGB(10, 20, 30), dc.GetBkColor());
}

TEST_F(LineMarkerTest, BookmarkBoxHasARoundedOutlineAShadedInsideAndTheDigit)
{
    // The box is the rectangle shrunk by 2: (2, 2) to (18, 14).
    const CRect rect(0, 0, 20, 16);
    const CRect inside(3, 3, 17, 13);
    struct Case
    {
        int symbol;
        bool digit;
    };
    for (const Case c : {Case{15, false}, Case{10, true}, Case{1, true}})
    {
        dc.FillSolidRect(CRect(0, 0, 64, 48), kBack);
        marker.m_crFill = RGB(255, 255, 0);
        marker.DrawSymbol(&dc, rect, c.symbol);
        EXPECT_EQ(CRect(2, 2, 18, 14), Ink()) << "symbol " << c.symbol;
        // Outline without its corners; the inside's corners round it off.
        EXPECT_EQ(kBack, dc.GetPixel(2, 2));
        EXPECT_EQ(kBack, dc.GetPixel(17, 13));
        EXPECT_EQ(kBoxOutline, dc.GetPixel(3, 2));
        EXPECT_EQ(kBoxOutline, dc.GetPixel(2, 3));
        EXPECT_EQ(kBoxOutline, dc.GetPixel(17, 12));
        EXPECT_EQ(kBoxOutline, dc.GetPixel(16, 13));
        EXPECT_EQ(kBoxOutline, dc.GetPixel(3, 3));
        EXPECT_EQ(kBoxOutline, dc.GetPixel(16, 12));
        // The digit is drawn in the outline colour (red here); the rest is the shading.
        const int red = [&] {
            int n = 0;
            for (int y = inside.top; y < inside.bottom; ++y)
            {
                for (int x = inside.left; x < inside.right; ++x)
                {
                    const bool corner = (x == 3 || x == 16) && (y == 3 || y == 12);
                    if (IsReddish(dc.GetPixel(x, y)))
                        ++n;
                    else if (!corner)
                    {
                        EXPECT_TRUE(IsBoxShade(dc.GetPixel(x, y))) << x << "," << y << " of symbol " << c.symbol;
                    }
                }
            }
            return n;
        }();
        EXPECT_EQ(c.digit, red > 2) << "symbol " << c.symbol;
    }
}

TEST_F(LineMarkerTest, SymbolTenWritesTheDigitNineCentredInTheBox)
{
    const CRect rect(0, 0, 20, 16);
    auto digitMask = [&] {
        std::vector<bool> mask;
        for (int y = 3; y < 13; ++y)
            for (int x = 3; x < 17; ++x)
                mask.push_back(IsReddish(dc.GetPixel(x, y)));
        return mask;
    };
    marker.DrawSymbol(&dc, rect, 10);
    const std::vector<bool> drawn = digitMask();

    // The same box without digit, and a "9" in Arial as high as the box, centred at its top.
    dc.FillSolidRect(CRect(0, 0, 64, 48), kBack);
    marker.DrawSymbol(&dc, rect, 15);
    CFont font;
    ASSERT_TRUE(font.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial"));
    CSelectObject select(dc, font);
    dc.SetTextAlign(TA_CENTER);
    dc.SetTextColor(kOutline);
    dc.SetBkMode(TRANSPARENT);
    const CRect inside(3, 3, 17, 13);
    dc.ExtTextOut(10, 2, ETO_CLIPPED, &inside, L"9", 1, nullptr);
    EXPECT_EQ(digitMask(), drawn);
    EXPECT_NE(std::vector<bool>(drawn.size(), false), drawn);
}
