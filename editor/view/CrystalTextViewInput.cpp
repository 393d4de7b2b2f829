// CCrystalTextView: changes of the buffer (caches, positions, marks) and the focus.
#include "editor/view/CrystalTextView.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/view/BracketIndex.h"
#include "res/resource.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace
{
// Where an edit added or removed lines, read from the update context of the change.
struct SLineShift
{
    bool known = false;
    int at = 0;       // the first line added or removed
    int added = 0;
    int removed = 0;
    int firstChanged = 0;
    int lastChanged = 0;
    int firstColumn = 0; // the first character of firstChanged that changed
};

CCrystalTextBuffer::CInsertContext* AsInsert(CUpdateContext* context)
{
    return context && context->GetKind() == CUpdateContext::Kind::Insert
               ? static_cast<CCrystalTextBuffer::CInsertContext*>(context)
               : nullptr;
}

CCrystalTextBuffer::CDeleteContext* AsDelete(CUpdateContext* context)
{
    return context && context->GetKind() == CUpdateContext::Kind::Delete
               ? static_cast<CCrystalTextBuffer::CDeleteContext*>(context)
               : nullptr;
}

CCrystalTextBuffer::CInsertSeriesContext* AsInsertSeries(CUpdateContext* context)
{
    return context && context->GetKind() == CUpdateContext::Kind::InsertSeries
               ? static_cast<CCrystalTextBuffer::CInsertSeriesContext*>(context)
               : nullptr;
}

SLineShift ShiftOf(CUpdateContext* context)
{
    SLineShift shift;
    if (auto* insert = AsInsert(context))
    {
        shift.known = true;
        shift.at = insert->m_ptStart.y + 1;
        shift.added = insert->m_ptEnd.y - insert->m_ptStart.y;
        shift.firstChanged = insert->m_ptStart.y;
        shift.lastChanged = insert->m_ptEnd.y;
        shift.firstColumn = insert->m_ptStart.x;
    }
    else if (auto* erase = AsDelete(context))
    {
        shift.known = true;
        shift.at = erase->m_ptStart.y + 1;
        shift.removed = erase->m_ptEnd.y - erase->m_ptStart.y;
        shift.firstChanged = erase->m_ptStart.y;
        shift.lastChanged = erase->m_ptStart.y;
        shift.firstColumn = erase->m_ptStart.x;
    }
    return shift;
}
}

// --- buffer changes

void CCrystalTextView::AdjustLineCaches(CUpdateContext* context, DWORD flags, int line)
{
    const int count = m_pTextBuffer ? m_pTextBuffer->GetLineCount() : 0;
    auto* series = AsInsertSeries(context);
    if (series && !m_pWrapData)
    {
        // Insertions in many places (the comparison's filler lines): the caches follow each in
        // turn, so that lines the insertions did not touch keep their cached widths. Wrapped
        // rows are made again from the first change on instead, as wrapping a line reads its
        // text, which is where the last step left it.
        int stepCount = count;
        for (const CCrystalTextBuffer::CInsertContext& step : series->m_steps)
            stepCount -= step.m_ptEnd.y - step.m_ptStart.y;
        for (CCrystalTextBuffer::CInsertContext& step : series->m_steps)
        {
            stepCount += step.m_ptEnd.y - step.m_ptStart.y;
            AdjustLineCachesTo(&step, flags, step.m_ptStart.y, stepCount);
        }
        return;
    }
    AdjustLineCachesTo(context, flags, line, count);
}

