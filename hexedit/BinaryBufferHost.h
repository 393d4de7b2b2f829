// What a byte buffer needs from the rest of the program, behind two small interfaces so that
// the buffer builds and tests without the views and the application shell.
//  - IBinaryBufferView: a hexadecimal view registered with a buffer (not owned by it).
//  - CBinaryBufferHost: transfers by URL, the elevated save and the message boxes; it is the
//    text buffer's host (stand-alone: local files only), which the application replaces.
// User-interface thread only.
#pragma once

#include "editor/buffer/TextBufferHost.h"
#include "framework/base/String.h"

class CBinaryBuffer;
class CFileException;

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
};

// The byte buffer's transfers, elevated save and message boxes go through the same host as
// the text buffer's, so the application shell implements one host for both editors.
using CBinaryBufferHost = CTextBufferHost;

// Kinds of path, as the URL helpers answer them.
enum : int
{
    kUrlFailed = TextPathUrlFailed,
    kUrlFtp = TextPathFtp,
    kUrlHttp = TextPathHttp,
    kLocalPath = TextPathLocal,
};
