// CXTPCustomizeSheet: the sheet behind "Customize...": the toolbars and commands pages of
// the kit (made here), then whatever pages the owner adds (the kit's keyboard and options
// pages, pages of its own). The OK button is hidden and Cancel reads "Close": every change
// applies at once to the command bars, so closing keeps it.
//
// While the sheet shows, the bars are in customise mode: the frame stays enabled so that
// buttons can be dragged between its toolbars and commands dropped on them, but its other
// windows (documents, panes, status bar) are disabled, it runs no command and it leaves the
// activation with the sheet (see CXTPCommandBars::SetCustomizeMode). Customise mode ends with
// the sheet's modal loop, before the frame gets the activation back: the windows get their
// state back.
// Owned by the caller, for one modal run. User-interface thread only.
#pragma once

#include "kit/CustomizeCommandsPage.h"
#include "kit/CustomizeToolbarsPage.h"

#include "core/LocDialogs.h"

#include <vector>

class CXTPCommandBars;

class CXTPCustomizeSheet : public CLocPropertySheet
{
    DECLARE_DYNAMIC(CXTPCustomizeSheet)
public:
    explicit CXTPCustomizeSheet(CXTPCommandBars* pCommandBars, CWnd* pParentWnd = nullptr);

    CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }
    CXTPCustomizeToolbarsPage* GetToolbarsPage() { return &m_pageToolbars; }
    CXTPCustomizeCommandsPage* GetCommandsPage() { return &m_pageCommands; }

    BOOL OnInitDialog() override;
    BOOL ContinueModal() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void BeginCustomizing();
    void EndCustomizing();

    CXTPCommandBars* m_pCommandBars;
    CXTPCustomizeToolbarsPage m_pageToolbars;
    CXTPCustomizeCommandsPage m_pageCommands;
    std::vector<HWND> m_disabledWindows; // the frame's windows this sheet disabled
    BOOL m_bCustomizing = FALSE;
};

// The sheet a page belongs to, or null.
CXTPCustomizeSheet* XTPCustomizeSheetOf(const CPropertyPage* pPage);