void CCrystalTextView::AdjustLineCachesTo(CUpdateContext* context, DWORD flags, int line, int count)
{
    const int first = std::clamp(line, 0, std::max(0, count - 1));
    m_nParseStatesValid = std::min(m_nParseStatesValid, first);

    if (flags & UpdateSingleLine)
    {
        const SLineShift shift = ShiftOf(context);
        TrimLongLineMarks(line, shift.known ? shift.firstColumn : -1);
        if (m_pnLineWidths && m_pnLineWidths->GetCount() == count && line >= 0 && line < count)
            m_pnLineWidths->Set(line, SCachedWidth());
        if (m_pBracketIndex && m_pBracketIndex->GetCount() == count)
            m_pBracketIndex->LineChanged(line);
        else
            m_pBracketIndex.reset();
        if (m_pWrapData && m_pWrapData->GetCount() == count)
            WrapLine(line);
        else if (m_pWrapData)
            WrapLines(first, -1);
        return;
    }

    // Lines moved: the caches move with them when the context tells where; otherwise every
    // entry from the changed line on is computed again.
    const SLineShift shift = ShiftOf(context);
    if (!shift.known)
    {
        // Lines from first on may have changed anywhere.
        for (auto it = m_longLineMarks.begin(); it != m_longLineMarks.end();)
            it = it->first >= first ? m_longLineMarks.erase(it) : std::next(it);
    }
    else if (!m_longLineMarks.empty())
    {
        // The changed line keeps its marks before the change; removed lines lose theirs;
        // the lines after the change take theirs along.
        std::unordered_map<int, SParseMarks> moved;
        for (auto& [marked, marks] : m_longLineMarks)
        {
            if (marked <= shift.firstChanged)
                moved.emplace(marked, std::move(marks));
            else if (marked > shift.firstChanged + shift.removed)
                moved.emplace(marked + shift.added - shift.removed, std::move(marks));
        }
        m_longLineMarks = std::move(moved);
        TrimLongLineMarks(shift.firstChanged, shift.firstColumn);
    }
    if (m_pnLineWidths)
    {
        CLineWidthCache& widths = *m_pnLineWidths;
        if (shift.known && widths.GetCount() + shift.added - shift.removed == count)
        {
            widths.Erase(shift.at, shift.removed);
            widths.Insert(shift.at, shift.added);
            for (int i = shift.firstChanged; i <= shift.lastChanged && i < count; ++i)
                widths.Set(i, SCachedWidth());
        }
        else
        {
            if (widths.GetCount() > count)
                widths.Erase(count, widths.GetCount() - count);
            else
                widths.Insert(widths.GetCount(), count - widths.GetCount());
            widths.DropFrom(first);
        }
        m_nWidthsSize = widths.GetCount();
    }
    if (m_pBracketIndex)
    {
        if (shift.known && m_pBracketIndex->GetCount() + shift.added - shift.removed == count)
            m_pBracketIndex->LinesMoved(shift.at, shift.added, shift.removed, shift.firstChanged, shift.lastChanged);
        else
            m_pBracketIndex.reset();
    }
    if (m_pWrapData)
    {
        if (shift.known && m_pWrapData->GetCount() + shift.added - shift.removed == count)
        {
            m_pWrapData->Erase(shift.at, shift.removed);
            m_pWrapData->Insert(shift.at, shift.added);
            WrapLines(shift.firstChanged, std::min(shift.lastChanged, count - 1));
        }
        else
        {
            WrapLines(first, -1);
        }
    }
}

void CCrystalTextView::UpdateMarkState()
{
    // The buffer counts its marked lines as their flags change: no line is read here.
    m_bHasBookmarks = m_pTextBuffer && m_pTextBuffer->HasMarkedLines(TRUE);
    SetHasEditMarks(m_pTextBuffer && m_pTextBuffer->HasMarkedLines(FALSE));
}

