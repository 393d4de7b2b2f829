/*
 * Keeps a position within a range and draws it as a bar, filled by a brush or a gradient, with
 * optional text. Changes go through ApplyPos, which limits the value and lets OnPosChanging refuse
 * it; in the snake style, MoveSnake first works out a tail as well. Drawing measures the bar as a
 * stretch from its starting end, and BarToClient alone turns that into a rectangle for the
 * direction in use. The text can be drawn twice with different clipping, so that its colour
 * changes where the bar ends.
 */
#include "controls/Progress.h"

#include "controls/MemDCEx.h"

#include "core/FormatConversions.h"
#include "framework/gdi/Gdi.h"

#include <climits>
#include <cstdlib>

namespace
{
// The initial gradient: the active caption's colours.
COLORREF GradientCaptionEnd()
{
    BOOL gradientCaptions = FALSE;
    // Without gradient captions, the end colour is the start colour set in the constructor, so the
    // bar begins as a flat fill.
    if (::SystemParametersInfoW(SPI_GETGRADIENTCAPTIONS, 0, &gradientCaptions, 0) && gradientCaptions)
        return ::GetSysColor(COLOR_GRADIENTACTIVECAPTION);
    return ::GetSysColor(COLOR_ACTIVECAPTION);
}

// (value - lower) * length / (upper - lower) in single precision, as an integer; the range
// is not empty.
int Scale(int value, int lower, int upper, int length)
{
    // The differences are taken in 64 bits because a range from INT_MIN to INT_MAX would overflow
    // an int. A value of 30 in 0 to 120 over 200 pixels gives 50; fractions are cut off.
    const float part = static_cast<float>(static_cast<long long>(value) - lower);
    const float range = static_cast<float>(static_cast<long long>(upper) - lower);
    return static_cast<int>(part * static_cast<float>(length) / range);
}

// The owner's format may hold one int conversion (or none): anything else would read an
// argument that is not there.
bool IsSafeBarFormat(const CString& format)
{
    return FormatConversionsMatch(L"%d", format) || FormatConversionsMatch(L"", format);
}
}

CProgress::CProgress()
    : m_crBk(::GetSysColor(COLOR_BTNFACE)),
      m_crTextOnBar(::GetSysColor(COLOR_CAPTIONTEXT)),
      m_crTextOnBk(::GetSysColor(COLOR_BTNTEXT))
{
    SetColors(2, ::GetSysColor(COLOR_ACTIVECAPTION), GradientCaptionEnd());
}

int CProgress::SetPos(int nPos)
{
    const int old = m_nPos;
    // MoveSnake answers FALSE unless the snake style is set; otherwise it has already applied the
    // position itself.
    if (!MoveSnake(nPos, FALSE))
        ApplyPos(nPos);
    return old;
}

int CProgress::OffsetPos(int nDelta)
{
    const int old = m_nPos;
    // The sum is formed in 64 bits and limited to int, so a large step stops at the end of the
    // range and does not wrap round.
    if (!MoveSnake(nDelta, TRUE))
        ApplyPos(static_cast<int>(std::clamp<long long>(static_cast<long long>(m_nPos) + nDelta, INT_MIN, INT_MAX)));
    return old;
}

int CProgress::SetStep(int nStep)
{
    const int old = m_nStep;
    m_nStep = nStep;
    return old;
}

void CProgress::SetRange(int nA, int nB)
{
    // The ends may come in either order: 100 and 0 give the range 0 to 100. ApplyPos relies on
    // lower not exceeding upper.
    m_nLower = std::min(nA, nB);
    m_nUpper = std::max(nA, nB);
    // Pulls the position into the new range. If OnPosChanging refuses, it stays outside, and
    // DrawProgress then paints the background alone.
    ApplyPos(m_nPos);
}

void CProgress::ApplyPos(int nPos)
{
    nPos = std::clamp(nPos, m_nLower, m_nUpper);
    // An unchanged position calls neither hook. OnPosChanged runs after the new value has been
    // stored.
    if (nPos != m_nPos && OnPosChanging(m_nPos, nPos))
    {
        m_nPos = nPos;
        OnPosChanged(nPos);
    }
}

