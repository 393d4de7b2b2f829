// CXTPMenuHost: what a window that shows the kit's native menus does with their messages.
// The frame (its menu bar) and the window that tracks a popup bar pass every message here
// first:
//   WM_INITMENUPOPUP   a kit menu opens: its bar runs the controls' dynamic sizes, the
//                      update handlers of the command target, and rebuilds its items;
//   WM_MENUSELECT      the highlighted control's description goes to the status bar; the
//                      closing of the menus puts "Ready" back;
//   WM_MEASUREITEM / WM_DRAWITEM  the icons of the items (the only part the kit draws);
//   WM_COMMAND         an item id of a kit menu runs its control.
// Items of the kit's menus carry ids from a range of their own (KitRes.h), so that items
// with the same command (placeholder items) stay apart; the choice runs the control, which
// sends its own command. User-interface thread only.
#pragma once

#include "framework/base/String.h"

class CCmdTarget;
class CFrameWnd;
class CXTPCommandBar;
class CXTPControl;

class CXTPMenuHost
{
public:
    // Who the menus of a window report to.
    struct Target
    {
        CCmdTarget* pCmdTarget = nullptr; // update handlers (CCmdUI) and nothing else
        BOOL bAutoMenuEnable = FALSE;      // commands without a handler are disabled
        CFrameWnd* pStatusFrame = nullptr; // shows descriptions and "Ready"
    };

    // TRUE when the message was a kit menu's and is handled (*pResult is its answer).
    static BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult, const Target& target);

    // --- the kit's menus and their items
    static void RegisterMenu(HMENU hMenu, CXTPCommandBar* pBar);
    static void UnregisterMenu(HMENU hMenu);
    static CXTPCommandBar* BarFromMenu(HMENU hMenu);
    // An item id for the control (0 when the range is used up).
    static UINT AllocItemId(UINT nSerial);
    static void FreeItemId(UINT nItemId);
    // The control of an item id, or null.
    static CXTPControl* ControlFromItemId(UINT nItemId);
    // The item data that marks an item of a kit menu, and the control it names.
    static ULONG_PTR MakeItemData(UINT nSerial);
    static BOOL IsKitItemData(ULONG_PTR data);
    static CXTPControl* ControlFromItemData(ULONG_PTR data);

    // The status text of a control: its description, else the prompt part of its string.
    static CString GetStatusText(CXTPControl* pControl);
};
