#include "compare/DiffTextDoc.h"

#include "compare/DiffDoc.h"
#include "compare/DiffView.h"
#include "compare/DiffTextView.h"
#include "compare/FilePartition.h"
#include "compare/SideLoad.h"
#include "core/FileUtil.h"
#include "core/LocString.h"
#include "editor/document/DocumentHost.h"
#include "framework/docview/DocTemplate.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WinApp.h"
#include "res/resource.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDiffTextDoc, CTextEditDoc)

BEGIN_MESSAGE_MAP(CDiffTextDoc, CTextEditDoc)
    ON_COMMAND(ID_FILE_SEND_MAIL, OnSendMail)
END_MESSAGE_MAP()

namespace
{
// The options of a side's source partition: trailing blanks count.
CDiffStringArray SourceOptions()
{
    CDiffStringArray options;
    options.SetValue(L"trailwhitespaces", L"no");
    return options;
}
}

BOOL IsOpenDocument(const CDocument* doc)
{
    CWinApp* app = AfxGetApp();
    if (!doc || !app)
        return FALSE;
    for (POSITION tpos = app->GetFirstDocTemplatePosition(); tpos;)
    {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(tpos);
        for (POSITION dpos = docTemplate->GetFirstDocPosition(); dpos;)
            if (docTemplate->GetNextDoc(dpos) == doc)
                return TRUE;
    }
    return FALSE;
}

CDiffTextDoc::CDiffTextDoc() = default;

CDiffTextDoc::~CDiffTextDoc()
{
    DropPreload();
    if (m_pOwner)
        m_pOwner->ForgetSide(this);
    DeletePartitions();
}

void CDiffTextDoc::DeletePartitions()
{
    delete m_pResult;
    m_pResult = nullptr;
    DeleteSource();
}

void CDiffTextDoc::DeleteSource()
{
    delete m_pSource;
    m_pSource = nullptr;
}

void CDiffTextDoc::PreloadFile(const CString& path)
{
    DropPreload();
    if (!m_pCopyFrom)
        m_pPreload = std::make_unique<CSideLoad>(path);
}

void CDiffTextDoc::DropPreload()
{
    m_pPreload.reset();
}

std::unique_ptr<CTextEditDoc::CTextBuffer> CDiffTextDoc::LoadBuffer(LPCTSTR lpszPathName)
{
    const std::unique_ptr<CSideLoad> preload = std::move(m_pPreload);
    if (preload && lpszPathName && preload->GetPath() == lpszPathName)
        if (std::unique_ptr<CTextBuffer> buffer = preload->Take())
            return buffer;
    return CTextEditDoc::LoadBuffer(lpszPathName);
}

BOOL CDiffTextDoc::Reload(BOOL)
{
    return FALSE;
}

CFilePartition& CDiffTextDoc::ResetResult()
{
    delete m_pResult;
    m_pResult = new CFilePartition;
    return *m_pResult;
}

void CDiffTextDoc::SetCopyFrom(CTextEditDoc* doc)
{
    m_pCopyFrom = doc;
    m_nCopySerial = doc ? doc->GetSerial() : 0;
}

BOOL CDiffTextDoc::IsCopyOpen() const
{
    return m_pCopyFrom && IsOpenDocument(m_pCopyFrom) && m_pCopyFrom->GetSerial() == m_nCopySerial;
}

CTextEditDoc* CDiffTextDoc::GetCopyFrom()
{
    if (m_pCopyFrom && !IsCopyOpen())
        m_pCopyFrom = nullptr;
    return m_pCopyFrom;
}

void CDiffTextDoc::TellViewsAll()
{
    if (m_pDocBuffer)
        m_pDocBuffer->NotifyViews(nullptr, nullptr, UpdateHorzRange | UpdateVertRange, -1);
    RepaintViews();
}

void CDiffTextDoc::RepaintViews()
{
    // Only the painting changed (the rows' colours): every view keeps its line caches.
    if (m_pDocBuffer)
        m_pDocBuffer->NotifyViews(nullptr, nullptr, UpdateFlagsOnly, -1);
    for (CView* view : m_viewList)
        if (view->m_hWnd)
            view->Invalidate(FALSE);
}

