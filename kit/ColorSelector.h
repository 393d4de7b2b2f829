// CXTColorSelectorCtrl: the kit's palette of forty colours (eight columns, five rows) as a
// control: the colour drop-down of the command bars and the colour dialog's standard page
// hold one. Arrow keys, Home and End move the choice; Enter or Space (and a click) take it:
// the parent hears WM_COMMAND with XTP_CSN_SELENDOK; Esc tells it XTP_CSN_SELENDCANCEL (in a
// dialog Esc and Enter stay the dialog's). The colour under the mouse is lit.
// User-interface thread only.
#pragma once

#include "framework/win/Wnd.h"

// Notification codes (the high word of WM_COMMAND's wParam).
const UINT XTP_CSN_SELCHANGE = 1;
const UINT XTP_CSN_SELENDOK = 2;
const UINT XTP_CSN_SELENDCANCEL = 3;

class CXTColorSelectorCtrl : public CWnd
{
    DECLARE_DYNAMIC(CXTColorSelectorCtrl)
    DECLARE_MESSAGE_MAP()
public:
    static const int kColumns = 8;
    static const int kRows = 5;

    // The palette: its colours and the string ids of their names.
    static int GetPaletteCount() { return kColumns * kRows; }
    static COLORREF GetPaletteColor(int nIndex);
    static UINT GetPaletteNameId(int nIndex);
    // The palette index of a colour, -1 when it is not in the palette.
    static int FindPaletteColor(COLORREF color);

    BOOL CreateSelector(const CRect& rc, CWnd* pParent, UINT nID);
    // The size the palette needs at the DPI of hWnd (null: the screen).
    static CSize CalcSize(HWND hWnd);

    // The chosen colour; a colour outside the palette is kept but no swatch is marked.
    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color);
    int GetCurSel() const { return m_nSel; }
    void SetCurSel(int nIndex);
    CRect GetCellRect(int nIndex) const;
    int HitTest(CPoint point) const;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    UINT OnGetDlgCode() override;

private:
    void Notify(UINT nCode);
    void Move(int nIndex);

    COLORREF m_color = RGB(0, 0, 0);
    int m_nSel = 0;
    int m_nHot = -1;
    BOOL m_bPressed = FALSE;
};
