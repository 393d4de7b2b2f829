// CXTPCommandBars: all command bars of one frame (its site): the menu bar, the toolbars in
// the dock bar at the top, the popup bars they open, the user's options, the shortcuts and
// customise mode. The frame makes it in WM_CREATE (CXTPFrameWndBase::InitCommandBars),
// adds its bars, and passes its messages through (OnFrameWndMsg, PreTranslateFrameMessage,
// RepositionBars, UpdateCommandBars at idle).
//
// Requests to the site while bars are made: WM_CREATE_COMMAND_BAR before each bar (an
// answer may supply the bar), WM_CREATE_BAR_CONTROL for each control of a menu or toolbar
// resource (an answer may supply the control or change its type); see KitMessages.h.
//
// State: SaveBarState writes the toolbars' visibility, rows and order, the buttons the user
// hid and the controls of bars the user changed (by runtime class) to the customisation
// file the frame names (SetCustomizationDataFileName), replacing it whole or not at all;
// LoadBarState applies such a file to the bars that exist, so loading again changes
// nothing more. A file that is not the kit's, truncated, corrupt, or naming a class that is
// not a control leaves every bar as it is. The file also holds the user's own toolbars
// (made again on loading, removed when the file no longer has them); a user toolbar whose
// id is repeated or belongs to another bar refuses the whole file. SaveOptions/LoadOptions keep the options in a
// profile section. Nothing here deletes profile values the kit did not write.
// User-interface thread only.
#pragma once

#include "kit/CommandBarsDefs.h"
#include "kit/CommandBarsOptions.h"
#include "kit/CommandBarsState.h"

#include "framework/base/CmdTarget.h"
#include "framework/base/String.h"
#include "framework/gdi/Types.h"

#include <memory>
#include <vector>

class CFrameWnd;
class CMenu;
class CWnd;
class CXTPCommandBar;
class CXTPControl;
class CXTPDockBar;
class CXTPImageManager;
class CXTPMenuBar;
class CXTPPaintManager;
class CXTPPopupBar;
class CXTPShortcutManager;
class CXTPToolBar;
struct CXTPCommandBarsState;

class CXTPCommandBars : public CCmdTarget
{
    DECLARE_DYNCREATE(CXTPCommandBars)
public:
    CXTPCommandBars();
    ~CXTPCommandBars() override;
    CXTPCommandBars(const CXTPCommandBars&) = delete;
    CXTPCommandBars& operator=(const CXTPCommandBars&) = delete;

    // The frame the bars belong to; makes the dock bar and takes over the frame's
    // accelerators. FALSE when the dock bar cannot be made.
    BOOL SetSite(CFrameWnd* pSite);
    CFrameWnd* GetSite() const { return m_pSite; }
    // The sides bars may dock on (CBRS_ALIGN_...); the top is the one the kit lays out.
    void EnableDocking(DWORD dwDockStyle = CBRS_ALIGN_ANY) { m_dwDockStyle = dwDockStyle; }

    // --- bars
    // The frame's menu bar from a menu resource (replacing the frame's own menu).
    CXTPMenuBar* SetMenu(LPCTSTR lpszName, UINT nIDMenu);
    CXTPMenuBar* GetMenuBar() const { return m_pMenuBar; }
    // The menu bar shown for a document template's menu (made on first use); null or the
    // frame's own menu give the frame's menu bar. Returns the native menu to show.
    HMENU SwitchMenu(HMENU hSourceMenu);
    CXTPMenuBar* GetActiveMenuBar() const { return m_pActiveMenuBar ? m_pActiveMenuBar : m_pMenuBar; }
    // A new toolbar docked at the top on a row of its own (pToolbarClass must derive from
    // CXTPToolBar); null when it cannot be made.
    CXTPToolBar* Add(LPCTSTR lpszName, XTPBarPosition barPosition = xtpBarTop,
                     const CRuntimeClass* pToolbarClass = nullptr);
    // The menu bar first, then the toolbars in the order added.
    int GetCount() const;
    CXTPCommandBar* GetAt(int nIndex) const;
    CXTPToolBar* GetToolBar(UINT nBarID) const;
    CXTPDockBar* GetDockBar() const { return m_pDockBar.get(); }
    // Docks the bar at the rectangle (screen coordinates) of the dock bar.
    BOOL DockCommandBar(CXTPToolBar* pBar, LPCRECT lpRect, CXTPDockBar* pDockBar = nullptr);
    // Shows or hides a toolbar and lays the frame out.
    void ShowCommandBar(CXTPToolBar* pBar, BOOL bShow);
    // Hides a toolbar whose room stays, empty, in its dock bar (CXTPToolBar::HideKeepingPlace)
    // and lays the frame out.
    void HideCommandBarKeepingPlace(CXTPToolBar* pBar);
    void RecalcFrameLayout();
    // Gives the dock bar its place at the top of rcClient and takes it from the rectangle.
    void RepositionBars(CRect& rcClient);

