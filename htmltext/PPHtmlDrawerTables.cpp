// Tables: their size, column widths and row heights from the cells' contents and requested
// sizes (measure pass), and their backgrounds, frames, rows and cells (draw pass).
#include "htmltext/PPHtmlDrawer.h"

#include "core/PixelImage.h"
#include "framework/base/Handle.h"
#include "htmltext/HtmlValues.h"

#include <algorithm>
#include <numeric>

using HtmlValues::Saturate;
using HtmlBounds::SaturateCoordinate;

namespace
{
using HtmlValues::npos;

// The frame's share of a table's width or height: 6 for a double frame, else both edges.
int FrameSize(const PPHtmlStyle& style)
{
    // The 6 is twice the inset of 3 that DrawHtmlTable uses for a double frame; the two must
    // change together.
    return style.nBorderStyle == CPPDrawManager::PenDouble ? 6 : 2 * style.nBorderWidth;
}

// spacing + count - 1 + the sum of (size + spacing) + the frame: one pixel between cells.
long long TableExtent(const std::vector<int>& sizes, int spacing, int frame)
{
    // Three columns of 50 with spacing 2 and frame 2 give 2 + 3 - 1 + 2 + 3 * 52 = 162. Summed in
    // 64 bits, as the sizes may be close to the coordinate limit.
    long long extent = spacing + static_cast<long long>(sizes.size()) - 1 + frame;
    for (int size : sizes)
        extent += static_cast<long long>(size) + spacing;
    return extent;
}

// Running sums of the sizes: sums[k] is the sum of the first k.
std::vector<long long> RunningSums(const std::vector<int>& sizes)
{
    // Sizes 50 and 30 give 0, 50, 80. The size of a span is then one subtraction, sums[first +
    // count] - sums[first], which needs the extra entry at the end.
    std::vector<long long> sums(sizes.size() + 1, 0);
    for (size_t i = 0; i < sizes.size(); ++i)
        sums[i + 1] = sums[i] + sizes[i];
    return sums;
}
}

// Returns the columns in cx and the rows in cy. A row counts as the sum of its colspans; cells
// reaching down from rows above are not added, so they may push later cells past the last column.
SIZE CPPHtmlDrawer::GetTableSize(std::wstring_view table) const
{
    long long rows = 0, columns = 0;
    size_t pos = 0;
    // Counting goes one row past the limit and stops, which is enough for DrawHtmlTable to see
    // that the table is too large.
    while (rows <= HtmlBounds::kMaxTableRows)
    {
        const size_t tr = HtmlValues::FindTagText(table, pos, L"<tr");
        if (tr == npos)
            break;
        const size_t rowEnd = HtmlValues::FindRowEnd(table, tr);
        const std::wstring_view row = table.substr(tr, rowEnd - tr);
        ++rows;
        long long spans = 0;
        size_t cellPos = 0;
        while (true)
        {
            const size_t td = HtmlValues::FindTagText(row, cellPos, L"<td");
            if (td == npos)
                break;
            const auto attributes = HtmlValues::ParseAttributes(HtmlValues::FirstTagAttributes(row.substr(td)));
            const auto* colspan = HtmlValues::FindAttribute(attributes, L"colspan");
            spans += colspan ? Saturate(GetLengthUnit(colspan->value, 1), 1, HtmlBounds::kMaxCount) : 1;
            cellPos = HtmlValues::FindCellEnd(row, td);
        }
        columns = std::max(columns, spans);
        pos = rowEnd;
    }
    return SIZE{static_cast<LONG>(std::min<long long>(columns, 1 << 30)), static_cast<LONG>(rows)};
}

