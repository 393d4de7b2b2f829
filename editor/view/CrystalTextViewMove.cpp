// CCrystalTextView: caret movement commands and the keys the view handles itself.
#include "editor/view/CrystalTextView.h"

#include "editor/buffer/CrystalTextBuffer.h"

#include <algorithm>

// Moves the caret in answer to keys and commands, and keeps selection, scroll position and
// aimed-for column in step with it. Each command works out a new m_ptCaret and ends, directly or
// through another command, in FinishCaretMove, so the caret must be final before that call. With
// extend the anchor stays and the selection grows; without it the anchor joins the caret and the
// selection becomes empty. In column mode m_ptCaret.x is a visual column that may lie past the
// line's end; otherwise it is a character index. OnKeyDown maps keys to these commands, with Shift
// as extend.
void CCrystalTextView::FinishCaretMove(BOOL extend, BOOL keepIdeal)
{
    if (!keepIdeal)
        m_nIdealCaretColumn = ComputeIdealColumn();
    ScrollIntoView(m_ptCaret);
    UpdateCaret();
    // Must follow the final caret position: anchor and caret are then equal and the range set
    // below is empty.
    if (!extend)
        m_ptSelAnchor = m_ptCaret;
    SetSelectionRange(m_ptSelAnchor, m_ptCaret);
}

int CCrystalTextView::GetPageRows()
{
    // One row less than the window holds, so a row of the old page stays in sight: 30 rows move by
    // 29. The lower bound of 1 keeps paging alive in a window one row high.
    return std::max(1, GetWindowRowCount() - 1);
}

// --- characters and words

void CCrystalTextView::KeepCaretInText()
{
    // The line is settled first because the limit for x depends on it. The bounds need at least
    // one line in the buffer, since std::clamp requires the lower not to exceed the upper.
    m_ptCaret.y = std::clamp(static_cast<int>(m_ptCaret.y), 0, GetLineCount() - 1);
    if (!m_bColumnMode)
        m_ptCaret.x = std::clamp(static_cast<int>(m_ptCaret.x), 0, GetLineLength(m_ptCaret.y));
}

void CCrystalTextView::CaretLeft(BOOL extend)
{
    KeepCaretInText();
    if (IsSelection() && !extend)
    {
        // The selection may have been made backwards, so its ends are put in order before the
        // earlier one is used. The caret only drops the selection here and does not also step
        // left.
        NormalizeSelection();
        m_ptCaret = m_ptOrderedSelStart;
    }
    else if (m_ptCaret.x <= 0)
    {
        // At the very start of the text nothing moves, but FinishCaretMove still runs and scrolls
        // the caret into view.
        if (m_ptCaret.y > 0)
        {
            --m_ptCaret.y;
            m_ptCaret.x = m_bColumnMode ? GetLineDisplayWidth(m_ptCaret.y) : GetLineLength(m_ptCaret.y);
        }
    }
    else
    {
        --m_ptCaret.x;
        // The step may land on the second half of a surrogate pair. With a pair at 4 and 5, going
        // left from 6 gives 5, which snaps to 4.
        if (!m_bColumnMode)
            m_ptCaret = SnapToCharStart(m_ptCaret);
    }
    FinishCaretMove(extend);
}

void CCrystalTextView::CaretRight(BOOL extend)
{
    KeepCaretInText();
    if (IsSelection() && !extend)
    {
        NormalizeSelection();
        m_ptCaret = m_ptOrderedSelEnd;
    }
    else if (m_bColumnMode)
    {
        // There is no upper limit in column mode: the caret runs on past the line's end and does
        // not go to the next line.
        ++m_ptCaret.x;
    }
    else if (m_ptCaret.x < GetLineLength(m_ptCaret.y))
    {
        ++m_ptCaret.x;
        // Never between the two halves of a surrogate pair.
        const wchar_t* text = GetLineText(m_ptCaret.y);
        // The length test comes first so that text is not read at the line's end. With a pair at 4
        // and 5, going right from 4 gives 5 and then 6.
        if (m_ptCaret.x < GetLineLength(m_ptCaret.y) && IS_LOW_SURROGATE(text[m_ptCaret.x]) &&
            IS_HIGH_SURROGATE(text[m_ptCaret.x - 1]))
            ++m_ptCaret.x;
    }
    else if (m_ptCaret.y < GetLineCount() - 1)
    {
        m_ptCaret = CPoint(0, m_ptCaret.y + 1);
    }
    FinishCaretMove(extend);
}

