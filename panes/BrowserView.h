// CBrowserView: the File Browser pane: a split frame with the folder tree (first pane) over
// the file list (second pane), or beside it when the pane is wider than tall, under a
// toolbar of its own. It ties tree and list together, sends the browser's commands to the
// tree while the tree has the keyboard focus and to the list otherwise, cycles the list's
// views (command 285) and answers the rest of the program: the folder it shows, going to a
// folder, selecting an opened file.
// One object for the run (the main frame's), its window made on the pane's first show.
// User-interface thread only; before the window exists GoToFolder and SelectFile do nothing.
#pragma once

#include "kit/SplitWnd.h"

class CShellTreeCtrl;
class CShellListCtrl;

class CBrowserView : public CSplitWnd
{
    DECLARE_DYNCREATE(CBrowserView)
    DECLARE_MESSAGE_MAP()
public:
    CBrowserView();
    ~CBrowserView() override;

    // The folder the browser shows; the stored "ShellTreeFolder" or the current folder while
    // the window does not exist; the desktop directory for the root; empty for a virtual one.
    void GetCurrentFolder(CString& folder) const;
    void GoToFolder(const CString& path);
    void SelectFile(const CString& path, BOOL bFolderOnly);
    // Reads the pane's settings again (after a settings import): the toolbar and the list's
    // view, sort, hidden files and column widths. Nothing while the window does not exist.
    void LoadSettings();

    // The tree and the list while the window exists, else nullptr.
    CShellTreeCtrl* GetTree() const;
    CShellListCtrl* GetList() const;

    // The toolbar's commands, in order (0 a separator).
    static const UINT kToolBar[12];

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override;
    LRESULT OnCreateBarControl(WPARAM, LPARAM lParam);
    void OnViews();
    void OnUpdateViews(CCmdUI* pCmdUI);
    LRESULT OnSelectFileLater(WPARAM wParam, LPARAM);

private:
    static const UINT WM_SELECT_FILE_LATER = WM_APP + 0x3D4;
    // A file to select once the tree has been filled.
    CString m_strPendingFile;
    BOOL m_bPendingFolderOnly = FALSE;
};
