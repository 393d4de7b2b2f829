// CShellTextViewHost: the text views' find commands reach the find dialog of the Find and
// Replace pane; before the pane's window exists the stand-in of the base class answers.
#include "app/TextViewShellHost.h"

#include "app/MainFrame.h"
#include "app/QuilvernApp.h"
#include "search/FindView.h"

CFindDialog* CShellTextViewHost::FindDialog()
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (!frame || !frame->m_hWnd || !frame->GetPanes().GetFindView().IsFindDialogCreated())
        return nullptr;
    return &frame->GetPanes().GetFindView().GetFindDialog();
}

BOOL CShellTextViewHost::IsFindDialogCreated()
{
    return FindDialog() != nullptr;
}

CString CShellTextViewHost::GetFindText()
{
    CFindDialog* dialog = FindDialog();
    return dialog ? dialog->GetFindText() : CTextViewHost::GetFindText();
}

void CShellTextViewHost::SetFindText(const CString& text)
{
    if (CFindDialog* dialog = FindDialog())
        dialog->SetFindText(text);
    else
        CTextViewHost::SetFindText(text);
}

void CShellTextViewHost::AddFindHistory(const CString& text)
{
    if (CFindDialog* dialog = FindDialog())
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
    if (CFindDialog* dialog = FindDialog())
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
    if (CFindDialog* dialog = FindDialog())
        dialog->GetSearch().m_bRecord = on;
    else
        CTextViewHost::SetFindRecording(on);
}

BOOL CShellTextViewHost::FindNext(FindDirection direction)
{
    CFindDialog* dialog = FindDialog();
    return dialog ? dialog->FindNext(direction) : CTextViewHost::FindNext(direction);
}

void CShellTextViewHost::UpdateFindControls()
{
    if (CFindDialog* dialog = FindDialog())
        dialog->UpdateControls();
}
