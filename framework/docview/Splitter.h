// CSplitterWnd: a static splitter, a grid of panes (views or any windows) of fixed rows and
// columns separated by bars the user drags. Each row and column has an ideal size and a
// minimum; the last visible row and column take what is left. Rows and columns can be hidden
// (their panes are hidden, their room goes to the others). Pane (row, col) has the control id
// AFX_IDW_PANE_FIRST + 16 * row + col. The splitter is usually a member of its frame and is
// not deleted with its window; panes made by CreateView delete themselves as views do.
// User-interface thread only.
#pragma once

#include "framework/win/Wnd.h"

#include <vector>

class CSplitterWnd : public CWnd
{
    DECLARE_DYNAMIC(CSplitterWnd)
    DECLARE_MESSAGE_MAP()
public:
    CSplitterWnd();

    // At most 16 rows and 16 columns.
    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = 0xE900 /* AFX_IDW_PANE_FIRST */);
    // A view of pViewClass in the cell; sizeInit becomes the ideal width of the column and the
    // ideal height of the row. FALSE when the class cannot be made or its window fails.
    virtual BOOL CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return static_cast<int>(m_cols.size()); }
    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const;
    BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const;

    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    void HideRow(int row) { SetHidden(m_rows, row, true); }
    void ShowRow(int row) { SetHidden(m_rows, row, false); }
    void HideColumn(int col) { SetHidden(m_cols, col, true); }
    void ShowColumn(int col) { SetHidden(m_cols, col, false); }
    // The two panes change places (and control ids); FALSE when a cell is out of range or empty.
    BOOL ExchangePanes(int row1, int col1, int row2, int col2);
    BOOL IsRowHidden(int row) const { return m_rows[row].hidden; }
    BOOL IsColumnHidden(int col) const { return m_cols[col].hidden; }

    virtual void RecalcLayout();
    // The width of the bars between panes.
    int m_cxSplitterGap = 6;

    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnCaptureChanged(CWnd* pWnd) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;

protected:
    struct Track
    {
        int ideal = 0;
        int minimum = 0;
        int current = 0;
        int start = 0; // position of the cell in the client area
        bool hidden = false;
    };
    static void LayOut(std::vector<Track>& tracks, int total, int gap);
    void SetHidden(std::vector<Track>& tracks, int index, bool hidden);
    // The bar under the point: index of the row or column before it, -1 when none.
    int BarAt(const std::vector<Track>& tracks, int position) const;

    std::vector<Track> m_rows;
    std::vector<Track> m_cols;
    int m_trackRow = -1; // the bar being dragged
    int m_trackCol = -1;
};
