// CTextEditView: the searches it hands to the find dialog and the find box of the command
// bars, and Go To Line.
#include "editor/view/TextEditView.h"

#include "editor/dialogs/GotoLineDlg.h"
#include "editor/view/TextViewHost.h"
#include "editor/view/ViewCommon.h"
#include "framework/win/CmdUI.h"
#include "kit/KitMessages.h"
#include "res/resource.h"

#include <algorithm>

// Gives the callers one line to search for, or an empty string when there is none. A selection
// from character 4 of a 10-character line into later lines yields characters 4 to 10 of that line.
CString CTextEditView::GetSelectedSearchText()
{
    CPoint start, end;
    GetSelectionRange(start, end, TRUE);
    // Only the part on the selection's first line counts.
    if (end.y != start.y)
        end = CPoint(GetLineLength(start.y), start.y);
    CString text;
    // The two are also equal when a selection starts at the very end of its first line, so the
    // text can be empty although IsSelection holds.
    if (end != start)
    {
        // A column selection is read by columns, so the character positions from GetSelectionRange
        // are converted first.
        if (IsColumnSelection())
            GetText(CharPosToColumn(start), CharPosToColumn(end), text, TRUE);
        else
            GetText(start, end, text);
    }
    return text;
}

// Starts no search. A selection becomes both the box text and the find text; without one the box
// shows the find text already in use.
void CTextEditView::OnFindAndReplace()
{
    ShowFindPane();
    CTextViewHost& host = CTextViewHost::Current();
    const CString selected = GetSelectedSearchText();
    if (selected.IsEmpty())
        host.SetFindBoxText(host.GetFindText());
    else
    {
        host.SetFindBoxText(selected);
        host.SetFindText(selected);
    }
}

void CTextEditView::OnUpdateFindAndReplace(CCmdUI* pCmdUI)
{
    UpdateFindPaneCommand(pCmdUI);
}

void CTextEditView::OnFindNext()
{
    FindAgain(FindDirection::Forward);
}

void CTextEditView::OnFindPrevious()
{
    FindAgain(FindDirection::Backward);
}

void CTextEditView::OnUpdateFindNext(CCmdUI* pCmdUI)
{
    UpdateFindAgain(pCmdUI, FindDirection::Forward, IsSelection());
}

void CTextEditView::OnUpdateFindPrevious(CCmdUI* pCmdUI)
{
    UpdateFindAgain(pCmdUI, FindDirection::Backward, IsSelection());
}

void CTextEditView::OnFindSelected(UINT id)
{
    if (!IsSelection())
        return;
    CTextViewHost& host = CTextViewHost::Current();
    CString what = GetSelectedSearchText();
    // Reached when the selection holds no text on its first line; the previous find text then
    // serves.
    if (what.IsEmpty())
        what = host.GetFindText();
    else
        host.SetFindText(what);
    host.SetFindBoxText(what);
    // Only the direction is passed, so the find text has to be set before this call.
    host.FindNext(id == ID_FIND_SELECTED_PREVIOUS ? FindDirection::Backward : FindDirection::Forward);
}

void CTextEditView::OnUpdateFindSelected(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsSelection());
}

void CTextEditView::OnFindBoxNext()
{
    CTextViewHost& host = CTextViewHost::Current();
    if (!host.IsSearchBarVisible())
        host.ShowSearchBar();
    CString what = GetSelectedSearchText();
    // The selection takes precedence unless the user is in the find box; then the text of the box
    // counts, and an empty box ends the command.
    if (!what.IsEmpty() && !host.IsFindBoxFocused())
        host.SetFindBoxText(what);
    else
    {
        what = host.GetFindBoxText();
        if (what.IsEmpty())
            return;
    }
    FindFromFindBox(what);
}

void CTextEditView::OnUpdateFindBoxNext(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!CTextViewHost::Current().GetFindBoxText().IsEmpty() || IsSelection());
}

void CTextEditView::OnFindBoxExecute(NMHDR*, LRESULT* pResult)
{
    // Focus moves first because OnFindBoxNext checks it: with the box focused, its text is
    // searched for even if the view has a selection.
    CTextViewHost::Current().FocusFindBox();
    OnFindBoxNext();
    *pResult = 1;
}

void CTextEditView::OnUpdateHasLines(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetLineCount() > 0);
}

// Line numbers count from 1 here, so 0 can stand for a cancelled dialog; OnGoToLine rejects it
// with its range check.
int CTextEditView::AskLineNumber(int currentLine, int lineCount)
{
    CGotoLineDlg dialog(this);
    dialog.m_strCurrentLine.Format(L"%d", currentLine);
    dialog.m_strLineCount.Format(L"%d", lineCount);
    return dialog.DoModal() == IDOK ? dialog.m_nLine : 0;
}

void CTextEditView::OnGoToLine()
{
    const int line = AskLineNumber(GetCaretTextPos().y + 1, GetLineCount());
    if (line < 1 || line > GetLineCount())
        return;
    // Under word wrap the line index stands for a row here; the move into view corrects it.
    ScrollToTopLine(std::max(line - 3, 0), FALSE, TRUE);
    SetCaretTextPos(CPoint(0, line - 1));
    GoToTextPos(line - 1, 0);
    SetFocus();
}
