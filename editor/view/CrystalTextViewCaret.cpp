// CCrystalTextView: the caret and the selection, column mode, and the text of ranges.
#include "editor/view/CrystalTextView.h"

#include "core/WordCharacters.h"
#include "editor/buffer/CrystalTextBuffer.h"

#include <algorithm>
#include <utility>

namespace
{
// Strict text order, line first and then position in the line: (9,2) comes before (0,3), and two
// equal positions are not before each other.
bool Before(const CPoint& a, const CPoint& b)
{
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}
}

// --- word characters of caret moves

BOOL CCrystalTextView::IsWordChar(wchar_t c)
{
    return IsCaretWordCharacter(c);
}

BOOL CCrystalTextView::IsWhiteSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

// Looks at the character before the position, so a position just behind a word still finds its
// start: in "ab cd", 5 gives 3. Where that character is no word character the position stays, and
// the walk never leaves its line.
CPoint CCrystalTextView::WordStartAt(const CPoint& pos)
{
    const int line = std::clamp(static_cast<int>(pos.y), 0, GetLineCount() - 1);
    const wchar_t* text = GetLineText(line);
    int x = std::clamp(static_cast<int>(pos.x), 0, GetLineLength(line));
    while (text && x > 0 && IsWordChar(text[x - 1]))
        --x;
    return CPoint(x, line);
}

// Mirror of WordStartAt, but it looks at the character at the position: in "ab cd", 0 gives 2, and
// 2, which is on the space, stays 2.
CPoint CCrystalTextView::WordEndAt(const CPoint& pos)
{
    const int line = std::clamp(static_cast<int>(pos.y), 0, GetLineCount() - 1);
    const wchar_t* text = GetLineText(line);
    const int length = GetLineLength(line);
    int x = std::clamp(static_cast<int>(pos.x), 0, length);
    while (text && x < length && IsWordChar(text[x]))
        ++x;
    return CPoint(x, line);
}

// --- selection

void CCrystalTextView::SetSelectionRange(const CPoint& start, const CPoint& end)
{
    // A negative GetKeyState means the key is down. Left Alt is read afresh at each call, so the
    // selection's shape follows the key; inside a typing scope it is ignored.
    const BOOL altDown = m_nTypingScopes == 0 && ::GetKeyState(VK_LMENU) < 0;
    // An empty stream selection shows nothing: from one to another nothing is repainted.
    const bool nothingShown = start == end && m_ptSelFrom == m_ptSelTo && !m_bColumnMode && !altDown &&
                              !m_bAltColumnSelection;
    m_bAltColumnSelection = altDown;
    // A moved start, or a block, can change the look of every line, so the old and the new range
    // are both repainted. Where just the end of a stream selection moves, the lines between the
    // two ends are enough: from 3..5 to 3..9 repaints 5..9.
    if (!nothingShown && (start != m_ptSelFrom || m_bColumnMode || altDown))
    {
        InvalidateLineRange(start.y, end.y);
        InvalidateLineRange(m_ptSelFrom.y, m_ptSelTo.y);
    }
    else if (!nothingShown && end != m_ptSelTo)
    {
        InvalidateLineRange(end.y, m_ptSelTo.y);
    }
    m_ptSelFrom = start;
    m_ptSelTo = end;
}

// Writes the ordered copy that drawing and hit tests read. m_ptSelFrom and m_ptSelTo keep the
// direction in which the selection was made.
void CCrystalTextView::NormalizeSelection()
{
    CPoint start = m_ptSelFrom;
    CPoint end = m_ptSelTo;
    if (Before(end, start))
        std::swap(start, end);
    // Ordering by line can leave a block's columns crossed: (8,2) to (3,5) becomes (3,2) to (8,5).
    // A stream selection must keep its x values, as each belongs to its own line.
    if (IsColumnSelection() && end.x < start.x)
        std::swap(start.x, end.x);
    m_ptOrderedSelStart = start;
    m_ptOrderedSelEnd = end;
}

// Compares the raw ends, so a block over several lines with no width also counts as a selection.
BOOL CCrystalTextView::IsSelection() const
{
    return m_ptSelFrom != m_ptSelTo;
}

