#include "editor/document/TextEditDoc.h"

#include "core/FileUtil.h"
#include "core/LocString.h"
#include "editor/EditorSettings.h"
#include "editor/document/DocumentHost.h"
#include "editor/document/SimpleMail.h"
#include "editor/document/TextDocumentView.h"
#include "framework/docview/View.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/CmdUI.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/Menu.h"
#include "framework/win/WinApp.h"
#include "res/resource.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CTextEditDoc, CQuilvernDoc)

BEGIN_MESSAGE_MAP(CTextEditDoc, CQuilvernDoc)
    ON_COMMAND(ID_FILE_SWITCH_TO_HEX, OnSwitchToHexEditor)
    ON_UPDATE_COMMAND_UI(ID_FILE_SWITCH_TO_HEX, OnUpdateSwitchToHexEditor)
    ON_COMMAND(ID_FILE_SEND_MAIL_TEXT, OnSendMailText)
    ON_UPDATE_COMMAND_UI(ID_FILE_SEND_MAIL_TEXT, OnUpdateSendMailText)
END_MESSAGE_MAP()

CTextEditDoc::~CTextEditDoc() = default;

template <typename F>
void CTextEditDoc::ForEachTextView(F&& visit)
{
    // A copy: connecting may make a view detach or reattach itself.
    std::vector<CView*> views = m_viewList;
    for (CView* view : views)
        if (auto* textView = dynamic_cast<ITextDocumentView*>(view))
            visit(view, textView);
}

void CTextEditDoc::NotifyViewsRecount()
{
    if (m_pDocBuffer)
        m_pDocBuffer->NotifyViews(nullptr, nullptr, UpdateHorzRange | UpdateVertRange, -1);
}

// --- path, type and syntax

void CTextEditDoc::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    CQuilvernDoc::SetPathName(lpszPathName, bAddToMRU);
    if (m_pDocBuffer)
        m_pDocBuffer->SetPath(m_strPathName);
    SelectSyntaxColoring();
}

namespace
{
// The lookup wants a file name; a type is an extension with or without its dot.
CString NameOfType(const CString& type)
{
    return type.IsEmpty() || type[0] == L'.' ? type : L"." + type;
}
}

void CTextEditDoc::SetDocType(LPCTSTR type)
{
    CQuilvernDoc::SetDocType(type);
    // The chosen type decides, also for a document with a file of another extension (a
    // ".txt" file shown as C).
    m_pSyntaxColoring = CDocumentHost::Current().FindSyntaxColoring(NameOfType(m_strDocType));
    NotifyViewsRecount();
}

void CTextEditDoc::SelectSyntaxColoring()
{
    const CString name = m_strPathName.IsEmpty() ? NameOfType(m_strDocType) : CString(m_strPathName);
    m_pSyntaxColoring = CDocumentHost::Current().FindSyntaxColoring(name);
    NotifyViewsRecount();
}

// --- contents

void CTextEditDoc::DeleteContents()
{
    // The buffer leaves the document before the views let go of it: a view asked to connect to
    // nothing asks the document for its buffer, and must not be given the one about to be freed.
    std::unique_ptr<CTextBuffer> old = std::move(m_pDocBuffer);
    ForEachTextView([](CView*, ITextDocumentView* view) { view->ConnectBuffer(nullptr); });
    old.reset();
    DeleteRecoveryFile();
}

BOOL CTextEditDoc::OnNewDocument()
{
    if (!CQuilvernDoc::OnNewDocument())
        return FALSE;
    auto buffer = std::make_unique<CTextBuffer>();
    buffer->InitEmpty(LineEndCrLf);
    m_pDocBuffer = std::move(buffer);
    ForEachTextView([this](CView*, ITextDocumentView* view) { view->ConnectBuffer(m_pDocBuffer.get()); });
    if (!m_strPathName.IsEmpty())
        m_pDocBuffer->SetPath(m_strPathName);
    // A value written by others outside the encodings gives the code page.
    m_pDocBuffer->SetEncoding(static_cast<TextEncoding>(ReadDocSetting(EditorSettings::DefaultEncoding)));
    return TRUE;
}

BOOL CTextEditDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    if (!CQuilvernDoc::OnOpenDocument(lpszPathName))
        return FALSE;
    std::unique_ptr<CTextBuffer> buffer = LoadBuffer(lpszPathName);
    if (!buffer)
        return FALSE;
    buffer->SetPath(lpszPathName);
    m_pDocBuffer = std::move(buffer);
    if (m_pDocBuffer->IsLoading())
    {
        m_pDocBuffer->SetLoadListener([this](BOOL done) { ShowLoadProgress(done); });
        ShowLoadProgress(FALSE);
    }

    ForEachTextView([this](CView*, ITextDocumentView* view) { view->ConnectBuffer(m_pDocBuffer.get()); });
    if (ReadDocSetting(EditorSettings::SaveBookmarks))
    {
        m_pDocBuffer->LoadBookmarks(HKEY_CURRENT_USER, BookmarksKey());
        ForEachTextView([](CView*, ITextDocumentView* view) { view->UpdateBookmarkState(); });
    }
    if (m_pDocBuffer->IsReadOnly())
        ShowStateIcon();
    CDocumentHost::Current().RecalcLayout(this);
    return TRUE;
}

