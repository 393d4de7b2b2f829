// CCrystalEditView: the commands that transform lines or blocks: the case changes, Increase
// and Decrease Indent (Tab and Shift+Tab), Adjust Lines, and the date and time insertions.
#include "editor/view/CrystalEditView.h"

#include "core/TimeCodes.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/dialogs/InsertDateDlg.h"
#include "editor/dialogs/WrapTextDlg.h"
#include "editor/view/EditUndoGroup.h"
#include "res/resource.h"

#include <algorithm>
#include <ctime>
#include <cwchar>

// --- case

void CCrystalEditView::ChangeCase(int kind)
{
    if (!CanEdit() || !IsSelection())
        return;
    CCrystalTextBuffer* buffer = GetTextBuffer();
    const CPoint caret = GetCaretTextPos();
    CPoint start;
    CPoint end;
    GetSelectionRange(start, end);
    if (IsColumnSelection())
    {
        // Line by line, one undo step each.
        const int left = std::min(start.x, end.x);
        const int right = std::max(start.x, end.x);
        const int lastLine = std::min(static_cast<int>(end.y), GetLineCount() - 1);
        for (int line = start.y; line <= lastLine; ++line)
        {
            // The block's edges are columns shared by its lines, while the buffer takes character
            // positions, so each line converts them for itself. With a tab size of 4, column 4 is
            // character 1 on a line that begins with a tab and character 4 on one without tabs.
            const CPoint from = ClampTextPos(CPoint(ColumnToCharPos(CPoint(left, line)), line));
            const CPoint to = ClampTextPos(CPoint(ColumnToCharPos(CPoint(right, line)), line));
            CEditUndoGroup group(*buffer, this, CEditUndoGroup::Mode::NewStep);
            buffer->TransformSelection(this, kind, from, to);
        }
    }
    else
    {
        buffer->TransformSelection(this, kind, start, end);
        SetSelectionAnchor(caret);
    }
    SetSelectionRange(start, end);
    SetCaretTextPos(caret);
    ScrollIntoView(caret);
}

void CCrystalEditView::OnChangeCase(UINT id)
{
    switch (id)
    {
    case ID_EDIT_UPPERCASE:
        ChangeCase(CaseUpper);
        break;
    case ID_EDIT_LOWERCASE:
        ChangeCase(CaseLower);
        break;
    case ID_EDIT_INVERT_CASE:
        ChangeCase(CaseInvert);
        break;
    case ID_EDIT_TITLE_CASE:
        ChangeCase(CaseTitle);
        break;
    case ID_EDIT_PHRASE_CASE:
        ChangeCase(CasePhrase);
        break;
    }
}

// --- indentation

namespace
{
// The leading blanks of a line.
int LeadingBlankCount(CCrystalTextView& view, int line)
{
    // The length bounds the scan, so an empty line gives 0 and a line of blanks alone gives its
    // whole length.
    const wchar_t* text = view.GetLineText(line);
    const int length = view.GetLineLength(line);
    int count = 0;
    while (count < length && (text[count] == L' ' || text[count] == L'\t'))
        ++count;
    return count;
}
}

void CCrystalEditView::WidenSelectionToLines(CPoint& start, CPoint& end, int& firstLine, int& lastLine)
{
    GetSelectionRange(start, end);
    firstLine = start.y;
    lastLine = end.x == 0 ? end.y - 1 : end.y;
    const int documentLast = GetLineCount() - 1;
    start = CPoint(0, start.y);
    if (end.x > 0)
        end = end.y < documentLast ? CPoint(0, end.y + 1) : CPoint(GetLineLength(end.y, IsColumnSelection()), end.y);
    else
        end = CPoint(0, end.y);
    SetSelectionAnchor(start);
    SetSelectionRange(start, end);
    SetCaretTextPos(end);
    ScrollIntoView(end);
}