// Reads the ordered ends as NormalizeSelection last left them; a caller that may have changed the
// selection since then uses IsInsideSelectionNow.
BOOL CCrystalTextView::IsPosInSelection(const CPoint& pos)
{
    const CPoint& start = m_ptOrderedSelStart;
    const CPoint& end = m_ptOrderedSelEnd;
    if (pos.y < start.y || pos.y > end.y)
        return FALSE;
    const BOOL columns = IsColumnSelection();
    const int x = columns ? CharPosToColumn(pos).x : pos.x;
    if (columns || start.y == end.y)
        return start.x <= x && x < end.x;
    if (pos.y > start.y && pos.y < end.y)
        return TRUE;
    if (pos.y == start.y)
        return x >= start.x;
    return x < end.x;
}

BOOL CCrystalTextView::IsInsideSelectionNow(const CPoint& pos)
{
    NormalizeSelection();
    return IsPosInSelection(pos);
}

void CCrystalTextView::GetSelectionRange(CPoint& start, CPoint& end, BOOL toChars)
{
    NormalizeSelection();
    start = m_ptOrderedSelStart;
    end = m_ptOrderedSelEnd;
    // Each corner is converted on its own line. With tabs, the same column can be a different
    // character index on each, so end.x may come out below start.x even for an ordered block.
    if (toChars && IsColumnSelection())
    {
        start.x = ColumnToCharPos(start);
        end.x = ColumnToCharPos(end);
    }
}

void CCrystalTextView::GetSelectedText(CString& text)
{
    NormalizeSelection();
    GetText(m_ptOrderedSelStart, m_ptOrderedSelEnd, text, IsColumnSelection());
}

// Without asColumns the x values are character indexes and the buffer delivers the range; with it
// they are display columns, cut out line by line. Either way the ends may come in any order, and
// text is emptied first.
void CCrystalTextView::GetText(const CPoint& start, const CPoint& end, CString& text, BOOL asColumns)
{
    text.Empty();
    if (start == end || !m_pTextBuffer || m_pTextBuffer->GetLineCount() == 0)
        return;
    if (!asColumns)
    {
        CPoint from = ClampTextPos(start);
        CPoint to = ClampTextPos(end);
        if (Before(to, from))
            std::swap(from, to);
        m_pTextBuffer->GetText(from.y, from.x, to.y, to.x, text);
        return;
    }
    const int left = std::min(start.x, end.x);
    const int right = std::max(start.x, end.x);
    const int lastLine = std::min(static_cast<int>(std::max(start.y, end.y)), GetLineCount() - 1);
    for (int line = std::max(0L, std::min(start.y, end.y)); line <= lastLine; ++line)
    {
        // A line too short to reach the block adds no characters but still gets its line break
        // below, so the copied rows keep their places.
        if (GetLineDisplayWidth(line) >= left)
        {
            const int from = ColumnToCharPos(CPoint(left, line));
            const int to = ColumnToCharPos(CPoint(right, line));
            if (to > from)
                text.Append(GetLineText(line) + from, to - from);
        }
        // Breaks go between lines only: a block of three lines has two.
        if (line < lastLine)
            text += L"\r\n";
    }
}

CPoint CCrystalTextView::ClampTextPos(const CPoint& pos)
{
    CPoint result = pos;
    const int lastLine = GetLineCount() - 1;
    result.y = std::clamp(static_cast<int>(result.y), 0, lastLine);
    result.x = std::max(0, static_cast<int>(result.x));
    if (result.x > GetLineLength(result.y))
    {
        if (result.y < lastLine)
            result = CPoint(0, result.y + 1);
        else
            result.x = GetLineLength(result.y);
    }
    return result;
}

void CCrystalTextView::SelectAll()
{
    const int lastLine = GetLineCount() - 1;
    // In column mode the block must span the widest line, so its right edge, and the caret with
    // it, may lie beyond the end of the last line.
    const int width = m_bColumnMode ? GetMaxLineWidth() : GetLineLength(lastLine);
    const CPoint end(width, lastLine);
    SetSelectionRange(CPoint(0, 0), end);
    SetCaretTextPos(end);
}

void CCrystalTextView::SetColumnMode(BOOL on)
{
    // BOOL is an int, so the truth values are compared: any two nonzero values mean the same mode.
    if (!on == !m_bColumnMode)
        return;
    m_bColumnMode = on;
    m_ptCaret.y = std::clamp(static_cast<int>(m_ptCaret.y), 0, GetLineCount() - 1);
    // The caret's x changes its unit with the mode, from character index to display column or
    // back. This has to come before the ideal column, the caret's placement and the collapsed
    // selection, which all use the new value.
    if (on)
        m_ptCaret.x = CharPosToColumn(m_ptCaret).x;
    else
        m_ptCaret.x = ColumnToCharPos(m_ptCaret);
    m_nIdealCaretColumn = ComputeIdealColumn();
    UpdateCaret();
    if (m_bMarkCurrentLine && HasWindow())
        Invalidate(FALSE);
    // The selection collapses to the caret; its anchor goes with it.
    SetSelectionRange(m_ptCaret, m_ptCaret);
    m_ptSelAnchor = m_ptCaret;
}

