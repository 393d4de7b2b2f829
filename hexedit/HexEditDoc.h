// CHexEditDoc: the document of a binary file, owner of one byte buffer (made by new, open and
// reload, released by DeleteContents). It fits the buffer into the base document: save in
// place or through the atomic writer, Save As, auto-save, recovery copies (a copy written
// beside the data, which leaves the buffer as it was), reload, bookmarks kept per file when
// "SaveBookmarks" is set, the modified and read-only states with the frame icons 4, 5 and 7.
// It also makes a new file of a chosen size (New Binary File) and switches a document to the
// text editor.
// Views that implement IBinaryBufferView are attached to the buffer.
// User-interface thread only. Load and save failures are reported by the buffer and returned
// as FALSE: a failed open leaves no document, a failed reload keeps the data and the edits,
// a failed save keeps the document modified and the old file.
#pragma once

#include "editor/document/BufferDoc.h"
#include "hexedit/BinaryBuffer.h"

#include <memory>

class CCmdUI;

// The answer of New Binary File's size question: a decimal byte count from 1 to
// 4,294,967,295 (leading blanks and a sign allowed, what follows the digits ignored); FALSE
// for anything else (no number, 0, a negative or a larger number).
BOOL ParseBinaryFileSize(const CString& text, UINT& size);

class CHexEditDoc : public CBufferDocOf<CBinaryBuffer>
{
    DECLARE_DYNCREATE(CHexEditDoc)
    DECLARE_MESSAGE_MAP()
public:
    CHexEditDoc() = default;
    ~CHexEditDoc() override;

    CBinaryBuffer* GetBuffer() const { return m_pBuffer.get(); }

    void DeleteContents() override;
    // New Binary File: asks for the size ("Desired file size:"); FALSE on Cancel or an
    // answer that is no valid size ("Value is not valid.").
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    void OnCloseDocument() override;

    BOOL Reload(BOOL askFirst) override;
    // Up to 5 MB of modified data: a copy in the recovery folder; a failed copy is deleted.
    void WriteRecoveryCopy() override;
    BOOL WriteCopy(const CString& path, BOOL reportErrors) override;

protected:
    CBinaryBuffer* GetStateBuffer() const override { return m_pBuffer.get(); }
    BOOL IsBinaryDocument() const override { return TRUE; }
    // The size question's answer; FALSE on Cancel.
    virtual BOOL AskNewFileSize(CString& answer);

    void OnSwitchToTextEditor();
    void OnUpdateSwitchToTextEditor(CCmdUI* pCmdUI);
    void OnUpdateSendMailText(CCmdUI* pCmdUI);

private:
    void AttachViews(CBinaryBuffer* buffer);

    std::unique_ptr<CBinaryBuffer> m_pBuffer;
};
