// The frame's ways of opening files: the Open and Open in Hexadecimal Editor dialogs, the
// Address box, files dropped on the frame; and the focus given back to the document when the
// frame is activated by code.
#include "app/MainFrame.h"

#include "app/OpenUrlDlg.h"
#include "app/QuilvernApp.h"
#include "controls/ControlHistoryCombo.h"
#include "controls/FileDialogEx.h"
#include "core/FileUtil.h"
#include "core/UrlKind.h"
#include "core/UrlParts.h"
#include "editor/document/QuilvernDoc.h"
#include "framework/docview/View.h"
#include "kit/ToolBar.h"
#include "res/resource.h"

namespace
{
// Allow multiple selection, file must exist, explorer style, long names, resizable.
const DWORD kOpenDialogFlags = 0xA81200;

BOOL AskWithOpenDialog(CWnd* parent, const CString& filters, std::vector<CString>& paths, BOOL& readOnly)
{
    CFileDialogEx dialog(TRUE, nullptr, nullptr, kOpenDialogFlags, filters, parent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    paths = dialog.GetPathNames();
    readOnly = dialog.GetReadOnlyPref();
    return TRUE;
}

CXTPControlHistoryCombo* HistoryComboOfBar(const CMainFrame& frame, UINT nResource, UINT nID)
{
    CXTPToolBar* bar = frame.m_hWnd ? frame.GetToolBarOfResource(nResource) : nullptr;
    CXTPControls* controls = bar ? bar->GetControls() : nullptr;
    return controls ? dynamic_cast<CXTPControlHistoryCombo*>(controls->FindControl(nID)) : nullptr;
}
}

CXTPControlHistoryCombo* CMainFrame::GetSearchCombo() const
{
    return HistoryComboOfBar(*this, IDR_TOOLBAR_SEARCH, ID_FIND_BOX);
}

CXTPControlHistoryCombo* CMainFrame::GetAddressCombo() const
{
    return HistoryComboOfBar(*this, IDR_TOOLBAR_ADDRESS, ID_ADDRESS_BOX);
}

void CMainFrame::OpenChosenFiles(BOOL binary)
{
    CQuilvernApp* app = GetQuilvernApp();
    // The dialog starts in the folder the file browser shows.
    CString folder = GetFileBrowser().GetCurrentFolder();
    if (!folder.IsEmpty())
    {
        AddBackslash(folder);
        ::SetCurrentDirectoryW(folder);
    }
    std::vector<CString> paths;
    BOOL readOnly = FALSE;
    const CString filters = app->GetFileFilters();
    const BOOL chosen = m_askFilesToOpen ? m_askFilesToOpen(this, filters, paths, readOnly)
                                         : AskWithOpenDialog(this, filters, paths, readOnly);
    if (!chosen)
        return;
    for (const CString& path : paths)
    {
        CDocument* doc = binary ? app->OpenDocumentFileAsBinary(path) : app->OpenDocumentFile(path);
        // Only the document of that very file: a folder or a project went to its pane.
        auto* editorDoc = dynamic_cast<CQuilvernDoc*>(doc);
        if (readOnly && editorDoc && editorDoc->GetPathName().CompareNoCase(path) == 0)
            editorDoc->SetReadOnly(TRUE);
    }
}

void CMainFrame::OnFileOpen()
{
    OpenChosenFiles(FALSE);
}

void CMainFrame::OnOpenHex()
{
    OpenChosenFiles(TRUE);
}

void CMainFrame::OpenAddress(BOOL binary)
{
    CXTPControlHistoryCombo* combo = GetAddressCombo();
    if (!combo)
        return;
    const CString text = combo->GetEditText();
    CQuilvernApp* app = GetQuilvernApp();
    BOOL remember = FALSE;
    // A URL is never a folder; only a path is asked of the file system.
    if (GetUrlKind(text) == UrlKind::Local && IsAccessibleFolder(text) && (IsFolder(text) || IsDriveRoot(text)))
    {
        app->OpenDocumentFile(text); // the file browser shows it
        remember = TRUE;
    }
    else
    {
        remember = (binary ? app->OpenDocumentFileAsBinary(text) : app->OpenDocumentFile(text)) != nullptr;
    }
    if (!remember)
        return;
    // A password typed into a URL never enters the history (nor the settings).
    combo = GetAddressCombo(); // the open may have rebuilt the bars
    if (!combo)
        return;
    combo->AddString(RemoveUrlPassword(text));
    combo->SaveHistory(FALSE);
}

void CMainFrame::OnOpenUrl()
{
    COpenURLDlg dlg(TRUE, this);
    if (dlg.DoModal() == IDOK)
        GetQuilvernApp()->OpenDocumentFile(dlg.m_strUrl);
}

void CMainFrame::OnAddressGo()
{
    OpenAddress(FALSE);
}

void CMainFrame::OnAddressGoHex()
{
    OpenAddress(TRUE);
}

void CMainFrame::OnDropFiles(HDROP hDropInfo)
{
    SetForegroundWindow();
    CXTPMDIFrameWnd::OnDropFiles(hDropInfo);
}

void CMainFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CXTPMDIFrameWnd::OnActivate(nState, pWndOther, bMinimized);
    // Activated by code (a hand-over, a task switch): the typing goes to the document.
    if (nState != WA_ACTIVE)
        return;
    if (CView* view = GetActiveChildView())
        if (view->m_hWnd)
            view->SetFocus();
}
