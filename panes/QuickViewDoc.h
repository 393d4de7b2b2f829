// CQuickViewDoc: the quick-view document, a text document that shows the file chosen in the
// file panes without the usual questions. For now it is a text document that says it is the
// quick view: it opens without load messages, never asks about read-only files, is never
// taken for an untouched untitled document and never switches to the hexadecimal editor.
// User-interface thread only.
#pragma once

#include "editor/document/TextEditDoc.h"

class CQuickViewDoc : public CTextEditDoc
{
    DECLARE_DYNCREATE(CQuickViewDoc)
public:
    CQuickViewDoc() = default;

protected:
    BOOL IsQuickViewDocument() const override { return TRUE; }
};