void CCrystalTextView::CaretWordLeft(BOOL extend)
{
    // An existing selection is just collapsed to its start, which CaretLeft already does; no word
    // is skipped.
    if (IsSelection() && !extend)
    {
        CaretLeft(extend);
        return;
    }
    CPoint pos = GetCaretTextPos(!m_bColumnMode);
    // The word search works on characters, so a column-mode caret is turned into a character index
    // here and back into a column after the search.
    if (m_bColumnMode)
        pos = CPoint(ColumnToCharPos(pos), std::clamp(static_cast<int>(pos.y), 0, GetLineCount() - 1));
    if (pos.x == 0 && pos.y == 0)
    {
        FinishCaretMove(extend);
        return;
    }
    // The search goes on from the end of the previous line, so the caret lands on the start of
    // that line's last word, not on its end. If that line is empty the caret stops there.
    if (pos.x == 0)
    {
        --pos.y;
        pos.x = GetLineLength(pos.y);
    }
    const wchar_t* text = GetLineText(pos.y);
    int x = pos.x;
    // Blanks before the caret are passed first, then one run of the same kind. In "foo bar  " the
    // caret goes from 9 over the blanks to 7, then over the word to 4.
    while (x > 0 && IsWhiteSpace(text[x - 1]))
        --x;
    if (x > 0 && IsWordChar(text[x - 1]))
    {
        while (x > 0 && IsWordChar(text[x - 1]))
            --x;
    }
    else
    {
        // Punctuation forms a run of its own, ended by a blank or by a word character.
        while (x > 0 && !IsWordChar(text[x - 1]) && !IsWhiteSpace(text[x - 1]))
            --x;
    }
    pos.x = x;
    if (m_bColumnMode)
    {
        pos.x = CharPosToColumn(pos).x;
        // When the caret has gone above the anchor's line in column mode, the anchor is brought
        // along to the right end of the new line, so the block covers one line. This only matters
        // with extend, as FinishCaretMove overwrites the anchor otherwise.
        if (pos.y < m_ptSelAnchor.y)
            m_ptSelAnchor = CPoint(GetLineDisplayWidth(pos.y), pos.y);
    }
    m_ptCaret = pos;
    FinishCaretMove(extend);
}

void CCrystalTextView::CaretWordRight(BOOL extend)
{
    if (IsSelection() && !extend)
    {
        CaretRight(extend);
        return;
    }
    CPoint pos = GetCaretTextPos(!m_bColumnMode);
    if (m_bColumnMode)
        pos = CPoint(ColumnToCharPos(pos), std::clamp(static_cast<int>(pos.y), 0, GetLineCount() - 1));
    const int length = GetLineLength(pos.y);
    if (pos.x >= length)
    {
        // At the line's end the caret goes to the start of the next line, and stops there.
        if (pos.y < GetLineCount() - 1)
            pos = CPoint(0, pos.y + 1);
    }
    else
    {
        const wchar_t* text = GetLineText(pos.y);
        int x = pos.x;
        // The run under the caret is passed first and the blanks after it next: in "foo  bar" the
        // caret goes from 0 to 3 and on to 5. Starting on a blank, neither run loop advances and
        // only the blanks are skipped.
        if (IsWordChar(text[x]))
        {
            while (x < length && IsWordChar(text[x]))
                ++x;
        }
        else
        {
            while (x < length && !IsWordChar(text[x]) && !IsWhiteSpace(text[x]))
                ++x;
        }
        while (x < length && IsWhiteSpace(text[x]))
            ++x;
        pos.x = x;
    }
    if (m_bColumnMode)
    {
        pos.x = CharPosToColumn(pos).x;
        // Mirror of CaretWordLeft: a caret that has gone below the anchor's line takes the anchor
        // to column 0 of the new line.
        if (m_ptSelAnchor.y < pos.y)
            m_ptSelAnchor = CPoint(0, pos.y);
    }
    m_ptCaret = pos;
    FinishCaretMove(extend);
}

// --- lines and pages

