#include "app/TemplatesShellHost.h"

#include "app/MainFrame.h"
#include "app/QuilvernApp.h"
#include "editor/document/QuilvernDoc.h"

CString CShellTemplatesHost::GetActiveDocumentPath()
{
    CMainFrame* frame = m_app.GetMainFrame();
    CQuilvernDoc* doc = frame && frame->m_hWnd ? frame->GetActiveEditorDoc() : nullptr;
    if (!doc)
        return CString();
    return doc->GetPathName().IsEmpty() ? doc->GetTitle() : doc->GetPathName();
}

CTextEditView* CShellTemplatesHost::GetActiveTextView()
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame && frame->m_hWnd ? frame->GetActiveTextView() : nullptr;
}

CTemplates& CShellTemplatesHost::EnsureTemplatesLoaded()
{
    if (!m_bLoaded)
    {
        m_bLoaded = TRUE;
        m_templates.LoadAll();
    }
    return m_templates;
}

void CShellTemplatesHost::ReloadTemplates()
{
    if (m_bLoaded)
        m_templates.LoadAll();
}
