// CCrystalPageInfo: pagination and the drawing of a page (header and footer lines with their
// & codes, the body's rows with numbers and colours).
#include "print/CrystalPageInfo.h"

#include "core/TimeCodes.h"
#include "core/UrlParts.h"
#include "editor/view/TextEditView.h"
#include "framework/docview/View.h"
#include "print/PrintDevice.h"
#include "print/PrintSource.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace
{
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kShade = RGB(230, 230, 230);
// Marks a line in m_parseStates whose end state is not worked out yet; 0 cannot serve for that,
// because it is the real state in which the first line starts.
constexpr LineParseState kUnknownState = static_cast<LineParseState>(-1);
// The limit holds for one part of a header or footer line after its codes are expanded, not for
// the whole line.
constexpr int kMaxPartChars = 255;

// Fills with the background colour by way of an empty opaque text, so no brush has to be made. The
// rectangles of a page have top above bottom on an upward y axis, hence the copy is normalized
// first.
void FillRectColour(CDC& dc, CRect rect, COLORREF colour)
{
    rect.NormalizeRect();
    const COLORREF old = ::SetBkColor(dc, colour);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, L"", 0, nullptr);
    ::SetBkColor(dc, old);
}

void DrawLine(CDC& dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

// A rectangle outline with the DC's pen and no fill.
void DrawFrame(CDC& dc, int left, int top, int right, int bottom)
{
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, left, top, right, bottom);
    ::SelectObject(dc, old);
}

// Takes either case, so 'a' and 'A' both give 10. The -1 for other characters is what lets the
// caller reject a malformed colour code.
int HexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    c = static_cast<wchar_t>(towupper(c));
    return c >= L'A' && c <= L'F' ? c - L'A' + 10 : -1;
}

// The advance of each character of text in the DC's font, as measured on the DC; empty when
// it cannot be measured. Text drawn with these advances ends where it was measured to end,
// whatever widths the printer's own copy of the font has.
std::vector<int> MeasuredAdvances(CDC& dc, const CString& text)
{
    // With a null fit pointer GDI ignores the maximum extent of 0 and fills in the extent up to
    // each character of the text.
    const int length = text.GetLength();
    std::vector<int> ends(static_cast<size_t>(length));
    SIZE size{};
    if (length == 0 || !::GetTextExtentExPointW(dc, text, length, 0, nullptr, ends.data(), &size))
        return {};
    std::vector<int> advances(ends.size());
    // The extents are cumulative, so each advance is the difference from the one before: ends of
    // 100, 180 and 300 give advances of 100, 80 and 120.
    for (size_t i = 0; i < ends.size(); ++i)
        advances[i] = std::abs(ends[i]) - (i ? std::abs(ends[i - 1]) : 0);
    return advances;
}

int Sum(const std::vector<int>& values, size_t count)
{
    int total = 0;
    for (size_t i = 0; i < count && i < values.size(); ++i)
        total += values[i];
    return total;
}

// Draws one line of text at the top of area, aligned left, centred or right (DT_LEFT,
// DT_CENTER, DT_RIGHT), each character at its measured advance; text wider than the area is
// cut and ends in "...". Returns the width drawn.
int DrawFittedText(CDC& dc, CString text, UINT align, const CRect& area)
{
    // Works for either order of left and right; the left edge is taken below with min for the same
    // reason.
    const int room = std::abs(area.right - area.left);
    std::vector<int> advances = MeasuredAdvances(dc, text);
    int width = Sum(advances, advances.size());
    if (width > room && !advances.empty())
    {
        const CString dots = L"...";
        const int dotsWidth = Sum(MeasuredAdvances(dc, dots), 3);
        // Drops characters from the end until the rest and the dots fit. With room 1000, dots 90
        // wide and twelve characters of 100, keep goes from 12 to 9, since 900 + 90 fits and 1000
        // + 90 does not. At 0 just the dots are drawn.
        int keep = text.GetLength();
        while (keep > 0 && Sum(advances, static_cast<size_t>(keep)) + dotsWidth > room)
            --keep;
        text = text.Left(keep) + dots;
        // The advances must be taken again: ExtTextOut reads one entry per character of the string
        // it draws, and the string has changed.
        advances = MeasuredAdvances(dc, text);
        width = Sum(advances, advances.size());
    }
    if (advances.empty())
        return 0;
    const int left = std::min(area.left, area.right);
    // A text 600 wide centred in 1000 starts 200 in. The max in the drawing call keeps dots that
    // are wider than the area from starting to the left of it.
    const int x = align == DT_RIGHT ? left + room - width : align == DT_CENTER ? left + (room - width) / 2 : left;
    ::ExtTextOutW(dc, std::max(left, x), area.top, 0, nullptr, text, static_cast<UINT>(text.GetLength()),
                  advances.data());
    return width;
}

// The later of the two separators counts, so paths that mix them work. Without a separator the
// whole path comes back, and a path ending in one gives an empty name.
CString FileNameOf(const CString& path)
{
    const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    return slash >= 0 ? path.Mid(slash + 1) : path;
}
}

