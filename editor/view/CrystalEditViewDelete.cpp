// CCrystalEditView: deleting: the selection (DeleteSelection, ReplaceSelection), the Delete
// key and Backspace, in a stream and in column selection.
#include "editor/view/CrystalEditView.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/view/EditUndoGroup.h"

#include <algorithm>

// --- the selection

BOOL CCrystalEditView::DeleteSelection()
{
    if (!IsSelection() || !CanEdit())
        return FALSE;
    CCrystalTextBuffer* buffer = GetTextBuffer();
    CPoint start;
    CPoint end;
    GetSelectionRange(start, end);
    // Both answers are taken now, because clearing m_bAltColumnSelection below can change what
    // IsColumnSelection returns.
    const BOOL columns = IsColumnSelection();
    const BOOL altColumns = columns && !IsColumnMode();
    // The view's positions go to the start before anything is deleted: the start stays valid,
    // while the old end may lie in text that is about to vanish.
    SetCaretTextPos(start);
    SetSelectionRange(start, start);
    if (!columns)
        SetSelectionAnchor(start);
    ScrollIntoView(start);
    m_bAltColumnSelection = FALSE;

    if (!columns)
    {
        const CPoint from = ClampTextPos(start);
        const CPoint to = ClampTextPos(end);
        buffer->DeleteText(this, from.y, from.x, to.y, to.x, EditActionDeleteSelection);
        return TRUE;
    }
    {
        CEditUndoGroup group(*buffer, this);
        const int lastLine = std::min(static_cast<int>(end.y), GetLineCount() - 1);
        for (int line = start.y; line <= lastLine; ++line)
        {
            const int width = GetLineLength(line, TRUE);
            if (width < start.x)
                continue;
            const int from = ColumnToCharPos(CPoint(start.x, line));
            const int to = ColumnToCharPos(CPoint(std::min(static_cast<int>(end.x), width), line));
            if (from != to)
                buffer->DeleteText(this, line, from, line, to, EditActionDeleteSelection);
        }
    }
    if (altColumns)
    {
        // A block selected with Alt outside column mode leaves a caret of characters again.
        const CPoint caret(ColumnToCharPos(start), start.y);
        PlaceCaret(caret);
    }
    return TRUE;
}

BOOL CCrystalEditView::ReplaceSelection(LPCWSTR text)
{
    if (!IsSelection() || !CanEdit())
        return FALSE;
    CEditUndoGroup group(*GetTextBuffer(), this);
    DeleteSelection();
    // The deletion leaves the caret where the selection began, which is the insertion point. A
    // null text counts as empty and makes the call a plain deletion.
    const CPoint at = GetCaretCharPos();
    const CPoint end = InsertAt(at, text ? text : L"", EditActionReplace);
    const CPoint from = ToCaretPos(at);
    const CPoint to = ToCaretPos(end);
    SetSelectionAnchor(to);
    SetSelectionRange(from, to);
    SetCaretTextPos(to);
    ScrollIntoView(to);
    return TRUE;
}

// --- the wrapping that follows a deletion

int CCrystalEditView::GetAutoWrapWidthInEffect()
{
    // -1 means the window's width; any other value below 1 gives 0, which the callers take as no
    // automatic wrapping.
    if (m_nAutoWrapWidth == -1)
        return GetWindowColumnCount(TRUE);
    return std::max(0, m_nAutoWrapWidth);
}

// Breaks the line of pos if it is wider than the wrap width and returns where the character at pos
// went. With wrapping off, or a line that fits, pos comes back unchanged.
CPoint CCrystalEditView::WrapLineAfterEdit(const CPoint& pos)
{
    const int width = GetAutoWrapWidthInEffect();
    if (width <= 0 || GetLineLength(pos.y, TRUE) <= width)
        return pos;
    PlaceCaret(ToCaretPos(CPoint(0, pos.y)));
    int produced = 1;
    {
        CEditUndoGroup group(*GetTextBuffer(), this);
        produced = AdjustLines(pos.y, pos.y, width);
    }
    // The position follows its character into the lines the wrap made.
    CPoint result = pos;
    for (int line = pos.y; line < pos.y + produced - 1 && result.x >= GetLineLength(line); ++line)
    {
        result.x -= GetLineLength(line);
        ++result.y;
    }
    return result;
}

// --- Delete

