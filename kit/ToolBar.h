// CXTPToolBar: a toolbar, shown as a native toolbar window (comctl32) built from its
// controls: buttons with the image manager's icons and a disabled look, split buttons
// (BTNS_DROPDOWN) and buttons that drop their bar down, real combo boxes over separators
// (made only while the bar is shown: a hidden bar makes them when it first shows),
// tooltips with the command's shortcut, and the description of the hot button in the
// status bar. The frame's toolbars live as bands of its dock bar (a rebar at the top: drag
// a band to reorder or change rows); a pane's toolbar stands alone in its parent
// (CreateToolBar with CBRS_TOP | CBRS_TOOLTIPS, then SetButtons).
//
// Layout: RecalcLayout runs the controls' OnCalcDynamicSize (last to first), then rebuilds
// the native buttons only when the visible controls changed; a state change of a control
// (enabled, ticked) updates its one button. Commands of the toolbar go to its parent frame
// (the frame's route), the update handlers of that frame run at idle time.
// Right button: the control under the mouse gets OnRButtonUp; when it declines, the
// command bars show the bar area's menu (toolbars, Add or Remove Buttons, Customize...).
// In customise mode buttons do not run; a button can be dragged onto a toolbar where its
// drop test allows it.
// Owned by its command bars (or by the window that made it standalone); the window dies
// with the object. User-interface thread only.
#pragma once

#include "kit/CommandBar.h"

#include "framework/controls/ImageList.h"

#include <unordered_map>
#include <vector>

class CXTPDockBar;
class CXTPPopupBar;

class CXTPToolBar : public CXTPCommandBar
{
    DECLARE_DYNCREATE(CXTPToolBar)
    DECLARE_MESSAGE_MAP()
public:
    CXTPToolBar();
    ~CXTPToolBar() override;

    // The toolbar window as a child of pParentWnd (CBRS_ styles in the low word; WS_ styles
    // as given). A toolbar made this way sizes its window to its buttons.
    BOOL CreateToolBar(DWORD dwStyle, CWnd* pParentWnd, UINT nID = 0xE800 /* AFX_IDW_TOOLBAR */);

    // The buttons of a toolbar resource (and its pictures for the image manager when
    // bLoadIcons): each command is asked of the site (WM_CREATE_BAR_CONTROL, toolbar flag
    // TRUE); texts from the command's string. FALSE when the resource is missing.
    BOOL LoadToolBar(UINT nIDResource, BOOL bLoadIcons = TRUE);
    // The buttons of an id list (0 = separator).
    BOOL SetButtons(const UINT* pIds, int nCount);
    // Gives the toolbar the buttons it was loaded with (the user's changes go).
    void Reset();
    UINT GetResourceID() const { return m_nIDResource; }

    BOOL IsVisible() const override;
    // Any show or hide ends a kept place: a hidden bar gives its room up.
    void SetVisible(BOOL bVisible) override;
    // Hides the bar but leaves its room in the dock bar, empty and without a gripper, so
    // that the bars beside it and the windows below do not move (a bar that hides and shows
    // itself as the active document changes). A bar outside a dock bar just hides.
    void HideKeepingPlace();
    BOOL IsPlaceKept() const { return m_bPlaceKept; }
    CXTPDockBar* GetDockBar() const { return m_pDockBar; }
    void SetDockBar(CXTPDockBar* pDockBar) { m_pDockBar = pDockBar; }

    void RecalcLayout() override;
    void DelayLayout() override;
    CXTPControl* HitTest(CPoint point) const override;
    void OnControlChanged(CXTPControl* pControl, BOOL bLayout) override;

    // The rectangle of a shown control (client coordinates); empty when hidden.
    CRect GetControlRect(CXTPControl* pControl) const;
    // Drops the control's bar down below it; TRUE when it was shown.
    BOOL ShowControlPopup(CXTPControl* pControl);
    // The size the buttons need.
    CSize CalcSize() const;
    // The control of a native button id, or null.
    CXTPControl* ControlFromButtonId(UINT nButtonId) const;
    // The native button id of a control, or 0 when it has no button.
    UINT ButtonIdOf(const CXTPControl* pControl) const;
    // Makes and places the combo windows that wait for the bar to show, when it is shown
    // now (the dock bar calls it for a waiting band that goes in shown).
    void PlaceWaitingCombos();

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

protected:
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnCaptureChanged(CWnd* pWnd) override;
    void OnDestroy() override;
    void OnWindowPosChanging(WINDOWPOS* lpwndpos) override;
    void OnWindowPosChanged(WINDOWPOS* lpwndpos) override;
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnDelayLayout(WPARAM wParam, LPARAM lParam);
    LRESULT OnLocalizeSelf(WPARAM wParam, LPARAM lParam);

private:
    struct ButtonInfo
    {
        UINT nSerial = 0;  // 0 for separators
        UINT nButtonId = 0;
        BOOL bAlias = FALSE;
    };
    BOOL SetButtonsFromIds(const std::vector<UINT>& ids);
    void SyncButtons();
    void FreeButtons();
    void PlaceCombos();
    // The toolbar window is shown (its band, if any, is in the rebar and shown).
    BOOL IsShownForCombos() const;
    void UpdateSize();
    BYTE StateOf(CXTPControl* pControl) const;
    CString SignatureOf() const;
    BOOL OnButtonCommand(UINT nButtonId);
    BOOL OnDropDown(NMTOOLBARW* pNotify, LRESULT* pResult);
    BOOL OnGetInfoTip(NMTBGETINFOTIPW* pNotify);
    BOOL OnHotItemChange(NMTBHOTITEM* pNotify);
    // The toolbar and insertion index under a screen point (customise drag).
    CXTPCommandBar* DropTargetAt(CPoint ptScreen, int* pIndex) const;

    UINT m_nIDResource = 0;
    std::vector<UINT> m_originalIds;
    CXTPDockBar* m_pDockBar = nullptr;
    BOOL m_bStandalone = FALSE;
    CImageList m_images;         // the lists the toolbar shows, owned here
    CImageList m_disabledImages; // empty without disabled icons
    int m_nIconSize = 16;
    std::vector<ButtonInfo> m_buttons;
    std::unordered_map<UINT, UINT> m_serialByButton;
    CString m_strSignature;
    BOOL m_bSyncing = FALSE;
    BOOL m_bLayoutPosted = FALSE;
    BOOL m_bCombosWaiting = FALSE; // laid out while hidden: the combos are placed on show
    BOOL m_bPlaceKept = FALSE;     // hidden with its band kept shown (HideKeepingPlace)
    // Customise drag
    CXTPControl* m_pDragControl = nullptr;
    CPoint m_ptDragStart;
    BOOL m_bDragging = FALSE;
};
