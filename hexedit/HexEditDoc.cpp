#include "hexedit/HexEditDoc.h"

#include "core/FileUtil.h"
#include "core/LocString.h"
#include "core/UrlParts.h"
#include "editor/EditorSettings.h"
#include "editor/dialogs/InputDialog.h"
#include "editor/document/DocumentHost.h"
#include "framework/docview/View.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "res/resource.h"

#include <cwctype>

IMPLEMENT_DYNCREATE(CHexEditDoc, CQuilvernDoc)

BEGIN_MESSAGE_MAP(CHexEditDoc, CQuilvernDoc)
    ON_COMMAND(ID_FILE_SWITCH_TO_TEXT, OnSwitchToTextEditor)
    ON_UPDATE_COMMAND_UI(ID_FILE_SWITCH_TO_TEXT, OnUpdateSwitchToTextEditor)
    ON_UPDATE_COMMAND_UI(ID_FILE_SEND_MAIL_TEXT, OnUpdateSendMailText)
END_MESSAGE_MAP()

namespace
{
// Recovery copies are written for modified data of at most 5 MB.
constexpr UINT kMaxRecoveryCopyLength = 0x500000;
}

BOOL ParseBinaryFileSize(const CString& text, UINT& size)
{
    const wchar_t* p = text.GetString();
    while (std::iswspace(*p))
        ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-')
        negative = *p++ == L'-';
    ULONGLONG value = 0;
    bool digits = false;
    for (; *p >= L'0' && *p <= L'9'; ++p)
    {
        digits = true;
        value = value * 10 + static_cast<ULONGLONG>(*p - L'0');
        if (value > 0xFFFFFFFFull)
            return FALSE; // beyond the 32-bit offsets of the data
    }
    if (!digits || negative || value == 0)
        return FALSE;
    size = static_cast<UINT>(value);
    return TRUE;
}

CHexEditDoc::~CHexEditDoc()
{
    // The views must not keep a buffer that goes with this document.
    AttachViews(nullptr);
}

void CHexEditDoc::AttachViews(CBinaryBuffer* buffer)
{
    for (CView* view : std::vector<CView*>(m_viewList))
        if (auto* binaryView = dynamic_cast<IBinaryBufferView*>(view))
            binaryView->AttachBuffer(buffer);
}

// --- contents

void CHexEditDoc::DeleteContents()
{
    AttachViews(nullptr);
    m_pBuffer.reset();
    DeleteRecoveryFile();
}

BOOL CHexEditDoc::AskNewFileSize(CString& answer)
{
    CWinApp* app = AfxGetApp();
    CInputDialog dialog(app ? app->m_pMainWnd : nullptr);
    dialog.m_strPrompt = LoadStringById(IDS_HEX_NEW_FILE_SIZE);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    answer = dialog.m_strValue;
    return TRUE;
}

BOOL CHexEditDoc::OnNewDocument()
{
    if (!CQuilvernDoc::OnNewDocument())
        return FALSE;
    CString answer;
    if (!AskNewFileSize(answer))
        return FALSE;
    UINT size = 0;
    if (!ParseBinaryFileSize(answer, size))
    {
        LocMessageBox(IDS_HEX_SIZE_INVALID, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The zeros are not allocated: the buffer reads them as a hole.
    auto buffer = std::make_unique<CBinaryBuffer>();
    if (!buffer->InitEmpty(size))
        return FALSE;
    m_pBuffer = std::move(buffer);
    AttachViews(m_pBuffer.get());
    SetModified(FALSE);
    CDocumentHost::Current().RecalcLayout(this);
    return TRUE;
}

BOOL CHexEditDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    if (!CQuilvernDoc::OnOpenDocument(lpszPathName))
        return FALSE;
    auto buffer = std::make_unique<CBinaryBuffer>();
    if (!buffer->LoadFromFile(lpszPathName, TRUE))
        return FALSE;
    m_pBuffer = std::move(buffer);
    AttachViews(m_pBuffer.get());
    if (ReadDocSetting(EditorSettings::SaveBookmarks))
        m_pBuffer->LoadBookmarks(HKEY_CURRENT_USER, BookmarksKey(), RemoveUrlPassword(lpszPathName));
    ShowStateIcon();
    CDocumentHost::Current().RecalcLayout(this);
    return TRUE;
}

BOOL CHexEditDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    if (!m_pBuffer)
        return FALSE;
    CSavingScope saving(*this);
    const CString path = lpszPathName && *lpszPathName ? CString(lpszPathName) : m_strPathName;
    const BOOL wasModified = IsModified();
    if (!CQuilvernDoc::OnSaveDocument(path))
        return FALSE;
    if (!m_pBuffer->SaveToFile(path))
    {
        SetModified(wasModified);
        return FALSE;
    }
    ReadFileWriteTime(path);
    // The file now holds the data: the crash-recovery copy is no longer needed.
    if (IsOwnPath(path))
        DeleteRecoveryFile();
    SetModified(FALSE);
    return TRUE;
}

