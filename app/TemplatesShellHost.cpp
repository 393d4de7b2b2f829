/*
 * Gives the templates code its view of the program: the active document, text view and project,
 * the main window and the templates tree. Each answer is looked up afresh through the main frame,
 * and a frame without a window counts as none, so callers must expect null or empty results.
 */
#include "app/TemplatesShellHost.h"

#include "app/MainFrame.h"
#include "app/QuilvernApp.h"
#include "app/FramePanes.h"
#include "panes/ProjectDlg.h"
#include "editor/document/QuilvernDoc.h"
#include "templates/TemplatesView.h"

CString CShellTemplatesHost::GetActiveDocumentPath()
{
    CMainFrame* frame = m_app.GetMainFrame();
    CQuilvernDoc* doc = frame && frame->m_hWnd ? frame->GetActiveEditorDoc() : nullptr;
    if (!doc)
        return CString();
    // A document without a path, such as a new one, is known by its title, so the result is not
    // always a full path.
    return doc->GetPathName().IsEmpty() ? doc->GetTitle() : doc->GetPathName();
}

CTextEditView* CShellTemplatesHost::GetActiveTextView()
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame && frame->m_hWnd ? frame->GetActiveTextView() : nullptr;
}

CTemplatesView* CShellTemplatesHost::GetTemplatesView()
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame && frame->m_hWnd ? &frame->GetPanes().GetTemplatesView() : nullptr;
}

CWnd* CShellTemplatesHost::GetMainWindow()
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame && frame->m_hWnd ? frame : nullptr;
}

void CShellTemplatesHost::OpenDocumentFile(const CString& path)
{
    m_app.OpenDocumentFile(path);
}

CTemplates& CShellTemplatesHost::EnsureTemplatesLoaded()
{
    CTemplatesView* view = GetTemplatesView();
    // Without a view the caller still gets a valid reference, to this host's own m_none member.
    return view ? view->GetTemplates() : m_none;
}

void CShellTemplatesHost::ReloadTemplates()
{
    if (CTemplatesView* view = GetTemplatesView(); view && view->m_hWnd)
        view->Reload();
}

STemplateProject CShellTemplatesHost::GetActiveProject()
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (!frame || !frame->m_hWnd)
        return STemplateProject();
    CProjectView& tree = frame->GetPanes().GetProjects();
    HTREEITEM item = tree.GetActiveProjectItem();
    // No active item and an item without a project both end in an empty project.
    const CProjectDlg* active = item ? tree.GetProjectOfItem(item) : nullptr;
    if (!active)
        return STemplateProject();
    // The values are matched by position, so their order must follow the members of
    // STemplateProject.
    return STemplateProject{active->m_strFilePath, active->m_strName, active->m_strDescription,
                            active->m_strOrganization, active->m_strAuthor};
}