void CCrystalEditView::OnEditDelete()
{
    if (!CanEdit())
    {
        SayReadOnly();
        return;
    }
    CCrystalTextBuffer* buffer = GetTextBuffer();
    if (IsSelection() && !IsColumnSelection())
    {
        DeleteSelection();
        return;
    }
    if (IsColumnSelection())
    {
        CPoint start;
        CPoint end;
        GetSelectionRange(start, end);
        if (start.x != end.x)
        {
            DeleteSelection();
            return;
        }
        // A caret over one or more lines: the character at its column goes from each line
        // that reaches it. Lines are never joined here.
        {
            CEditUndoGroup group(*buffer, this);
            const int lastLine = std::min(static_cast<int>(end.y), GetLineCount() - 1);
            for (int line = start.y; line <= lastLine; ++line)
            {
                const int x = ColumnToCharPos(CPoint(start.x, line));
                if (GetLineLength(line, TRUE) <= start.x || x >= GetLineLength(line))
                    continue;
                buffer->DeleteText(this, line, x, line, NextCharEnd(line, x), EditActionDelete);
            }
        }
        // The range is set again at its old column, where the following text has moved up, so
        // Delete can be repeated.
        SetCaretTextPos(end);
        SetSelectionRange(start, end);
        ScrollIntoView(end);
        return;
    }
    const CPoint caret = GetCaretCharPos();
    CPoint to;
    if (caret.x >= GetLineLength(caret.y))
    {
        // Behind the last character Delete takes the line break and joins the next line; the
        // document's last line has none to take.
        if (caret.y >= GetLineCount() - 1)
            return;
        to = CPoint(0, caret.y + 1);
    }
    else
    {
        to = CPoint(NextCharEnd(caret.y, caret.x), caret.y);
    }
    PlaceCaret(caret);
    buffer->DeleteText(this, caret.y, caret.x, to.y, to.x, EditActionDelete);
    PlaceCaret(WrapLineAfterEdit(caret));
}

// --- Backspace

void CCrystalEditView::OnEditBackspace()
{
    // Comes before the CanEdit check because OnEditDelete makes that check and reports a read-only
    // view itself.
    if (IsSelection() && !IsColumnSelection())
    {
        OnEditDelete();
        return;
    }
    if (!CanEdit())
    {
        SayReadOnly();
        return;
    }
    CCrystalTextBuffer* buffer = GetTextBuffer();
    if (IsColumnSelection())
    {
        CPoint start;
        CPoint end;
        GetSelectionRange(start, end);
        if (start.x != end.x)
        {
            OnEditDelete();
            return;
        }
        const int column = start.x;
        if (column == 0)
            return;
        {
            CEditUndoGroup group(*buffer, this);
            const int lastLine = std::min(static_cast<int>(end.y), GetLineCount() - 1);
            for (int line = start.y; line <= lastLine; ++line)
            {
                if (GetLineLength(line, TRUE) < column)
                    continue;
                int x = ColumnToCharPos(CPoint(column, line)) - 1;
                if (x < 0 || x >= GetLineLength(line))
                    continue;
                if (GetLineText(line)[x] == L'\t')
                {
                    // The tab gives up one column: it becomes spaces, the last of which goes.
                    ExpandTabAt(line, x, EditActionDelete);
                    // The new spaces have shifted the character positions, so the one before the
                    // column is looked up again.
                    x = ColumnToCharPos(CPoint(column, line)) - 1;
                }
                const int from = PrevCharStart(line, x + 1);
                buffer->DeleteText(this, line, from, line, x + 1, EditActionDelete);
            }
        }
        // The caret moves one column left on all its lines, also beside those too short to lose a
        // character, and so stays straight.
        const CPoint from(column - 1, start.y);
        const CPoint to(column - 1, end.y);
        SetCaretTextPos(to);
        SetSelectionRange(from, to);
        ScrollIntoView(to);
        return;
    }
    const CPoint caret = GetCaretCharPos();
    // At the start of a line the target is the end of the line above, so the line break is
    // deleted. At the start of the document target stays equal to caret and nothing goes.
    CPoint target = caret;
    if (caret.x > 0)
        target.x = PrevCharStart(caret.y, caret.x);
    else if (caret.y > 0)
        target = CPoint(GetLineLength(caret.y - 1), caret.y - 1);
    PlaceCaret(target);
    if (target == caret)
        return;
    buffer->DeleteText(this, target.y, target.x, caret.y, caret.x, EditActionBackspace);
    PlaceCaret(WrapLineAfterEdit(target));
}
