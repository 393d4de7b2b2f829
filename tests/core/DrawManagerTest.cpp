// The drawing effects: numbered fills that are solid, and the diagonal shade of effect 8
// from the begin colour at the top left to the end colour at the bottom right, its palette
// blended toward the begin colour, with a slight noise.
#include "core/PPDrawManager.h"
#include "framework/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
constexpr COLORREF kBack = RGB(1, 2, 3);
constexpr COLORREF kBegin = RGB(255, 255, 255);
constexpr COLORREF kMid = RGB(217, 227, 255);
constexpr COLORREF kEnd = RGB(169, 199, 255);

class DrawManagerTest : public testing::Test
{
protected:
    DrawManagerTest() : dc(nullptr, 80, 60) { dc.FillSolidRect(CRect(0, 0, 80, 60), kBack); }
    CMemDC dc;
    CPPDrawManager manager;
};

// Channel by channel, c lies between a and b (either order), give or take slack.
bool Between(COLORREF c, COLORREF a, COLORREF b, int slack = 0)
{
    auto inside = [slack](int v, int x, int y) { return v >= std::min(x, y) - slack && v <= std::max(x, y) + slack; };
    return inside(GetRValue(c), GetRValue(a), GetRValue(b)) && inside(GetGValue(c), GetGValue(a), GetGValue(b)) &&
           inside(GetBValue(c), GetBValue(a), GetBValue(b));
}
}

TEST_F(DrawManagerTest, EffectsNotDrawnYetFillSolidInTheBeginColour)
{
    const CRect rect(10, 10, 30, 25);
    for (int effect : {0, 1, 7, 15, 16, -5})
    {
        dc.FillSolidRect(CRect(0, 0, 80, 60), kBack);
        manager.FillWithEffect(dc.m_hDC, effect, &rect, RGB(200, 100, 50), kMid, kEnd, 5, 0);
        for (const POINT p : {POINT{10, 10}, POINT{29, 24}, POINT{20, 17}})
            EXPECT_EQ(RGB(200, 100, 50), dc.GetPixel(p.x, p.y)) << "effect " << effect;
        EXPECT_EQ(kBack, dc.GetPixel(9, 10)) << "effect " << effect;
        EXPECT_EQ(kBack, dc.GetPixel(30, 24)) << "effect " << effect;
        EXPECT_EQ(kBack, dc.GetPixel(29, 25)) << "effect " << effect;
    }
}

TEST_F(DrawManagerTest, DiagonalShadeRunsFromTheBeginColourAtTopLeftToTheEndColourAtBottomRight)
{
    const CRect rect(5, 7, 65, 47);
    manager.FillWithEffect(dc.m_hDC, CPPDrawManager::EffectDiagonalShade, &rect, kBegin, kMid, kEnd, 1, 5);
    // The end colour moved 5 percent toward white.
    const COLORREF blendedEnd = RGB(169 + (255 - 169) * 5 / 100, 199 + (255 - 199) * 5 / 100, 255);
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            ASSERT_TRUE(Between(dc.GetPixel(x, y), kBegin, blendedEnd)) << x << "," << y;
    EXPECT_TRUE(Between(dc.GetPixel(rect.left, rect.top), kBegin, RGB(250, 252, 255)));
    EXPECT_TRUE(Between(dc.GetPixel(rect.right - 1, rect.bottom - 1), blendedEnd, blendedEnd, 3));
    // Half way along either diagonal: near the middle colour.
    EXPECT_TRUE(Between(dc.GetPixel(rect.right - 1, rect.top), kMid, kMid, 6));
    EXPECT_TRUE(Between(dc.GetPixel(rect.left, rect.bottom - 1), kMid, kMid, 6));
    EXPECT_EQ(kBack, dc.GetPixel(rect.left - 1, rect.top));
    EXPECT_EQ(kBack, dc.GetPixel(rect.right, rect.bottom - 1));
    EXPECT_EQ(kBack, dc.GetPixel(rect.left, rect.bottom));
}

TEST_F(DrawManagerTest, EmptyRectangleDrawsNothing)
{
    const CRect empty(10, 10, 10, 30);
    manager.FillWithEffect(dc.m_hDC, CPPDrawManager::EffectDiagonalShade, &empty, kBegin, kMid, kEnd, 1, 5);
    manager.FillWithEffect(dc.m_hDC, 0, &empty, kBegin, kMid, kEnd, 1, 5);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(kBack, dc.GetPixel(x, y));
}
