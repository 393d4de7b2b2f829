// CTextEditView: the Delete submenu (white space, lines, words), Insert Tab With Spaces and
// the conversions of tabs and runs of spaces.
#include "editor/view/TextEditView.h"

#include "core/LocString.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/view/EditUndoGroup.h"
#include "framework/win/WinApp.h"
#include "res/resource.h"

#include <algorithm>
#include <optional>

namespace
{
// White space of the Delete commands: the space and the tab only.
bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}
}

// Only ever lengthens: the missing spaces go in at the line's end, so a line of 3 characters
// padded to 8 gets 5, and a line already long enough is left as it is.
void CTextEditView::PadLineTo(int line, int length)
{
    const int have = GetLineLength(line);
    if (have < length)
        InsertAt(CPoint(have, line), CString(L' ', length - have), EditActionUnknown);
}

void CTextEditView::DeleteInLine(int line, int from, int to, int action)
{
    // Callers pass from equal to to when a line has nothing to delete, and the buffer is then not
    // called at all.
    if (from < to)
        GetTextBuffer()->DeleteText(this, line, from, line, to, action);
}

// --- white space at the caret

void CTextEditView::OnDeleteSpaces(UINT id)
{
    if (!CanEdit())
        return;
    const CPoint caret = GetCaretCharPos();
    const int line = caret.y;
    const int length = GetLineLength(line);
    const wchar_t* text = GetLineText(line);
    int from = 0;
    int to = 0;
    CPoint caretAt = caret;
    switch (id)
    {
    case ID_EDIT_DELETE_SPACES_LINE_BEGIN:
        while (to < length && IsBlank(text[to]))
            ++to;
        break;
    case ID_EDIT_DELETE_SPACES_LINE_END:
        from = to = length;
        while (from > 0 && IsBlank(text[from - 1]))
            --from;
        break;
    case ID_EDIT_DELETE_SPACES_LEFT:
        // The caret index is capped at the line length, so that text[from - 1] is read inside the
        // line even when the caret stands past its end.
        from = to = std::min(static_cast<int>(caret.x), length);
        while (from > 0 && IsBlank(text[from - 1]))
            --from;
        caretAt.x = from;
        break;
    case ID_EDIT_DELETE_SPACES_RIGHT:
        if (caret.x >= length)
            return;
        from = to = caret.x;
        while (to < length && IsBlank(text[to]))
            ++to;
        break;
    default:
        return;
    }
    // Without a blank to delete the command ends here, before the caret is placed.
    if (from == to)
        return;
    PlaceCaret(ToCaretPos(caretAt));
    DeleteInLine(line, from, to, EditActionDelete);
}

void CTextEditView::OnDeleteSpacesAllLines(UINT id)
{
    if (!CanEdit())
        return;
    const BOOL atBegin = id == ID_EDIT_DELETE_SPACES_ALL_BEGIN;
    {
        // One group: a step per line would push every earlier step out of the history.
        CEditUndoGroup group(*GetTextBuffer(), this);
        // Each deletion stays within one line, so the line count read here holds for the whole
        // loop.
        const int count = GetLineCount();
        for (int line = 0; line < count; ++line)
        {
            const int length = GetLineLength(line);
            const wchar_t* text = GetLineText(line);
            int from = 0;
            int to = length;
            if (atBegin)
            {
                // A line of blanks only is emptied from either side, but the line itself stays.
                to = 0;
                while (to < length && IsBlank(text[to]))
                    ++to;
            }
            else
            {
                from = length;
                while (from > 0 && IsBlank(text[from - 1]))
                    --from;
            }
            DeleteInLine(line, from, to, EditActionDelete);
        }
    }
    // The caret is read again after the deletions and capped, because its line may now be shorter
    // than its index.
    CPoint caret = GetCaretCharPos();
    caret.x = std::min(static_cast<int>(caret.x), GetLineLength(caret.y));
    PlaceCaret(ToCaretPos(caret));
}

// --- lines and words

void CTextEditView::OnDeleteLine()
{
    if (!CanEdit())
        return;
    const CPoint caret = GetCaretCharPos();
    PlaceCaret(ToCaretPos(caret));
    const int line = caret.y;
    const int count = GetLineCount();
    CCrystalTextBuffer* buffer = GetTextBuffer();
    if (line + 1 < count)
        buffer->DeleteText(this, line, 0, line + 1, 0, EditActionDelete);
    else if (line > 0)
        buffer->DeleteText(this, line - 1, GetLineLength(line - 1), line, GetLineLength(line), EditActionDelete);
    else
        DeleteInLine(line, 0, GetLineLength(line), EditActionDelete);
}

void CTextEditView::OnDeleteEmptyLines()
{
    if (!CanEdit())
        return;
    CWaitCursor wait;
    CCrystalTextBuffer* buffer = GetTextBuffer();
    std::optional<CEditUndoGroup> group;
    // The count is read anew on each turn because deletions shrink it. After a deletion the index
    // stays, since the next line has moved into its place; this way a run of empty lines goes
    // completely.
    for (int line = 0; line < GetLineCount();)
    {
        if (GetLineLength(line) != 0 || GetLineCount() == 1)
        {
            ++line;
            continue;
        }
        // The undo group opens with the first deletion, so a text without empty lines opens none.
        if (!group)
            group.emplace(*buffer, this);
        if (line > 0)
            buffer->DeleteText(this, line - 1, GetLineLength(line - 1), line, 0, EditActionDelete);
        else
            buffer->DeleteText(this, 0, 0, 1, 0, EditActionDelete);
    }
}

