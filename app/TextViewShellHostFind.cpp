// CShellTextViewHost: the text views' find commands reach the find dialog of the Find and
// Replace pane. A command that asks for it, sets or searches makes the pane's window first;
// the queries of the idle updates only look, and before the window exists the base class
// answers them.
#include "app/TextViewShellHost.h"

#include "app/MainFrame.h"
#include "app/QuilvernApp.h"
#include "res/resource.h"
#include "search/FindView.h"

CFindDialog* CShellTextViewHost::FindDialog(bool make)
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (!frame || !frame->m_hWnd)
        return nullptr;
    if (make)
        frame->GetPanes().MakePaneWindow(ID_PANE_FIND);
    CFindView& view = frame->GetPanes().GetFindView();
    return view.IsFindDialogCreated() ? &view.GetFindDialog() : nullptr;
}

BOOL CShellTextViewHost::IsFindDialogCreated()
{
    // Asked by the find boxes' commands before they hand their text over: the dialog is there
    // whenever the frame is, made now if it was not yet.
    return FindDialog(true) != nullptr;
}

CString CShellTextViewHost::GetFindText()
{
    CFindDialog* dialog = FindDialog();
    return dialog ? dialog->GetFindText() : CTextViewHost::GetFindText();
}

void CShellTextViewHost::SetFindText(const CString& text)
{
    if (CFindDialog* dialog = FindDialog(true))
        dialog->SetFindText(text);
    else
        CTextViewHost::SetFindText(text);
}

void CShellTextViewHost::AddFindHistory(const CString& text)
{
    if (CFindDialog* dialog = FindDialog(true))
        dialog->AddFindHistory(text);
    else
        CTextViewHost::AddFindHistory(text);
}

void CShellTextViewHost::FocusFindText()
{
    if (CFindDialog* dialog = FindDialog())
        dialog->FocusFindText();
}

void CShellTextViewHost::SetFindScopeActiveDocument()
{
    if (CFindDialog* dialog = FindDialog(true))
        dialog->SetScope(ScopeActiveDocument);
    else
        CTextViewHost::SetFindScopeActiveDocument();
}

BOOL CShellTextViewHost::GetFindRecording()
{
    CFindDialog* dialog = FindDialog();
    return dialog ? dialog->GetSearch().m_bRecord : CTextViewHost::GetFindRecording();
}

void CShellTextViewHost::SetFindRecording(BOOL on)
{
    if (CFindDialog* dialog = FindDialog(true))
        dialog->GetSearch().m_bRecord = on;
    else
        CTextViewHost::SetFindRecording(on);
}

BOOL CShellTextViewHost::FindNext(FindDirection direction)
{
    CFindDialog* dialog = FindDialog(true);
    return dialog ? dialog->FindNext(direction) : CTextViewHost::FindNext(direction);
}

void CShellTextViewHost::UpdateFindControls()
{
    if (CFindDialog* dialog = FindDialog())
        dialog->UpdateControls();
}
