/*
 * Answers the progress messages, the timers and the painting of a standard progress control with
 * the engine it inherits from CProgress. Range, position, step and text handlers change the
 * engine's state and then invalidate the window, and the next WM_PAINT draws the bar from that
 * state, so several changes between two paints cost one drawing. The two colour messages store
 * their values without invalidating. Position changes reach the tooltip through the engine's
 * OnPosChanged hook.
 */
#include "controls/ProgressCtrlX.h"

#include "framework/win/WndMsgMap.h"

IMPLEMENT_DYNAMIC(CProgressCtrlX, CProgressCtrl)

BEGIN_MESSAGE_MAP(CProgressCtrlX, CProgressCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_MESSAGE(PBM_SETRANGE, OnSetRange)
    ON_MESSAGE(PBM_SETPOS, OnSetPos)
    ON_MESSAGE(PBM_DELTAPOS, OnDeltaPos)
    ON_MESSAGE(PBM_SETSTEP, OnSetStep)
    ON_MESSAGE(PBM_STEPIT, OnStepIt)
    ON_MESSAGE(PBM_SETRANGE32, OnSetRange32)
    ON_MESSAGE(PBM_GETRANGE, OnGetRange)
    ON_MESSAGE(PBM_GETPOS, OnGetPos)
    ON_MESSAGE(PBM_SETBARCOLOR, OnSetBarColor)
    ON_MESSAGE(CCM_SETBKCOLOR, OnSetBkColor)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
END_MESSAGE_MAP()

CProgressCtrlX::CProgressCtrlX() = default;

DWORD CProgressCtrlX::GetBarStyle() const
{
    // Without a window the answer is 0 and not the engine's m_dwStyle, so the centred text a bare
    // engine starts with does not apply here.
    return m_hWnd ? GetStyle() : 0;
}

void CProgressCtrlX::ModifyBarStyle(DWORD dwRemove, DWORD dwAdd)
{
    // A change asked for before the window is attached is dropped, not kept for later.
    if (!m_hWnd)
        return;
    ModifyStyle(dwRemove, dwAdd);
    InvalidateAll();
}

void CProgressCtrlX::UpdateToolTipText(int nPos)
{
    if (!m_tooltip.m_hWnd)
        return;
    ProgressDrawInfo info;
    // The tip's own kind stands in for the window style, so the bar can show a percentage while
    // the tip shows the position.
    info.dwStyle = m_dwTipKind;
    info.nCurPos = nPos;
    info.nLower = m_nLower;
    info.nUpper = m_nUpper;
    const CString text = FormatBarText(info, m_strTipFormat, GetTextValue(info));
    // An empty result leaves the tip with the text it had.
    if (!text.IsEmpty())
        m_tooltip.UpdateTipTextString(text, this, 0);
}

BOOL CProgressCtrlX::PreTranslateMessage(MSG* pMsg)
{
    if (m_tooltip.m_hWnd && pMsg->message == WM_MOUSEMOVE)
        m_tooltip.RelayEvent(pMsg);
    return CProgressCtrl::PreTranslateMessage(pMsg);
}

void CProgressCtrlX::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    HPALETTE oldPalette = nullptr;
    bool paletteSelected = false;
    if (m_bUsePalette)
    {
        CreateGradientPalette();
        if (m_palette.m_hObject)
        {
            // The palette must be selected and realized before DrawProgress, or the gradient would
            // be drawn with the colours of the former one.
            oldPalette = ::SelectPalette(dc.m_hDC, m_palette, FALSE);
            paletteSelected = true;
            dc.RealizePalette();
        }
    }
    DrawProgress(&dc, client);
    if (paletteSelected)
        ::SelectPalette(dc.m_hDC, oldPalette, TRUE);
}

void CProgressCtrlX::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kStepTimer)
    {
        // The qualified name calls the engine directly; a plain StepIt would send PBM_STEPIT to
        // this window.
        CProgress::StepIt();
        InvalidateAll();
    }
    else if (nIDEvent == kAnimationTimer)
    {
        AdvanceAnimation(m_nAnimStep);
        InvalidateAll();
    }
    Default();
}

