// CTextEditView: the Column menu: column mode, copying, cutting and deleting a block of
// columns, pasting as columns, filling a text down the lines and inserting a sequence.
#include "editor/view/TextEditView.h"

#include "core/LocString.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/dialogs/InputDialog.h"
#include "editor/dialogs/InsertSeqDlg.h"
#include "editor/view/EditUndoGroup.h"
#include "framework/win/CmdUI.h"
#include "res/resource.h"

#include <algorithm>
#include <climits>

// Turns the Column menu's requests into edits. The commands that need a value ask for it in a
// dialog, then hand it to a public method that works without one: a typed count is parsed here and
// goes to RunColumnBlockCommand, a text to FillColumns, the sequence fields to InsertSequence.
// Block commands borrow column mode and the selection, then run the ordinary copy, cut or delete
// on them. Fill and sequence write line by line inside one undo group.
int ParseColumnCount(const CString& text)
{
    long long value = 0;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        const wchar_t c = text[i];
        if (c < L'0' || c > L'9')
            break;
        value = value * 10 + (c - L'0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is:
        // 2147483648 already returns 2147483647.
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

namespace
{
int SaturatingAdd(int a, int b)
{
    // Summing in 64 bits lets a huge typed count stop at INT_MAX instead of wrapping to a negative
    // column.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}
}

void CTextEditView::OnColumnMode()
{
    if (!GetWordWrap())
        SetColumnMode(!IsColumnMode());
}

void CTextEditView::OnUpdateColumnMode(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!GetWordWrap());
    pCmdUI->SetCheck(IsColumnMode());
}

// --- blocks of columns

BOOL CTextEditView::AskColumnCount(UINT nPromptId, CString& text)
{
    CInputDialog dialog(this);
    dialog.m_strPrompt.LoadString(nPromptId);
    dialog.m_bNumberOnly = TRUE;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    text = dialog.m_strValue;
    return TRUE;
}

void CTextEditView::OnColumnBlock(UINT id)
{
    const UINT prompt = id == ID_COLUMN_COPY  ? IDS_COLUMN_COPY_PROMPT
                        : id == ID_COLUMN_CUT ? IDS_COLUMN_CUT_PROMPT
                                              : IDS_COLUMN_DELETE_PROMPT;
    CString text;
    if (!AskColumnCount(prompt, text))
        return;
    RunColumnBlockCommand(id, ParseColumnCount(text));
}

void CTextEditView::RunColumnBlockCommand(UINT id, int count)
{
    // Copying changes no text, so it needs no editable buffer.
    if (id != ID_COLUMN_COPY && !CanEdit())
        return;
    const BOOL wasColumnMode = IsColumnMode();
    CPoint selStart;
    CPoint selEnd;
    GetSelectionRange(selStart, selEnd);
    const CPoint anchor = GetSelectionAnchor();
    // The highlighted block as display columns.
    CPoint charStart;
    CPoint charEnd;
    // Read and converted before the mode switch, because the block selected below is given in
    // display columns, and a tab can make those differ from character positions.
    GetSelectionRange(charStart, charEnd, TRUE);
    const int columnA = CharPosToColumn(charStart).x;
    const int columnB = CharPosToColumn(charEnd).x;

    SetColumnMode(TRUE);
    if (count > 0)
    {
        const CPoint caret = GetCaretTextPos();
        const int lastLine = GetLineCount() - 1;
        SetSelectionRange(caret, CPoint(SaturatingAdd(caret.x, count), lastLine));
    }
    else
    {
        SetSelectionRange(CPoint(std::min(columnA, columnB), charStart.y),
                          CPoint(std::max(columnA, columnB), charEnd.y));
    }

    switch (id)
    {
    case ID_COLUMN_COPY:
        OnEditCopy();
        break;
    case ID_COLUMN_CUT:
        OnEditCut();
        break;
    default:
        OnEditDelete();
        break;
    }
    // The saved range is put back only if it was taken in column mode, since its x values would
    // mean something else otherwise. After a delete the selection stays as the delete left it.
    if (id != ID_COLUMN_DELETE && wasColumnMode)
    {
        SetSelectionRange(selStart, selEnd);
        SetSelectionAnchor(anchor);
    }
    SetColumnMode(wasColumnMode);
}

void CTextEditView::OnColumnPaste()
{
    if (!CanEdit())
        return;
    CString text;
    if (ReadClipboardText(text) && !text.IsEmpty())
        InsertTextAtCursor(text, EditActionPaste, InsertFlags::AsColumns);
}

// --- Insert/Fill Columns

BOOL CTextEditView::AskColumnText(CString& text)
{
    CInputDialog dialog(this);
    dialog.m_strPrompt.LoadString(IDS_COLUMN_FILL_PROMPT);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    text = dialog.m_strValue;
    return TRUE;
}

void CTextEditView::OnColumnFill()
{
    CString text;
    if (CanEdit() && AskColumnText(text))
        FillColumns(text);
}

void CTextEditView::FillColumns(const CString& text)
{
    if (!CanEdit())
        return;
    CPoint start;
    CPoint end;
    GetSelectionRange(start, end);
    const int at = std::max(0, static_cast<int>(start.x));
    int firstLine = start.y;
    int lastLine = end.y;
    // Without a selection the fill runs from the caret's line to the end of the text.
    if (start == end)
    {
        firstLine = GetCaretTextPos().y;
        lastLine = GetLineCount() - 1;
    }
    lastLine = std::min(lastLine, GetLineCount() - 1);
    CEditUndoGroup group(*GetTextBuffer(), this);
    for (int line = firstLine; line <= lastLine; ++line)
    {
        // Padding comes first so that the insert position exists: at x 5, a line of 2 characters
        // gets 3 spaces. An empty text leaves just this padding.
        PadLineTo(line, at);
        if (!text.IsEmpty())
            InsertAt(CPoint(at, line), text, EditActionUnknown);
    }
}

// --- Insert Sequence

BOOL CTextEditView::AskSequence(SSequence& sequence)
{
    CInsertSeqDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    sequence.nInitial = dialog.m_nInitial;
    sequence.nIncrement = dialog.m_nIncrement;
    sequence.nFinal = dialog.m_nFinal;
    sequence.bHexadecimal = dialog.m_nFormat == 1;
    sequence.bLeadingZeros = dialog.m_bLeadingZeros;
    return TRUE;
}

void CTextEditView::OnColumnSequence()
{
    SSequence sequence;
    if (CanEdit() && AskSequence(sequence))
        InsertSequence(sequence);
}

void CTextEditView::InsertSequence(const SSequence& sequence)
{
    if (!CanEdit())
        return;
    CPoint start;
    CPoint end;
    GetSelectionRange(start, end);
    const int at = std::max(0, static_cast<int>(start.x));
    const wchar_t* format = sequence.bHexadecimal ? (sequence.bLeadingZeros ? L"%0*lX" : L"%*lX")
                                                  : (sequence.bLeadingZeros ? L"%0*ld" : L"%*ld");
    CString number;
    // Formatting the final value with width 0 measures it; that length is then the field width for
    // all numbers. A final value of 100 gives 3, so 1 becomes 001, or two blanks and 1 without
    // leading zeros.
    number.Format(format, 0, static_cast<long>(sequence.nFinal));
    const int width = number.GetLength();
    // A zero or negative increment counts as 1, which keeps the loop finite. An initial value
    // above the final one inserts nothing.
    const long long step = std::max(1, sequence.nIncrement);

    CEditUndoGroup group(*GetTextBuffer(), this);
    int line = start.y;
    // Counted in 64 bits, so that the last step never wraps past the largest int.
    for (long long value = sequence.nInitial; value <= sequence.nFinal; value += step, ++line)
    {
        if (line >= GetLineCount())
        {
            // Past the last line, a line break and the padding are appended in one insert. The new
            // line then has index line and exactly at characters, ready for the number.
            const int last = GetLineCount() - 1;
            InsertAt(CPoint(GetLineLength(last), last), L"\r\n" + CString(L' ', at), EditActionUnknown);
        }
        else
        {
            PadLineTo(line, at);
        }
        number.Format(format, width, static_cast<long>(value));
        InsertAt(CPoint(at, line), number, EditActionUnknown);
    }
}
