// Start-up's return to where the user was: the documents of the last run at their positions,
// the favorites groups marked to open at start, the document that was active; and the
// crash-recovery copies that a run which ended abnormally left behind.
#include "app/QuilvernApp.h"

#include "app/AppSettings.h"
#include "app/LastFileState.h"
#include "app/FrameParts.h"
#include "app/FrameShutdown.h"
#include "core/FileUtil.h"
#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/document/QuilvernDoc.h"
#include "editor/document/TextEditDoc.h"
#include "editor/view/TextEditView.h"
#include "framework/base/AtomicFileWriter.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/MDIFrame.h"
#include "hexedit/HexEditDoc.h"
#include "hexedit/HexEditView.h"
#include "res/resource.h"

#include <algorithm>

namespace
{
// TRUE when the template holds a document that has a path, or more than one document.
BOOL HoldsDocumentWithPath(CDocTemplate* docTemplate)
{
    int count = 0;
    for (POSITION pos = docTemplate ? docTemplate->GetFirstDocPosition() : nullptr; pos; ++count)
    {
        if (!docTemplate->GetNextDoc(pos)->GetPathName().IsEmpty() || count >= 1)
            return TRUE;
    }
    return FALSE;
}

CView* FirstView(CDocument* doc)
{
    return doc->GetViews().empty() ? nullptr : doc->GetViews().front();
}

void ApplyTextState(CTextEditDoc* doc, LastFileState state)
{
    auto* view = dynamic_cast<CTextEditView*>(FirstView(doc));
    CCrystalTextBuffer* buffer = doc->GetTextBuffer();
    if (!view || !buffer)
        return;
    // A place beyond what has arrived of a large file waits for the rest of it.
    if (buffer->IsLoading() && std::max(state.nTopLine, state.nCaretLine) >= buffer->GetLineCount())
        buffer->FinishLoading();
    ClampLastFileState(state, buffer->GetLineCount(), [buffer](int line) { return buffer->GetLineLength(line); });
    if (state.nTopLine >= 0)
        view->ScrollToTopLine(view->LineToScreenRow(state.nTopLine), FALSE, TRUE);
    if (state.nHorzPos >= 0)
        view->ScrollToColumn(state.nHorzPos, FALSE, TRUE);
    if (state.nCaretChar >= 0 && state.nCaretLine >= 0)
    {
        const CPoint caret(state.nCaretChar, state.nCaretLine);
        view->SetSelectionAnchor(caret);
        view->SetSelectionRange(caret, caret);
        view->SetCaretTextPos(caret);
    }
}

void ApplyBinaryState(CHexEditDoc* doc, const LastFileState& state)
{
    auto* view = dynamic_cast<CHexEditView*>(FirstView(doc));
    if (!view)
        return;
    view->SetCaretOffset(static_cast<UINT>(std::max(0, state.nCaretChar)));
    if (view->m_hWnd)
        ::SetScrollPos(view->m_hWnd, SB_HORZ, state.nHorzPos, TRUE);
    view->SetTopOffset(static_cast<UINT>(std::max(0, state.nTopLine)));
}
}

void CQuilvernApp::RestoreSession()
{
    // Only a start that has no file of its own comes back to the last session.
    if (!HoldsDocumentWithPath(m_pTextDocTemplate) && !HoldsDocumentWithPath(m_pHexDocTemplate))
    {
        CRegKeyEx settings;
        if (settings.Open(HKEY_CURRENT_USER, m_strSettingsKey) == ERROR_SUCCESS)
        {
            CDocument* active = ReopenLastFiles(settings);
            OpenStartFavorites();
            CView* view = active ? FirstView(active) : nullptr;
            CFrameWnd* frame = view && view->m_hWnd ? view->GetParentFrame() : nullptr;
            CMDIFrameWnd* mainFrame = GetMDIFrame();
            if (frame && mainFrame && mainFrame->m_hWndMDIClient)
                ::SendMessageW(mainFrame->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(frame->m_hWnd), 0);
        }
    }
    OpenUntitledWhenNoneOpen();
}