SIZE CPPHtmlDrawer::DrawHtmlTable(std::wstring_view table, const CRect& rect)
{
    // Leaves before a record is added or m_nTable moves, in both passes alike, so the tables that
    // follow keep their numbers.
    if (m_nTableDepth >= HtmlBounds::kMaxTableNesting)
        return SIZE{0, 0};
    if (!IsDrawing())
    {
        const SIZE size = GetTableSize(table);
        PPHtmlTable record;
        if (size.cy > HtmlBounds::kMaxTableRows || size.cx > HtmlBounds::kMaxTableColumns)
        {
            // A table that is too large still gets a record, otherwise the tables after it would
            // find the wrong one in the draw pass.
            record.bSkipped = true;
        }
        else
        {
            record.nRows = size.cy;
            record.nColumns = size.cx;
            record.cells.resize(static_cast<size_t>(size.cx) * size.cy);
            record.columnWidths.assign(size.cx, 0);
            record.rowHeights.assign(size.cy, 0);
            record.fixedColumns.assign(size.cx, false);
        }
        m_tables.push_back(std::move(record));
    }
    // The draw pass finds its measurements by this running number alone, so both passes must meet
    // the tables in the same order.
    const int index = ++m_nTable;
    if (index >= static_cast<int>(m_tables.size()) || m_tables[index].bSkipped)
        return SIZE{0, 0};
    // Taken out while the table is laid out: the tables nested in it add records of their own.
    PPHtmlTable record = std::move(m_tables[index]);
    ++m_nTableDepth;

    // The order sets the priority: inherited style, then the style sheet, then the tag's own
    // attributes. UpdateContext follows once they are settled.
    StoreStyle(L"table", false);
    SelectNewHtmlStyle(L"table", m_style);
    AnalyseCellParam(HtmlValues::FirstTagAttributes(table), m_style, true);
    UpdateContext();
    const PPHtmlStyle style = m_style;
    const int frame = FrameSize(style);
    const int inset = style.nBorderStyle == CPPDrawManager::PenDouble ? 3 : style.nBorderWidth;

    // Has no extent in the measure pass; the draw pass replaces it once the size is known.
    CRect tableRect(rect.left, rect.top, rect.left, rect.top);
    CRect inner;
    if (IsDrawing())
    {
        long long width = TableExtent(record.columnWidths, style.nSpacing, frame);
        const long long height = TableExtent(record.rowHeights, style.nSpacing, frame);
        // Wider rectangle: the columns without a requested width share the difference.
        if (width < rect.Width())
        {
            long long left = rect.Width() - width;
            const long long difference = left;
            // If every column has a requested width, nothing is stretched and the table is aligned
            // within the rectangle instead.
            int free = static_cast<int>(std::count(record.fixedColumns.begin(), record.fixedColumns.end(), false));
            if (free > 0)
            {
                for (int c = 0; c < record.nColumns; ++c)
                {
                    if (record.fixedColumns[c])
                        continue;
                    // Dividing what is left by the columns still waiting loses no pixel: 100 over
                    // three columns gives 33, 33 and 34.
                    const long long share = left / free--;
                    record.columnWidths[c] = SaturateCoordinate(record.columnWidths[c] + share);
                    left -= share;
                }
                width += difference;
            }
        }
        long long x = rect.left;
        if (width < rect.Width())
        {
            if (style.nHorzAlign == 1)
                x += (rect.Width() - width) / 2;
            else if (style.nHorzAlign == 2)
                x = rect.right - width;
        }
        tableRect = CRect(SaturateCoordinate(x), rect.top, SaturateCoordinate(x + width), SaturateCoordinate(rect.top + height));
        // The picture needs nBkEffect -1; any effect from 0 up is painted instead. The frame comes
        // afterwards so the background can't cover it.
        if (style.nBkEffect == -1 && !style.strBkImage.IsEmpty())
            DrawBackgroundImage(tableRect, style.strBkImage);
        else if (style.nBkEffect >= 0)
            m_drawManager.FillWithEffect(m_hDC, style.nBkEffect, &tableRect, style.crBkgnd, style.crMidBkgnd,
                                         style.crEndBkgnd, 5, 0);
        if (style.nBorderWidth > 0)
            m_drawManager.DrawFrame(m_hDC, tableRect, style.crBorderLight, style.crBorderDark, style.nBorderStyle,
                                    style.nBorderWidth);
        inner = CRect(tableRect.left + inset, tableRect.top + inset, tableRect.right - inset, tableRect.bottom - inset);
    }

    // Taken after the columns were widened above, so the cells line up with the final widths. In
    // the measure pass the sums are zeros and no rectangle is made from them.
    const std::vector<long long> columnSums = RunningSums(record.columnWidths);
    const std::vector<long long> rowSums = RunningSums(record.rowHeights);
    size_t pos = 0;
    for (int row = 0; row < record.nRows; ++row)
    {
        const size_t tr = HtmlValues::FindTagText(table, pos, L"<tr");
        if (tr == npos)
            break;
        const size_t rowEnd = HtmlValues::FindRowEnd(table, tr);
        DrawHtmlTableRow(table.substr(tr, rowEnd - tr), inner, record, row, columnSums, rowSums);
        pos = rowEnd;
    }

    SIZE result = {tableRect.Width(), tableRect.Height()};
    if (!IsDrawing())
    {
        // Column widths by span, narrow cells first; the same for row heights.
        std::vector<std::vector<std::pair<int, int>>> byColumns(HtmlBounds::kMaxCount + 1);
        // The index is the span itself, so entry 0 stays empty.
        std::vector<std::vector<std::pair<int, int>>> byRows(HtmlBounds::kMaxCount + 1);
        for (int r = 0; r < record.nRows; ++r)
            for (int c = 0; c < record.nColumns; ++c)
            {
                const PPHtmlCell& cell = record.Cell(r, c);
                if (cell.IsCovered())
                    continue;
                byColumns[std::clamp(cell.nColSpan, 1, HtmlBounds::kMaxCount)].emplace_back(r, c);
                byRows[std::clamp(cell.nRowSpan, 1, HtmlBounds::kMaxCount)].emplace_back(r, c);
            }
        // Cells of one column go first and settle the widths; a wider cell then adds just what its
        // columns still lack. In the other order, space given for a wide cell could land in a
        // column that needs less.
        for (int span = 1; span <= HtmlBounds::kMaxCount; ++span)
            for (const auto& [r, c] : byColumns[span])
            {
                const PPHtmlCell& cell = record.Cell(r, c);
                const int last = std::min(c + span, record.nColumns);
                const int count = last - c;
                // A requested width on a spanning cell fixes all the columns under it, which keeps
                // them out of the sharing in the draw pass.
                if (cell.bFixed)
                    std::fill(record.fixedColumns.begin() + c, record.fixedColumns.begin() + last, true);
                const long long sum = std::accumulate(record.columnWidths.begin() + c,
                                                      record.columnWidths.begin() + last, 0LL);
                if (sum >= cell.nOuterWidth)
                    continue;
                // Columns of 40 and 40 under a cell of 101 lack 21: each gains 10 and the last
                // takes the remaining 1, giving 50 and 51.
                const long long difference = cell.nOuterWidth - sum;
                for (int k = c; k < last; ++k)
                    record.columnWidths[k] = SaturateCoordinate(record.columnWidths[k] + difference / count);
                record.columnWidths[last - 1] = SaturateCoordinate(record.columnWidths[last - 1] + difference % count);
            }
        for (int span = 1; span <= HtmlBounds::kMaxCount; ++span)
            for (const auto& [r, c] : byRows[span])
            {
                const PPHtmlCell& cell = record.Cell(r, c);
                const int last = std::min(r + span, record.nRows);
                const int count = last - r;
                const long long sum = std::accumulate(record.rowHeights.begin() + r, record.rowHeights.begin() + last,
                                                      0LL);
                if (sum >= cell.nOuterHeight)
                    continue;
                const long long difference = cell.nOuterHeight - sum;
                for (int k = r; k < last; ++k)
                    record.rowHeights[k] = SaturateCoordinate(record.rowHeights[k] + difference / count);
                // For heights the remainder goes to the first row of the span, not the last.
                record.rowHeights[r] = SaturateCoordinate(record.rowHeights[r] + difference % count);
            }
        result = {SaturateCoordinate(TableExtent(record.columnWidths, style.nSpacing, frame)),
                  SaturateCoordinate(TableExtent(record.rowHeights, style.nSpacing, frame))};
    }

    // Put back by index, since nested tables may have made m_tables grow and move its elements.
    // The draw pass reads the widths, heights and cells from here.
    m_tables[index] = std::move(record);
    --m_nTableDepth;
    RestoreStyle(L"table");
    return result;
}

