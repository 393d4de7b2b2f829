// CCrystalTextView: rows under word wrap, and the conversions between text positions, rows,
// screen rows, visual columns and client coordinates.
#include "editor/view/CrystalTextView.h"

#include "editor/buffer/CrystalTextBuffer.h"

#include <algorithm>

// --- rows

const CWrapRowList* CCrystalTextView::GetWrapRows(int line)
{
    // A null result means the line is a single row, whether because wrapping is off, no wrap data
    // exists, or the line has no row list. The other row functions rely on this.
    if (!m_bWrapOn || !m_pWrapData)
        return nullptr;
    return m_pWrapData->GetRows(line);
}

int CCrystalTextView::GetRowCount(int line)
{
    const CWrapRowList* rows = GetWrapRows(line);
    return rows ? static_cast<int>(rows->size()) : 1;
}

int CCrystalTextView::GetScreenRowCount()
{
    // The weight of a line is its number of rows, so the total is the number of screen rows. Until
    // wrap data exists each line counts as one.
    if (m_bWrapOn && m_pWrapData && m_pWrapData->GetCount() > 0)
        return m_pWrapData->GetTotalWeight();
    return GetLineCount(FALSE);
}

LPCTSTR CCrystalTextView::GetRowText(int line, int row)
{
    const wchar_t* text = GetLineText(line);
    const CWrapRowList* rows = GetWrapRows(line);
    if (!rows)
        return text ? text : L"";
    if (row < 0 || row >= static_cast<int>(rows->size()))
        return L"";
    // Points into the line's own text, which does not end with the row; the row's extent comes
    // from GetRowLength.
    return text + (*rows)[static_cast<size_t>(row)].m_nStart;
}

int CCrystalTextView::GetRowStart(int line, int row)
{
    const CWrapRowList* rows = GetWrapRows(line);
    // Zero serves both for a line of one row and for a row out of range, so the result alone does
    // not tell them apart.
    if (!rows || row < 0 || row >= static_cast<int>(rows->size()))
        return 0;
    return (*rows)[static_cast<size_t>(row)].m_nStart;
}

int CCrystalTextView::GetRowLength(int line, int row)
{
    const CWrapRowList* rows = GetWrapRows(line);
    if (!rows)
        return GetLineLength(line);
    if (row < 0 || row >= static_cast<int>(rows->size()))
        return 0;
    return (*rows)[static_cast<size_t>(row)].m_nLength;
}

// --- word wrap

void CCrystalTextView::WrapLine(int line)
{
    const int wrapWidth = GetEffectiveWrapWidth();
    if (!m_bWrapOn || !m_pTextBuffer || wrapWidth < 1 || line < 0 || line >= m_pTextBuffer->GetLineCount())
        return;
    if (!m_pWrapData)
        m_pWrapData = std::make_unique<CWrapData>();
    if (m_pWrapData->GetCount() <= line)
        m_pWrapData->Insert(m_pWrapData->GetCount(), line + 1 - m_pWrapData->GetCount());

    const int length = m_pTextBuffer->GetLineLength(line);
    const wchar_t* text = m_pTextBuffer->GetLineText(line);
    // The old list is taken out of the wrap data so that its memory can be reused. Until Set at
    // the end hands a list back, the entry for this line is empty.
    CWrapRowListPtr rows = std::move(m_pWrapData->Edit(line));
    if (rows)
        rows->clear();
    // Most lines fit: they are measured before any list is made.
    if (length > wrapWidth || std::find(text, text + length, L'\t') != text + length)
    {
        int width = 0;     // cells used on the current row
        int start = 0;     // first character of the current row
        int lastBreak = 0; // last space or tab of the row; 0 = none
        for (int i = 0; i < length; ++i)
        {
            const wchar_t c = text[i];
            if (c == L'\t')
            {
                lastBreak = i;
                // A tab reaches to the next stop: with tab width 4 and 5 cells used, it adds 3 and
                // gives 8. Stops are counted from the row's start.
                width += m_nTabWidth - width % m_nTabWidth;
            }
            else
            {
                ++width;
                // Noted before the width is tested, so a space that itself overflows stays at the
                // end of its row. With a wrap width of 5, "hello world" gives a first row of 6
                // characters.
                if (c == L' ')
                    lastBreak = i;
            }
            if (width <= wrapWidth)
                continue;
            // No space or tab to break at: the row is cut after wrap-width characters (a tab
            // at the very start of the line may overflow alone).
            if (lastBreak == 0)
                lastBreak = std::min(start + wrapWidth - 1, i);
            if (!rows)
                rows = std::make_unique<CWrapRowList>();
            // The break character belongs to the row it ends, so rows join without gaps. With
            // width 10, "hello world foo" overflows at the d, breaks at the space at 5 and gives
            // {0, 6}; the remainder becomes {6, 9}.
            rows->push_back({start, lastBreak - start + 1});
            start = lastBreak + 1;
            // The loop's increment then continues at the new row's start, so characters after the
            // break are measured again for the new row.
            i = lastBreak;
            width = 0;
            lastBreak = 0;
        }
        // Nothing is left over when the last break was the line's last character.
        if (rows && start < length)
            rows->push_back({start, length - start});
    }
    // A line with fewer than two rows is stored as null, which GetRowCount reads as 1. This also
    // drops an old list when the line now fits.
    if (rows && rows->size() < 2)
        rows.reset();
    m_pWrapData->Set(line, std::move(rows));
}

