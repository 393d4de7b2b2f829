// The document tabs' mouse actions and their context menu: a double or middle click closes
// the tab's window; the right button opens the tab menu, whose commands act on the clicked
// tab's document and window, Close All But This among them.
#include "app/MainFrame.h"

#include "app/DocumentList.h"
#include "app/QuilvernApp.h"
#include "app/SaveFilesDlg.h"
#include "core/FileUtil.h"
#include "core/LocMenu.h"
#include "core/UrlParts.h"
#include "editor/document/DocumentHost.h"
#include "editor/document/QuilvernDoc.h"
#include "framework/docview/PreviewView.h"
#include "framework/res/FrameworkRes.h"
#include "kit/CommandBars.h"
#include "res/resource.h"

#include <set>

namespace
{
// Popup 2 of the program's context menus: the document tab's menu.
const int kTabMenuPopup = 2;

CFrameWnd* FrameOfChild(HWND hChild)
{
    return dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hChild));
}

// Closes a tab's frame; a frame that shows a print preview is made the active one first, so
// the preview ends in front of the user.
void CloseTabFrame(CMDIFrameWnd& mainFrame, CFrameWnd* pFrame)
{
    if (AfxGetPreviewView(pFrame))
        mainFrame.MDIActivate(pFrame);
    pFrame->SendMessage(WM_CLOSE);
}
}

LRESULT CMainFrame::OnTabClientClick(WPARAM wParam, LPARAM lParam)
{
    try
    {
        const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        const CXTPTabManagerItem* item = m_wndTabClient.IsAttached() ? m_wndTabClient.HitTest(point) : nullptr;
        CFrameWnd* frame = item ? FrameOfChild(item->GetHandle()) : nullptr;
        if (!frame)
            return 0;
        switch (static_cast<UINT>(wParam))
        {
        case WM_LBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
            CloseTabFrame(*this, frame);
            return 1;
        case WM_RBUTTONDOWN:
            break;
        default:
            return 0;
        }

        m_wndTabClient.Refresh();
        CLocMenu menu;
        CMenu* popup = menu.LoadMenu(IDR_TEXT_VIEW_CONTEXT) ? menu.GetSubMenu(kTabMenuPopup) : nullptr;
        CDocument* doc = frame->GetActiveDocument();
        if (popup && doc)
        {
            CPoint screen = point;
            m_wndTabClient.ClientToScreen(&screen);
            const HWND hFrame = frame->m_hWnd;
            m_pTabMenuDoc = dynamic_cast<CQuilvernDoc*>(doc);
            UINT command = 0;
            if (m_menuChooser)
                command = m_menuChooser(popup);
            else if (CXTPCommandBars* bars = GetCommandBars())
                command = bars->TrackPopupMenu(popup, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x,
                                               screen.y, this);
            CQuilvernDoc* tabDoc = m_pTabMenuDoc;
            m_pTabMenuDoc = nullptr;
            // The window may have gone while the menu was open.
            if (command && ::IsWindow(hFrame))
                RunTabCommand(command, tabDoc, frame);
        }
        if (m_wndTabClient.IsAttached())
            m_wndTabClient.Refresh();
        return 1;
    }
    catch (...)
    {
        m_pTabMenuDoc = nullptr;
        return 0;
    }
}

void CMainFrame::RunTabCommand(UINT nID, CQuilvernDoc* pDoc, CFrameWnd* pFrame)
{
    switch (nID)
    {
    case ID_FILE_CLOSE:
        CloseTabFrame(*this, pFrame);
        return;
    case ID_FILE_CLOSE_ALL:
    case ID_FILE_SAVE_ALL:
        // The frame's own commands over every document.
        SendMessage(WM_COMMAND, nID);
        return;
    default:
        break;
    }
    if (!pDoc)
        return;
    switch (nID)
    {
    case ID_FILE_CLOSE_OTHERS:
        CloseAllButThis(pDoc, pFrame);
        break;
    case ID_FILE_RELOAD:
        pDoc->Reload(TRUE);
        break;
    // A save tells the user itself why it failed; the command has nothing to add.
    case ID_FILE_SAVE:
        static_cast<void>(pDoc->Save());
        break;
    case ID_FILE_SAVE_AS:
        static_cast<void>(pDoc->SaveAs());
        break;
    case ID_FILE_SAVE_FTP:
        pDoc->SaveToFtpServer();
        break;
    case ID_FILE_COPY_NAME:
        CDocumentHost::Current().CopyTextForCommand(GetPathFileName(RemoveUrlPassword(pDoc->GetPathName())));
        break;
    case ID_FILE_COPY_PATH:
        // A URL's password never reaches the clipboard.
        CDocumentHost::Current().CopyTextForCommand(RemoveUrlPassword(pDoc->GetPathName()));
        break;
    case ID_FILE_OPEN_IN_BROWSER:
        OnShowPane(ID_PANE_FILE_BROWSER);
        GetFileBrowser().GoToFolder(GetPathFolder(pDoc->GetPathName()));
        break;
    case ID_FILE_PROPERTIES:
        pDoc->ShowProperties();
        break;
    default:
        break;
    }
}

void CMainFrame::CloseAllButThis(CQuilvernDoc* pDoc, CFrameWnd* pFrame)
{
    CSaveFilesDlg dialog(TRUE, FALSE, pDoc, this);
    if (dialog.DoModal() != IDOK)
        return;
    CQuilvernApp* app = GetQuilvernApp();
    const CString untitledFolder = GetUntitledSaveFolder();
    std::set<CDocument*> handled;
    // A document whose save failed keeps every window it has, and its changes.
    std::set<CDocument*> kept;

    const HWND keep = pFrame->m_hWnd;
    HWND next = nullptr;
    for (HWND child = ::GetWindow(m_hWndMDIClient, GW_CHILD); child; child = next)
    {
        next = ::GetWindow(child, GW_HWNDNEXT);
        if (child == keep || !::IsWindow(child))
            continue;
        CFrameWnd* frame = FrameOfChild(child);
        if (!frame)
            continue;
        CDocument* doc = frame->GetActiveDocument();
        auto* editorDoc = dynamic_cast<CQuilvernDoc*>(doc);
        if (doc && kept.count(doc))
            continue;
        // A second window of a ticked document is not saved again.
        if (editorDoc && editorDoc != pDoc && !handled.count(doc) && dialog.IsDocumentChecked(editorDoc) &&
            !SaveBeforeClose(editorDoc, untitledFolder))
        {
            kept.insert(doc);
            continue;
        }
        handled.insert(doc);
        // Unticked changes are dropped: the window closes without a question.
        const BOOL modified = doc && doc->IsModified();
        if (editorDoc)
            editorDoc->SetModified(FALSE);
        else if (doc)
            doc->SetModifiedFlag(FALSE);
        const BOOL ownDocument = editorDoc && editorDoc == pDoc;
        frame->SendMessage(WM_CLOSE);
        // Another window of the tab's document closed: the document stays, with its changes.
        if (ownDocument && IsOpenDocument(app, pDoc))
            pDoc->SetModified(modified);
    }
}
