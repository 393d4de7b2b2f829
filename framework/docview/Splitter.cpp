/*
 * Keeps a grid of child windows as two lists of tracks, one for rows and one for columns, and lets
 * the user move the bars between them. Ideal sizes come from CreateView, SetRowInfo, SetColumnInfo
 * or a drag; RecalcLayout turns them into start positions and current sizes and moves the panes
 * accordingly. Panes are not stored anywhere: they are looked up by control id, so the id
 * arithmetic is what ties a window to its cell. CreateStatic has to come first, since it sizes the
 * lists that the other methods index.
 */
#include "framework/docview/Splitter.h"

#include "framework/res/FrameworkRes.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WindowPos.h"
#include "framework/win/WndMsgMap.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace
{
// Also the row stride of the control ids: with no more than 16 columns, two cells cannot share an
// id.
const int kMaxCells = 16;
}

CSplitterWnd::CSplitterWnd() = default;

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    if (!pParentWnd || nRows < 1 || nCols < 1 || nRows > kMaxCells || nCols > kMaxCells || m_hWnd)
        return FALSE;
    // The tracks are sized before the window exists, because WM_SIZE can arrive during creation
    // and RecalcLayout then walks them.
    m_rows.assign(static_cast<size_t>(nRows), Track());
    m_cols.assign(static_cast<size_t>(nCols), Track());
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, AfxGetSystemCursor(IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    CRect rect;
    pParentWnd->GetClientRect(&rect);
    return CreateEx(0, cls, nullptr, dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit,
                              CCreateContext* pContext)
{
    // A cell holds one pane: a second call for an occupied cell fails before an object is made.
    if (row < 0 || col < 0 || row >= GetRowCount() || col >= GetColumnCount() || GetPane(row, col) || !pViewClass)
        return FALSE;
    CObject* object = pViewClass->CreateObject();
    // The cast gives null both when no object was made and when the object is not a window.
    // Deleting null does nothing, so one branch serves both cases.
    auto* pane = dynamic_cast<CWnd*>(object);
    if (!pane)
    {
        delete object;
        return FALSE;
    }
    // The sizes belong to the whole column and row, so the last pane made in either decides:
    // widths 100 and then 150 in column 0 leave its ideal at 150.
    m_cols[col].ideal = sizeInit.cx;
    m_rows[row].ideal = sizeInit.cy;
    // A pane that fails deletes itself when it is a view; a plain window would leak (never twice).
    if (!pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, sizeInit.cx, sizeInit.cy), this,
                      IdFromRowCol(row, col), pContext))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

int CSplitterWnd::IdFromRowCol(int row, int col) const
{
    return AFX_IDW_PANE_FIRST + row * kMaxCells + col;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    // CreateView relies on null here to mean that the cell is free.
    HWND pane = m_hWnd ? ::GetDlgItem(m_hWnd, IdFromRowCol(row, col)) : nullptr;
    return pane ? FromHandle(pane) : nullptr;
}

BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const
{
    if (!pWnd || !pWnd->m_hWnd || ::GetParent(pWnd->m_hWnd) != m_hWnd)
        return FALSE;
    int offset = pWnd->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
    // Takes the sum of IdFromRowCol apart: offset 35 is row 35 / 16 = 2 and column 35 % 16 = 3.
    int row = offset / kMaxCells;
    int col = offset % kMaxCells;
    // The outputs are written after this test, so they stay untouched on FALSE.
    if (offset < 0 || row >= GetRowCount() || col >= GetColumnCount())
        return FALSE;
    if (pRow)
        *pRow = row;
    if (pCol)
        *pCol = col;
    return TRUE;
}

BOOL CSplitterWnd::ExchangePanes(int row1, int col1, int row2, int col2)
{
    auto inRange = [this](int row, int col) {
        return row >= 0 && col >= 0 && row < GetRowCount() && col < GetColumnCount();
    };
    if (!inRange(row1, col1) || !inRange(row2, col2))
        return FALSE;
    // Both windows are looked up before either id changes; after the first change two children
    // share an id, and a lookup could find the wrong one.
    HWND first = ::GetDlgItem(m_hWnd, IdFromRowCol(row1, col1));
    HWND second = ::GetDlgItem(m_hWnd, IdFromRowCol(row2, col2));
    if (!first || !second)
        return FALSE;
    ::SetWindowLongPtrW(first, GWLP_ID, IdFromRowCol(row2, col2));
    ::SetWindowLongPtrW(second, GWLP_ID, IdFromRowCol(row1, col1));
    RecalcLayout();
    return TRUE;
}

// Only stores the sizes, with negative ones raised to 0; the panes move at the next RecalcLayout.
// The row must exist.
void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    m_rows[row].ideal = std::max(cyIdeal, 0);
    m_rows[row].minimum = std::max(cyMin, 0);
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    m_cols[col].ideal = std::max(cxIdeal, 0);
    m_cols[col].minimum = std::max(cxMin, 0);
}

// cyCur is what the last layout gave the row, which can differ from its ideal: smaller when room
// is short, or the whole remainder for the last visible row.
void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    cyCur = m_rows[row].current;
    cyMin = m_rows[row].minimum;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    cxCur = m_cols[col].current;
    cxMin = m_cols[col].minimum;
}

// Keeps the ideal size, so a track shown again asks for its former room.
void CSplitterWnd::SetHidden(std::vector<Track>& tracks, int index, bool hidden)
{
    if (index < 0 || index >= static_cast<int>(tracks.size()) || tracks[index].hidden == hidden)
        return;
    tracks[index].hidden = hidden;
    RecalcLayout();
}

