// CCrystalTextView: painting. The visible lines are composed in an off-screen bitmap (margin,
// number, rows of text in their syntax colours with selection, find marks, the matching
// bracket and wrap marks) and each stretch of lines that follow one another is copied to the
// window in one blit, so nothing flickers. The memory DC keeps its font, background mode and
// colours from line to line: they are set only where they change.
//
// Every character takes one fixed cell of the character width, so any font draws as a grid
// and visual columns map to pixels directly. Under word wrap the columns of a row count from
// the row's start, as the caret's do. The runs, selection, find marks and bracket of a row
// lay their visible cells down with their colours; the row is then drawn at once: each
// stretch of one background filled, and all characters of one text colour and font in one
// ExtTextOutW whose advances step over the others' cells.
#include "editor/view/CrystalTextView.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/view/ViewCompose.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace
{
// Characters handed to one ExtTextOutW call at most.
constexpr int kMaxCellsPerCall = 4000;
// The rows of the band composed off screen before it is copied to the window.
constexpr int kBandRows = 16;
}

// --- the whole window

BOOL CCrystalTextView::EnsureOffscreenBitmap(CDC* pDC, int width, int rows)
{
    if (m_pOffscreenBitmap && m_nBitmapRows >= rows && m_nBitmapWidth == width)
        return TRUE;
    m_pOffscreenBitmap.reset();
    m_nBitmapRows = 0;
    m_nBitmapWidth = 0;
    auto bitmap = std::make_unique<CBitmap>();
    if (!bitmap->CreateDrawingSurface(pDC, width, rows * GetLineHeight()))
        return FALSE;
    m_pOffscreenBitmap = std::move(bitmap);
    m_nBitmapRows = rows;
    m_nBitmapWidth = width;
    return TRUE;
}

