/*
 * Draws a grid of colour cells and turns keys and mouse into a selection that the parent hears
 * about through WM_COMMAND. Painting and hit testing both take their geometry from GetCellRect,
 * and CalcSize must agree with it. m_nSel and m_color change together in SetColor and SetCurSel,
 * which send nothing; Move and the input handlers do the notifying. m_nHot serves only the
 * highlight under the mouse.
 */
#include "kit/ColorSelector.h"

#include "kit/KitDraw.h"
#include "kit/res/DockingRes.h"

#include "core/DpiScaler.h"
#include "framework/base/Handle.h"
#include "framework/win/WndMsgMap.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXTColorSelectorCtrl, CWnd)

namespace
{
// Row by row: dark to light, each row from warm to cool and grey last.
const COLORREF kPalette[CXTColorSelectorCtrl::kColumns * CXTColorSelectorCtrl::kRows] = {
    RGB(0x00, 0x00, 0x00), RGB(0x99, 0x33, 0x00), RGB(0x33, 0x33, 0x00), RGB(0x00, 0x33, 0x00),
    RGB(0x00, 0x33, 0x66), RGB(0x00, 0x00, 0x80), RGB(0x33, 0x33, 0x99), RGB(0x33, 0x33, 0x33),
    RGB(0x80, 0x00, 0x00), RGB(0xFF, 0x66, 0x00), RGB(0x80, 0x80, 0x00), RGB(0x00, 0x80, 0x00),
    RGB(0x00, 0x80, 0x80), RGB(0x00, 0x00, 0xFF), RGB(0x66, 0x66, 0x99), RGB(0x80, 0x80, 0x80),
    RGB(0xFF, 0x00, 0x00), RGB(0xFF, 0x99, 0x00), RGB(0x99, 0xCC, 0x00), RGB(0x33, 0x99, 0x66),
    RGB(0x33, 0xCC, 0xCC), RGB(0x33, 0x66, 0xFF), RGB(0x80, 0x00, 0x80), RGB(0x96, 0x96, 0x96),
    RGB(0xFF, 0x00, 0xFF), RGB(0xFF, 0xCC, 0x00), RGB(0xFF, 0xFF, 0x00), RGB(0x00, 0xFF, 0x00),
    RGB(0x00, 0xFF, 0xFF), RGB(0x00, 0xCC, 0xFF), RGB(0x99, 0x33, 0x66), RGB(0xC0, 0xC0, 0xC0),
    RGB(0xFF, 0x99, 0xCC), RGB(0xFF, 0xCC, 0x99), RGB(0xFF, 0xFF, 0x99), RGB(0xCC, 0xFF, 0xCC),
    RGB(0xCC, 0xFF, 0xFF), RGB(0x99, 0xCC, 0xFF), RGB(0xCC, 0x99, 0xFF), RGB(0xFF, 0xFF, 0xFF),
};

// Pixel sizes before DPI scaling.
const int kCell = 18;
const int kGap = 2;
const int kMargin = 3;
}