void CPPHtmlDrawer::DrawHtmlTableRow(std::wstring_view row, const CRect& inner, PPHtmlTable& table, int r,
                                     const std::vector<long long>& columnSums, const std::vector<long long>& rowSums)
{
    // The row's style becomes the base for its cells, which store and restore their own on top of
    // it.
    StoreStyle(L"tr", false);
    SelectNewHtmlStyle(L"tr", m_style);
    AnalyseCellParam(HtmlValues::FirstTagAttributes(row), m_style, false);
    UpdateContext();
    const long long spacing = m_style.nSpacing;
    int c = 0;
    size_t pos = 0;
    while (true)
    {
        const size_t td = HtmlValues::FindTagText(row, pos, L"<td");
        if (td == npos)
            break;
        const size_t cellEnd = HtmlValues::FindCellEnd(row, td);
        pos = cellEnd;
        // Steps over the places taken by cells from rows above, which were marked when those cells
        // were measured.
        while (c < table.nColumns && table.Cell(r, c).IsCovered())
            ++c;
        if (c >= table.nColumns)
            continue; // pushed past the last column by spans from above: dropped
        PPHtmlCell& cell = table.Cell(r, c);
        CRect rect;
        if (IsDrawing())
        {
            // Spans are cut at the table's edge, which keeps c + columns and r + rows within the
            // running sums.
            const int columns = std::clamp(cell.nColSpan, 1, table.nColumns - c);
            const int rows = std::clamp(cell.nRowSpan, 1, table.nRows - r);
            // A column starts after the widths before it plus spacing + 1 for each: with widths 50
            // and 30, spacing 2 and inner.left 10, column 1 starts at 10 + 2 + 50 + 3 = 65.
            const long long left = inner.left + spacing + columnSums[c] + c * (spacing + 1);
            const long long top = inner.top + spacing + rowSums[r] + r * (spacing + 1);
            rect = CRect(SaturateCoordinate(left), SaturateCoordinate(top), SaturateCoordinate(left + columnSums[c + columns] - columnSums[c] + (columns - 1) * (spacing + 1)),
                         SaturateCoordinate(top + rowSums[r + rows] - rowSums[r] + (rows - 1) * (spacing + 1)));
        }
        DrawHtmlTableCell(row.substr(td, cellEnd - td), rect, cell);
        const int columnSpan = cell.nColSpan, rowSpan = cell.nRowSpan;
        // The spans are known only once the cell has been measured. Marking the covered places now
        // keeps the following rows from using them, and the marks stay in the record for the draw
        // pass.
        if (!IsDrawing())
        {
            for (int rr = r; rr < std::min(r + rowSpan, table.nRows); ++rr)
                for (int cc = c; cc < std::min(c + columnSpan, table.nColumns); ++cc)
                    if (rr != r || cc != c)
                        table.Cell(rr, cc).nColSpan = table.Cell(rr, cc).nRowSpan = -1;
        }
        // Moves on by at least one column, so two cells can't land in the same place.
        c += std::max(columnSpan, 1);
    }
    RestoreStyle(L"tr");
}

