// The test shell's main window with the kit around its documents: document tabs with state
// pictures in tab groups, six docking panes (Files and Classes at the left, Output (framed
// with a toolbar of its own) and Find Results at the bottom, Properties collapsed at the
// right, Find floating), a tray icon, the colour drop-down and the window list. The panes'
// layout is kept in the profile section "NormalLayout". What reached the handlers goes to
// the shell's event log. The kit's tests and the shell program share these classes.
// User-interface thread only.
#pragma once

#include "KitShellParts.h"

#include "kit/DockingPaneManager.h"
#include "kit/TabClientWnd.h"
#include "kit/TrayIcon.h"

#include "framework/base/Handle.h"
#include "framework/controls/Controls.h"
#include "framework/controls/ListTreeCtrl.h"

#include <map>

// A document window that shows a state picture on its tab and answers the tab client.
class CKitShellChildFrame : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CKitShellChildFrame)
    DECLARE_MESSAGE_MAP()
public:
    // 0 text, 1 modified, 2 read-only: the picture on the frame and its tab.
    void SetStateIcon(int nIndex);
    int GetStateIcon() const { return m_nState; }
    HICON GetStateIconHandle() const { return m_icon.Get(); }
    // A window that will not close (as one whose document's save was cancelled).
    BOOL m_bKeepOpen = FALSE;

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnClose() override;
    LRESULT OnTabGetIcon(WPARAM wParam, LPARAM lParam);
    LRESULT OnTabGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnTabGetTooltip(WPARAM wParam, LPARAM lParam);

private:
    void LoadStateIcon();
    CIconHandle m_icon;
    int m_nState = 0;
};

// The shell's view with the colour commands of the Insert HTML Color drop-down.
class CKitShellColorView : public CKitShellView
{
    DECLARE_DYNCREATE(CKitShellColorView)
    DECLARE_MESSAGE_MAP()
public:
    // The colour inserted last ("#RRGGBB"), empty before.
    CString m_strLastColor;

protected:
    void OnColorExecute(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMoreColors();
    void InsertColor(COLORREF color);
};

// The Output pane's frame: its own toolbar over a text box.
class CKitShellPaneFrame : public CFrameWnd
{
    DECLARE_DYNAMIC(CKitShellPaneFrame)
    DECLARE_MESSAGE_MAP()
public:
    BOOL CreatePaneFrame(CWnd* pParent);
    CXTPToolBar m_wndToolBar;
    CEdit m_wndEdit;
    int m_nClears = 0;
    int m_nLocalized = 0; // how often the language reached it

protected:
    LRESULT OnLocalizeSelf(WPARAM wParam, LPARAM lParam);
    void RepositionBars(CRect& rcClient) override;
    void OnClear();
    void OnCopyOutput();
    void OnUpdateClear(CCmdUI* pCmdUI);
};

class CKitShellMainFrame : public CKitShellFrame
{
    DECLARE_DYNCREATE(CKitShellMainFrame)
    DECLARE_MESSAGE_MAP()
public:
    static const wchar_t kLayoutSection[]; // "NormalLayout"

    CXTPTabClientWnd m_wndTabClient;
    CXTPDockingPaneManager m_paneManager;
    CXTTrayIcon m_trayIcon;

    // The pane windows (made when their pane first shows).
    CListBox m_wndFiles;
    CTreeCtrl m_wndClasses;
    CKitShellPaneFrame* m_pOutputFrame = nullptr; // deletes itself with its window
    CListBox m_wndResults;
    CListCtrl m_wndProperties;
    CEdit m_wndFind;

    // How often each pane asked for its window; a pane whose close is refused.
    std::map<int, int> m_windowRequests;
    int m_nRefuseClose = 0;

    // The panes as the shell makes them the first time.
    void CreatePanes();
    void LoadPaneLayout();
    void SavePaneLayout();
    CWnd* PaneWindow(int nID);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnClose() override;
    void OnDestroy() override;
    LRESULT OnPaneNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnTabClick(WPARAM wParam, LPARAM lParam);
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnCreateControlEx(WPARAM wParam, LPARAM lParam);
    void OnShowPane(UINT nID);
    void OnWindowList();
    void OnTrayShow();
    void OnDumpPanes();
    void OnAutoHideAll();
};

// Adds the template of the shell's main window (tabbed documents, colour view).
CMultiDocTemplate* KitShellAddMainTemplate(CWinApp& app);
// Makes the main window with its state file and makes it the application's; null on failure.
CKitShellMainFrame* KitShellCreateMainFrame(CWinApp& app, LPCWSTR stateFile);
