// Drawing into memory DCs and reading the pixels back.
#include "framework/gdi/Gdi.h"

#include <gtest/gtest.h>

namespace
{
// A white 32-bit DIB selected into a memory DC; the pixels are readable directly.
struct Canvas
{
    // CreateDIBSection32 stores the address of the pixels in bits. The object that was selected
    // before is kept, because the destructor has to put it back. Fatal assertions cannot be used
    // in a constructor, hence EXPECT_TRUE.
    Canvas(int w, int h) : width(w), height(h)
    {
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(bitmap.CreateDIBSection32(w, h, reinterpret_cast<void**>(&bits)));
        old = ::SelectObject(dc.m_hDC, bitmap.m_hObject);
        dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    }
    // Members die in reverse order, the bitmap before the DC, and GDI does not delete a bitmap
    // that is still selected. So it is deselected first.
    ~Canvas() { ::SelectObject(dc.m_hDC, old); }
    // Counts pixels whose three colour channels are all below 128; RGB(10, 200, 30) would not
    // count because of its green. GDI may batch drawing calls, so they are flushed before the
    // memory is read.
    int DarkPixels() const
    {
        ::GdiFlush();
        int n = 0;
        // At 32 bits a pixel the rows have no padding, so the image can be walked as one array.
        for (int i = 0; i < width * height; i++)
        {
            DWORD p = bits[i];
            if ((p & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && ((p >> 16) & 0xFF) < 128)
                n++;
        }
        return n;
    }
    int width, height;
    CDC dc;
    CBitmap bitmap;
    DWORD* bits = nullptr;
    HGDIOBJ old = nullptr;
};

// Draws black text on a fresh white canvas, returns the number of dark pixels and stores the
// text's size in extent.
int DrawText(int height, const wchar_t* text, CSize* extent)
{
    Canvas canvas(300, 80);
    CFont font;
    // A negative height asks for the character height rather than the cell height. Without
    // antialiasing there are no grey edge pixels to blur the dark count.
    EXPECT_TRUE(font.CreateFont(-height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma"));
    // Declared after the font and the canvas, so the guard deselects the font before either of
    // them is destroyed.
    CSelectObject selected(canvas.dc, font);
    canvas.dc.SetTextColor(RGB(0, 0, 0));
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.TextOut(4, 4, text);
    *extent = canvas.dc.GetTextExtent(text);
    return canvas.DarkPixels();
}
}

TEST(GdiTest, MemoryDcDrawsTextInTheChosenFont)
{
    CSize small, large;
    int smallInk = DrawText(10, L"HHHH", &small);
    int largeInk = DrawText(40, L"HHHH", &large);
    EXPECT_GT(smallInk, 0);
    // Four times the height gives roughly sixteen times the ink, so a factor of 4 leaves room for
    // hinting and rounding.
    EXPECT_GT(largeInk, smallInk * 4);
    EXPECT_GT(large.cx, small.cx * 2);
    EXPECT_GE(large.cy, 40);
}

TEST(GdiTest, SolidFillsAndPixelsAgree)
{
    Canvas canvas(20, 20);
    canvas.dc.SetBkColor(RGB(1, 2, 3));
    // Right and bottom edges are exclusive: pixels 5 to 9 are filled, and (10, 10) stays white.
    canvas.dc.FillSolidRect(CRect(5, 5, 10, 10), RGB(10, 200, 30));
    EXPECT_EQ(RGB(1, 2, 3), canvas.dc.GetBkColor()); // put back after the fill
    EXPECT_EQ(RGB(10, 200, 30), canvas.dc.GetPixel(5, 5));
    EXPECT_EQ(RGB(10, 200, 30), canvas.dc.GetPixel(9, 9));
    EXPECT_EQ(RGB(255, 255, 255), canvas.dc.GetPixel(10, 10));
    CBrush red(RGB(255, 0, 0));
    canvas.dc.FrameRect(CRect(0, 0, 20, 20), &red);
    EXPECT_EQ(RGB(255, 0, 0), canvas.dc.GetPixel(0, 19));
}

TEST(GdiTest, TemporaryObjectsStandForForeignHandles)
{
    HGDIOBJ stock = ::GetStockObject(BLACK_BRUSH);
    CBrush* temp = CBrush::FromHandle(static_cast<HBRUSH>(stock));
    ASSERT_NE(nullptr, temp);
    EXPECT_EQ(stock, temp->m_hObject);
    EXPECT_EQ(temp, CBrush::FromHandle(static_cast<HBRUSH>(stock)));
    // This deletes the wrapper, so temp must not be used from here on; the check below goes
    // through the stock handle.
    AfxDeleteTempGdiObjects();
    // The handle outlives its temporary wrapper.
    LOGBRUSH lb{};
    EXPECT_EQ(static_cast<int>(sizeof(lb)), ::GetObjectW(stock, sizeof(lb), &lb));
}

TEST(GdiTest, SelectionGuardPutsBackTheObjectFromBeforeItsFirstChange)
{
    Canvas canvas(10, 10);
    const HDC dc = canvas.dc.m_hDC;
    const HGDIOBJ original = ::GetCurrentObject(dc, OBJ_FONT);
    CFont first, second;
    ASSERT_TRUE(first.CreatePointFont(90, L"Tahoma"));
    ASSERT_TRUE(second.CreatePointFont(120, L"Tahoma"));
    {
        CSelectObject nothing(dc, nullptr); // a missing font selects nothing and restores nothing
        EXPECT_EQ(original, ::GetCurrentObject(dc, OBJ_FONT));
    }
    {
        // The guard starts without a selection, so its first Select is what remembers the original
        // font. The second must not overwrite that memory with the first font.
        CSelectObject select(dc);
        select.Select(first.m_hObject);
        select.Select(second.m_hObject);
        EXPECT_EQ(second.m_hObject, ::GetCurrentObject(dc, OBJ_FONT));
    }
    EXPECT_EQ(original, ::GetCurrentObject(dc, OBJ_FONT));
    {
        CClientDCHandle screen(nullptr);
        ASSERT_NE(nullptr, screen.Get());
        // Declared after the screen DC, so the font is deselected before the DC is released.
        CSelectObject select(screen.Get(), first.m_hObject);
        EXPECT_EQ(first.m_hObject, ::GetCurrentObject(screen.Get(), OBJ_FONT));
    }
}

TEST(GdiTest, AttributeScopesPutBackTheValueFromBeforeTheFirstChange)
{
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF blue = RGB(0, 0, 255);
    Canvas canvas(10, 10);
    const HDC dc = canvas.dc.m_hDC;
    ::SetTextColor(dc, RGB(1, 2, 3));
    ::SetBkMode(dc, OPAQUE);
    ::SetTextAlign(dc, TA_LEFT | TA_TOP);
    const HGDIOBJ originalFont = ::GetCurrentObject(dc, OBJ_FONT);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, L"Tahoma"));
    {
        // The constructor remembers RGB(1, 2, 3) and sets red. Selecting blue leaves the
        // remembered value alone, so Restore goes back past red to RGB(1, 2, 3).
        CTextColorScope color(dc, red);
        color.Select(blue);
        EXPECT_EQ(blue, ::GetTextColor(dc));
        color.Restore();
        EXPECT_EQ(RGB(1, 2, 3), ::GetTextColor(dc));
        color.Select(RGB(0, 160, 0)); // remembers afresh after a restore

        // The mode ends on TRANSPARENT, unlike the OPAQUE it started from, so the check after the
        // block depends on the scope's restore.
        CBkModeScope mode(dc, TRANSPARENT);
        mode.Select(OPAQUE);
        mode.Select(TRANSPARENT);
        CTextAlignScope align(dc, TA_CENTER | TA_BOTTOM);
        align.Select(TA_RIGHT);

        CSelectObject selection(dc, font.m_hObject);
        selection.Select(::GetStockObject(ANSI_FIXED_FONT));
        selection.Restore();
        EXPECT_EQ(originalFont, ::GetCurrentObject(dc, OBJ_FONT));
        selection.Select(font.m_hObject);

        // Declared last, so it is destroyed first: it undoes the two raw calls below, and then the
        // other scopes put back their own values. Destroyed last, it would bring back the green
        // text and the Tahoma font.
        const CSaveDC saved(dc);
        ::SetTextColor(dc, red);
        ::SelectObject(dc, ::GetStockObject(ANSI_FIXED_FONT));
    }
    EXPECT_EQ(RGB(1, 2, 3), ::GetTextColor(dc));
    EXPECT_EQ(OPAQUE, ::GetBkMode(dc));
    EXPECT_EQ(static_cast<UINT>(TA_LEFT | TA_TOP), ::GetTextAlign(dc));
    EXPECT_EQ(originalFont, ::GetCurrentObject(dc, OBJ_FONT));
}

// A drawing surface for the screen is a 32-bit DIB section (selecting one into a memory DC
// asks the window server nothing); an empty one is the compatible bitmap it always was.
TEST(GdiTest, ADrawingSurfaceForTheScreenIsADibSection)
{
    CBitmap surface;
    ASSERT_TRUE(surface.CreateDrawingSurface(nullptr, 24, 8));
    DIBSECTION section{};
    // GetObjectW fills a whole DIBSECTION only for a DIB section; for a plain bitmap it returns a
    // smaller size. The returned size therefore tells the two kinds apart, here and for the empty
    // surface below.
    ASSERT_EQ(static_cast<int>(sizeof(section)), ::GetObjectW(surface.m_hObject, sizeof(section), &section));
    EXPECT_EQ(32, section.dsBm.bmBitsPixel);
    EXPECT_EQ(24, section.dsBm.bmWidth);
    EXPECT_EQ(8, section.dsBm.bmHeight);
    CBitmap empty;
    ASSERT_TRUE(empty.CreateDrawingSurface(nullptr, 0, 0));
    EXPECT_NE(static_cast<int>(sizeof(section)), ::GetObjectW(empty.m_hObject, sizeof(section), &section));
}
