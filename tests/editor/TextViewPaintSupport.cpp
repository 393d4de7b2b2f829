/*
 * Paints a text view into a memory bitmap and measures the result by counting pixels or finding
 * the bounds of the ink. A view must be shown before Paint, and Paint must run before pixels are
 * read, because it creates the memory DC that Pixel reads. The overrides of the view feed fixed
 * colour runs and a page header format into the drawing.
 */
#include "TextViewPaintSupport.h"

#include <algorithm>

namespace painttest
{
LineParseState PaintView::ColourRow(LineParseState state, int line, int row, SColourRun* runs, int* count)
{
    const int length = GetRowLength(line, row);
    for (const SColourRun& run : fixedRuns)
        if (run.m_nStart < length)
            runs[(*count)++] = run;
    return 0;
}

void PaintView::GetPageHeaderText(int page, CString& text)
{
    if (headerFormat.IsEmpty())
        CCrystalTextView::GetPageHeaderText(page, text);
    else
        text.Format(headerFormat, page);
}

PaintView& PaintTest::ShowPaint(std::initializer_list<const wchar_t*> lines, int clientWidth, int clientHeight)
{
    Show(lines, clientWidth, clientHeight);
    return Painted();
}

void PaintTest::Paint()
{
    CRect client;
    view->GetClientRect(&client);
    memory = std::make_unique<CMemDC>(nullptr, client.Width(), client.Height());
    memory->FillSolidRect(&client, kUnpainted);
    view->OnDraw(memory.get());
}

int PaintTest::CellX(int column) const
{
    // Scrolling is taken off first: with first column 2500, column 2500 lies at the margin's right
    // edge.
    return view->GetMarginWidth() + (column - view->GetFirstColumn()) * cw;
}

int PaintTest::CountPixels(const CRect& rect, COLORREF colour) const
{
    return CountPixels(rect, [colour](COLORREF pixel) { return pixel == colour; });
}

int PaintTest::CountPixels(const CRect& rect, const std::function<bool(COLORREF)>& test) const
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (test(Pixel(x, y)))
                ++count;
    return count;
}

CRect InkBox(const CDC& dc, const CRect& rect, COLORREF background)
{
    // The box starts inside out, so the first differing pixel sets all four sides; an untouched
    // left side means none was found.
    CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (dc.GetPixel(x, y) != background)
            {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box.left == INT_MAX ? CRect() : box;
}
}
