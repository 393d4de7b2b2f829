// Closing the program in order: the close that only hides the window in tray mode, the
// naming of untitled documents for saving, the "Documents not saved" dialog, the layout and
// session saved before the documents close; and the end of a Windows session, which keeps
// every modified document's recovery copy until the user has answered.
#include "app/MainFrame.h"

#include "app/AppSettings.h"
#include "app/DocumentList.h"
#include "app/QuilvernApp.h"
#include "ftp/FtpTreeView.h"
#include "core/FileUtil.h"
#include "editor/document/QuilvernDoc.h"
#include "framework/res/FrameworkRes.h"
#include "res/resource.h"

// --- closing the program

BOOL CMainFrame::IsFtpTransferRunning()
{
    CFtpTreeView* tree = m_panes.GetFtpBrowserView().GetTree();
    return tree && tree->IsWorkerRunning();
}

void CMainFrame::StopFtpTransfer()
{
    if (CFtpTreeView* tree = m_panes.GetFtpBrowserView().GetTree())
        tree->TerminateWorker();
}

void CMainFrame::OnClose()
{
    // Tray mode: the window only goes out of sight, unless File > Exit asked for the close.
    if (!m_shutdown.IsExitRequested() && m_trayIcon.IsShowing() && ReadSetting(AppSettings::HideOnClose))
    {
        if (ReadSetting(AppSettings::CloseAllDocsOnHideWindow))
            SendMessage(WM_COMMAND, ID_FILE_CLOSE_ALL);
        ShowWindow(ReadSetting(AppSettings::HideOnMinimize) ? SW_HIDE : SW_SHOWMINIMIZED);
        return;
    }
    // An operation that runs in another thread or pumps messages is stopped first; the
    // close runs again through Exit once it has wound down.
    if (IsFtpTransferRunning() || IsFindInFilesRunning())
    {
        if (IsFtpTransferRunning())
            StopFtpTransfer();
        else
            CancelFindInFiles();
        PostMessage(WM_COMMAND, ID_APP_EXIT);
        return;
    }

    const std::vector<SNamedDocument> named = NameUntitledDocuments();
    if (!m_shutdown.SaveModifiedDocuments(TRUE, TRUE, TRUE))
    {
        // The program goes on: a name given above is taken back from a document that was
        // not saved under it.
        CQuilvernApp* app = GetQuilvernApp();
        for (const SNamedDocument& entry : named)
        {
            if (!IsOpenDocument(app, entry.doc) || !entry.doc->IsModified())
                continue;
            entry.doc->SetPathName(L"");
            entry.doc->SetTitle(entry.title);
        }
        return;
    }

    // The documents that close with the frame must not open an untitled one in their place.
    m_shutdown.SetClosing(TRUE);
    SaveLayout();
    m_session.SaveSession();
    ShowWindow(SW_HIDE);
    m_trayIcon.HideIcon();
    const HWND self = m_hWnd;
    CXTPMDIFrameWnd::OnClose();
    if (::IsWindow(self) && CWnd::FromHandlePermanent(self) == this)
    {
        // Something kept the frame open after all.
        m_shutdown.SetClosing(FALSE);
        ShowWindow(SW_SHOW);
    }
}

std::vector<CMainFrame::SNamedDocument> CMainFrame::NameUntitledDocuments()
{
    std::vector<SNamedDocument> named;
    const CString folder = GetUntitledSaveFolder();
    if (folder.IsEmpty())
        return named;
    CQuilvernApp* app = GetQuilvernApp();
    std::vector<CString> given;
    for (CQuilvernDoc* doc : AllEditorDocuments(app))
    {
        if (!doc->GetPathName().IsEmpty() || !doc->IsModified())
            continue;
        // Never over a file that is there, nor over the name given to another document.
        const CString path = GetFreePathInFolder(folder, doc->GetTitle(), given);
        named.push_back({doc, doc->GetTitle()});
        given.push_back(path);
        doc->SetPathName(path);
    }
    return named;
}

// --- the end of a Windows session

BOOL CMainFrame::OnQueryEndSession()
{
    m_shutdown.SetEndSessionAgreed(FALSE);
    // Whatever happens next (the user's answer, a forced end), the text is on disk first.
    m_shutdown.WriteRecoveryCopies();
    BOOL anyModified = FALSE;
    for (CQuilvernDoc* doc : AllEditorDocuments(GetQuilvernApp()))
        anyModified |= doc->IsModified();
    if (anyModified)
        OnTrayShow(); // the window comes forward as from the tray, for the question
    // Nothing closes here: the documents stay open until the session really ends.
    if (!m_shutdown.SaveModifiedDocuments(TRUE, TRUE, TRUE))
        return FALSE;
    m_shutdown.SetEndSessionAgreed(TRUE);
    return TRUE;
}

void CMainFrame::OnEndSession(BOOL bEnding)
{
    const BOOL agreed = m_shutdown.TakeEndSessionAgreed();
    if (!bEnding)
        return; // the session goes on, and so does the program, in sight
    SaveLayout();
    m_session.SaveSession();
    ShowWindow(SW_HIDE);
    if (!agreed)
    {
        // Ended without this instance's agreement (forced, or while the dialog was up): the
        // recovery copies are written again and nothing is closed that would delete them;
        // the next start offers them.
        m_shutdown.WriteRecoveryCopies();
        return;
    }
    m_shutdown.SetClosing(TRUE);
    CXTPMDIFrameWnd::OnEndSession(bEnding);
}
