// CCrystalEditView: typed characters in insert and overwrite mode, InsertTextAtCursor (the
// insertion that every inserting command goes through: stream or column, re-indented, with
// the caret marker and automatic wrapping) and the automatic indentation after Enter.
#include "editor/view/CrystalEditView.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/view/EditUndoGroup.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
bool IsIndentBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// The leading blanks of a line, at most limit characters.
int LeadingBlanks(const wchar_t* text, int length, int limit)
{
    int count = 0;
    while (count < length && count < limit && IsIndentBlank(text[count]))
        ++count;
    return count;
}

// The pieces of a text inserted as columns: split at LF, with empty pieces (a run of LFs, an
// LF at the start or the end) left out and a CR at the end of a piece dropped, so that an
// empty line survives only as a CR between two LFs.
std::vector<CString> ColumnPieces(const CString& text)
{
    std::vector<CString> pieces;
    int start = 0;
    const int length = text.GetLength();
    for (int i = 0; i <= length; ++i)
    {
        if (i < length && text[i] != L'\n')
            continue;
        if (i > start)
        {
            int end = i;
            if (text[end - 1] == L'\r')
                --end;
            pieces.push_back(text.Mid(start, end - start));
        }
        start = i + 1;
    }
    return pieces;
}

// The lines of a text as (start, length) without their CR LF; the empty tail after a final
// line break is not one of them.
std::vector<std::pair<int, int>> TextLines(const CString& text)
{
    std::vector<std::pair<int, int>> lines;
    const int length = text.GetLength();
    int start = 0;
    for (int i = 0; i <= length; ++i)
    {
        if (i < length && text[i] != L'\n')
            continue;
        if (i == length && start == length && !lines.empty())
            break; // the empty tail
        lines.emplace_back(start, i - start);
        start = i + 1;
    }
    return lines;
}

// Whether a line of the text starts with CR or LF (or is the empty line at its very end).
bool IsEmptyTextLine(const CString& text, int start)
{
    return start >= text.GetLength() || text[start] == L'\r' || text[start] == L'\n';
}

// How many characters one indentation unit takes at the start of the line: a tab, or tabSize
// spaces; 0 when the line does not start with a unit.
int UnitAt(const CString& text, int start, int tabSize)
{
    if (start < text.GetLength() && text[start] == L'\t')
        return 1;
    for (int i = 0; i < tabSize; ++i)
        if (start + i >= text.GetLength() || text[start + i] != L' ')
            return 0;
    return tabSize;
}

// The text without the indentation all its non-empty lines share (whole units only), and
// with indent put before every non-empty line after the first.
CString Reindent(const CString& source, int tabSize, const CString& indent)
{
    CString text = source;
    for (;;)
    {
        const auto lines = TextLines(text);
        bool any = false;
        bool all = true;
        for (const auto& line : lines)
        {
            if (IsEmptyTextLine(text, line.first))
                continue;
            any = true;
            if (UnitAt(text, line.first, tabSize) == 0)
                all = false;
        }
        if (!any || !all)
            break;
        CString stripped;
        int from = 0;
        for (const auto& line : lines)
        {
            stripped.Append(text.GetString() + from, line.first - from);
            from = line.first + UnitAt(text, line.first, tabSize);
        }
        stripped.Append(text.GetString() + from, text.GetLength() - from);
        text = stripped;
    }
    if (indent.IsEmpty())
        return text;
    CString result;
    int from = 0;
    bool first = true;
    for (const auto& line : TextLines(text))
    {
        result.Append(text.GetString() + from, line.first - from);
        from = line.first;
        if (!first && !IsEmptyTextLine(text, line.first))
            result += indent;
        first = false;
    }
    result.Append(text.GetString() + from, text.GetLength() - from);
    return result;
}
}

// --- typing

