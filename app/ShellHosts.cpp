/*
 * Answers the documents' and buffers' requests by passing them on to the application object, the
 * main frame and its panes, or to the global URL transfer functions. Methods that need the main
 * frame ask the application for it on each call instead of keeping a pointer; without one they
 * return an empty value, use the base class or do nothing. The only state kept here is the folder
 * of the last local file, which AddRecentFile writes and GetSaveAsFolder reads.
 */
#include "app/ShellHosts.h"

#include "framework/inet/FtpConnectionLender.h"
#include "app/MainFrame.h"
#include "app/OpenUrlDlg.h"
#include "app/QuilvernApp.h"
#include "app/UrlTransfer.h"
#include "core/BufferHost.h"
#include "core/FileUtil.h"
#include "editor/document/QuilvernDoc.h"
#include "editor/frame/ChildFrame.h"
#include "framework/docview/View.h"
#include "hexedit/HexEditDoc.h"
#include "templates/TemplateLists.h"

#include <shlobj.h>

CString CShellDocumentHost::GetSettingsKey()
{
    return m_app.m_strSettingsKey;
}

CString CShellDocumentHost::GetAppDataFolder(LPCWSTR sub)
{
    // The documents keep files in the sub-folder: it is made here.
    const CString folder = m_app.GetAppDataFolder(sub);
    // An empty string tells the caller that the folder could not be made; a path is returned only
    // when CreateFolderTree succeeded.
    return CreateFolderTree(folder) ? folder : CString();
}

UINT CShellDocumentHost::AddAutoSaveTimer(BOOL binary)
{
    CMainFrame* frame = m_app.GetMainFrame();
    // Without a main frame the base class decides the result, while KillAutoSaveTimer then does
    // nothing.
    return frame ? frame->GetTimers().AddAutoSaveTimer(binary) : CDocumentHost::AddAutoSaveTimer(binary);
}

void CShellDocumentHost::KillAutoSaveTimer(UINT id)
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->GetTimers().KillAutoSaveTimer(id);
}

int CShellDocumentHost::MessageBoxDontAskAgain(UINT textId, UINT captionId, UINT type, LPCWSTR valueName, DWORD extra)
{
    return m_app.MessageBoxDontAskAgain(textId, captionId, type, valueName, extra);
}

void CShellDocumentHost::OnDocumentTitleChanged(CDocument*)
{
    // A tool's shortcut may depend on the active document's extension, and so do the
    // templates listed.
    CMainFrame* frame = m_app.GetMainFrame();
    // The accelerators are reloaded only once the frame has a window; the template lists are
    // invalidated in either case.
    if (frame && frame->m_hWnd)
        frame->GetTools().LoadToolsAccelerators();
    CXTPControlTemplateList::InvalidateAll(TRUE);
}

CString CShellDocumentHost::GetFileFilters()
{
    return m_app.GetFileFilters();
}

BOOL CShellDocumentHost::IsClosing()
{
    CMainFrame* frame = m_app.GetMainFrame();
    // The flag lives in the frame's shutdown object, so without a frame this is FALSE and
    // SetClosing has no effect.
    return frame && frame->GetShutdown().IsClosing();
}

void CShellDocumentHost::SetClosing(BOOL closing)
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->GetShutdown().SetClosing(closing);
}

void CShellDocumentHost::KeepOneDocumentOpen()
{
    m_app.OpenUntitledWhenNoneOpen();
}

CDocument* CShellDocumentHost::GetTabMenuDocument()
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame ? frame->m_pTabMenuDoc : nullptr;
}

void CShellDocumentHost::AddRecentFile(const CString& path, BOOL binary)
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (!frame)
        return;
    // The folder is remembered only while adding is enabled, so files opened after
    // EnableRecentFiles(FALSE) leave the answer of GetSaveAsFolder as it was. Paths of a URL kind
    // never set it either. The list itself is called in every case.
    CRecentsView& recents = frame->GetPanes().GetRecentFiles();
    // A temporary copy that moves a document between the editors is no folder of the user's.
    if (recents.IsAddingEnabled() && CBufferHost::Current().GetUrlServiceType(path) == UrlKind::Local)
        m_strLastFileFolder = GetPathFolder(path);
    recents.AddRecentFile(path, binary);
}

void CShellDocumentHost::EnableRecentFiles(BOOL enable)
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->GetPanes().GetRecentFiles().EnableAdding(enable);
}

void CShellDocumentHost::SetFrameStateIcon(CView* view, int index)
{
    // A null view, a view without a window and a parent frame of another class all give a null
    // pointer here, and the call then changes nothing.
    if (auto* frame = dynamic_cast<CChildFrame*>(view && view->m_hWnd ? view->GetParentFrame() : nullptr))
        frame->SetStateIcon(index);
}