void CPPHtmlDrawer::DrawHtmlTableCell(std::wstring_view text, const CRect& rect, PPHtmlCell& cell)
{
    StoreStyle(L"td", false);
    SelectNewHtmlStyle(L"td", m_style);
    // The width and height requested for the table or row would otherwise be inherited and count
    // as the cell's own request.
    m_style.nWidth = m_style.nHeight = 0;
    const SIZE spans = AnalyseCellParam(HtmlValues::FirstTagAttributes(text), m_style, false);
    // A copy, because the content drawn below may change m_style while the cell's own values are
    // needed until the end.
    const PPHtmlStyle style = m_style;
    const int inset = style.nPadding + style.nBorderWidth;
    CRect content;
    if (!IsDrawing())
    {
        cell.nColSpan = spans.cx;
        cell.nRowSpan = spans.cy;
        cell.nContentWidth = style.nWidth;
        cell.nContentHeight = 0;
        // Keeps the column out of the sharing of spare width in DrawHtmlTable.
        cell.bFixed = style.nWidth > 0;
        content = CRect(rect.left, rect.top, rect.left + style.nWidth, rect.top);
    }
    else
    {
        if (style.nBkEffect >= 0)
            m_drawManager.FillWithEffect(m_hDC, style.nBkEffect, &rect, style.crBkgnd, style.crMidBkgnd,
                                         style.crEndBkgnd, 5, 0);
        // Dark and light are passed in the opposite order to the table's own frame, so the cell's
        // edges are shaded the other way round.
        if (style.nBorderStyle != 0)
            m_drawManager.DrawFrame(m_hDC, rect, style.crBorderDark, style.crBorderLight, style.nBorderStyle, 1);
        content = CRect(rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset);
        // Uses the content height from the measure pass: in a space of 100, content of 40 moves
        // down by 30 when centred and by 60 at the bottom.
        if (style.nVertAlign == 1)
            content.top = SaturateCoordinate(content.top + (static_cast<long long>(content.bottom) - content.top - cell.nContentHeight) / 2);
        else if (style.nVertAlign == 2)
            content.top = SaturateCoordinate(static_cast<long long>(content.bottom) - cell.nContentHeight);
    }

    // Stacks the pieces of the cell, runs of text and nested tables, from top to bottom: the width
    // is that of the widest piece, the height the sum.
    auto place = [&](SIZE piece) {
        content.top = SaturateCoordinate(static_cast<long long>(content.top) + piece.cy);
        if (!IsDrawing())
        {
            cell.nContentWidth = std::max<int>(cell.nContentWidth, piece.cx);
            cell.nContentHeight = SaturateCoordinate(static_cast<long long>(cell.nContentHeight) + piece.cy);
        }
    };
    const size_t tagEnd = text.find(L'>');
    size_t pos = tagEnd == npos ? text.size() : tagEnd + 1;
    HtmlValues::CTagFinder closes(text, L"</td"), tables(text, L"<table");
    while (pos < text.size())
    {
        const size_t close = closes.From(pos);
        const size_t nested = tables.From(pos);
        // The run of text ends at a nested table if one starts before the closing tag, else at
        // that tag, or at the end of the text when the tag is absent.
        const size_t runEnd = nested != npos && nested < close ? nested : std::min(close, text.size());
        if (runEnd > pos)
            place(DrawHtmlString(text.substr(pos, runEnd - pos), content));
        // No nested table stopped the run, so the cell's content is finished.
        if (runEnd != nested)
            break;
        const size_t end = HtmlValues::FindTableEnd(text, nested, false);
        place(DrawHtmlTable(text.substr(nested, end - nested), content));
        pos = end;
    }

    if (!IsDrawing())
    {
        // A requested width or height applies to the content alone: with border 1 and padding 3
        // the frame adds 8, so a requested 60 takes 68.
        const long long frame = 2LL * (style.nBorderWidth + style.nPadding);
        cell.nOuterWidth = SaturateCoordinate(std::max(cell.nContentWidth, style.nWidth) + frame);
        cell.nOuterHeight = SaturateCoordinate(std::max(cell.nContentHeight, style.nHeight) + frame);
    }
    RestoreStyle(L"td");
}

