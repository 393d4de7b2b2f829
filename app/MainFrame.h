// CMainFrame: the program's single MDI main window, on the toolkit's MDI frame. Its creation
// makes the tray icon (hidden unless "ShowTrayIcon"), the status bar, the command bars (the
// menu bar from menu 128 and six toolbars), the document tabs over the MDI client and the
// docking-pane manager with the sixteen docking panes and their windows, and applies the
// looks the settings choose and the saved layout; the documents' menus 129 and 130 show in
// the menu bar while their windows are active. It holds what the documents and the
// application read across the program: the syntax definitions, the closing and
// exit-requested flags, the tab-menu document, the auto-save timer counter, the file
// browser seam and the lookups of the active child's document and views. It also answers
// the probe (Probe.h).
//
// The frame's work is split by concern: MainFrame.cpp (members, routing, lookups, probe),
// MainFrameCreate.cpp (WM_CREATE and the bars), MainFrameLayout.cpp (the saved layout and
// the looks), MainFrameCommands.cpp (update handlers and keyboard routing),
// MainFrameTimers.cpp (the file-change check and auto-save), MainFrameTools.cpp (the
// external tools' commands, shortcuts and process polls), MainFrameShutdown.cpp (closing
// the program and the end of a Windows session),
// MainFramePanes.cpp (the docking panes and their windows), MainFramePaneFrames.cpp (the
// docking frames that wrap pane windows under their toolbars), MainFrameViewCommands.cpp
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
#include "app/FrameThemes.h"
#include "app/MyTrayIcon.h"
#include "app/PaneFileBrowser.h"
#include "app/PaneFrameRef.h"
#include "app/PanePlaceholder.h"
#include "search/FindInFilesView.h"
#include "search/FindView.h"
#include "search/SearchResultView.h"
#include "app/StatusBarEx.h"
#include "editor/syntax/SyntaxList.h"
#include "kit/DockingPaneManager.h"
#include "kit/FrameWndBase.h"
#include "kit/TabClientWnd.h"
#include "framework/base/Handle.h"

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

class CMainFrame : public CXTPMDIFrameWnd
{
    DECLARE_DYNCREATE(CMainFrame)
    DECLARE_MESSAGE_MAP()
public:
    CMainFrame();
    ~CMainFrame() override;

    // --- timers (MainFrameTimers.cpp)
    // The auto-save timer id of a new document: the lowest from 6 up that no open document
    // holds (never 1000 nor a tool's id); its timer runs when "AutoSaveFiles" (binary:
    // "AutoSaveBinaryFiles") gives minutes.
    UINT AddAutoSaveTimer(BOOL binary);
    void KillAutoSaveTimer(UINT id);
    // Every document's auto-save timer follows the periods of the settings as they are now.
    void ResetAutoSaveTimers();
    // Compares every text document that has a file with it and offers to reload the ones
    // another program changed (timer 0).
    void CheckFileChanges();
    // Saves the document that holds the auto-save timer id, when that is safe.
    void AutoSave(UINT id);

    // --- external tools (MainFrameTools.cpp)
    // The shortcuts of the tools that apply to the active document.
    void LoadToolsAccelerators();
    HACCEL GetToolsAccelerators() const { return m_toolsAccelerators.Get(); }
    // The document path a running tool reloads when it ends, by tool number.
    std::map<UINT, CString> m_mapToolDocs;

    // --- shutdown (MainFrameShutdown.cpp)
    // The "Documents not saved" dialog, then the ticked documents and projects are saved.
    // FALSE when the user cancelled or, with stopOnFailure, a save failed.
    BOOL SaveModifiedDocuments(BOOL documents, BOOL projects, BOOL stopOnFailure);
    // The command bars, the shortcuts, the docking layout, the window placement and the
    // frame's own settings.
    void SaveLayout();
    // Every modified document's crash-recovery copy.
    void WriteRecoveryCopies();

    // --- the open-files session (MainFrameSession.cpp)
    // Rewrites "LastFiles": every document with a path (a URL without its password), where
    // its first view is, and the active one; only the deletion when "OpenFilesOnInit" is 0.
    void SaveSession();
    // The message that carries out the open commands kept while the frame was disabled.
    static UINT GetDdePendingMessage();

