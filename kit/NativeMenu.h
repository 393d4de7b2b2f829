// CNativeMenu: the native menu of one command bar, owned by that bar. Made on first use and
// registered with the menu host for the bar; Reset (and the destructor) unregisters and
// destroys it. Submenus still in it belong to other bars or to the system: they are taken
// out first, so that destroying this menu never destroys theirs.
// User-interface thread only.
#pragma once

#include "framework/base/Handle.h"

class CXTPCommandBar;

class CNativeMenu
{
public:
    CNativeMenu() = default;
    ~CNativeMenu() { Reset(); }
    CNativeMenu(const CNativeMenu&) = delete;
    CNativeMenu& operator=(const CNativeMenu&) = delete;

    HMENU Get() const { return m_menu.Get(); }
    // The menu, made (a menu bar's, else a popup's) and registered for pBar when there is
    // none yet; null when Windows cannot make one.
    HMENU Create(bool bMenuBar, CXTPCommandBar* pBar);
    void Reset() noexcept;

private:
    CMenuHandle m_menu;
};
