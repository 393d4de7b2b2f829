// CXTPPopupBar: a menu of the kit: the drop-down of a menu-bar entry or of a popup control,
// or a context menu shown at a point. It is shown as a native popup menu built from its
// controls each time it opens (placeholders expand, update handlers of the owner run,
// shortcuts and icons are added).
//
// TrackPopupMenu shows a bar for an owner window and returns when it closes:
//   with TPM_RETURNCMD the chosen control's command id is returned (0 for none) and nothing
//   is sent; otherwise the chosen control is carried out (its command reaches the owner as
//   WM_COMMAND before TrackPopupMenu returns) and the result is TRUE once the menu was
//   shown. Disabled items cannot be chosen. Update handlers are the owner's (a frame's route
//   or a dialog's own map); handler-less commands are disabled only for a frame whose
//   m_bAutoMenuEnable is set.
// Before it shows, a bar closes the popup the kit is tracking and releases the mouse
// capture, unless it is a context menu (SetContextMenu), which skips both.
// Reference counted as every bar: the caller of CreatePopupBar owns one reference.
// User-interface thread only.
#pragma once

#include "kit/CommandBar.h"

class CXTPPopupBar : public CXTPCommandBar
{
    DECLARE_DYNCREATE(CXTPPopupBar)
public:
    CXTPPopupBar();
    ~CXTPPopupBar() override;

    // A new popup bar, made as the command bars' site asks (WM_CREATE_COMMAND_BAR) when
    // there are command bars; one reference to the caller.
    static CXTPPopupBar* CreatePopupBar(CXTPCommandBars* pCommandBars);

    // Shows pBar at (x, y) for pWnd (commands to pWndOwner when given); see the top.
    static UINT TrackPopupMenu(CXTPPopupBar* pBar, UINT nFlags, int x, int y, CWnd* pWnd,
                               LPCRECT rcExclude = nullptr, CWnd* pWndOwner = nullptr);
    // Shows the bar (a native menu; bars of their own kind may draw themselves instead).
    virtual UINT Popup(UINT nFlags, int x, int y, CWnd* pOwner, LPCRECT rcExclude = nullptr);

    BOOL IsContextMenu() const { return m_bContextMenu; }
    void SetContextMenu(BOOL bContextMenu) { m_bContextMenu = bContextMenu; }
    // The bar the kit is showing now, or null.
    static CXTPPopupBar* GetTrackingBar();
    // Off closes the bar when it is shown.
    BOOL SetTrackingMode(BOOL bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
    // Makes the control of the id the bold default item (by position when bByPos).
    void SetDefaultItem(UINT nItem, BOOL bByPos = FALSE);

protected:
    BOOL m_bContextMenu = FALSE;
};
