/*
 * Answers the Find and Replace pane's requests from the application's main frame, its document
 * templates and the toolbar's find box. The frame is fetched anew on each call that needs it and
 * may be missing. A query then gives null and a command does nothing.
 */
#include "app/FindShellHost.h"

#include "app/DocumentList.h"
#include "app/MainFrame.h"
#include "app/QuilvernApp.h"
#include "editor/document/QuilvernDoc.h"
#include "editor/document/TextEditDoc.h"
#include "editor/view/TextViewHost.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/View.h"
#include "framework/res/FrameworkRes.h"
#include "res/resource.h"

CDocument* CShellFindHost::GetActiveEditorDoc()
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame && frame->m_hWnd ? frame->GetActiveEditorDoc() : nullptr;
}

std::vector<SOpenFileDocument> CShellFindHost::GetOpenFileDocuments()
{
    // The documents the user edits; the quick view only previews a file and holds no edits.
    std::vector<SOpenFileDocument> docs;
    // Untitled documents are skipped because the entries are identified by path. A text document
    // also passes its buffer, so the search can see unsaved edits, while a binary document passes
    // null.
    for (CQuilvernDoc* doc : EditorDocumentsOf(m_app.m_pTextDocTemplate))
        if (!doc->GetPathName().IsEmpty())
        {
            auto* text = dynamic_cast<CTextEditDoc*>(doc);
            docs.push_back({doc->GetPathName(), text ? text->GetTextBuffer() : nullptr});
        }
    for (CQuilvernDoc* doc : EditorDocumentsOf(m_app.m_pHexDocTemplate))
        if (!doc->GetPathName().IsEmpty())
            docs.push_back({doc->GetPathName(), nullptr});
    return docs;
}

CSearchResultView* CShellFindHost::GetResultList(int index)
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame ? &frame->GetPanes().GetFindResults(index) : nullptr;
}

// Index 0 means the first results pane and any other value the second. The command is posted, so
// the pane appears after this call has returned.
void CShellFindHost::ShowResultList(int index)
{
    if (CMainFrame* frame = m_app.GetMainFrame(); frame && frame->m_hWnd)
        frame->PostMessage(WM_COMMAND, ID_PANE_FIND_RESULTS_1 + (index ? 1 : 0), 0);
}

void CShellFindHost::PutIntoFindBox(const CString& text)
{
    CTextViewHost& views = CTextViewHost::Current();
    views.SetFindBoxText(text);
    views.AddFindBoxHistory(text);
}

void CShellFindHost::ShowSearchFinished()
{
    m_app.MessageBoxDontAskAgain(IDS_FIND_SEARCH_FINISHED, AFX_IDS_APP_TITLE, MB_OK | MB_ICONINFORMATION, L"Find", 624);
}

void CShellFindHost::HideFindPane(BOOL close)
{
    HidePane(ID_PANE_FIND, close);
}

void CShellFindHost::HideFindInFilesPane(BOOL close)
{
    HidePane(ID_PANE_FIND_IN_FILES, close);
}

// Closes the pane or just hides it, then gives the keyboard focus to the active view, if there is
// one, so that typing goes on in the document.
void CShellFindHost::HidePane(UINT nPaneID, BOOL close)
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (!frame || !frame->m_hWnd)
        return;
    if (close)
        frame->GetPaneManager().ClosePane(nPaneID);
    else
        frame->GetPaneManager().HidePane(nPaneID);
    if (CView* view = frame->GetActiveChildView())
        view->SetFocus();
}
