/*
 * Divides an area of the parent window into panes separated by bars that can be dragged. The panes
 * are separate windows which the splitter moves in the parent's client coordinates; it paints only
 * the bars itself. Lengths are remembered as shares of kWhole, and ComputePositions turns them
 * into pixel positions that PositionPanes applies, on each change of size or of lengths. A drag
 * works the other way round: it changes a position first, and releasing the button converts the
 * result back into shares.
 */
#include "controls/treesheet/TreePropSheetSplitter.h"

#include "framework/base/Handle.h"
#include "framework/gdi/Gdi.h"
#include "framework/win/WndMsgMap.h"

#include <algorithm>

namespace TreePropSheet
{
BEGIN_MESSAGE_MAP(CTreePropSheetSplitter, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SIZE()
    ON_WM_WINDOWPOSCHANGING()
    ON_MESSAGE(WM_NCCREATE, OnNcCreateMessage)
END_MESSAGE_MAP()

CTreePropSheetSplitter::CTreePropSheetSplitter(int nPanes, int nOrientation, const int* pMinLengths, int nBarWidth)
    : m_nPanes(std::max(0, nPanes)), m_nOrientation(nOrientation), m_nBarWidth(nBarWidth),
      m_panes(m_nPanes, nullptr), m_proportions(m_nPanes, 0), m_positions(m_nPanes + 1, 0),
      m_minLengths(m_nPanes, 0), m_fixed(m_nPanes, false)
{
    // The last pane takes the remainder, so the shares add up to exactly kWhole despite rounding.
    // Were kWhole 100, three panes would get 33, 33 and 34.
    int sum = 0;
    for (int i = 0; i + 1 < m_nPanes; ++i)
    {
        m_proportions[i] = (m_nPanes / 2 + kWhole) / m_nPanes;
        sum += m_proportions[i];
    }
    if (m_nPanes > 0)
        m_proportions[m_nPanes - 1] = kWhole - sum;
    for (int i = 0; i < m_nPanes && pMinLengths; ++i)
        m_minLengths[i] = pMinLengths[i];
}

HCURSOR CTreePropSheetSplitter::SplitterCursor() const
{
    LPCWSTR id = !m_bDraggable ? IDC_ARROW : m_nOrientation == SideBySide ? IDC_SIZEWE : IDC_SIZENS;
    // LR_SHARED leaves the cursor to the system, so it must not be destroyed here.
    return static_cast<HCURSOR>(::LoadImageW(nullptr, id, IMAGE_CURSOR, 64, 64, LR_SHARED));
}

BOOL CTreePropSheetSplitter::CreateSplitterWindow(CWnd* pParent, const RECT& rect, UINT nID)
{
    // No background brush is given: OnPaint fills the bars, and the rest of the window lies under
    // the panes.
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, SplitterCursor(), nullptr, nullptr);
    return CWnd::CreateEx(0, cls, nullptr, WS_CHILD | WS_VISIBLE, rect, pParent, nID);
}

void CTreePropSheetSplitter::EnableDragging(bool bEnable)
{
    m_bDraggable = bEnable;
    // The cursor belongs to the window class, so the change reaches every window of that class.
    // Without a window the flag is enough, as CreateSplitterWindow asks for the cursor again.
    if (m_hWnd)
        ::SetClassLongPtrW(m_hWnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(SplitterCursor()));
}

void CTreePropSheetSplitter::SetFixedPanes(const bool* pFixed)
{
    // The count lets ComputePositions tell whether some, but not all, panes are fixed; only then
    // does it treat them specially. pFixed must hold an entry for each pane.
    m_nFixedCount = 0;
    for (int i = 0; i < m_nPanes; ++i)
    {
        m_fixed[i] = pFixed[i];
        m_nFixedCount += pFixed[i] ? 1 : 0;
    }
}

void CTreePropSheetSplitter::ClearFixedPanes()
{
    std::fill(m_fixed.begin(), m_fixed.end(), false);
    m_nFixedCount = 0;
}

CRect CTreePropSheetSplitter::RectInParent() const
{
    CRect rect;
    GetWindowRect(&rect);
    ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
}

int CTreePropSheetSplitter::Along(const CRect& rect, bool start) const
{
    // The layout arithmetic uses a single axis; the two Along methods are where left/right or
    // top/bottom is chosen.
    if (m_nOrientation == SideBySide)
        return start ? rect.left : rect.right;
    return start ? rect.top : rect.bottom;
}

int CTreePropSheetSplitter::Along(CPoint point) const
{
    return m_nOrientation == SideBySide ? point.x : point.y;
}

int CTreePropSheetSplitter::PixelLength(int nIndex, int nAvailable) const
{
    // Rounds to the nearest pixel: a quarter of 602 is 150.5 and gives 151. The product is formed
    // in 64 bits so that it cannot overflow an int.
    return static_cast<int>((static_cast<long long>(m_proportions[nIndex]) * nAvailable + kWhole / 2) / kWhole);
}

void CTreePropSheetSplitter::AttachPane(int nIndex, CWnd* pWnd)
{
    // The index is not checked. A pane that already has a window is placed at once from the
    // current positions, without redrawing.
    m_panes[nIndex] = pWnd;
    if (pWnd && pWnd->m_hWnd)
    {
        const CRect bounds = GetPaneBounds(nIndex);
        pWnd->SetWindowPos(nullptr, bounds.left, bounds.top, bounds.Width(), bounds.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
}

CRect CTreePropSheetSplitter::GetPaneBounds(int nIndex) const
{
    CRect rect = m_hWnd ? RectInParent() : CRect();
    // A position is where its pane starts, and the bar lies just before the next one. With
    // positions 10, 185 and 620 and a bar of 5, pane 0 spans 10 to 180 and pane 1 spans 185 to
    // 615. The other axis comes from the splitter's own window.
    const int from = m_positions[nIndex];
    const int to = m_positions[nIndex + 1] - m_nBarWidth;
    if (m_nOrientation == SideBySide)
    {
        rect.left = from;
        rect.right = to;
    }
    else
    {
        rect.top = from;
        rect.bottom = to;
    }
    return rect;
}

void CTreePropSheetSplitter::SetPaneLengths(const int* pLengths)
{
    long long total = 0;
    for (int i = 0; i < m_nPanes; ++i)
        total += pLengths[i];
    // Only the ratio counts: 170 and 430 in a space of 300 become 85 and 215, before minimums. A
    // total of zero keeps the old shares, and also keeps the code below from running without
    // panes.
    if (total > 0)
    {
        int sum = 0;
        for (int i = 0; i + 1 < m_nPanes; ++i)
        {
            m_proportions[i] = static_cast<int>((pLengths[i] * static_cast<long long>(kWhole) + total / 2) / total);
            sum += m_proportions[i];
        }
        m_proportions[m_nPanes - 1] = kWhole - sum;
    }
    ComputePositions();
    PositionPanes();
}

void CTreePropSheetSplitter::ComputePositions()
{
    if (m_hWnd)
        ComputePositions(RectInParent());
}

void CTreePropSheetSplitter::ComputePositions(const CRect& rect)
{
    const int n = m_nPanes;
    const int start = Along(rect, true);
    const int available = Along(rect, false) - start - (n - 1) * m_nBarWidth;
    // Leaving before m_nLastAvailable changes lets fixed panes return to their earlier pixel
    // length when there is room again. It also keeps zero out of the divisions below.
    if (n == 0 || available <= 0)
    {
        // No room: every pane is empty; the proportions and the last lengths stay.
        for (int i = 0; i <= n; ++i)
            m_positions[i] = start + i * m_nBarWidth;
        return;
    }
    const long long A = available;

    bool skipMinimums = false;
    if (m_nFixedCount > 0 && m_nFixedCount < n)
    {
        // Multiplying a share by oldA / A keeps its pixels; free panes also split the difference
        // evenly. From 600 to 800, a fixed 170 stays 170 and a single free pane grows from 430 to
        // 630. The last pane takes the remainder, whether fixed or not.
        const long long oldA = m_nLastAvailable;
        const long long f = n - m_nFixedCount;
        long long sum = 0;
        for (int i = 0; i < n; ++i)
        {
            if (i == n - 1)
            {
                m_proportions[i] = static_cast<int>(kWhole - sum);
                break;
            }
            long long p = (A / 2 + m_proportions[i] * oldA) / A;
            if (!m_fixed[i])
                p += ((A - oldA) * kWhole + (A * f) / 2) / (A * f);
            m_proportions[i] = static_cast<int>(p);
            sum += p;
        }
        // If no pane exceeds its minimum, the space has nothing left to redistribute, so the
        // shares stay as just computed.
        skipMinimums = true;
        for (int i = 0; i < n; ++i)
            if (PixelLength(i, available) > m_minLengths[i])
                skipMinimums = false;
    }

    // Panes below their minimum are raised to it, the others share what is left. A raised
    // pane can land one pixel short by rounding: the passes are bounded.
    for (int pass = 0; !skipMinimums && pass <= n + 1; ++pass)
    {
        // F becomes the share the larger panes hold now, S the share left for them once the small
        // ones are raised. With 600 pixels, lengths 100 and 500 and minimums of 148, the second
        // pane is scaled from 500 to 452. Such shrinking can push another pane below its minimum,
        // hence the next pass.
        long long S = kWhole, F = kWhole;
        bool raised = false;
        for (int j = 0; j < n; ++j)
        {
            const int px = PixelLength(j, available);
            if (px > m_minLengths[j])
                continue;
            F -= m_proportions[j];
            if (px < m_minLengths[j])
            {
                m_proportions[j] = m_minLengths[j] > available
                                       ? kWhole
                                       : static_cast<int>((A / 2 + m_minLengths[j] * static_cast<long long>(kWhole)) / A);
                raised = true;
            }
            S -= m_proportions[j];
        }
        // The minimums use up the whole space, so they are granted in order until nothing is left:
        // with 200 pixels and two minimums of 148, the panes get 148 and 52.
        if (S <= 0)
        {
            long long G = kWhole;
            for (int j = 0; j < n; ++j)
            {
                const long long p = std::min<long long>((A / 2 + m_minLengths[j] * static_cast<long long>(kWhole)) / A, G);
                m_proportions[j] = static_cast<int>(p);
                G -= p;
            }
            break;
        }
        if (S != kWhole && F > 0)
        {
            for (int j = 0; j < n; ++j)
                if (PixelLength(j, available) != m_minLengths[j])
                    m_proportions[j] = static_cast<int>((F / 2 + m_proportions[j] * S) / F);
        }
        if (!raised)
            break;
    }

    // The final entry lies one bar beyond the area's end, so GetPaneBounds needs no special case
    // for the last pane. Taking it from the available space makes that pane absorb the rounding of
    // the others.
    m_positions[0] = start;
    for (int i = 0; i + 1 < n; ++i)
        m_positions[i + 1] = m_positions[i] + PixelLength(i, available) + m_nBarWidth;
    m_positions[n] = start + available + n * m_nBarWidth;
    m_nLastAvailable = available;
}

void CTreePropSheetSplitter::PositionPanes()
{
    if (!m_hWnd)
        return;
    const CRect whole = RectInParent();
    for (int i = 0; i < m_nPanes; ++i)
    {
        if (!m_panes[i] || !m_panes[i]->m_hWnd)
            continue;
        // Panes are moved without redrawing and the whole area is repainted once at the end, which
        // avoids a repaint per pane.
        const CRect bounds = GetPaneBounds(i);
        m_panes[i]->SetWindowPos(nullptr, bounds.left, bounds.top, std::max(0, bounds.Width()),
                                 std::max(0, bounds.Height()), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    RepaintParentArea(whole);
}

CWnd* CTreePropSheetSplitter::FocusPane(int nIndex)
{
    // An index out of range or an empty slot gives null; otherwise the result is whatever SetFocus
    // returns.
    if (nIndex < 0 || nIndex >= m_nPanes || !m_panes[nIndex])
        return nullptr;
    return m_panes[nIndex]->SetFocus();
}

void CTreePropSheetSplitter::RepaintParentArea(const CRect& rect)
{
    ::RedrawWindow(::GetParent(m_hWnd), &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// --- window

LRESULT CTreePropSheetSplitter::OnNcCreateMessage(WPARAM, LPARAM)
{
    // Default processing must succeed first; answering FALSE to WM_NCCREATE cancels the creation
    // of the window.
    if (!Default())
        return FALSE;
    // The splitter draws the only edge between the panes.
    if (HWND parent = ::GetParent(m_hWnd))
        CWnd::ModifyStyleEx(parent, WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return TRUE;
}

int CTreePropSheetSplitter::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CWnd::OnCreate(lpCreateStruct);
}

void CTreePropSheetSplitter::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    ComputePositions();
    PositionPanes();
}

void CTreePropSheetSplitter::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    // Stops Windows from copying the old pixels into the resized window, where bars would show at
    // their former places.
    lpwndpos->flags |= SWP_NOCOPYBITS;
    CWnd::OnWindowPosChanging(lpwndpos);
}

void CTreePropSheetSplitter::OnPaint()
{
    CPaintDC dc(this);
    HWND parent = ::GetParent(m_hWnd);
    // The parent is asked for its dialog brush so that the bars match its background. The brush is
    // borrowed and must not be deleted.
    HBRUSH brush = reinterpret_cast<HBRUSH>(::SendMessageW(parent, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc.m_hDC),
                                                           reinterpret_cast<LPARAM>(parent)));
    if (!brush)
        brush = ::GetSysColorBrush(COLOR_BTNFACE);
    CRect clip;
    dc.GetClipBox(&clip);
    const int origin = Along(RectInParent(), true);
    for (int k = 1; k < m_nPanes; ++k)
    {
        CRect bar = clip;
        // Positions are in parent coordinates, painting is in the splitter's own: with an origin
        // of 10, position 185 and a bar of 5, the bar is filled from 170 to 175.
        const int from = m_positions[k] - m_nBarWidth - origin;
        if (m_nOrientation == SideBySide)
        {
            bar.left = from;
            bar.right = from + m_nBarWidth;
        }
        else
        {
            bar.top = from;
            bar.bottom = from + m_nBarWidth;
        }
        ::FillRect(dc.m_hDC, &bar, brush);
    }
}

// PATINVERT inverts the pixels, so a second call at the same m_nDragPosition removes the line.
// Callers must therefore erase before they change the position.
void CTreePropSheetSplitter::DrawTrackingLine()
{
    CRect line;
    const CRect whole = RectInParent();
    const int from = m_nDragPosition - m_nBarWidth - Along(whole, true);
    if (m_nOrientation == SideBySide)
        line.SetRect(from, 0, from + m_nBarWidth, m_nDragLineLength);
    else
        line.SetRect(0, from, m_nDragLineLength, from + m_nBarWidth);
    // The window's whole DC, as GetWindowDC gives it.
    const CClientDCHandle window(m_hWnd, DCX_WINDOW | DCX_USESTYLE);
    HDC dc = window.Get();
    if (!dc)
        return;
    static const WORD pattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    // Destruction runs in reverse order: the selection goes first, then the brush, then the
    // bitmap.
    const CGdiHandle bitmap(::CreateBitmap(8, 8, 1, 1, pattern));
    const CGdiHandle halftone(::CreatePatternBrush(static_cast<HBITMAP>(bitmap.Get())));
    const CSelectObject select(dc, halftone.Get());
    ::PatBlt(dc, line.left, line.top, line.Width(), line.Height(), PATINVERT);
}

void CTreePropSheetSplitter::OnLButtonDown(UINT, CPoint point)
{
    if (!m_bDraggable || m_nPanes < 2)
        return;
    ClientToScreen(&point);
    ::ScreenToClient(::GetParent(m_hWnd), &point);
    const int c = Along(point);
    SetCapture();
    int k = 1;
    // Finds the first position at or after the mouse, whose bar lies just before it. For a bar
    // from 180 to 185, a press at 182 finds position 185 and a grab offset of -3; moving to 202
    // then gives 205, so the bar does not jump to the mouse.
    while (k < m_nPanes && m_positions[k] < c)
        ++k;
    if (k >= m_nPanes)
        k = m_nPanes - 1;
    m_nDraggedBar = k;
    m_nDragPosition = m_positions[k];
    m_nGrabOffset = c - m_positions[k];
    const CRect whole = RectInParent();
    m_nDragLineLength = m_nOrientation == SideBySide ? whole.Height() : whole.Width();
    DrawTrackingLine();
}

void CTreePropSheetSplitter::OnMouseMove(UINT, CPoint point)
{
    // Holding the capture is what marks a drag in progress.
    if (::GetCapture() != m_hWnd)
        return;
    ClientToScreen(&point);
    ::ScreenToClient(::GetParent(m_hWnd), &point);
    const int k = m_nDraggedBar;
    DrawTrackingLine();
    m_nDragPosition = Along(point) - m_nGrabOffset;
    // The limits keep both neighbours at their minimum. With positions 10, 185 and 620, a bar of 5
    // and minimums of 148, the position stays between 163 and 467.
    const int upper = m_positions[k + 1] - m_nBarWidth - m_minLengths[k];
    const int lower = m_positions[k - 1] + m_nBarWidth + m_minLengths[k - 1];
    if (m_nDragPosition > upper)
        m_nDragPosition = upper;
    else if (m_nDragPosition < lower)
        m_nDragPosition = lower;
    DrawTrackingLine();
    if (m_bLiveDrag)
    {
        // Only the position follows the mouse; the shares stay unchanged until the button is
        // released.
        m_positions[k] = m_nDragPosition;
        PositionPanes();
    }
}

void CTreePropSheetSplitter::OnLButtonUp(UINT, CPoint)
{
    if (::GetCapture() != m_hWnd)
        return;
    // Erases the line left by the last move, so it must come before the panes are placed.
    DrawTrackingLine();
    ::ReleaseCapture();
    const int k = m_nDraggedBar;
    m_positions[k] = m_nDragPosition;
    const long long A = m_nLastAvailable > 0 ? m_nLastAvailable : 1;
    // Only the two neighbours of the bar get new shares; their common length is unchanged, so
    // other panes keep theirs. Dropping at 205 between 10 and 620 with 600 available gives 190/600
    // and 410/600.
    m_proportions[k - 1] = static_cast<int>(((m_positions[k] - m_positions[k - 1] - m_nBarWidth) * kWhole + A / 2) / A);
    m_proportions[k] = static_cast<int>(((m_positions[k + 1] - m_positions[k] - m_nBarWidth) * kWhole + A / 2) / A);
    PositionPanes();
}
}
