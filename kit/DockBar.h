// CXTPDockBar: the area at the top of a frame that holds its toolbars: a native rebar whose
// bands are the toolbars. The user drags a band by its gripper to another place or row;
// the program docks bars in rows (a new row, or a place in a row by rectangle, as the
// main frame's DockRightOf does). Hidden toolbars keep their band, hidden; a toolbar hidden
// keeping its place keeps its band shown and empty.
//
// The rebar's band order and row breaks are the layout (GetLayout/ApplyLayout), which the
// command bars save and restore. A change of the rebar's height lays the frame out again.
// Owned by CXTPCommandBars; the window is a child of the frame (AFX_IDW_DOCKBAR_TOP).
// User-interface thread only.
#pragma once

#include "framework/win/Wnd.h"

#include <vector>

class CXTPCommandBars;
class CXTPToolBar;

class CXTPDockBar : public CWnd
{
    DECLARE_DYNAMIC(CXTPDockBar)
    DECLARE_MESSAGE_MAP()
public:
    explicit CXTPDockBar(CXTPCommandBars* pCommandBars);

    BOOL Create(CWnd* pFrame);

    // One band in band order.
    struct BandLayout
    {
        CXTPToolBar* pBar = nullptr;
        BOOL bNewRow = FALSE;   // the band starts a row (the first band always does)
        BOOL bVisible = TRUE;
        int cx = 0;             // the band's width; 0 leaves it, -1 its toolbar's own width
    };
    std::vector<BandLayout> GetLayout() const;
    // Puts the bands in that order, rows and visibility; bars not listed stay after them.
    void ApplyLayout(const std::vector<BandLayout>& layout);

    // A band for the toolbar at the end, on a row of its own or after the last band.
    BOOL AddBar(CXTPToolBar* pBar, BOOL bNewRow);

    // While a frame makes its bars: the bands of bars added from now on wait (ShowBar and
    // IsBarShown keep to them) until InsertDeferredBands puts them in, each already in its
    // row and hidden or shown. Every insert, hide or move of a band makes the rebar lay out
    // and move all its bands again, and the frame with them when its height changes.
    void DeferNewBands();
    // A waiting band goes right after another waiting one, in its row.
    void DeferredDockAfter(CXTPToolBar* pBar, CXTPToolBar* pNeighbour);
    void InsertDeferredBands();
    // The bar's band waits for InsertDeferredBands or is going in now (while the rebar takes
    // it in, its toolbar is hidden and shown again whether the band is hidden or not).
    BOOL IsBandWaiting(const CXTPToolBar* pBar) const { return pBar == m_pInserting || DeferredIndexOf(pBar) >= 0; }
    void RemoveBar(CXTPToolBar* pBar);
    void ShowBar(CXTPToolBar* pBar, BOOL bShow);
    BOOL IsBarShown(const CXTPToolBar* pBar) const;
    // With bKeep the bar's band stays shown, without a gripper, while its toolbar is hidden
    // (CXTPToolBar::HideKeepingPlace); without, the band gets its gripper back.
    void KeepPlace(CXTPToolBar* pBar, BOOL bKeep);
    // The band follows the toolbar's size (buttons added or removed), unless its place is
    // kept: then it keeps the size it had.
    void UpdateBarSize(CXTPToolBar* pBar);
    // Puts the bar into the row that the rectangle (screen coordinates) meets, after the
    // bands left of it; below every row a new row. FALSE when the bar has no band.
    BOOL DockBar(CXTPToolBar* pBar, LPCRECT lpRectScreen);
    // The row of a bar (0 = the top row), -1 when it has no band.
    int GetBarRow(const CXTPToolBar* pBar) const;

    // The height the bands need at the current width (0 when none is shown).
    int GetBarHeight() const;
    int BandIndexOf(const CXTPToolBar* pBar) const;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    LRESULT OnLocalizeSelf(WPARAM wParam, LPARAM lParam);

private:
    void FillRows();
    bool IsBandShown(int nIndex) const;
    BOOL InsertBand(CXTPToolBar* pBar, BOOL bNewRow, BOOL bVisible);
    // The place of a waiting band in m_deferred, -1 when the bar has none.
    int DeferredIndexOf(const CXTPToolBar* pBar) const;

    CXTPCommandBars* m_pCommandBars;
    UINT m_nNextBandId = 1;
    BOOL m_bDeferring = FALSE;
    BOOL m_bInsertingDeferred = FALSE;
    std::vector<BandLayout> m_deferred;
    const CXTPToolBar* m_pInserting = nullptr;
};