void CCrystalEditView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The system's default handling of a character does nothing for this window: it is not
    // asked (two calls into the window manager per key).
    HidePointerWhileTyping();
    // No typing while a mouse button is held (a drag under way). Either physical button
    // answers for both logical ones, so swapped buttons change nothing; the asynchronous
    // state is read from memory, where the keyboard state costs a trip to the window manager.
    if ((::GetAsyncKeyState(VK_LBUTTON) | ::GetAsyncKeyState(VK_RBUTTON)) < 0)
        return;
    CTypingScope typing(*this);

    const wchar_t c = static_cast<wchar_t>(nChar);
    // A character beyond the basic plane arrives in two messages; it is typed whole.
    if (IS_HIGH_SURROGATE(c))
    {
        m_chPendingHighSurrogate = c;
        return;
    }
    const wchar_t high = std::exchange(m_chPendingHighSurrogate, L'\0');

    if (c == L'\r')
    {
        if (m_bOverwrite && GetCaretTextPos().y < GetLineCount() - 1)
        {
            // Overwrite mode: Enter only goes to the start of the next line.
            PlaceCaret(CPoint(0, GetCaretTextPos().y + 1));
            return;
        }
        if (!CanEdit())
        {
            SayReadOnly();
            return;
        }
        CEditUndoGroup group(*GetTextBuffer(), this, CEditUndoGroup::Mode::NewStep);
        DeleteSelection();
        // In column mode the new line is padded to the caret's column (which may lie past
        // the end of its line).
        const int column = IsColumnMode() ? static_cast<int>(GetCaretTextPos().x) : 0;
        const CPoint at = GetCaretCharPos();
        CPoint end = InsertAt(at, L"\r\n", EditActionTyping);
        if (IsColumnMode() && column > 0)
            end = InsertAt(end, CString(L' ', column), EditActionTyping);
        PlaceCaret(ToCaretPos(end), IsColumnMode());
        return; // closing the group indents the new line
    }
    if (c == L'\b')
    {
        OnEditBackspace();
        return;
    }
    if (c < 32)
        return;
    if (!CanEdit())
    {
        SayReadOnly();
        return;
    }

    CString typed;
    if (IS_LOW_SURROGATE(c) && high)
        typed += high;
    typed += c;

    CEditUndoGroup group(*GetTextBuffer(), this, CEditUndoGroup::Mode::NewStep);
    if (m_bOverwrite)
    {
        CCrystalTextBuffer* buffer = GetTextBuffer();
        CPoint start;
        CPoint end;
        GetSelectionRange(start, end);
        if (!IsSelection())
        {
            // The character under the caret (a surrogate pair whole) makes room.
            const CPoint caret = GetCaretTextPos();
            const CPoint at = GetCaretCharPos();
            if (at.x < GetLineLength(at.y))
            {
                buffer->DeleteText(this, at.y, at.x, at.y, NextCharEnd(at.y, at.x), EditActionTyping);
                SetCaretTextPos(caret);
                SetSelectionRange(caret, caret);
            }
        }
        else if (IsColumnMode() && start.x == end.x)
        {
            // A caret over several lines: on each line the character at its column goes.
            const int lastLine = std::min(static_cast<int>(end.y), GetLineCount() - 1);
            for (int line = start.y; line <= lastLine; ++line)
            {
                const int x = ColumnToCharPos(CPoint(start.x, line));
                if (GetLineLength(line, TRUE) > start.x && x < GetLineLength(line))
                    buffer->DeleteText(this, line, x, line, NextCharEnd(line, x), EditActionTyping);
            }
            SetCaretTextPos(end);
            SetSelectionRange(start, end);
        }
    }
    InsertTextAtCursor(typed, EditActionTyping);
}

// --- inserting

