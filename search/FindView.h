// CFindView: the window of the "Find and Replace" docking pane (33067): a task panel that
// stacks the find dialog (a group without caption), the options dialog ("Options") and the
// scope dialog ("Scope"). The two groups come back expanded or collapsed as they were (the
// profile values "Find"/"OptionsExpanded" and "ContextExpanded", default expanded).
//
// A member of the main frame; its window is made with the frame's panes and destroyed with
// it. It owns its three dialogs. User-interface thread only; nothing throws.
#pragma once

#include "search/FindDialog.h"
#include "search/FindOptionsDlg.h"

#include "kit/TaskPanel.h"

class CFindView : public CXTPTaskPanel
{
    DECLARE_DYNAMIC(CFindView)
    DECLARE_MESSAGE_MAP()
public:
    CFindView();
    ~CFindView() override;

    // A child of pParent with an empty rectangle and control id nID.
    [[nodiscard]] BOOL Create(CWnd* pParent, UINT nID, DWORD dwStyle);

    CFindDialog& GetFindDialog() { return m_findDialog; }
    CFindOptionsDlg& GetOptionsDialog() { return m_optionsDialog; }
    CTaskPanelDlg& GetScopeDialog() { return m_scopeDialog; }
    BOOL IsFindDialogCreated() const { return m_findDialog.m_hWnd != nullptr; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // The find text, as Ctrl+F leaves it.
    BOOL FocusEntryControl() override;
    void OnDestroy() override;
    LRESULT OnLocalizeSelf(WPARAM, LPARAM);

private:
    CXTPTaskPanelGroup* Host(CTaskPanelDlg& dialog, UINT nGroup, UINT nCaption);
    void SetCaptions();

    CFindDialog m_findDialog;
    CFindOptionsDlg m_optionsDialog;
    CTaskPanelDlg m_scopeDialog;
};
