// The page frames' pictures, drawn into a memory DC: the caption band shown and hidden, where
// the caption text starts, the ellipsis of a text too long for the band, and the bordered
// frame's underline.
#include "ControlsTestSupport.h"
#include "PixelCanvas.h"

#include "controls/treesheet/PropPageFrame.h"

#include <gtest/gtest.h>

#include <memory>

using ctltest::ControlsTestApp;
using ctltest::PixelCanvas;
using TreePropSheet::CPropPageFrameEx;
using TreePropSheet::CPropPageFrameOffice2003;

namespace
{
constexpr int kWidth = 200;
constexpr int kHeight = 80;
constexpr int kBand = 20;

// A frame window inside a hidden pop-up; Paint draws it as its window would.
template <typename Frame>
struct FrameHost
{
    CWnd parent;
    Frame frame;
    FrameHost(int width = kWidth)
    {
        parent.CreateEx(0, AfxRegisterWndClass(0), L"Frame host", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr);
        frame.CreateFrameWindow(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, kHeight), &parent, 0xFFFF);
        frame.SetCaptionBandHeight(kBand);
        frame.SetCaptionVisible(TRUE);
    }
    ~FrameHost() { parent.DestroyWindow(); }
    std::unique_ptr<PixelCanvas> Paint()
    {
        CRect client;
        frame.GetClientRect(&client);
        auto canvas = std::make_unique<PixelCanvas>(client.Width(), client.Height(), RGB(1, 2, 3));
        frame.PaintBackground(&canvas->DC());
        frame.PaintFrame(&canvas->DC());
        return canvas;
    }
};

// The leftmost and rightmost columns of the band that hold the colour, -1 when none does.
std::pair<int, int> ColumnsOf(PixelCanvas& canvas, COLORREF color, int bandHeight)
{
    int first = -1, last = -1;
    for (int x = 0; x < canvas.Rect().Width(); ++x)
        if (canvas.Count(CRect(x, 0, x + 1, bandHeight - 1), color) > 0)
        {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}
}

TEST(PageFrame, TheBandShowsAndHides)
{
    ControlsTestApp app;
    FrameHost<CPropPageFrameEx> host;
    host.frame.SetCaptionContent(L"Text Editor", nullptr);
    auto shown = host.Paint();
    // The gradient starts in the inactive caption colour and ends in the frame's face.
    EXPECT_EQ(::GetSysColor(COLOR_INACTIVECAPTION), shown->At(0, kBand / 2));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), shown->At(0, kBand + 4));
    EXPECT_EQ(CRect(0, kBand + 1, kWidth, kHeight), host.frame.GetPlaceholderRect());

    host.frame.SetCaptionVisible(FALSE);
    EXPECT_TRUE(host.frame.GetCaptionRect().IsRectEmpty());
    EXPECT_EQ(CRect(0, 0, kWidth, kHeight), host.frame.GetPlaceholderRect());
    auto hidden = host.Paint();
    EXPECT_EQ(kWidth * kHeight, hidden->Count(CRect(0, 0, kWidth, kHeight), ::GetSysColor(COLOR_BTNFACE)));
}

TEST(PageFrame, CaptionTextStartsAfterTheMarginAndEndsInAnEllipsis)
{
    ControlsTestApp app;
    {
        FrameHost<CPropPageFrameEx> plain;
        plain.frame.SetCaptionContent(L"W", nullptr);
        auto canvas = plain.Paint();
        const int first = ColumnsOf(*canvas, ::GetSysColor(COLOR_CAPTIONTEXT), kBand).first;
        EXPECT_GE(first, 2);
        EXPECT_LE(first, 3);
    }
    {
        FrameHost<CPropPageFrameOffice2003> bordered;
        bordered.frame.SetCaptionContent(L"W", nullptr);
        auto canvas = bordered.Paint();
        const int first = ColumnsOf(*canvas, ::GetSysColor(COLOR_WINDOWTEXT), kBand).first;
        EXPECT_GE(first, 6);
        EXPECT_LE(first, 7);
    }
    {
        // A text far wider than the band: it ends in dots, which are low and short.
        FrameHost<CPropPageFrameOffice2003> narrow(80);
        narrow.frame.SetCaptionContent(L"WWWWWWWWWWWWWWWWWWWW", nullptr);
        auto canvas = narrow.Paint();
        CRect client;
        narrow.frame.GetClientRect(&client);
        const COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
        const auto [first, last] = ColumnsOf(*canvas, text, kBand);
        ASSERT_GT(last, first);
        EXPECT_LT(last, client.right);
        int top = kBand, bottom = -1;
        for (int y = 0; y < kBand - 1; ++y)
            if (canvas->Count(CRect(last - 8, y, last + 1, y + 1), text) > 0)
            {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        EXPECT_LE(bottom - top, 2) << "the text's end is no ellipsis";
    }
}

TEST(PageFrame, TheBorderedBandIsUnderlined)
{
    ControlsTestApp app;
    FrameHost<CPropPageFrameOffice2003> host;
    host.frame.SetCaptionContent(L"Appearance", nullptr);
    auto canvas = host.Paint();
    CRect client;
    host.frame.GetClientRect(&client);
    const COLORREF line = ::GetSysColor(COLOR_GRADIENTACTIVECAPTION);
    const int y = kBand - 1;
    EXPECT_NE(line, canvas->At(3, y));
    EXPECT_EQ(line, canvas->At(4, y));
    EXPECT_EQ(line, canvas->At(client.right - 5, y));
    EXPECT_NE(line, canvas->At(client.right - 4, y));
    EXPECT_EQ(client.right - 8, canvas->Count(CRect(0, y, client.right, y + 1), line));
    // The body is window-coloured.
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), canvas->At(10, kBand + 10));
}

TEST(PageFrame, AnIconMovesTheTextAndIsCopied)
{
    ControlsTestApp app;
    FrameHost<CPropPageFrameOffice2003> host;
    HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(187), IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(nullptr, icon);
    host.frame.SetCaptionContent(L"W", icon);
    ::DestroyIcon(icon); // the frame keeps its own copy
    EXPECT_EQ(1, host.frame.GetIconCopy().GetImageCount());
    auto canvas = host.Paint();
    const int first = ColumnsOf(*canvas, ::GetSysColor(COLOR_WINDOWTEXT), kBand).first;
    // 4 of margin, the icon at x = 3 with 3 after it, then 2: the text from 6 + 19.
    EXPECT_GE(first, 25);
    EXPECT_NE(::GetSysColor(COLOR_WINDOW), canvas->At(3 + 8, kBand / 2));
}
