// CXTPMenuBar: the menu bar of a frame, shown as the frame's native menu built from the
// bar's controls (popup controls whose bars drop down). The native menu keeps the system's
// keyboard handling: Alt or F10 selects the bar, Alt+letter opens an entry by its mnemonic,
// arrows, letters and Enter work inside, Esc closes a level and the focus stays where it
// was; underlines follow the system's keyboard cues.
//
// An MDI frame shows one menu bar per menu (the frame's own and one for each document
// template's menu, made when that menu is first shown; see CXTPCommandBars::SwitchMenu).
// The bar's flags xtpFlagHideMinimizeBox | xtpFlagHideMaximizeBox leave only the Close
// button of a maximised MDI child in the bar. User-interface thread only.
#pragma once

#include "kit/CommandBar.h"

class CXTPMenuBar : public CXTPCommandBar
{
    DECLARE_DYNCREATE(CXTPMenuBar)
public:
    CXTPMenuBar();

    // Fills the bar from the menu (its built-in texts, then the current language's) and
    // builds the native menu. FALSE when the menu cannot be loaded.
    BOOL LoadMenuBar(UINT nIDMenu);
    BOOL LoadMenuBar(HMENU hMenu);
    // The menu the bar was made from (a document template's shared menu), else null.
    HMENU GetSourceMenu() const { return m_hSourceMenu; }
    void SetSourceMenu(HMENU hMenu) { m_hSourceMenu = hMenu; }
    // Names the menu the bar was made from by the commands it holds, so the same menu has
    // the same key in every run and every language (the key of the user's changes in the
    // state file).
    DWORD GetLayoutKey() const { return m_dwLayoutKey; }
    // Gives the bar the entries of the menu it was made from again.
    void Reset();

    BOOL IsVisible() const override { return TRUE; }
    void SetVisible(BOOL) override {}
    void OnControlChanged(CXTPControl* pControl, BOOL bLayout) override;
    void OnControlsChanged() override;
    void RecalcLayout() override;

    // Redraws the frame's menu bar when it shows this bar.
    void RefreshFrameMenu();

private:
    HMENU m_hSourceMenu = nullptr;
    UINT m_nIDMenu = 0; // the resource the bar was made from, when it was
    DWORD m_dwLayoutKey = 0;
};
