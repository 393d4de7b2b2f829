// Painting of the hexadecimal view: the header line, the address column and both panes, each
// byte in the first colour pair that applies (selection or the caret's byte, find mark,
// bookmark, edited byte, plain text), drawn into an off-screen bitmap that is then copied to
// the window in one go. Only the rows the paint's clip meets are drawn; their bytes and
// attributes come from one GetData call. A row is laid out as one line of character cells
// (address, hexadecimal pane, character pane) and drawn with one text call per run of cells
// of one colour pair, the last run's background reaching the right edge; the DC's colours
// are set only when they change.
#include "hexedit/HexEditView.h"

#include "hexedit/BinaryBuffer.h"

#include <algorithm>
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
    Address,
};

struct SColorPair
{
    COLORREF text;
    COLORREF bk;
    bool operator==(const SColorPair& other) const { return text == other.text && bk == other.bk; }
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
    case CellKind::Address: return {colors.addressText, colors.addressBk};
    default: return {colors.text, colors.bk};
    }
}

// Draws lines of character cells. The DC's text and background colours are set only when a
// run needs others: a repainted row costs a text call per colour run and little more.
class CCellPainter
{
public:
    CCellPainter(HDC dc, const SHexLayout& layout, const SHexColors& colors, BOOL disabled, int right, size_t columns)
        : m_dc(dc), m_layout(layout), m_right(right), m_advances(columns, layout.charWidth)
    {
        for (int kind = 0; kind <= static_cast<int>(CellKind::Address); ++kind)
            m_pairs[kind] = PairOf(static_cast<CellKind>(kind), colors, disabled);
    }

    // Cells [first, count) of a line whose cell 0 stands at x, one text call per run of one
    // colour pair; the background of what lies right of the last cell up to the right edge is
    // filled in the plain colours.
    void DrawLine(int x, int y, const wchar_t* text, const CellKind* kinds, int first, int count)
    {
        const int width = m_layout.charWidth;
        const SColorPair& plain = m_pairs[static_cast<int>(CellKind::Plain)];
        int lineEnd = std::max(x + first * width, 0);
        for (int start = first; start < count;)
        {
            const SColorPair& pair = m_pairs[static_cast<int>(kinds[start])];
            int end = start + 1;
            while (end < count && m_pairs[static_cast<int>(kinds[end])] == pair)
                ++end;
            RECT cell = {x + start * width, y, x + end * width, y + m_layout.lineHeight};
            // The plain colours' last run takes the rest of the line with it.
            if (end == count && pair == plain)
                cell.right = std::max(cell.right, static_cast<LONG>(m_right));
            SetColors(pair);
            ::ExtTextOutW(m_dc, cell.left, y, ETO_OPAQUE | ETO_CLIPPED, &cell, text + start,
                          static_cast<UINT>(end - start), m_advances.data());
            lineEnd = std::max(lineEnd, static_cast<int>(cell.right));
            start = end;
        }
        Fill({lineEnd, y, m_right, y + m_layout.lineHeight});
    }

    // The area in the plain background.
    void Fill(const RECT& area)
    {
        if (area.left >= area.right || area.top >= area.bottom)
            return;
        SetColors(m_pairs[static_cast<int>(CellKind::Plain)]);
        ::ExtTextOutW(m_dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
    }

private:
    void SetColors(const SColorPair& pair)
    {
        if (!m_set || pair.text != m_current.text)
            ::SetTextColor(m_dc, pair.text);
        if (!m_set || pair.bk != m_current.bk)
            ::SetBkColor(m_dc, pair.bk);
        m_current = pair;
        m_set = true;
    }

    HDC m_dc;
    const SHexLayout& m_layout;
    int m_right;
    std::vector<int> m_advances;
    SColorPair m_pairs[static_cast<int>(CellKind::Address) + 1];
    SColorPair m_current{};
    bool m_set = false;
};

// The off-screen surface paints draw into, the rows at their client places: a bitmap selected
// into a memory DC, kept from paint to paint (a keystroke's paint would otherwise make and free
// a bitmap each time) and shared by the views, which paint one at a time on the user-interface
// thread. It is made in the screen's format (the DC a paint is given may be another memory
// DC), grows to the largest client area painted, and is null when it cannot be made: the
// paint then draws straight onto its DC.
CDC* PaintSurface(CSize size)
{
    struct SSurface
    {
        CBitmap bitmap;
        CDC dc; // destroyed first: the bitmap is then selected nowhere
        CSize size;
    };
    static SSurface surface;
    if (surface.dc.m_hDC && (surface.size.cx < size.cx || surface.size.cy < size.cy))
    {
        size = CSize(std::max(size.cx, surface.size.cx), std::max(size.cy, surface.size.cy));
        surface.dc.DeleteDC();
        surface.bitmap.DeleteObject();
    }
    if (!surface.dc.m_hDC)
    {
        if (!surface.dc.CreateCompatibleDC(nullptr))
            return nullptr;
        if (!surface.bitmap.CreateCompatibleBitmap(nullptr, size.cx, size.cy))
        {
            surface.dc.DeleteDC();
            return nullptr;
        }
        surface.dc.SelectObject(&surface.bitmap);
        surface.size = size;
    }
    return &surface.dc;
}

// Writes the offset as the address column shows it (zero-padded digits) and returns the end.
wchar_t* WriteAddress(wchar_t* out, UINT offset, const SHexLayout& layout)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    const UINT base = layout.hexAddresses ? 16 : 10;
    for (int i = layout.addressDigits - 1; i >= 0; --i)
    {
        out[i] = digits[offset % base];
        offset /= base;
    }
    return out + layout.addressDigits;
}
}