// --- measuring and fonts

CFont* CCrystalPageInfo::GetPrintFont(CDC& dc, bool bold, bool italic)
{
    // Bit 0 is bold and bit 1 is italic, so the slots run from 0 to 3. A slot is filled at its
    // first request and reused afterwards; the returned pointer still belongs to m_fonts.
    const int index = (bold ? 1 : 0) | (italic ? 2 : 0);
    std::unique_ptr<CFont>& font = m_fonts[index];
    if (!font)
    {
        LOGFONTW lf = m_printFont;
        lf.lfItalic = italic ? TRUE : FALSE;
        font = std::make_unique<CFont>();
        if (!font->CreateFontIndirect(&lf))
        {
            // Second choice is the source's screen font, and the last one a stock font that is
            // there on any system, so text can still be drawn when the print font cannot be made.
            LOGFONTW screen = m_source ? m_source->GetScreenFont() : lf;
            if (!font->CreateFontIndirect(&screen))
                font->Attach(::GetStockObject(ANSI_FIXED_FONT)); // deleting a stock object does nothing
        }
    }
    return font.get();
}

// Sets the row height and character width that pagination and drawing share. They are taken once
// and kept while both are positive. The measuring happens in twips with the plain font, and SaveDC
// and RestoreDC keep the caller's mapping and font out of it.
void CCrystalPageInfo::Measure(CDC& dc)
{
    if (m_lineHeight > 0 && m_charWidth > 0)
        return;
    const int saved = dc.SaveDC();
    SetTwipsMapping(dc);
    if (CFont* plain = GetPrintFont(dc, false, false))
        ::SelectObject(dc, plain->m_hObject);
    // The width of one "X" stands for every character: rows, gutter and runs are all laid out on
    // this fixed grid.
    SIZE size{};
    ::GetTextExtentPoint32W(dc, L"X", 1, &size);
    dc.RestoreDC(saved);
    // A height of at least 1 makes each row move down the page. The width may stay 0, which is why
    // the code that divides by m_charWidth tests it first.
    m_lineHeight = std::max<int>(1, size.cy);
    m_charWidth = std::max<int>(0, size.cx);
}

// Pointers handed out by GetPrintFont are dead after this; the next request makes the font anew
// from m_printFont. The measured m_lineHeight and m_charWidth are not touched here.
void CCrystalPageInfo::ClearFonts()
{
    for (auto& font : m_fonts)
        font.reset();
}

int CCrystalPageInfo::GutterWidth()
{
    return std::max(0, m_charWidth) * (m_source ? m_source->GutterChars() : 1);
}

bool CCrystalPageInfo::PrintsGutter() const
{
    return IsNumbered() || (m_source && m_source->AlwaysPrintsGutter());
}

// A negative length from the source means that its lines differ; 0 and above is the length shared
// by the lines, though the last one may be shorter.
bool CCrystalPageInfo::IsUniform() const
{
    return m_source && m_source->GetUniformLineLength() >= 0;
}

// An attached print device answers before the DC does. The drawing methods compare the result with
// 2, which means black and white, and then ignore colours.
int CCrystalPageInfo::DeviceColours(CDC& dc) const
{
    return m_device ? m_device->NumColors() : dc.GetDeviceCaps(NUMCOLORS);
}

// --- rows and lines

void CCrystalPageInfo::FollowLineCount()
{
    // The document may have changed since the last page: colour its lines anew.
    m_runsLine = -1;
    const int lines = m_source ? m_source->GetLineCount() : 0;
    if (lines == m_knownLines)
        return;
    // The caches are indexed by line without further checks, so their size has to follow
    // m_knownLines.
    m_knownLines = lines;
    // Lines of one length (a hexadecimal view's rows) are neither coloured nor counted one
    // by one: no caches over them.
    const size_t cached = IsUniform() ? 0 : static_cast<size_t>(lines);
    m_parseStates.assign(cached, kUnknownState);
    m_rowCounts.assign(cached, -1);
    // Empty row starts make LineOfRow build them again from the new row counts.
    m_rowStarts.clear();
}

int CCrystalPageInfo::UniformRows(int length) const
{
    return IsWrapping() ? CountRows(length, m_textWidth, m_charWidth, true) : 1;
}

int CCrystalPageInfo::RowsOfLine(int line)
{
    if (!IsWrapping() || !m_source || line < 0 || line >= m_knownLines)
        return 1;
    // Only the last line can differ in length, so it alone is asked for its own.
    if (IsUniform())
        return UniformRows(line == m_knownLines - 1 ? m_source->GetLineLength(line) : m_source->GetUniformLineLength());
    // -1 means not counted yet. The count depends on m_textWidth, so Paginate sets the entries
    // back to -1 whenever it works out that width.
    int& rows = m_rowCounts[static_cast<size_t>(line)];
    if (rows < 0)
    {
        const int length = m_source->GetLineLength(line);
        // Rows are counted on the text as it is printed, whose length after expansion need not be
        // that of the stored line.
        const int display = length > 0 ? m_source->ExpandForPrint(line, 0, length).GetLength() : 0;
        rows = CountRows(display, m_textWidth, m_charWidth, true);
    }
    return rows;
}

