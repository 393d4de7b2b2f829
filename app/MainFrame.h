// CMainFrame: the program's single MDI main window, on the toolkit's MDI frame. Its creation
// makes the tray icon (hidden unless "ShowTrayIcon"), the status bar, the command bars (the
// menu bar from menu 128 and six toolbars), the document tabs over the MDI client and the
// docking-pane manager with the sixteen docking panes and their windows, and applies the
// looks the settings choose and the saved layout; the documents' menus 129 and 130 show in
// the menu bar while their windows are active. It holds what the documents and the
// application read across the program: the syntax definitions, the tab-menu document, the
// file browser seam and the lookups of the active child's document and views. It also
// answers the probe (Probe.h).
//
// Its parts are objects of their own, owned here and reached through their own headers
// (FrameParts.h lists them for the application): the open-files session (FrameSession.h),
// the closing states and the saves of a close (FrameShutdown.h), the file-change check and
// auto-save timers (FrameTimers.h), the external tools (FrameTools.h) and the docking panes'
// windows and frames (FramePanes.h).
// The frame's own work is split by concern: MainFrame.cpp (members, routing, lookups, probe),
// MainFrameCreate.cpp (WM_CREATE and the bars), MainFrameLayout.cpp (the saved layout and
// the looks), MainFrameCommands.cpp (update handlers and keyboard routing),
// MainFrameTools.cpp (the external tools' commands), MainFrameShutdown.cpp (closing the
// program and the end of a Windows session),
// MainFramePanes.cpp (the pane commands and messages), MainFramePaneFrames.cpp (the
// toolbars of the panes' docking frames), MainFrameViewCommands.cpp
// (Always On Top, line numbers, New Window, the window list, the clipboard copy),
// MainFrameTabs.cpp (the document tabs' clicks and menu), MainFrameTray.cpp (the tray icon,
// hiding when minimised, the first showing), MainFrameDocumentCommands.cpp (Close All, Close
// Others, Save All), MainFrameOpenCommands.cpp (Open, the Address box, dropped files),
// MainFrameWindowCommands.cpp (Ctrl+Tab, Find in Files, histories, home page, balloon
// links), MainFrameBarControls.cpp (the program's own controls of the bars).
// Created on the heap by the application; it deletes itself when its window is destroyed.
// User-interface thread only. A failed creation step makes WM_CREATE answer -1 (start-up
// then ends without a message); a saved layout that cannot be read leaves the defaults.
#pragma once

#include "app/DockingPaneTable.h"
#include "app/FileBrowserSeam.h"
#include "app/FramePanes.h"
#include "app/FrameParts.h"
#include "app/FrameSession.h"
#include "app/FrameShutdown.h"
#include "app/FrameTimers.h"
#include "app/FrameTools.h"
#include "app/FrameThemes.h"
#include "app/MyTrayIcon.h"
#include "app/UpdateJob.h"
#include "app/PaneFileBrowser.h"
#include "app/StatusBarEx.h"
#include "editor/syntax/SyntaxList.h"
#include "kit/DockingPaneManager.h"
#include "kit/FrameWndBase.h"
#include "kit/TabClientWnd.h"
#include "framework/base/Handle.h"
#include "htmltext/PPToolTip.h"

#include <functional>
#include <map>
#include <vector>

class CQuilvernDoc;
class CHexEditView;
class CTextEditView;
class CProbeReport;
class CXTPToolBar;
class CCmdUI;
class CXTPDockingPane;
class CXTPControlHistoryCombo;

class CMainFrame : public CXTPMDIFrameWnd, public IFrameParts
{
    DECLARE_DYNCREATE(CMainFrame)
    DECLARE_MESSAGE_MAP()
public:
    CMainFrame();
    ~CMainFrame() override;

    // --- the frame's parts, each with a header of its own (FrameParts.h)
    CFrameSession& GetSession() override { return m_session; }
    CFrameShutdown& GetShutdown() override { return m_shutdown; }
    CFrameTimers& GetTimers() override { return m_timers; }
    CFrameTools& GetTools() override { return m_tools; }
    CFramePanes& GetPanes() override { return m_panes; }

    // The command bars, the shortcuts, the docking layout, the window placement and the
    // frame's own settings (MainFrameLayout.cpp).
    void SaveLayout();
    // The bars' part of SaveLayout: their options, their state and the shortcuts
    // ("Accelerators"), a templates bar hidden only for want of templates kept as shown.
    void SaveBarLayout();

