// CFindInFilesView: the window of the "Find and Replace in Files" docking pane (33068): a
// task panel that stacks the find-in-files dialog (a group without caption), its options
// ("Options", open or folded as "FindInFiles"/"OptionsExpanded" says, default open) and the
// progress pane (a group without caption, folded except during a run).
//
// A member of the main frame; its window is made the first time the pane shows and
// destroyed with the frame. It owns its three dialogs. User-interface thread only; nothing
// throws.
#pragma once

#include "search/FindInFilesDialog.h"
#include "search/FindInFilesOptionsDlg.h"
#include "search/ProgressPane.h"

#include "kit/TaskPanel.h"

class CFindInFilesView : public CXTPTaskPanel
{
    DECLARE_DYNAMIC(CFindInFilesView)
    DECLARE_MESSAGE_MAP()
public:
    CFindInFilesView();
    ~CFindInFilesView() override;

    // A child of pParent with an empty rectangle and control id nID.
    [[nodiscard]] BOOL Create(CWnd* pParent, UINT nID, DWORD dwStyle);

    CFindInFilesDialog& GetDialog() { return m_dialog; }
    CFindInFilesOptionsDlg& GetOptionsDialog() { return m_optionsDialog; }
    CProgressPane& GetProgressPane() { return m_progressPane; }
    // What the main frame asks while it closes or saves its layout (any time, window or not).
    BOOL IsBusy() const { return m_dialog.IsBusy(); }
    void Cancel() { m_progressPane.OnCancel(); }
    void SaveSettings() { m_dialog.SaveSettings(); }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // The find text, as the Find in Files command leaves it.
    BOOL FocusEntryControl() override;
    void OnDestroy() override;
    LRESULT OnLocalizeSelf(WPARAM, LPARAM);

private:
    CXTPTaskPanelGroup* Host(CTaskPanelDlg& dialog, UINT nGroup, UINT nCaption);

    CFindInFilesDialog m_dialog;
    CFindInFilesOptionsDlg m_optionsDialog;
    CProgressPane m_progressPane;
};