// Turns a row of the whole document into a line and the row's index within that line; false means
// the row lies past the end. PrintBody and DrawRow both rely on it, so it has to agree with the
// row counts used by Paginate.
bool CCrystalPageInfo::LineOfRow(UINT row, int& line, int& index)
{
    if (!IsWrapping())
    {
        line = static_cast<int>(row);
        index = 0;
        return line < m_knownLines;
    }
    if (IsUniform())
    {
        if (m_knownLines <= 0)
            return false;
        const UINT perLine = static_cast<UINT>(std::max(1, UniformRows(m_source->GetUniformLineLength())));
        const int lastLine = m_knownLines - 1;
        const UINT lastStart = static_cast<UINT>(lastLine) * perLine;
        if (row >= lastStart + static_cast<UINT>(RowsOfLine(lastLine)))
            return false;
        line = std::min(lastLine, static_cast<int>(row / perLine));
        index = static_cast<int>(row - static_cast<UINT>(line) * perLine);
        return true;
    }
    // The table holds the first row of each line and one more entry, the total. It is built on
    // demand and is valid while its size is the line count plus one.
    if (m_rowStarts.size() != static_cast<size_t>(m_knownLines) + 1)
    {
        m_rowStarts.assign(1, 0);
        m_rowStarts.reserve(static_cast<size_t>(m_knownLines) + 1);
        for (int i = 0; i < m_knownLines; ++i)
            m_rowStarts.push_back(m_rowStarts.back() + static_cast<UINT>(RowsOfLine(i)));
    }
    if (row >= m_rowStarts.back())
        return false;
    // The last start not above row is the line wanted. Row counts of 1, 3 and 2 give starts 0, 1,
    // 4 and 6; for row 3 the search stops at 4, so the line is 1 and the index 3 - 1 = 2.
    const auto next = std::upper_bound(m_rowStarts.begin(), m_rowStarts.end(), row);
    line = static_cast<int>(next - m_rowStarts.begin()) - 1;
    index = static_cast<int>(row - m_rowStarts[static_cast<size_t>(line)]);
    return true;
}

// Splits the chosen lines into pages and leaves the first row of each in m_pages. The order
// matters: the line count sizes the caches, the measuring gives the character width, and the text
// width needs both that and the gutter before any row can be counted.
void CCrystalPageInfo::Paginate(CDC& dc, CPrintInfo& info)
{
    FollowLineCount();
    Measure(dc);
    const SPageLayout layout = ComputePageLayout(info.m_rectDraw, m_settings);
    const CRect& body = layout.FirstBody();
    m_textWidth = TextWidthOfBody(body.Width(), GutterWidth(), m_charWidth, PrintsGutter());
    // Row counts and row starts made for another text width would put the page breaks in the wrong
    // places.
    std::fill(m_rowCounts.begin(), m_rowCounts.end(), -1);
    m_rowStarts.clear();
    const int last = std::min(m_lastLine, m_knownLines - 1);
    const SPagination pagination =
        IsUniform() ? PaginateUniform(UniformRows(m_source->GetUniformLineLength()), RowsOfLine(m_knownLines - 1),
                                      m_knownLines, m_firstLine, last, body.top, body.bottom, m_lineHeight, layout.twoUp)
                    : ::Paginate([this](int line) { return RowsOfLine(line); }, m_firstLine, last, body.top,
                                 body.bottom, m_lineHeight, layout.twoUp);
    m_pages = pagination.pages;
    m_endRow = pagination.endRow;
    // This counts sheets, which in two-up layout carry two pages each, so it can differ from
    // m_pages.size().
    m_pageCount = pagination.sheetCount;
    info.SetMaxPage(m_pageCount);
}

// Returns the state in which a line begins, that is, the state left by the line before it;
// m_parseStates[i] is the state after line i. A line may equal m_knownLines, since only the lines
// before it are looked at.
LineParseState CCrystalPageInfo::ParseStateAt(int line)
{
    if (line <= 0 || line > m_knownLines || IsUniform())
        return 0;
    int known = line - 1;
    while (known >= 0 && m_parseStates[static_cast<size_t>(known)] == kUnknownState)
        --known;
    LineParseState state = known >= 0 ? m_parseStates[static_cast<size_t>(known)] : 0;
    std::vector<SColourRun> runs;
    for (int i = known + 1; i < line; ++i)
    {
        // The runs are thrown away, but ColourLine still needs a buffer to write them to, sized as
        // in DrawLineText.
        runs.resize(static_cast<size_t>(m_source->GetLineLength(i)) * 3 + 3);
        int count = 0;
        state = ColourLine(state, i, runs.data(), &count);
        m_parseStates[static_cast<size_t>(i)] = state;
    }
    return state;
}