// --- caret

int CCrystalTextView::ComputeIdealColumn()
{
    // Here x is a column already. Otherwise the ideal column is counted within the caret's wrapped
    // row.
    if (IsColumnSelection())
        return m_ptCaret.x;
    const int line = std::clamp(static_cast<int>(m_ptCaret.y), 0, GetLineCount() - 1);
    return CharPosToRowColumn(line, m_ptCaret.x);
}

void CCrystalTextView::SetCaretTextPos(const CPoint& pos)
{
    // The ideal column is taken from the position as given; only then does UpdateCaret pull a
    // caret outside a column selection into the text.
    m_ptCaret = pos;
    m_nIdealCaretColumn = ComputeIdealColumn();
    UpdateCaret();
    if (m_bMarkCurrentLine && HasWindow())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

CPoint CCrystalTextView::GetCaretTextPos(BOOL clamp)
{
    if (clamp)
    {
        // Clamping changes the stored caret, not just the returned copy; UpdateCaret relies on
        // this.
        m_ptCaret.y = std::clamp(static_cast<int>(m_ptCaret.y), 0, GetLineCount() - 1);
        m_ptCaret.x = std::clamp(static_cast<int>(m_ptCaret.x), 0, GetLineLength(m_ptCaret.y));
    }
    return m_ptCaret;
}

void CCrystalTextView::GoToTextPos(int line, int x)
{
    if (line < 0 || line >= GetLineCount())
        return;
    const CPoint caret(x, line);
    SetCaretTextPos(caret);
    // Uses m_ptCaret rather than the requested position, because SetCaretTextPos may have clamped
    // x. Selection, anchor and scrolling then agree with the caret.
    SetSelectionRange(m_ptCaret, m_ptCaret);
    m_ptSelAnchor = m_ptCaret;
    ScrollIntoView(m_ptCaret, FALSE);
}

// A negative last means down to the window's bottom. Otherwise the band covers all wrapped rows of
// both end lines: with top row 10 and height 16, a first line at row 12 and a last line at row 13
// with two rows give pixels 32 to 80.
void CCrystalTextView::InvalidateLineRange(int first, int last)
{
    if (!HasWindow())
        return;
    const int lastLine = GetLineCount() - 1;
    CRect client;
    GetClientRect(&client);
    const int rowHeight = GetLineHeight();
    if (last >= 0 && last < first)
        std::swap(first, last);
    first = std::clamp(first, 0, lastLine);
    CRect band(client.left, (LineToScreenRow(first) - m_nTopRow) * rowHeight, client.right, client.bottom);
    if (last >= 0)
    {
        last = std::clamp(last, 0, lastLine);
        band.bottom = (LineToScreenRow(last) + GetRowCount(last) - m_nTopRow) * rowHeight;
    }
    band.top = std::max(band.top, client.top);
    band.bottom = std::min(band.bottom, client.bottom);
    if (band.bottom > band.top)
        HoldRepaint(band);
}

void CCrystalTextView::HoldRepaint(const CRect& rect)
{
    // While repaints are held, the rectangle goes through a reusable scratch region. If that
    // cannot be made or set, the window is invalidated directly, so the repaint is not lost.
    if (m_nRepaintHolds > 0 && (m_repaintScratch.m_hObject || m_repaintScratch.CreateRectRgn(0, 0, 0, 0)) &&
        m_repaintScratch.SetRectRgn(rect.left, rect.top, rect.right, rect.bottom))
        HoldRepaint(m_repaintScratch, false);
    else
        InvalidateRect(&rect, FALSE);
}

void CCrystalTextView::HoldRepaint(HRGN region, bool erase)
{
    const UINT flags = RDW_INVALIDATE | (erase ? RDW_ERASE : 0);
    if (m_nRepaintHolds == 0)
    {
        ::RedrawWindow(m_hWnd, nullptr, region, flags);
        return;
    }
    // CombineRgn needs an existing destination, hence the empty region made at first use. The
    // first part of a hold is copied, which discards what an earlier hold left in the region;
    // later parts are added.
    const bool held = m_bRepaintHeld
                          ? ::CombineRgn(m_heldRepaint, m_heldRepaint, region, RGN_OR) != ERROR
                          : (m_heldRepaint.m_hObject || m_heldRepaint.CreateRectRgn(0, 0, 0, 0)) &&
                                ::CombineRgn(m_heldRepaint, region, nullptr, RGN_COPY) != ERROR;
    if (!held)
    {
        // Without a region to collect in, what is held and this part go now.
        SendHeldRepaint();
        ::RedrawWindow(m_hWnd, nullptr, region, flags);
        return;
    }
    m_bRepaintHeld = true;
    m_bHeldRepaintErases = m_bHeldRepaintErases || erase;
}

void CCrystalTextView::SendHeldRepaint() noexcept
{
    if (!m_bRepaintHeld)
        return;
    // Cleared before the window is checked, so without a window the held repaint is dropped.
    m_bRepaintHeld = false;
    // The window keeps one "erase" mark for its whole update region: asking for it with the
    // union is asking for it with the part that wanted it.
    const UINT flags = RDW_INVALIDATE | (std::exchange(m_bHeldRepaintErases, false) ? RDW_ERASE : 0);
    if (m_hWnd)
        ::RedrawWindow(m_hWnd, nullptr, m_heldRepaint, flags);
}

void CCrystalTextView::UpdateCaret()
{
    // Runs even without a window or inside a typing scope: the stored caret is kept in the text
    // although the system caret is not touched. In a column selection it may stand past a line's
    // end.
    if (!IsColumnSelection())
        m_ptCaret = GetCaretTextPos(TRUE);
    if (!HasWindow())
        return;
    if (m_nTypingScopes > 0)
    {
        // Only noted here; the end of the outermost typing scope places the caret once for all the
        // moves.
        m_bCaretPlacementHeld = true;
        return;
    }
    m_bCaretPlacementHeld = false;
    SSystemCaret& caret = m_systemCaret;
    if (!m_bHasFocus || m_bCaretHidden ||
        (!IsColumnSelection() && CharPosToColumn(m_ptCaret).x < m_nFirstColumn))
    {
        // HideCaret calls add up and each needs its own ShowCaret, so the view's own caret is
        // hidden only while it is shown.
        if (caret.owner == SSystemCaret::Owner::Other || (caret.owner == SSystemCaret::Owner::View && caret.shown))
            ::HideCaret(m_hWnd);
        caret.shown = false;
        return;
    }
    const int width = GetCaretWidth();
    const int height = GetLineHeight();
    // CreateCaret destroys the previous caret, so a new one is made only when the size or the
    // owner has changed.
    if (caret.owner != SSystemCaret::Owner::View || caret.width != width || caret.height != height)
    {
        // A new caret starts hidden.
        ::CreateCaret(m_hWnd, nullptr, width, height);
        caret = SSystemCaret();
        caret.owner = SSystemCaret::Owner::View;
        caret.width = width;
        caret.height = height;
    }
    const CPoint point = TextPosToClient(m_ptCaret, IsColumnSelection());
    if (point != caret.position)
    {
        ::SetCaretPos(point.x, point.y);
        caret.position = point;
    }
    HighlightMatchingBracket();
    if (!caret.shown)
    {
        ::ShowCaret(m_hWnd);
        caret.shown = true;
    }
}

CCrystalTextView::CTypingScope::~CTypingScope()
{
    // The held repaint goes out before the caret is placed, and each counter acts only when the
    // outermost scope brings it to zero.
    if (--m_view.m_nRepaintHolds == 0)
        m_view.SendHeldRepaint();
    if (--m_view.m_nTypingScopes > 0 || !m_view.m_bCaretPlacementHeld)
        return;
    // An exception leaving a destructor would end the program.
    try
    {
        m_view.UpdateCaret();
    }
    catch (...)
    {
        // The caret stays where it was; the next placement puts it right.
    }
}

// Changes only the record and calls no system function. With owner Other, the next visible
// placement creates a new caret, and a hidden one calls HideCaret regardless of shown.
void CCrystalTextView::ForgetSystemCaret(BOOL replaced)
{
    m_systemCaret = SSystemCaret();
    if (replaced)
        m_systemCaret.owner = SSystemCaret::Owner::Other;
}

// A flag and not a count: one RestoreCaret undoes any number of these calls.
void CCrystalTextView::HideCaretTemporarily()
{
    m_bCaretHidden = TRUE;
    UpdateCaret();
}

void CCrystalTextView::RestoreCaret()
{
    // The caret comes back only if UpdateCaret's other conditions, such as focus, allow it.
    m_bCaretHidden = FALSE;
    UpdateCaret();
}
