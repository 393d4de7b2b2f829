// The toolkit's test shell: an MDI program on the kit with the test MDI shell's document and
// view. Its frame has a menu bar, four toolbars (Standard with a split button and a
// drop-down button, Search with an editable combo box, Format with a list combo box,
// Extras hidden at first with a placeholder), and a status bar. Handlers of the view, the
// document, the frame and the application write what reached them to the shell's event
// log, which the tests read back. The kit's tests and the shell program share these
// classes. User-interface thread only.
#pragma once

#include "ShellParts.h"

#include "core/LocWinApp.h"
#include "kit/ControlButton.h"
#include "kit/ControlComboBox.h"
#include "kit/FrameWndBase.h"
#include "kit/KitMessages.h"
#include "kit/StatusBar.h"
#include "kit/ToolBar.h"

#include <vector>

// --- the event log: every line in memory, and appended to a file when one is named.
namespace kitshell
{
void SetLogFile(LPCWSTR path);
void Log(LPCWSTR line);
std::vector<CString>& Events();
}

class CKitShellDoc : public CShellTextDoc
{
    DECLARE_DYNCREATE(CKitShellDoc)
    DECLARE_MESSAGE_MAP()
public:
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;

protected:
    void OnCopy();
};

class CKitShellView : public CShellTextView
{
    DECLARE_DYNCREATE(CKitShellView)
    DECLARE_MESSAGE_MAP()
public:
    BOOL m_bBold = FALSE;
    BOOL m_bWrap = FALSE;

protected:
    void OnCut();
    void OnBold();
    void OnUpdateBold(CCmdUI* pCmdUI);
    void OnUpdatePaste(CCmdUI* pCmdUI);
    void OnWrap();
    void OnUpdateWrap(CCmdUI* pCmdUI);
    void OnUpdatePosition(CCmdUI* pCmdUI);
    void OnFindExecute(NMHDR* pNMHDR, LRESULT* pResult);
};

// The placeholder of the open documents: hidden, it puts one item per document after itself
// each time its bar is laid out; in customise mode it shows itself instead.
class CKitShellDocList : public CXTPControlButton
{
    DECLARE_DYNCREATE(CKitShellDocList)
public:
    void OnCalcDynamicSize(DWORD dwMode) override;
    // How often the list was rebuilt (tests).
    int m_nRebuilds = 0;
};

class CKitShellFrame : public CXTPMDIFrameWnd
{
    DECLARE_DYNCREATE(CKitShellFrame)
    DECLARE_MESSAGE_MAP()
public:
    CKitShellFrame();

    // The customisation file of the command bars (before LoadFrame).
    CString m_strStateFile;
    // The profile sections of the options and the shortcuts.
    static const wchar_t kBarsSection[];
    static const wchar_t kOptionsSection[];

    CXTPStatusBar m_wndStatusBar;
    CXTPControlComboBox* m_pFindCombo = nullptr;
    CXTPToolBar* GetBar(UINT nBarId) const;

    // Applies the saved options and bars (while the frame is created).
    void LoadLayout();
    // Applies the user's shortcuts and the Insert rule (once the frame exists).
    void LoadShortcuts();
    // Writes them back.
    void SaveLayout();
    // Docks the bar right of its neighbour, as the program's main frame does.
    void DockRightOf(CXTPToolBar* pBar, CXTPToolBar* pNeighbour);

    // What the kit asked while the bars were made (tests).
    std::vector<XTP_COMMANDBARS_CREATECONTROL> m_createControlRequests;
    int m_nCreateBarRequests = 0;

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnClose() override;
    LRESULT OnCreateControl(WPARAM wParam, LPARAM lParam);
    LRESULT OnCreateCommandBar(WPARAM wParam, LPARAM lParam);
    void OnFindNext();
    void OnFindExecute(NMHDR* pNMHDR, LRESULT* pResult);
    void OnCustomize();
    void OnExtra();
    void OnBookmark(UINT nID);
    void OnStatusBarToggle();
    void OnUpdateStatusBar(CCmdUI* pCmdUI);
    void OnStatusClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnInsertMode();
    void OnAppExit();
};

// The application: the shell's application commands.
class CKitShellApp : public CLocWinApp
{
    DECLARE_MESSAGE_MAP()
public:
    CKitShellApp() = default;

protected:
    void OnNewSplit();
    void OnNew();
    void OnAbout();
};

// Adds the shell's text template to the application (owned by it).
CMultiDocTemplate* KitShellAddTemplate(CWinApp& app);
// Makes the shell's frame (or pFrame, a frame of a class derived from it, made with new) with
// its state file and makes it the main window; null on failure (the frame deleted itself).
CKitShellFrame* KitShellCreateFrame(CWinApp& app, LPCWSTR stateFile, CKitShellFrame* pFrame = nullptr);