    // --- options, shortcuts, pictures, look
    CXTPCommandBarsOptions* GetCommandBarsOptions() { return &m_options; }
    CXTPShortcutManager* GetShortcutManager() const { return m_pShortcutManager.get(); }
    CXTPImageManager* GetImageManager() const;
    CXTPPaintManager* GetPaintManager() const;
    void SetTheme(int nTheme);

    // --- toolbars of the user (made in the customise sheet, kept in the state file)
    // A new empty toolbar docked at the top. nBarId 0 takes the next free user id; ids
    // count up and are never given twice, not even after the bar was deleted. Null when
    // the bar cannot be made or nBarId is taken.
    CXTPToolBar* AddUserToolBar(LPCTSTR lpszName, UINT nBarId = 0);
    BOOL IsUserToolBar(const CXTPToolBar* pBar) const;
    // Takes a user toolbar away with its window; FALSE (nothing changes) for other bars.
    BOOL RemoveToolBar(CXTPToolBar* pBar);
    // The id the next user toolbar gets (kept in the state file).
    UINT GetNextUserBarId() const { return m_nNextUserBarId; }
    // The first id of the user's toolbars; ids below it belong to the program's bars.
    static const UINT kFirstUserBarId = 0xE900;
    static const UINT kLastUserBarId = 0xEFFF;

    // --- customising
    // While customise mode is on, the bars' buttons do not run, the frame runs no command
    // and a control may be dragged from bar to bar. The window that customises (the sheet,
    // which the frame owns) keeps the activation: a click on the frame does not activate it,
    // and the frame activated otherwise hands the activation on to the sheet, or to the
    // window the sheet shows over itself (a question).
    void SetCustomizeMode(BOOL bMode, HWND hWndCustomize = nullptr);
    BOOL IsCustomizeMode() const { return m_bCustomizeMode; }
    // Moves (or copies) a control to a bar before nBefore (-1: at the end), when the
    // control's drop test allows that bar. TRUE when it was dropped.
    BOOL DropControl(CXTPControl* pControl, CXTPCommandBar* pTarget, int nBefore, BOOL bCopy,
                     CPoint point = CPoint(0, 0));
    // The bar a drop at a screen point lands on: a visible toolbar of these bars, else the
    // menu bar the frame shows; *pIndex is the control a drop there goes before (-1: at the
    // end). Null when the point is over none of them.
    CXTPCommandBar* DropTargetAt(CPoint ptScreen, int* pIndex) const;
    // The menu bar of these bars that the frame shows now, or null.
    CXTPMenuBar* GetShownMenuBar() const;
    // The entry of the shown menu bar under a screen point (its screen rectangle in *pRect),
    // or null.
    CXTPControl* MenuBarControlAt(CPoint ptScreen, CRect* pRect = nullptr) const;
    // While customising: the menu of a control of a bar (Rename..., Delete) at a screen
    // point; what the user picks is done at once.
    void CustomizeControlMenu(CXTPControl* pControl, CPoint ptScreen);
    // The user's own name for a control (kept whatever the language; saved with its bar).
    // An empty name changes nothing and gives FALSE.
    BOOL RenameControl(CXTPControl* pControl, const CString& strName);
    // Takes a control away from its bar.
    void DeleteControl(CXTPControl* pControl);
    // The user changed the controls of pBar: it, and the bars whose menus hold it, are
    // saved with their controls from now on and laid out again.
    void OnBarCustomized(CXTPCommandBar* pBar);
    // The bar area's menu: the toolbars with ticks, Add or Remove Buttons of pBar (when
    // given), Customize... (XTP_ID_CUSTOMIZE, sent to the site).
    void ContextMenu(CXTPToolBar* pBar, CPoint ptScreen);
    // The popup of the bar area's menu (the caller releases it); shown by ContextMenu.
    CXTPPopupBar* CreateContextMenuBar(CXTPToolBar* pBar);