// Places one axis from the ideal sizes. With total 300, gap 6 and ideals 100, 80 and 50, the
// starts are 0, 106 and 192 and the sizes 100, 80 and 108. Hidden tracks end with size 0 and use
// up no gap.
void CSplitterWnd::LayOut(std::vector<Track>& tracks, int total, int gap)
{
    std::vector<size_t> visible;
    for (size_t i = 0; i < tracks.size(); ++i)
    {
        tracks[i].current = 0;
        tracks[i].start = 0;
        if (!tracks[i].hidden)
            visible.push_back(i);
    }
    int position = 0;
    for (size_t k = 0; k < visible.size(); ++k)
    {
        Track& t = tracks[visible[k]];
        t.start = position;
        // Never negative, even when the tracks run past the end. With total 50, ideal 100 and gap
        // 6, the first of two tracks gets 44 and the last starts at 50 with size 0.
        int left = std::max(total - position, 0);
        if (k + 1 == visible.size())
            t.current = left; // the last one takes the rest
        else
            t.current = std::min(t.ideal, std::max(left - gap, 0));
        position += t.current + gap;
    }
}

// Works from the ideal sizes each time and leaves them alone, so panes squeezed by a small window
// get their size back when it grows.
void CSplitterWnd::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    LayOut(m_rows, client.Height(), m_cxSplitterGap);
    LayOut(m_cols, client.Width(), m_cxSplitterGap);
    for (int row = 0; row < GetRowCount(); ++row)
    {
        for (int col = 0; col < GetColumnCount(); ++col)
        {
            HWND pane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
            if (!pane)
                continue;
            const Track& r = m_rows[row];
            const Track& c = m_cols[col];
            if (r.hidden || c.hidden)
            {
                ::ShowWindow(pane, SW_HIDE);
                continue;
            }
            AfxMoveWindow(pane, c.start, r.start, c.current, r.current, TRUE);
            // Tests the pane's own style bit, since IsWindowVisible is also false while a parent
            // is hidden. SW_SHOWNA shows the pane without activating it.
            if (!(::GetWindowLongPtrW(pane, GWL_STYLE) & WS_VISIBLE))
                ::ShowWindow(pane, SW_SHOWNA);
        }
    }
    Invalidate();
}

void CSplitterWnd::OnSize(UINT nType, int, int)
{
    Default();
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CSplitterWnd::OnPaint()
{
    // The bars are the background between the panes.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // WS_CLIPCHILDREN from CreateStatic keeps this fill off the panes.
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
}

// Looks along one axis only. A track with start 0 and size 100 and a gap of 6 owns positions 100
// to 105.
int CSplitterWnd::BarAt(const std::vector<Track>& tracks, int position) const
{
    for (size_t i = 0; i < tracks.size(); ++i)
    {
        const Track& t = tracks[i];
        if (t.hidden)
            continue;
        int barStart = t.start + t.current;
        // No bar after the last visible track.
        bool later = false;
        for (size_t j = i + 1; j < tracks.size(); ++j)
            later = later || !tracks[j].hidden;
        if (later && position >= barStart && position < barStart + m_cxSplitterGap)
            return static_cast<int>(i);
    }
    return -1;
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point)
{
    // Where two bars cross, both indices are set and the drag resizes a row and a column together.
    m_trackRow = BarAt(m_rows, point.y);
    m_trackCol = BarAt(m_cols, point.x);
    if (m_trackRow >= 0 || m_trackCol >= 0)
        SetCapture();
}

void CSplitterWnd::OnMouseMove(UINT, CPoint point)
{
    if (m_trackRow < 0 && m_trackCol < 0)
        return;
    // The bar follows the mouse; the cell before it keeps at least its minimum.
    if (m_trackRow >= 0)
    {
        Track& t = m_rows[m_trackRow];
        // A row starting at 106 with the mouse at 200 gets an ideal of 94, or its minimum if that
        // is larger.
        t.ideal = std::max(static_cast<int>(point.y) - t.start, t.minimum);
    }
    if (m_trackCol >= 0)
    {
        Track& t = m_cols[m_trackCol];
        t.ideal = std::max(static_cast<int>(point.x) - t.start, t.minimum);
    }
    RecalcLayout();
}

void CSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_trackRow < 0 && m_trackCol < 0)
        return;
    // The final position is applied before the indices are cleared, because OnMouseMove does
    // nothing without them.
    OnMouseMove(nFlags, point);
    m_trackRow = m_trackCol = -1;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CSplitterWnd::OnCaptureChanged(CWnd*)
{
    // Ends the drag also when another window takes the capture; the sizes reached so far stay.
    m_trackRow = m_trackCol = -1;
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Panes pass WM_SETCURSOR up to their parent, so pWnd tells whether the mouse is over the
    // splitter itself.
    if (nHitTest == HTCLIENT && pWnd == this)
    {
        POINT p;
        ::GetCursorPos(&p);
        ScreenToClient(&p);
        bool row = BarAt(m_rows, p.y) >= 0;
        bool col = BarAt(m_cols, p.x) >= 0;
        if (row || col)
        {
            ::SetCursor(AfxGetSystemCursor(row && col ? IDC_SIZEALL : row ? IDC_SIZENS : IDC_SIZEWE));
            return TRUE;
        }
    }
    return static_cast<BOOL>(Default());
}