void CCrystalTextView::WrapLines(int first, int last)
{
    const int wrapWidth = GetEffectiveWrapWidth();
    if (!m_bWrapOn || wrapWidth < 1 || !m_pTextBuffer)
    {
        // Without wrapping no data is kept, and -1 cannot equal a real wrap width or tab width.
        m_pWrapData.reset();
        m_nWrapDataWidth = -1;
        m_nWrapDataTab = -1;
        return;
    }
    const int count = m_pTextBuffer->GetLineCount();
    if (count == 0)
        return;
    // A negative or too large last line means up to the end of the buffer.
    if (last < 0 || last >= count)
        last = count - 1;
    first = std::max(0, first);
    if (!m_pWrapData)
        m_pWrapData = std::make_unique<CWrapData>();
    // The entry count is matched to the buffer first: entries beyond the last line are removed,
    // then missing ones are added up to the last line to wrap.
    if (m_pWrapData->GetCount() > count)
        m_pWrapData->Erase(count, m_pWrapData->GetCount() - count);
    if (m_pWrapData->GetCount() < last + 1)
        m_pWrapData->Insert(m_pWrapData->GetCount(), last + 1 - m_pWrapData->GetCount());
    for (int line = first; line <= last; ++line)
        WrapLine(line);
    // Only a pass over the whole buffer makes all rows agree with this width and tab size; after a
    // partial pass the recorded values stay as they were.
    if (first == 0 && last == count - 1)
    {
        m_nWrapDataWidth = wrapWidth;
        m_nWrapDataTab = m_nTabWidth;
    }
}

// --- conversions

void CCrystalTextView::ScreenRowToLine(int screenRow, int& line, int& row)
{
    if (!m_bWrapOn || !m_pWrapData || m_pWrapData->GetCount() == 0)
    {
        // Without wrap data the screen row is the line, passed through unchecked, so the callers
        // that need a valid line clamp it themselves.
        line = screenRow;
        row = 0;
        return;
    }
    if (screenRow < 0)
    {
        line = 0;
        row = 0;
        return;
    }
    int before = 0;
    line = m_pWrapData->FindWeight(screenRow, before);
    row = std::min(screenRow - before, GetRowCount(line) - 1);
}

int CCrystalTextView::LineToScreenRow(int count)
{
    if (!m_bWrapOn || !m_pWrapData || m_pWrapData->GetCount() == 0 || count <= 0)
        return count;
    // The argument counts the lines above, and the result the rows they take. With row counts 1, 3
    // and 1, two lines give 4, and five lines give 5 + 2 = 7.
    const int known = m_pWrapData->GetCount();
    // Lines past the wrap data (not wrapped yet) count one row each.
    return m_pWrapData->GetWeightBefore(std::min(count, known)) + std::max(0, count - known);
}

CPoint CCrystalTextView::CharPosToRowPos(const CPoint& pos)
{
    // With wrapping off y remains the line number and is not a row. GetRowStart and GetRowLength
    // ignore the row in that case, so it can still be passed to them.
    if (!m_bWrapOn)
        return pos;
    const CWrapRowList* rows = GetWrapRows(pos.y);
    if (!rows)
        return CPoint(pos.x, 0);
    for (size_t r = 0; r < rows->size(); ++r)
    {
        const SWrapRow& row = (*rows)[r];
        // The end is exclusive, so a position on a boundary belongs to the next row: with rows {0,
        // 6} and {6, 9}, position 6 gives offset 0 in row 1.
        if (pos.x >= row.m_nStart && pos.x < row.m_nStart + row.m_nLength)
            return CPoint(pos.x - row.m_nStart, static_cast<int>(r));
    }
    if (pos.x < 0)
        return CPoint(0, 0);
    // The line's end lies in no row's range and is placed at the end of the last: position 15 in
    // the same rows gives offset 9 in row 1.
    return CPoint(rows->back().m_nLength, static_cast<int>(rows->size()) - 1);
}

