// CXTPContextMenu: the right-click menu of the tree panes, shown as a kit popup bar so it
// looks like the rest of the program's menus. TrackContextMenu turns a Windows popup menu
// into such a bar, shows it at the mouse pointer and sends the chosen command to the owner
// window as WM_COMMAND. At most one of these menus is open at a time: a second one closes
// the first before it shows (when asked for while the first is open, it shows as soon as
// the first has closed).
//
// Every context menu that exists is in one list shared by the program (GetLiveMenus); a
// context menu joins it when made and leaves it when destroyed. Copies the kit makes of a
// context menu are context menus too. Reference counted like every bar.
// User-interface thread only; the list is used without a lock.
#pragma once

#include "kit/PopupBar.h"

#include <functional>
#include <vector>

class CMenu;

class CXTPContextMenu : public CXTPPopupBar
{
    DECLARE_DYNCREATE(CXTPContextMenu)
public:
    CXTPContextMenu();
    ~CXTPContextMenu() override;

    // Told true just before the menu shows and false once it has closed (only while the
    // owner window still exists): the owner keeps what the menu acts on in between, also for
    // a menu that shows later. Never told anything for a menu that never shows.
    using CMenuScope = std::function<void(bool open)>;

    // 0 when the menu cannot be loaded into a bar (not a menu; nothing is shown), else the
    // kit's tracking result (non-zero once the menu was shown and closed). A menu asked for
    // while another context menu is open answers 0 and shows once that one has closed.
    static UINT TrackContextMenu(CMenu* pPopup, CWnd* pOwner, CMenuScope scope = nullptr);

    // The kit's copy of a bar: a new context menu with the source copied into it.
    CXTPCommandBar* Clone(BOOL bRecursive = FALSE) override;

    static const std::vector<CXTPContextMenu*>& GetLiveMenus();

private:
    // Shows a loaded bar at the point for the owner; one reference of the bar is used up.
    static UINT Show(CXTPContextMenu* pBar, HWND hWndOwner, CPoint point, const CMenuScope& scope);
};