void CHexEditView::OnDraw(CDC* pDC)
{
    const CRect client = ClientArea();
    if (client.IsRectEmpty())
        return;
    EnsureMetrics(pDC);

    // Only the rows the paint's clip meets are drawn: a keystroke invalidates a row or two.
    CRect area;
    if (pDC->GetClipBox(&area) == ERROR)
        area = client;
    // Cut to the client area here: the rectangle operator asks the window manager.
    area = CRect(std::max(area.left, client.left), std::max(area.top, client.top), std::min(area.right, client.right),
                 std::min(area.bottom, client.bottom));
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

    CDC* surface = PaintSurface(client.Size());
    CDC& target = surface ? *surface : *pDC;
    {
        CSelectObject font(target.m_hDC, m_font.m_hObject);
        PaintRows(target, client, area);
    }
    if (surface)
        pDC->BitBlt(area.left, area.top, area.Width(), area.Height(), surface, area.left, area.top, SRCCOPY);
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

    // A line of cells: the address and its blank, three per byte, one character per byte.
    const int addressColumns = layout.showAddress ? layout.addressDigits + 1 : 0;
    const int perRowColumns = static_cast<int>(perRow);
    const int columns = addressColumns + 4 * perRowColumns;
    std::vector<wchar_t> text(static_cast<size_t>(columns));
    std::vector<CellKind> kinds(static_cast<size_t>(columns));
    const BOOL headerShown = layout.showAddress && area.top < layout.lineHeight;
    const CString headerText = headerShown ? HexHeaderText(layout) : CString();
    CCellPainter painter(dc.m_hDC, layout, m_colors, disabled, client.right,
                         std::max(text.size(), static_cast<size_t>(headerText.GetLength())));
    // Cells left of the window (a horizontal scroll) are not drawn.
    const int firstCell = std::clamp(layout.horzScroll, 0, columns);
    const int x = layout.horzOffset;
    int y = (header + firstRow) * layout.lineHeight;
    if (headerShown)
    {
        painter.DrawLine(x, 0, headerText.GetString(),
                         std::vector<CellKind>(static_cast<size_t>(headerText.GetLength()), CellKind::Address).data(),
                         std::min(firstCell, headerText.GetLength()), headerText.GetLength());
    }
    static const wchar_t digits[] = L"0123456789ABCDEF";
    for (int r = 0; r < endRow - firstRow; ++r, y += layout.lineHeight)
    {
        const ULONGLONG rowStart = top + r * perRow;
        if (rowStart > length)
            break;
        wchar_t* cell = text.data();
        if (layout.showAddress)
        {
            cell = WriteAddress(cell, static_cast<UINT>(rowStart), layout);
            *cell++ = L' ';
            std::fill(kinds.begin(), kinds.begin() + addressColumns, CellKind::Address);
        }
        const ULONGLONG fetchedEnd = top + bytes.size();
        const int count =
            rowStart < fetchedEnd ? static_cast<int>(std::min<ULONGLONG>(perRow, fetchedEnd - rowStart)) : 0;
        const size_t first = static_cast<size_t>(rowStart - top);
        CellKind* hexKinds = kinds.data() + addressColumns;
        CellKind* charKinds = hexKinds + 3 * perRowColumns;
        wchar_t* chars = cell + 3 * perRowColumns;
        for (int i = 0; i < count; ++i)
        {
            const ULONGLONG offset = rowStart + i;
            const BYTE value = bytes[first + i];
            const BYTE attribute = attributes[first + i];
            *cell++ = digits[value >> 4];
            *cell++ = digits[value & 0xF];
            *cell++ = L' ';
            chars[i] = HexDisplayChar(value);
            const CBinaryBuffer::SFindMark* mark = marks.empty() ? nullptr : markAt(offset);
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
        // A row short of bytes (the data's end, a read error) is blank after them.
        std::fill(cell, chars, L' ');
        std::fill(hexKinds + 3 * count, charKinds, CellKind::Plain);
        std::fill(chars + count, chars + perRowColumns, L' ');
        std::fill(charKinds + count, charKinds + perRowColumns, CellKind::Plain);
        painter.DrawLine(x, y, text.data(), kinds.data(), firstCell, columns);
    }
    // Below the last row drawn: rows past the data and the partial line at the bottom.
    if (y < area.bottom)
        painter.Fill({client.left, y, client.right, area.bottom});
}