BOOL CCrystalEditView::InsertTextAtCursor(LPCWSTR text, int action, InsertFlags flags)
{
    if (!CanEdit())
        return FALSE;
    CCrystalTextBuffer* buffer = GetTextBuffer();
    CEditUndoGroup group(*buffer, this);

    CPoint selStart;
    CPoint selEnd;
    GetSelectionRange(selStart, selEnd);
    const BOOL wasColumnSelection = IsColumnSelection() && IsSelection();
    DeleteSelection();

    CString insert = text ? text : L"";
    if (m_bReplaceTabsWithSpaces)
        insert.Replace(L"\t", CString(L' ', m_nTabWidth));
    const CPoint at = GetCaretCharPos();
    const BOOL singleChar = insert.GetLength() == 1 && insert[0] >= 31;
    const BOOL asColumns = IsColumnMode() || HasFlag(flags, InsertFlags::AsColumns);

    CPoint end = at;
    int firstLine = at.y;
    if (asColumns)
    {
        // The column of a column selection is its left edge; otherwise the caret's column.
        const int column = wasColumnSelection ? std::min(selStart.x, selEnd.x) : CharPosToColumn(at).x;
        std::vector<CString> pieces = ColumnPieces(insert);
        const int blockWidth = wasColumnSelection ? std::abs(selStart.x - selEnd.x) : 0;
        if (singleChar && blockWidth > 0)
            pieces.assign(1, CString(insert[0], blockWidth));
        // Without a line break the text goes on every line of the selection; with line
        // breaks its lines go on consecutive lines.
        int line = wasColumnSelection || IsColumnMode() ? std::min(selStart.y, selEnd.y) : at.y;
        firstLine = line;
        int lines = static_cast<int>(pieces.size());
        if (pieces.size() == 1 && IsColumnSelection())
            lines = std::max(selStart.y, selEnd.y) - line + 1;
        for (int i = 0; i < lines; ++i, ++line)
        {
            const CString& piece = pieces.size() == 1 ? pieces[0] : pieces[static_cast<size_t>(i)];
            if (line >= GetLineCount())
            {
                const int last = GetLineCount() - 1;
                InsertAt(CPoint(GetLineLength(last), last), L"\r\n" + CString(L' ', column), action);
            }
            const int width = GetLineLength(line, TRUE);
            if (width < column)
                InsertAt(CPoint(GetLineLength(line), line), CString(L' ', column - width), action);
            int x = ColumnToCharPos(CPoint(column, line));
            if (x < GetLineLength(line) && GetLineText(line)[x] == L'\t')
            {
                ExpandTabAt(line, x, action);
                x = ColumnToCharPos(CPoint(column, line));
            }
            end = InsertAt(CPoint(x, line), piece, action);
        }
    }
    else
    {
        if (HasFlag(flags, InsertFlags::Reindent))
        {
            const int indent = LeadingBlanks(GetLineText(at.y), GetLineLength(at.y), at.x);
            insert = Reindent(insert, m_nTabWidth, CString(GetLineText(at.y), indent));
        }
        end = InsertAt(at, insert, action);
    }

    const int wrapWidth = GetAutoWrapWidthInEffect();
    if (wrapWidth > 0)
    {
        // The view's positions wait at the start of the first inserted line while its lines
        // are broken; the end then follows its character.
        const int linesBefore = GetLineCount();
        const CPoint parked(0, firstLine);
        m_ptCaret = m_ptSelAnchor = m_ptSelFrom = m_ptSelTo = ToCaretPos(parked);
        AdjustLines(firstLine, end.y, wrapWidth);
        const int added = GetLineCount() - linesBefore;
        if (added > 0)
        {
            const CPoint movedEnd(end.x, end.y + added);
            end = movedEnd;
            if (movedEnd.x > 0)
            {
                int count = at.x;
                for (int i = 0; i < insert.GetLength(); ++i)
                    if (insert[i] != L'\r' && insert[i] != L'\n')
                        ++count;
                int line = firstLine;
                while (line < movedEnd.y && count > GetLineLength(line))
                {
                    count -= GetLineLength(line);
                    ++line;
                }
                end = CPoint(std::min(count, GetLineLength(line)), line);
            }
        }
    }

    if (HasFlag(flags, InsertFlags::PlaceCaretAtMarker))
    {
        // The first "^$" of the inserted text marks where the caret belongs.
        for (int line = at.y; line <= end.y; ++line)
        {
            const CString lineText(GetLineText(line), GetLineLength(line));
            const int from = line == at.y ? at.x : 0;
            const int found = lineText.Find(L"^$", from);
            if (found < 0 || (line == end.y && found + 2 > end.x))
                continue;
            const CPoint marker(found, line);
            SetSelectionRange(ToCaretPos(marker), ToCaretPos(CPoint(found + 2, line)));
            DeleteSelection();
            end = marker;
            break;
        }
    }

    const CPoint caret = ToCaretPos(end);
    if (IsColumnMode())
    {
        // A block is selected again; a caret over several lines stays one, a column further.
        CPoint from = caret;
        CPoint to = caret;
        if (wasColumnSelection && selStart.x != selEnd.x)
        {
            from = selStart;
            to = selEnd;
        }
        else if (selStart.y != selEnd.y)
        {
            from = CPoint(caret.x, selStart.y);
            to = CPoint(caret.x, selEnd.y);
        }
        SetCaretTextPos(caret);
        SetSelectionRange(from, to);
        SetSelectionAnchor(caret == to ? from : to);
        ScrollIntoView(caret);
    }
    else
    {
        PlaceCaret(caret);
    }
    return TRUE;
}

// --- automatic indentation

void CCrystalEditView::AutoIndent(int action, LPCWSTR text)
{
    if (action != EditActionTyping || !text || wcscmp(text, L"\r\n") != 0 || m_bOverwrite || !CanEdit())
        return;
    const CPoint caret = GetCaretTextPos();
    if (caret.y <= 0 || caret.y >= GetLineCount())
        return;
    const int above = caret.y - 1;
    const int blanks = LeadingBlanks(GetLineText(above), GetLineLength(above), GetLineLength(above));
    if (blanks == 0)
        return;
    const CPoint at = GetCaretCharPos();
    int endLine = at.y;
    int endChar = at.x;
    // No source view: the buffer records it as a step of its own and hands nothing back.
    GetTextBuffer()->InsertText(nullptr, at.y, at.x, CString(GetLineText(above), blanks), endLine, endChar,
                                EditActionAutoIndent);
    const CPoint end = IsColumnMode() ? caret : CPoint(endChar, endLine);
    PlaceCaret(end, IsColumnMode());
}