// Across several lines the selection is kept and the lines move right; otherwise the command acts
// like a typed tab and replaces what is selected. The group is opened first, so it covers the
// edits of either path.
void CCrystalEditView::OnEditIncreaseIndent()
{
    if (!CanEdit())
        return;
    CEditUndoGroup group(*GetTextBuffer(), this, CEditUndoGroup::Mode::NewStep);
    CPoint start;
    CPoint end;
    GetSelectionRange(start, end);
    if (IsSelection() && start.y != end.y)
    {
        int firstLine = 0;
        int lastLine = 0;
        WidenSelectionToLines(start, end, firstLine, lastLine);
        IndentLines(firstLine, lastLine, start, end);
    }
    else
    {
        IndentAtCaret();
    }
}

void CCrystalEditView::IndentLines(int firstLine, int lastLine, CPoint start, CPoint end)
{
    const CString unit = m_bReplaceTabsWithSpaces ? CString(L' ', m_nTabWidth) : CString(L'\t');
    m_bSuppressHorzUpdate = TRUE;
    for (int line = firstLine; line <= lastLine; ++line)
        InsertAt(CPoint(0, line), unit, EditActionIndent);
    m_bSuppressHorzUpdate = FALSE;
    UpdateHorzScrollBar();

    const int width = GetAutoWrapWidthInEffect();
    if (width <= 0)
        return;
    // Lines that grew past the wrap width break; their new lines take their indentation.
    for (int line = firstLine; line <= lastLine; ++line)
    {
        const int pieces = AdjustLines(line, line, width);
        if (pieces > 1)
        {
            const CString indent(GetLineText(line), LeadingBlankCount(*this, line));
            for (int added = 1; added < pieces; ++added)
                InsertAt(CPoint(0, line + added), indent, EditActionIndent);
            lastLine += pieces - 1;
            end.y += pieces - 1;
            line += pieces - 1;
        }
    }
    // Holds only when the selection ends in the document's last line; otherwise end stands at the
    // start of the line after lastLine. The count includes blanks that were there before, so the
    // sum can pass the line's end: two blanks and three letters after a new tab give 5 + 3 = 8 in
    // a line of 6, hence the clamp.
    if (end.y == lastLine)
        end.x += LeadingBlankCount(*this, lastLine);
    end = ClampTextPos(end);
    SetSelectionRange(start, end);
    SetCaretTextPos(end);
    ScrollIntoView(end);
}

void CCrystalEditView::IndentAtCaret()
{
    // Does nothing without a selection. The position is read afterwards because the deletion moves
    // the caret.
    DeleteSelection();
    const CPoint at = GetCaretCharPos();
    CCrystalTextBuffer* buffer = GetTextBuffer();
    if (m_bOverwrite && at.x < GetLineLength(at.y))
    {
        // Overwrite mode: the characters up to the next tab stop make room (a tab ends them).
        const wchar_t* text = GetLineText(at.y);
        const int length = GetLineLength(at.y);
        // The columns left to the next tab stop: with a tab size of 4 and the caret at column 6
        // that is 4 - 6 % 4 = 2, at column 8 it is 4.
        int remaining = m_nTabWidth - CharPosToRowColumn(at.y, at.x) % m_nTabWidth;
        int to = at.x;
        while (remaining > 0 && to < length)
        {
            --remaining;
            if (text[to++] == L'\t')
                break;
        }
        // If the cut would fall inside a surrogate pair, the second half goes too, so that no lone
        // half stays in the line.
        if (to < length && IS_LOW_SURROGATE(text[to]) && IS_HIGH_SURROGATE(text[to - 1]))
            ++to;
        buffer->DeleteText(this, at.y, at.x, at.y, to, EditActionTyping);
    }
    const CString unit = m_bReplaceTabsWithSpaces ? CString(L' ', m_nTabWidth) : CString(L'\t');
    // InsertAt returns the position after the unit, and WrapLineAfterEdit carries it along if the
    // longer line had to be broken.
    const CPoint end = WrapLineAfterEdit(InsertAt(at, unit, EditActionTyping));
    PlaceCaret(ToCaretPos(end), IsColumnMode());
}