void CTextEditView::OnDeleteWord(UINT id)
{
    if (!CanEdit())
        return;
    // The caret move is made with TRUE to select up to the word boundary, and that selection is
    // what gets deleted.
    if (id == ID_EDIT_DELETE_WORD_RIGHT)
        CaretWordRight(TRUE);
    else
        CaretWordLeft(TRUE);
    DeleteSelection();
}

void CTextEditView::OnInsertTabWithSpaces()
{
    // Inserts a full tab width whatever the caret's column, unlike OnTabsToSpaces, which fills
    // only up to the next tab stop.
    InsertTextAtCursor(CString(L' ', GetTabSize()), EditActionTyping, InsertFlags::PlaceCaretAtMarker);
}

// --- tabs and runs of spaces

void CTextEditView::OnTabsToSpaces()
{
    if (!CanEdit())
        return;
    CWaitCursor wait;
    const CPoint caret = GetCaretCharPos();
    const int caretColumn = CharPosToColumn(caret).x;
    CPoint start;
    CPoint end;
    GetSelectionRange(start, end);
    // In a column selection the x values are display columns. They are kept here because start and
    // end are turned into character positions below.
    const BOOL columns = IsColumnSelection() && start != end;
    const int firstColumn = std::min(start.x, end.x);
    const int endColumn = std::max(start.x, end.x);
    const int lastLine = GetLineCount() - 1;
    if (start == end)
    {
        start = CPoint(0, 0);
        end = CPoint(GetLineLength(lastLine), lastLine);
    }
    else if (IsColumnSelection())
    {
        start = CPoint(ColumnToCharPos(start), start.y);
        // Ending at character 0 of the following line makes the loop walk the last selected row in
        // full; that following line itself has an empty range. The column test in the loop then
        // picks the tabs.
        end = end.y < lastLine ? CPoint(0, end.y + 1) : CPoint(GetLineLength(lastLine), lastLine);
    }

    // At least 1, because the column is divided by it below.
    const int tabSize = std::max(1, GetTabSize());
    int replaced = 0;
    std::optional<CEditUndoGroup> group;
    for (int line = start.y; line <= end.y; ++line)
    {
        int x = line == start.y ? start.x : 0;
        int to = line == end.y ? end.x : GetLineLength(line);
        while (x < to)
        {
            if (GetLineText(line)[x] != L'\t')
            {
                ++x;
                continue;
            }
            const int column = CharPosToColumn(CPoint(x, line)).x;
            // A tab counts as inside the block by the column it starts in: firstColumn is
            // included, endColumn is not.
            if (columns && (column < firstColumn || column >= endColumn))
            {
                ++x;
                continue;
            }
            if (!group)
                group.emplace(*GetTextBuffer(), this);
            // Fills up to the next tab stop, which keeps the text after it in its column. With tab
            // size 4, a tab at column 5 becomes 3 spaces and one at column 8 becomes 4.
            const int spaces = tabSize - column % tabSize;
            DeleteInLine(line, x, x + 1, EditActionUnknown);
            InsertAt(CPoint(x, line), CString(L' ', spaces), EditActionUnknown);
            x += spaces;
            // One character went and spaces came, so the end of the range moves along. With 3
            // spaces, x = 2 and to = 6 become 5 and 8.
            to += spaces - 1;
            ++replaced;
        }
    }
    // Closes the undo group before the caret is moved and the message box waits for the user.
    group.reset();
    // The caret's old display column serves as its new character index, capped at the line length:
    // behind a single leading tab of size 4 the caret goes from index 1 to 4.
    const CPoint newCaret(std::min(caretColumn, GetLineLength(caret.y)), caret.y);
    SetCaretTextPos(ToCaretPos(newCaret));
    ScrollIntoView(ToCaretPos(newCaret));

    CString message;
    message.Format(LoadStringById(IDS_TOTAL_REPLACES), replaced);
    LocMessageBoxString(message, MB_ICONINFORMATION);
}

// Shortens each run of spaces to its first space, leading indentation included; tabs are not
// touched. Without a selection it covers the whole text, and with a column selection it covers the
// full selected lines, not just the block.
void CTextEditView::OnCollapseSpaces()
{
    if (!CanEdit())
        return;
    CWaitCursor wait;
    CPoint start;
    CPoint end;
    GetSelectionRange(start, end);
    const int lastLine = GetLineCount() - 1;
    if (start == end)
    {
        start = CPoint(0, 0);
        end = CPoint(GetLineLength(lastLine), lastLine);
    }
    else if (IsColumnSelection())
    {
        start = CPoint(0, start.y);
        end = end.y < lastLine ? CPoint(0, end.y + 1) : CPoint(GetLineLength(lastLine), lastLine);
    }
    std::optional<CEditUndoGroup> group;
    for (int line = start.y; line <= end.y; ++line)
    {
        int x = line == start.y ? start.x : 0;
        int to = line == end.y ? end.x : GetLineLength(line);
        while (x < to)
        {
            const wchar_t* text = GetLineText(line);
            // A space goes only when another stands before it, even one just outside the
            // selection. The test for x == 0 comes first so that text[x - 1] is never read before
            // the line.
            if (x == 0 || text[x] != L' ' || text[x - 1] != L' ')
            {
                ++x;
                continue;
            }
            if (!group)
                group.emplace(*GetTextBuffer(), this);
            DeleteInLine(line, x, x + 1, EditActionUnknown);
            // x stays, since the next character has moved to it. In "a   b" the space at 1 is kept
            // and index 2 is deleted twice. The line's text is fetched again on the next turn,
            // after the change.
            --to;
        }
    }
}