LineParseState CCrystalPageInfo::ColourLine(LineParseState state, int line, SColourRun* runs, int* count)
{
    *count = 0;
    return m_source ? m_source->ColourLine(state, line, runs, count) : 0;
}

// --- a page

void CCrystalPageInfo::PrintPage(CDC* pDC, CPrintInfo* pInfo, CView& view)
{
    // A different view, or no source yet, calls for a new source before anything is measured or
    // drawn.
    if (m_view != &view || !m_source)
        Attach(&view, MakeSource(view));
    PrintPageOn(*pDC, *pInfo);
}

// Draws one sheet in twips: header, one or two bodies, the rules and the footer. The first call
// finds m_pages empty and paginates; later ones reuse the page starts. The DC state and
// info.m_rectDraw are put back at the end.
void CCrystalPageInfo::PrintPageOn(CDC& dc, CPrintInfo& info)
{
    FollowLineCount();
    // Must come before m_rectDraw is narrowed below, since Paginate lays out the page from the
    // same full rectangle.
    if (m_pages.empty())
        Paginate(dc, info);
    const int saved = dc.SaveDC();
    SetTwipsMapping(dc);
    if (m_headerFont)
        ::SelectObject(dc, m_headerFont->m_hObject);
    const SPageLayout layout = ComputePageLayout(info.m_rectDraw, m_settings);
    const CRect page = info.m_rectDraw;
    const CRect& m = layout.printed;
    info.m_rectDraw = m;
    FillRectColour(dc, m, kWhite);
    const DWORD options = m_settings.Options;
    const bool box = (options & PrintEnclosingBox) != 0;
    if (box)
    {
        DrawFrame(dc, m.left - 30, m.top, m.right + 30, m.bottom);
        dc.SetBkMode(TRANSPARENT);
    }
    const UINT physical = info.m_nCurPage;
    // This is the number the &P code prints. In two-up layout it counts sheets, in step with &N,
    // otherwise pages.
    m_pageNumber = LogicalPage(physical, layout.twoUp ? m_pageCount : static_cast<UINT>(m_pages.size()), m_printWhich,
                               m_bReverse != FALSE);

    if (!(options & PrintNoHeader))
    {
        if (options & PrintShadeHeader)
            FillRectColour(dc, CRect(m.left + 30, m.top + 30, m.right - 30, layout.body.top - 30), kShade);
        // Each header line moves top down past itself, so the second starts where the first ended.
        int top = m.top;
        const CRect band(m.left, m.top, m.right, layout.body.top);
        DrawHeaderFooterLine(dc, top, band, m_settings.HeaderLine1);
        DrawHeaderFooterLine(dc, top, band, m_settings.HeaderLine2);
    }

    // The saved state takes back the clip as well as the font and background mode that PrintBody
    // sets. Clips can only shrink by intersection, so without the restore the left half's clip
    // would leave nothing of the right half.
    auto printClipped = [&](const CRect& body, UINT number) {
        const int bodySaved = dc.SaveDC();
        CRect clip = body;
        clip.NormalizeRect();
        ::IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
        PrintBody(dc, body, number);
        dc.RestoreDC(bodySaved);
    };
    if (!layout.twoUp)
        printClipped(layout.body, physical);
    else
    {
        // Sheet 3 holds pages 5 and 6. When the last sheet has only one page, the number of its
        // right half lies past the last page.
        printClipped(layout.leftHalf, 2 * physical - 1);
        if (m_settings.HasGutterLine())
        {
            const int middle = (layout.body.left + layout.body.right) / 2;
            DrawLine(dc, middle, layout.body.top, middle, layout.body.bottom);
        }
        printClipped(layout.rightHalf, 2 * physical);
    }
    // The header's rule lies on the body's top edge, which the first row's white background
    // covers: it is drawn over the rows.
    if (!(options & PrintNoHeader) && !box && !(options & PrintNoHeaderLine))
        DrawLine(dc, layout.body.left, layout.body.top, layout.body.right, layout.body.top);

    if (!(options & PrintNoFooter))
    {
        if (!box && !(options & PrintNoFooterLine))
            DrawLine(dc, layout.body.left, layout.body.bottom, layout.body.right, layout.body.bottom);
        info.m_rectDraw = layout.footer;
        if (options & PrintShadeFooter)
            FillRectColour(dc, CRect(layout.footer.left + 30, layout.footer.top + 30, layout.footer.right - 30,
                                     layout.footer.bottom - 30),
                           kShade);
        int top = layout.footer.top;
        DrawHeaderFooterLine(dc, top, layout.footer, m_settings.FooterLine1);
        DrawHeaderFooterLine(dc, top, layout.footer, m_settings.FooterLine2);
    }
    dc.RestoreDC(saved);
    // The caller gets its full rectangle back; the next page is laid out from it again.
    info.m_rectDraw = page;
}

