/*
 * Gives the find panes their default link to the program, built on the framework's main window,
 * its MDI children and its document templates. Current hands out the installed host or a fallback
 * object, and the virtual methods look up the main window again on each call, so they do nothing
 * or answer null while it is missing.
 */
#include "search/FindHost.h"

#include "core/LocString.h"
#include "editor/document/TextEditDoc.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/MDIFrame.h"
#include "framework/docview/View.h"
#include "framework/win/WinApp.h"
#include "res/resource.h"

namespace
{
CFindHost* g_installed = nullptr;
}

CFindHost& CFindHost::Current()
{
    // Made on the first call and kept until the program ends, so the returned reference stays
    // valid whichever host is installed later.
    static CFindHost standAlone;
    return g_installed ? *g_installed : standAlone;
}

void CFindHost::Install(CFindHost* host)
{
    g_installed = host;
}

CDocument* CFindHost::GetActiveEditorDoc()
{
    auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    CMDIChildWnd* child = frame && frame->m_hWnd ? frame->MDIGetActive() : nullptr;
    return child ? child->GetActiveDocument() : nullptr;
}

std::vector<SOpenFileDocument> CFindHost::GetOpenFileDocuments()
{
    // Every document with a path: a text document's text is changed, any other kind of
    // document keeps its file as it is.
    std::vector<SOpenFileDocument> docs;
    CWinApp* app = AfxGetApp();
    // GetNextDocTemplate moves pos forward; without an application pos starts null and the list
    // stays empty.
    for (POSITION pos = app ? app->GetFirstDocTemplatePosition() : nullptr; pos;)
        if (CDocTemplate* docTemplate = app->GetNextDocTemplate(pos))
            for (CDocument* doc : docTemplate->GetDocuments())
                if (!doc->GetPathName().IsEmpty())
                {
                    auto* text = dynamic_cast<CTextEditDoc*>(doc);
                    docs.push_back({doc->GetPathName(), text ? text->GetTextBuffer() : nullptr});
                }
    return docs;
}

void CFindHost::ShowResultList(int index)
{
    // Any nonzero index selects the second pane, which relies on the two pane commands having
    // consecutive numbers.
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
        main->PostMessage(WM_COMMAND, ID_PANE_FIND_RESULTS_1 + (index ? 1 : 0), 0);
}

void CFindHost::ActivateView(CView& view)
{
    auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    CWnd* child = view.GetParentFrame();
    // The MDI client window does the activation, and it expects the handle of the child frame, not
    // of the view.
    if (frame && frame->m_hWnd && child && child->m_hWnd && frame->m_hWndMDIClient)
        ::SendMessageW(frame->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}

int CFindHost::ShowMessage(const CString& text, UINT type)
{
    return LocMessageBoxString(text, type);
}

void CFindHost::ShowSearchFinished()
{
    ShowMessage(LoadStringById(IDS_FIND_SEARCH_FINISHED), MB_OK | MB_ICONINFORMATION);
}

void CFindHost::RedrawMainWindow()
{
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
        main->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
