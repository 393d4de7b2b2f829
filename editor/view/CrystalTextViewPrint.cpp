// CCrystalTextView: plain printing through the framework's print protocol (a printer font
// scaled from the view font, pages laid out from the printable area and the page-setup
// margins, lines broken into words at the page width, a centred header and footer) and the
// Page Setup command.
#include "editor/view/CrystalTextView.h"

#include "editor/EditorSettings.h"
#include "framework/base/Handle.h"
#include "framework/win/WinApp.h"

#include <algorithm>

namespace
{

// Lines of printed text: broken between words, and inside a word wider than the page so
// that no character runs off its edge.
constexpr UINT kPrintTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;

int HundredthsOfMmToPixels(int hundredths, int pixelsPerInch)
{
    // An inch is 2540 hundredths of a millimetre: 1000 at 600 pixels per inch gives 236. MulDiv
    // multiplies in 64 bits and rounds to the nearest pixel.
    return ::MulDiv(hundredths, pixelsPerInch, 2540);
}

// A header or footer: one line centred in its band, at its top or bottom; nothing when empty.
void DrawCentredLine(CDC* pDC, const CString& text, CRect band, UINT vertical)
{
    // DT_BOTTOM takes effect only together with DT_SINGLELINE, and DT_NOPREFIX prints an ampersand
    // as it stands.
    if (!text.IsEmpty())
        pDC->DrawText(text, &band, DT_CENTER | vertical | DT_SINGLELINE | DT_NOPREFIX);
}
}

// --- the page-setup margins

CCrystalTextView::SPageMargins CCrystalTextView::LoadPageMargins()
{
    SPageMargins margins;
    CWinApp* app = AfxGetApp();
    // Without an application object the margins keep the values SPageMargins starts with.
    if (!app)
        return margins;
    margins.m_nLeft = ReadSetting(EditorSettings::LeftMargin);
    margins.m_nRight = ReadSetting(EditorSettings::RightMargin);
    margins.m_nTop = ReadSetting(EditorSettings::TopMargin);
    margins.m_nBottom = ReadSetting(EditorSettings::BottomMargin);
    return margins;
}

void CCrystalTextView::SavePageMargins(const SPageMargins& margins)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    RememberSetting(EditorSettings::LeftMargin, margins.m_nLeft);
    RememberSetting(EditorSettings::RightMargin, margins.m_nRight);
    RememberSetting(EditorSettings::TopMargin, margins.m_nTop);
    RememberSetting(EditorSettings::BottomMargin, margins.m_nBottom);
}

BOOL CCrystalTextView::RunPageSetupDialog(PAGESETUPDLGW& setup)
{
    // Returns nonzero only when the user confirms; cancelling and a failed dialog both give zero.
    return ::PageSetupDlgW(&setup);
}

void CCrystalTextView::OnFilePageSetup()
{
    SPageMargins margins = LoadPageMargins();
    PAGESETUPDLGW setup{};
    setup.lStructSize = sizeof(setup);
    CWnd* owner = AfxGetMainWnd();
    // The main window owns the dialog when there is one, otherwise this view does.
    setup.hwndOwner = owner ? owner->m_hWnd : m_hWnd;
    // The unit flag makes rtMargin use the same hundredths of a millimetre that are stored and
    // that HundredthsOfMmToPixels expects. PSD_MARGINS makes the dialog start from the values
    // given here.
    setup.Flags = PSD_INHUNDREDTHSOFMILLIMETERS | PSD_MARGINS | PSD_DISABLEPAPER | PSD_DISABLEORIENTATION;
    setup.rtMargin = RECT{margins.m_nLeft, margins.m_nTop, margins.m_nRight, margins.m_nBottom};
    const BOOL confirmed = RunPageSetupDialog(setup);
    // Both memory blocks belong to the caller after the dialog, so they are wrapped before the
    // test below and the cancelled case is covered too.
    CGlobalHandle devMode(setup.hDevMode);
    CGlobalHandle devNames(setup.hDevNames);
    if (!confirmed)
        return;
    margins.m_nLeft = setup.rtMargin.left;
    margins.m_nTop = setup.rtMargin.top;
    margins.m_nRight = setup.rtMargin.right;
    margins.m_nBottom = setup.rtMargin.bottom;
    SavePageMargins(margins);
}

