// Fixture of the text-view painting tests: a hidden view (the test font, the default
// colours) painted into a memory DC whose pixels the tests read, with positions from the
// view's measured cell width and row height.
#pragma once

#include "TextViewTestSupport.h"

#include <functional>
#include <memory>
#include <vector>

namespace painttest
{
// The text view with its drawing and printing state in reach, fixed runs for ColourRow and
// the page-setup dialog replaced.
class PaintView : public viewtest::ProbeView
{
public:
    using CCrystalTextView::GetPrintLineHeight;
    using CCrystalTextView::m_bColumnMode;
    using CCrystalTextView::m_bComposeOffscreen;
    using CCrystalTextView::m_bPageHeaderOn;
    using CCrystalTextView::m_nPageTotal;
    using CCrystalTextView::m_nPrinterRowHeight;
    using CCrystalTextView::m_pnPageFirstLines;
    using CCrystalTextView::m_pPrinterFont;
    using CCrystalTextView::m_ptMatchBracket;
    using CCrystalTextView::m_rcPageBody;
    using CCrystalTextView::m_rcPrintText;

    // While not empty, every row gets these runs (starts relative to the row; those past
    // the row's end are left out).
    std::vector<SColourRun> fixedRuns;
    LineParseState ColourRow(LineParseState state, int line, int row, SColourRun* runs, int* count) override;

    // The page header: a format with the page number; empty for the base view's.
    CString headerFormat;
    void GetPageHeaderText(int page, CString& text) override;

    // Stands in for the system's page-setup dialog; none answers Cancel.
    std::function<BOOL(PAGESETUPDLGW&)> pageSetup;
    BOOL RunPageSetupDialog(PAGESETUPDLGW& setup) override { return pageSetup ? pageSetup(setup) : FALSE; }
};

class PaintTest : public viewtest::TextViewTest
{
protected:
    // What no drawing paints: a pixel still of this colour was left alone.
    static constexpr COLORREF kUnpainted = RGB(0x12, 0x34, 0x56);

    viewtest::ProbeView* MakeView() override { return new PaintView; }
    PaintView& ShowPaint(std::initializer_list<const wchar_t*> lines, int clientWidth = 480, int clientHeight = 240);
    PaintView& Painted() { return static_cast<PaintView&>(*view); }

    // The whole client area painted into a fresh memory DC, first filled with kUnpainted.
    void Paint();
    COLORREF Pixel(int x, int y) const { return memory->GetPixel(x, y); }
    // The left edge of visual column (counted from the line start) and the top of screen row.
    int CellX(int column) const;
    int RowY(int row) const { return row * rh; }
    // The top-left pixel of a cell, which glyphs leave free: the cell's background.
    COLORREF CellBackground(int column, int row) const { return Pixel(CellX(column), RowY(row)); }
    // How many pixels of the rectangle have the colour, and how many satisfy the test.
    int CountPixels(const CRect& rect, COLORREF colour) const;
    int CountPixels(const CRect& rect, const std::function<bool(COLORREF)>& test) const;

    std::unique_ptr<CMemDC> memory;
};

// The bounding box of the pixels of the rectangle that differ from background (empty
// when none does).
CRect InkBox(const CDC& dc, const CRect& rect, COLORREF background);
}