void CCrystalTextView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    const int lineCount = GetLineCount();
    const int rowHeight = GetLineHeight();
    NormalizeSelection();
    if (UpdateLineNumberWidth())
    {
        UpdateVertScrollBar();
        UpdateHorzScrollBar();
        UpdateCaret();
        Invalidate(FALSE); // the rest of this pass still paints
    }
    CancelBracketInColouredRun();

    // The bitmap holds a band of the window's rows, at most kBandRows of them: a whole window
    // goes out in a few blits, and a new view's first paint touches a small bitmap rather than
    // one the size of the window. A line taller than that widens it to what the window shows
    // of the line.
    const int bandRows = std::min(client.Height() / rowHeight + 2, kBandRows);
    CDC memory;
    const BOOL offscreen =
        m_bComposeOffscreen && memory.CreateCompatibleDC(pDC) && EnsureOffscreenBitmap(pDC, client.Width(), std::max(m_nBitmapRows, bandRows));
    std::unique_ptr<CSelectObject> selectBitmap;
    if (offscreen)
        selectBitmap = std::make_unique<CSelectObject>(memory, *m_pOffscreenBitmap);
    // The memory DC's state for the whole paint (its font restored before the DC goes).
    CSelectObject selectFont(memory.m_hDC);
    struct SComposeScope
    {
        SViewCompose saved = ViewCompose();
        ~SComposeScope() { ViewCompose() = saved; }
    } composeScope;
    if (offscreen)
    {
        const HGDIOBJ font = GetFont()->m_hObject;
        selectFont.Select(font);
        memory.SetBkMode(TRANSPARENT);
        ViewCompose() = SViewCompose{memory.m_hDC, font, CLR_INVALID, CLR_INVALID};
    }

    const int margin = GetMarginWidth();
    const int numberWidth = m_bShowLineNumbers ? m_nLineNumberWidth : 2;
    m_fieldFill = SFieldFill{margin - numberWidth,
                             margin,
                             GetColourOfIndex(m_bMarkerArea ? TextColourMargin : TextColourBackground),
                             GetColourOfIndex(m_bShowLineNumbers ? TextColourLineNumberBackground : TextColourBackground),
                             GetColourOfIndex(TextColourBackground),
                             FALSE};
    // Lines outside the clip box are passed over without asking the DC about each: a
    // keystroke repaints one line of the window.
    CRect clipBox = client;
    const int clipKind = pDC->GetClipBox(&clipBox);
    if (clipKind == ERROR)
        clipBox = client;
    else if (clipKind == NULLREGION)
        clipBox.SetRectEmpty();
    // The window's pixel rows [bandTop, bandBottom) composed at the bitmap's top and not
    // copied yet: lines that follow one another go out in one blit.
    int bandTop = -1;
    int bandBottom = -1;
    // The band's bitmap rows [0, filledBottom) hold the fields' fill. Each fill reaches twice
    // as many rows as the one before (as far as the window and the paint go): a whole window
    // takes a few fills, a keystroke's line one of its own size.
    int filledBottom = 0;
    int fillRows = 1;
    auto copyBand = [&] {
        if (bandTop >= 0 && bandBottom > bandTop)
            pDC->BitBlt(0, bandTop, client.Width(), bandBottom - bandTop, &memory, 0, 0, SRCCOPY);
        bandTop = -1;
        bandBottom = -1;
    };
    int line = 0;
    int firstRow = 0;
    ScreenRowToLine(m_nTopRow, line, firstRow);
    for (int y = -firstRow * rowHeight; y < client.bottom && y < clipBox.bottom; ++line)
    {
        const int shown = line < lineCount ? line : -1;
        const int height = (shown < 0 ? 1 : GetRowCount(shown)) * rowHeight;
        const CRect lineRect(0, y, client.right, y + height);
        if (y + height > clipBox.top && pDC->RectVisible(&lineRect))
        {
            // Composed below the band's lines; its first visible pixel row at the bitmap's
            // top when it starts a band, so rows above the window fall outside the bitmap.
            // Without a bitmap the line is drawn in place.
            const int visibleTop = std::max(y, 0);
            const int visibleHeight = std::min(y + height, static_cast<int>(client.bottom)) - visibleTop;
            if (bandTop >= 0 && (visibleTop != bandBottom || bandBottom + visibleHeight - bandTop > m_nBitmapRows * rowHeight))
                copyBand();
            if (offscreen && selectBitmap && visibleHeight > m_nBitmapRows * rowHeight)
            {
                selectBitmap.reset();
                if (EnsureOffscreenBitmap(pDC, client.Width(), (visibleHeight + rowHeight - 1) / rowHeight))
                    selectBitmap = std::make_unique<CSelectObject>(memory, *m_pOffscreenBitmap);
            }
            const bool composed = offscreen && selectBitmap;
            if (composed)
            {
                const int bandStart = bandTop >= 0 ? bandTop : visibleTop;
                if (bandTop < 0)
                {
                    filledBottom = 0; // the bitmap holds the band before
                    fillRows = 1;
                }
                const int lineBottom = visibleTop + visibleHeight - bandStart;
                if (lineBottom > filledBottom)
                {
                    const int reach =
                        std::min({m_nBitmapRows * rowHeight, static_cast<int>(client.bottom) - bandStart,
                                  static_cast<int>(clipBox.bottom) - bandStart});
                    const int bottom = std::max(lineBottom, std::min(reach, filledBottom + fillRows * rowHeight));
                    FillBandFields(client.Width(), filledBottom, bottom);
                    filledBottom = bottom;
                    fillRows *= 2;
                }
                m_fieldFill.lineOnFill = TRUE;
            }
            CDC* target = composed ? &memory : pDC;
            const int top = composed ? y - (bandTop >= 0 ? bandTop : visibleTop) : y;
            PaintMargin(target, CRect(0, top, margin - numberWidth, top + height), shown);
            const CRect numbers(margin - numberWidth, top, margin, top + height);
            if (m_bShowLineNumbers)
                DrawLineNumber(target, numbers, shown);
            else
                FillLineField(target, numbers, GetColourOfIndex(TextColourBackground));
            PaintTextLine(target, CRect(margin, top, client.right, top + height), shown);
            m_fieldFill.lineOnFill = FALSE;
            if (composed)
            {
                if (bandTop < 0)
                    bandTop = visibleTop;
                bandBottom = visibleTop + visibleHeight;
            }
        }
        else
        {
            copyBand(); // the lines below do not follow the band's
        }
        y += height;
    }
    copyBand();
    DrawColumnBlockEdge(pDC, client);
}

void CCrystalTextView::DrawColumnBlockEdge(CDC* pDC, const CRect& client)
{
    if (!m_bColumnMode || !(m_bHasFocus || m_bSelWhenInactive) || m_ptOrderedSelStart.y == m_ptOrderedSelEnd.y)
        return;
    const int margin = GetMarginWidth();
    const int rowHeight = GetLineHeight();
    const int lastLine = std::min(static_cast<int>(m_ptOrderedSelEnd.y), GetLineCount() - 1);
    const int x = margin + (m_ptOrderedSelStart.x - m_nFirstColumn) * GetCharWidth();
    CRect bar(x, (LineToScreenRow(m_ptOrderedSelStart.y) - m_nTopRow) * rowHeight, x + 1,
              (LineToScreenRow(lastLine) + GetRowCount(lastLine) - m_nTopRow) * rowHeight);
    if (bar.right < margin)
        return;
    bar.left = std::max(bar.left, static_cast<LONG>(margin));
    bar.IntersectRect(&bar, &client);
    if (bar.IsRectEmpty())
        return;
    pDC->FillSolidRect(&bar, GetColourOfIndex(m_bSelWhenInactive ? TextColourSelBackgroundInactive : TextColourSelBackground));
}

// --- one line of text

