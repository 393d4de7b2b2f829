// CTreePropSheetSplitter divides a rectangle of its parent into panes along one axis, with a
// bar of fixed width between neighbours that the user drags with the mouse. The pane
// windows stay children of the parent (not owned); the splitter window lies beneath them
// and shows only in the bars. Pane lengths are kept as proportions of 1/32768 of the
// length available to the panes, so panes keep their shares when the splitter is resized,
// except that fixed panes keep their pixel lengths and no pane falls below its minimum while
// there is room. Without room (a minimised window, or no pane) every pane gets zero length
// and the proportions stay, so the next size with room gives the earlier layout again.
// ComputePositions(rect) touches no window: the layout can be computed and read without one.
// User-interface thread only; nothing throws but allocation.
#pragma once

#include "framework/win/Wnd.h"

#include <vector>

namespace TreePropSheet
{
class CTreePropSheetSplitter : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    static constexpr int kWhole = 32768;
    enum Orientation
    {
        SideBySide = 1, // vertical bars, the main axis is x
        Stacked = 0,    // horizontal bars, the main axis is y
    };

    CTreePropSheetSplitter(int nPanes, int nOrientation, const int* pMinLengths, int nBarWidth);

    BOOL CreateSplitterWindow(CWnd* pParent, const RECT& rect, UINT nID);
    void EnableDragging(bool bEnable);
    bool IsDraggingEnabled() const { return m_bDraggable; }
    void SetLiveDrag(bool bLive) { m_bLiveDrag = bLive; }
    void SetFixedPanes(const bool* pFixed);
    void ClearFixedPanes();
    void AttachPane(int nIndex, CWnd* pWnd);
    // Lengths in pixels, turned into proportions; then the panes are laid out again.
    void SetPaneLengths(const int* pLengths);
    // Pane nIndex's rectangle in the parent's client coordinates.
    CRect GetPaneBounds(int nIndex) const;
    void PositionPanes();

    // The layout for the splitter's window rectangle rect (parent coordinates).
    void ComputePositions(const CRect& rect);
    // The same for the window's present rectangle.
    void ComputePositions();

    int GetPaneCount() const { return m_nPanes; }
    const std::vector<int>& GetProportions() const { return m_proportions; }
    // Start of pane i along the main axis; the last entry is the far edge plus the bar width.
    const std::vector<int>& GetPositions() const { return m_positions; }
    int GetPaneLength(int nIndex) const { return m_positions[nIndex + 1] - m_positions[nIndex] - m_nBarWidth; }

    virtual CWnd* FocusPane(int nIndex);
    virtual void RepaintParentArea(const CRect& rect);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnWindowPosChanging(WINDOWPOS* lpwndpos) override;
    LRESULT OnNcCreateMessage(WPARAM wParam, LPARAM lParam);

private:
    CRect RectInParent() const;
    int Along(const CRect& rect, bool start) const;
    int Along(CPoint point) const;
    int PixelLength(int nIndex, int nAvailable) const;
    void DrawTrackingLine();
    HCURSOR SplitterCursor() const;

    int m_nPanes;
    int m_nOrientation;
    int m_nBarWidth;
    int m_nDraggedBar = 0;
    int m_nDragPosition = 0;
    int m_nDragLineLength = 0;
    int m_nGrabOffset = 0;
    std::vector<CWnd*> m_panes;
    std::vector<int> m_proportions;
    std::vector<int> m_positions;
    std::vector<int> m_minLengths;
    std::vector<bool> m_fixed;
    int m_nFixedCount = 0;
    // The length available to the panes at the last layout that had room; fixed panes keep
    // their pixel lengths against it.
    int m_nLastAvailable = 0;
    bool m_bLiveDrag = false;
    bool m_bDraggable = true;
};
}
