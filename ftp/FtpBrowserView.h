// CFtpBrowserView: the FTP Browser pane: a split frame with the server tree (first pane) over
// the file list (second pane), or beside it when the pane is wider than tall, under a
// toolbar of its own. It ties tree and list together and sends the pane's commands to the
// half that carries them out: server and folder commands to the tree, file commands to the
// list, Delete and Rename to the tree while it has the keyboard focus and to the list
// otherwise. One object for the run (the main frame's), its window made on the pane's first
// show. User-interface thread only.
#pragma once

#include "kit/SplitWnd.h"

class CFtpTreeView;
class CFtpListView;

class CFtpBrowserView : public CSplitWnd
{
    DECLARE_DYNCREATE(CFtpBrowserView)
    DECLARE_MESSAGE_MAP()
public:
    CFtpBrowserView();
    ~CFtpBrowserView() override;

    // The tree and the list while the window exists, else nullptr.
    CFtpTreeView* GetTree() const;
    CFtpListView* GetList() const;
    // Reads the pane's settings again (after a settings import): the toolbar and the list's
    // view, sort and column widths. Nothing while the window does not exist.
    void LoadSettings();
    // The stored servers were replaced (a settings import): the run's records are read again
    // from the registry, and the tree shows them, none connected.
    void ReloadServers();

    // The toolbar's commands, in order (0 a separator).
    static const UINT kToolBar[13];

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override;
};
