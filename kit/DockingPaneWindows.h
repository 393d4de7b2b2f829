// The docking panes' own windows besides the groups:
//   CXTPDockingPaneAutoHidePanel  a strip at one edge of the frame with a tab (icon, short
//                                 title) for each open pane of the groups collapsed to that
//                                 edge; a click slides the pane out (again: back in);
//   CXTPDockingPaneMiniWnd        the window of a floating group (a tool window owned by the
//                                 frame): its caption shows the selected pane's title, a
//                                 double click docks the group back where it was, dragging
//                                 the caption may dock it, closing it closes the panes;
//   CXTPDockingPaneSplitterWnd    the bar between two docked containers; dragging it shares
//                                 the room anew.
// All are made and owned by the manager (the mini window by its group). User-interface
// thread only.
#pragma once

#include "kit/DockingPaneDefs.h"

#include "framework/base/Handle.h"
#include "framework/win/Wnd.h"

#include <vector>

class CXTPDockingPane;
class CXTPDockingPaneManager;
class CXTPDockingPaneSplitterContainer;
class CXTPDockingPaneTabbedContainer;

class CXTPDockingPaneAutoHidePanel : public CWnd
{
    DECLARE_DYNAMIC(CXTPDockingPaneAutoHidePanel)
    DECLARE_MESSAGE_MAP()
public:
    CXTPDockingPaneAutoHidePanel(CXTPDockingPaneManager* pManager, XTPDockingPaneDirection side);
    BOOL CreatePanel(CWnd* pParent);

    XTPDockingPaneDirection GetSide() const { return m_side; }
    BOOL IsHorizontal() const { return m_side == xtpPaneDockTop || m_side == xtpPaneDockBottom; }
    // The room the panel takes at its edge (0 when it has no tab).
    int GetThickness() const;
    // Lays its tabs out again (the panes changed) and repaints. With kOnlyIfMoved it repaints
    // only when a tab came, went or moved: the frame's layout asks on every pass.
    enum class RefreshRepaint
    {
        kAlways,
        kOnlyIfMoved
    };
    void Refresh(RefreshRepaint repaint = RefreshRepaint::kAlways);
    // The tab of a pane (client coordinates), empty when the panel has none for it.
    CRect GetTabRect(const CXTPDockingPane* pPane) const;
    CXTPDockingPane* HitTest(CPoint point) const;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    LRESULT OnLocalizeSelf(WPARAM wParam, LPARAM lParam);

private:
    struct Tab
    {
        CXTPDockingPane* pPane;
        CRect rc;
    };
    HFONT GetFont();

    CXTPDockingPaneManager* m_pManager;
    XTPDockingPaneDirection m_side;
    std::vector<Tab> m_tabs;
    CGdiHandle m_font;
};

class CXTPDockingPaneMiniWnd : public CWnd
{
    DECLARE_DYNAMIC(CXTPDockingPaneMiniWnd)
    DECLARE_MESSAGE_MAP()
public:
    CXTPDockingPaneMiniWnd(CXTPDockingPaneManager* pManager, CXTPDockingPaneTabbedContainer* pGroup);
    BOOL CreateMiniWnd(const CRect& rc);
    CXTPDockingPaneTabbedContainer* GetGroup() const { return m_pGroup; }
    // The caption follows the selected pane.
    void UpdateTitle();

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    void OnClose() override;
    void OnNcLButtonDown(UINT nHitTest, CPoint point) override;
    void OnNcLButtonDblClk(UINT nHitTest, CPoint point) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnMove(int x, int y) override;
    // A window of its own on the desktop: the frame's passing on of the change misses it.
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection) override;
    LRESULT OnLocalizeSelf(WPARAM wParam, LPARAM lParam);

private:
    CXTPDockingPaneManager* m_pManager;
    CXTPDockingPaneTabbedContainer* m_pGroup;
};

class CXTPDockingPaneSplitterWnd : public CWnd
{
    DECLARE_DYNAMIC(CXTPDockingPaneSplitterWnd)
    DECLARE_MESSAGE_MAP()
public:
    explicit CXTPDockingPaneSplitterWnd(CXTPDockingPaneManager* pManager);
    BOOL CreateSplitter(CWnd* pParent);
    // The bar after child nIndex of the container.
    void SetBar(CXTPDockingPaneSplitterContainer* pSplitter, int nIndex);
    CXTPDockingPaneSplitterContainer* GetSplitter() const { return m_pSplitter; }
    int GetIndex() const { return m_nIndex; }

protected:
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnCaptureChanged(CWnd* pWnd) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

private:
    BOOL IsHoriz() const;
    CXTPDockingPaneManager* m_pManager;
    CXTPDockingPaneSplitterContainer* m_pSplitter = nullptr;
    int m_nIndex = 0;
    BOOL m_bTracking = FALSE;
    int m_nGrabOffset = 0;
    CXTPDockingPaneSplitterContainer* m_pDragSplitter = nullptr; // kept while the bars are placed anew
    int m_nDragIndex = 0;
};