    // The active MDI child's editor document, hexadecimal view, text view and view of any
    // class; nullptr when nothing fits.
    CQuilvernDoc* GetActiveEditorDoc();
    CHexEditView* GetActiveHexView();
    CTextEditView* GetActiveTextView();
    CView* GetActiveChildView();

    // The file browser: the File Browser pane's, unless another one was plugged in.
    CFileBrowserSeam& GetFileBrowser() { return m_pFileBrowser ? *m_pFileBrowser : m_paneFileBrowser; }
    // Another browser (not owned; nullptr gives the pane's back).
    void SetFileBrowser(CFileBrowserSeam* browser) { m_pFileBrowser = browser; }

    // --- docking panes (MainFramePanes.cpp)
    // Shows and activates the pane of the id (its window is made on its first show); an id
    // without a pane does nothing. The View commands 33062 to 33077.
    void OnShowPane(UINT nID);
    // The find-results pane 0 ("Find Results 1") or 1.
    CSearchResultView& GetFindResults(int index) { return m_wndFindResults[index ? 1 : 0]; }
    CFindView& GetFindView() { return m_wndFind; }
    CFindInFilesView& GetFindInFilesView() { return m_wndFindInFiles; }
    // The window of the pane of the id (made or not yet); nullptr outside 33062 to 33077.
    CWnd* GetPaneWindow(UINT nID);
    // The docking frame that wraps the pane's window now; nullptr when there is none.
    CDockingFrame* GetPaneFrame(PaneFrameSlot slot);

    // --- window, tab and tray commands (MainFrameWindowCommands.cpp, MainFrameTabs.cpp,
    // MainFrameTray.cpp)
    // The text on the clipboard as CF_TEXT (the ANSI code page, "?" for what it lacks) and
    // CF_UNICODETEXT; FALSE, the clipboard unchanged, when it cannot be opened.
    BOOL CopyTextToClipboard(const CString& text);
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
    // Applies the saved command-bar options and state, the always-on-top state and whether
    // the status bar shows. Also after an import of settings.
    void LoadLayout();
    // Docks the bar in its neighbour's row, right of the neighbour.
    void DockRightOf(CXTPToolBar* pBar, CXTPToolBar* pNeighbour);
    // The look of the document tabs (kind 0 to 5 as "TabTheme", value "DisableLunaColors").
    void ApplyTabTheme(int nKind, int nValue);
    // The user's keyboard shortcuts ("Accelerators") replace the built-in table when there
    // are any (start-up, once the frame exists).
    void LoadUserShortcuts();
    // Insert without modifiers runs the hexadecimal editor's insert mode (start-up).
    void AddInsertModeKey();

    // Shows the window at the placement the last close saved ("Settings", "Window
    // Position"), with the start-up show command unless that is SW_SHOWNORMAL or
    // SW_SHOWDEFAULT (then the placement's, so a maximised window comes back so); a minimised
    // start goes to the tray when the tray icon shows and "HideOnMinimize" is set. TRUE.
    BOOL ShowWithSavedPlacement(int nCmdShow);

    // A document window became active: the tips of the encoding and line-end panes go for a
    // hexadecimal view and come back for any other.
    void OnChildFrameActivated(CFrameWnd* pFrame);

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

    CStatusBarEx& GetStatusBar() { return m_wndStatusBar; }
    CMyTrayIcon& GetTrayIcon() { return m_trayIcon; }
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
    void AddPanesToProbe(CProbeReport& report);
    // What has the keyboard focus, as the probe's "frame" line names it: "view" (the active
    // document's view), "findbox" (the Search bar's box), "pane:<id>" (a docking pane's
    // window), "other" or "none".
    CString DescribeFocus();

    // Where the command bars keep their state; empty (the default) is "CommandBars" in the
    // per-user state folder. Set before the frame is created.
    CString m_strCommandBarsFile;

