// CQuickViewDoc: the quick view, a read-only text document that previews the file picked in
// the file panes. It opens without load messages or the read-only question, is never taken
// for an untouched untitled document, never switches to the hexadecimal editor, never adds
// to the recent files, and cannot be saved (Save, Save As and Save In FTP Server are
// disabled; typing is refused by its read-only buffer). Its frames show state icon 2.
// ShowFile replaces the whole buffer (text, undo, bookmarks, position) by another file's; a
// file that cannot be opened leaves an empty "Quick View", without a message.
// User-interface thread only.
#pragma once

#include "editor/document/TextEditDoc.h"

class CQuickViewDoc : public CTextEditDoc
{
    DECLARE_DYNCREATE(CQuickViewDoc)
    DECLARE_MESSAGE_MAP()
public:
    CQuickViewDoc() = default;

    // An empty read-only buffer titled "Quick View".
    BOOL OnNewDocument() override;
    // Shows the file at the full local path in place of the one shown.
    void ShowFile(const CString& path);

protected:
    BOOL IsQuickViewDocument() const override { return TRUE; }
    void OnUpdateDisable(CCmdUI* pCmdUI);

private:
    void ShowQuickViewIcons();
};
