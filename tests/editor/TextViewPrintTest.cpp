// The text view's printing hooks: a memory DC stands in for the printer, the page rectangle
// is set in CPrintInfo, and the page-setup margins live in a scratch settings key. Page
// Setup runs through the view's seam instead of the system dialog.
#include "TextViewPaintSupport.h"

#include "core/ScratchRegKey.h"
#include "framework/res/FrameworkRes.h"

#include <gtest/gtest.h>

#include <string>

using painttest::PaintTest;
using painttest::PaintView;

namespace
{
// A pixel that is not pure white counts, so the grey edges of smoothed glyphs are ink too.
// GetPixel gives CLR_INVALID outside the bitmap, which would also count, so rectangles must stay
// on the page.
bool IsInk(COLORREF c)
{
    return c != RGB(255, 255, 255);
}

// A test calls ShowPaint first, since StartJob and PrintPage use the view it makes. StartJob comes
// before PrintPage, and OnEndPrinting closes the job before the next StartJob on the same view.
class TextViewPrintTest : public PaintTest
{
protected:
    TextViewPrintTest() { app.SetSettingsKey(key.Path()); }

    // A white page of the size as the printer, and the job's first steps on it.
    void StartJob(int width, int height)
    {
        printer = std::make_unique<CMemDC>(nullptr, width, height);
        printer->m_bPrinting = TRUE;
        // Ink is found by comparing with white, so the bitmap's initial contents must be painted
        // over before the view draws.
        printer->FillSolidRect(CRect(0, 0, width, height), RGB(255, 255, 255));
        info.m_rectDraw.SetRect(0, 0, width, height);
        view->OnBeginPrinting(printer.get(), &info);
    }
    // Prepares and prints the page; FALSE when the job ends before it.
    bool PrintPage(UINT page)
    {
        // The page number has to be in place before OnPrepareDC, which decides from it whether the
        // job goes on.
        info.m_nCurPage = page;
        view->OnPrepareDC(printer.get(), &info);
        // The fixture does not set this flag back after a refused page; it relies on the view's
        // hooks to do so when a new job starts.
        if (!info.m_bContinuePrinting)
            return false;
        view->OnPrint(printer.get(), &info);
        return true;
    }
    // The right and bottom edges are exclusive, as usual for a CRect, so adjoining rectangles do
    // not count a pixel twice.
    int CountInk(const CRect& rect) const
    {
        int n = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                n += IsInk(printer->GetPixel(x, y));
        return n;
    }
    CRect InkBox(const CRect& rect) const { return painttest::InkBox(*printer, rect, RGB(255, 255, 255)); }

    qvtest::ScratchRegKey key;
    std::unique_ptr<CMemDC> printer;
    CPrintInfo info;
};
}

TEST_F(TextViewPrintTest, DefaultMarginsInsetTheTextByTenMillimetres)
{
    PaintView& v = ShowPaint({L"XXXX", L"second"});
    StartJob(600, 800);
    ASSERT_TRUE(v.m_pPrinterFont);
    LOGFONTW lf{};
    v.m_pPrinterFont->GetLogFont(&lf);
    // Half of -13 is -6.5, and the expected height drops the fraction toward zero.
    EXPECT_EQ(-6, lf.lfHeight) << "half the view font's -13 at the same resolution";
    ASSERT_TRUE(PrintPage(1));

    // Margins are in hundredths of a millimetre and an inch has 2540 of them: at 96 dpi, 1000
    // becomes 37.8, which MulDiv rounds to 38.
    const int margin = ::MulDiv(1000, printer->GetDeviceCaps(LOGPIXELSX), 2540);
    // The footer's band is one and a half rows in whole pixels: a row height of 11 gives 11 + 5 =
    // 16.
    const int band = v.m_nPrinterRowHeight + v.m_nPrinterRowHeight / 2;
    EXPECT_EQ(CRect(0, 0, 600, 780), v.m_rcPageBody);
    // From the bottom of the body upwards come the margin, the footer's band and then the text.
    // The 780 is the body's bottom, not the page's 800.
    EXPECT_EQ(CRect(margin, margin, 600 - margin, 780 - margin - band), v.m_rcPrintText);
    // The box ends at the text's bottom, so that the footer cannot affect it.
    const CRect ink = InkBox(CRect(0, 0, 600, v.m_rcPrintText.bottom));
    EXPECT_GE(ink.left, margin);
    EXPECT_LT(ink.left, margin + 4);
    EXPECT_GE(ink.top, margin);
    EXPECT_LT(ink.top, margin + v.m_nPrinterRowHeight);
    view->OnEndPrinting(printer.get(), &info);
    EXPECT_FALSE(v.m_pPrinterFont);
    EXPECT_EQ(0, v.m_nPageTotal);
}

