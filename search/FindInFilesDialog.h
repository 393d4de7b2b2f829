// CFindInFilesDialog: the first group of the Find and Replace in Files pane (dialog 216): the
// find and replace boxes with their expression menus, the folder with its menu, the file
// types, and "&Find" and "&Replace", which start a run over the folder's files
// (CFindInFilesRun). During a run the progress pane shows what is listed and dispatches the
// program's messages at every check, so the program stays usable; a second run cannot start
// inside the first (the buttons are disabled and Enter and the commands do nothing).
//
// A member of CFindInFilesView, made as a child of its task panel after the options dialog
// and the progress pane, whose pointers it is given. Histories and options are read at
// creation (section "FindInFiles") and written at destruction and by SaveSettings.
// User-interface thread only; messages to the user go through CFindHost.
#pragma once

#include "search/FindInFilesRun.h"

#include "controls/HistoryCombo.h"
#include "controls/TaskPanelDlg.h"
#include "controls/XButton.h"

class CFindInFilesOptionsDlg;
class CMenu;
class CProgressPane;

class CFindInFilesDialog : public CTaskPanelDlg, private IFindInFilesMonitor
{
    DECLARE_DYNAMIC(CFindInFilesDialog)
    DECLARE_MESSAGE_MAP()
public:
    // How long a run goes between two looks at the message queue.
    static constexpr ULONGLONG kPumpIntervalMs = 20;

    explicit CFindInFilesDialog(CWnd* pParent = nullptr);
    ~CFindInFilesDialog() override;

    void SetNeighbours(CFindInFilesOptionsDlg* pOptions, CProgressPane* pProgress);

    // The runs ("&Find" and "&Replace"); nothing while a run is in progress or when the find
    // text is empty or the folder is no accessible folder.
    void FindInFiles();
    void ReplaceInFiles();
    // Set for the whole of a run.
    BOOL IsBusy() const { return m_bBusy; }

    // Reads the boxes and options into a request (the texts go into the histories).
    SFindInFilesRequest ExchangeData();
    void UpdateButtons();
    void SaveSettings();
    void SetFolder(const CString& folder);
    // The focus in the find text, all of it selected; FALSE before the dialog is made.
    BOOL FocusFindText();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnDestroy() override;
    // Shows the popup below the button and answers the chosen command (0 for none).
    virtual UINT TrackMenu(CMenu* pPopup, UINT nButton);
    // The folder picker; FALSE on Cancel.
    virtual BOOL BrowseForFolder(CString& folder);

    void OnFindButton();
    void OnReplaceButton();
    void OnTextChange();
    void OnFindSelChange();
    void OnReplaceSelChange();
    void OnFolderSelChange();
    void OnFolderMenuButton();
    void OnFindMenuButton();
    void OnReplaceMenuButton();
    void OnBrowseFolder();
    void OnBrowserFolder();
    void OnDocumentFolder();

private:
    void Run(FindInFilesMode mode);
    void TakeSelection(CHistoryCombo& box);
    void ShowExpressionMenu(UINT nButton);
    // IFindInFilesMonitor
    bool KeepGoing() override;
    void ShowFolder(const CString& path) override;

    CFindInFilesOptionsDlg* m_pOptions = nullptr;
    CProgressPane* m_pProgress = nullptr;
    CHistoryCombo m_findCombo;
    CHistoryCombo m_replaceCombo;
    CHistoryCombo m_folderCombo;
    CHistoryCombo m_typesCombo;
    CXButton m_buttons[5];
    BOOL m_bBusy = FALSE;
    BOOL m_bInitialized = FALSE;
    ULONGLONG m_lastPump = 0;
};