BEGIN_MESSAGE_MAP(CXTColorSelectorCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

COLORREF CXTColorSelectorCtrl::GetPaletteColor(int nIndex)
{
    return nIndex >= 0 && nIndex < GetPaletteCount() ? kPalette[nIndex] : RGB(0, 0, 0);
}

// Relies on the name strings having consecutive ids in palette order. An index out of range is
// clamped: 45 gives the name of entry 39.
UINT CXTColorSelectorCtrl::GetPaletteNameId(int nIndex)
{
    return XTP_IDS_COLOR_NAME_FIRST + static_cast<UINT>(std::clamp(nIndex, 0, GetPaletteCount() - 1));
}

int CXTColorSelectorCtrl::FindPaletteColor(COLORREF color)
{
    // The match is exact: RGB(0x96, 0x96, 0x96) gives 23, a grey one step off gives -1.
    for (int i = 0; i < GetPaletteCount(); ++i)
        if (kPalette[i] == color)
            return i;
    return -1;
}

CSize CXTColorSelectorCtrl::CalcSize(HWND hWnd)
{
    CDpiScaler scaler = hWnd ? CDpiScaler(hWnd) : CDpiScaler();
    const int cell = scaler.Scale(kCell, FALSE), gap = scaler.Scale(kGap, FALSE), margin = scaler.Scale(kMargin, FALSE);
    // Each part is scaled before it is multiplied, as in GetCellRect, so rounding cannot make the
    // two disagree. Unscaled, the width is 6 + 8 * 18 + 7 * 2 = 164 and the height 6 + 5 * 18 + 4
    // * 2 = 104.
    return CSize(margin * 2 + kColumns * cell + (kColumns - 1) * gap, margin * 2 + kRows * cell + (kRows - 1) * gap);
}

BOOL CXTColorSelectorCtrl::CreateSelector(const CRect& rc, CWnd* pParent, UINT nID)
{
    // The class has no background brush, as OnPaint fills the whole client area. CS_DBLCLKS makes
    // the second press of a double click arrive as WM_LBUTTONDBLCLK, which the message map does
    // not list, so that press picks nothing.
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, AfxGetSystemCursor(IDC_ARROW), nullptr);
    return CreateEx(0, cls, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rc.left, rc.top, rc.Width(), rc.Height(),
                    pParent->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

void CXTColorSelectorCtrl::SetColor(COLORREF color)
{
    m_color = color;
    int index = FindPaletteColor(color);
    // May be -1, so code that uses m_nSel as an index has to test it first.
    m_nSel = index;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CXTColorSelectorCtrl::SetCurSel(int nIndex)
{
    // A bad index leaves selection and colour as they were.
    if (nIndex < 0 || nIndex >= GetPaletteCount())
        return;
    m_nSel = nIndex;
    m_color = kPalette[nIndex];
    if (m_hWnd)
        Invalidate(FALSE);
}

CRect CXTColorSelectorCtrl::GetCellRect(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetPaletteCount())
        return CRect();
    CDpiScaler scaler(m_hWnd);
    const int cell = scaler.Scale(kCell, FALSE), gap = scaler.Scale(kGap, FALSE), margin = scaler.Scale(kMargin, FALSE);
    // Unscaled, index 10 is column 2, row 1: x = 3 + 2 * 20 = 43 and y = 3 + 20 = 23.
    const int x = margin + (nIndex % kColumns) * (cell + gap);
    const int y = margin + (nIndex / kColumns) * (cell + gap);
    return CRect(x, y, x + cell, y + cell);
}

int CXTColorSelectorCtrl::HitTest(CPoint point) const
{
    for (int i = 0; i < GetPaletteCount(); ++i)
    {
        CRect rc = GetCellRect(i);
        // One pixel more on each side shares out an unscaled gap of 2: cell 0 takes x from 2 to 21
        // and cell 1 starts at 22, as PtInRect leaves out the right edge. In a wider, scaled gap a
        // strip in the middle hits nothing.
        rc.InflateRect(1, 1);
        if (rc.PtInRect(point))
            return i;
    }
    return -1;
}

void CXTColorSelectorCtrl::Notify(UINT nCode)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), nCode), reinterpret_cast<LPARAM>(m_hWnd));
}

