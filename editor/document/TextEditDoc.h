// CTextEditDoc: the document of every text file. It owns one text buffer (made by new and
// open, released by DeleteContents), keeps the syntax definition that colours it (owned by
// the shell's syntax list, not here), and implements for text the base document's new, open,
// save, reload, recovery copy, modified and read-only states; it keeps each file's bookmarks
// across runs when "SaveBookmarks" is set, switches a document to the hexadecimal editor and
// sends its text by mail.
// Views are any CView; those that implement ITextDocumentView are connected to the buffer.
// User-interface thread only. Load and save failures are reported by the buffer and returned
// as FALSE; a failed reload keeps the old text, a failed save the modified flag.
#pragma once

#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/document/BufferDoc.h"

#include <memory>

class CSyntaxColoring;
class ITextDocumentView;

class CTextEditDoc : public CBufferDocOf<CCrystalTextBuffer>
{
    DECLARE_DYNCREATE(CTextEditDoc)
    DECLARE_MESSAGE_MAP()
public:
    // The document's buffer: its lines are freed before the base class goes.
    class CTextBuffer : public CCrystalTextBuffer
    {
    public:
        ~CTextBuffer() override { ReleaseAll(); }
    };

    CTextEditDoc() = default;
    ~CTextEditDoc() override;

    CCrystalTextBuffer* GetTextBuffer() const { return m_pDocBuffer.get(); }
    // Chooses the syntax definition by the path, or by the document type without one.
    void SelectSyntaxColoring();

    void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE) override;
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // A null or empty path saves to the buffer's own.
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    void OnCloseDocument() override;

    BOOL Reload(BOOL askFirst) override;
    [[nodiscard]] BOOL Save() override;
    // The type (an extension) and the syntax definition that claims it, whatever the path.
    void SetDocType(LPCTSTR type) override;
    void WriteRecoveryCopy() override;
    BOOL WriteCopy(const CString& path, BOOL reportErrors) override;
    // Takes the text of a recovery copy left by a run that ended abnormally: the document
    // stays untitled, is named after the copy, counts as modified and keeps the copy as its
    // own recovery copy. FALSE (reported) when the copy cannot be read; nothing changes then.
    BOOL LoadRecoveryCopy(const CString& copyPath);
    // Takes the text of a file (line ends detected) and counts as modified; the document
    // keeps its name and path. FALSE (reported) when the file cannot be read.
    BOOL LoadTextFrom(const CString& path);

    CSyntaxColoring* m_pSyntaxColoring = nullptr;
    std::unique_ptr<CTextBuffer> m_pDocBuffer;

protected:
    CCrystalTextBuffer* GetStateBuffer() const override { return m_pDocBuffer.get(); }
    // Quick view opens files without the load messages and cannot switch editors.
    BOOL ShowsLoadMessages() const { return !IsQuickViewDocument(); }
    // How a file opens: a large one in pieces, shown while the rest arrives (the buffer reads
    // the rest first wherever the whole text counts).
    virtual LoadPace GetLoadPace() const { return LoadPace::InPieces; }
    // The buffer of the file being opened: read from it at the document's pace, or nullptr
    // when it cannot be read (told to the user). A document that read the file before may
    // hand over that buffer instead.
    virtual std::unique_ptr<CTextBuffer> LoadBuffer(LPCTSTR lpszPathName);

    void OnSwitchToHexEditor();
    void OnUpdateSwitchToHexEditor(CCmdUI* pCmdUI);
    void OnSendMailText();
    void OnUpdateSendMailText(CCmdUI* pCmdUI);

private:
    // Every view of the document that can show a text buffer.
    template <typename F>
    void ForEachTextView(F&& visit);
    void NotifyViewsRecount();
    // After a save: unsaved-change marks become saved-change marks (or all go, by option).
    void UpdateEditMarksAfterSave();
    // The main window's status bar tells how much of a loading file has arrived; done: the
    // load ended (the status bar goes back to its idle text, a text left read-only by a
    // failed read shows its state).
    void ShowLoadProgress(BOOL done);
};
