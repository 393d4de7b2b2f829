// CHexEditDoc: the document of a binary file, owner of one byte buffer (made by new and
// open, released by DeleteContents). For now it shows files without changing them: there is
// no editing and no saving, so it never counts as modified. Views that implement
// IBinaryBufferView are attached to the buffer.
// User-interface thread only. A file that cannot be loaded is reported by the buffer and the
// open returns FALSE.
#pragma once

#include "editor/document/QuilvernDoc.h"
#include "hexedit/BinaryBuffer.h"

#include <memory>

class CHexEditDoc : public CQuilvernDoc
{
    DECLARE_DYNCREATE(CHexEditDoc)
public:
    CHexEditDoc() = default;
    ~CHexEditDoc() override;

    CBinaryBuffer* GetBinaryBuffer() const { return m_pBuffer.get(); }

    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // Saving binary files is not offered yet: nothing is written.
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override { return FALSE; }
    BOOL SaveModified() override { return TRUE; }
    void DeleteContents() override;
    BOOL IsModified() override { return FALSE; }
    void WriteRecoveryCopy() override {}

protected:
    BOOL IsBinaryDocument() const override { return TRUE; }

private:
    void AttachViews();

    std::unique_ptr<CBinaryBuffer> m_pBuffer;
};