void CCrystalEditView::OnEditDecreaseIndent()
{
    if (!CanEdit())
        return;
    CPoint start;
    CPoint end;
    GetSelectionRange(start, end);
    if (IsSelection() && start.y != end.y)
    {
        // The group is opened in this branch only; UnindentAtCaret opens its own once it knows
        // that there is something to delete.
        CEditUndoGroup group(*GetTextBuffer(), this, CEditUndoGroup::Mode::NewStep);
        int firstLine = 0;
        int lastLine = 0;
        WidenSelectionToLines(start, end, firstLine, lastLine);
        UnindentLines(firstLine, lastLine);
    }
    else
    {
        UnindentAtCaret();
    }
}

void CCrystalEditView::UnindentLines(int firstLine, int lastLine)
{
    CCrystalTextBuffer* buffer = GetTextBuffer();
    m_bSuppressHorzUpdate = TRUE;
    for (int line = firstLine; line <= lastLine; ++line)
    {
        // One unit: spaces up to the tab size, or a tab met before that.
        const wchar_t* text = GetLineText(line);
        const int length = GetLineLength(line);
        // With a tab size of 4, five spaces give 4, two spaces and a tab give 3, two spaces before
        // a letter give 2, and a letter at the start gives 0, which leaves the line alone.
        int count = 0;
        while (count < length && count < m_nTabWidth)
        {
            if (text[count] == L'\t')
            {
                ++count;
                break;
            }
            if (text[count] != L' ')
                break;
            ++count;
        }
        if (count > 0)
            buffer->DeleteText(this, line, 0, line, count, EditActionIndent);
    }
    m_bSuppressHorzUpdate = FALSE;
    UpdateHorzScrollBar();
}

void CCrystalEditView::UnindentAtCaret()
{
    CPoint start;
    CPoint end;
    // TRUE asks for character positions even from a column selection, as the arithmetic below
    // works on characters.
    GetSelectionRange(start, end, TRUE);
    const int width = IsSelection() ? end.x - start.x : 0;
    const CPoint at = IsSelection() ? start : GetCaretCharPos();
    // The check also keeps text[from - 1] below inside the line.
    if (at.x == 0)
        return;
    const wchar_t* text = GetLineText(at.y);
    // Back over the blanks to the previous tab stop: the space right before the position
    // always goes, further ones while the place after them is not a tab stop; a tab goes
    // when no space stands after it.
    int from = at.x;
    if (text[from - 1] == L' ')
    {
        // From position 6 after spaces, with a tab size of 4, from goes to 5 and stops at 4, so
        // two spaces go; from position 8 it runs down to 4 and four go.
        --from;
        while (from > 0 && text[from - 1] == L' ' && from % m_nTabWidth != 0)
            --from;
    }
    else if (text[from - 1] == L'\t' && (at.x >= GetLineLength(at.y) || text[at.x] != L' '))
    {
        --from;
    }
    // A letter before the position, or a tab with a space after it, ends here with no undo step
    // and the selection as it was.
    if (from == at.x)
        return;
    {
        CEditUndoGroup group(*GetTextBuffer(), this, CEditUndoGroup::Mode::NewStep);
        GetTextBuffer()->DeleteText(this, at.y, from, at.y, at.x, EditActionIndent);
    }
    // The deleted blanks stood before the selection, so the same characters now lie further left:
    // 6 to 9 becomes 4 to 7 when two blanks went. Without a selection the width is 0 and both ends
    // meet at the caret.
    const CPoint selStart = ToCaretPos(CPoint(from, at.y));
    const CPoint selEnd = ToCaretPos(CPoint(from + width, at.y));
    SetSelectionRange(selStart, selEnd);
    SetCaretTextPos(selStart);
    if (!IsColumnSelection())
        SetSelectionAnchor(selStart);
    ScrollIntoView(selStart);
}

// --- Adjust Lines

BOOL CCrystalEditView::AskWrapWidth(int& width)
{
    CWrapTextDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // Written only after OK, so a cancelled dialog leaves the caller's value alone. OnAdjustLines
    // turns a width of 0 into the window's width.
    width = static_cast<int>(dialog.m_nWidth);
    return TRUE;
}

