// The steps a close runs over every document: the "Documents not saved" dialog and the
// recovery copies kept for the end of a Windows session.
#include "app/FrameShutdown.h"

#include "app/DocumentList.h"
#include "app/SaveFilesDlg.h"
#include "app/FramePanes.h"
#include "app/MainFrame.h"
#include "app/QuilvernApp.h"
#include "panes/ProjectDlg.h"
#include "editor/document/QuilvernDoc.h"
#include "framework/win/WinApp.h"

BOOL CFrameShutdown::SaveModifiedDocuments(BOOL documents, BOOL projects, BOOL stopOnFailure)
{
    CSaveFilesDlg dialog(documents, projects);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    if (documents)
    {
        CWinApp* app = AfxGetApp();
        for (CQuilvernDoc* doc : AllEditorDocuments(app))
        {
            // The document list is fetched once, before the loop, and a save can put up its own
            // dialog. So each pointer is first checked against the open documents, before anything
            // reads through it.
            if (!IsOpenDocument(app, doc) || !dialog.IsDocumentChecked(doc) || !doc->IsModified())
                continue;
            // Without stopOnFailure a failed save is passed over and the loop goes on. With it the
            // method returns at once, and documents saved earlier in the loop stay saved.
            if (!doc->Save() && stopOnFailure)
                return FALSE;
        }
    }
    if (projects)
    {
        CMainFrame* frame = GetQuilvernApp() ? GetQuilvernApp()->GetMainFrame() : nullptr;
        CProjectView* tree = frame && frame->m_hWnd ? &frame->GetPanes().GetProjects() : nullptr;
        // A null project ends the loop. Without a frame window there is no tree, so the body never
        // runs and the result is still TRUE.
        for (int n = 0; CProjectDlg* project = tree ? tree->GetProject(n) : nullptr; ++n)
            if (dialog.IsProjectChecked(project) && project->IsModified() && !project->SaveProject() && stopOnFailure)
                return FALSE;
    }
    return TRUE;
}

void CFrameShutdown::WriteRecoveryCopies()
{
    for (CQuilvernDoc* doc : AllEditorDocuments(AfxGetApp()))
        if (doc->IsModified())
            doc->WriteRecoveryCopy();
}
