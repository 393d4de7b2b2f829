// The frame's commands over many documents: Close All, Close All Files But This and Save All.
// A document is closed only once its text is safe: left unticked in "Documents not saved",
// or saved. A save that fails or is cancelled keeps the document open and modified; an
// untitled document named for the save gets its old title back then.
#include "app/MainFrame.h"

#include "app/DocumentList.h"
#include "app/FramePanes.h"
#include "res/MainFrameRes.h"
#include "app/QuilvernApp.h"
#include "app/SaveFilesDlg.h"
#include "core/FileUtil.h"
#include "editor/EditorSettings.h"
#include "editor/document/QuilvernDoc.h"
#include "framework/docview/DocTemplate.h"

#include <algorithm>

namespace
{
// Every document of every template, in template order: a snapshot, since saving and
// closing change the templates' lists.
std::vector<CDocument*> AllDocuments(CWinApp* app)
{
    std::vector<CDocument*> docs;
    for (POSITION tpos = app ? app->GetFirstDocTemplatePosition() : nullptr; tpos;)
    {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(tpos);
        for (POSITION dpos = docTemplate->GetFirstDocPosition(); dpos;)
            docs.push_back(docTemplate->GetNextDoc(dpos));
    }
    return docs;
}

bool IsStillOpen(CWinApp* app, const CDocument* doc)
{
    const std::vector<CDocument*> docs = AllDocuments(app);
    return std::find(docs.begin(), docs.end(), doc) != docs.end();
}
}

CString CMainFrame::GetUntitledSaveFolder()
{
    if (!ReadSetting(EditorSettings::AutoSaveUntitledFiles))
        return CString();
    const CString folder = GetLongPath(ReadSettingText(EditorSettings::AutoSaveUntitledFilesFolder, GetTempFolder()));
    return !folder.IsEmpty() && IsFolder(folder) ? folder : CString();
}

BOOL CMainFrame::SaveBeforeClose(CQuilvernDoc* doc, const CString& untitledFolder)
{
    if (!doc->IsModified())
        return TRUE;
    const CString formerTitle = doc->GetTitle();
    const BOOL named = doc->GetPathName().IsEmpty() && !untitledFolder.IsEmpty();
    if (named)
    {
        // A file of that name already in the folder is never overwritten.
        doc->SetPathName(GetFreePathInFolder(untitledFolder, formerTitle), TRUE);
    }
    if (doc->Save() || !doc->IsModified())
        return TRUE;
    CQuilvernApp* app = GetQuilvernApp();
    if (named && IsOpenDocument(app, doc))
    {
        doc->SetPathName(L"", FALSE);
        doc->SetTitle(formerTitle);
    }
    return FALSE;
}

void CMainFrame::CloseDocuments(BOOL keepActive)
{
    CSaveFilesDlg dialog(TRUE, FALSE, keepActive ? GetActiveEditorDoc() : nullptr, this);
    if (dialog.DoModal() != IDOK)
        return;
    CQuilvernApp* app = GetQuilvernApp();
    // Close All names untitled documents in the settings' folder; Close Others asks.
    const CString untitledFolder = keepActive ? CString() : GetUntitledSaveFolder();
    for (CDocument* doc : AllDocuments(app))
    {
        if (!IsStillOpen(app, doc))
            continue;
        auto* editorDoc = dynamic_cast<CQuilvernDoc*>(doc);
        if (keepActive && editorDoc && editorDoc == GetActiveEditorDoc())
            continue;
        if (!editorDoc)
        {
            // Not listed in the dialog (a comparison): the framework's own question decides.
            if (doc->SaveModified())
                doc->OnCloseDocument();
            continue;
        }
        if (dialog.IsDocumentChecked(editorDoc) && !SaveBeforeClose(editorDoc, untitledFolder))
            continue;
        editorDoc->OnCloseDocument();
    }
}

void CMainFrame::OnCloseAll()
{
    CloseDocuments(FALSE);
}

void CMainFrame::OnCloseOthers()
{
    CloseDocuments(TRUE);
}

void CMainFrame::OnSaveAll()
{
    CQuilvernApp* app = GetQuilvernApp();
    for (CDocument* doc : AllDocuments(app))
    {
        if (!IsStillOpen(app, doc))
            continue;
        if (auto* editorDoc = dynamic_cast<CQuilvernDoc*>(doc))
        {
            // Each save tells the user why it failed (or its Save As was cancelled); the
            // other documents are saved all the same.
            if (editorDoc->IsModified())
                static_cast<void>(editorDoc->Save());
        }
        else
        {
            doc->SaveModified();
        }
    }
}

// --- projects

void CMainFrame::OnNewProject()
{
    GetPanes().ShowPane(ID_PANE_PROJECTS);
    GetPanes().GetProjects().OnNewProject();
}

void CMainFrame::OnOpenProject()
{
    // The tree the projects open into is made first when it is not yet.
    GetPanes().MakePaneWindow(ID_PANE_PROJECTS);
    GetPanes().GetProjects().OnOpenProject();
    // The projects opened show at once, in front of the panes they share a place with.
    GetPanes().ShowPane(ID_PANE_PROJECTS);
}

void CMainFrame::OnSaveAllProjects()
{
    GetPanes().GetProjects().OnSaveAllProjects();
}

void CMainFrame::OnCloseAllProjects()
{
    GetPanes().GetProjects().OnCloseAllProjects();
}
