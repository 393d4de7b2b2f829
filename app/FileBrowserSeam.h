// CFileBrowserSeam: what the shell asks of the file browser pane (showing a folder, selecting
// an opened file, the folder it shows). Opening a folder, the "SelectFolderOnOpen" setting
// and the documents' folder commands all go through it. The main frame holds one; until the
// docking panes plug the pane's own in, folders go nowhere and the folder is empty.
// User-interface thread only; nothing throws.
#pragma once

#include "framework/base/String.h"

class CFileBrowserSeam
{
public:
    virtual ~CFileBrowserSeam() = default;

    // The folder the browser shows; empty when there is none.
    virtual CString GetCurrentFolder() { return CString(); }
    // The pane is created when needed, shown, and goes to the folder.
    virtual void GoToFolder(const CString& folder) {}
    // The browser moves to the file's folder and, unless folderOnly, selects the file.
    virtual void SelectFile(const CString& path, BOOL folderOnly) {}
};