SColourRun* CCrystalTextView::GetRunArray(int length)
{
    const size_t needed = static_cast<size_t>(std::max(1, length)) * 3;
    if (m_aRuns.size() < needed)
        m_aRuns.resize(needed);
    return m_aRuns.data();
}

void CCrystalTextView::PaintTextLine(CDC* pDC, const CRect& rect, int line)
{
    if (line < 0)
    {
        FillLineField(pDC, rect, GetColourOfIndex(TextColourPastLineEnd));
        return;
    }
    COLORREF background = kNoColour;
    COLORREF lineText = kNoColour;
    BOOL drawWhitespace = TRUE;
    GetLineColourSet(line, background, lineText, drawWhitespace);
    if (background == kNoColour)
        background = GetColourOfIndex(TextColourBackground);
    const COLORREF restBackground = drawWhitespace ? background : GetColourOfIndex(TextColourPastLineEnd);
    const COLORREF selectionBox =
        GetColourOfIndex(m_bSelWhenInactive ? TextColourSelBackgroundInactive : TextColourSelBackground);
    const BOOL showSelection = m_bHasFocus || m_bSelWhenInactive;
    const BOOL columns = IsColumnSelection();
    const int cw = GetCharWidth();
    const int rowHeight = GetLineHeight();
    const int length = GetLineLength(line);

    if (length == 0 && (!columns || m_ptOrderedSelStart.x == m_ptOrderedSelEnd.x))
    {
        int x = rect.left;
        if (!columns && m_nFirstColumn == 0 && showSelection && IsPosInSelection(CPoint(0, line)))
        {
            FillLineField(pDC, CRect(x, rect.top, x + cw, rect.bottom), selectionBox);
            x += cw;
        }
        FillLineField(pDC, CRect(x, rect.top, rect.right, rect.bottom), restBackground);
        GetLineStartState(line);
        return;
    }

    const LPCTSTR text = GetLineText(line);
    const int rows = GetRowCount(line);
    LineParseState state = GetLineStartState(line - 1);
    // Composing, the DC is the bitmap: its state stays for the next line. Elsewhere the
    // line sets the DC's state and restores it at its end.
    const BOOL composing = IsComposing(pDC);
    CRect clipBox;
    if (composing)
        clipBox.SetRect(0, 0, rect.right, m_nBitmapRows * rowHeight);
    else
        pDC->GetClipBox(&clipBox);
    CSelectObject selectFont(pDC->m_hDC);
    COLORREF oldText = kNoColour;
    int oldMode = 0;
    if (composing)
    {
        SelectComposeFont(GetFont()->m_hObject);
    }
    else
    {
        selectFont.Select(GetFont()->m_hObject);
        oldText = pDC->GetTextColor();
        oldMode = pDC->SetBkMode(TRANSPARENT);
    }
    m_crDcBack = kNoColour;

    // Draws characters [from, to) of the line in the colours of run colour. A piece wholly
    // left of the row only moves the origin, unless a column block may pad it into view.
    auto drawPiece = [&](CPoint& origin, const CRect& rowRect, int colour, int from, int to) {
        if (origin.x < rowRect.left && (!columns || to < length))
        {
            const int column = (origin.x - rowRect.left) / cw + m_nFirstColumn;
            const int width = DisplayWidthOf(text, from, to - from, column);
            if (origin.x + width * cw <= rowRect.left)
            {
                origin.x += width * cw;
                return;
            }
        }
        const COLORREF back = GetLineBackground(line, colour);
        m_cellStyle.m_crBack = back == kNoColour ? background : back;
        m_cellStyle.m_crText = lineText != kNoColour ? lineText : GetColourOfIndex(colour);
        m_cellStyle.m_hFont = static_cast<HFONT>(GetFont(IsBoldColour(colour), IsItalicColour(colour))->m_hObject);
        DrawTextSegment(pDC, origin, rowRect, colour, text, from, to - from, line);
    };

    CRect rowRect(rect.left, rect.top, rect.right, rect.top + rowHeight);
    const int originX = rect.left - m_nFirstColumn * cw;
    for (int row = 0; row < rows; ++row, rowRect.OffsetRect(0, rowHeight))
    {
        const int rowStart = GetRowStart(line, row);
        const int rowLength = GetRowLength(line, row);
        int runCount = 0;
        SColourRun* runs = nullptr;
        BOOL ended = TRUE;
        // Where the row's drawing ends: a long line is parsed and drawn only as far as the
        // window shows it.
        int rowEnd = rowStart + rowLength;
        if (rowLength > 0)
        {
            runs = GetRunArray(rowLength);
            int first = 0;
            int stop = 0;
            if (rows == 1 && rowLength >= kLongLineLength)
                GetVisibleChars(line, first, stop);
            if (rows == 1 && rowLength >= kLongLineLength &&
                ColourLongLine(line, first, stop, runs, &runCount, state, ended))
                rowEnd = std::min(rowEnd, stop);
            else
                state = ColourRow(state, line, row, runs, &runCount);
            runCount = std::clamp(runCount, 0, rowLength * 3);
        }
        else
        {
            // A row without characters has no runs, but the state goes on through it: an
            // empty line inside a block comment leaves the comment open for the lines below.
            state = ColourRow(state, line, row, nullptr, nullptr);
        }
        if (row == rows - 1 && ended)
            SetLineEndState(line, state);
        // Rows outside the DC (a line taller than the window) are parsed, not drawn.
        if (rowRect.bottom <= clipBox.top || rowRect.top >= clipBox.bottom)
            continue;

        if (!composing || !IsFieldFilled(rowRect, background))
            FillBack(pDC, rowRect, background);
        m_crRowFilled = background;
        BeginRowCells(rowRect);
        CPoint origin(originX, rowRect.top);
        if (runCount == 0)
        {
            drawPiece(origin, rowRect, TextColourNormal, rowStart, rowEnd);
        }
        else
        {
            const int drawnLength = rowEnd - rowStart;
            if (runs[0].m_nStart > 0)
                drawPiece(origin, rowRect, TextColourNormal, rowStart, rowStart + std::min(runs[0].m_nStart, drawnLength));
            // Past the row's right edge nothing more shows.
            for (int i = 0; i < runCount && origin.x < rowRect.right; ++i)
            {
                const int from = rowStart + std::clamp(runs[i].m_nStart, 0, drawnLength);
                const int to = i + 1 < runCount ? rowStart + std::clamp(runs[i + 1].m_nStart, 0, drawnLength) : rowEnd;
                // The last run is drawn even when empty: a column block may pad the line.
                if (to > from || i + 1 == runCount)
                    drawPiece(origin, rowRect, runs[i].m_nColour, from, std::max(from, to));
            }
        }
        DrawRowCells(pDC, rowRect);

        if (origin.x < rowRect.right)
        {
            int x = std::max(origin.x, rowRect.left);
            if (!columns && row == rows - 1 && origin.x >= rowRect.left && showSelection &&
                IsPosInSelection(CPoint(rowEnd, line)))
            {
                FillBack(pDC, CRect(origin.x, rowRect.top, origin.x + cw, rowRect.bottom), selectionBox);
                x = origin.x + cw;
            }
            // The row's fill already covers the rest in the line's own background.
            if (x < rowRect.right && restBackground != m_crRowFilled)
                FillBack(pDC, CRect(x, rowRect.top, rowRect.right, rowRect.bottom), restBackground);
        }
        if (m_bWordWrapMarks && row < rows - 1)
            DrawWrapMark(pDC, GetColourOfIndex(TextColourNormal),
                         CRect(rowRect.right - 2 - cw, rowRect.top, rowRect.right - 2, rowRect.bottom));
    }
    m_crRowFilled = kNoColour;
    if (composing)
        return;
    if (m_crDcBack != kNoColour)
        pDC->SetBkColor(m_crDcBackBefore);
    m_crDcBack = kNoColour;
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldText);
}

