// CFindOptionsDlg: the "Options" group of the Find and Replace pane: match case, whole word,
// regular expressions, the results list that receives Find All and Replace All, and how
// their matches are marked. Read at the start of every request; nothing is stored in the
// profile. Clicking a mark option re-marks the chosen list's matches at once.
//
// A member of CFindView, made as a child of its task panel. User-interface thread only.
#pragma once

#include "controls/TaskPanelDlg.h"

class CFindOptionsDlg : public CTaskPanelDlg
{
    DECLARE_DYNAMIC(CFindOptionsDlg)
    DECLARE_MESSAGE_MAP()
public:
    explicit CFindOptionsDlg(CWnd* pParent = nullptr);

    // SearchFlag bits of the ticked boxes (never SearchBackward).
    DWORD GetSearchFlags() const;
    int GetResultList() const;
    BOOL IsMarkMatches() const;
    BOOL IsMarkFullLine() const;
    BOOL IsChecked(UINT nID) const;

    BOOL OnInitDialog() override;

protected:
    void OnMarkClicked();
};