CSyntaxColoring* CDiffTextDoc::ColoringFor(const CString& path)
{
    // The placeholder's hint is plain text; a path takes the colouring of its file type.
    return path.IsEmpty() ? nullptr : CDocumentHost::Current().FindSyntaxColoring(path);
}

void CDiffTextDoc::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    CSyntaxColoring* const coloring = m_pSyntaxColoring;
    if (bAddToMRU)
        CQuilvernDoc::SetPathName(lpszPathName, TRUE);
    else
    {
        // No recent file: the placeholder's empty path, or an untitled document's title.
        m_strPathName = lpszPathName ? lpszPathName : L"";
        const int slash = std::max(m_strPathName.ReverseFind(L'\\'), m_strPathName.ReverseFind(L'/'));
        CDocument::SetTitle(slash >= 0 ? m_strPathName.Mid(slash + 1) : m_strPathName);
    }
    if (m_pDocBuffer)
        m_pDocBuffer->SetPath(m_strPathName);
    // A load chose the colouring of its path before its views counted the new text: they
    // count it again only when the colouring changes here.
    m_pSyntaxColoring = ColoringFor(m_strPathName);
    if (m_pSyntaxColoring != coloring)
        TellViewsAll();
    for (CView* view : m_viewList)
        if (auto* side = dynamic_cast<CDiffTextView*>(view))
        {
            side->FollowSide();
            if (CDiffView* form = side->GetForm())
                form->OnSidePathChanged(side);
        }
}

void CDiffTextDoc::DeleteContents()
{
    DeletePartitions();
    CTextEditDoc::DeleteContents();
}

void CDiffTextDoc::OnCloseDocument()
{
    // Not the text document's close: that would store this side's (empty) bookmarks over
    // those of the file it shows; nor the editor document's, which would open a new document
    // while the comparison window is being taken down.
    CDocument::OnCloseDocument();
}

BOOL CDiffTextDoc::OnNewDocument()
{
    if (!CTextEditDoc::OnNewDocument())
        return FALSE;
    SetCopyFrom(nullptr);
    // The views were just connected to the new buffer: they parse nothing before it is drawn.
    m_pSyntaxColoring = ColoringFor(CString());
    ShowPlaceholder();
    DeletePartitions();
    return TRUE;
}

void CDiffTextDoc::ShowPlaceholder()
{
    CCrystalTextBuffer* buffer = GetTextBuffer();
    if (!buffer)
        return;
    ITextBufferView* source = nullptr;
    for (CView* view : m_viewList)
        if ((source = dynamic_cast<ITextBufferView*>(view)) != nullptr)
            break;
    // The partitions refer to the texts about to go.
    DeletePartitions();
    buffer->SetReadOnly(FALSE);
    const int last = buffer->GetLineCount() - 1;
    if (last > 0 || (last == 0 && buffer->GetLineLength(0) > 0))
        buffer->DeleteTextCore(source, 0, 0, last, buffer->GetLineLength(last));
    int endLine = 0;
    int endChar = 0;
    buffer->InsertTextCore(source, 0, 0, LoadStringById(IDS_COMPARE_PLACEHOLDER), endLine, endChar);
    buffer->ClearAllEditMarks();
    buffer->SetModified(FALSE);
    buffer->SetReadOnly(TRUE);
}

void CDiffTextDoc::BuildSource()
{
    // The partitions refer to the buffer's texts instead of copying them: the side is
    // read-only, the rewrite only puts empty lines between them, and every other change of
    // the text (a load, the placeholder) drops the partitions first.
    m_pSource = new CFilePartition;
    m_pSource->BuildReferringTo(*GetTextBuffer(), SourceOptions());
}