void CProgress::AdvanceAnimation(int nStep)
{
    const int period = static_cast<int>(static_cast<float>(m_nUpper - m_nLower) * m_fStretch);
    if (period == 0)
        return; // an empty range: nothing rotates
    // With a range of 100 and a stretch of 2 the period is 200, so 190 plus a step of 15 wraps to
    // 5. A negative step can leave a negative offset, as % keeps the sign.
    m_nAnimPos = static_cast<int>((static_cast<long long>(m_nAnimPos) + nStep) % period);
}

// Only left and right of stretch are used, as distances from the bar's starting end. Vertical bars
// grow upwards: 0 to 50 in a height of 200 becomes the lowest 50 pixels, or the top 50 when
// reversed.
CRect CProgress::BarToClient(const ProgressDrawInfo& info, const CRect& stretch) const
{
    const CRect& r = info.rcClient;
    const int length = stretch.right - stretch.left;
    const bool reverse = (info.dwStyle & PBSX_REVERSE) != 0;
    if (info.dwStyle & PBS_VERTICAL)
    {
        const int offset = reverse ? stretch.left : r.Height() - stretch.right;
        return CRect(r.left, r.top + offset, r.right, r.top + offset + length);
    }
    const int offset = reverse ? r.Width() - stretch.right : stretch.left;
    return CRect(r.left + offset, r.top, r.left + offset + length, r.bottom);
}

void CProgress::DrawProgress(CDC* pDC, const CRect& rcClient)
{
    if (m_rgnClip.m_hObject)
    {
        // The region is kept relative to the client's corner. Selecting it copies it, so the shift
        // that follows leaves m_rgnClip unchanged.
        pDC->SelectClipRgn(&m_rgnClip);
        ::OffsetClipRgn(pDC->m_hDC, rcClient.left, rcClient.top);
    }
    const bool transparent = !m_pBkBrush && m_crBk == CLR_NONE;
    CMemDCEx dc(pDC, &rcClient, transparent);
    if (m_pBkBrush)
        dc.FillRect(&rcClient, m_pBkBrush);
    else if (m_crBk != CLR_NONE)
        dc.FillSolidRect(&rcClient, m_crBk);

    ProgressDrawInfo info;
    info.pDC = &dc;
    info.rcClient = rcClient;
    info.rcClient.DeflateRect(m_rcBorders.left, m_rcBorders.top, m_rcBorders.right, m_rcBorders.bottom);
    info.nCurPos = m_nPos;
    info.nLower = m_nLower;
    info.nUpper = m_nUpper;
    // Also protects the divisions by the range in Scale and in the gradient shift below.
    if (m_nPos < m_nLower || m_nPos > m_nUpper || m_nLower == m_nUpper)
        return; // out of range, or nothing to fill: the background alone
    info.dwStyle = GetBarStyle();

    const bool vertical = (info.dwStyle & PBS_VERTICAL) != 0;
    const bool reverse = (info.dwStyle & PBSX_REVERSE) != 0;
    const int length = vertical ? info.rcClient.Height() : info.rcClient.Width();
    CRect filled(0, 0, Scale(m_nPos, m_nLower, m_nUpper, length), 0);
    // The snake starts at its tail and not at the lower end: tail 30 and position 60 in 0 to 100
    // over 200 pixels fill 60 to 120.
    if (info.dwStyle & PBSX_SNAKE)
        filled.left = Scale(m_nTail, m_nLower, m_nUpper, length);
    const CRect whole(0, 0, length, 0);

    if (m_pBarBrush)
    {
        const CRect bar = BarToClient(info, filled);
        dc.FillRect(&bar, m_pBarBrush);
    }
    else
    {
        // A rubber bar squeezes the whole gradient into the filled part; otherwise the gradient
        // spans the full length and the filled part uncovers a piece of it.
        const CRect gradient = (info.dwStyle & PBSX_RUBBER_BAR) ? filled : whole;
        m_nDirection = vertical ? (reverse ? gdTopToBottom : gdBottomToTop) : (reverse ? gdRightToLeft : gdLeftToRight);
        const long long span = gradient.right - gradient.left;
        // Turns the animation offset from range units into pixels: 25 of a range of 100 over 200
        // pixels shifts by 50.
        const int shift = static_cast<int>(span * m_nAnimPos / (static_cast<long long>(m_nUpper) - m_nLower));
        Draw(&dc, BarToClient(info, gradient), filled.left - gradient.left, filled.right - gradient.left, shift);
    }
    DrawBarText(info, whole, filled);
}

