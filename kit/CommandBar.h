// CXTPCommandBar: the base of every command bar: the menu bar, the toolbars and the popup
// bars (menus). A bar holds its controls (CXTPControls) and shows them: toolbars as a
// native toolbar window, the menu bar and popup bars as native menus built from the
// controls each time they open.
//
// Commands of a bar go to its site: the owner set with SetOwner (a popup tracked for a
// window), else the bar's parent frame, else the command bars' frame, else the main window.
// Command updating asks the site's route (CCmdUI) for each visible control, except controls
// with xtpFlagManualUpdate.
//
// Ownership: bars are reference counted like controls (InternalAddRef/InternalRelease); a
// popup control holds one reference to its bar, CXTPCommandBars one to each of its bars.
// A bar with a window may also be deleted directly by its owner (docking frames do).
// User-interface thread only.
#pragma once

#include "kit/Control.h"
#include "kit/NativeMenu.h"

#include "framework/win/CmdUI.h"
#include "framework/win/Wnd.h"

#include <vector>

class CMenu;

class CXTPCommandBar : public CWnd
{
    DECLARE_DYNAMIC(CXTPCommandBar)
public:
    CXTPCommandBar();
    ~CXTPCommandBar() override;

    void InternalAddRef() { ++m_nRefCount; }
    void InternalRelease();

