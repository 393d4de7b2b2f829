// Opening documents: the one road of every path the program opens, the binary twin, and the
// files of the command line with their positions.
#include "app/QuilvernApp.h"

#include "app/AppSettings.h"
#include "core/BinaryFileCheck.h"
#include "app/CommandLinePosition.h"
#include "app/FileBrowserSeam.h"
#include "app/FramePanes.h"
#include "app/FrameParts.h"
#include "app/FrameShutdown.h"
#include "app/UrlService.h"
#include "compare/DiffDoc.h"
#include "core/FileUtil.h"
#include "editor/view/TextEditView.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/MDIFrame.h"
#include "hexedit/HexEditView.h"
#include "panes/QuickViewDoc.h"
#include "res/resource.h"

namespace
{
// The comparison ignores case, as Windows paths do. An empty path would match an untitled
// document, whose path is empty too, so the open methods look up only a path that is not empty.
CDocument* FindInTemplate(CDocTemplate* docTemplate, const CString& path)
{
    if (!docTemplate)
        return nullptr;
    for (POSITION pos = docTemplate->GetFirstDocPosition(); pos;)
    {
        // GetNextDoc moves pos on and makes it null after the last document, which ends the loop.
        CDocument* doc = docTemplate->GetNextDoc(pos);
        if (doc->GetPathName().CompareNoCase(path) == 0)
            return doc;
    }
    return nullptr;
}

BOOL HasDocuments(CDocTemplate* docTemplate)
{
    return docTemplate && docTemplate->GetFirstDocPosition() != nullptr;
}

// A document without views, or whose first view has no window yet, gives nullptr. The callers then
// return the document without bringing a frame to the front.
CFrameWnd* FrameOfFirstView(CDocument* doc)
{
    if (doc->GetViews().empty())
        return nullptr;
    CView* view = doc->GetViews().front();
    return view->m_hWnd ? view->GetParentFrame() : nullptr;
}
}

CDocument* CQuilvernApp::FindOpenDocument(const CString& path) const
{
    // A binary document with the path wins over a text one.
    if (CDocument* doc = FindInTemplate(m_pHexDocTemplate, path))
        return doc;
    return FindInTemplate(m_pTextDocTemplate, path);
}

// A drive root is tested apart from an ordinary folder, and both must be accessible: a drive that
// cannot be reached is not taken for a folder.
BOOL CQuilvernApp::IsFolderPath(const CString& path) const
{
    return IsAccessibleFolder(path) && (IsFolder(path) || IsDriveRoot(path));
}

// Makes room for the document about to open: the active document goes only when it has no path and
// no changes. Other untitled documents are left alone, as only the active child is looked at.
void CQuilvernApp::CloseUntouchedUntitled(BOOL binaryOpen)
{
    CMDIFrameWnd* frame = GetMDIFrame();
    CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    if (!doc || !doc->GetPathName().IsEmpty() || doc->IsModified())
        return;
    // A quick view document stays in both cases. An untouched comparison stays when text opens
    // (binaryOpen FALSE) but gives way when the binary road is taken.
    if (dynamic_cast<CQuickViewDoc*>(doc) || (!binaryOpen && dynamic_cast<CDiffDoc*>(doc)))
        return;
    GetFrameParts()->GetShutdown().SetClosing(TRUE);
    doc->OnCloseDocument();
    GetFrameParts()->GetShutdown().SetClosing(FALSE);
}

// TRUE means the path was a folder and is dealt with, even when there is no frame to show it in.
// The caller must then stop, or it would try to open the folder as a file.
BOOL CQuilvernApp::BrowseIfFolder(const CString& path)
{
    if (!IsFolderPath(path))
        return FALSE;
    if (IFrameParts* frame = GetFrameParts())
        frame->GetFileBrowser().GoToFolder(path);
    return TRUE;
}

CDocument* CQuilvernApp::OpenWithTemplate(CMultiDocTemplate* docTemplate, const CString& path)
{
    // The template takes nullptr, not an empty string, as the request for a new untitled document.
    CDocument* doc = docTemplate ? docTemplate->OpenDocumentFile(path.IsEmpty() ? nullptr : path.GetString(), TRUE)
                                 : nullptr;
    // The file browser follows the file even when it could not be opened.
    IFrameParts* frame = GetFrameParts();
    if (frame && !path.IsEmpty() && GetUrlServiceType(path) == UrlKind::Local && ReadSetting(AppSettings::SelectFolderOnOpen))
        frame->GetFileBrowser().SelectFile(path, !ReadSetting(AppSettings::SelectFileOnOpen));
    return doc;
}