CPoint CCrystalTextView::CharPosToScreenPos(const CPoint& pos)
{
    if (!m_bWrapOn)
        return pos;
    const CPoint rowPos = CharPosToRowPos(pos);
    return CPoint(rowPos.x, LineToScreenRow(pos.y) + rowPos.y);
}

int CCrystalTextView::CharPosToRowColumn(int line, int x)
{
    const wchar_t* text = GetLineText(line);
    if (!text)
        return 0;
    int start = 0;
    int length = GetLineLength(line);
    // Columns start again at 0 on each row, and tab stops with them, as WrapLine measures them.
    if (GetWrapRows(line))
    {
        const CPoint rowPos = CharPosToRowPos(CPoint(x, line));
        start = GetRowStart(line, rowPos.y);
        length = GetRowLength(line, rowPos.y);
        x = rowPos.x;
    }
    x = std::clamp(x, 0, length);
    int column = 0;
    for (int i = 0; i < x; ++i)
        column += text[start + i] == L'\t' ? m_nTabWidth - column % m_nTabWidth : 1;
    return column;
}

int CCrystalTextView::RowColumnToCharPos(int screenRowOrLine, int column)
{
    int line = screenRowOrLine;
    int row = 0;
    // The first argument is a screen row only while wrapping is on; otherwise it is the line
    // itself.
    if (m_bWrapOn)
        ScreenRowToLine(screenRowOrLine, line, row);
    line = std::clamp(line, 0, GetLineCount() - 1);
    const wchar_t* text = GetLineText(line);
    const int start = GetRowStart(line, row);
    const int length = GetRowLength(line, row);
    if (!text || column <= 0)
        return start;
    int cells = 0;
    for (int i = 0; i < length; ++i)
    {
        const bool tab = text[start + i] == L'\t';
        cells += tab ? m_nTabWidth - cells % m_nTabWidth : 1;
        if (cells < column)
            continue;
        // Inside a tab the nearer edge wins; a one-cell character ends at the column.
        const bool after = tab ? cells - m_nTabWidth / 2 < column : cells == column;
        return start + i + (after ? 1 : 0);
    }
    // The row is shorter than the column asked for, so its end is the nearest position.
    return start + length;
}

CPoint CCrystalTextView::CharPosToColumn(const CPoint& pos)
{
    const int line = std::clamp(static_cast<int>(pos.y), 0, GetLineCount() - 1);
    const wchar_t* text = GetLineText(line);
    const int length = GetLineLength(line);
    const int x = std::max(0, static_cast<int>(pos.x));
    int column = 0;
    // Counted from the line's start and not from a wrapped row. With tab width 4, position 2 in
    // "a\tb" is column 1 + 3 = 4.
    for (int i = 0; i < std::min(x, length); ++i)
        column += text[i] == L'\t' ? m_nTabWidth - column % m_nTabWidth : 1;
    // Past the line's end every position is one column.
    column += std::max(0, x - length);
    return CPoint(column, line);
}

int CCrystalTextView::ColumnToCharPos(const CPoint& pos, BOOL anyColumn)
{
    int line = pos.y;
    if (!anyColumn)
        line = std::clamp(line, 0, GetLineCount() - 1);
    // Reached only with anyColumn, since the line is clamped otherwise. There is no text to
    // measure, so the column itself serves as the position.
    if (line < 0 || line >= GetLineCount())
        return std::max(0, static_cast<int>(pos.x));
    const wchar_t* text = GetLineText(line);
    const int length = GetLineLength(line);
    const int column = std::max(0, static_cast<int>(pos.x));
    int cells = 0;
    for (int i = 0; i < length; ++i)
    {
        const int next = cells + (text[i] == L'\t' ? m_nTabWidth - cells % m_nTabWidth : 1);
        // A column inside a tab gives the tab's own index: in "a\tb" with tab width 4, columns 1
        // to 3 give 1 and column 4 gives 2.
        if (column < next)
            return i;
        cells = next;
    }
    if (!anyColumn)
        return length;
    // Continues past the end at one position per column, the reverse of CharPosToColumn: in a line
    // of 5 plain characters column 8 gives 8, where the clamped form gives 5.
    return length + (column - cells);
}

