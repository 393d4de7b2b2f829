// CGradientProgressCtrl: the bar of the progress window. A standard progress control whose
// painting is replaced: a two-colour gradient over the whole bar, shown from the start edge up
// to the first band edge beyond the position, the rest in the background colour, and
// optionally the percentage centred on top (" 48 %"). The standard control still gets the
// range, position and step messages; the class keeps the same values for painting.
// The filled part follows (position - lower) / (upper - lower), as the percentage does; equal
// colours give a uniform bar; an empty range draws the background alone and no text; a
// position outside the range the button face alone. User-interface thread; no throws.
#pragma once

#include "framework/controls/CommonCtrls.h"

class CGradientProgressCtrl : public CProgressCtrl
{
    DECLARE_DYNAMIC(CGradientProgressCtrl)
    DECLARE_MESSAGE_MAP()
public:
    CGradientProgressCtrl();

    // Stores the bounds, moves the position to the lower one and tells the standard control
    // (16-bit bounds); the message's result.
    int SetRange(int nLower, int nUpper);
    // The standard control's previous position; 0 without a window.
    int SetPos(int nPos);
    int SetStep(int nStep);
    int GetPos() const { return m_nPos; }
    void GetRange(int& nLower, int& nUpper) const { nLower = m_nLower; nUpper = m_nUpper; }

    void SetStartColor(COLORREF color) { m_clrStart = color; }
    void SetEndColor(COLORREF color) { m_clrEnd = color; }
    void SetBkColor(COLORREF color) { m_clrBk = color; }
    void SetTextColor(COLORREF color) { m_clrText = color; }
    COLORREF GetStartColor() const { return m_clrStart; }
    COLORREF GetEndColor() const { return m_clrEnd; }
    void SetShowPercent(BOOL bShow) { m_bShowPercent = bShow; }
    BOOL GetShowPercent() const { return m_bShowPercent; }
    // The text the bar shows now; empty when it shows none.
    CString GetPercentText() const;

    // Paints the bar over rc (left and top 0) into pDC, as WM_PAINT does.
    void PaintTo(CDC* pDC, const CRect& rc);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void DrawGradient(CDC* pDC, const CRect& rc, int extent, bool vertical);

    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    int m_nPos = 0;
    COLORREF m_clrStart = 0x000000FF;
    COLORREF m_clrEnd = 0x00FF0000;
    COLORREF m_clrBk;
    COLORREF m_clrText = 0x00FFFFFF;
    BOOL m_bShowPercent = FALSE;
};