SViewCompose& ViewCompose()
{
    static thread_local SViewCompose compose;
    return compose;
}

void CCrystalTextView::FillBack(CDC* pDC, const RECT& rect, COLORREF colour)
{
    if (IsComposing(pDC))
    {
        ComposeFill(rect, colour);
        return;
    }
    if (colour != m_crDcBack)
    {
        const COLORREF previous = ::SetBkColor(pDC->m_hDC, colour);
        if (m_crDcBack == kNoColour)
            m_crDcBackBefore = previous;
        m_crDcBack = colour;
    }
    ::ExtTextOutW(pDC->m_hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

void CCrystalTextView::FillBandFields(int width, int top, int bottom)
{
    const SFieldFill& fill = m_fieldFill;
    const struct
    {
        int right;
        COLORREF colour;
    } fields[] = {{fill.numbersLeft, fill.margin}, {fill.textLeft, fill.numbers}, {width, fill.text}};
    int left = 0;
    for (size_t i = 0; i < std::size(fields); ++i)
    {
        // Fields of one colour side by side take one fill.
        if (i + 1 < std::size(fields) && fields[i + 1].colour == fields[i].colour)
            continue;
        if (fields[i].right > left && bottom > top)
            ComposeFill(CRect(left, top, fields[i].right, bottom), fields[i].colour);
        left = std::max(left, fields[i].right);
    }
}

BOOL CCrystalTextView::IsFieldFilled(const RECT& rect, COLORREF colour) const
{
    const SFieldFill& fill = m_fieldFill;
    if (!fill.lineOnFill)
        return FALSE;
    // Every field the rectangle reaches into has the colour.
    auto holds = [&](int left, int right, COLORREF fieldColour) {
        return rect.right <= left || rect.left >= right || fieldColour == colour;
    };
    return holds(INT_MIN, fill.numbersLeft, fill.margin) && holds(fill.numbersLeft, fill.textLeft, fill.numbers) &&
           holds(fill.textLeft, INT_MAX, fill.text);
}

void CCrystalTextView::FillLineField(CDC* pDC, const RECT& rect, COLORREF colour)
{
    if (!IsComposing(pDC) || !IsFieldFilled(rect, colour))
        FillField(pDC, rect, colour);
}

// --- long lines

void CCrystalTextView::GetVisibleChars(int line, int& first, int& stop)
{
    const int length = GetLineLength(line);
    const int lastColumn = m_nFirstColumn + GetWindowColumnCount() + 1;
    if (GetLineDisplayWidth(line) == length)
    {
        // Without tabs every character takes one column.
        first = std::min(m_nFirstColumn, length);
        stop = std::min(lastColumn + 1, length);
        return;
    }
    first = ColumnToCharPos(CPoint(m_nFirstColumn, line));
    stop = std::min(length, ColumnToCharPos(CPoint(lastColumn, line)) + 1);
}

BOOL CCrystalTextView::ColourLongLine(int line, int from, int stopAt, SColourRun* runs, int* count, LineParseState& state,
                                      BOOL& ended)
{
    const LineParseState lineStart = GetLineStartState(line - 1);
    auto found = m_longLineMarks.find(line);
    if (found == m_longLineMarks.end())
    {
        if (m_longLineMarks.size() >= 256)
            m_longLineMarks.clear();
        found = m_longLineMarks.emplace(line, SParseMarks()).first;
        found->second.m_lineStart = lineStart;
    }
    SParseMarks& marks = found->second;
    if (marks.m_lineStart != lineStart)
    {
        // The line starts in another state now: its marks no longer hold.
        marks = SParseMarks();
        marks.m_lineStart = lineStart;
    }
    SParseMark mark{0, lineStart, TextColourNormal};
    for (const SParseMark& kept : marks.m_marks)
    {
        if (kept.m_nPos > from)
            break;
        mark = kept;
    }
    *count = 0;
    if (!ColourLineFrom(mark, stopAt, line, runs, count, &marks, state, ended))
    {
        m_longLineMarks.erase(found);
        return FALSE;
    }
    return TRUE;
}

void CCrystalTextView::TrimLongLineMarks(int line, int x)
{
    auto found = m_longLineMarks.find(line);
    if (found == m_longLineMarks.end())
        return;
    std::vector<SParseMark>& marks = found->second.m_marks;
    // A mark holds while everything the parser read before reaching it is unchanged.
    const int last = x < 0 ? -1 : x - found->second.m_nReach + 1;
    marks.erase(std::find_if(marks.begin(), marks.end(), [last](const SParseMark& mark) { return mark.m_nPos > last; }),
                marks.end());
}

// --- segments, find marks and cells

int CCrystalTextView::SegmentCellOf(const SDisplaySegment& segment, int index) const
{
    const int end = segment.m_nStart + segment.m_nCount;
    const int last = std::clamp(index, segment.m_nStart, end);
    int column = segment.m_nColumn;
    for (int i = segment.m_nStart; i < last; ++i)
        column += segment.m_pText[i] == L'\t' ? m_nTabWidth - column % m_nTabWidth : 1;
    return column - segment.m_nColumn + std::max(0, index - end);
}

void CCrystalTextView::DrawTextSegment(CDC* pDC, CPoint& origin, const CRect& clip, int colourIndex, LPCTSTR lineText,
                                       int start, int count, int line)
{
    const int cw = GetCharWidth();
    SDisplaySegment segment;
    segment.m_pText = lineText;
    segment.m_nStart = start;
    segment.m_nCount = std::max(0, count);
    segment.m_nColumn = (origin.x - clip.left) / cw + m_nFirstColumn;
    ExpandCells(lineText, start, segment.m_nCount, segment.m_nColumn, m_strDisplayCells);

    int selFrom = 0;
    int selTo = 0;
    const BOOL inSelectionLines = line >= m_ptOrderedSelStart.y && line <= m_ptOrderedSelEnd.y;
    if (IsColumnSelection() && inSelectionLines)
    {
        // Columns of the line; a block reaching past the line's end pads it with spaces so
        // that the block's colour covers short lines.
        const int left = std::min(m_ptOrderedSelStart.x, m_ptOrderedSelEnd.x);
        const int right = std::max(m_ptOrderedSelStart.x, m_ptOrderedSelEnd.x);
        const int endColumn = segment.m_nColumn + static_cast<int>(m_strDisplayCells.size());
        if (start + segment.m_nCount >= GetLineLength(line) && right > endColumn)
            m_strDisplayCells.append(static_cast<size_t>(right - endColumn), L' ');
        selFrom = left - segment.m_nColumn;
        selTo = right - segment.m_nColumn;
    }
    else if (!IsColumnSelection() && inSelectionLines)
    {
        const int from = line == m_ptOrderedSelStart.y ? static_cast<int>(m_ptOrderedSelStart.x) : 0;
        const int to = line == m_ptOrderedSelEnd.y ? static_cast<int>(m_ptOrderedSelEnd.x) : start + segment.m_nCount;
        selFrom = SegmentCellOf(segment, std::clamp(from, start, start + segment.m_nCount));
        selTo = SegmentCellOf(segment, std::clamp(to, start, start + segment.m_nCount));
    }
    segment.m_pCells = m_strDisplayCells.c_str();
    segment.m_nCells = static_cast<int>(m_strDisplayCells.size());
    selFrom = std::clamp(selFrom, 0, segment.m_nCells);
    selTo = std::clamp(selTo, selFrom, segment.m_nCells);

    if (!m_bHasFocus && !m_bSelWhenInactive)
    {
        DrawTextWithFindMarks(pDC, origin, clip, segment, 0, segment.m_nCells, line);
        return;
    }

    // The matching bracket, or the bracket before the caret, while a match exists: one
    // character drawn in the bracket colours.
    BOOL bracket = FALSE;
    if (selFrom == selTo && m_colors[STextColors::HighlightBrackets] && m_ptMatchBracket.y >= 0)
    {
        auto inSegment = [&](int x) { return x >= start && x < start + segment.m_nCount; };
        int x = -1;
        const int match = PositionToCharIndex(m_ptMatchBracket, m_bColumnMode);
        const int beforeCaret = PositionToCharIndex(m_ptCaret, IsColumnSelection()) - 1;
        if (m_ptMatchBracket.y == line && inSegment(match))
            x = match;
        else if (m_ptCaret.y == line && inSegment(beforeCaret))
            x = beforeCaret;
        if (x >= 0)
        {
            selFrom = SegmentCellOf(segment, x);
            selTo = SegmentCellOf(segment, x + 1);
            bracket = TRUE;
        }
    }

    DrawTextWithFindMarks(pDC, origin, clip, segment, 0, selFrom, line);
    if (selTo > selFrom)
    {
        const SCellStyle saved = m_cellStyle;
        if (bracket)
        {
            m_cellStyle.m_crBack = GetColourOfIndex(TextColourBracketBackground);
            m_cellStyle.m_crText = GetColourOfIndex(TextColourBracketText);
        }
        else
        {
            m_cellStyle.m_crBack =
                GetColourOfIndex(m_bSelWhenInactive ? TextColourSelBackgroundInactive : TextColourSelBackground);
            m_cellStyle.m_crText = GetColourOfIndex(m_bSelWhenInactive ? TextColourSelTextInactive : TextColourSelText);
        }
        DrawTextRun(pDC, origin, clip, segment.m_pCells + selFrom, selTo - selFrom);
        m_cellStyle = saved;
    }
    DrawTextWithFindMarks(pDC, origin, clip, segment, selTo, segment.m_nCells, line);
}

void CCrystalTextView::DrawTextWithFindMarks(CDC* pDC, CPoint& origin, const CRect& clip, const SDisplaySegment& segment,
                                             int from, int to, int line)
{
    if (to <= from)
        return;
    const CFindMarkList* marks = GetLineFindMarks(line);
    if (!marks || marks->empty())
    {
        DrawTextRun(pDC, origin, clip, segment.m_pCells + from, to - from);
        return;
    }
    const COLORREF savedBack = m_cellStyle.m_crBack;
    int position = from;
    for (const LINEFINDMARK& mark : *marks)
    {
        const int markFrom = SegmentCellOf(segment, mark.nStart);
        if (markFrom >= to)
            break;
        const int markTo = std::min(SegmentCellOf(segment, mark.nStart + mark.nLength), to);
        if (markTo <= position)
            continue;
        const int overlapFrom = std::max(markFrom, position);
        DrawTextRun(pDC, origin, clip, segment.m_pCells + position, overlapFrom - position);
        m_cellStyle.m_crBack = mark.crBack ? mark.crBack : GetColourOfIndex(TextColourFindMarkBackground);
        DrawTextRun(pDC, origin, clip, segment.m_pCells + overlapFrom, markTo - overlapFrom);
        m_cellStyle.m_crBack = savedBack;
        position = markTo;
    }
    DrawTextRun(pDC, origin, clip, segment.m_pCells + position, to - position);
}

void CCrystalTextView::BeginRowCells(const CRect& clip)
{
    const size_t slots = static_cast<size_t>(std::max<LONG>(0, clip.Width()) / GetCharWidth() + 2);
    if (m_aRowCells.size() < slots)
        m_aRowCells.resize(slots);
    m_nRowCells = 0;
}

void CCrystalTextView::DrawTextRun(CDC* pDC, CPoint& origin, const CRect& clip, const wchar_t* cells, int count)
{
    if (count <= 0)
        return;
    const int cw = GetCharWidth();
    // Cells wholly left of the clip rectangle give the same pixels undrawn; drawing stops one
    // cell past its right edge.
    const int first = origin.x < clip.left ? std::min(count, static_cast<int>((clip.left - origin.x) / cw)) : 0;
    const int last = std::min(count, std::max(0, static_cast<int>((clip.right - origin.x) / cw) + 2));
    for (int i = first; i < last; ++i)
    {
        const int slot = (origin.x + i * cw - clip.left) / cw;
        if (slot < 0 || slot >= static_cast<int>(m_aRowCells.size()))
            continue;
        // Slots skipped by a piece that laid nothing down stay empty.
        for (; m_nRowCells < slot; ++m_nRowCells)
            m_aRowCells[static_cast<size_t>(m_nRowCells)].m_bUsed = false;
        SRowCell& cell = m_aRowCells[static_cast<size_t>(slot)];
        cell.m_ch = cells[i];
        cell.m_style = m_cellStyle;
        cell.m_bUsed = true;
        m_nRowCells = std::max(m_nRowCells, slot + 1);
    }
    origin.x += count * cw;
}

void CCrystalTextView::DrawRowCells(CDC* pDC, const CRect& clip)
{
    const int cw = GetCharWidth();
    const int count = m_nRowCells;
    // Backgrounds: one fill per stretch of one colour.
    for (int i = 0; i < count;)
    {
        if (!m_aRowCells[static_cast<size_t>(i)].m_bUsed)
        {
            ++i;
            continue;
        }
        const COLORREF back = m_aRowCells[static_cast<size_t>(i)].m_style.m_crBack;
        int j = i + 1;
        while (j < count && m_aRowCells[static_cast<size_t>(j)].m_bUsed &&
               m_aRowCells[static_cast<size_t>(j)].m_style.m_crBack == back)
            ++j;
        // The row was filled with its background already.
        if (back != m_crRowFilled)
        {
            CRect fill(clip.left + i * cw, clip.top, clip.left + j * cw, clip.bottom);
            fill.IntersectRect(&fill, &clip);
            FillBack(pDC, fill, back);
        }
        i = j;
    }
    // Text: every character of one colour and font in one call, its advance reaching the
    // next character of the same kind. Blanks draw nothing on their background.
    for (int i = 0; i < count; ++i)
        m_aRowCells[static_cast<size_t>(i)].m_bDrawn = !m_aRowCells[static_cast<size_t>(i)].m_bUsed ||
                                                       m_aRowCells[static_cast<size_t>(i)].m_ch == L' ';
    // The row's fonts; outside a paint's composing the DC's own font again at the end.
    const BOOL composing = IsComposing(pDC);
    CSelectObject selectFont(pDC->m_hDC);
    HGDIOBJ font = composing ? ViewCompose().font : ::GetCurrentObject(pDC->m_hDC, OBJ_FONT);
    for (int i = 0; i < count; ++i)
    {
        if (m_aRowCells[static_cast<size_t>(i)].m_bDrawn)
            continue;
        const SCellStyle style = m_aRowCells[static_cast<size_t>(i)].m_style;
        m_strRowText.clear();
        m_anRowAdvances.clear();
        int previous = i;
        for (int j = i; j < count; ++j)
        {
            SRowCell& cell = m_aRowCells[static_cast<size_t>(j)];
            if (cell.m_bDrawn || cell.m_style.m_crText != style.m_crText || cell.m_style.m_hFont != style.m_hFont)
                continue;
            if (!m_strRowText.empty())
                m_anRowAdvances.push_back((j - previous) * cw);
            m_strRowText += cell.m_ch;
            previous = j;
            cell.m_bDrawn = true;
        }
        m_anRowAdvances.push_back(cw);
        if (composing)
        {
            SelectComposeFont(style.m_hFont);
            SetComposeTextColour(style.m_crText);
        }
        else
        {
            if (style.m_hFont != font)
            {
                selectFont.Select(style.m_hFont);
                font = style.m_hFont;
            }
            pDC->SetTextColor(style.m_crText);
        }
        for (size_t k = 0; k < m_strRowText.size(); k += kMaxCellsPerCall)
        {
            const size_t n = std::min<size_t>(kMaxCellsPerCall, m_strRowText.size() - k);
            int x = clip.left + i * cw;
            for (size_t a = 0; a < k; ++a)
                x += m_anRowAdvances[a];
            ::ExtTextOutW(pDC->m_hDC, x, clip.top, ETO_CLIPPED, &clip, m_strRowText.c_str() + k, static_cast<UINT>(n),
                          m_anRowAdvances.data() + k);
        }
    }
    m_nRowCells = 0;
}

void CCrystalTextView::DrawWrapMark(CDC* pDC, COLORREF colour, const CRect& rect)
{
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 1, colour))
        return;
    CSelectObject selectPen(*pDC, pen);
    const int x = rect.left;
    const int y = rect.top + rect.Height() / 2 - 3;
    const POINT arrow[] = {{x + 2, y}, {x + 6, y}, {x + 6, y + 4}, {x, y + 4}};
    pDC->Polyline(arrow, 4);
    pDC->MoveTo(x + 2, y + 3);
    pDC->LineTo(x + 2, y + 6);
    pDC->MoveTo(x + 3, y + 2);
    pDC->LineTo(x + 3, y + 7);
}

