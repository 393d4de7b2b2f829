/*
 * Turns print settings into page rectangles, splits rows of text into pages and maps the printer's
 * page order to logical pages. The layout gives the body, whose text width decides the rows a line
 * takes. Those rows go to one of two paginations, one walking every row and one computing the
 * starts, which have to agree on how many rows fill a page. Nothing is kept between calls.
 */
#include "print/PageGeometry.h"

#include <algorithm>

SPageLayout ComputePageLayout(const CRect& page, const SPrintSettings& s)
{
    SPageLayout layout;
    CRect& m = layout.printed;
    m.left = page.left + MeasurementTwips(s.MarginLeft);
    m.right = page.right - MeasurementTwips(s.MarginRight);
    // With y growing upwards, moving inwards means subtracting at the top and adding at the
    // bottom: a top of 0 with a margin of 1440 twips gives -1440.
    m.top = page.top - MeasurementTwips(s.MarginTop);
    m.bottom = page.bottom + MeasurementTwips(s.MarginBottom);

    const int bodyLeft = MeasurementTwips(s.BodyLeft);
    const int bodyRight = MeasurementTwips(s.BodyRight);
    CRect& b = layout.body;
    b.left = m.left + bodyLeft;
    b.right = m.right - bodyRight;
    b.top = (s.Options & PrintNoHeader) ? m.top : m.top - MeasurementTwips(s.HeaderHeight);
    b.bottom = (s.Options & PrintNoFooter) ? m.bottom : m.bottom + MeasurementTwips(s.FooterHeight);

    layout.twoUp = s.IsTwoUp();
    if (layout.twoUp)
    {
        const int w = (b.right - b.left) / 2;
        const int g = MeasurementTwips(s.GutterSize) / 2;
        // The inner edges get half the gutter and an indent each. A body from 0 to 10000 with a
        // gutter of 400 and indents of 100 gives halves from 0 to 4700 and from 5300 to 10000.
        layout.leftHalf = CRect(b.left, b.top, b.left + w - g - bodyRight, b.bottom);
        layout.rightHalf = CRect(b.left + w + g + bodyLeft, b.top, b.right, b.bottom);
    }
    layout.footer = CRect(b.left, b.bottom - 20, b.right, b.bottom - MeasurementTwips(s.FooterHeight));
    return layout;
}

int CountRows(int displayLength, int textWidth, int charWidth, bool wrap)
{
    if (!wrap || displayLength <= 0 || charWidth <= 0)
        return 1;
    const int perRow = textWidth / charWidth;
    if (perRow <= 0)
        return 1;
    // Rounds up, so a started row counts in full: 100 characters at 40 a row take (100 + 39) / 40
    // = 3 rows.
    return (displayLength + perRow - 1) / perRow;
}

int TextWidthOfBody(int bodyWidth, int gutterWidth, int charWidth, bool numbered)
{
    return numbered ? bodyWidth - gutterWidth - charWidth : bodyWidth;
}

SPagination Paginate(const std::function<int(int)>& rowsOfLine, int firstLine, int lastLine, int bodyTop,
                     int bodyBottom, int lineHeight, bool twoUp)
{
    SPagination result;
    const int h = std::max(1, lineHeight);
    UINT row = 0;
    for (int line = 0; line < firstLine; ++line)
        row += static_cast<UINT>(rowsOfLine(line));
    // The first page exists before any row is placed, so an empty range still yields one page.
    result.pages.push_back(row);
    int y = bodyTop;
    bool pageFull = false;
    for (int line = firstLine; line <= lastLine; ++line)
    {
        const int rows = rowsOfLine(line);
        for (int k = 0; k < rows; ++k)
        {
            if (pageFull)
            {
                // A further row starts the next page.
                result.pages.push_back(row);
                y = bodyTop;
                pageFull = false;
            }
            y -= h;
            ++row;
            // A full page is only marked here, and the next page opens when another row arrives,
            // so no blank page ends the job. With top 0, bottom -1000 and height 200 the mark
            // comes after row 4, where y is -800.
            if (y - h <= bodyBottom)
                pageFull = true;
        }
    }
    result.endRow = row;
    const UINT count = static_cast<UINT>(result.pages.size());
    result.sheetCount = twoUp ? (count + 1) / 2 : count;
    return result;
}

SPagination PaginateUniform(int rowsPerLine, int lastLineRows, int lineCount, int firstLine, int lastLine,
                            int bodyTop, int bodyBottom, int lineHeight, bool twoUp)
{
    SPagination result;
    const int h = std::max(1, lineHeight);
    const UINT perLine = static_cast<UINT>(std::max(1, rowsPerLine));
    // Rows on a full page, as the walking pagination fills one: at least one.
    UINT perPage = 1;
    // Uses the same limit as Paginate and has to change together with it; the example there gives
    // 4 here too.
    for (int y = bodyTop - h; y - h > bodyBottom; y -= h)
        ++perPage;
    const UINT firstRow = static_cast<UINT>(std::max(0, firstLine)) * perLine;
    UINT endRow = firstRow;
    if (lastLine >= firstLine)
    {
        endRow = static_cast<UINT>(lastLine) * perLine;
        // Only the last line of the document takes lastLineRows: ten lines of 2 rows, the last
        // with 1, end at row 18 + 1 = 19.
        endRow += lastLine == lineCount - 1 ? static_cast<UINT>(std::max(1, lastLineRows)) : perLine;
    }
    const UINT rows = endRow - firstRow;
    const UINT count = rows == 0 ? 1 : (rows + perPage - 1) / perPage;
    result.pages.reserve(count);
    for (UINT page = 0; page < count; ++page)
        result.pages.push_back(firstRow + page * perPage);
    result.endRow = endRow;
    result.sheetCount = twoUp ? (count + 1) / 2 : count;
    return result;
}

UINT LogicalPage(UINT physical, UINT pageCount, PrintWhich which, bool reverse)
{
    UINT p = physical;
    if (reverse)
    {
        // The physical pages of the job: all, the odd or the even ones.
        const UINT n = which == PrintWhich::All ? pageCount : which == PrintWhich::Odd ? (pageCount + 1) / 2 : pageCount / 2;
        // Counts back from the last physical page. For the odd pages of 7, n is 4, so physical
        // page 1 becomes 4 and prints page 7. The comparison keeps the unsigned subtraction from
        // wrapping; past the end the result is 0.
        p = n + 1 > p ? n + 1 - p : 0;
    }
    if (p == 0)
        return 0;
    switch (which)
    {
    case PrintWhich::Odd:
        return 2 * p - 1;
    case PrintWhich::Even:
        return 2 * p;
    default:
        return p;
    }
}

void LogicalPagesOfSheet(UINT sheet, UINT pageCount, PrintWhich which, bool reverse, UINT& left, UINT& right)
{
    // Sheet 3 takes physical pages 5 and 6. In a reversed job of 5 pages these give page 1 on the
    // left and 0 on the right.
    left = LogicalPage(2 * sheet - 1, pageCount, which, reverse);
    right = LogicalPage(2 * sheet, pageCount, which, reverse);
}