void CCrystalTextView::CaretUp(BOOL extend)
{
    // Unlike CaretLeft, the caret still moves after the collapse, so it ends one row above the
    // start of the selection.
    if (IsSelection() && !extend)
    {
        NormalizeSelection();
        m_ptCaret = m_ptOrderedSelStart;
    }
    if (m_bColumnMode)
    {
        if (m_ptCaret.y > 0)
            --m_ptCaret.y;
    }
    else
    {
        const CPoint caret = GetCaretTextPos(TRUE);
        // Movement is by screen row, so in a wrapped line the caret goes to the row above within
        // the same line.
        const int screenRow = CharPosToScreenPos(caret).y;
        if (screenRow > 0)
        {
            // A negative value means no column is aimed for yet. It is taken before the caret
            // moves and then survives short lines: aiming for column 20, a line of 5 characters
            // gives 5 and a longer one after it gives 20 again.
            if (m_nIdealCaretColumn < 0)
                m_nIdealCaretColumn = ComputeIdealColumn();
            int line = screenRow - 1;
            int row = 0;
            ScreenRowToLine(screenRow - 1, line, row);
            const int x = std::min(RowColumnToCharPos(screenRow - 1, m_nIdealCaretColumn), GetLineLength(line));
            m_ptCaret = SnapToCharStart(CPoint(x, line));
        }
    }
    // Vertical moves keep the column they aim for.
    FinishCaretMove(extend, TRUE);
}

void CCrystalTextView::CaretDown(BOOL extend)
{
    // The collapse goes to the end here, so the move starts from the selection's last line.
    if (IsSelection() && !extend)
    {
        NormalizeSelection();
        m_ptCaret = m_ptOrderedSelEnd;
    }
    if (m_bColumnMode)
    {
        if (m_ptCaret.y < GetLineCount() - 1)
            ++m_ptCaret.y;
    }
    else
    {
        const CPoint caret = GetCaretTextPos(TRUE);
        const int screenRow = CharPosToScreenPos(caret).y;
        // On the last screen row the caret stays where it is, and only the closing steps run.
        if (screenRow < GetScreenRowCount() - 1)
        {
            if (m_nIdealCaretColumn < 0)
                m_nIdealCaretColumn = ComputeIdealColumn();
            int line = screenRow + 1;
            int row = 0;
            ScreenRowToLine(screenRow + 1, line, row);
            const int x = std::min(RowColumnToCharPos(screenRow + 1, m_nIdealCaretColumn), GetLineLength(line));
            m_ptCaret = SnapToCharStart(CPoint(x, line));
        }
    }
    FinishCaretMove(extend, TRUE);
}

void CCrystalTextView::CaretPageDown(BOOL extend)
{
    CaretPageBy(GetPageRows(), extend);
}

void CCrystalTextView::CaretPageUp(BOOL extend)
{
    CaretPageBy(-GetPageRows(), extend);
}

void CCrystalTextView::CaretPageBy(int rows, BOOL extend)
{
    const int lastRow = GetScreenRowCount() - 1;
    // The last screen row may become the top one, so a page down near the end can leave empty
    // space below the text.
    const int top = std::clamp(m_nTopRow + rows, 0, std::max(0, lastRow));
    // At either end of the text nothing scrolls and the sibling views are left alone, yet the
    // caret below still moves towards the first or last row.
    if (top != m_nTopRow)
    {
        ScrollToTopLine(top);
        SyncSiblingViews(TRUE);
    }
    if (m_bWrapOn)
    {
        // Here x is the character offset within the row, not a visual column, so rows with tabs
        // may shift the caret sideways.
        const CPoint screenPos = CharPosToScreenPos(GetCaretTextPos(TRUE));
        int line = 0;
        int row = 0;
        ScreenRowToLine(std::clamp(static_cast<int>(screenPos.y) + rows, 0, std::max(0, lastRow)), line, row);
        // A row's end is the next row's start: on rows before the last the caret stays
        // on its own row.
        const int rowLength = GetRowLength(line, row);
        // For a row starting at 80 with 40 characters the furthest position is 119, since
        // CharPosToRowPos counts 120 to the next row. The max covers a row of length 0.
        const int limit = row < GetRowCount(line) - 1 ? std::max(0, rowLength - 1) : rowLength;
        m_ptCaret = CPoint(GetRowStart(line, row) + std::min(static_cast<int>(screenPos.x), limit), line);
    }
    else
    {
        m_ptCaret.y = std::clamp(static_cast<int>(m_ptCaret.y) + rows, 0, GetLineCount() - 1);
        if (!m_bColumnMode)
            m_ptCaret.x = std::min(static_cast<int>(m_ptCaret.x), GetLineLength(m_ptCaret.y));
    }
    // Both branches carry over a character offset from another line or row, which may fall inside
    // a surrogate pair.
    if (!m_bColumnMode)
        m_ptCaret = SnapToCharStart(m_ptCaret);
    FinishCaretMove(extend);
}

// --- line and document ends

