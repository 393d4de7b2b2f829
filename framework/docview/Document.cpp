/*
 * Runs a document's life: it keeps the view list, titles the frames, and loads, saves and closes.
 * A save command goes through DoFileSave and DoSave to OnSaveDocument; a close command asks
 * SaveModified first and then lets OnCloseDocument take the frames down. AddView and RemoveView
 * both end in OnChangedViewList, which renumbers the frames or, once the last view is gone, closes
 * the document. That path can delete the object, so callers must not count on it afterwards.
 */
#include "framework/docview/Document.h"

#include "framework/base/AtomicFileWriter.h"
#include "framework/base/Exception.h"
#include "framework/base/File.h"
#include "framework/base/Resources.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/View.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WinApp.h"

#include <commdlg.h>
#include <shlwapi.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // Views outliving their document would point at freed memory: detach them.
    for (CView* view : m_viewList)
        view->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL)
{
    m_strPathName = GetFullFilePath(lpszPathName);
    // PathFindFileNameW points at the part after the last backslash, so C:\docs\a.txt gives the
    // title a.txt.
    SetTitle(::PathFindFileNameW(m_strPathName));
}

void CDocument::AddView(CView* pView)
{
    if (std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end())
        return;
    m_viewList.push_back(pView);
    // Set before the notification below, because the frames look up their document through the
    // view when they retitle themselves.
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
    if (it == m_viewList.end())
        return;
    m_viewList.erase(it);
    pView->m_pDocument = nullptr;
    // Must stay the last statement: without views and with m_bAutoDelete set, this call deletes
    // the document.
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.empty() ? nullptr : AfxIndexToPosition(0);
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    // rPosition must not be null: it holds index + 1, so null would become an index far past the
    // end. Adding or removing views between calls can shift what it points to.
    return AfxNextInVector(m_viewList, rPosition);
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // A view may close others while it updates: walk a copy and skip views gone meanwhile.
    std::vector<CView*> views = m_viewList;
    for (CView* view : views)
    {
        // A copied pointer is only compared until the live list confirms it, so a view destroyed
        // meanwhile is not touched. A null pSender leaves no view out.
        if (view != pSender && std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end())
            view->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::UpdateFrameCounts()
{
    // Number the frames (a.txt:1, a.txt:2) when the document shows in more than one.
    std::vector<CFrameWnd*> frames;
    for (CView* view : m_viewList)
    {
        CFrameWnd* frame = view->m_hWnd ? view->GetParentFrame() : nullptr;
        // Several views can share a frame, as in a splitter, and the frame must be counted once.
        if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    }
    // Zero means no suffix. One frame gets 0; two frames get 1 and 2, in the order of their first
    // views.
    int number = frames.size() > 1 ? 1 : 0;
    for (CFrameWnd* frame : frames)
    {
        frame->m_nWindow = number ? number++ : 0;
        frame->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::OnChangedViewList()
{
    if (m_viewList.empty() && m_bAutoDelete)
    {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFileException error;
    CFile file;
    // Others may go on writing the file (a growing log): reading must not need it to ourselves.
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyNone, &error))
    {
        ReportSaveLoadException(lpszPathName, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    // The old content goes only after the file has opened, so a path that cannot be opened leaves
    // the document as it was.
    DeleteContents();
    try
    {
        LoadContents(file);
        file.Close();
    }
    catch (CException& e)
    {
        DeleteContents();
        ReportSaveLoadException(lpszPathName, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    // The atomic writer: the old file survives any failure.
    try
    {
        CAtomicFileWriter writer(lpszPathName);
        SaveContents(writer.GetFile());
        writer.Commit();
    }
    catch (CException& e)
    {
        ReportSaveLoadException(lpszPathName, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveLoadException(LPCTSTR, const CException* e, BOOL, UINT nIDPDefault)
{
    if (e && dynamic_cast<const CUserException*>(e))
        return; // the user cancelled; nothing to say
    if (e)
        e->ReportError(MB_ICONEXCLAMATION, nIDPDefault);
    else
        AfxMessageBox(nIDPDefault, MB_ICONEXCLAMATION);
}

void CDocument::OnCloseDocument()
{
    // Destroying the frames destroys the views, which would close this document again.
    BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    // Take the front anew each time, since destroying one frame can remove several views from the
    // list.
    while (!m_viewList.empty())
    {
        CView* view = m_viewList.front();
        CFrameWnd* frame = view->m_hWnd ? view->GetParentFrame() : nullptr;
        if (frame)
        {
            PreCloseFrame(frame);
            frame->DestroyWindow();
        }
        // A view whose frame did not take it along leaves the list all the same.
        if (!m_viewList.empty() && m_viewList.front() == view)
            RemoveView(view);
    }
    // Restored before the test below; a document that had the flag off survives here, emptied and
    // without views.
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame)
{
    // Only the last frame of the document asks: the others just close.
    for (CView* view : m_viewList)
    {
        if (view->m_hWnd && view->GetParentFrame() != pFrame)
            return TRUE;
    }
    return SaveModified();
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    if (name.IsEmpty())
        AfxLoadString(AFX_IDS_UNTITLED, name);
    CString prompt;
    AfxLoadString(AFX_IDP_ASK_TO_SAVE, prompt);
    prompt.Replace(L"%1", name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION, AFX_IDP_ASK_TO_SAVE))
    {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        // A failed save or a cancelled file dialog returns FALSE here, which stops the close and
        // keeps the changes.
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::DoFileSave()
{
    DWORD attributes = m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(m_strPathName);
    // A missing file gives INVALID_FILE_ATTRIBUTES, which has all bits set and would pass for
    // read-only without the comparison. Such a path is saved to directly.
    if (m_strPathName.IsEmpty() || (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)))
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString newName = lpszPathName;
    if (newName.IsEmpty())
    {
        newName = m_strPathName;
        if (newName.IsEmpty())
        {
            newName = m_strTitle;
            CString ext;
            // The title "notes" with the extension ".txt" suggests "notes.txt"; a title that
            // already has a dot stays as it is.
            if (m_pDocTemplate && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty() &&
                newName.Find(L'.') < 0)
                newName += ext;
        }
        CWinApp* app = AfxGetApp();
        if (!app || !app->DoPromptFileName(newName, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                           OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, m_pDocTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(newName))
        return FALSE;
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    // Null makes DoSave ask for a name even when the document already has a path.
    DoSave(nullptr);
}
