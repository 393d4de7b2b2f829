// CPageAppearance: the "Appearance" page of the options sheet: the looks of the command
// bars, the document tabs, the docking panes and the program's push buttons, and whether the
// gradient looks use the system's colour scheme ("DisableLunaColors"). The lists show the
// stored numbers as indexes; the main frame maps them to the kits' themes. OK re-themes the
// program only when a stored look changed (through the options host), the sheet's own
// buttons when the buttons' look changed, and stores the five values.
// See OptionsPage.h for how pages read and write.
#pragma once

#include "options/OptionsPage.h"

class CPageAppearance : public COptionsPage
{
    DECLARE_DYNAMIC(CPageAppearance)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr int kPaneThemeCount = 8;

    CPageAppearance();

    void LoadSettings() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The page's command-bar, tab and pane looks and "DisableLunaColors" into the program.
    void ApplyThemes();
    // The page's button look on every kit button below root (root's whole tree).
    void ApplyButtonTheme(CWnd* root);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void UpdateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ReadValues();

    int m_nTheme = 2;
    int m_nTabTheme = 2;
    int m_nPaneTheme = 3;
    int m_nButtonTheme = 1;
    int m_bDisableLuna = TRUE;
};
