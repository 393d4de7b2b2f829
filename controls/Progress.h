// CProgress: the state of a progress bar (range, position, step, colours, texts, styles) and
// its drawing: background, inner borders, the filled stretch as a gradient or with a brush, a
// snake (a stretch of fixed length moving along the bar) instead of a growing bar, a rotating
// gradient for animation, and a percentage, position or free text that is centred, aligned
// or tied to the filled stretch, drawn in two colours so it stays readable over the bar and
// beside it. It is no window: CProgressCtrlX inherits it and supplies the style word, the
// repaints and the messages. Everything goes through one off-screen context per drawing.
//
// An empty range (equal bounds) draws the background only and leaves the animation where it
// is. A text format is the owner's printf format with one int argument; a format with other
// conversions (any that would read something else than that int) draws no text.
// User-interface thread; nothing throws but SetColors (CGradient).
#pragma once

#include "controls/Gradient.h"

#include "framework/base/String.h"

#include <commctrl.h>

// Bar styles besides PBS_VERTICAL; for CProgressCtrlX they are window styles of the control.
constexpr DWORD PBSX_TEXT_LEFT = 0x10;
constexpr DWORD PBSX_TEXT_RIGHT = 0x20;
constexpr DWORD PBSX_TEXT_TOP = 0x40;
constexpr DWORD PBSX_TEXT_BOTTOM = 0x80;
constexpr DWORD PBSX_TEXT_CENTER = 0xF0; // left and right (top and bottom) cancel out
constexpr DWORD PBSX_SHOW_PERCENT = 0x100;
constexpr DWORD PBSX_SHOW_POSITION = 0x200;
constexpr DWORD PBSX_SHOW_TEXT_ONLY = 0x300;
constexpr DWORD PBSX_TEXT_KIND = 0x300; // the mask of the three kinds above
constexpr DWORD PBSX_TIED_TEXT = 0x1000;
constexpr DWORD PBSX_RUBBER_BAR = 0x2000;
constexpr DWORD PBSX_REVERSE = 0x4000;
constexpr DWORD PBSX_SNAKE = 0x8000;

// What one drawing hands around.
struct ProgressDrawInfo
{
    CDC* pDC = nullptr;
    DWORD dwStyle = 0;
    CRect rcClient; // the client rectangle less the borders
    int nCurPos = 0;
    int nLower = 0;
    int nUpper = 0;
};

class CProgress : public CGradient
{
public:
    CProgress();
    ~CProgress() override = default;

    // Position changes: each returns the position before.
    int SetPos(int nPos);
    int OffsetPos(int nDelta);
    int StepIt() { return OffsetPos(m_nStep); }
    int SetStep(int nStep);
    int GetStep() const { return m_nStep; }
    int GetPos() const { return m_nPos; }
    // The smaller value becomes the lower bound; the position is clamped to the new range.
    void SetRange(int nA, int nB);
    void GetRange(int& nLower, int& nUpper) const { nLower = m_nLower; nUpper = m_nUpper; }
    // Clamps to the range and, when it differs and OnPosChanging agrees, stores it.
    void ApplyPos(int nPos);
    // Rotates the gradient by nStep range units (wraps at the range times the stretch).
    void AdvanceAnimation(int nStep);
    int GetAnimationOffset() const { return m_nAnimPos; }
    int GetSnakeTail() const { return m_nTail; }
    void SetSnakeLength(int nLength) { m_nSnakeLength = nLength; }
    int GetSnakeLength() const { return m_nSnakeLength; }

    CString GetTextFormat() const { return m_strTextFormat; }
    void SetTextFormat(LPCTSTR lpszFormat) { m_strTextFormat = lpszFormat ? lpszFormat : L""; }
    // -1 (CLR_NONE) keeps the picture underneath.
    void SetBkColor(COLORREF color) { m_crBk = color; }
    COLORREF GetBkColor() const { return m_crBk; }
    // Brushes are not owned and must outlive the drawing.
    void SetBarBrush(CBrush* pBrush) { m_pBarBrush = pBrush; }
    void SetBkBrush(CBrush* pBrush) { m_pBkBrush = pBrush; }
    void SetTextColor(COLORREF onBar, COLORREF onBackground) { m_crTextOnBar = onBar; m_crTextOnBk = onBackground; }
    void SetBorders(const CRect& borders) { m_rcBorders = borders; }
    // Not owned; null: the DC's current font.
    void SetFontHandle(HFONT hFont) { m_hFont = hFont; }
    HFONT GetFontHandle() const { return m_hFont; }
    // When it holds a region, drawing is clipped to it (client coordinates).
    CRgn& GetClipRegion() { return m_rgnClip; }

    // Draws everything into pDC over the client rectangle.
    void DrawProgress(CDC* pDC, const CRect& rcClient);
    // A stretch along the bar (left and right in pixels from the bar's start) placed in the
    // info's client rectangle.
    CRect BarToClient(const ProgressDrawInfo& info, const CRect& stretch) const;

    // The bar style: a bare engine keeps its own word; the control answers its window style.
    virtual DWORD GetBarStyle() const { return m_dwStyle; }
    virtual void ModifyBarStyle(DWORD dwRemove, DWORD dwAdd) { m_dwStyle = (m_dwStyle & ~dwRemove) | dwAdd; }
    virtual void DrawBarText(const ProgressDrawInfo& info, const CRect& whole, const CRect& filled);
    virtual void DrawClippedText(const ProgressDrawInfo& info, const CRect& stretch, const CString& text,
                                 const CPoint& windowOrg);
    // Moves the snake when the style has PBSX_SNAKE; FALSE (nothing done) otherwise.
    virtual BOOL MoveSnake(int nValue, BOOL bRelative);
    // The text of the kind in info's style, the format applied to trunc(value); empty: none.
    virtual CString FormatBarText(const ProgressDrawInfo& info, const CString& format, float value);
    virtual float GetTextValue(const ProgressDrawInfo& info);
    virtual BOOL OnPosChanging(int nOldPos, int nNewPos) { return TRUE; }
    virtual void OnPosChanged(int nNewPos) {}

protected:
    CBrush* m_pBarBrush = nullptr;
    COLORREF m_crBk;
    CBrush* m_pBkBrush = nullptr;
    COLORREF m_crTextOnBar;
    COLORREF m_crTextOnBk;
    int m_nTail = 0;
    int m_nSnakeLength = 40;
    int m_nStep = 10;
    int m_nLower = 0;
    int m_nUpper = 100;
    CRect m_rcBorders;
    CString m_strTextFormat;
    HFONT m_hFont = nullptr;
    DWORD m_dwStyle = PBSX_TEXT_CENTER;
    CRgn m_rgnClip;
    int m_nPos = 0;
    int m_nAnimPos = 0;
};