void CCrystalTextView::AdjustColumnPoint(CUpdateContext* context, CPoint& pos)
{
    auto* insert = AsInsert(context);
    auto* erase = AsDelete(context);
    if (!insert && !erase)
    {
        POINT point = pos;
        context->AdjustPoint(point);
        pos = point;
        return;
    }
    const POINT start = insert ? insert->m_ptStart : erase->m_ptStart;
    const POINT end = insert ? insert->m_ptEnd : erase->m_ptEnd;
    // Lines before the change keep their place; lines after it move with their text.
    if (pos.y < start.y)
        return;
    if (insert && pos.y > start.y)
    {
        pos.y += end.y - start.y;
        return;
    }
    if (erase && pos.y > end.y)
    {
        pos.y -= end.y - start.y;
        return;
    }
    // The changed line keeps its text before the change, so the column of the change's start
    // is the same as before it.
    const int startColumn = CharPosToColumn(CPoint(start.x, start.y)).x;
    if (pos.y == start.y && pos.x <= startColumn)
        return;
    // Where the text that stood after the change now lies, and the column it began at.
    int restLine = 0;
    int restChar = 0;
    int restColumn = 0;
    if (insert)
    {
        restLine = end.y;
        restChar = end.x;
        restColumn = startColumn;
    }
    else
    {
        if (pos.y < end.y)
        {
            pos = CPoint(startColumn, start.y); // inside the deleted text
            return;
        }
        // The deleted characters are gone; they count one column each.
        restLine = start.y;
        restChar = start.x;
        restColumn = start.y == end.y ? startColumn + (end.x - start.x) : end.x;
        if (pos.x < restColumn)
        {
            pos = CPoint(startColumn, start.y);
            return;
        }
    }
    // Walk the rest with its old columns to the character holding the position's column.
    const wchar_t* text = GetLineText(restLine);
    const int length = GetLineLength(restLine);
    int column = restColumn;
    int x = restChar;
    while (x < length)
    {
        const int width = text[x] == L'\t' ? m_nTabWidth - column % m_nTabWidth : 1;
        if (column + width > pos.x)
            break;
        column += width;
        ++x;
    }
    pos = CPoint(CharPosToColumn(CPoint(x, restLine)).x + (pos.x - column), restLine);
}

void CCrystalTextView::AdjustPositions(CUpdateContext* context)
{
    if (IsColumnSelection())
    {
        AdjustColumnPoint(context, m_ptCaret);
        AdjustColumnPoint(context, m_ptSelFrom);
        AdjustColumnPoint(context, m_ptSelTo);
        AdjustColumnPoint(context, m_ptSelAnchor);
    }
    else
    {
        context->AdjustPoint(m_ptCaret);
        context->AdjustPoint(m_ptSelFrom);
        context->AdjustPoint(m_ptSelTo);
        context->AdjustPoint(m_ptSelAnchor);
    }
    if (m_bDragInProgress)
    {
        if (m_bDraggedColumn)
        {
            AdjustColumnPoint(context, m_ptDraggedStart);
            AdjustColumnPoint(context, m_ptDraggedEnd);
        }
        else
        {
            context->AdjustPoint(m_ptDraggedStart);
            context->AdjustPoint(m_ptDraggedEnd);
        }
    }
}