// --- display strings

int CCrystalTextView::DisplayWidthOf(LPCTSTR lineText, int start, int count, int column) const
{
    int end = column;
    for (int i = start; i < start + count; ++i)
        end += lineText[i] == L'\t' ? m_nTabWidth - end % m_nTabWidth : 1;
    return end - column;
}

void CCrystalTextView::ExpandCells(LPCTSTR lineText, int start, int count, int column, std::wstring& out) const
{
    out.clear();
    if (count <= 0 || !lineText)
        return;
    out.reserve(static_cast<size_t>(count));
    for (int i = start; i < start + count; ++i)
    {
        const wchar_t c = lineText[i];
        if (c == L'\t')
        {
            const int cells = m_nTabWidth - column % m_nTabWidth;
            out += m_bShowTabs ? kTabSymbol : L' ';
            out.append(static_cast<size_t>(cells - 1), L' ');
            column += cells;
            continue;
        }
        out += c == L' ' && m_bShowSpaces ? kSpaceSymbol : c;
        ++column;
    }
}

int CCrystalTextView::ExpandLineForDisplay(LPCTSTR lineText, int start, int count, CString& out)
{
    out.Empty();
    if (count <= 0 || !lineText)
        return 0;
    int column = 0;
    for (int i = 0; i < start; ++i)
        column += lineText[i] == L'\t' ? m_nTabWidth - column % m_nTabWidth : 1;
    std::wstring cells;
    ExpandCells(lineText, start, count, column, cells);
    out = cells.c_str();
    return out.GetLength();
}

