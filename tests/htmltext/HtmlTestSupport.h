// What the HTML drawer's tests share: a 32-bit memory canvas at the screen's resolution, a
// drawer with its draw log on, text extents measured with the drawer's own font description
// (faces are substituted under Wine, so sizes are never fixed pixel counts), and a count of
// the process's GDI objects.
#pragma once

#include "core/PixelImage.h"
#include "htmltext/PPHtmlDrawer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace htmltest
{
constexpr int kCanvasWidth = 640;
constexpr int kCanvasHeight = 480;
constexpr COLORREF kPaper = RGB(255, 255, 255);

// The font the drawer makes for a style.
struct FontSpec
{
    int size = 13; // the body rule: 10 points at 96 DPI
    int weight = 400;
    bool italic = false;
    bool underline = false;
    const wchar_t* face = L"verdana";
};

// The extent of the text in that font.
SIZE TextExtent(const std::wstring& text, const FontSpec& font = FontSpec());
TEXTMETRICW FontMetrics(const FontSpec& font = FontSpec());

// The GDI objects the process holds now (GetGuiResources, or where that answers nothing, the
// handle table's live entries).
int CountGdiObjects();

class HtmlTest : public testing::Test
{
protected:
    HtmlTest();

    // The measure pass; the size the drawer answers.
    SIZE Measure(const std::wstring& text);
    // Measure, then draw into the rectangle (the canvas's top-left part of the measured size
    // when none is given); the draw log.
    const std::vector<PPHtmlDrawLogEntry>& Draw(const std::wstring& text, const RECT* rect = nullptr);
    // The texts of the log's text pieces, joined.
    std::wstring LoggedText() const;
    // The first text piece holding the text; fails the test when there is none.
    const PPHtmlDrawLogEntry& Piece(const std::wstring& text) const;
    void ClearCanvas(COLORREF colour = kPaper);
    COLORREF At(int x, int y) const { return ::GetPixel(canvas.GetDC(), x, y); }
    HDC dc() const { return canvas.GetDC(); }

    CPixelImage canvas;
    CPPHtmlDrawer drawer;
};
}
