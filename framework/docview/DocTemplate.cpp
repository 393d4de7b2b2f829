/*
 * Creates, opens, finds and closes documents through templates. A path travels from the manager,
 * which asks each template how well it fits, to the best template, which builds the document, then
 * its frame, then loads the content and only then runs the frame's initial update. Templates and
 * documents point at each other: the template's list and the document's back pointer are changed
 * together in AddDocument and RemoveDocument. The strings must be loaded before titles, extension
 * matching or dialog filters can use them.
 */
#include "framework/docview/DocTemplate.h"

#include "framework/base/File.h"

#include "framework/base/Exception.h"
#include "framework/base/Resources.h"
#include "framework/dialogs/CommonDialogs.h"
#include "framework/docview/MDIFrame.h"
#include "framework/docview/View.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WinApp.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

CDocTemplate::~CDocTemplate()
{
    // Documents still open lose their template; they must not call back into a dead one.
    for (CDocument* doc : m_docList)
        doc->m_pDocTemplate = nullptr;
}

void CDocTemplate::LoadTemplate()
{
    // An empty string counts as not loaded yet, so repeated calls load the resource only once.
    if (m_strDocStrings.IsEmpty())
        AfxLoadString(m_nIDResource, m_strDocStrings);
}

// Skips as many newlines as the index says and returns the text up to the next one. With
// "Main\nNote\n\nText files\n.txt", filterExt (4) gives ".txt", fileNewName (2) gives TRUE with an
// empty string, and regFileTypeId (5) gives FALSE because there is no fifth newline. Callers
// therefore test both the result and IsEmpty.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    rString.Empty();
    const CString& all = m_strDocStrings;
    int start = 0;
    for (int i = 0; i < index; ++i)
    {
        int newline = all.Find(L'\n', start);
        if (newline < 0)
            return FALSE;
        start = newline + 1;
    }
    int end = all.Find(L'\n', start);
    rString = all.Mid(start, end < 0 ? all.GetLength() - start : end - start);
    return TRUE;
}

POSITION CDocTemplate::GetFirstDocPosition() const
{
    return m_docList.empty() ? nullptr : AfxIndexToPosition(0);
}

CDocument* CDocTemplate::GetNextDoc(POSITION& rPos) const
{
    return AfxNextInVector(m_docList, rPos);
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    m_docList.push_back(pDoc);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    // Takes out every entry equal to pDoc and does nothing if there is none. The back pointer is
    // cleared only if it still names this template, so a document that has since been added to
    // another one keeps its new link.
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), pDoc), m_docList.end());
    if (pDoc->m_pDocTemplate == this)
        pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    auto* doc = dynamic_cast<CDocument*>(m_pDocClass ? m_pDocClass->CreateObject() : nullptr);
    if (!doc)
        return nullptr;
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    // Passed through LoadFrame, so that the code creating the view knows the document and the view
    // class.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame)
    {
        // Reached when the class record gave nothing or an object that is not a frame; deleting
        // null is harmless.
        delete object;
        return nullptr;
    }
    // A frame that fails to load has usually deleted itself (PostNcDestroy): never touch it again.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    if (!GetDocString(title, docName) || title.IsEmpty())
        AfxLoadString(AFX_IDS_UNTITLED, title);
    pDocument->SetTitle(title);
}

// Looks for an open document first, so that result wins over the extension. Untitled documents
// have an empty path and are skipped. Paths are compared as text without regard to case, so the
// caller must pass the same form of path that the documents hold.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    for (CDocument* doc : m_docList)
    {
        if (!doc->GetPathName().IsEmpty() && doc->GetPathName().CompareNoCase(lpszPathName) == 0)
        {
            rpDocMatch = doc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty())
    {
        // The extension may be a list: ".txt;.log".
        CString path = lpszPathName;
        int start = 0;
        while (start < ext.GetLength())
        {
            int end = ext.Find(L';', start);
            if (end < 0)
                end = ext.GetLength();
            // For ".txt;.log" and "notes.LOG" the first piece is characters 0 to 3 and fails, then
            // start becomes 5 and ".log" matches. Empty pieces, as in ";;", are skipped because
            // they would match every path.
            CString one = ext.Mid(start, end - start);
            if (one.GetLength() > 0 && path.GetLength() >= one.GetLength() &&
                path.Right(one.GetLength()).CompareNoCase(one) == 0)
                return yesAttemptNative;
            start = end + 1;
        }
    }
    // A path with another extension is still accepted, only at a lower rank, so a template can
    // open files of a foreign type when no better one exists.
    return yesAttemptForeign;
}