    // --- popups for the site: pMenu as a bar of these command bars (see CXTPPopupBar).
    UINT TrackPopupMenu(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pWnd = nullptr, LPCRECT rcExclude = nullptr,
                        CWnd* pWndOwner = nullptr);

    // --- the frame's messages
    BOOL OnFrameWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL PreTranslateFrameMessage(MSG* pMsg);
    // Idle time: pending layouts, the menu bar's MDI buttons.
    void UpdateCommandBars();
    // The frame is going: its menu is given back and the bars' windows are destroyed.
    void OnFrameDestroy();
    // Re-texts every bar from the current language.
    BOOL Localize();

    // --- state
    void SetCustomizationDataFileName(LPCTSTR lpszPath) { m_strCustomizationFile = lpszPath ? lpszPath : L""; }
    const CString& GetCustomizationDataFileName() const { return m_strCustomizationFile; }
    BOOL SaveBarState(LPCTSTR lpszProfileName);
    BOOL LoadBarState(LPCTSTR lpszProfileName, BOOL bSilent = TRUE);
    BOOL SaveOptions(LPCTSTR lpszSection) { return m_options.Save(lpszSection); }
    BOOL LoadOptions(LPCTSTR lpszSection);

    // --- told by the parts
    void OnDockBarHeightChanged();
    void OnShortcutsChanged();

private:
    void ApplyMdiButtonFlags();
    // Customise mode: keeps the activation with the customising window (SetCustomizeMode).
    BOOL OnCustomizeActivation(UINT message, WPARAM wParam, LRESULT* pResult);
    std::vector<BYTE> SerializeState(LPCTSTR lpszProfileName) const;
    BOOL ApplyUserBars(const CXTPCommandBarsState& state);
    // Gives a menu bar the controls the state file keeps for it (none: its menu's own).
    void ApplyMenuBarState(CXTPMenuBar* pBar);

    CFrameWnd* m_pSite = nullptr;
    DWORD m_dwDockStyle = 0;
    std::unique_ptr<CXTPDockBar> m_pDockBar;
    CXTPMenuBar* m_pMenuBar = nullptr;       // one reference
    CXTPMenuBar* m_pActiveMenuBar = nullptr; // not owned; the frame's or one of m_mdiMenuBars
    std::vector<CXTPMenuBar*> m_mdiMenuBars; // one reference each
    std::vector<CXTPToolBar*> m_toolBars;    // one reference each
    CXTPCommandBarsOptions m_options;
    std::unique_ptr<CXTPShortcutManager> m_pShortcutManager;
    BOOL m_bCustomizeMode = FALSE;
    HWND m_hWndCustomize = nullptr; // the window that customises, while customise mode is on
    BOOL m_bInFrameLayout = FALSE;
    CString m_strCustomizationFile;
    std::vector<UINT> m_userBarIds;
    // The menu bars the user changed, as last loaded or saved: a menu bar made later (a
    // document's menu shown for the first time) takes its record.
    std::vector<CXTPMenuBarState> m_menuBarStates;
    UINT m_nNextUserBarId = kFirstUserBarId;
    UINT m_nToolBarWindows = 0; // window ids handed out
};
