// CXTPDockBar: the area at the top of a frame that holds its toolbars: a native rebar whose
// bands are the toolbars. The user drags a band by its gripper to another place or row;
// the program docks bars in rows (a new row, or a place in a row by rectangle, as the
// main frame's DockRightOf does). Hidden toolbars keep their band, hidden.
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
    void RemoveBar(CXTPToolBar* pBar);
    void ShowBar(CXTPToolBar* pBar, BOOL bShow);
    BOOL IsBarShown(const CXTPToolBar* pBar) const;
    // The band follows the toolbar's size (buttons added or removed).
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

    CXTPCommandBars* m_pCommandBars;
    UINT m_nNextBandId = 1;
};