CDocument* CQuilvernApp::ReopenLastFiles(CRegKeyEx& settings)
{
    CRegKeyEx lastFiles;
    if (!ReadSetting(AppSettings::OpenFilesOnInit, settings) || lastFiles.Open(settings, L"LastFiles", KEY_READ) != ERROR_SUCCESS)
        return nullptr;
    const CString activePath = lastFiles.GetString(L"", L"");
    std::vector<CString> names;
    lastFiles.EnumValues(names);
    CDocument* active = nullptr;
    for (const CString& name : names)
    {
        if (name.IsEmpty() || !PathExists(name))
            continue;
        LastFileState state;
        ULONG size = sizeof(state);
        DWORD type = 0;
        if (lastFiles.QueryValue(name, &type, &state, &size) != ERROR_SUCCESS || size != sizeof(state))
            continue;
        CDocument* doc =
            state.nKind == kLastFileText ? OpenDocumentFile(name) : OpenDocumentFileAsBinary(name);
        if (!doc)
            continue;
        if (auto* textDoc = dynamic_cast<CTextEditDoc*>(doc))
            ApplyTextState(textDoc, state);
        else if (auto* hexDoc = dynamic_cast<CHexEditDoc*>(doc))
            ApplyBinaryState(hexDoc, state);
        if (name == activePath)
            active = doc;
    }
    return active;
}

void CQuilvernApp::OpenStartFavorites()
{
    CRegKeyEx favorites;
    if (favorites.Open(HKEY_CURRENT_USER, m_strSettingsKey + L"\\Favorites", KEY_READ) != ERROR_SUCCESS)
        return;
    std::vector<CString> groups;
    favorites.EnumSubKeys(groups);
    for (const CString& groupName : groups)
    {
        CRegKeyEx group;
        if (group.Open(favorites, groupName, KEY_READ) != ERROR_SUCCESS || !ReadSetting(AppSettings::FavoritesStartFolder, group))
            continue;
        std::vector<CString> files;
        group.EnumValues(files);
        for (const CString& file : files)
            if (!file.IsEmpty() && file.CompareNoCase(L"StartFolder") != 0)
                OpenDocumentFile(file);
    }
}

void CQuilvernApp::OpenRecoveryFiles()
{
    // The copies in the folder belong to the running instance while there is one.
    if (m_bOtherInstanceRunning)
        return;
    CString folder = GetRecoveryFolder();
    if (folder.IsEmpty())
        return;
    AddBackslash(folder);
    std::vector<CString> listed, names;
    ListFiles(folder + L"*", listed, FALSE);
    for (const CString& name : listed)
    {
        // A copy whose writing a crash cut short is no copy: its complete older version, if
        // any, is still there under the document's name. The text buffer writes the copies.
        if (CAtomicFileWriter::IsTempFileName(name) ||
            CAtomicFileWriter::IsTempFileName(name, CCrystalTextBuffer::kSaveTempPrefix))
            ::DeleteFileW(folder + name);
        else
            names.push_back(name);
    }
    if (names.empty())
        return;
    if (LocMessageBox(IDS_RECOVERY_OPEN_BACKUPS, MB_YESNO | MB_ICONQUESTION) != IDYES)
    {
        for (const CString& name : names)
            ::DeleteFileW(folder + name);
        return;
    }
    // Each copy comes back as an unsaved document that keeps the copy until the user saves
    // it somewhere or closes it: a second crash loses nothing either.
    for (const CString& name : names)
        OpenRecoveryCopy(folder + name);
    OpenUntitledWhenNoneOpen();
}

CDocument* CQuilvernApp::OpenRecoveryCopy(const CString& copyPath)
{
    CDocument* doc = OpenDocumentFile(nullptr);
    auto* textDoc = dynamic_cast<CTextEditDoc*>(doc);
    if (!textDoc)
        return nullptr;
    if (textDoc->LoadRecoveryCopy(copyPath))
        return textDoc;
    // The copy stays where it is for the next start; the empty document goes.
    IFrameParts* frame = GetFrameParts();
    if (frame)
        frame->GetShutdown().SetClosing(TRUE);
    textDoc->OnCloseDocument();
    if (frame)
        frame->GetShutdown().SetClosing(FALSE);
    return nullptr;
}