BOOL CDocTemplate::SaveAllModified()
{
    std::vector<CDocument*> docs = m_docList;
    for (CDocument* doc : docs)
    {
        // The first refusal stops the loop; documents handled before it are not rolled back.
        if (!doc->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Closing one document may close or open others: take them one at a time.
    std::vector<CDocument*> docs = m_docList;
    for (CDocument* doc : docs)
    {
        // A document closed in the meantime may already be deleted, so its pointer is only
        // compared with the list and not followed until it is found there.
        if (std::find(m_docList.begin(), m_docList.end(), doc) != m_docList.end())
            doc->OnCloseDocument();
    }
}

BOOL CDocTemplate::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// --- CMultiDocTemplate

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                     const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
    // During construction the virtual call reaches this class's version, not an override in a
    // class derived from it.
    LoadTemplate();
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    if (m_hMenuShared)
        ::DestroyMenu(m_hMenuShared);
}

void CMultiDocTemplate::LoadTemplate()
{
    CDocTemplate::LoadTemplate();
    HINSTANCE module = AfxGetResourceHandle();
    // Looking for the resource first makes a template without a menu a normal case. Detach then
    // hands the handle to the template, as the local CMenu would otherwise destroy it on leaving
    // the block.
    if (!m_hMenuShared && ::FindResourceW(module, MAKEINTRESOURCEW(m_nIDResource), RT_MENU))
    {
        CMenu menu;
        if (menu.LoadMenu(m_nIDResource))
            m_hMenuShared = menu.Detach();
    }
    if (!m_hAccelTable)
        m_hAccelTable = ::LoadAcceleratorsW(module, MAKEINTRESOURCEW(m_nIDResource));
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc)
    {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    // Until it has a view the document must not close itself.
    BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame)
    {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        // No frame exists to take the document along, so it is deleted here.
        delete doc;
        return nullptr;
    }
    if (!lpszPathName || !*lpszPathName)
    {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument())
        {
            frame->DestroyWindow(); // takes the document along
            return nullptr;
        }
        // Counted only after success, so a failed attempt does not use up a number.
        ++m_nUntitledCount;
    }
    else
    {
        CWaitCursor wait;
        if (!doc->OnOpenDocument(lpszPathName))
        {
            frame->DestroyWindow();
            return nullptr;
        }
        // From here on the document has a path by which MatchDocType can recognise it as open.
        doc->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    if (!GetDocString(title, docName) || title.IsEmpty())
        AfxLoadString(AFX_IDS_UNTITLED, title);
    CString numbered;
    // The counter is raised after the title is set, hence the 1 added here: with the name "Note"
    // and a count of 0 the title is "Note1", and the next new document gets "Note2".
    numbered.Format(L"%s%u", static_cast<LPCTSTR>(title), m_nUntitledCount + 1);
    pDocument->SetTitle(numbered);
}

// --- CDocManager

CDocManager::~CDocManager() = default;

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    // Order of registration matters: File New uses the first template, and equal matches go to the
    // earlier one.
    m_templateList.emplace_back(pTemplate);
}

POSITION CDocManager::GetFirstDocTemplatePosition() const
{
    return m_templateList.empty() ? nullptr : AfxIndexToPosition(0);
}

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const
{
    return AfxNextInVector(m_templateList, pos).get();
}

int CDocManager::GetOpenDocumentCount() const
{
    size_t count = 0;
    for (const auto& t : m_templateList)
        count += t->GetDocuments().size();
    return static_cast<int>(count);
}

CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName, BOOL)
{
    if (!lpszFileName || !*lpszFileName || m_templateList.empty())
        return nullptr;
    CString path = GetFullFilePath(lpszFileName);

    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    for (const auto& t : m_templateList)
    {
        CDocument* open = nullptr;
        CDocTemplate::Confidence match = t->MatchDocType(path, open);
        if (match == CDocTemplate::yesAlreadyOpen)
        {
            // Bring the document's first frame forward instead of opening it twice.
            if (!open->GetViews().empty())
            {
                CView* view = open->GetViews().front();
                if (CFrameWnd* frame = view->GetParentFrame())
                {
                    frame->ActivateFrame();
                    if (CFrameWnd* top = frame->GetTopLevelFrame(); top && top != frame)
                        top->ActivateFrame();
                }
            }
            // Returned even if it has no view to activate.
            return open;
        }
        // Strictly greater, so a tie keeps the earlier template. For "a.log", a ".txt" template
        // gives yesAttemptForeign (3) and a later ".log" one gives yesAttemptNative (4) and
        // replaces it; a third that also gives 4 changes nothing.
        if (match > bestMatch)
        {
            bestMatch = match;
            best = t.get();
        }
    }
    return best ? best->OpenDocumentFile(path) : nullptr;
}

BOOL CDocManager::SaveAllModified()
{
    for (const auto& t : m_templateList)
    {
        if (!t->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession)
{
    for (const auto& t : m_templateList)
        t->CloseAllDocuments(bEndSession);
}

void CDocManager::OnFileNew()
{
    // The null path asks the template for an untitled document.
    if (!m_templateList.empty())
        m_templateList.front()->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    CString name;
    if (!DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    // Through the application, which may route a path its own way.
    if (CWinApp* app = AfxGetApp())
        app->OpenDocumentFile(name);
    else
        OpenDocumentFile(name);
}

BOOL CDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                   CDocTemplate* pTemplate)
{
    // The filter: the template's own type(s), then all files.
    CString filter;
    auto addTemplate = [&filter](CDocTemplate* t) {
        CString name, ext;
        if (t->GetDocString(name, CDocTemplate::filterName) && !name.IsEmpty() &&
            t->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty())
        {
            // The extension list ".txt;.log" becomes "*.txt;.log" and then "*.txt;*.log"; with the
            // name "Text files" the filter gains "Text files|*.txt;*.log|". A template lacking
            // either string adds nothing.
            CString pattern = L"*" + ext;
            pattern.Replace(L";", L";*");
            filter += name + L"|" + pattern + L"|";
        }
    };
    if (pTemplate)
        addTemplate(pTemplate);
    else
        for (const auto& t : m_templateList)
            addTemplate(t.get());
    CString all;
    AfxLoadString(AFX_IDS_ALLFILTER, all);
    // The double bar ends the whole filter list, so this entry must come last.
    filter += all + L"|*.*||";

    CFileDialog dialog(bOpenFileDialog, nullptr, fileName, lFlags | OFN_OVERWRITEPROMPT, filter, AfxGetMainWnd());
    CString title;
    AfxLoadString(nIDSTitle, title);
    // The dialog structure keeps only a pointer, so title must stay alive and unchanged until
    // DoModal returns.
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // Assigned only after OK; cancelling returns before this point.
    fileName = dialog.GetPathName();
    return TRUE;
}
