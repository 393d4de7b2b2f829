// The main frame's window and view commands: Always On Top, Line Numbers and Mark Current
// Line over every text window, Quick View, Close Window, Auto Hide All Panes, New Window, More
// Windows, the window arranging commands and the Search bar's box, and the clipboard copy
// that the tabs, the documents and the panes share.
#include "app/MainFrame.h"

#include "app/AppSettings.h"
#include "app/QuilvernApp.h"
#include "app/WindowListEx.h"
#include "compare/DiffDoc.h"
#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "editor/EditorSettings.h"
#include "editor/frame/ChildFrame.h"
#include "editor/view/TextEditView.h"
#include "framework/docview/DocTemplate.h"
#include "framework/ole/Clipboard.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/CmdUI.h"
#include "kit/DockingPane.h"
#include "res/resource.h"

#include <vector>

namespace
{
// Every text view of every open document switches the option to the opposite of its own
// state; the first view's new state is stored in the setting.
void ToggleEveryTextView(BOOL (CCrystalTextView::*get)() const, void (CCrystalTextView::*set)(BOOL), const SSetting& setting)
{
    CWinApp* app = AfxGetApp();
    BOOL first = TRUE;
    for (POSITION tpos = app ? app->GetFirstDocTemplatePosition() : nullptr; tpos;)
    {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(tpos);
        for (POSITION dpos = docTemplate->GetFirstDocPosition(); dpos;)
        {
            // A copy: a view's redraw must not disturb the walk. A comparison's text views
            // are those of its sides.
            CDocument* doc = docTemplate->GetNextDoc(dpos);
            auto* diff = dynamic_cast<CDiffDoc*>(doc);
            const std::vector<CView*> views = diff ? diff->GetSideViews() : doc->GetViews();
            for (CView* view : views)
            {
                auto* textView = dynamic_cast<CTextEditView*>(view);
                if (!textView)
                    continue;
                (textView->*set)(!(textView->*get)());
                if (first)
                    if (CQuilvernApp* shell = GetQuilvernApp())
                        RememberSetting(setting, (textView->*get)() ? 1 : 0, shell->m_strSettingsKey);
                first = FALSE;
            }
        }
    }
}
}

BOOL CMainFrame::CopyTextToClipboard(const CString& text)
{
    return AfxSetClipboardText(m_hWnd, text);
}

// --- always on top

void CMainFrame::OnAlwaysOnTop()
{
    CQuilvernApp* app = GetQuilvernApp();
    CRegKeyEx key;
    if (app && key.Open(HKEY_CURRENT_USER, app->m_strSettingsKey, CRegKeyEx::kReadWrite) == ERROR_SUCCESS)
        RememberSetting(AppSettings::KeepWindowVisible, m_nAlwaysOnTop ? 0 : 1, key);
    SetAlwaysOnTop(!m_nAlwaysOnTop);
}

void CMainFrame::OnUpdateAlwaysOnTop(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_nAlwaysOnTop ? 1 : 0);
}

void CMainFrame::SetAlwaysOnTop(BOOL bOnTop)
{
    m_nAlwaysOnTop = bOnTop ? 1 : 0;
    if (!m_hWnd)
        return;
    ApplyAlwaysOnTop();
    if (!m_nAlwaysOnTop)
        SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// --- the text windows' margin and caret line

void CMainFrame::OnLineNumbers()
{
    ToggleEveryTextView(&CCrystalTextView::GetShowLineNumbers, &CCrystalTextView::SetShowLineNumbers,
                        EditorSettings::ShowLinesInMargin);
}

void CMainFrame::OnMarkCurrentLine()
{
    ToggleEveryTextView(&CCrystalTextView::GetMarkCurrentLine, &CCrystalTextView::SetMarkCurrentLine,
                        EditorSettings::MarkCurrentLine);
}

void CMainFrame::OnUpdateLineNumbers(CCmdUI* pCmdUI)
{
    CTextEditView* view = GetActiveTextView();
    pCmdUI->Enable(view != nullptr);
    pCmdUI->SetCheck(view && view->GetShowLineNumbers() ? 1 : 0);
}

void CMainFrame::OnUpdateMarkCurrentLine(CCmdUI* pCmdUI)
{
    CTextEditView* view = GetActiveTextView();
    pCmdUI->Enable(view != nullptr);
    pCmdUI->SetCheck(view && view->GetMarkCurrentLine() ? 1 : 0);
}

// --- quick view

void CMainFrame::OnQuickView()
{
    if (CQuilvernApp* app = GetQuilvernApp())
        app->ShowQuickView(app->GetQuickViewDoc(FALSE) == nullptr);
}

void CMainFrame::OnUpdateQuickView(CCmdUI* pCmdUI)
{
    CQuilvernApp* app = GetQuilvernApp();
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(app && app->GetQuickViewDoc(FALSE) ? 1 : 0);
}

// --- windows and panes

void CMainFrame::OnCloseWindow()
{
    // The active document window, or the program itself when none is open.
    if (CFrameWnd* frame = GetActiveFrame())
        frame->SendMessage(WM_CLOSE);
}

void CMainFrame::OnAutoHideAllPanes()
{
    // Collapsing a pane collapses its whole group: the others of the group are then hidden.
    for (CXTPDockingPane* pane : m_paneManager.GetPaneList())
        if (!pane->IsClosed() && !pane->IsHidden())
            m_paneManager.ToggleAutoHide(pane);
}

void CMainFrame::OnNewWindow()
{
    CMDIChildWnd* child = MDIGetActive();
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    CDocTemplate* docTemplate = doc ? doc->GetDocTemplate() : nullptr;
    if (!docTemplate)
    {
        LocMessageBox(AFX_IDP_COMMAND_FAILURE, MB_OK);
        return;
    }
    CFrameWnd* frame = docTemplate->CreateNewFrame(doc, child);
    if (!frame)
        return;
    docTemplate->InitialUpdateFrame(frame, doc);
    auto* oldChild = dynamic_cast<CChildFrame*>(child);
    if (auto* newChild = dynamic_cast<CChildFrame*>(frame); newChild && oldChild)
        newChild->SetStateIcon(oldChild->GetStateIcon());
}

void CMainFrame::OnWindowList()
{
    CXTWindowListEx dialog(this);
    dialog.DoModal();
}

void CMainFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    auto* child = bAddToTitle ? dynamic_cast<CChildFrame*>(MDIGetActive()) : nullptr;
    const CString caption = child ? child->GetMainCaption() : CString(LoadStringById(AFX_IDS_APP_TITLE));
    if (m_hWnd && GetWindowText() != caption)
        SetWindowText(caption);
}

void CMainFrame::OnUpdateArrangeWindows(CCmdUI* pCmdUI)
{
    // The document tabs lay out the windows: cascading or tiling them has nothing to do.
    pCmdUI->Enable(!m_wndTabClient.m_hWnd && MDIGetActive() != nullptr);
}

void CMainFrame::OnUpdateFindBox(CCmdUI* pCmdUI)
{
    // A text view enables the Search bar's box itself; for any other window (or none) the
    // box would search nothing, so it stays disabled and takes no keys.
    pCmdUI->Enable(FALSE);
}
