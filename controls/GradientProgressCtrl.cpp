/*
 * Keeps its own copy of range and position and paints the bar from that copy instead of asking the
 * standard control. OnPaint passes the client area to PaintTo, which turns the position into a
 * pixel extent, lets DrawGradient paint bar and background, and then draws the percentage over
 * them. The setters work without a window too: they store the value and skip the message.
 */
#include "controls/GradientProgressCtrl.h"

#include "controls/MemDCEx.h"

#include "framework/gdi/Gdi.h"
#include "framework/win/WndMsgMap.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CGradientProgressCtrl, CProgressCtrl)

BEGIN_MESSAGE_MAP(CGradientProgressCtrl, CProgressCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CGradientProgressCtrl::CGradientProgressCtrl() : m_clrBk(::GetSysColor(COLOR_BTNFACE)) {}

int CGradientProgressCtrl::SetRange(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
    m_nPos = nLower;
    if (!m_hWnd)
        return 0;
    return static_cast<int>(SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)));
}

int CGradientProgressCtrl::SetPos(int nPos)
{
    m_nPos = nPos;
    return m_hWnd ? static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(nPos))) : 0;
}

int CGradientProgressCtrl::SetStep(int nStep)
{
    m_nStep = nStep;
    return m_hWnd ? static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(nStep))) : 0;
}

CString CGradientProgressCtrl::GetPercentText() const
{
    if (!m_bShowPercent || m_nPos < m_nLower || m_nPos > m_nUpper || m_nLower == m_nUpper)
        return CString();
    // Widened to long long because the difference of two distant ints could overflow. Position 50
    // in the range 0 to 200 gives 25.
    const float value = 100.0f * static_cast<float>(static_cast<long long>(m_nPos) - m_nLower) /
                        static_cast<float>(static_cast<long long>(m_nUpper) - m_nLower);
    CString text;
    text.Format(L"%3.0f %%", static_cast<double>(value));
    return text;
}

void CGradientProgressCtrl::OnPaint()
{
    // CPaintDC validates the update region; without it WM_PAINT would keep coming. OnEraseBkgnd
    // erases nothing, so the background is painted in PaintTo as well.
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    PaintTo(&dc, rc);
}

void CGradientProgressCtrl::PaintTo(CDC* pDC, const CRect& rc)
{
    if (m_nPos < m_nLower || m_nPos > m_nUpper)
    {
        pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
        return;
    }
    // GetStyle needs a window; without one the bar is painted horizontally.
    const bool vertical = m_hWnd && (GetStyle() & PBS_VERTICAL);
    const int length = vertical ? rc.bottom : rc.right;
    int extent = 0;
    if (m_nLower != m_nUpper)
    {
        const float fraction = static_cast<float>(static_cast<long long>(m_nPos) - m_nLower) /
                               static_cast<float>(static_cast<long long>(m_nUpper) - m_nLower);
        // A quarter of the range on a bar 300 pixels long gives an extent of 75.
        extent = static_cast<int>(fraction * static_cast<float>(length));
        DrawGradient(pDC, rc, extent, vertical);
    }
    else
        pDC->FillSolidRect(&rc, m_clrBk); // an empty range: nothing filled

    const CString text = GetPercentText();
    if (text.IsEmpty())
        return;
    const CTextColorScope color(pDC->m_hDC, m_clrText);
    const CBkModeScope mode(pDC->m_hDC, TRANSPARENT);
    CRect textRect = rc;
    pDC->DrawText(text, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Paints one band per step of the channel that changes most. From pure red to pure blue n is 255,
// so a 510 pixel bar has bands of 2 pixels. With an extent of 75 the band from 74 to 76 is the
// last one painted, and the background starts at 76.
void CGradientProgressCtrl::DrawGradient(CDC* pDC, const CRect& rc, int extent, bool vertical)
{
    CMemDCEx dc(pDC);
    const int dR = GetRValue(m_clrEnd) - GetRValue(m_clrStart);
    const int dG = GetGValue(m_clrEnd) - GetGValue(m_clrStart);
    const int dB = GetBValue(m_clrEnd) - GetBValue(m_clrStart);
    const int n = std::max({std::abs(dR), std::abs(dG), std::abs(dB)});
    const int length = vertical ? rc.bottom : rc.right;
    // The stretch from edge to the end of the bar, across it.
    auto rest = [&](int edge) { return vertical ? CRect(0, edge, rc.right, rc.bottom) : CRect(edge, 0, rc.right, rc.bottom); };
    // Handled apart, since the band length and colour steps below divide by n.
    if (n == 0)
    {
        // One colour: the filled part in it, the rest in the background.
        const int edge = std::clamp(extent, 0, length);
        const CRect filled = vertical ? CRect(0, 0, rc.right, edge) : CRect(0, 0, edge, rc.bottom);
        dc.FillSolidRect(&filled, m_clrStart);
        dc.FillSolidRect(rest(edge), m_clrBk);
        return;
    }
    const float bandLength = static_cast<float>(length) / static_cast<float>(n);
    const float stepR = static_cast<float>(dR) / static_cast<float>(n);
    const float stepG = static_cast<float>(dG) / static_cast<float>(n);
    const float stepB = static_cast<float>(dB) / static_cast<float>(n);
    for (int i = 0; i < n; ++i)
    {
        const float fi = static_cast<float>(i);
        const int nearEdge = static_cast<int>(fi * bandLength);
        // Same formula as the next band's near edge, so rounding leaves no gap between them. When
        // bands are narrower than a pixel, some are empty.
        const int farEdge = static_cast<int>((fi + 1) * bandLength);
        const CRect band = vertical ? CRect(0, nearEdge, rc.right + 1, farEdge) : CRect(nearEdge, 0, farEdge, rc.bottom + 1);
        const COLORREF color = RGB(static_cast<int>(static_cast<float>(GetRValue(m_clrStart)) + stepR * fi) & 0xFF,
                                   static_cast<int>(static_cast<float>(GetGValue(m_clrStart)) + stepG * fi) & 0xFF,
                                   static_cast<int>(static_cast<float>(GetBValue(m_clrStart)) + stepB * fi) & 0xFF);
        dc.FillSolidRect(&band, color);
        // At the full position no band edge lies beyond the extent, so all bands are painted and
        // no background follows.
        if (farEdge > extent)
        {
            dc.FillSolidRect(rest(farEdge), m_clrBk);
            break;
        }
    }
}
