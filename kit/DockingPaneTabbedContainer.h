// CXTPDockingPaneTabbedContainer: a group of docking panes and the window that shows it:
// a caption with the selected pane's title and two buttons (close the pane, switch
// auto-hide), the selected pane's window below it, and one tab per pane at the bottom when
// more than one is open. Floating groups leave the caption to their floating window.
//
// The user: a click on a tab selects it; a click in the caption gives the pane the focus; a
// double click on the caption floats the group (or docks it back); dragging the caption
// moves the group, dragging a tab moves that pane alone (CXTPDockingPaneContext); a right
// click asks the program (XTP_DPN_RCLICK); Esc in a group slid out from the frame's edge
// slides it back.
//
// Made and owned by the manager; the window is a child of the frame (docked, slid out) or
// of its floating window. Hosted windows are children of this window while their pane is
// in the group, and are handed back to the frame (hidden) before it goes.
// User-interface thread only.
#pragma once

#include "kit/DockingPane.h"

#include "framework/base/Handle.h"
#include "framework/win/Wnd.h"

#include <algorithm>
#include <memory>

class CXTPDockingPaneMiniWnd;

class CXTPDockingPaneTabbedContainer : public CWnd, public CXTPDockingPaneBase
{
    DECLARE_DYNAMIC(CXTPDockingPaneTabbedContainer)
    DECLARE_MESSAGE_MAP()
public:
    explicit CXTPDockingPaneTabbedContainer(CXTPDockingPaneManager* pManager);
    ~CXTPDockingPaneTabbedContainer() override;

    BOOL CreateContainer(CWnd* pParent);

    const std::vector<CXTPDockingPane*>& GetPanes() const { return m_panes; }
    // The panes the user has not closed.
    int GetOpenPaneCount() const;
    CXTPDockingPane* GetSelected() const { return m_pSelected; }
    XTPDockingPaneState GetState() const { return m_state; }
    // The side of the frame an auto-hidden group sits on.
    XTPDockingPaneDirection GetAutoHideSide() const { return m_side; }
    BOOL IsSlidOut() const { return m_bSlidOut; }
    // Marks the length the group was made with as a first guess: the first time the group
    // shows (docked or slid out) it takes a third of the room beside the documents and at
    // least nMinLength (pixels at 96 DPI), but never more than two fifths of that room, and
    // never less than it was made with. A length the user gives it (a drag) stands, and
    // layouts keep the mark of a group that has not shown yet. 0 takes the mark away.
    void SetFirstLengthFromFrame(int nMinLength) { m_nFirstMinLength = std::max(0, nMinLength); }
    BOOL TakesFirstLengthFromFrame() const { return m_nFirstMinLength > 0; }
    // The floating window's rectangle (screen), kept while docked for the next float.
    const CRect& GetFloatRect() const { return m_rcFloat; }
    CXTPDockingPaneMiniWnd* GetMiniWnd() const { return m_pMiniWnd.get(); }
    // Shown in the docked tree (docked with an open pane).
    BOOL IsVisibleInLayout() const { return m_state == xtpPaneStateDocked && GetOpenPaneCount() > 0; }
    BOOL ContainsFocus() const;

    // --- parts of the window (client coordinates), for drawing, hit tests and tests
    CRect GetCaptionRect() const;
    CRect GetCloseButtonRect() const;
    CRect GetPinButtonRect() const;
    // The tab of a pane; empty when the tabs are not shown.
    CRect GetTabRect(const CXTPDockingPane* pPane) const;
    // The text a pane's tab shows: its title when every tab's title fits the strip, else its
    // short title when those fit; when even those do not, only the selected tab has one (its
    // short title) and the others show their pictures alone. Empty when the tabs are not shown.
    CString GetTabLabel(const CXTPDockingPane* pPane) const;
    CRect GetPaneClientRect() const;
    BOOL HasCaption() const { return m_state != xtpPaneStateFloating; }
    BOOL HasTabs() const { return GetOpenPaneCount() > 1; }

    // --- told by the manager
    void SetActive(BOOL bActive);
    // Shows the selected pane's window, hides the others.
    void UpdatePaneWindows();
    void OnPanesChanged();

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLocalizeSelf(WPARAM wParam, LPARAM lParam);
    LRESULT OnTipText(WPARAM wParam, LPARAM lParam);

private:
    friend class CXTPDockingPaneManager;
    friend class CXTPDockingPaneMiniWnd;
    friend class CXTPDockingPaneLayout;
    enum class Part
    {
        None,
        Caption,
        Close,
        Pin,
        Tab,
        Client,
    };
    Part HitTestPart(CPoint point, CXTPDockingPane** ppPane = nullptr) const;
    // Where each open pane's tab goes and what it says, in the order of the panes.
    struct STabPlace
    {
        const CXTPDockingPane* pane;
        CRect rect;
        CString label;
    };
    std::vector<STabPlace> LayoutTabs() const;
    // The first length of a marked group, from the room it shows in (once).
    void TakeFirstLength(int nRoom);
    int CaptionHeight() const;
    int TabHeight() const;
    // Follows a pressed caption button until the button is released; TRUE when released on it.
    BOOL TrackButton(Part part);
    void DrawCaption(HDC dc);
    void DrawTabs(HDC dc);
    void DrawButton(HDC dc, const CRect& rc, Part part, BOOL bHot);
    HFONT GetFont(BOOL bBold);
    // The plain font's line height, measured once with the font.
    int TextHeight();
    // The tooltip window of the close and pin buttons, made on the first mouse move.
    void CreateToolTip();
    void UpdateToolTips();

    std::vector<CXTPDockingPane*> m_panes;
    CXTPDockingPane* m_pSelected = nullptr;
    XTPDockingPaneState m_state = xtpPaneStateDocked;
    XTPDockingPaneDirection m_side = xtpPaneDockLeft;
    CRect m_rcFloat;
    std::unique_ptr<CXTPDockingPaneMiniWnd> m_pMiniWnd;
    BOOL m_bSlidOut = FALSE;
    int m_nFirstMinLength = 0; // marked by SetFirstLengthFromFrame while above 0
    BOOL m_bSlideHadFocus = FALSE; // the slid-out group had the focus once
    int m_nMouseAwayTicks = 0;
    BOOL m_bActive = FALSE;
    Part m_hotPart = Part::None;
    // Made from the system's message font on first use, again after the system changes it.
    CGdiHandle m_font;
    CGdiHandle m_boldFont;
    int m_nTextHeight = 0; // of m_font; 0 until measured
    CWindowHandle m_toolTip;
    CString m_strTip;
};
