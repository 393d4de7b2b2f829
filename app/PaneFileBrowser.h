// CPaneFileBrowser: the main frame's file-browser seam over its File Browser docking pane.
// Going to a folder shows the pane (its window is made on its first show) and moves the
// browser there; selecting an opened file's folder only reaches a browser that exists. The
// folder is the browser's, or the stored one before the pane was first shown.
// A member of the main frame; user-interface thread only; nothing fails.
#pragma once

#include "app/FileBrowserSeam.h"

class CMainFrame;

class CPaneFileBrowser : public CFileBrowserSeam
{
public:
    explicit CPaneFileBrowser(CMainFrame& frame) : m_frame(frame) {}

    CString GetCurrentFolder() override;
    void GoToFolder(const CString& folder) override;
    void SelectFile(const CString& path, BOOL folderOnly) override;

private:
    CMainFrame& m_frame;
};