BOOL CXTColorSelectorCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CXTColorSelectorCtrl::OnPaint()
{
    const CPaintDCHandle painting(m_hWnd);
    HDC dc = painting.Get();
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_MENU));
    const BOOL focus = ::GetFocus() == m_hWnd;
    for (int i = 0; i < GetPaletteCount(); ++i)
    {
        CRect rc = GetCellRect(i);
        // Filling the larger rectangle and then its inside leaves a ring one pixel wide, with a
        // pixel of background between it and the swatch. The selection colour wins when a cell is
        // both selected and hot.
        if (i == m_nSel || i == m_nHot)
        {
            CRect ring = rc;
            ring.InflateRect(2, 2);
            ::FillRect(dc, &ring, ::GetSysColorBrush(i == m_nSel ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
            ring.DeflateRect(1, 1);
            ::FillRect(dc, &ring, ::GetSysColorBrush(COLOR_MENU));
        }
        XTPFillColor(dc, rc, kPalette[i]);
        ::FrameRect(dc, &rc, ::GetSysColorBrush(COLOR_BTNSHADOW));
        if (i == m_nSel && focus)
        {
            CRect dots = rc;
            dots.InflateRect(3, 3);
            ::DrawFocusRect(dc, &dots);
        }
    }
}

void CXTColorSelectorCtrl::Move(int nIndex)
{
    // The selection changes before the notice goes out, so a parent that calls GetColor in its
    // handler reads the new colour.
    SetCurSel(std::clamp(nIndex, 0, GetPaletteCount() - 1));
    Notify(XTP_CSN_SELCHANGE);
}

void CXTColorSelectorCtrl::OnKeyDown(UINT nChar, UINT, UINT)
{
    const int count = GetPaletteCount();
    int sel = m_nSel < 0 ? 0 : m_nSel;
    switch (nChar)
    {
    // With nothing selected, any arrow goes to cell 0. Otherwise adding count keeps the left side
    // of % from going negative, and the ends wrap: Left from 0 gives 39, Up from 3 gives (3 + 40 -
    // 8) % 40 = 35, the bottom of the same column, and Down from 35 returns to 3.
    case VK_LEFT: Move(m_nSel < 0 ? 0 : (sel + count - 1) % count); break;
    case VK_RIGHT: Move(m_nSel < 0 ? 0 : (sel + 1) % count); break;
    case VK_UP: Move(m_nSel < 0 ? 0 : (sel + count - kColumns) % count); break;
    case VK_DOWN: Move(m_nSel < 0 ? 0 : (sel + kColumns) % count); break;
    case VK_HOME: Move(0); break;
    case VK_END: Move(count - 1); break;
    case VK_RETURN:
    case VK_SPACE:
        // With a colour outside the palette no cell is marked, and Enter or Space has nothing to
        // take.
        if (m_nSel >= 0)
            Notify(XTP_CSN_SELENDOK);
        break;
    case VK_ESCAPE:
        Notify(XTP_CSN_SELENDCANCEL);
        break;
    default:
        break;
    }
}

void CXTColorSelectorCtrl::OnLButtonDown(UINT, CPoint point)
{
    // Comes before the hit test, so a click on the margin also gives the control the keyboard.
    SetFocus();
    int index = HitTest(point);
    if (index < 0)
        return;
    m_bPressed = TRUE;
    SetCurSel(index);
}

void CXTColorSelectorCtrl::OnLButtonUp(UINT, CPoint point)
{
    // A release counts only after a press on a cell here. The cell under the release is the one
    // taken, even if the press was on another; off the cells nothing is sent, but the pressed cell
    // stays selected.
    if (!m_bPressed)
        return;
    m_bPressed = FALSE;
    int index = HitTest(point);
    if (index >= 0)
    {
        SetCurSel(index);
        Notify(XTP_CSN_SELENDOK);
    }
}

void CXTColorSelectorCtrl::OnMouseMove(UINT, CPoint point)
{
    int hot = HitTest(point);
    if (hot == m_nHot)
        return;
    m_nHot = hot;
    Invalidate(FALSE);
    // TME_LEAVE tracking ends once WM_MOUSELEAVE has been sent, so it is asked for again whenever
    // the hot cell changes. Without it the last cell would stay lit after the mouse has gone.
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
}

void CXTColorSelectorCtrl::OnMouseLeave()
{
    m_nHot = -1;
    Invalidate(FALSE);
}

void CXTColorSelectorCtrl::OnSetFocus(CWnd*)
{
    // The dotted frame depends on the focus, so gaining or losing it needs a repaint.
    Invalidate(FALSE);
}

void CXTColorSelectorCtrl::OnKillFocus(CWnd*)
{
    Invalidate(FALSE);
}

UINT CXTColorSelectorCtrl::OnGetDlgCode()
{
    // Without this a dialog would use the arrow keys to move between its controls, and OnKeyDown
    // would not see them.
    return DLGC_WANTARROWS;
}