float CProgress::GetTextValue(const ProgressDrawInfo& info)
{
    switch (info.dwStyle & PBSX_TEXT_KIND)
    {
    case PBSX_SHOW_PERCENT:
        if (info.nUpper == info.nLower)
            return 0;
        // Measured from the lower end: position 30 in 20 to 60 is 10 of 40, or 25 percent.
        return static_cast<float>(static_cast<long long>(info.nCurPos) - info.nLower) * 100.0f /
               static_cast<float>(static_cast<long long>(info.nUpper) - info.nLower);
    case PBSX_SHOW_POSITION:
        return static_cast<float>(info.nCurPos);
    default:
        return 0;
    }
}

CString CProgress::FormatBarText(const ProgressDrawInfo& info, const CString& format, float value)
{
    CString pattern = format;
    if (pattern.IsEmpty())
    {
        const DWORD kind = info.dwStyle & PBSX_TEXT_KIND;
        if (kind == PBSX_SHOW_PERCENT)
            pattern = L"%d%%";
        else if (kind == PBSX_SHOW_POSITION)
            pattern = L"%d";
        else
            return CString();
    }
    // A format that does not pass gives an empty text, and DrawBarText then draws nothing.
    if (!IsSafeBarFormat(pattern))
        return CString();
    CString text;
    // The value is cut and not rounded: 2 of 3 shows as 66 percent.
    text.Format(pattern, static_cast<int>(value));
    return text;
}

void CProgress::DrawBarText(const ProgressDrawInfo& info, const CRect& whole, const CRect& filled)
{
    if (!(info.dwStyle & PBSX_TEXT_KIND))
        return;
    const CString text = FormatBarText(info, m_strTextFormat, GetTextValue(info));
    if (text.IsEmpty())
        return;
    CDC* pDC = info.pDC;
    const CSelectObject font(pDC->m_hDC, m_hFont);
    CTextColorScope color(pDC->m_hDC, m_crTextOnBar);
    const CBkModeScope mode(pDC->m_hDC, TRANSPARENT);
    // With this alignment, TextOut at 0, 0 puts the bottom centre of the text there; anchorIn
    // moves the viewport origin to suit.
    const CTextAlignScope align(pDC->m_hDC, TA_CENTER | TA_BOTTOM);

    POINT windowOrg{};
    ::GetWindowOrgEx(pDC->m_hDC, &windowOrg);
    int angle = 0;
    LOGFONTW lf{};
    // lfEscapement counts tenths of a degree, so 900 means 90. The switch below has sizes for the
    // four right angles only; any other angle keeps zeros.
    if (m_hFont && ::GetObjectW(m_hFont, sizeof(lf), &lf))
        angle = lf.lfEscapement / 10;
    const CSize extent = pDC->GetTextExtent(text);
    int tw = 0, th = 0, dx = 0, dy = 0;
    switch (angle)
    {
    case 0: tw = extent.cx, th = extent.cy, dx = 0, dy = extent.cy; break;
    case 90: tw = extent.cy, th = extent.cx, dx = extent.cy, dy = 0; break;
    case 180: tw = extent.cx, th = extent.cy, dx = 0, dy = -extent.cy; break;
    case 270: tw = extent.cy, th = extent.cx, dx = -extent.cy, dy = 0; break;
    default: break;
    }
    const CPoint savedViewport = pDC->GetViewportOrg();
    // Moves the viewport origin to the text's anchor in box.
    auto anchorIn = [&](const CRect& box) {
        // In a box 200 wide, a text 50 wide is centred at 100. Left alignment makes ax -150 and
        // the centre 25, so the text starts at the edge; right alignment gives 175, so it ends at
        // the other.
        int ax = dx, ay = dy;
        if (info.dwStyle & PBSX_TEXT_LEFT)
            ax -= box.Width() - tw;
        if (info.dwStyle & PBSX_TEXT_RIGHT)
            ax += box.Width() - tw;
        if (info.dwStyle & PBSX_TEXT_TOP)
            ay -= box.Height() - th;
        if (info.dwStyle & PBSX_TEXT_BOTTOM)
            ay += box.Height() - th;
        pDC->SetViewportOrg(box.left + (box.Width() + ax) / 2, box.top + (box.Height() + ay) / 2);
    };
    const bool vertical = (info.dwStyle & PBS_VERTICAL) != 0;
    if (info.dwStyle & PBSX_TIED_TEXT)
    {
        // Tied text is left out while the filled part is shorter than the text.
        if (filled.right - filled.left >= (vertical ? th : tw))
        {
            anchorIn(BarToClient(info, filled));
            DrawClippedText(info, filled, text, windowOrg);
        }
    }
    else
    {
        anchorIn(info.rcClient);
        color.Select(m_crTextOnBk);
        // The text is drawn over the whole bar in the background's text colour, then again over
        // the filled part only. A character cut by the bar's end thus shows both colours.
        DrawClippedText(info, whole, text, windowOrg);
        if (m_crTextOnBk != m_crTextOnBar)
        {
            color.Select(m_crTextOnBar);
            DrawClippedText(info, filled, text, windowOrg);
        }
    }
    pDC->SetViewportOrg(savedViewport);
}