void CHexEditDoc::OnCloseDocument()
{
    if (m_pBuffer && !m_strPathName.IsEmpty() && ReadDocSetting(EditorSettings::SaveBookmarks) &&
        !m_pBuffer->SaveBookmarks(HKEY_CURRENT_USER, BookmarksKey(), RemoveUrlPassword(m_strPathName)))
        ReportBookmarksNotStored();
    CQuilvernDoc::OnCloseDocument();
}

// --- reload

BOOL CHexEditDoc::Reload(BOOL askFirst)
{
    if (m_strPathName.IsEmpty() || !MayReloadOverChanges(askFirst))
        return FALSE;
    // The file is read into a new buffer; the old one stays (data, edits, views) unless that
    // worked. The load reports why it failed.
    auto buffer = std::make_unique<CBinaryBuffer>();
    if (!buffer->LoadFromFile(m_strPathName, TRUE))
        return FALSE;
    ReadFileWriteTime(m_strPathName);
    if (m_pBuffer && ReadDocSetting(EditorSettings::SaveBookmarks))
    {
        // Kept bookmarks go over to the new data (those past its end are dropped). When they
        // cannot be stored, the new data starts without them rather than with older ones.
        const CString valueName = RemoveUrlPassword(m_strPathName);
        if (m_pBuffer->SaveBookmarks(HKEY_CURRENT_USER, BookmarksKey(), valueName))
            buffer->LoadBookmarks(HKEY_CURRENT_USER, BookmarksKey(), valueName);
        else
            ReportBookmarksNotStored();
    }
    for (CView* view : std::vector<CView*>(m_viewList))
    {
        if (auto* binaryView = dynamic_cast<IBinaryBufferView*>(view))
        {
            const IBinaryBufferView::SPosition position = binaryView->GetPosition();
            binaryView->AttachBuffer(buffer.get());
            binaryView->SetPosition(position);
        }
        else if (view->m_hWnd)
            view->Invalidate();
    }
    m_pBuffer = std::move(buffer); // the old buffer (and a temporary base of it) goes
    SetReadOnly(m_pBuffer->IsReadOnly());
    SetModified(FALSE);
    return TRUE;
}

// --- copies

void CHexEditDoc::WriteRecoveryCopy()
{
    if (!IsModified() || !m_pBuffer || m_pBuffer->GetLength() > kMaxRecoveryCopyLength)
        return;
    if (m_strRecoveryPath.IsEmpty())
        m_strRecoveryPath = GetRecoveryFileName();
    // A copy beside the data: the buffer's base, edits and undo stay as they are.
    if (!m_pBuffer->WriteCopyToFile(m_strRecoveryPath, FALSE))
        DeleteRecoveryFile();
}

BOOL CHexEditDoc::WriteCopy(const CString& path, BOOL reportErrors)
{
    return m_pBuffer && m_pBuffer->WriteCopyToFile(path, reportErrors);
}

// --- switching to the text editor

void CHexEditDoc::OnUpdateSwitchToTextEditor(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CHexEditDoc::OnUpdateSendMailText(CCmdUI* pCmdUI)
{
    // The note-text mail sends text: a binary document goes as an attachment only.
    pCmdUI->Enable(FALSE);
}

void CHexEditDoc::OnSwitchToTextEditor()
{
    if (!m_pBuffer)
        return;
    const SHandOver state = GetHandOver();

    // Unsaved data goes over in a temporary copy; the file itself when nothing changed.
    CString source = state.path;
    CScratchFile copy;
    if (state.modified || state.path.IsEmpty())
    {
        copy.Assign(CreateTempFile(L"qvd", GetTempFolder()));
        if (!copy.GetPath().IsEmpty() && m_pBuffer->WriteCopyToFile(copy.GetPath(), FALSE))
            source = copy.GetPath();
        else
            copy.Delete();
    }
    if (source.IsEmpty())
    {
        LocMessageBox(IDS_CANNOT_SAVE_FILE, MB_OK | MB_ICONEXCLAMATION);
        return; // nothing on disk to show: the data stays here
    }

    // The text document opens first: when it cannot, this document stays with its edits.
    CDocumentHost& host = CDocumentHost::Current();
    host.EnableRecentFiles(FALSE);
    CDocument* textDoc = host.OpenInTextEditor(source);
    copy.Delete(); // the text editor has read it whole, or failed
    HandOverTo(textDoc, state);
    host.EnableRecentFiles(TRUE);
}