// Prints the rows of one page inside the clip set by PrintPageOn. The page number is the physical
// one; LogicalPage turns it into an index into m_pages, counted from 1.
void CCrystalPageInfo::PrintBody(CDC& dc, const CRect& r, UINT pageNumber)
{
    CFont* plain = GetPrintFont(dc, false, false);
    if (plain)
        ::SelectObject(dc, plain->m_hObject);
    // The printed area is white already: an opaque background would have the printer's driver
    // fill every text's box once more.
    dc.SetBkMode(TRANSPARENT);
    Measure(dc);
    const int h = m_lineHeight;
    const int cw = m_charWidth;
    const int gutter = GutterWidth();
    if (m_settings.Options & PrintEnclosingBox)
    {
        // The frame lies 30 units outside the body's clip, so the clip is lifted for it and comes
        // back with RestoreDC.
        const int clipSaved = dc.SaveDC();
        ::SelectClipRgn(dc, nullptr);
        DrawFrame(dc, r.left - 30, r.top, r.right + 30, r.bottom);
        dc.RestoreDC(clipSaved);
        dc.SetBkMode(TRANSPARENT);
    }
    const UINT logical = LogicalPage(pageNumber, static_cast<UINT>(m_pages.size()), m_printWhich, m_bReverse != FALSE);
    // A page outside the list, such as the empty half of a last sheet, shows no rows.
    if (logical == 0 || logical > m_pages.size())
        return;
    // A page ends where the next one starts, and the last at m_endRow. With m_pages of 0, 50 and
    // 100 and m_endRow 120, page 2 has rows 50 to 99 and page 3 rows 100 to 119.
    const UINT first = m_pages[logical - 1];
    const UINT end = logical < m_pages.size() ? m_pages[logical] : m_endRow;
    const bool numbered = PrintsGutter();
    const BOOL colour = (m_settings.Options & PrintColours) != 0;
    int y = r.top;
    int lastNumbered = -1;
    // y falls as rows go down the page, and a row is drawn only if its lower edge stays above
    // r.bottom. From -1000 to -1500 with a height of 200 there is room for two rows: the third
    // would reach -1600.
    for (UINT row = first; row < end && y - h > r.bottom; ++row)
    {
        int line = 0;
        int index = 0;
        if (!LineOfRow(row, line, index))
            break; // the document is shorter now
        int left = r.left;
        if (numbered)
        {
            // The number stands beside the first row of a line only. As lastNumbered starts at -1
            // on each page, a wrapped line carried over from the page before gets its number
            // again.
            if (line != lastNumbered)
            {
                DrawLineNumber(dc, CRect(r.left, y, r.left + gutter, y - h), line, colour);
                lastNumbered = line;
            }
            // One blank character separates the gutter from the text.
            left = r.left + gutter + cw;
        }
        // The right edge is cut to whole characters: 1050 units at 100 a character leave 1000.
        const int right = cw > 0 ? left + (r.right - left) / cw * cw : r.right;
        DrawRow(dc, CRect(left, y, right, y - h), row);
        y -= h;
    }
}

void CCrystalPageInfo::DrawRow(CDC& dc, const CRect& rect, UINT row)
{
    int line = 0;
    int index = 0;
    if (!LineOfRow(row, line, index))
        return;
    const BOOL syntax = (m_settings.Options & PrintSyntaxStyles) != 0;
    const BOOL colour = (m_settings.Options & PrintColours) != 0;
    if (!IsWrapping())
    {
        DrawLineText(dc, rect, line, syntax, colour);
        return;
    }
    // The row is the line's text moved left by the rows before it; only what falls inside
    // the row is drawn (the runs before it are skipped, the one it starts in is cut).
    const int perRow = m_charWidth > 0 ? m_textWidth / m_charWidth : 0;
    // With 80 characters of 100 units to a row, index 2 moves the start 16000 to the left, so
    // character 160 lands on rect.left.
    CRect shifted = rect;
    shifted.left -= index * perRow * m_charWidth;
    m_visibleLeft = rect.left;
    DrawLineText(dc, shifted, line, syntax, colour);
    // INT_MIN means no left limit. DrawTextRun reads this field for unwrapped lines too, so the
    // limit must not outlast the row.
    m_visibleLeft = INT_MIN;
}