std::unique_ptr<CTextEditDoc::CTextBuffer> CTextEditDoc::LoadBuffer(LPCTSTR lpszPathName)
{
    auto buffer = std::make_unique<CTextBuffer>();
    if (!buffer->LoadFromFile(lpszPathName, ShowsLoadMessages(), GetLoadPace()))
        return nullptr;
    return buffer;
}

namespace
{
// Lines arrive from a timer, after which no idle update runs until input comes: the status
// panes (the line count among them) follow the load through this.
void UpdateStatusPanes(CFrameWnd& mainFrame)
{
    if (HWND bar = ::GetDlgItem(mainFrame.m_hWnd, AFX_IDW_STATUS_BAR))
        ::SendMessageW(bar, WM_IDLEUPDATECMDUI, TRUE, 0);
}
}

void CTextEditDoc::ShowLoadProgress(BOOL done)
{
    auto* mainFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (done)
    {
        if (IsReadOnly())
            ShowStateIcon();
        if (mainFrame && mainFrame->m_hWnd)
        {
            mainFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
            UpdateStatusPanes(*mainFrame);
        }
        return;
    }
    if (!mainFrame || !mainFrame->m_hWnd || !m_pDocBuffer)
        return;
    CLocString text;
    text.Format(IDS_LOADING_FILE, GetPathFileName(m_strPathName).GetString(), m_pDocBuffer->GetLoadProgress() / 10);
    mainFrame->SetMessageText(text);
    UpdateStatusPanes(*mainFrame);
}

void CTextEditDoc::UpdateEditMarksAfterSave()
{
    ForEachTextView([this](CView* view, ITextDocumentView* textView) {
        const DWORD options = textView->GetEditMarkOptions();
        if (!(options & 0x1))
            return;
        if (options & 0x100)
            m_pDocBuffer->ClearAllEditMarks();
        else
        {
            for (int line = 0; line < m_pDocBuffer->GetLineCount(); ++line)
            {
                if (m_pDocBuffer->GetLineFlags(line) & LineFlagModified)
                {
                    m_pDocBuffer->ChangeLineFlags(line, LineFlagModified, FALSE);
                    m_pDocBuffer->ChangeLineFlags(line, LineFlagModifiedSaved, TRUE);
                }
            }
        }
        if (view->m_hWnd)
            view->Invalidate();
    });
}

BOOL CTextEditDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    if (!m_pDocBuffer)
        return FALSE;
    CSavingScope saving(*this);
    const CString path = lpszPathName && *lpszPathName ? CString(lpszPathName) : m_pDocBuffer->GetPath();
    const BOOL wasModified = IsModified();
    if (!CQuilvernDoc::OnSaveDocument(path))
        return FALSE;
    const UnmappableChars unmappable = IsSavingUnattended() ? UnmappableChars::Refuse : UnmappableChars::Ask;
    if (!m_pDocBuffer->SaveToFile(path, SaveFlags::None, unmappable))
    {
        SetModified(wasModified);
        return FALSE;
    }
    ReadFileWriteTime(path);
    UpdateEditMarksAfterSave();
    // The file now holds the text: the crash-recovery copy is no longer needed.
    if (IsOwnPath(path))
        DeleteRecoveryFile();
    SetModified(FALSE);
    return TRUE;
}

void CTextEditDoc::OnCloseDocument()
{
    if (m_pDocBuffer && !m_pDocBuffer->GetPath().IsEmpty() && ReadDocSetting(EditorSettings::SaveBookmarks))
    {
        m_pDocBuffer->SetPath(m_strPathName);
        if (!m_pDocBuffer->SaveBookmarks(HKEY_CURRENT_USER, BookmarksKey()))
            ReportBookmarksNotStored();
    }
    CQuilvernDoc::OnCloseDocument();
}

BOOL CTextEditDoc::Save()
{
    return CQuilvernDoc::Save() ? TRUE : FALSE;
}

// --- reload