BOOL CDiffTextDoc::LoadFolder(LPCTSTR path)
{
    if (!CTextEditDoc::OnNewDocument())
        return FALSE;
    CWaitCursor wait;
    m_pSource = new CFilePartition;
    m_pSource->BuildFromFolder(path, SourceOptions());
    // The listing goes in as one text, without undo records: the side is read-only.
    CString text;
    for (int line = 0; line < m_pSource->GetLineCount(); ++line)
        text += m_pSource->GetNormalizedLine(line) + L"\r\n";
    CCrystalTextBuffer* buffer = GetTextBuffer();
    {
        CCrystalTextBuffer::CEditRun run(*buffer);
        int endLine = 0;
        int endChar = 0;
        buffer->InsertTextCore(nullptr, 0, 0, text, endLine, endChar);
        buffer->ClearAllEditMarks();
    }
    buffer->SetModified(FALSE);
    return TRUE;
}

BOOL CDiffTextDoc::CopyDocument(CTextEditDoc& source, LPCTSTR path)
{
    if (!CQuilvernDoc::OnOpenDocument(path))
        return FALSE;
    const CCrystalTextBuffer* from = source.GetTextBuffer();
    auto buffer = std::make_unique<CTextBuffer>();
    if (from)
        buffer->CopyFrom(*from);
    else
        buffer->InitEmpty(LineEndCrLf);
    buffer->SetPath(source.GetPathName().IsEmpty() ? source.GetTitle() : source.GetPathName());
    m_pDocBuffer = std::move(buffer);
    for (CView* view : std::vector<CView*>(m_viewList))
        if (auto* textView = dynamic_cast<ITextDocumentView*>(view))
            textView->ConnectBuffer(m_pDocBuffer.get());
    BuildSource();
    return TRUE;
}

BOOL CDiffTextDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    const BOOL opened = OpenSide(lpszPathName);
    // A text read ahead that this open did not take is out of date by the next one.
    DropPreload();
    return opened;
}

BOOL CDiffTextDoc::OpenSide(LPCTSTR lpszPathName)
{
    const CString path = lpszPathName ? lpszPathName : L"";
    CTextEditDoc* copyFrom = m_pCopyFrom;
    if (copyFrom && !IsCopyOpen())
    {
        // The copied document was closed: its file, when it has one, is the text now;
        // otherwise the text copied last stays.
        SetCopyFrom(nullptr);
        copyFrom = nullptr;
        if (!IsFolder(path) && PathExists(path) != 1)
        {
            delete m_pResult;
            m_pResult = nullptr;
            TellViewsAll();
            return m_pSource != nullptr;
        }
    }
    DeleteSource();

    // The colouring of the new path comes first, so that the views count the new text once,
    // when the load connects them.
    m_pSyntaxColoring = ColoringFor(path);
    BOOL loaded = FALSE;
    if (copyFrom)
        loaded = CopyDocument(*copyFrom, path);
    else if (IsFolder(path))
        loaded = LoadFolder(path);
    else
    {
        loaded = CTextEditDoc::OnOpenDocument(path);
        if (loaded)
            BuildSource();
    }
    if (!loaded)
    {
        OnNewDocument();
        SetPathName(L"", FALSE);
        TellViewsAll();
        return FALSE;
    }
    // A copy of an untitled document is named after its title, which no recent file is.
    SetPathName(path, PathExists(path) != 0);
    GetTextBuffer()->SetReadOnly(TRUE);
    delete m_pResult;
    m_pResult = nullptr;
    // The load connected the views to the new text (or ran the listing as one edit run):
    // they have counted it already.
    RepaintViews();
    return TRUE;
}

void CDiffTextDoc::FinishRewrite()
{
    CCrystalTextBuffer* buffer = GetTextBuffer();
    if (!buffer)
        return;
    buffer->ClearAllEditMarks();
    buffer->SetModified(FALSE);
    buffer->SetReadOnly(TRUE);
    // The rewrite ran as one edit run (a folder's after a reset of the buffer), whose end
    // brought the views' line caches and scroll ranges up to date.
    RepaintViews();
}

void CDiffTextDoc::OnSendMail()
{
    // The side's text goes as shown: as a modified document it is sent as a copy of the text.
    CCrystalTextBuffer* buffer = GetTextBuffer();
    if (!buffer)
        return;
    const BOOL wasModified = buffer->IsModified();
    buffer->SetModified(TRUE);
    OnFileSendMail();
    if (GetTextBuffer() == buffer)
        buffer->SetModified(wasModified);
}
