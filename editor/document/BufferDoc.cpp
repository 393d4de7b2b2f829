/*
 * Asks before a reload drops unsaved edits, and moves a document's state to its successor:
 * GetHandOver copies the state, then HandOverTo closes this document and fills the other one.
 */
#include "editor/document/BufferDoc.h"

#include "core/FileTimes.h"
#include "core/LocString.h"
#include "editor/document/DocumentHost.h"
#include "res/resource.h"

BOOL CBufferDoc::MayReloadOverChanges(BOOL askFirst)
{
    if (!IsModified() || !askFirst)
        return TRUE;
    CString prompt;
    prompt.Format(static_cast<LPCWSTR>(LoadStringById(IDS_DOC_RELOAD_LOSES_CHANGES)),
                  static_cast<LPCWSTR>(m_strPathName));
    if (LocMessageBoxString(prompt, MB_YESNO | MB_ICONWARNING) == IDYES)
        return TRUE;
    ReadFileWriteTime(m_strPathName);
    return FALSE;
}

CString CBufferDoc::BookmarksKey() const
{
    return CDocumentHost::Current().GetSettingsKey() + L"\\Bookmarks";
}

CBufferDoc::SHandOver CBufferDoc::GetHandOver()
{
    return SHandOver{m_strPathName, m_strTitle, IsModified(), m_timeOpened};
}

void CBufferDoc::HandOverTo(CDocument* other, const SHandOver& state)
{
    if (!other || other == this)
        return; // not a new document: closing this one would lose the data
    CDocumentHost& host = CDocumentHost::Current();
    const BOOL wasClosing = host.IsClosing();
    // While the flag is set, OnCloseDocument skips KeepOneDocumentOpen. No member may be used
    // after the close, so state must not refer into this document.
    host.SetClosing(TRUE);
    OnCloseDocument(); // deletes this
    host.SetClosing(wasClosing);
    auto* doc = dynamic_cast<CQuilvernDoc*>(other);
    if (!doc)
        return;
    doc->SetPathName(state.path);
    // SetPathName has just derived a title from the path, an empty one for an untitled document,
    // so the title handed over must be set after it.
    doc->SetTitle(state.title);
    doc->SetModified(state.modified);
    doc->m_timeFileWrite = 0;
    CTime lastWrite;
    if (!state.path.IsEmpty() && GetFileTimes(state.path, nullptr, nullptr, &lastWrite))
        doc->m_timeFileWrite = lastWrite.GetTime();
    doc->m_timeOpened = state.opened;
}
