/*
 * Answers the file panes' requests by forwarding them to the application object, the main frame
 * and the frame's panes. No result is kept between calls, so each answer reflects the document or
 * view active at that moment. Requests that need the main frame first check that both the object
 * and its window exist; without them they return null, an empty string or FALSE, or do nothing.
 */
#include "app/PanesShellHost.h"

#include "app/FavoriteLists.h"
#include "app/MainFrame.h"
#include "app/QuilvernApp.h"
#include "app/SaveFilesDlg.h"
#include "app/FileBrowserSeam.h"
#include "panes/ProjectDlg.h"
#include "editor/document/QuilvernDoc.h"
#include "framework/docview/DocTemplate.h"
#include "editor/view/TextEditView.h"
#include "hexedit/HexEditView.h"
#include "panes/QuickViewDoc.h"

CString CShellPanesHost::GetSettingsKey()
{
    return m_app.m_strSettingsKey;
}

CDocument* CShellPanesHost::OpenFile(const CString& path, BOOL binary)
{
    return binary ? m_app.OpenDocumentFileAsBinary(path) : m_app.OpenDocumentFile(path);
}

CString CShellPanesHost::GetActiveDocumentPath()
{
    CMainFrame* frame = m_app.GetMainFrame();
    CQuilvernDoc* doc = frame && frame->m_hWnd ? frame->GetActiveEditorDoc() : nullptr;
    return doc ? doc->GetPathName() : CString();
}

// Walks the documents of each template. The GetNext calls advance the positions and set them to
// null at the end, which stops the loops. Documents without a path, such as new unsaved ones, are
// left out.
std::vector<CString> CShellPanesHost::GetOpenDocumentPaths()
{
    std::vector<CString> paths;
    POSITION templates = m_app.GetFirstDocTemplatePosition();
    while (templates)
    {
        CDocTemplate* docTemplate = m_app.GetNextDocTemplate(templates);
        POSITION docs = docTemplate->GetFirstDocPosition();
        while (docs)
            if (CDocument* doc = docTemplate->GetNextDoc(docs); doc && !doc->GetPathName().IsEmpty())
                paths.push_back(doc->GetPathName());
    }
    return paths;
}

CQuickViewDoc* CShellPanesHost::GetActiveQuickView()
{
    // A document of another class gives null through the cast.
    return dynamic_cast<CQuickViewDoc*>(m_app.GetQuickViewDoc(TRUE));
}

void CShellPanesHost::OnFavoritesChanged()
{
    CXTPControlFavoriteList::InvalidateAll(TRUE);
}

CCrystalEditView* CShellPanesHost::GetActiveTextView()
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame && frame->m_hWnd ? frame->GetActiveTextView() : nullptr;
}

BOOL CShellPanesHost::InsertIntoHexView(const CString& text)
{
    CMainFrame* frame = m_app.GetMainFrame();
    CHexEditView* view = frame && frame->m_hWnd ? frame->GetActiveHexView() : nullptr;
    if (!view)
        return FALSE;
    view->InsertText(text);
    view->SetFocus();
    return TRUE;
}

void CShellPanesHost::AddFavorite(const CString& path)
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (!frame || !frame->m_hWnd)
        return;
    CFavoritesView& favorites = frame->GetPanes().GetFavorites();
    // The favorites tree may have no window yet; it is made here on demand, and the file is not
    // added when that fails.
    if (favorites.m_hWnd || favorites.CreateTree(frame))
        favorites.AddFile(path, nullptr, TRUE);
}

CString CShellPanesHost::GetBrowserFolder()
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame && frame->m_hWnd ? frame->GetFileBrowser().GetCurrentFolder() : CString();
}

BOOL CShellPanesHost::ChooseProjectsToSave(const std::vector<CProjectDlg*>& projects, std::vector<CProjectDlg*>& toSave)
{
    CSaveFilesDlg dialog(FALSE, TRUE);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // Cleared only after OK, so cancelling leaves the caller's list as it was. The result keeps
    // the order of projects.
    toSave.clear();
    for (CProjectDlg* project : projects)
        if (dialog.IsProjectChecked(project))
            toSave.push_back(project);
    return TRUE;
}
