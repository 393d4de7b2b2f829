// CFramePanes: the main frame's docking panes as objects: the sixteen pane windows, the
// docking frames that wrap list and tree panes under their toolbars, the panes made in their
// four groups, and the window a pane gets when it is first shown or first needed. Until then
// a pane costs only its record in the pane manager; only the clipboards (which must see every
// copy) and a projects tree with projects to reopen are made with the frame. The pane manager itself is the frame's; so are
// the pane commands and messages (MainFramePanes.cpp, MainFramePaneFrames.cpp).
// Owned by the main frame; the windows are children of the frame, destroyed with it.
// User-interface thread only. A pane window that cannot be made leaves its pane empty.
#pragma once

#include "app/DockingPaneTable.h"
#include "app/FrameConsoleHost.h"
#include "app/PaneFrameRef.h"
#include "console/ConsoleView.h"
#include "console/OutputView.h"
#include "ftp/FtpBrowserView.h"
#include "panes/ASCIITableView.h"
#include "panes/ClipboardsView.h"
#include "panes/BrowserView.h"
#include "panes/FavoritesView.h"
#include "panes/ProjectView.h"
#include "panes/RecentsView.h"
#include "res/FavoritesPaneRes.h"
#include "search/FindInFilesView.h"
#include "search/FindView.h"
#include "search/SearchResultView.h"
#include "templates/TemplatesView.h"

class CDockingFrame;
class CMainFrame;
class CProbeReport;
class CXTPDockingPane;

class CFramePanes
{
public:
    explicit CFramePanes(CMainFrame& frame) : m_frame(frame), m_consoleHost(frame) {}
    ~CFramePanes();

    // The pane windows made with the frame, the sixteen panes made known to the manager and
    // their pictures; the panes themselves come from a saved layout or ArrangeForFirstUse.
    void CreateDockingPanes();
    // The sixteen panes in their four groups, as the program first shows them.
    void ArrangeForFirstUse();
    // While the first arrangement is built (the panes made in their groups, then the saved
    // layout applied) no pane is given its window; when it is done, the panes that show get
    // theirs. A pane the saved layout puts behind another (the File Browser behind the
    // projects) is then made only when it first shows.
    void BeginFirstArrangement() { m_bArranging = TRUE; }
    void EndFirstArrangement();
    // Shows and activates the pane of the id (its window is made on its first show); an id
    // without a pane does nothing.
    void ShowPane(UINT nID);
    // The find-results pane 0 ("Find Results 1") or 1 (it works without its window).
    CSearchResultView& GetFindResults(int index) { return m_wndFindResults[index ? 1 : 0]; }
    CFindView& GetFindView() { return m_wndFind; }
    CFindInFilesView& GetFindInFilesView() { return m_wndFindInFiles; }
    // The favorites and recent-files trees (their windows are made on demand).
    CFavoritesView& GetFavorites() { return m_wndFavorites; }
    CRecentsView& GetRecentFiles() { return m_wndRecentFiles; }
    // The code templates tree, owner of the live collection (its window is made on demand).
    CTemplatesView& GetTemplatesView() { return m_wndTemplates; }
    // The multiple clipboards (made with the frame, so they keep every copied text).
    CClipboardsView& GetClipboards() { return m_wndClipboards; }
    // The projects tree (it makes its window when a project is opened or made).
    CProjectView& GetProjects() { return m_wndProjects; }
    // The file browser (its window is made on the pane's first show).
    CBrowserView& GetFileBrowserView() { return m_wndFileBrowser; }
    CFtpBrowserView& GetFtpBrowserView() { return m_wndFtpBrowser; }
    // The pane windows that exist read their settings again (after a settings import): the
    // file and FTP browsers' lists, the fonts and backgrounds of the input/output and console
    // panes, the fonts and text colours of the find results; the FTP servers are read again
    // (the pane's tree shows them when it exists).
    void LoadPaneSettings();
    // The window of the pane of the id (made or not yet); nullptr outside 33062 to 33077.
    CWnd* GetPaneWindow(UINT nID);
    // The same window, made first (hidden, a child of the frame) when it is not yet: for
    // whoever writes into a pane or works its controls before the pane was ever shown.
    // nullptr outside 33062 to 33077 or when it cannot be made.
    CWnd* MakePaneWindow(UINT nID);
    // The docking frame that wraps the pane's window now; nullptr when there is none.
    CDockingFrame* GetPaneFrame(PaneFrameSlot slot);
    // Gives a pane that shows without a window its window, wrapped with its toolbar when it
    // has one.
    void ProvidePaneWindow(CXTPDockingPane* pPane);
    // After a saved layout replaced the panes: the docking frames no pane shows any more are
    // destroyed, their windows kept.
    void DropUnattachedPaneFrames();
    // One "pane" line per pane (id, title, state, whether it shows, has a window, is wrapped),
    // then the file browser: "filebrowser" (folder, rows, view, sort, filter) and its "filerow"s.
    void AddPanesToProbe(CProbeReport& report);

private:
    BOOL CreatePaneWindow(UINT nID);
    void AddFileBrowserToProbe(CProbeReport& report);
    // One "ftpbrowser" line (window, toolbar, the tree's and list's windows, the selection's
    // URL, the filter), "ftpserver" lines (name, url, connected), "ftpitem" lines for the
    // tree's folders and "ftprow" lines for the file list's rows. Never a password.
    void AddFtpBrowserToProbe(CProbeReport& report);
    // One "project" line per open project and a "projectitem" line per folder and file.
    void AddProjectsToProbe(CProbeReport& report);
    // The browser's commands that have no picture of their own borrow one.
    void LendBrowserPictures();
    // Destroys a docking frame of a pane window, the window itself taken out of it first.
    void DestroyPaneFrame(CDockingFrame* pFrame);

    CMainFrame& m_frame;
    // Answers the input/output and console panes; outlives their windows.
    CFrameConsoleHost m_consoleHost;
    CBrowserView m_wndFileBrowser;
    CFtpBrowserView m_wndFtpBrowser;
    CProjectView m_wndProjects;
    CFavoritesView m_wndFavorites{IDB_FAVORITES_TREE, IDS_FAVORITES_KEY, IDS_FAVORITES_ROOT, FALSE};
    CRecentsView m_wndRecentFiles;
    CFindView m_wndFind;
    CFindInFilesView m_wndFindInFiles;
    CSearchResultView m_wndFindResults[2]{CSearchResultView(0), CSearchResultView(1)};
    CASCIITableView m_wndAsciiTable;
    CClipboardsView m_wndClipboards;
    CTemplatesView m_wndTemplates;
    COutputView m_wndOutput[2];
    CConsoleView m_wndConsole[2];
    // The docking frames that wrap list and tree panes under their toolbars, by slot.
    CPaneFrameRef m_paneFrames[static_cast<int>(PaneFrameSlot::Count)];
    BOOL m_bArranging = FALSE;
};
