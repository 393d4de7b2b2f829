// A grey picture of a page, printed or previewed (read from a binary PGM or taken from a
// drawing in memory): where its ink lies in fractions of the page, and a coarse map of that
// ink, so that a page on the screen and the same page on paper compare whatever their sizes.
// The page may be only partly in the picture (a zoomed preview shows a part of it): the
// page's rectangle in the picture's pixels then reaches past the picture, and only the part
// shown is looked at.
#pragma once

#include "framework/base/String.h"
#include "framework/gdi/Types.h"

#include <gtest/gtest.h>

#include <string>

namespace qvtest
{
// A part of a page in fractions of its width and height (0 left or top, 1 right or bottom).
// Empty (right below left) for no ink.
struct PageFractions
{
    double left = 1, top = 1, right = 0, bottom = 0;
    bool IsEmpty() const { return right < left || bottom < top; }
};

class PagePicture
{
public:
    // Reads a binary grey PGM ("P5", at most 255 levels); false for anything else.
    bool Read(const CString& path);
    // Takes the pixels of a top-down 32-bit drawing (blue, green, red, unused) in grey.
    void Assign(int width, int height, const void* bgraPixels);
    // The page's rectangle in the picture (by default the whole picture).
    void SetPage(const CRect& page) { m_page = page; }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The part of the page the picture shows.
    PageFractions ShownPart() const;
    // The box around the ink within a part of the page.
    PageFractions InkBox(const PageFractions& part) const;
    // The longest unbroken run of ink along one row of pixels within the part (a rule): its
    // ends as left and right, its row as top and bottom; empty without ink.
    PageFractions LongestInkRun(const PageFractions& part) const;
    // The part of the page split into columns x rows cells, row by row: '#' for a cell with
    // ink, '.' for one without.
    std::string InkCells(const PageFractions& part, int columns, int rows) const;

private:
    // Darker than the paper: small text drawn with smoothed edges counts, and the shaded
    // header and footer bands (grey 230) do not.
    bool IsInk(int x, int y) const
    {
        return static_cast<unsigned char>(m_pixels[static_cast<size_t>(y) * m_width + x]) < 224;
    }
    // The page's fraction at the centre of a pixel column or row.
    double FractionX(int x) const { return (x + 0.5 - m_page.left) / m_page.Width(); }
    double FractionY(int y) const { return (y + 0.5 - m_page.top) / m_page.Height(); }

    int m_width = 0;
    int m_height = 0;
    std::string m_pixels;
    CRect m_page;
};

// Whether the part of the page a picture shows (a preview) has its ink where the whole page
// printed (paper) has it in that part: the boxes around the ink agree within a hundredth of
// the page on every side, and in coarse maps of the ink (16 x 24 cells over the part) at most
// a fiftieth of the cells hold ink in one map with none in the same or a neighbouring cell of
// the other (a row of text on a cell border shows in either). The failure shows the boxes
// and both maps.
::testing::AssertionResult ShowsLikePaper(const PagePicture& shown, const PagePicture& paper);
}