// Draws a line from rect.left on, colouring it first if its runs are not at hand. Runs are joined
// into pending text, which flush passes to DrawTextRun; that moves x along, and drawing stops once
// x has reached rect.right.
void CCrystalPageInfo::DrawLineText(CDC& dc, const CRect& rect, int line, BOOL syntax, BOOL colour)
{
    if (!m_source || line < 0 || line >= m_knownLines)
        return;
    if (DeviceColours(dc) == 2)
        colour = FALSE;
    const int length = m_source->GetLineLength(line);
    if (length <= 0)
        return;
    // The rows of a wrapped line share one colouring of it.
    std::vector<SColourRun>& runs = m_lineRuns;
    if (m_runsLine != line || m_runsLength != length)
    {
        runs.assign(static_cast<size_t>(length) * 3 + 3, SColourRun{});
        int found = 0;
        // Storing the state after this line lets ParseStateAt answer at once for the next one.
        const LineParseState state = ColourLine(ParseStateAt(line), line, runs.data(), &found);
        // With uniform lines the cache is empty, so there is no entry to write.
        if (static_cast<size_t>(line) < m_parseStates.size())
            m_parseStates[static_cast<size_t>(line)] = state;
        m_runCount = std::clamp(found, 0, static_cast<int>(runs.size()));
        m_runsLine = line;
        m_runsLength = length;
    }
    const int count = m_runCount;
    dc.SetBkColor(kWhite);
    const COLORREF text = m_source->GetColourOfIndex(TextColourNormal);
    auto fontOf = [&](int index, bool styled) {
        return styled ? GetPrintFont(dc, m_source->IsBoldColour(index) != FALSE, m_source->IsItalicColour(index) != FALSE)
                      : GetPrintFont(dc, false, false);
    };
    // Neighbouring runs of one font and one colour are drawn as one text: every call costs
    // the printer's driver a text command of its own.
    int x = rect.left;
    CFont* pendingFont = nullptr;
    COLORREF pendingColour = 0;
    int pendingStart = 0;
    int pendingStop = 0;
    // Afterwards start equals stop, which marks the pending text as empty; a second flush then
    // does nothing.
    auto flush = [&]() {
        if (pendingStop <= pendingStart)
            return;
        if (pendingFont)
            ::SelectObject(dc, pendingFont->m_hObject);
        dc.SetTextColor(pendingColour);
        DrawTextRun(dc, rect, x, line, pendingStart, pendingStop - pendingStart);
        pendingStart = pendingStop;
    };
    auto add = [&](CFont* font, COLORREF c, int start, int stop) {
        if (stop <= start)
            return;
        // Runs 0 to 5 and 5 to 9 with the same font and colour become one text from 0 to 9; a
        // change of either, or a gap, draws what is pending first.
        if (pendingStop > pendingStart && (font != pendingFont || c != pendingColour || start != pendingStop))
            flush();
        if (pendingStop <= pendingStart)
        {
            pendingFont = font;
            pendingColour = c;
            pendingStart = start;
        }
        pendingStop = stop;
        // A run that reaches the right edge is drawn at once: what follows it is not shown.
        if (m_charWidth > 0 && pendingStop - pendingStart > (rect.right - x) / m_charWidth)
            flush();
    };
    if (count == 0)
        add(fontOf(TextColourNormal, syntax != FALSE), text, 0, length);
    else
    {
        // Characters before the first run belong to no run and are drawn as normal text.
        const int firstStart = std::clamp(runs[0].m_nStart, 0, length);
        add(fontOf(TextColourNormal, true), text, 0, firstStart);
        for (int i = 0; i < count && x < rect.right; ++i)
        {
            const int start = std::clamp(runs[i].m_nStart, 0, length);
            // A run lasts until the next one starts, and the last until the end of the line:
            // starts 0, 4 and 9 in a line of 12 give 0-4, 4-9 and 9-12. The clamp turns a start
            // that runs backwards into an empty run.
            const int stop = i + 1 < count ? std::clamp(runs[i + 1].m_nStart, start, length) : length;
            const int index = runs[i].m_nColour;
            add(fontOf(index, syntax != FALSE), colour ? m_source->GetColourOfIndex(index) : text, start, stop);
        }
    }
    flush();
}

// Draws part of a line at x and moves x past it, hidden characters included, so that the next run
// continues in the right column.
void CCrystalPageInfo::DrawTextRun(CDC& dc, const CRect& rect, int& x, int line, int start, int count)
{
    if (m_charWidth <= 0 || x >= rect.right)
        return;
    const CString text = m_source->ExpandForPrint(line, start, count);
    const int length = text.GetLength();
    // Characters left of the visible part (earlier rows of a wrapped line) are not drawn.
    int skip = 0;
    if (x < m_visibleLeft)
    {
        // With x at 200, the visible part starting at 1000 and characters of 100, eight characters
        // are skipped and x becomes 1000. A text that is hidden entirely only moves x.
        skip = std::min(length, (m_visibleLeft - x) / m_charWidth);
        x += skip * m_charWidth;
        if (skip == length)
            return;
    }
    // One character more than fits is allowed, so that one cut by the edge still shows in part.
    // With 1000 units left at 100 each, up to 11 are drawn: ten do not pass the edge and need no
    // clip, while the eleventh does.
    const int fits = (rect.right - x) / m_charWidth + 1;
    const int drawn = std::min(length - skip, fits);
    if (drawn <= 0)
        return;
    CRect clip = rect;
    clip.NormalizeRect();
    clip.left = std::max<LONG>(clip.left, m_visibleLeft);
    // Only text that passes the row's right edge is clipped: a clip costs the printer's
    // driver a clipping path of its own for every text.
    const UINT clipped = x + drawn * m_charWidth > clip.right ? ETO_CLIPPED : 0;
    // Every character at the measured width, where rows and runs expect it, whatever widths
    // the printer's own copy of the font has.
    const std::vector<int> advances(static_cast<size_t>(drawn), m_charWidth);
    ::ExtTextOutW(dc, x, rect.top, clipped, &clip, static_cast<LPCWSTR>(text) + skip, static_cast<UINT>(drawn),
                  advances.data());
    x += drawn * m_charWidth;
}

