// Painting of the hexadecimal view: the header line, the address column and both panes, each
// byte in the first colour pair that applies (selection or the caret's byte, find mark,
// bookmark, edited byte, plain text), drawn into an off-screen bitmap that is then copied to
// the window in one go. Only the rows the paint's clip meets are drawn; their bytes and
// attributes come from one GetData call.
#include "hexedit/HexEditView.h"

#include "hexedit/BinaryBuffer.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
enum class CellKind : BYTE
{
    Plain,
    Highlight,
    FindMark,
    Bookmark,
    Edited,
};

struct SColorPair
{
    COLORREF text;
    COLORREF bk;
};

SColorPair PairOf(CellKind kind, const SHexColors& colors, BOOL disabled)
{
    if (disabled)
        return {colors.disabledText, colors.disabledBk};
    switch (kind)
    {
    case CellKind::Highlight: return {colors.highlightText, colors.highlightBk};
    case CellKind::FindMark: return {colors.findmarkText, colors.findmarkBk};
    case CellKind::Bookmark: return {colors.bookmarkText, colors.bookmarkBk};
    case CellKind::Edited: return {colors.modifiedText, colors.modifiedBk};
    default: return {colors.text, colors.bk};
    }
}

// Draws text cell by cell from x, one text call per run of equal kinds.
void DrawRuns(HDC dc, int x, int y, const SHexLayout& layout, const CString& text, const std::vector<CellKind>& kinds,
              const SHexColors& colors, BOOL disabled)
{
    const int count = text.GetLength();
    std::vector<int> advances(static_cast<size_t>(count), layout.charWidth);
    for (int start = 0; start < count;)
    {
        int end = start + 1;
        while (end < count && kinds[end] == kinds[start])
            ++end;
        const SColorPair pair = PairOf(kinds[start], colors, disabled);
        ::SetTextColor(dc, pair.text);
        ::SetBkColor(dc, pair.bk);
        const RECT cell = {x + start * layout.charWidth, y, x + end * layout.charWidth, y + layout.lineHeight};
        ::ExtTextOutW(dc, cell.left, y, ETO_OPAQUE | ETO_CLIPPED, &cell, text.GetString() + start,
                      static_cast<UINT>(end - start), advances.data());
        start = end;
    }
}

// Text in the address colours at x.
void DrawAddressText(HDC dc, int x, int y, const SHexLayout& layout, const CString& text, const SHexColors& colors,
                     BOOL disabled)
{
    SHexColors addressColors = colors;
    addressColors.text = colors.addressText;
    addressColors.bk = colors.addressBk;
    DrawRuns(dc, x, y, layout, text, std::vector<CellKind>(static_cast<size_t>(text.GetLength()), CellKind::Plain),
             addressColors, disabled);
}
}

void CHexEditView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    EnsureMetrics(pDC);

    // Only the rows the paint's clip meets are drawn: a keystroke invalidates a row or two.
    CRect area;
    if (pDC->GetClipBox(&area) == ERROR)
        area = client;
    area = area & client;
    if (area.IsRectEmpty())
        return;
    if (m_layout.lineHeight > 0)
    {
        area.top -= area.top % m_layout.lineHeight;
        area.bottom = std::min(client.bottom, (area.bottom + m_layout.lineHeight - 1) / m_layout.lineHeight *
                                                  m_layout.lineHeight);
    }
    area.left = client.left;
    area.right = client.right;

    CDC memory;
    CBitmap bitmap;
    const BOOL offscreen =
        memory.CreateCompatibleDC(pDC) && bitmap.CreateCompatibleBitmap(pDC, area.Width(), area.Height());
    CDC& target = offscreen ? memory : *pDC;
    std::unique_ptr<CSelectObject> selectBitmap;
    if (offscreen)
    {
        selectBitmap = std::make_unique<CSelectObject>(memory, bitmap);
        memory.SetViewportOrg(-area.left, -area.top); // the rows draw at their client places
    }

    {
        CSelectObject font(target.m_hDC, m_font.m_hObject);
        PaintRows(target, client, area);
    }
    if (offscreen)
        pDC->BitBlt(area.left, area.top, area.Width(), area.Height(), &memory, area.left, area.top, SRCCOPY);
}