    XTPBarType GetType() const { return m_barType; }
    UINT GetBarID() const { return m_nBarID; }
    void SetBarID(UINT nID) { m_nBarID = nID; }
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(LPCTSTR lpszTitle);
    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD dwAdd, DWORD dwRemove = 0) { m_dwFlags = (m_dwFlags & ~dwRemove) | dwAdd; }

    CXTPControls* GetControls() const { return m_pControls; }
    int GetControlCount() const { return m_pControls->GetCount(); }
    CXTPControl* GetControl(int nIndex) const { return m_pControls->GetAt(nIndex); }

    CXTPCommandBars* GetCommandBars() const;
    void SetCommandBars(CXTPCommandBars* pCommandBars) { m_pCommandBars = pCommandBars; }
    // The popup control whose bar this is (null for toolbars and tracked popups).
    CXTPControl* GetParentControl() const { return m_pParentControl; }
    void SetParentControl(CXTPControl* pControl) { m_pParentControl = pControl; }
    // Where the bar's commands go (see the top of the file).
    CWnd* GetSite() const;
    void SetOwner(CWnd* pOwner) { m_pOwner = pOwner; }
    BOOL IsCustomizeMode() const;

    virtual BOOL IsVisible() const { return m_bVisible; }
    // A bar that opens as a submenu of a menu (a drawn drop-down is an item that opens it).
    virtual BOOL IsNativeSubmenu() const { return TRUE; }
    virtual void SetVisible(BOOL bVisible) { m_bVisible = bVisible; }

    // Fills the bar from a menu: popups become popup controls with bars of their own,
    // separators begin groups. The command bars' site is asked for each control
    // (WM_CREATE_BAR_CONTROL) and each popup bar (WM_CREATE_COMMAND_BAR). FALSE when pMenu
    // is no menu; the bar is left as it was.
    BOOL LoadMenu(CMenu* pMenu, BOOL bRemoveControls = TRUE);
    BOOL LoadMenu(HMENU hMenu, BOOL bRemoveControls = TRUE);

    // --- layout and updating
    // Runs OnCalcDynamicSize of the controls (last to first) and shows the result.
    virtual void RecalcLayout();
    // The bar lays itself out again when the thread is next idle.
    virtual void DelayLayout();
    BOOL IsLayoutPending() const { return m_bLayoutPending; }
    // Sets the state of the visible controls from the target's update handlers.
    virtual void OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
    // The control under a point of the bar's client area (toolbars), else null.
    virtual CXTPControl* HitTest(CPoint point) const { return nullptr; }
    // Re-texts the controls from the current language; TRUE.
    virtual BOOL Localize();

    // --- copies. Clone makes a bar of the same class with Copy applied (one reference to
    // the caller); Copy takes over the title, flags and (copies of) the controls.
    virtual CXTPCommandBar* Clone(BOOL bRecursive = FALSE);
    virtual void Copy(CXTPCommandBar* pCommandBar, BOOL bRecursive = FALSE);

    // --- tracking: a popup bar that is shown; toolbars keep a hot or pressed button.
    // Switching it off closes the popup.
    virtual BOOL SetTrackingMode(BOOL bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE);
    BOOL IsTrackingMode() const { return m_bTracking; }
    virtual void SetSelected(int nSelected, BOOL bKeyboard = FALSE) { m_nSelected = nSelected; }
    int GetSelected() const { return m_nSelected; }

    // --- told by the controls
    virtual void OnControlChanged(CXTPControl* pControl, BOOL bLayout);
    virtual void OnControlsChanged();

    // --- customising: the user changed the controls (saved with the state), the
    // resource the bar was loaded from (Reset goes back to it).
    BOOL IsCustomized() const { return m_bCustomized; }
    void SetCustomized(BOOL bCustomized) { m_bCustomized = bCustomized; }

    // --- the native menu of a bar shown as a menu (menu bar, popup bars)
    // The menu with the bar's items (made on first use, rebuilt by BuildNativeMenu).
    HMENU GetNativeMenu();
    // Puts the visible controls into the native menu: captions with their shortcuts, icons,
    // separators, submenus, enabled, ticked and default states.
    void BuildNativeMenu();
    // The control of an item of the native menu (by position), or null.
    CXTPControl* GetNativeItem(int nPos) const;
    // Runs the dynamic sizes, the update handlers of the target and rebuilds the menu: what
    // a menu does each time it opens. A submenu is offered only while one of its items is:
    // the items of the submenus are brought up to date too.
    void PrepareNativeMenu(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    // A control for nID made as the command bars' site asks (WM_CREATE_BAR_CONTROL), else
    // of type defaultType; popups of the kinds that drop down get the menu resource of the
    // same id. The caller adds it to a bar.
    CXTPControl* CreateControlForId(UINT nID, XTPControlType defaultType, BOOL bToolBar, int nIndex,
                                    LPCTSTR lpszCaption);

protected:
    enum class ItemsState
    {
        None, // no item that does something
        Off,
        On,
    };
    // Brings the submenus of the bar up to date (theirs first) and switches each off when all
    // of its items are; whether any item of the bar is on.
    ItemsState UpdateSubmenus(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    // The window that receives the kit's requests (the command bars' site or the main window).
    CWnd* GetRequestSite() const;
    void DestroyNativeMenu();
    // Removes the items the kit put into the native menu (the MDI window list stays).
    void ClearNativeMenu();
    // Frees the item ids of a menu when its bar goes.
    friend class CXTPMenuHost;

    CXTPControls* m_pControls;
    CXTPCommandBars* m_pCommandBars = nullptr;
    CXTPControl* m_pParentControl = nullptr;
    CWnd* m_pOwner = nullptr;
    XTPBarType m_barType = xtpBarTypeNormal;
    UINT m_nBarID = 0;
    CString m_strTitle;
    DWORD m_dwFlags = 0;
    BOOL m_bVisible = TRUE;
    BOOL m_bTracking = FALSE;
    int m_nSelected = -1;
    BOOL m_bCustomized = FALSE;
    BOOL m_bInLayout = FALSE;
    BOOL m_bLayoutPending = FALSE;

    // The native menu (its items name their controls in their item data).
    CNativeMenu m_nativeMenu;
    BOOL m_bNativeMenuDirty = TRUE;
    std::vector<UINT> m_nativeAliases; // item ids handed out for this menu
    BOOL m_bNativeMenuBuilt = FALSE;

private:
    LONG m_nRefCount = 1;
};

// The CCmdUI of a control: handlers set the control's state.
class CXTPControlCmdUI : public CCmdUI
{
public:
    explicit CXTPControlCmdUI(CXTPControl* pControl);
    void Enable(BOOL bOn) override;
    void SetCheck(int nCheck) override;
    void SetRadio(BOOL bOn) override;
    void SetText(LPCTSTR lpszText) override;

private:
    CXTPControl* m_pControl;
};