void CPPHtmlDrawer::DrawBackgroundImage(const CRect& rect, const CString& picture)
{
    // The shortest usable text is "file:" and one character.
    if (picture.GetLength() < 6)
        return;
    const auto properties = HtmlValues::ParseDeclarations(picture.Str());
    if (properties.empty())
        return;
    // The first declaration decides; any after it are ignored.
    const std::wstring_view name = properties.front().name, value = properties.front().value;
    CGdiHandle bitmap;
    if (name == L"idres")
    {
        // Resource numbers have 16 bits, and a larger one would be cut to its low word by
        // MAKEINTRESOURCEW and name another picture.
        const int id = Saturate(GetLengthUnit(value, 0), 0, 0xFFFF);
        if (id > 0)
            bitmap.Reset(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0,
                                      LR_DEFAULTCOLOR));
    }
    else if (name == L"file" && HtmlValues::IsLocalPicturePath(value))
    {
        // The copy supplies the terminating zero that a view doesn't guarantee.
        bitmap.Reset(::LoadImageW(nullptr, std::wstring(value).c_str(), IMAGE_BITMAP, 0, 0,
                                  LR_CREATEDIBSECTION | LR_DEFAULTSIZE | LR_LOADFROMFILE));
    }
    // With an unknown kind, a refused path or a failed load, the background is left unpainted.
    if (!bitmap)
        return;
    const SIZE size = CPPDrawManager::GetBitmapSize(static_cast<HBITMAP>(bitmap.Get()));
    // Declared after bitmap and so destroyed before it, because GDI doesn't delete a bitmap that
    // is still selected into a device context.
    CBitmapDC source(static_cast<HBITMAP>(bitmap.Get()));
    if (source)
        m_drawManager.TileBlt(m_hDC, rect.left, rect.top, rect.Width(), rect.Height(), source.Get(), 0, 0, size.cx,
                              size.cy);
}
