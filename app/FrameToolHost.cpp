/*
 * Answers the external tools' questions by asking the main frame anew on each call, so an answer
 * follows whatever document, view or project is active at that moment. The queries that fill
 * output parameters return FALSE and leave them untouched when nothing is active. Notices about
 * changed tools go the other way, into the frame's tools part, and only once the frame has a
 * window.
 */
#include "app/FrameToolHost.h"

#include "app/FramePanes.h"
#include "app/MainFrame.h"
#include "panes/ProjectDlg.h"
#include "editor/document/QuilvernDoc.h"
#include "editor/view/TextEditView.h"
#include "res/MainFrameRes.h"

BOOL CFrameToolHost::GetActiveDocument(CString& path)
{
    CQuilvernDoc* doc = m_frame.GetActiveEditorDoc();
    if (!doc)
        return FALSE;
    // An untitled document still gives TRUE, with an empty path.
    path = doc->GetPathName();
    return TRUE;
}

// TRUE means no unsaved change stands in the tool's way, which includes having no document at all.
// The order of the tests matters: Save runs only for a modified document.
BOOL CFrameToolHost::SaveActiveDocument()
{
    CQuilvernDoc* doc = m_frame.GetActiveEditorDoc();
    // A save that failed told the user why; a cancelled Save As leaves it modified.
    return !doc || !doc->IsModified() || doc->Save() || !doc->IsModified();
}

BOOL CFrameToolHost::GetActiveTextView(int& line, int& column, CString& selection)
{
    CTextEditView* view = m_frame.GetActiveTextView();
    if (!view)
        return FALSE;
    const CPoint caret = view->GetCaretTextPos();
    line = caret.y;
    column = caret.x;
    view->GetSelectedText(selection);
    return TRUE;
}

COutputView* CFrameToolHost::GetOutputPane(int index)
{
    // Any index other than 0 means the second pane. The cast gives null if the pane's window is of
    // another class, so callers test the result.
    return dynamic_cast<COutputView*>(m_frame.GetPanes().MakePaneWindow(ID_PANE_OUTPUT_1 + (index ? 1 : 0)));
}

BOOL CFrameToolHost::IsOutputPaneVisible(int index)
{
    COutputView* pane = GetOutputPane(index);
    return pane && pane->GetSafeHwnd() && pane->IsWindowVisible();
}

BOOL CFrameToolHost::ShowOutputPane(int index)
{
    // The pane is shown first; the result then tells whether it really has a window to write to.
    m_frame.GetPanes().ShowPane(ID_PANE_OUTPUT_1 + (index ? 1 : 0));
    COutputView* pane = GetOutputPane(index);
    return pane && pane->GetSafeHwnd();
}

void CFrameToolHost::ToolsChanged()
{
    if (m_frame.m_hWnd)
        m_frame.GetTools().LoadToolsAccelerators();
}

void CFrameToolHost::ToolsRenumbered(const std::vector<UINT>& before, const std::map<UINT, UINT>& numbers)
{
    if (m_frame.m_hWnd)
        m_frame.GetTools().ToolsRenumbered(before, numbers);
}

BOOL CFrameToolHost::GetActiveProject(SToolProject& project)
{
    CProjectView& tree = m_frame.GetPanes().GetProjects();
    HTREEITEM item = tree.GetActiveProjectItem();
    const CProjectDlg* active = item ? tree.GetProjectOfItem(item) : nullptr;
    if (!active)
        return FALSE;
    project = SToolProject{active->m_strFilePath, active->m_strName, active->m_strDescription,
                           active->m_strOrganization, active->m_strAuthor};
    return TRUE;
}