    CSyntaxList m_syntaxList;
    // Raised while the program closes documents itself: closing the last one then opens no
    // new untitled one.
    BOOL m_bClosing = FALSE;
    BOOL m_bExitRequested = FALSE;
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
    // page. It joins the message map with the options sheet; until then the command is
    // listed as not built.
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
    void OnAddressGo();
    void OnAddressGoHex();
    void OnNextWindow();
    void OnPrevWindow();
    void OnFindInFiles();
    void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    void OnClearFindHistory();
    void OnClearSearchBarHistory();
    void OnClearFindInFilesHistory();
    // Customize... (XTP_ID_CUSTOMIZE) joins the message map with the customise sheet of the
    // options; until then the command is listed as not built.
    void OnCustomize();
    void OnHomePage();
    // WM_BALLOON_LINK: wParam the link's name; "install" and "close" act, the rest is ignored.
    LRESULT OnBalloonLink(WPARAM wParam, LPARAM lParam);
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
    // The pane windows made with the frame, then the sixteen panes in their groups.
    void CreateDockingPanes();
    BOOL CreatePaneWindow(UINT nID);
    // Gives a pane that shows without a window its window, wrapped with its toolbar when it
    // has one.
    void ProvidePaneWindow(CXTPDockingPane* pPane);
    // After a saved layout replaced the panes: the docking frames no pane shows any more are
    // destroyed, their windows kept.
    void DropUnattachedPaneFrames();
    // Destroys a docking frame of a pane window, the window itself taken out of it first.
    void DestroyPaneFrame(CDockingFrame* pFrame);
    // Places the frame topmost or not, as m_nAlwaysOnTop says (neither moved nor sized).
    void ApplyAlwaysOnTop();
    // The state file of the command bars.
    CString GetCommandBarsFile() const;
    // Operations of other panes that the close waits for: an FTP transfer, a find in files.
    BOOL IsFtpTransferRunning() { return FALSE; }
    void StopFtpTransfer() {}
    BOOL IsFindInFilesRunning() { return m_wndFindInFiles.IsBusy(); }
    void CancelFindInFiles() { m_wndFindInFiles.Cancel(); }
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
    // The timer procedure of the tools' process polls (ids ID_EXTERNAL_TOOL_FIRST + n).
    static void CALLBACK ToolProcessPollProc(HWND hWnd, UINT message, UINT_PTR id, DWORD time) noexcept;
    void PollToolProcess(UINT tool);

    // In the order they are made; each is destroyed in the reverse order.
    CMyTrayIcon m_trayIcon;
    CStatusBarEx m_wndStatusBar;
    // The panes' windows. Each is a placeholder until its own class is part of the program.
    CPanePlaceholder m_wndFileBrowser;
    CPanePlaceholder m_wndFtpBrowser;
    CPanePlaceholder m_wndProjects;
    CPanePlaceholder m_wndFavorites;
    CPanePlaceholder m_wndRecentFiles;
    CFindView m_wndFind;
    CFindInFilesView m_wndFindInFiles;
    CSearchResultView m_wndFindResults[2]{CSearchResultView(0), CSearchResultView(1)};
    CPanePlaceholder m_wndAsciiTable;
    CPanePlaceholder m_wndClipboards;
    CPanePlaceholder m_wndTemplates;
    CPanePlaceholder m_wndOutput[2];
    CPanePlaceholder m_wndConsole[2];
    // The docking frames that wrap list and tree panes under their toolbars, by slot.
    CPaneFrameRef m_paneFrames[static_cast<int>(PaneFrameSlot::Count)];
    CXTPDockingPaneManager m_paneManager;
    CXTPTabClientWnd m_wndTabClient;
    CPaneFileBrowser m_paneFileBrowser{*this};
    CFileBrowserSeam* m_pFileBrowser = nullptr;
    CAccelTableHandle m_toolsAccelerators;
    // This instance answered WM_QUERYENDSESSION with TRUE: the session may end.
    BOOL m_bEndSessionAgreed = FALSE;
    // The running instance's main frame found by the initiate broadcast (client side).
    HWND m_hWndDdeServer = nullptr;
    BOOL m_bDdeInitiating = FALSE;
    // Open commands that arrived while a modal dialog disabled the frame.
    std::vector<CString> m_pendingDdeCommands;
};