TEST_F(TextViewPrintTest, FittingAndEmptyDocumentsPrintOnePageWithTheFooter)
{
    struct Case
    {
        std::initializer_list<const wchar_t*> lines;
        bool text;
    };
    // The second document is a single empty line: it still has to give a page and a footer, but no
    // ink in the text rectangle.
    for (const Case& c : {Case{{L"one", L"", L"three"}, true}, Case{{L""}, false}})
    {
        PaintView& v = ShowPaint(c.lines);
        StartJob(600, 800);
        ASSERT_TRUE(PrintPage(1));
        EXPECT_EQ(1, v.m_nPageTotal);
        CString footer;
        view->GetPageFooterText(1, footer);
        EXPECT_EQ(CString(L"1/1"), footer);
        const int band = v.m_nPrinterRowHeight + v.m_nPrinterRowHeight / 2;
        // The footer's strip starts exactly where the text rectangle ends and runs across the
        // whole page, so its centre is at 600 / 2 = 300.
        const CRect footerBand(0, v.m_rcPrintText.bottom, 600, v.m_rcPrintText.bottom + band);
        const CRect footerInk = InkBox(footerBand);
        EXPECT_FALSE(footerInk.IsRectEmpty());
        EXPECT_NEAR(300, footerInk.CenterPoint().x, 4) << "centred";
        EXPECT_EQ(c.text, CountInk(v.m_rcPrintText) > 0);
        EXPECT_EQ(0, CountInk(CRect(0, 0, 600, v.m_rcPrintText.top))) << "no header";
        EXPECT_FALSE(PrintPage(2));
        view->OnEndPrinting(printer.get(), &info);
        // Each round makes its own view, so this one is destroyed and the pointer cleared before
        // ShowPaint runs again.
        view->DestroyWindow();
        view = nullptr;
    }
}

TEST_F(TextViewPrintTest, LineTallerThanThePageGetsAPageOfItsOwn)
{
    // 2000 characters wrap to far more rows than a page 200 pixels high can hold.
    std::wstring words;
    for (int i = 0; i < 400; ++i)
        words += L"word ";
    PaintView& v = ShowPaint({L"first", L"second", words.c_str(), L"after", L"last"});
    StartJob(300, 200);
    ASSERT_TRUE(PrintPage(1));
    EXPECT_GT(v.GetPrintLineHeight(printer.get(), 2), v.m_rcPrintText.Height());
    EXPECT_EQ((std::vector<int>{0, 2, 3}), v.m_pnPageFirstLines);
    EXPECT_EQ(3, v.m_nPageTotal);
    // Page 2 is skipped on purpose: the page starts are already known, so a later page can be
    // printed directly.
    EXPECT_TRUE(PrintPage(3));
    CString footer;
    view->GetPageFooterText(3, footer);
    EXPECT_EQ(CString(L"3/3"), footer);
    EXPECT_FALSE(PrintPage(4));
}

TEST_F(TextViewPrintTest, WordWiderThanThePageIsBrokenRatherThanCut)
{
    // Without a space there is no break candidate, so the word itself has to be split.
    const std::wstring word(300, L'W');
    PaintView& v = ShowPaint({word.c_str()});
    StartJob(300, 400);
    ASSERT_TRUE(PrintPage(1));
    EXPECT_GT(v.GetPrintLineHeight(printer.get(), 0), 3 * v.m_nPrinterRowHeight);
    // The strip starts one pixel past the text's right edge, which tolerates a glyph that
    // overhangs by a single pixel.
    EXPECT_EQ(0, CountInk(CRect(v.m_rcPrintText.right + 1, 0, 300, v.m_rcPrintText.bottom)));
}