CPoint CCrystalTextView::SnapToCharStart(const CPoint& pos)
{
    // With x above 0 here and below the length further down, both reads of the text stay inside
    // the line.
    if (pos.x <= 0 || pos.y < 0 || pos.y >= GetLineCount())
        return pos;
    const int length = GetLineLength(pos.y);
    if (pos.x >= length)
        return pos;
    const wchar_t* text = GetLineText(pos.y);
    if (IS_LOW_SURROGATE(text[pos.x]) && IS_HIGH_SURROGATE(text[pos.x - 1]))
        return CPoint(pos.x - 1, pos.y);
    return pos;
}

CPoint CCrystalTextView::ClientToTextPos(const CPoint& point, BOOL asColumn)
{
    const int rowHeight = GetLineHeight();
    int screenRow = point.y / rowHeight + m_nTopRow;
    // Integer division rounds towards zero, which would put points just above the window on the
    // top row. With rows 20 high, y from -1 to -20 gives the row above the top one, and -21 the
    // row above that.
    if (point.y < 0)
        screenRow = m_nTopRow - 1 - (-point.y - 1) / rowHeight;
    int line = 0;
    int row = 0;
    ScreenRowToLine(std::max(0, screenRow), line, row);
    line = std::clamp(line, 0, GetLineCount() - 1);
    int column = (point.x - GetMarginWidth()) / GetCharWidth() + m_nFirstColumn;
    // The same correction to the left of the text, so a point in the margin gives columns before
    // the first visible one; the result is then held at 0.
    if (point.x < GetMarginWidth())
        column = m_nFirstColumn - 1 - (GetMarginWidth() - point.x - 1) / GetCharWidth();
    column = std::max(0, column);
    if (asColumn)
        return CPoint(column, line);

    const wchar_t* text = GetLineText(line);
    const int start = GetRowStart(line, row);
    const int length = GetRowLength(line, row);
    // A point to the right of the text keeps this value and so gives the row's end.
    int index = length;
    int cells = 0;
    for (int i = 0; i < length; ++i)
    {
        cells += text[start + i] == L'\t' ? m_nTabWidth - cells % m_nTabWidth : 1;
        // The character whose cells hold the column is chosen, with no rounding to the nearer
        // edge; AdjustToNearestChar shifts the point beforehand for that.
        if (column < cells)
        {
            index = i;
            break;
        }
    }
    return SnapToCharStart(CPoint(start + index, line));
}

CPoint CCrystalTextView::TextPosToClient(const CPoint& pos, BOOL asColumn)
{
    const CPoint screenPos = CharPosToScreenPos(pos);
    // Rows above the top one give a negative y, so the result may lie outside the window.
    const int y = (screenPos.y - m_nTopRow) * GetLineHeight();
    int column = pos.x;
    if (!asColumn)
    {
        const int line = std::clamp(static_cast<int>(pos.y), 0, GetLineCount() - 1);
        const wchar_t* text = GetLineText(line);
        const CPoint rowPos = CharPosToRowPos(CPoint(pos.x, line));
        const int start = GetRowStart(line, rowPos.y);
        // The offset is limited to the row, so a position past the line's end is placed at the end
        // of its text.
        const int count = std::clamp(static_cast<int>(rowPos.x), 0, GetRowLength(line, rowPos.y));
        column = 0;
        for (int i = 0; i < count; ++i)
            column += text[start + i] == L'\t' ? m_nTabWidth - column % m_nTabWidth : 1;
    }
    // With a margin of 30, first column 10 and characters 8 wide, column 12 lies at 30 + 2 * 8 =
    // 46.
    return CPoint(GetMarginWidth() + (column - m_nFirstColumn) * GetCharWidth(), y);
}

CPoint CCrystalTextView::AdjustToNearestChar(const CPoint& point)
{
    // Half a cell is added because ClientToTextPos rounds down to a whole cell. With characters 8
    // wide, a point 3 pixels into a cell stays in it, and one 5 pixels in moves to the next.
    return CPoint(point.x + GetCharWidth() / 2, point.y);
}
