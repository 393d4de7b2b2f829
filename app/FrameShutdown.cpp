// The steps a close runs over every document: the "Documents not saved" dialog and the
// recovery copies kept for the end of a Windows session.
#include "app/FrameShutdown.h"

#include "app/DocumentList.h"
#include "app/SaveFilesDlg.h"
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
            if (!IsOpenDocument(app, doc) || !dialog.IsDocumentChecked(doc) || !doc->IsModified())
                continue;
            if (!doc->Save() && stopOnFailure)
                return FALSE;
        }
    }
    // The ticked projects are saved here once the projects pane exists.
    return TRUE;
}

void CFrameShutdown::WriteRecoveryCopies()
{
    for (CQuilvernDoc* doc : AllEditorDocuments(AfxGetApp()))
        if (doc->IsModified())
            doc->WriteRecoveryCopy();
}
