// CFindDialog: the find dialog of the Find and Replace pane (dialog 210): the find and replace
// boxes with their histories and expression menus, and the buttons Find, Find Next, Find
// Previous, Find All, Replace and Replace All. Every operation first exchanges the dialog's
// data into a request (the find text must not be empty; the texts go into the histories and
// the find text into the toolbar's find box) together with the options and the scope of its
// neighbours, then hands the request to its CFindSearch. UpdateControls keeps the buttons
// and the scope in step with the active document; the active text view calls it at idle time.
//
// A member of CFindView, made as a child of its task panel after the options and scope
// dialogs. The histories are read at creation and written at destruction (section "Find").
// User-interface thread only; messages to the user go through CFindHost.
#pragma once

#include "search/FindSearch.h"

#include "controls/HistoryCombo.h"
#include "controls/TaskPanelDlg.h"
#include "controls/XButton.h"
#include "core/LocControls.h"

class CFindOptionsDlg;

class CFindDialog : public CTaskPanelDlg
{
    DECLARE_DYNAMIC(CFindDialog)
    DECLARE_MESSAGE_MAP()
public:
    explicit CFindDialog(CWnd* pParent = nullptr);
    ~CFindDialog() override;

    // The neighbours read for every request (before the window is made).
    void SetNeighbours(CFindOptionsDlg* pOptions, CTaskPanelDlg* pScope);

    // --- the operations, each after the data exchange (FALSE when it fails)
    BOOL FindFirst(BOOL interactive, CPoint& start, CDocument*& doc, CPoint& end);
    BOOL FindNext(BOOL interactive, CPoint* pos, CDocument*& doc, CPoint& end, FindDirection direction);
    // Find Next (Backward: Find Previous) from the active view's selection, interactive.
    BOOL FindNext(FindDirection direction);
    BOOL FindAll();
    void OnFindPrevious();
    BOOL ReplaceCurrent();
    BOOL ReplaceAll();

    // Reads the controls into a request; FALSE (nothing else done) for an empty find text.
    BOOL ExchangeRequest();

    void UpdateControls();

    // --- what the text views reach through their host
    CString GetFindText() const;
    void SetFindText(const CString& text);
    void AddFindHistory(const CString& text);
    void FocusFindText();
    void SetScope(SearchScope scope);
    SearchScope GetScope() const;
    CFindSearch& GetSearch() { return m_search; }

    // The expression menus: appends the piece of command nCommand (an item of pMenu) to the
    // find box (nButton IDC_FIND_TEXT_MENU) or the replace box (IDC_FIND_REPLACE_MENU).
    void InsertExpression(UINT nButton, UINT nCommand, CMenu* pMenu);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnDestroy() override;
    // Shows the popup at the point and answers the chosen command (0 for none).
    virtual UINT TrackExpressionMenu(CMenu* pPopup, CPoint point);

    void OnFindButton();
    void OnFindNextButton();
    void OnFindPreviousButton();
    void OnFindAllButton();
    void OnReplaceButton();
    void OnReplaceAllButton();
    void OnFindMenuButton();
    void OnReplaceMenuButton();
    void OnFindTextSelChange();

private:
    void ShowExpressionMenu(UINT nButton);
    // The labels of the find and replace boxes: "Find (bytes):" and "Replace With (bytes):"
    // while the box lists byte values that the target reads as bytes, else the plain ones.
    void ShowHowTextsRead(bool readsByteValues);
    BOOL IsChecked(CWnd* pDialog, UINT nID) const;

    CFindSearch m_search;
    CFindOptionsDlg* m_pOptions = nullptr;
    CTaskPanelDlg* m_pScope = nullptr;
    CHistoryCombo m_findCombo;
    CHistoryCombo m_replaceCombo;
    CXButton m_buttons[8];
    CLocToolTipCtrl m_tooltip;
    HACCEL m_hAccel = nullptr;
    BOOL m_bInitialized = FALSE;
};