LRESULT CProgressCtrlX::OnSetRange(WPARAM, LPARAM lParam)
{
    // Both bounds travel as unsigned 16-bit halves: 0x00640000 gives lower 0 and upper 100.
    const DWORD packed = static_cast<DWORD>(lParam);
    return OnSetRange32(LOWORD(packed), HIWORD(packed));
}

LRESULT CProgressCtrlX::OnSetPos(WPARAM wParam, LPARAM)
{
    const int old = CProgress::SetPos(static_cast<int>(wParam));
    InvalidateAll();
    return old;
}

LRESULT CProgressCtrlX::OnDeltaPos(WPARAM wParam, LPARAM)
{
    const int old = CProgress::OffsetPos(static_cast<int>(wParam));
    InvalidateAll();
    return old;
}

LRESULT CProgressCtrlX::OnSetStep(WPARAM wParam, LPARAM)
{
    const int old = CProgress::SetStep(static_cast<int>(wParam));
    InvalidateAll();
    return old;
}

LRESULT CProgressCtrlX::OnStepIt(WPARAM, LPARAM)
{
    const int old = CProgress::StepIt();
    InvalidateAll();
    return old;
}

LRESULT CProgressCtrlX::OnSetRange32(WPARAM wParam, LPARAM lParam)
{
    // Read before SetRange overwrites them. The answer has 16 bits for each bound, so an old upper
    // bound of 70000 comes back as 4464; GetRange and PBM_GETRANGE give the full values.
    const int oldLower = m_nLower;
    const int oldUpper = m_nUpper;
    CProgress::SetRange(static_cast<int>(wParam), static_cast<int>(lParam));
    InvalidateAll();
    return MAKELRESULT(static_cast<WORD>(oldLower), static_cast<WORD>(oldUpper));
}

LRESULT CProgressCtrlX::OnGetRange(WPARAM wParam, LPARAM lParam)
{
    if (auto* range = reinterpret_cast<PBRANGE*>(lParam))
    {
        range->iLow = m_nLower;
        range->iHigh = m_nUpper;
    }
    return wParam ? m_nLower : m_nUpper;
}

LRESULT CProgressCtrlX::OnGetPos(WPARAM, LPARAM)
{
    return m_nPos;
}

LRESULT CProgressCtrlX::OnSetBarColor(WPARAM wParam, LPARAM lParam)
{
    const COLORREF first = static_cast<COLORREF>(lParam);
    // A second colour of 0 means none, so a gradient ending in black cannot be asked for with this
    // message.
    SetColors(2, first, wParam ? static_cast<COLORREF>(wParam) : first);
    return CLR_DEFAULT;
}

LRESULT CProgressCtrlX::OnSetBkColor(WPARAM, LPARAM lParam)
{
    m_crBk = static_cast<COLORREF>(lParam);
    return CLR_DEFAULT;
}

LRESULT CProgressCtrlX::OnSetText(WPARAM, LPARAM lParam)
{
    SetTextFormat(reinterpret_cast<LPCWSTR>(lParam));
    InvalidateAll();
    return TRUE;
}

LRESULT CProgressCtrlX::OnGetText(WPARAM wParam, LPARAM lParam)
{
    auto* buffer = reinterpret_cast<LPWSTR>(lParam);
    if (!buffer || wParam == 0)
        return 0;
    // wParam counts the terminator too: a buffer of 4 takes 3 characters and the null. The limit
    // of INT_MAX keeps a huge size from turning negative in the cast.
    const int count = std::min(m_strTextFormat.GetLength(), static_cast<int>(std::min<WPARAM>(wParam - 1, INT_MAX)));
    wmemcpy(buffer, m_strTextFormat.GetString(), static_cast<size_t>(count));
    buffer[count] = L'\0';
    return count;
}

LRESULT CProgressCtrlX::OnGetTextLength(WPARAM, LPARAM)
{
    return m_strTextFormat.GetLength();
}

LRESULT CProgressCtrlX::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    m_hFont = reinterpret_cast<HFONT>(wParam);
    // The low word asks for a redraw, and RDW_UPDATENOW paints before the message returns.
    if (LOWORD(lParam))
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 0;
}

LRESULT CProgressCtrlX::OnGetFont(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_hFont);
}
