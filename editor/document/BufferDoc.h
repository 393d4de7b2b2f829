// CBufferDoc: the base of the documents that keep their data in one buffer they own, the text
// document and the hexadecimal one. It holds what both do alike: the question before a
// reload drops unsaved changes, the registry key of the bookmarks kept per file, and handing
// a document over to the other editor (the new document takes this one's name, title,
// modified state and times, and this one closes).
// CBufferDocOf<TBuffer> adds the modified and read-only states, which live in the buffer: the
// document forwards them to it (a document without a buffer is neither) and shows them in
// the frame's state icon. TBuffer is any buffer with IsModified, SetModified, IsReadOnly and
// SetReadOnly; the derived document names its buffer through GetStateBuffer.
// User-interface thread only; nothing throws.
#pragma once

#include "editor/document/QuilvernDoc.h"

class CBufferDoc : public CQuilvernDoc
{
protected:
    // Before a reload: FALSE when the user keeps unsaved changes (asked only with askFirst
    // and changes to lose); the same change on disk is then not reported again.
    BOOL MayReloadOverChanges(BOOL askFirst);
    // Where the bookmarks of every file are kept, one value a file.
    CString BookmarksKey() const;

    // What the document in the other editor takes over from this one.
    struct SHandOver
    {
        CString path;
        CString title;
        BOOL modified = FALSE;
        __time64_t opened = 0;
    };
    SHandOver GetHandOver();
    // Closes this document (it is deleted) when other is a new document, which then takes
    // the state handed over; other may be nullptr (or this) when the other editor failed:
    // nothing changes then.
    void HandOverTo(CDocument* other, const SHandOver& state);
};

template <class TBuffer>
class CBufferDocOf : public CBufferDoc
{
public:
    BOOL IsModified() override
    {
        const TBuffer* buffer = GetStateBuffer();
        return buffer ? buffer->IsModified() : FALSE;
    }
    BOOL IsReadOnly() override
    {
        const TBuffer* buffer = GetStateBuffer();
        return buffer ? buffer->IsReadOnly() : FALSE;
    }
    void SetModified(BOOL modified) override
    {
        CQuilvernDoc::SetModified(modified);
        // The buffer calls back with the same flag, which then stops here.
        TBuffer* buffer = GetStateBuffer();
        if (buffer && buffer->IsModified() != modified)
            buffer->SetModified(modified);
        ShowStateIcon();
    }
    void SetReadOnly(BOOL readOnly) override
    {
        if (TBuffer* buffer = GetStateBuffer())
            buffer->SetReadOnly(readOnly);
        ShowStateIcon();
    }

protected:
    // The document's buffer; nullptr before one is made or loaded.
    virtual TBuffer* GetStateBuffer() const = 0;
};