// A null result is not always a failure: a folder, an accepted project and a valid results file
// are all handled without a document. A null or empty name skips those tests and gives a new
// untitled text document.
CDocument* CQuilvernApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    const CString path = lpszFileName ? lpszFileName : L"";
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!path.IsEmpty())
    {
        if (CDocument* doc = FindOpenDocument(path))
        {
            CFrameWnd* childFrame = FrameOfFirstView(doc);
            // The child is activated by a message to the MDI client window, so this step needs
            // both the child's frame and that window. Without them the document is still returned,
            // just not brought forward.
            if (childFrame && frame && frame->m_hWndMDIClient)
            {
                ::SendMessageW(frame->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(childFrame->m_hWnd), 0);
                if (childFrame != static_cast<CWnd*>(frame))
                    frame->ActivateFrame(-1);
            }
            return doc;
        }
        // Folders are tested before the extensions, so a folder named "old.qvp" is browsed and
        // never offered to the projects pane.
        if (BrowseIfFolder(path))
            return nullptr;
        // A project file goes to the projects pane, which then shows; one it refuses (after
        // its message) opens as text. A results file goes to "Find Results 1"; one that is
        // not valid opens as text.
        if (frame && GetPathExtension(path).CompareNoCase(L"qvp") == 0)
        {
            CProjectView& projects = GetFrameParts()->GetPanes().GetProjects();
            if (HTREEITEM item = projects.AddProject(path))
            {
                GetFrameParts()->GetPanes().ShowPane(ID_PANE_PROJECTS);
                projects.SelectItemEx(item);
                return nullptr;
            }
        }
        if (frame && GetPathExtension(path).CompareNoCase(L"qvr") == 0 &&
            GetFrameParts()->GetPanes().GetFindResults(0).LoadResultList(path))
        {
            GetFrameParts()->GetPanes().ShowPane(ID_PANE_FIND_RESULTS_1);
            return nullptr;
        }
    }
    // This comes after every early return: opening a folder, a project or a document that is
    // already open leaves the blank document in place.
    CloseUntouchedUntitled(FALSE);
    // The content decides between binary and text, not the extension. Without a path there is
    // nothing to examine, and without a binary template everything opens as text.
    return OpenWithTemplate(
        m_pHexDocTemplate && !path.IsEmpty() && IsBinaryFile(path) ? m_pHexDocTemplate : m_pTextDocTemplate, path);
}

// The content is not examined here. A file already open as text is returned as that text document,
// so a caller must check the type it gets, as the session code does with its casts.
CDocument* CQuilvernApp::OpenDocumentFileAsBinary(LPCTSTR lpszFileName)
{
    if (!m_pHexDocTemplate)
        return nullptr;
    const CString path = lpszFileName ? lpszFileName : L"";
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!path.IsEmpty())
    {
        if (CDocument* doc = FindOpenDocument(path))
        {
            if (CFrameWnd* childFrame = FrameOfFirstView(doc))
            {
                childFrame->ActivateFrame(-1);
                if (frame && childFrame != static_cast<CWnd*>(frame))
                    frame->ActivateFrame(-1);
            }
            return doc;
        }
        if (BrowseIfFolder(path))
            return nullptr;
    }
    CloseUntouchedUntitled(TRUE);
    return OpenWithTemplate(m_pHexDocTemplate, path);
}

// Goes straight to the template: no search for an open document here, no folder test, no closing
// of the blank document and no move of the file browser. OpenDocumentFileAsNewBinary does the same
// for binary.
CDocument* CQuilvernApp::OpenDocumentFileAsText(LPCTSTR lpszFileName)
{
    if (!m_pTextDocTemplate || !lpszFileName || !*lpszFileName)
        return nullptr;
    return m_pTextDocTemplate->OpenDocumentFile(lpszFileName, TRUE);
}

CDocument* CQuilvernApp::OpenDocumentFileAsNewBinary(LPCTSTR lpszFileName)
{
    if (!m_pHexDocTemplate || !lpszFileName || !*lpszFileName)
        return nullptr;
    return m_pHexDocTemplate->OpenDocumentFile(lpszFileName, TRUE);
}

void CQuilvernApp::OpenUntitledWhenNoneOpen()
{
    // Documents of both kinds count, so a lone binary document is enough to prevent the blank one.
    if (!m_pMainWnd || HasDocuments(m_pTextDocTemplate) || HasDocuments(m_pHexDocTemplate))
        return;
    OpenDocumentFile(nullptr);
}

void CQuilvernApp::OpenCommandLineFiles()
{
    for (const CString& argument : m_arguments)
    {
        // Switches start with a dash or a slash and are not files. The test for empty comes first
        // because the next ones read the first character.
        if (argument.IsEmpty() || argument[0] == L'-' || argument[0] == L'/')
            continue;
        // A relative path is taken from the folder the program started in, once: a later
        // change of the current folder must not move where the document saves.
        OpenPathWithPosition(argument, m_strStartFolder);
    }
}

CDocument* CQuilvernApp::OpenPathWithPosition(const CString& argument, const CString& folder)
{
    CString path, position;
    // The suffix is split off before the path is made absolute, so the position never becomes part
    // of a file name. It is used only if a document came back.
    const BOOL hasPosition = SplitPositionSuffix(argument, path, position);
    if (path.IsEmpty())
        return nullptr;
    CDocument* doc = OpenDocumentFile(MakeAbsolutePath(path, folder));
    if (doc && hasPosition)
        ApplyPosition(doc, position);
    return doc;
}

// The same text is read in two ways, as line and column for a text view and as a byte offset for a
// binary one. Every view of the document moves, not just the first.
void CQuilvernApp::ApplyPosition(CDocument* doc, const CString& position)
{
    for (CView* view : doc->GetViews())
    {
        if (auto* textView = dynamic_cast<CTextEditView*>(view))
        {
            int line = 0, column = 0;
            ParseTextPosition(position, line, column);
            textView->GoToTextPos(line, column);
        }
        else if (auto* hexView = dynamic_cast<CHexEditView*>(view))
            hexView->GoToOffset(ParseByteOffset(position));
    }
}