void CHexEditView::PaintRows(CDC& dc, const CRect& client, const CRect& area)
{
    const BOOL disabled = !IsWindowEnabled();
    if (!m_pBuffer || m_layout.charWidth <= 0 || m_layout.lineHeight <= 0)
    {
        dc.FillSolidRect(&area, disabled ? m_colors.disabledBk : m_colors.bk);
        return;
    }
    const SHexLayout& layout = m_layout;
    const UINT length = m_pBuffer->GetLength();
    const ULONGLONG perRow = static_cast<ULONGLONG>(layout.bytesPerRow);
    const int header = HexHeaderLines(layout);
    const int dataRows = std::max(0, client.Height() / layout.lineHeight - header);
    // The data rows that meet the area: [firstRow, endRow) of the page.
    const int areaTop = static_cast<int>(area.top);
    const int areaBottom = static_cast<int>(area.bottom);
    const int firstRow = std::clamp(areaTop / layout.lineHeight - header, 0, dataRows);
    const int endRow =
        std::clamp((areaBottom + layout.lineHeight - 1) / layout.lineHeight - header, firstRow, dataRows);
    const ULONGLONG top = m_nTopOffset + firstRow * perRow;

    // The bytes and attributes of those rows, with one read when the buffer's window holds them.
    const ULONGLONG pageEnd = std::min<ULONGLONG>(m_nTopOffset + endRow * perRow, length);
    const UINT wanted = pageEnd > top ? static_cast<UINT>(pageEnd - top) : 0;
    std::vector<BYTE> bytes;
    std::vector<BYTE> attributes;
    bytes.reserve(wanted);
    attributes.reserve(wanted);
    while (bytes.size() < wanted)
    {
        UINT count = wanted - static_cast<UINT>(bytes.size());
        const BYTE* attrs = nullptr;
        const BYTE* data = m_pBuffer->GetData(static_cast<UINT>(top + bytes.size()), count, attrs);
        if (!data || count == 0)
            break; // a read error: what was read is shown
        bytes.insert(bytes.end(), data, data + count);
        attributes.insert(attributes.end(), attrs, attrs + count);
    }

    // Find marks that meet the rows, in order of their start.
    std::vector<CBinaryBuffer::SFindMark> marks;
    for (const CBinaryBuffer::SFindMark& mark : m_pBuffer->GetFindMarks())
    {
        if (mark.offset >= pageEnd)
            break;
        if (mark.length > 0 && static_cast<ULONGLONG>(mark.offset) + static_cast<UINT>(mark.length) > top)
            marks.push_back(mark);
    }
    auto markAt = [&marks](ULONGLONG offset) -> const CBinaryBuffer::SFindMark* {
        for (const auto& mark : marks)
        {
            if (mark.offset > offset)
                break;
            if (offset < static_cast<ULONGLONG>(mark.offset) + static_cast<UINT>(mark.length))
                return &mark;
        }
        return nullptr;
    };

    const BOOL selection = HasSelection();
    const ULONGLONG selStart = selection ? static_cast<ULONGLONG>(std::min(m_nSelAnchor, m_nSelEnd)) : 0;
    const ULONGLONG selEnd = selection ? static_cast<ULONGLONG>(std::max(m_nSelAnchor, m_nSelEnd)) : 0;
    const BOOL caretInHex = m_nCaretPane == PaneHighNibble || m_nCaretPane == PaneLowNibble;
    const BOOL caretInChars = m_nCaretPane == PaneChars;

    // The text of every line is drawn opaque from the left edge on; only what lies beyond it
    // is filled (filling the whole page first cost as much as drawing the text).
    const COLORREF background = disabled ? m_colors.disabledBk : m_colors.bk;
    auto fillGap = [&](int left, int right, int top) {
        left = std::max(left, static_cast<int>(client.left));
        right = std::min(right, static_cast<int>(client.right));
        if (left < right)
            dc.FillSolidRect(left, top, right - left, layout.lineHeight, background);
    };
    HDC hdc = dc.m_hDC;
    int y = (header + firstRow) * layout.lineHeight;
    if (layout.showAddress && area.top < layout.lineHeight)
    {
        DrawAddressText(hdc, layout.horzOffset, 0, layout, HexHeaderText(layout), m_colors, disabled);
        fillGap(layout.charPaneX, client.right, 0);
    }
    CString hexText;
    CString charText;
    std::vector<CellKind> hexKinds;
    std::vector<CellKind> charKinds;
    for (int r = 0; r < endRow - firstRow; ++r, y += layout.lineHeight)
    {
        const ULONGLONG rowStart = top + r * perRow;
        if (rowStart > length)
            break;
        if (layout.showAddress)
            DrawAddressText(hdc, layout.horzOffset, y, layout,
                            HexAddressText(static_cast<UINT>(rowStart), layout) + L" ", m_colors, disabled);
        const ULONGLONG fetchedEnd = top + bytes.size();
        if (rowStart >= fetchedEnd)
        {
            fillGap(layout.hexPaneX, client.right, y);
            continue;
        }
        const int count = static_cast<int>(std::min<ULONGLONG>(perRow, fetchedEnd - rowStart));
        const size_t first = static_cast<size_t>(rowStart - top);
        hexText = HexBytesText(bytes.data() + first, count);
        charText.Empty();
        hexKinds.assign(static_cast<size_t>(3 * count), CellKind::Plain);
        charKinds.assign(static_cast<size_t>(count), CellKind::Plain);
        for (int i = 0; i < count; ++i)
        {
            const ULONGLONG offset = rowStart + i;
            const BYTE attribute = attributes[first + i];
            charText += HexDisplayChar(bytes[first + i]);
            const CBinaryBuffer::SFindMark* mark = markAt(offset);
            const CellKind lower = mark                                ? CellKind::FindMark
                                   : (attribute & ByteBookmarked) != 0 ? CellKind::Bookmark
                                   : (attribute & ByteEdited) != 0     ? CellKind::Edited
                                                                       : CellKind::Plain;
            const BOOL selected = selection && offset >= selStart && offset < selEnd;
            const BOOL hexHighlight = selected || (!selection && caretInChars && offset == m_nCaretOffset);
            const BOOL charHighlight = selected || (!selection && caretInHex && offset == m_nCaretOffset);
            const CellKind hexKind = hexHighlight ? CellKind::Highlight : lower;
            charKinds[i] = charHighlight ? CellKind::Highlight : lower;

            // The blank after a byte joins its colour while the colouring goes on.
            CellKind blank = CellKind::Plain;
            if (hexKind == CellKind::Highlight)
            {
                const BOOL endsRun = i == layout.bytesPerRow - 1 || offset + 1 >= length || !selected ||
                                     offset + 1 >= selEnd;
                blank = endsRun ? CellKind::Plain : CellKind::Highlight;
            }
            else if (hexKind == CellKind::FindMark)
                blank = offset + 1 < static_cast<ULONGLONG>(mark->offset) + static_cast<UINT>(mark->length)
                            ? CellKind::FindMark
                            : CellKind::Plain;
            hexKinds[3 * i] = hexKinds[3 * i + 1] = hexKind;
            hexKinds[3 * i + 2] = blank;
        }
        DrawRuns(hdc, layout.hexPaneX, y, layout, hexText, hexKinds, m_colors, disabled);
        DrawRuns(hdc, layout.charPaneX, y, layout, charText, charKinds, m_colors, disabled);
        fillGap(layout.hexPaneX + 3 * count * layout.charWidth, layout.charPaneX, y);
        fillGap(layout.charPaneX + count * layout.charWidth, client.right, y);
    }
    // Below the last row drawn: rows past the data and the partial line at the bottom.
    if (y < area.bottom)
        dc.FillSolidRect(client.left, y, client.Width(), area.bottom - y, background);
}