void CCrystalTextView::OnBufferChanged(ITextBufferView* source, CUpdateContext* context, DWORD flags, int line)
{
    if (flags & UpdateReset)
    {
        ResetViewState();
        UpdateVertScrollBar();
        UpdateHorzScrollBar();
        return;
    }
    if (flags & UpdateBatched)
    {
        // One edit of a run: positions and caches follow it, drawing waits for its end.
        if (!(flags & UpdateFlagsOnly) && (flags & (UpdateSingleLine | UpdateHorzRange | UpdateVertRange)))
        {
            DropParseCheck();
            AdjustLineCaches(context, flags, line);
            m_ptBracketSearchedAt.y = -1;
        }
        if (context)
            AdjustPositions(context);
        return;
    }
    if (flags & UpdateBatchEnd)
    {
        UpdateMarkState();
        const int rows = LineToScreenRow(m_pTextBuffer ? m_pTextBuffer->GetLineCount() : 0);
        m_nTopRow = std::clamp(m_nTopRow, 0, std::max(0, rows - 1));
        InvalidateLineRange(0, -1);
        UpdateVertScrollBar();
        m_nMaxLineWidth = -1;
        if (!m_bSuppressHorzUpdate)
            UpdateHorzScrollBar();
        UpdateCaret();
        return;
    }
    // Where the window starts, as a line and a row of it, before the rows move.
    int topLine = m_nTopRow;
    int topRow = 0;
    ScreenRowToLine(m_nTopRow, topLine, topRow);

    UpdateMarkState();
    const int count = m_pTextBuffer ? m_pTextBuffer->GetLineCount() : 0;
    // A change of line flags repaints the line; a notification without any of the text bits
    // asks for a repaint (find marks, the modified state) and keeps every cache.
    const BOOL flagsOnly = (flags & UpdateFlagsOnly) != 0;
    const BOOL textChanged = !flagsOnly && (flags & (UpdateSingleLine | UpdateHorzRange | UpdateVertRange)) != 0;
    // A change inside one line that leaves its rows as they were repaints that line only,
    // when the parse state at its end is known from before: the paint of the line compares
    // it and repaints the lines below only when it came out different (CheckLineEndState).
    BOOL lineOnly = flagsOnly && line >= 0;
    // Lines added or removed inside the window move the rows below them as they are: those
    // are scrolled, and only the changed lines are painted again.
    SMovedRows moved;
    if (textChanged && !(flags & UpdateSingleLine))
        moved = MovedRowsBefore(context, topLine, topRow);
    if (textChanged)
    {
        const BOOL inOneLine = (flags & UpdateSingleLine) && line >= topLine && line < count;
        const int rowsBefore = inOneLine ? GetRowCount(line) : 0;
        const int validBefore = m_nParseStatesValid;
        const BOOL stateKnown = inOneLine && line < validBefore && line < static_cast<int>(m_pnParseStates.size());
        const LineParseState stateBefore = stateKnown ? m_pnParseStates[static_cast<size_t>(line)] : 0;
        if (!inOneLine || m_parseCheck.line != line)
            DropParseCheck();
        AdjustLineCaches(context, flags, line);
        m_ptBracketSearchedAt.y = -1;
        if (inOneLine && GetRowCount(line) == rowsBefore && (stateKnown || m_parseCheck.line == line))
        {
            lineOnly = TRUE;
            if (m_parseCheck.line != line)
                m_parseCheck = SParseCheck{line, stateBefore, validBefore};
        }
        else
        {
            DropParseCheck();
        }
    }
    if (lineOnly)
        InvalidateLineRange(line, line);
    else if (!moved.possible)
        InvalidateLineRange(std::max(0, line), -1);

    if (context)
    {
        AdjustPositions(context);
        POINT top{0, topLine};
        context->AdjustPoint(top);
        topLine = std::clamp(static_cast<int>(top.y), 0, std::max(0, count - 1));
        const int topRowBefore = m_nTopRow;
        m_nTopRow = LineToScreenRow(topLine) + std::min(topRow, GetRowCount(topLine) - 1);
        // The window's rows must stand where they stood; the caret (and the matching bracket
        // with it) follows the scroll.
        if (moved.possible)
            MoveRowsBelowChange(moved, m_nTopRow == topRowBefore);
        UpdateCaret();
    }
    if (flags & UpdateVertRange)
        UpdateVertScrollBar();
    if (flags & UpdateHorzRange)
    {
        m_nMaxLineWidth = -1;
        if (!m_bSuppressHorzUpdate)
            UpdateHorzScrollBar();
    }
}

// --- rows moved by a change

CCrystalTextView::SMovedRows CCrystalTextView::MovedRowsBefore(CUpdateContext* context, int topLine, int topRow)
{
    SMovedRows moved;
    const SLineShift shift = ShiftOf(context);
    // The margin's numbers would move with their rows, and a selection may change its look
    // on the rows it reaches: those repaint.
    if (!shift.known || m_bShowLineNumbers || IsSelection() || !HasWindow())
        return moved;
    const int first = shift.firstChanged;
    if (first < topLine || (first == topLine && topRow != 0))
        return moved;
    const int windowRows = GetWindowRowCount();
    if (shift.added > windowRows || shift.removed > windowRows)
        return moved;
    // The lines below started in the state at the end of the old last changed line: it must
    // be known, to be compared with the state they start in after the change.
    const int stateLine = first + shift.removed;
    if (stateLine >= m_nParseStatesValid || stateLine >= static_cast<int>(m_pnParseStates.size()))
        return moved;
    moved.possible = TRUE;
    moved.firstChanged = first;
    moved.lastChanged = shift.lastChanged;
    moved.nextRowBefore = LineToScreenRow(stateLine + 1);
    moved.stateBefore = m_pnParseStates[static_cast<size_t>(stateLine)];
    return moved;
}