TEST_F(TextViewPrintTest, HeaderTakesItsBandAboveTheTextWhenSwitchedOn)
{
    PaintView& v = ShowPaint({L"body"});
    v.m_bPageHeaderOn = TRUE;
    // An empty format still reserves the band, so the text starts at the same height in both
    // rounds; only the ink above it differs.
    for (const wchar_t* format : {L"", L"Header %d"})
    {
        v.headerFormat = format;
        StartJob(600, 800);
        ASSERT_TRUE(PrintPage(1));
        const int margin = ::MulDiv(1000, printer->GetDeviceCaps(LOGPIXELSY), 2540);
        const int band = v.m_nPrinterRowHeight + v.m_nPrinterRowHeight / 2;
        EXPECT_EQ(margin + band, v.m_rcPrintText.top);
        const CRect header = InkBox(CRect(0, 0, 600, v.m_rcPrintText.top));
        EXPECT_EQ(*format == 0, header.IsRectEmpty()) << "header " << CStringA(format).GetString();
        if (!header.IsRectEmpty())
        {
            EXPECT_GE(header.top, margin);
            EXPECT_NEAR(300, header.CenterPoint().x, 4);
        }
        view->OnEndPrinting(printer.get(), &info);
    }
}

TEST_F(TextViewPrintTest, PageSetupWritesTheMarginsOnOkAndKeepsThemOnCancel)
{
    PaintView& v = ShowPaint({L"text"});
    PAGESETUPDLGW shown{};
    v.pageSetup = [&](PAGESETUPDLGW& setup) {
        // The copy is taken before the margins are overwritten, so it holds what the view offered
        // to the dialog.
        shown = setup;
        // The order is left, top, right, bottom. Four different values make a mix-up of two sides
        // show in the checks below.
        setup.rtMargin = RECT{1500, 2000, 2500, 3000};
        return TRUE;
    };
    view->SendMessage(WM_COMMAND, ID_FILE_PAGE_SETUP);
    const DWORD flags = PSD_INHUNDREDTHSOFMILLIMETERS | PSD_MARGINS | PSD_DISABLEPAPER | PSD_DISABLEORIENTATION;
    EXPECT_EQ(flags, shown.Flags & flags);
    EXPECT_EQ(CRect(1000, 1000, 1000, 1000), CRect(shown.rtMargin)) << "the defaults";
    EXPECT_EQ(1500u, app.GetProfileInt(L"PageSetup", L"LeftMargin", 0));
    EXPECT_EQ(2000u, app.GetProfileInt(L"PageSetup", L"TopMargin", 0));
    EXPECT_EQ(2500u, app.GetProfileInt(L"PageSetup", L"RightMargin", 0));
    EXPECT_EQ(3000u, app.GetProfileInt(L"PageSetup", L"BottomMargin", 0));

    // FALSE is what the system dialog returns on cancel. The rectangle is changed all the same, so
    // the view must go by the result and not by the structure.
    v.pageSetup = [&](PAGESETUPDLGW& setup) {
        shown = setup;
        setup.rtMargin = RECT{1, 2, 3, 4};
        return FALSE;
    };
    view->SendMessage(WM_COMMAND, ID_FILE_PAGE_SETUP);
    EXPECT_EQ(CRect(1500, 2000, 2500, 3000), CRect(shown.rtMargin)) << "the stored margins";
    EXPECT_EQ(1500u, app.GetProfileInt(L"PageSetup", L"LeftMargin", 0));
    EXPECT_EQ(3000u, app.GetProfileInt(L"PageSetup", L"BottomMargin", 0));

    // The next print lays the page out with them.
    StartJob(600, 800);
    ASSERT_TRUE(PrintPage(1));
    const int dpi = printer->GetDeviceCaps(LOGPIXELSX);
    // At 96 dpi, 1500 gives 57 and 2500 gives 94, so the text runs from 57 to 600 - 94 = 506.
    EXPECT_EQ(::MulDiv(1500, dpi, 2540), v.m_rcPrintText.left);
    EXPECT_EQ(600 - ::MulDiv(2500, dpi, 2540), v.m_rcPrintText.right);
}