// --- the print protocol

BOOL CCrystalTextView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return CView::OnPreparePrinting(pInfo);
}

void CCrystalTextView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    // The selection goes before the font, since a GDI font must not be deleted while a DC still
    // has it selected.
    m_pPrinterFontSelection.reset();
    m_pPrinterFont.reset();
    LOGFONTW lf{};
    if (!GetFont()->GetLogFont(&lf))
        lf = m_lfViewFont;
    // Half the size a pure change of resolution would give.
    const CClientDCHandle screen(nullptr);
    // The lower bound of 1 keeps the divisions below from dividing by zero.
    const int screenX = std::max(1, ::GetDeviceCaps(screen.Get(), LOGPIXELSX));
    const int screenY = std::max(1, ::GetDeviceCaps(screen.Get(), LOGPIXELSY));
    // A height of -16 on a 96 dpi screen becomes -16 * 600 / 192 = -50 on a 600 dpi printer. The
    // sign is kept, and the 64-bit product cannot overflow before the division.
    lf.lfHeight = static_cast<LONG>(static_cast<long long>(lf.lfHeight) * pDC->GetDeviceCaps(LOGPIXELSY) / (2LL * screenY));
    lf.lfWidth = static_cast<LONG>(static_cast<long long>(lf.lfWidth) * pDC->GetDeviceCaps(LOGPIXELSX) / (2LL * screenX));
    auto font = std::make_unique<CFont>();
    if (!font->CreateFontIndirect(&lf))
        return; // the printer DC's own font prints instead
    // Moving the unique_ptr afterwards leaves the CFont and its handle as they are, so the
    // selection stays valid.
    m_pPrinterFontSelection = std::make_unique<CSelectObject>(pDC->m_hDC, font->m_hObject);
    m_pPrinterFont = std::move(font);
}

void CCrystalTextView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnPrepareDC(pDC, pInfo);
    if (pInfo)
        pInfo->m_bContinuePrinting =
            m_pnPageFirstLines.empty() || m_nPageTotal >= static_cast<int>(pInfo->m_nCurPage);
}

void CCrystalTextView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_pPrinterFontSelection.reset(); // the printer DC's own font again
    m_pPrinterFont.reset();
    // An empty list is what makes OnPrint paginate, so the next job is laid out afresh with its
    // own printer, margins and text.
    m_pnPageFirstLines.clear();
    m_nPageTotal = 0;
    m_nPrinterRowHeight = 0;
}

int CCrystalTextView::GetPrintLineHeight(CDC* pDC, int line)
{
    const int length = GetLineLength(line);
    // An empty line takes one row; OnPrint advances by the same amount.
    if (length == 0)
        return m_nPrinterRowHeight;
    CString text;
    ExpandLineForDisplay(GetLineText(line), 0, length, text);
    CRect box(m_rcPrintText.left, 0, m_rcPrintText.right, 0);
    // DT_CALCRECT measures without drawing. Width and format must match those in OnPrint, or the
    // page breaks would not fit what is printed; m_rcPrintText therefore has to be set before this
    // is called.
    return pDC->DrawText(text, &box, kPrintTextFormat | DT_CALCRECT);
}