void CCrystalPageInfo::DrawLineNumber(CDC& dc, const CRect& rect, int line, BOOL colour)
{
    if (DeviceColours(dc) == 2)
        colour = FALSE;
    if (!m_source)
        return;
    const CString number = m_source->GutterText(line);
    const COLORREF old = dc.SetTextColor(colour ? m_source->GetGutterColour() : kBlack);
    // The row drawn before may have left a bold or italic font selected, so the plain one is
    // chosen here and the former put back.
    CFont* plain = GetPrintFont(dc, false, false);
    HGDIOBJ oldFont = plain ? ::SelectObject(dc, plain->m_hObject) : nullptr;
    CRect box = rect;
    box.right -= 4;
    const UINT align = m_source->IsGutterRightAligned() ? DT_RIGHT : DT_LEFT;
    ::DrawTextW(dc, number, number.GetLength(), &box, align | DT_SINGLELINE);
    if (oldFont)
        ::SelectObject(dc, oldFont);
    dc.SetTextColor(old);
}

// Returns TRUE without drawing when the line has no room, and FALSE once it is drawn. A line that
// fits exactly is still drawn. Success moves rect.top down for the next call and counts the row in
// m_endRow.
BOOL CCrystalPageInfo::PrintLine(CDC& dc, CRect& rect, LPCWSTR text)
{
    Measure(dc);
    if (rect.top - m_lineHeight < rect.bottom)
        return TRUE;
    ::ExtTextOutW(dc, rect.left, rect.top, ETO_CLIPPED, &rect, text, static_cast<UINT>(wcslen(text)), nullptr);
    rect.top -= m_lineHeight;
    ++m_endRow;
    return FALSE;
}

// --- header and footer lines

CString CCrystalPageInfo::ExpandCode(wchar_t code)
{
    switch (towupper(code))
    {
    case L'F':
        // The password is taken out before the name is cut off, as for the full path, so that
        // neither code prints it.
        return FileNameOf(RemoveUrlPassword(m_docPath));
    case L'H':
        return RemoveUrlPassword(m_docPath);
    case L'D':
        // The time is that of the job, not of the page, so it does not change between pages;
        // without a job time the code prints nothing.
        return m_jobTime ? FormatTimeCodes(*m_jobTime, m_dateFormat) : CString();
    case L'T':
        return m_jobTime ? FormatTimeCodes(*m_jobTime, m_timeFormat) : CString();
    case L'P':
    {
        wchar_t digits[8];
        FormatDecimal(digits, m_pageNumber);
        return digits;
    }
    case L'N':
    {
        wchar_t digits[8];
        FormatDecimal(digits, m_pageCount);
        return digits;
    }
    default:
        return CString();
    }
}

// Splits a line at &L, &C and &R into parts and puts values in for the field codes, so "&LFile
// &F&RPage &P" gives a left and a right part. Font codes stay in the text for
// DrawHeaderFooterPart. The font lives here and is passed by reference, so a change in one part
// carries over to the next.
void CCrystalPageInfo::DrawHeaderFooterLine(CDC& dc, int& top, const CRect& band, LPCWSTR line)
{
    LOGFONTW font = m_printFont;
    COLORREF colour = kBlack;
    CString part;
    UINT align = DT_LEFT;
    // Parts of one line share the same top; lowest keeps the deepest bottom among them, and top
    // moves there only after the last part.
    int lowest = top;
    bool drawn = false;
    auto add = [&](const CString& text) {
        part += text;
        if (part.GetLength() > kMaxPartChars)
            part = part.Left(kMaxPartChars);
    };
    auto flush = [&]() {
        if (!part.IsEmpty())
            DrawHeaderFooterPart(dc, part, align, font, colour, top, band, lowest, drawn);
        part.Empty();
    };
    for (LPCWSTR p = line; *p; ++p)
    {
        if (*p != L'&')
        {
            add(CString(*p));
            continue;
        }
        const wchar_t code = p[1];
        if (!code)
            break; // a code without its letter ends the line
        ++p;
        switch (towupper(code))
        {
        case L'L':
        case L'C':
        case L'R':
            flush();
            align = towupper(code) == L'L' ? DT_LEFT : towupper(code) == L'C' ? DT_CENTER : DT_RIGHT;
            break;
        case L'F':
        case L'H':
        case L'D':
        case L'T':
        case L'P':
        case L'N':
            add(ExpandCode(code));
            break;
        case L'"':
            flush();
            add(L"&\"");
            break;
        default:
            // Passed on with its "&", because sizes, colours and styles are read when the part is
            // drawn.
            add(CString(L'&') + code);
            break;
        }
    }
    flush();
    if (drawn)
        top = lowest;
    else
    {
        // An empty line takes the height of a blank in the base font.
        SIZE blank{};
        ::GetTextExtentPoint32W(dc, L" ", 1, &blank);
        // An empty line that would leave the band does not move top.
        if (top - blank.cy >= band.bottom)
            top -= blank.cy;
    }
}

