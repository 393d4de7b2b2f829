// The main frame's comparison commands: a new comparison window, and the active document's
// unsaved changes against its file.
#include "app/MainFrame.h"

#include "app/QuilvernApp.h"
#include "compare/DiffDoc.h"
#include "editor/document/TextEditDoc.h"
#include "framework/docview/DocTemplate.h"
#include "framework/win/CmdUI.h"

void CMainFrame::OnCompareFiles()
{
    // Without the application object or its comparison template, the command ends silently.
    if (CQuilvernApp* app = GetQuilvernApp(); app && app->m_pDiffDocTemplate)
        CDiffDoc::OpenNew(*app->m_pDiffDocTemplate);
}

void CMainFrame::OnCompareChanges()
{
    CQuilvernApp* app = GetQuilvernApp();
    CMDIChildWnd* child = MDIGetActive();
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    // CanCompareChanges must run before the cast and refuse null and any document that is not a
    // CTextEditDoc, since static_cast checks nothing.
    if (app && app->m_pDiffDocTemplate && CDiffDoc::CanCompareChanges(doc))
        CDiffDoc::OpenChanges(*app->m_pDiffDocTemplate, *static_cast<CTextEditDoc*>(doc));
}

void CMainFrame::OnUpdateCompareChanges(CCmdUI* pCmdUI)
{
    CMDIChildWnd* child = MDIGetActive();
    // Uses the same test as OnCompareChanges, so the command's state follows the active document;
    // with no child window the test gets null.
    pCmdUI->Enable(CDiffDoc::CanCompareChanges(child ? child->GetActiveDocument() : nullptr));
}