void CCrystalTextView::PaginateForPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_rcPageBody = pInfo->m_rectDraw;
    // The insets below assume that left is not beyond right and top not beyond bottom.
    m_rcPageBody.NormalizeRect();
    // Measured with the font now selected in the DC, so OnBeginPrinting must have run before.
    m_nPrinterRowHeight = std::max<int>(1, pDC->GetTextExtent(L"X", 1).cy);
    m_rcPageBody.bottom -= 20;
    m_rcPrintText = m_rcPageBody;

    const SPageMargins margins = LoadPageMargins();
    const int dpiX = pDC->GetDeviceCaps(LOGPIXELSX);
    const int dpiY = pDC->GetDeviceCaps(LOGPIXELSY);
    m_rcPrintText.left += HundredthsOfMmToPixels(margins.m_nLeft, dpiX);
    m_rcPrintText.right -= HundredthsOfMmToPixels(margins.m_nRight, dpiX);
    m_rcPrintText.top += HundredthsOfMmToPixels(margins.m_nTop, dpiY);
    m_rcPrintText.bottom -= HundredthsOfMmToPixels(margins.m_nBottom, dpiY);
    // One and a half rows, 75 pixels for a row of 50. DrawPageHeader and DrawPageFooter use the
    // same formula to find the strip left free here.
    const int band = m_nPrinterRowHeight + m_nPrinterRowHeight / 2;
    if (m_bPageHeaderOn)
        m_rcPrintText.top += band;
    if (m_bPageFooterOn)
        m_rcPrintText.bottom -= band;

    m_pnPageFirstLines.assign(1, 0);
    const int lineCount = GetLineCount();
    int y = m_rcPrintText.top + GetPrintLineHeight(pDC, 0);
    for (int line = 1; line < lineCount; ++line)
    {
        const int height = GetPrintLineHeight(pDC, line);
        y += height;
        // A line is not split between pages. With top 100, bottom 1000 and lines of 300, three
        // lines end exactly at 1000 and fit; the fourth would reach 1300, so it opens page 2 and y
        // becomes 400.
        if (y > m_rcPrintText.bottom)
        {
            m_pnPageFirstLines.push_back(line);
            y = m_rcPrintText.top + height;
        }
    }
    m_nPageTotal = static_cast<int>(m_pnPageFirstLines.size());
}

void CCrystalTextView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    // The whole document is laid out on the first page printed, when the drawing rectangle is
    // known; later pages reuse the list.
    if (m_pnPageFirstLines.empty())
        PaginateForPrinting(pDC, pInfo);
    const int page = static_cast<int>(pInfo->m_nCurPage);
    if (page < 1 || page > m_nPageTotal)
        return;
    const int first = m_pnPageFirstLines[static_cast<size_t>(page - 1)];
    const int end = page < m_nPageTotal ? m_pnPageFirstLines[static_cast<size_t>(page)] : GetLineCount();
    if (m_bPageHeaderOn)
        DrawPageHeader(pDC, page);
    if (m_bPageFooterOn)
        DrawPageFooter(pDC, page);

    int y = m_rcPrintText.top;
    CString text;
    for (int line = first; line < end; ++line)
    {
        const int length = GetLineLength(line);
        if (length == 0)
        {
            y += m_nPrinterRowHeight;
            continue;
        }
        ExpandLineForDisplay(GetLineText(line), 0, length, text);
        CRect box(m_rcPrintText.left, y, m_rcPrintText.right, m_rcPrintText.bottom);
        // DrawText returns the height it used, so a line broken into three rows moves y down by
        // all three.
        y += pDC->DrawText(text, &box, kPrintTextFormat);
    }
}

// --- header and footer

void CCrystalTextView::GetPageHeaderText(int page, CString& text)
{
    // An empty text draws nothing, but the band stays reserved while the header is switched on.
    text.Empty();
}

void CCrystalTextView::GetPageFooterText(int page, CString& text)
{
    // Gives "3/12" on page 3 of 12. The total is known because OnPrint paginates before it draws.
    text.Format(L"%d/%d", page, m_nPageTotal);
}

void CCrystalTextView::DrawPageHeader(CDC* pDC, int page)
{
    CString text;
    GetPageHeaderText(page, text);
    const int band = m_nPrinterRowHeight + m_nPrinterRowHeight / 2;
    // The band lies just above the text area, in the space PaginateForPrinting took off the top.
    DrawCentredLine(pDC, text, CRect(m_rcPrintText.left, m_rcPrintText.top - band, m_rcPrintText.right, m_rcPrintText.top),
                    DT_TOP);
}

void CCrystalTextView::DrawPageFooter(CDC* pDC, int page)
{
    CString text;
    GetPageFooterText(page, text);
    const int band = m_nPrinterRowHeight + m_nPrinterRowHeight / 2;
    // The footer hangs below the text area and is aligned to the lower edge of its band, away from
    // the text.
    DrawCentredLine(pDC, text,
                    CRect(m_rcPrintText.left, m_rcPrintText.bottom, m_rcPrintText.right, m_rcPrintText.bottom + band),
                    DT_BOTTOM);
}