void CCrystalPageInfo::DrawHeaderFooterPart(CDC& dc, const CString& part, UINT align, LOGFONTW& font,
                                            COLORREF& colour, int top, const CRect& band, int& lowest, bool& drawn)
{
    const int saved = dc.SaveDC();
    CRect area(band.left, top, band.right, band.bottom);
    CString piece;
    // Draws the text gathered so far in the font and colour that held for it. It therefore runs
    // before a code is read, and each code affects only the text after it.
    auto drawPiece = [&]() {
        if (piece.IsEmpty())
            return;
        // GDI does not delete a font that is still selected, so a stock font takes its place
        // before this object goes out of scope.
        CFont pieceFont;
        LOGFONTW lf = font;
        if (pieceFont.CreateFontIndirect(&lf))
            ::SelectObject(dc, pieceFont.m_hObject);
        dc.SetTextColor(colour);
        const int width = DrawFittedText(dc, piece, align, area);
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        // Lower on the page means a smaller y, so min finds the deepest bottom: from -500, a
        // height of 240 and a leading of 10 reach -750.
        lowest = std::min<int>(lowest, area.top - (metrics.tmHeight + metrics.tmExternalLeading));
        drawn = true;
        if (align == DT_LEFT)
            area.left += width;
        else if (align == DT_RIGHT)
            area.right -= width;
        // The font is made for the piece only.
        ::SelectObject(dc, ::GetStockObject(SYSTEM_FONT));
        // A colour lasts for one piece while the font stays: in "&#FF0000Red&BBold" the first word
        // is red and the second bold and black.
        colour = kBlack;
        piece.Empty();
    };
    const int length = part.GetLength();
    for (int i = 0; i < length; ++i)
    {
        const wchar_t c = part[i];
        if (c != L'&' || i + 1 >= length)
        {
            if (c != L'&')
                piece += c;
            continue;
        }
        drawPiece();
        const wchar_t code = part[++i];
        if (code == L'"')
        {
            CString face;
            // Without a closing quote the rest of the part is taken as the face name.
            while (i + 1 < length && part[i + 1] != L'"')
                face += part[++i];
            if (i + 1 < length)
                ++i; // the closing quote
            // The name is cut to what LOGFONT can hold. A new face also clears weight, styles and
            // colour, but keeps the height.
            lstrcpynW(font.lfFaceName, face.Left(LF_FACESIZE - 1), LF_FACESIZE);
            font.lfWeight = FW_NORMAL;
            font.lfItalic = font.lfUnderline = font.lfStrikeOut = FALSE;
            colour = kBlack;
        }
        else if (code >= L'0' && code <= L'9')
        {
            // Sizes are kept in tenths of a point to allow one decimal: "&12" gives 120 and a
            // height of -240, "&10.5" gives 105 and -210. At most two digits are read before the
            // point, so a third prints as text.
            int tenthsPoints = (code - L'0') * 10;
            if (i + 1 < length && part[i + 1] >= L'0' && part[i + 1] <= L'9')
                tenthsPoints = tenthsPoints * 10 + (part[++i] - L'0') * 10;
            if (i + 2 < length && part[i + 1] == L'.' && part[i + 2] >= L'0' && part[i + 2] <= L'9')
            {
                tenthsPoints += part[i + 2] - L'0';
                i += 2;
            }
            // twips = 20 x points
            font.lfHeight = -(tenthsPoints * 2);
        }
        else if (code == L'#')
        {
            int rgb[3] = {0, 0, 0};
            // Six characters must follow the "#". "&#00FF80" gives 0, 255 and 128; if one is no
            // hex digit, the colour stays and the characters print as text.
            bool valid = i + 6 < length;
            for (int k = 0; valid && k < 3; ++k)
            {
                const int hi = HexValue(part[i + 1 + 2 * k]);
                const int lo = HexValue(part[i + 2 + 2 * k]);
                valid = hi >= 0 && lo >= 0;
                rgb[k] = hi * 16 + lo;
            }
            if (valid)
            {
                colour = RGB(rgb[0], rgb[1], rgb[2]);
                i += 6;
            }
        }
        else
        {
            switch (towupper(code))
            {
            case L'B': font.lfWeight = FW_BOLD; break;
            case L'I': font.lfItalic = TRUE; break;
            case L'U': font.lfUnderline = TRUE; break;
            case L'S': font.lfStrikeOut = TRUE; break;
            // Takes back face, size and styles together, to the font each line starts with.
            case L'Z': font = m_printFont; break;
            default: break; // "&&" and unknown codes print nothing
            }
        }
    }
    drawPiece();
    // Restores the DC's font and text colour; changes to the font variable stay with the caller.
    dc.RestoreDC(saved);
}