// --- the matching bracket

int CCrystalTextView::PositionToCharIndex(const CPoint& pos, BOOL visual)
{
    if (pos.y < 0 || pos.y >= GetLineCount())
        return -1;
    return visual ? ColumnToCharPos(pos) : static_cast<int>(pos.x);
}

BOOL CCrystalTextView::IsInColouredRun(int line, int x)
{
    if (line < 0 || line >= GetLineCount() || x < 0 || x >= GetLineLength(line))
        return FALSE;
    if (GetRowCount(line) == 1 && GetLineLength(line) >= kLongLineLength)
    {
        int runCount = 0;
        SColourRun* runs = GetRunArray(GetLineLength(line));
        LineParseState state = 0;
        BOOL ended = TRUE;
        if (ColourLongLine(line, x, x + 1, runs, &runCount, state, ended))
        {
            int colour = TextColourNormal;
            for (int i = 0; i < runCount && runs[i].m_nStart <= x; ++i)
                colour = runs[i].m_nColour;
            return colour != TextColourNormal;
        }
    }
    LineParseState state = GetLineStartState(line - 1);
    for (int row = 0; row < GetRowCount(line); ++row)
    {
        const int rowStart = GetRowStart(line, row);
        const int rowLength = GetRowLength(line, row);
        if (rowLength <= 0)
            continue;
        int runCount = 0;
        SColourRun* runs = GetRunArray(rowLength);
        state = ColourRow(state, line, row, runs, &runCount);
        if (x >= rowStart + rowLength)
            continue;
        runCount = std::clamp(runCount, 0, rowLength * 3);
        int colour = TextColourNormal;
        for (int i = 0; i < runCount && runs[i].m_nStart <= x - rowStart; ++i)
            colour = runs[i].m_nColour;
        return colour != TextColourNormal;
    }
    return FALSE;
}

void CCrystalTextView::CancelBracketInColouredRun()
{
    if (m_ptMatchBracket.y < 0)
        return;
    const CPoint match = m_ptMatchBracket;
    if (IsInColouredRun(match.y, PositionToCharIndex(match, m_bColumnMode)) ||
        IsInColouredRun(m_ptCaret.y, PositionToCharIndex(m_ptCaret, IsColumnSelection()) - 1))
        m_ptMatchBracket.y = -1;
}

const CFindMarkList* CCrystalTextView::GetLineFindMarks(int line)
{
    const CCrystalTextBuffer* buffer = GetTextBuffer();
    if (!buffer || line < 0 || line >= buffer->GetLineCount())
        return nullptr;
    return buffer->GetLineFindMarks(line);
}
