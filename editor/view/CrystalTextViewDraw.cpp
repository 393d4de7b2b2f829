// CCrystalTextView: painting and the printing hooks. Until the full drawing exists, every
// visible row is written plainly (text and selection colours, no syntax colours, no margin
// symbols) and printing uses the framework's defaults.
#include "editor/view/CrystalTextView.h"

#include "editor/buffer/CrystalTextBuffer.h"

#include <algorithm>
#include <string>

void CCrystalTextView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    if (UpdateLineNumberWidth())
    {
        UpdateVertScrollBar();
        UpdateHorzScrollBar();
        UpdateCaret();
        Invalidate(FALSE);
    }
    NormalizeSelection();

    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(pDC, client.Width(), client.Height());
    CSelectObject selectBitmap(memory, bitmap);
    CSelectObject selectFont(memory, *GetFont());

    const int rowHeight = GetLineHeight();
    const int margin = GetMarginWidth();
    const int lineCount = GetLineCount();
    int line = 0;
    int row = 0;
    ScreenRowToLine(m_nTopRow, line, row);
    int y = -row * rowHeight;
    while (y < client.bottom)
    {
        const int shown = line < lineCount ? line : -1;
        const int height = (shown < 0 ? 1 : GetRowCount(shown)) * rowHeight;
        PaintMargin(&memory, CRect(0, y, margin, y + height), shown);
        PaintTextLine(&memory, CRect(margin, y, client.right, y + height), shown);
        y += height;
        ++line;
    }
    pDC->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
}

void CCrystalTextView::PaintMargin(CDC* pDC, const CRect& rect, int line)
{
    pDC->FillSolidRect(&rect, GetColourOfIndex(TextColourMargin));
    if (!m_bShowLineNumbers || line < 0)
        return;
    CRect numbers(rect.right - m_nLineNumberWidth, rect.top, rect.right - 4, rect.top + GetLineHeight());
    pDC->FillSolidRect(&numbers, GetColourOfIndex(TextColourLineNumberBackground));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetColourOfIndex(TextColourLineNumberText));
    CString number;
    number.Format(L"%d", line + 1);
    pDC->DrawText(number, &numbers, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
}

void CCrystalTextView::PaintTextLine(CDC* pDC, const CRect& rect, int line)
{
    pDC->FillSolidRect(&rect, GetColourOfIndex(line < 0 ? TextColourPastLineEnd : TextColourBackground));
    if (line < 0)
        return;
    const int rowHeight = GetLineHeight();
    const int cellWidth = GetCharWidth();
    const wchar_t* text = GetLineText(line);
    pDC->SetBkMode(OPAQUE);
    for (int row = 0; row < GetRowCount(line); ++row)
    {
        const int start = GetRowStart(line, row);
        const int length = GetRowLength(line, row);
        // Cells of the row, tabs expanded from the row start; cellOf[i] is where character
        // start + i begins.
        std::wstring cells;
        std::vector<int> cellOf(static_cast<size_t>(length) + 1);
        for (int i = 0; i < length; ++i)
        {
            cellOf[static_cast<size_t>(i)] = static_cast<int>(cells.size());
            const wchar_t c = text[start + i];
            if (c == L'\t')
                cells.append(static_cast<size_t>(m_nTabWidth - static_cast<int>(cells.size()) % m_nTabWidth), L' ');
            else
                cells += c;
        }
        cellOf[static_cast<size_t>(length)] = static_cast<int>(cells.size());

        // The selected characters of this row.
        int selFrom = 0;
        int selTo = 0;
        if (IsSelection() && line >= m_ptOrderedSelStart.y && line <= m_ptOrderedSelEnd.y)
        {
            if (IsColumnSelection())
            {
                selFrom = ColumnToCharPos(CPoint(m_ptOrderedSelStart.x, line));
                selTo = ColumnToCharPos(CPoint(m_ptOrderedSelEnd.x, line));
            }
            else
            {
                selFrom = line == m_ptOrderedSelStart.y ? m_ptOrderedSelStart.x : 0;
                selTo = line == m_ptOrderedSelEnd.y ? m_ptOrderedSelEnd.x : GetLineLength(line);
            }
            selFrom = std::clamp(selFrom - start, 0, length);
            selTo = std::clamp(selTo - start, 0, length);
        }
        const int top = rect.top + row * rowHeight;
        const int origin = rect.left - m_nFirstColumn * cellWidth;
        auto drawPiece = [&](int from, int to, bool selected) {
            if (to <= from)
                return;
            const int firstCell = cellOf[static_cast<size_t>(from)];
            const int lastCell = cellOf[static_cast<size_t>(to)];
            CRect piece(origin + firstCell * cellWidth, top, origin + lastCell * cellWidth, top + rowHeight);
            piece.IntersectRect(&piece, &rect);
            if (piece.IsRectEmpty())
                return;
            pDC->SetBkColor(GetColourOfIndex(selected ? TextColourSelBackground : TextColourBackground));
            pDC->SetTextColor(GetColourOfIndex(selected ? TextColourSelText : TextColourNormal));
            std::vector<INT> advances(static_cast<size_t>(lastCell - firstCell), cellWidth);
            pDC->ExtTextOut(origin + firstCell * cellWidth, top, ETO_OPAQUE | ETO_CLIPPED, &piece,
                            cells.c_str() + firstCell, static_cast<UINT>(lastCell - firstCell), advances.data());
        };
        drawPiece(0, selFrom, false);
        drawPiece(selFrom, selTo, true);
        drawPiece(std::max(selFrom, selTo), length, false);
    }
}

COLORREF CCrystalTextView::GetLineBackground(int line, int colourIndex)
{
    return static_cast<COLORREF>(-1);
}

void CCrystalTextView::GetLineColourSet(int line, COLORREF& background, COLORREF& text, BOOL& drawWhitespace)
{
    background = static_cast<COLORREF>(-1);
    text = static_cast<COLORREF>(-1);
    drawWhitespace = FALSE;
}

LineParseState CCrystalTextView::ColourRow(LineParseState state, int line, int row, SColourRun* runs, int* count)
{
    return 0;
}

LineParseState CCrystalTextView::ColourLine(LineParseState state, int line, SColourRun* runs, int* count)
{
    return 0;
}

// --- printing

void CCrystalTextView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnPrepareDC(pDC, pInfo);
}

BOOL CCrystalTextView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return CView::OnPreparePrinting(pInfo);
}

void CCrystalTextView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnBeginPrinting(pDC, pInfo);
}

void CCrystalTextView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnPrint(pDC, pInfo);
}

void CCrystalTextView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnEndPrinting(pDC, pInfo);
}
