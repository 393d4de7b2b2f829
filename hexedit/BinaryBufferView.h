// IBinaryBufferView: a hexadecimal view registered with a byte buffer (not owned by it), so
// that the buffer builds and tests without the views. Transfers, the elevated save and the
// message boxes go through the host both buffers share (core/BufferHost.h).
// User-interface thread only.
#pragma once

#include "framework/base/AfxBase.h"

class CBinaryBuffer;

class IBinaryBufferView
{
public:
    virtual ~IBinaryBufferView() = default;
    // The view's buffer becomes `buffer` (none when the buffer lets it go).
    virtual void AttachBuffer(CBinaryBuffer* buffer) = 0;
    // count bytes from offset changed (count 0: marks or attributes only).
    virtual void OnBufferChanged(UINT offset, UINT count) = 0;
    // The buffer's modified flag changed; the view passes it on to its document.
    virtual void SetDocumentModified(BOOL modified) = 0;

    // Where the view stands, kept across a reload that attaches it to a new buffer.
    struct SPosition
    {
        UINT topOffset = 0;
        UINT caretOffset = 0;
    };
    virtual SPosition GetPosition() const { return SPosition(); }
    // Top offset pulled back to a full last page, caret cut to the length.
    virtual void SetPosition(const SPosition& position) {}
};