void CProgress::DrawClippedText(const ProgressDrawInfo& info, const CRect& stretch, const CString& text,
                                const CPoint& windowOrg)
{
    CRect r = BarToClient(info, stretch);
    if (r.IsRectEmpty())
        return;
    // Clip regions are in device coordinates and ignore the window origin, so it is subtracted:
    // with an origin of 10, 20, a corner at 10, 20 becomes 0, 0.
    r.OffsetRect(-windowOrg.x, -windowOrg.y);
    CRgn region;
    if (!region.CreateRectRgnIndirect(&r))
        return;
    // Replaces the clip of the previous call, so the second pass is not confined to the first
    // one's area.
    info.pDC->SelectClipRgn(&region);
    info.pDC->TextOut(0, 0, text);
}

BOOL CProgress::MoveSnake(int nValue, BOOL bRelative)
{
    if (!(GetBarStyle() & PBSX_SNAKE))
        return FALSE;
    long long head = nValue;
    if (bRelative)
    {
        long long base = m_nPos;
        // The head already went beyond the end while the tail moves on.
        if (m_nPos == m_nUpper && m_nPos - m_nTail < m_nSnakeLength)
            base = static_cast<long long>(m_nTail) + m_nSnakeLength;
        // The sign of a relative step is dropped: the snake moves forward, and only the reverse
        // style decides which way that points.
        head = std::llabs(static_cast<long long>(nValue)) + base;
    }
    const long long limit = static_cast<long long>(m_nUpper) + m_nSnakeLength;
    if (head > limit)
    {
        // Past the limit the snake has left the bar, so it starts anew the other way: with a limit
        // of 120, a head of 125 becomes 5 and the reverse style flips. The next line restrains
        // very large jumps.
        head -= static_cast<long long>(m_nUpper) - m_nLower + m_nSnakeLength;
        head = std::min(head, limit);
        const BOOL reversed = (GetBarStyle() & PBSX_REVERSE) != 0;
        ModifyBarStyle(reversed ? PBSX_REVERSE : 0, reversed ? 0 : PBSX_REVERSE);
    }
    // The tail is set before ApplyPos, so the position hooks already see it. It stays at the lower
    // end until the head is a full length away.
    m_nTail = static_cast<int>(std::clamp<long long>(std::max(head - m_nSnakeLength, static_cast<long long>(m_nLower)),
                                                     INT_MIN, INT_MAX));
    ApplyPos(static_cast<int>(std::clamp<long long>(head, INT_MIN, INT_MAX)));
    return TRUE;
}