void CCrystalEditView::OnAdjustLines(UINT id)
{
    if (!CanEdit() || (id == ID_EDIT_ADJUST_SELECTION && !IsSelection()))
        return;
    int width = 0;
    if (!AskWrapWidth(width))
        return;
    if (width <= 0)
        width = GetWindowColumnCount(TRUE);
    int firstLine = 0;
    int lastLine = GetLineCount() - 1;
    if (id == ID_EDIT_ADJUST_SELECTION)
    {
        CPoint start;
        CPoint end;
        GetSelectionRange(start, end);
        firstLine = start.y;
        lastLine = end.y;
    }
    else if (id == ID_EDIT_ADJUST_LINE)
    {
        firstLine = lastLine = GetCaretCharPos().y;
    }
    // The start of the first line stays a valid position however the lines are broken, so the
    // caret waits there. The range above has to be read before this, as it comes from the caret
    // and the selection.
    PlaceCaret(CPoint(0, firstLine));
    CEditUndoGroup group(*GetTextBuffer(), this);
    AdjustLines(firstLine, lastLine, width);
}

// --- dates and times

SYSTEMTIME CCrystalEditView::GetLocalTimeNow()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return now;
}

BOOL CCrystalEditView::AskDateFormat(CString& format)
{
    CInsertDateDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    format = dialog.m_strFormat;
    return TRUE;
}

void CCrystalEditView::InsertDate(BOOL shortDate)
{
    if (!CanEdit())
        return;
    const SYSTEMTIME now = GetLocalTimeNow();
    const DWORD flags = shortDate ? DATE_SHORTDATE : DATE_LONGDATE;
    // Sized by the locale's own answer, so that a long date of any language comes whole.
    const int length = ::GetDateFormatW(LOCALE_USER_DEFAULT, flags, &now, nullptr, nullptr, 0);
    if (length <= 0)
        return;
    CString date;
    const int written = ::GetDateFormatW(LOCALE_USER_DEFAULT, flags, &now, nullptr, date.GetBuffer(length), length);
    // The count written includes the null as well, hence the minus one. A failed call gives an
    // empty string, which is not passed on because InsertTextAtCursor deletes the selection even
    // for an empty text.
    date.ReleaseBuffer(written > 0 ? written - 1 : 0);
    if (!date.IsEmpty())
        InsertTextAtCursor(date, EditActionInsertTime);
}

void CCrystalEditView::InsertTime(BOOL hours24)
{
    if (!CanEdit())
        return;
    const SYSTEMTIME now = GetLocalTimeNow();
    std::tm parts{};
    // std::tm counts years from 1900 and months from 0, while SYSTEMTIME gives the full year and
    // months from 1. Both count weekdays from Sunday as 0.
    parts.tm_year = now.wYear - 1900;
    parts.tm_mon = now.wMonth - 1;
    parts.tm_mday = now.wDay;
    parts.tm_wday = now.wDayOfWeek;
    parts.tm_hour = now.wHour;
    parts.tm_min = now.wMinute;
    parts.tm_sec = now.wSecond;
    parts.tm_isdst = -1;
    wchar_t text[128] = {};
    // 13:05:09 comes out as it stands, or as 01:05:09 with the AM or PM mark. wcsftime returns 0
    // when the result does not fit, and then nothing is inserted.
    if (std::wcsftime(text, 128, hours24 ? L"%H:%M:%S" : L"%I:%M:%S %p", &parts) > 0)
        InsertTextAtCursor(text, EditActionInsertTime);
}

void CCrystalEditView::OnInsertDateOrTime(UINT id)
{
    switch (id)
    {
    case ID_EDIT_INSERT_DATE_LONG:
        InsertDate(FALSE);
        break;
    case ID_EDIT_INSERT_DATE_SHORT:
        InsertDate(TRUE);
        break;
    case ID_EDIT_INSERT_TIME_12:
        InsertTime(FALSE);
        break;
    case ID_EDIT_INSERT_TIME_24:
        InsertTime(TRUE);
        break;
    }
}

void CCrystalEditView::OnInsertCustomDate()
{
    if (!CanEdit())
        return;
    CString format;
    if (!AskDateFormat(format))
        return;
    // The clock is read after the dialog has closed, so the text carries the time of the
    // insertion, not of the moment the dialog opened.
    const CString text = FormatTimeCodes(CTime(GetLocalTimeNow()), format);
    if (!text.IsEmpty())
        InsertTextAtCursor(text, EditActionInsertTime);
}