void CCrystalTextView::MoveRowsBelowChange(const SMovedRows& moved, BOOL topKept)
{
    const int count = GetLineCount();
    const int last = std::min(moved.lastChanged, count - 1);
    if (!topKept || last < moved.firstChanged)
    {
        Invalidate(FALSE); // the window starts elsewhere now
        return;
    }
    // The lines below keep their colours only when they start in the state they started in
    // before: the changed lines' states are known now (a few lines parsed), so the rows
    // below are either moved as they are or painted again, in the paint that follows.
    if (GetLineStartState(last) != moved.stateBefore)
    {
        InvalidateLineRange(std::max(0, moved.firstChanged), -1);
        return;
    }
    const int rowHeight = GetLineHeight();
    const int nextRow = LineToScreenRow(last + 1);
    const int delta = nextRow - moved.nextRowBefore;
    CRect client;
    GetClientRect(&client);
    const int bandTop = (std::min(nextRow, moved.nextRowBefore) - m_nTopRow) * rowHeight;
    if (delta != 0 && bandTop < client.bottom && std::abs(delta) * rowHeight < client.bottom - bandTop)
    {
        // What scrolls in at the bottom is repainted and pending repaints move with their
        // rows; with the changed lines that goes to the window manager as one invalidation.
        CRepaintHold hold(*this);
        CRect band(client.left, std::max(bandTop, static_cast<int>(client.top)), client.right, client.bottom);
        MoveBand(band, delta * rowHeight);
        InvalidateLineRange(moved.firstChanged, last);
        return;
    }
    if (delta != 0)
    {
        InvalidateLineRange(std::max(0, moved.firstChanged), -1);
        return;
    }
    InvalidateLineRange(moved.firstChanged, last);
}

// --- commands

namespace
{
// Commands that need no more of the text than has arrived: caret moves and scrolling look
// only at the lines near the caret, and closing needs none of it (a close that saves first
// reads the rest through the save). Going to the end of the text is not one of them: the end
// is the file's.
bool NeedsNoMoreText(UINT id)
{
    if (id >= ID_EDIT_CHAR_LEFT && id <= ID_EDIT_EXT_TEXT_END)
        return id != ID_EDIT_TEXT_END && id != ID_EDIT_EXT_TEXT_END;
    return id == ID_EDIT_ROW_HOME || id == ID_EDIT_ROW_END || id == ID_FILE_CLOSE || id == ID_FILE_CLOSE_ALL ||
           id == ID_WINDOW_CLOSE || id == ID_APP_EXIT;
}
}

BOOL CCrystalTextView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Only a command that runs, not the question whether it is enabled or has a handler.
    if (nCode == CN_COMMAND && !pHandlerInfo && m_pTextBuffer && m_pTextBuffer->IsLoading() && !NeedsNoMoreText(nID))
        m_pTextBuffer->FinishLoading();
    return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// --- focus

void CCrystalTextView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    m_bHasFocus = TRUE;
    if (IsSelection())
        InvalidateLineRange(m_ptSelFrom.y, m_ptSelTo.y);
    UpdateCaret();
}

void CCrystalTextView::OnKillFocus(CWnd* pNewWnd)
{
    CView::OnKillFocus(pNewWnd);
    m_bHasFocus = FALSE;
    m_bPointerHidden = false;
    UpdateCaret();
    ::DestroyCaret();
    ForgetSystemCaret(FALSE);
    HighlightMatchingBracket(); // an unfocused view shows no matching bracket
    if (IsSelection())
        InvalidateLineRange(m_ptSelFrom.y, m_ptSelTo.y);
    if (m_bMouseSelecting)
        EndMouseSelection();
}
