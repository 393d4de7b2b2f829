// CFindInFilesOptionsDlg: the "Options" group of the Find and Replace in Files pane: match
// case, whole word, regular expressions, subfolders, backups and the results list that
// receives the rows. Read at the start of every run; the find-in-files dialog loads and
// saves its ticks.
//
// A member of CFindInFilesView, made as a child of its task panel. User-interface thread only.
#pragma once

#include "controls/TaskPanelDlg.h"

class CFindInFilesOptionsDlg : public CTaskPanelDlg
{
    DECLARE_DYNAMIC(CFindInFilesOptionsDlg)
public:
    explicit CFindInFilesOptionsDlg(CWnd* pParent = nullptr);

    // SearchFlag bits of the ticked boxes (never SearchBackward).
    DWORD GetSearchFlags() const;
    int GetResultList() const;
    BOOL IsChecked(UINT nID) const;
    void SetChecked(UINT nID, BOOL checked);

    BOOL OnInitDialog() override;
};