void CCrystalTextView::CaretLineHome(BOOL extend)
{
    const int line = std::clamp(static_cast<int>(m_ptCaret.y), 0, GetLineCount() - 1);
    const wchar_t* text = GetLineText(line);
    const int length = GetLineLength(line);
    int blanks = 0;
    while (blanks < length && IsWhiteSpace(text[blanks]))
        ++blanks;
    // The caret must be compared with the blank count in characters, so a visual column is
    // converted first.
    const int x = m_bColumnMode ? ColumnToCharPos(CPoint(m_ptCaret.x, line)) : static_cast<int>(m_ptCaret.x);
    // Home switches between the first non-blank and the line's start: in "    foo" it goes from 7
    // to 4, from 4 to 0, and from 0 to 4. A line of blanks only gives 0.
    int home = blanks == length || x == blanks ? 0 : blanks;
    if (m_bColumnMode)
        home = CharPosToColumn(CPoint(home, line)).x;
    m_ptCaret = CPoint(home, line);
    FinishCaretMove(extend);
}

void CCrystalTextView::CaretLineEnd(BOOL extend)
{
    const int line = std::clamp(static_cast<int>(m_ptCaret.y), 0, GetLineCount() - 1);
    m_ptCaret = CPoint(m_bColumnMode ? GetLineDisplayWidth(line) : GetLineLength(line), line);
    FinishCaretMove(extend);
}

void CCrystalTextView::CaretDocumentStart(BOOL extend)
{
    m_ptCaret = CPoint(0, 0);
    FinishCaretMove(extend);
}

void CCrystalTextView::CaretDocumentEnd(BOOL extend)
{
    const int line = GetLineCount() - 1;
    m_ptCaret = CPoint(m_bColumnMode ? GetLineDisplayWidth(line) : GetLineLength(line), line);
    FinishCaretMove(extend);
}

void CCrystalTextView::CaretRowHome()
{
    const CPoint caret = GetCaretTextPos(!m_bColumnMode);
    // Only a line split into several rows has a row start of its own; for others CaretLineHome
    // decides, with its stop at the first non-blank.
    if (m_bWrapOn && GetRowCount(caret.y) > 1)
    {
        const CPoint rowPos = CharPosToRowPos(caret);
        m_ptCaret = CPoint(GetRowStart(caret.y, rowPos.y), caret.y);
        FinishCaretMove(FALSE);
        return;
    }
    CaretLineHome(FALSE);
}

void CCrystalTextView::CaretRowEnd()
{
    const CPoint caret = GetCaretTextPos(!m_bColumnMode);
    const int rows = m_bWrapOn ? GetRowCount(caret.y) : 1;
    if (rows > 1)
    {
        const CPoint rowPos = CharPosToRowPos(caret);
        // The last row may end at the line's length. Earlier rows stop one character short,
        // because their start plus length is already the next row: a row from 0 with 10 characters
        // gives 9.
        if (rowPos.y == rows - 1)
            m_ptCaret = CPoint(GetLineLength(caret.y), caret.y);
        else
            m_ptCaret = CPoint(GetRowStart(caret.y, rowPos.y) + GetRowLength(caret.y, rowPos.y) - 1, caret.y);
        FinishCaretMove(FALSE);
        return;
    }
    CaretLineEnd(FALSE);
}

// --- keys

void CCrystalTextView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // GetKeyState sets the high bit while a key is down, which makes the SHORT negative.
    const BOOL shift = ::GetKeyState(VK_SHIFT) < 0;
    const BOOL ctrl = ::GetKeyState(VK_CONTROL) < 0;
    switch (nChar)
    {
    case VK_PRIOR:
        CaretPageUp(shift);
        break;
    case VK_NEXT:
        CaretPageDown(shift);
        break;
    case VK_END:
        ctrl ? CaretDocumentEnd(shift) : CaretLineEnd(shift);
        break;
    case VK_HOME:
        ctrl ? CaretDocumentStart(shift) : CaretLineHome(shift);
        break;
    case VK_LEFT:
        ctrl ? CaretWordLeft(shift) : CaretLeft(shift);
        break;
    case VK_RIGHT:
        ctrl ? CaretWordRight(shift) : CaretRight(shift);
        break;
    case VK_UP:
        CaretUp(shift);
        break;
    case VK_DOWN:
        CaretDown(shift);
        break;
    // Keys handled above are not passed on; only the rest reach the base class.
    default:
        CView::OnKeyDown(nChar, nRepCnt, nFlags);
        break;
    }
}