BOOL CTextEditDoc::Reload(BOOL askFirst)
{
    if (m_strPathName.IsEmpty() || !MayReloadOverChanges(askFirst))
        return FALSE;
    auto buffer = std::make_unique<CTextBuffer>();
    if (!buffer->LoadFromFile(m_strPathName, TRUE))
        return FALSE;
    buffer->SetPath(m_strPathName);
    ReadFileWriteTime(m_strPathName);

    ForEachTextView([&buffer](CView*, ITextDocumentView* view) {
        ITextDocumentView::SPosition position = view->GetPosition();
        const int lastLine = buffer->GetLineCount() - 1;
        position.topLine = std::clamp(position.topLine, 0, lastLine);
        position.offsetChar = std::max(0, std::min(position.offsetChar, buffer->GetLineLength(position.topLine) - 1));
        position.caret.y = std::clamp(static_cast<int>(position.caret.y), 0, lastLine);
        position.caret.x = std::clamp(static_cast<int>(position.caret.x), 0, buffer->GetLineLength(position.caret.y));
        view->ConnectBuffer(buffer.get());
        view->SetPosition(position);
    });
    for (CView* view : m_viewList)
        if (view->m_hWnd)
            view->Invalidate();

    const BOOL wasReadOnly = IsReadOnly();
    m_pDocBuffer = std::move(buffer);
    SetReadOnly(wasReadOnly ? TRUE : m_pDocBuffer->IsReadOnly());
    SetModified(FALSE);
    return TRUE;
}

// --- recovery copy

void CTextEditDoc::WriteRecoveryCopy()
{
    if (!IsModified() || !m_pDocBuffer)
        return;
    if (m_strRecoveryPath.IsEmpty())
        m_strRecoveryPath = GetRecoveryFileName();
    // The copy holds every character, whatever the document's own encoding can hold.
    if (!m_pDocBuffer->SaveToFile(m_strRecoveryPath, SaveFlags::KeepModified | SaveFlags::Quiet, UnmappableChars::Utf8Copy))
        DeleteRecoveryFile();
}

BOOL CTextEditDoc::LoadTextFrom(const CString& path)
{
    auto buffer = std::make_unique<CTextBuffer>();
    if (!buffer->LoadFromFile(path, TRUE))
        return FALSE;
    ForEachTextView([&buffer](CView*, ITextDocumentView* view) { view->ConnectBuffer(buffer.get()); });
    m_pDocBuffer = std::move(buffer);
    for (CView* view : m_viewList)
        if (view->m_hWnd)
            view->Invalidate();
    SetModified(TRUE);
    return TRUE;
}

BOOL CTextEditDoc::LoadRecoveryCopy(const CString& copyPath)
{
    if (!LoadTextFrom(copyPath))
        return FALSE;
    // Untitled, named after the copy, and unsaved: only a save to a path the user chooses or
    // a close the user answers lets the copy go.
    const CString name = GetPathFileName(copyPath);
    SetTitle(name);
    SetDocType(GetPathExtension(name));
    m_strRecoveryPath = copyPath;
    SetModified(TRUE);
    return TRUE;
}

// --- switching to the hexadecimal editor

void CTextEditDoc::OnUpdateSwitchToHexEditor(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!IsQuickViewDocument());
}

void CTextEditDoc::OnSwitchToHexEditor()
{
    if (IsQuickViewDocument() || !m_pDocBuffer)
        return;
    const SHandOver state = GetHandOver();

    // Unsaved text goes over in a temporary copy, which the hexadecimal document takes over
    // as the base of its data; the file on disk if that cannot be written.
    CString fileToOpen = state.path;
    CString tempCopy;
    if (state.modified || state.path.IsEmpty())
    {
        tempCopy = CreateTempFile(L"qvd", GetTempFolder());
        if (!tempCopy.IsEmpty() && m_pDocBuffer->SaveToFile(tempCopy, SaveFlags::KeepModified | SaveFlags::Quiet, UnmappableChars::Replace))
            fileToOpen = tempCopy;
        else if (!tempCopy.IsEmpty())
        {
            ::DeleteFileW(tempCopy);
            tempCopy.Empty();
        }
    }
    if (fileToOpen.IsEmpty())
        return; // nothing on disk to show: keep the text where it is

    // The hexadecimal document opens before this one closes: when it cannot be opened the text
    // stays here instead of being lost.
    CDocumentHost& host = CDocumentHost::Current();
    host.EnableRecentFiles(FALSE);
    CDocument* hexDoc = host.OpenInHexEditor(fileToOpen, !tempCopy.IsEmpty());
    if ((!hexDoc || hexDoc == this) && !tempCopy.IsEmpty())
        ::DeleteFileW(tempCopy);
    HandOverTo(hexDoc, state);
    host.EnableRecentFiles(TRUE);
}

BOOL CTextEditDoc::WriteCopy(const CString& path, BOOL reportErrors)
{
    return m_pDocBuffer && m_pDocBuffer->SaveToFile(path, reportErrors ? SaveFlags::KeepModified : SaveFlags::KeepModified | SaveFlags::Quiet);
}

// --- sending the text by mail

void CTextEditDoc::OnUpdateSendMailText(CCmdUI* pCmdUI)
{
    UpdateMailCommand(pCmdUI);
}

void CTextEditDoc::OnSendMailText()
{
    if (!m_pDocBuffer)
        return;
    const int last = m_pDocBuffer->GetLineCount() - 1;
    CString text;
    if (last >= 0)
        m_pDocBuffer->GetText(0, 0, last, m_pDocBuffer->GetLineLength(last), text, L"\r\n");
    SendTextByMail(text);
}