void CShellDocumentHost::RecalcLayout(CDocument*)
{
    CMainFrame* frame = m_app.GetMainFrame();
    if (!frame || !frame->m_hWnd)
        return;
    // The caption refreshed is that of the active child, whichever document asked; the frame is
    // laid out even when no child is open.
    if (CMDIChildWnd* child = frame->MDIGetActive())
        child->OnUpdateFrameTitle(TRUE);
    frame->RecalcLayout();
}

void CShellDocumentHost::OnChildFrameActivated(CFrameWnd* frame)
{
    if (CMainFrame* mainFrame = m_app.GetMainFrame(); mainFrame && frame)
        mainFrame->OnChildFrameActivated(frame);
}

CSyntaxColoring* CShellDocumentHost::FindSyntaxColoring(const CString& name)
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame ? frame->m_syntaxList.FindByExtension(name) : nullptr;
}

CString CShellDocumentHost::GetBrowserFolder()
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame ? frame->GetFileBrowser().GetCurrentFolder() : CString();
}

CString CShellDocumentHost::GetSaveAsFolder()
{
    CString folder = GetBrowserFolder();
    CString desktop = GetSpecialFolder(CSIDL_DESKTOPDIRECTORY, FALSE);
    // Both sides of the comparison lose their trailing backslash and case is ignored, so
    // "D:\Desk\" matches "d:\desk". The browser's path is trimmed in a copy, because the folder
    // returned must keep its own form.
    RemoveBackslash(desktop);
    CString shown = folder;
    RemoveBackslash(shown);
    // Until a local file has been recorded the remembered folder is empty, and the browser's
    // folder is returned even if that is empty too.
    if (!m_strLastFileFolder.IsEmpty() && (shown.IsEmpty() || shown.CompareNoCase(desktop) == 0))
        return m_strLastFileFolder;
    return folder;
}

void CShellDocumentHost::OpenFolderInBrowser(const CString& folder)
{
    if (CMainFrame* frame = m_app.GetMainFrame())
        frame->GetFileBrowser().GoToFolder(folder);
}

BOOL CShellDocumentHost::CopyTextToClipboard(const CString& text)
{
    CMainFrame* frame = m_app.GetMainFrame();
    return frame && frame->m_hWnd ? frame->CopyTextToClipboard(text) : CDocumentHost::CopyTextToClipboard(text);
}

CDocument* CShellDocumentHost::OpenInHexEditor(const CString& path, BOOL temporary)
{
    // A new document even when the path is open: the one that switches is open under it,
    // and closes itself once this returns.
    CDocument* doc = m_app.OpenDocumentFileAsNewBinary(path);
    auto* hexDoc = dynamic_cast<CHexEditDoc*>(doc);
    // The buffer takes over the file only if it was a temporary copy and really opened as a
    // hexadecimal document with a buffer. In other cases the result, which may be null, is
    // returned with nothing more done.
    if (temporary && hexDoc && hexDoc->GetBuffer())
        hexDoc->GetBuffer()->TakeOverBaseFile();
    return doc;
}

CDocument* CShellDocumentHost::OpenInTextEditor(const CString& path)
{
    return m_app.OpenDocumentFileAsText(path);
}

BOOL CShellBufferHost::SaveFileAsAdministrator(const CString& source, const CString& target)
{
    return m_app.SaveFileAsAdministrator(source, target);
}

std::optional<UrlKind> CShellBufferHost::DownloadUrlToTempFile(const CString& path, CString& localPath)
{
    // The leading :: is needed: without it the name would find this method and call itself without
    // end. The same holds for UploadFileToUrl below.
    return ::DownloadUrlToTempFile(path, localPath);
}

BOOL CShellBufferHost::UploadFileToUrl(const CString& localPath, const CString& url)
{
    return ::UploadFileToUrl(localPath, url);
}

BOOL CShellDocumentHost::AskFtpUrl(CString& url)
{
    COpenURLDlg dlg(FALSE, AfxGetMainWnd());
    // The folder selected in the FTP browser's tree (through the lender the tree registers with).
    IFtpConnectionLender* lender = GetFtpConnectionLender();
    const CString folder = lender ? lender->GetSelectedFolderUrl() : CString();
    // The suggested address ends in a slash, so a file name can be typed straight after it: a
    // folder ending in "/pub" is shown as "/pub/".
    if (!folder.IsEmpty())
        dlg.m_strUrl = folder.Right(1) == L"/" ? folder : folder + L"/";
    if (dlg.DoModal() != IDOK)
        return FALSE;
    // The caller's string is written only after OK; cancelling leaves it untouched.
    url = dlg.m_strUrl;
    return TRUE;
}