    // The message that carries out the open commands kept while the frame was disabled.
    static UINT GetDdePendingMessage();

    // The active MDI child's editor document, hexadecimal view, text view and view of any
    // class; nullptr when nothing fits.
    CQuilvernDoc* GetActiveEditorDoc();
    CHexEditView* GetActiveHexView();
    CTextEditView* GetActiveTextView();
    CView* GetActiveChildView();

    // The file browser: the File Browser pane's, unless another one was plugged in.
    CFileBrowserSeam& GetFileBrowser() override { return m_pFileBrowser ? *m_pFileBrowser : m_paneFileBrowser; }
    // Another browser (not owned; nullptr gives the pane's back).
    void SetFileBrowser(CFileBrowserSeam* browser) { m_pFileBrowser = browser; }

    // --- docking panes (MainFramePanes.cpp; the panes themselves: FramePanes.h)
    // The View commands 33062 to 33077: the panes part shows the pane of the id.
    void OnShowPane(UINT nID);

    // --- window, tab and tray commands (MainFrameWindowCommands.cpp, MainFrameTabs.cpp,
    // MainFrameTray.cpp)
    // The text on the clipboard as CF_TEXT (the ANSI code page, "?" for what it lacks) and
    // CF_UNICODETEXT; FALSE, the clipboard unchanged, when it cannot be opened.
    [[nodiscard]] BOOL CopyTextToClipboard(const CString& text);
    // The window in front of the others or not (the options' View page); writes nothing.
    void SetAlwaysOnTop(BOOL bOnTop);
    // WM_TAB_CLICK: a double or middle click closes the tab's window, a right press opens
    // the tab menu; 1 when a tab was hit.
    LRESULT OnTabClientClick(WPARAM wParam, LPARAM lParam);
    // WM_TRAY_NOTIFY: wParam the icon (0 the program's, 1 the new version's), lParam the
    // mouse message; 1 when handled.
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);

    // --- bars and layout (MainFrameCreate.cpp, MainFrameLayout.cpp)
    // The toolbar made from a toolbar resource (136 is the Search bar), or nullptr.
    CXTPToolBar* GetToolBarOfResource(UINT nIDResource) const;
    // Applies the saved command-bar options and state, the docking layout, the always-on-top
    // state and whether the status bar shows. Also after an import of settings.
    void LoadLayout();
    // Docks the bar in its neighbour's row, right of the neighbour.
    void DockRightOf(CXTPToolBar* pBar, CXTPToolBar* pNeighbour);
    // The look of the document tabs (kind 0 to 5 as "TabTheme", value "DisableLunaColors").
    void ApplyTabTheme(int nKind, int nValue);
    // The user's keyboard shortcuts ("Accelerators") replace the built-in table when there
    // are any (start-up, once the frame exists).
    void LoadUserShortcuts() override;
    // Insert without modifiers runs the hexadecimal editor's insert mode (start-up).
    void AddInsertModeKey() override;

    // Shows the window at the placement the last close saved ("Settings", "Window
    // Position"), with the start-up show command unless that is SW_SHOWNORMAL or
    // SW_SHOWDEFAULT (then the placement's, so a maximised window comes back so); a minimised
    // start goes to the tray when the tray icon shows and "HideOnMinimize" is set. TRUE.
    BOOL ShowWithSavedPlacement(int nCmdShow) override;

    // A document window became active: the tips of the encoding and line-end panes go for a
    // hexadecimal view and come back for any other.
    void OnChildFrameActivated(CFrameWnd* pFrame);
    // The clock pane shows the time whatever view is active, and with none.
    void OnUpdateClockPane(CCmdUI* pCmdUI);

    // --- commands over many documents and windows (MainFrameDocumentCommands.cpp,
    // MainFrameOpenCommands.cpp, MainFrameWindowCommands.cpp, MainFrameBarControls.cpp)
    // Close All: "Documents not saved", then every document closes that was left unticked or
    // whose save succeeds; untitled ones take a free name in "AutoSaveUntitledFilesFolder"
    // when "AutoSaveUntitledFiles" is set. A failed or cancelled save keeps its document.
    void OnCloseAll();
    // The same without the active editor document, and without naming untitled documents.
    void OnCloseOthers();
    // Saves every modified document (untitled ones through Save As).
    void OnSaveAll();
    // The File menu's project commands go to the projects pane (New Project shows it).
    void OnNewProject();
    void OnOpenProject();
    void OnSaveAllProjects();
    void OnCloseAllProjects();
    // The Search and Address boxes of their bars, looked up each time (a bar's state load
    // may replace its controls); nullptr when the bar holds none.
    CXTPControlHistoryCombo* GetSearchCombo() const;
    CXTPControlHistoryCombo* GetAddressCombo() const;
    // Asks the user for files to open: TRUE with the paths and the read-only option on OK.
    // Tests plug in their own answer.
    std::function<BOOL(CWnd* parent, const CString& filters, std::vector<CString>& paths, BOOL& readOnly)>
        m_askFilesToOpen;
    // Opens an address with the shell (the home page); tests record it instead.
    std::function<void(const CString& url)> m_openInShell;

    CStatusBarEx& GetStatusBar() override { return m_wndStatusBar; }
    CMyTrayIcon& GetTrayIcon() { return m_trayIcon; }
    // The update balloon (MainFrameBalloon.cpp): the HTML text shown as a balloon pointing at
    // the program's tray icon (or by the screen's bottom-right corner when the icon cannot be
    // found); the locator's result (1 found, 0 not, -1 no icon) and the point it gave.
    // icon: the tray icon the balloon points at (null: the program's own).
    int ShowTrayBalloon(const CString& html, POINT& point, CXTTrayIcon* icon = nullptr);
    // The update check (MainFrameUpdate.cpp): the background check when it is due, the
    // announcement of a new version, the dialog "Check For Updates".
    void ScheduleUpdateCheck();
    // A version not yet announced: the update's tray icon and the balloon.
    void OnUpdateAvailable(const SVersionFile& file);
    CMyTrayIcon& GetUpdateTrayIcon() { return m_updateTrayIcon; }
    // A background check's worker has not answered yet (tests).
    BOOL IsUpdateCheckRunning() const { return m_updateCheck.job != nullptr; }
    // Opens a web page ("https://" or "http://" only) with the shell, or m_openInShell.
    void OpenPageInShell(const CString& url);
    CPPToolTip& GetBalloonTip() { return m_balloonTip; }
    // The last balloon's locator result (-2: none shown yet) and point (the probe).
    int GetLastBalloonResult() const { return m_nLastBalloonResult; }
    POINT GetLastBalloonPoint() const { return m_lastBalloonPoint; }
    // The name of the last balloon link that reached the frame (the probe).
    const CString& GetLastBalloonLink() const { return m_strLastBalloonLink; }
    CXTPTabClientWnd& GetTabClient() { return m_wndTabClient; }
    CXTPDockingPaneManager& GetPaneManager() { return m_paneManager; }

    // Every open document as "document" lines of a probe report, then the frame's bars.
    void AddDocumentsToProbe(CProbeReport& report);
    void AddBarsToProbe(CProbeReport& report);
    // One "tab" line per document tab: its group, text, tooltip, the state picture it shows
    // (StateIconIndexOf) and whether its document window is the active one.
    void AddTabsToProbe(CProbeReport& report);
    // One "results" line per find-results pane: pane (1, 2), groups, rows, window, the newest
    // group's caption.
    void AddFindResultsToProbe(CProbeReport& report);
    // What has the keyboard focus, as the probe's "frame" line names it: "view" (the active
    // document's view), "findbox" (the Search bar's box), "pane:<id>" (a docking pane's
    // window), "other" or "none".
    CString DescribeFocus();

    // Where the command bars keep their state; empty (the default) is "CommandBars" in the
    // per-user state folder. Set before the frame is created.
    CString m_strCommandBarsFile;

    CSyntaxList m_syntaxList;
    // While the context menu of an MDI tab is open, the document of that tab.
    CQuilvernDoc* m_pTabMenuDoc = nullptr;
    // Tests choose from the tab and tray menus here instead of tracking them: the command
    // chosen, 0 for none.
    std::function<UINT(CMenu* pPopup)> m_menuChooser;
    // Mirror of "KeepWindowVisible": the window stays in front of the others.
    int m_nAlwaysOnTop = 0;
    // Whether the frame was maximised when last seen not minimised.
    BOOL m_bWasMaximized = FALSE;
    // The Ctrl+Tab order of the document windows and the place in it; emptied once Ctrl is
    // released.
    // The Ctrl+Tab order of one Next/Previous Window sequence; timer kCtrlTabTimer forgets it
    // once Ctrl is released.
    static constexpr UINT_PTR kCtrlTabTimer = 1000;
    std::vector<HWND> m_windowOrder;
    int m_nWindowOrderPos = 0;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The caption names the active document ("Quilvern - [path]", as its frame says); with
    // bAddToTitle FALSE, or without a document window, it is the program's name alone.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // The state file of the command bars.
    CString GetCommandBarsFile() const;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnClose() override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    BOOL OnQueryEndSession() override;
    void OnEndSession(BOOL bEnding) override;
    void OnToolCommand(UINT nID);
    void OnUpdateToolCommand(CCmdUI* pCmdUI);
    // Configure External Tools (ID_TOOLS_CONFIGURE): the options sheet with only its tools
    // page.
    void OnConfigureTools();
    // --- hand-over by DDE (DdeHandOver.cpp)
    // Hands the command line to an instance that already runs; TRUE when it took it.
    BOOL HandOverToRunningInstance();
    LRESULT OnDDEAck(WPARAM wParam, LPARAM lParam);
    LRESULT OnDDEExecute(WPARAM wParam, LPARAM lParam);
    void OnEnable(BOOL bEnable) override;
    // Carries out the commands kept while the frame was disabled.
    LRESULT OnDdePending(WPARAM wParam, LPARAM lParam);
    // Show (tray icon's default command; a hand-over brings the window forward with it).
    void OnTrayShow();
    LRESULT OnProbe(WPARAM wParam, LPARAM lParam);
    LRESULT OnProbeType(WPARAM wParam, LPARAM lParam);
    // The pane manager's notifications: a pane about to show without a window gets one.
    LRESULT OnPaneNotify(WPARAM wParam, LPARAM lParam);
    // WM_CLOSE_PANE: closes the pane of the id (wParam) as the user would.
    LRESULT OnClosePane(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeviceChange(WPARAM wParam, LPARAM lParam);
    void OnFileOpen();
    void OnOpenHex();
    void OnOpenUrl();
    void OnAddressGo();
    void OnAddressGoHex();
    // The favorites (MainFrameFavorites.cpp).
    void OnAddToFavorites();
    void OnUpdateAddToFavorites(CCmdUI* pCmdUI);
    void OnAddAllToFavorites();
    void OnOrganizeFavorites();
    void OnNextWindow();
    void OnPrevWindow();
    void OnFindInFiles();
    void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    void OnClearFindHistory();
    void OnClearSearchBarHistory();
    void OnClearFindInFilesHistory();
    // Customize... (XTP_ID_CUSTOMIZE): the customise sheet of the options over the command
    // bars.
    void OnCustomize();
    void OnHomePage();
    // WM_BALLOON_LINK: wParam the link's name; "install" and "close" act, the rest is ignored.
    LRESULT OnBalloonLink(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateJobEvent(WPARAM wParam, LPARAM lParam);
    void OnCheckForUpdates();
    // bDownload: the version the background check found is downloaded at once.
    void RunUpdateDialog(BOOL bDownload);
    void HideUpdateTrayIcon();
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
    void OnDropFiles(HDROP hDropInfo) override;
    // WM_CREATE_BAR_CONTROL: the program's own controls of the bars; 1328 answers 0.
    LRESULT OnCreateControl(WPARAM wParam, LPARAM lParam);
    LRESULT OnCreateCommandBar(WPARAM wParam, LPARAM lParam) { return 0; }
    // Commands 33541 to 33549: a family of panes' toolbars shows or hides, and the stored
    // value follows.
    void OnPaneToolbarToggle(UINT nID);
    void OnUpdatePaneToolbarToggle(CCmdUI* pCmdUI);
    // Window and view commands (MainFrameWindowCommands.cpp).
    void OnAlwaysOnTop();
    void OnUpdateAlwaysOnTop(CCmdUI* pCmdUI);
    void OnLineNumbers();
    void OnMarkCurrentLine();
    void OnUpdateLineNumbers(CCmdUI* pCmdUI);
    void OnUpdateMarkCurrentLine(CCmdUI* pCmdUI);
    void OnQuickView();
    void OnUpdateQuickView(CCmdUI* pCmdUI);
    // Tools: Compare Files or Folders, Compare Changes in the Document
    // (MainFrameCompareCommands.cpp).
    void OnCompareFiles();
    void OnCompareChanges();
    void OnUpdateCompareChanges(CCmdUI* pCmdUI);
    void OnCloseWindow();
    void OnAutoHideAllPanes();
    void OnNewWindow();
    // "More Windows...": the window list, modal.
    void OnWindowList();
    // Cascade, Tile and Arrange Icons: disabled while the document tabs lay out the windows.
    void OnUpdateArrangeWindows(CCmdUI* pCmdUI);
    // The Search bar's box: enabled only by a text view, which searches with it.
    void OnUpdateFindBox(CCmdUI* pCmdUI);
    // Tray mode: a minimised window goes out of sight (MainFrameTray.cpp).
    void OnSize(UINT nType, int cx, int cy) override;

private:
    // Creation steps (MainFrameCreate.cpp).
    void CreateTrayIcon();
    BOOL CreateStatusBar();
    BOOL CreateCommandBars();
    BOOL CreateBars();
    void ApplyThemes();
    // The parts of LoadLayout (MainFrameLayout.cpp): the command bars' saved options and
    // state; the saved docking layout (FALSE when there is none that fits the panes, which
    // then stay as they are); always on top, the status bar and the frame's layout.
    void LoadBarLayout();
    BOOL ApplySavedDockingLayout();
    void LoadWindowLayout();
    // Places the frame topmost or not, as m_nAlwaysOnTop says (neither moved nor sized).
    void ApplyAlwaysOnTop();
    // Operations of other panes that the close stops first: an FTP operation (given up at
    // once, never waited for), a find in files.
    BOOL IsFtpTransferRunning();
    void StopFtpTransfer();
    BOOL IsFindInFilesRunning() { return m_panes.GetFindInFilesView().IsBusy(); }
    void CancelFindInFiles() { m_panes.GetFindInFilesView().Cancel(); }
    // A document named for saving at close, with the title it had before.
    struct SNamedDocument
    {
        CQuilvernDoc* doc;
        CString title;
    };
    // Gives the modified untitled documents a free name in "AutoSaveUntitledFilesFolder";
    // the documents named.
    std::vector<SNamedDocument> NameUntitledDocuments();
    // The tab menu's commands on the tab's document and window (MainFrameTabs.cpp).
    void RunTabCommand(UINT nID, CQuilvernDoc* pDoc, CFrameWnd* pFrame);
    // Close All But This: the other windows close, the ticked documents saved first.
    void CloseAllButThis(CQuilvernDoc* pDoc, CFrameWnd* pFrame);
    // Close All (keepActive FALSE) and Close Others (TRUE).
    void CloseDocuments(BOOL keepActive);
    // Saves a modified document before it closes, naming an untitled one in untitledFolder
    // (when not empty) first; FALSE, the document as it was, when the save failed.
    BOOL SaveBeforeClose(CQuilvernDoc* doc, const CString& untitledFolder);
    // "AutoSaveUntitledFilesFolder" when "AutoSaveUntitledFiles" is set and it is a folder.
    CString GetUntitledSaveFolder();
    // Open and Open in Hexadecimal Editor.
    void OpenChosenFiles(BOOL binary);
    // The Address box's text opened as text or binary.
    void OpenAddress(BOOL binary);
    // One step of the Ctrl+Tab order (+1 next, -1 previous).
    void StepWindowOrder(int step);

    // In the order they are made; each is destroyed in the reverse order.
    CMyTrayIcon m_trayIcon;
    CMyTrayIcon m_updateTrayIcon;
    CPPToolTip m_balloonTip;
    // The background check's job, detached (its worker cancelled) when replaced or gone.
    struct SUpdateCheckHolder
    {
        UpdateJobPtr job;
        void Reset(UpdateJobPtr next);
        ~SUpdateCheckHolder() { Reset(nullptr); }
    } m_updateCheck;
    SVersionFile m_updateFile; // the version the balloon announced
    CString m_strLastBalloonLink;
    int m_nLastBalloonResult = -2;
    POINT m_lastBalloonPoint{};
    CStatusBarEx m_wndStatusBar;
    // The panes' windows and the docking frames that wrap them.
    CFramePanes m_panes{*this};
    CXTPDockingPaneManager m_paneManager;
    CXTPTabClientWnd m_wndTabClient;
    CPaneFileBrowser m_paneFileBrowser{*this};
    CFileBrowserSeam* m_pFileBrowser = nullptr;
    CFrameSession m_session{*this};
    CFrameShutdown m_shutdown;
    CFrameTools m_tools{*this};
    CFrameTimers m_timers{*this};
    // The running instance's main frame found by the initiate broadcast (client side).
    HWND m_hWndDdeServer = nullptr;
    BOOL m_bDdeInitiating = FALSE;
    // Open commands that arrived while a modal dialog disabled the frame.
    std::vector<CString> m_pendingDdeCommands;
};
