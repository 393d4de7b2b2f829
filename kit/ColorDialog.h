// CXTColorDialog: the kit's colour dialog, a localising property sheet with two pages:
// "Standard" (the palette of the colour drop-down and the colour in hex) and "Custom" (a
// field of hues and saturations, a luminance bar, and the colour as red, green, blue and as
// hue, saturation, luminance). Both pages show the new colour above the current one. What
// one page chooses the other shows. GetColor gives the new colour (after IDOK).
// The program may override Localize (its own button texts) and call the sheet's after it.
// User-interface thread only.
#pragma once

#include "kit/ColorSelector.h"

#include "core/LocDialogs.h"

class CXTColorDialog;

// The two colours of a page, new over current.
class CXTColorPreview : public CWnd
{
    DECLARE_DYNAMIC(CXTColorPreview)
    DECLARE_MESSAGE_MAP()
public:
    void SetColors(COLORREF clrNew, COLORREF clrCurrent);

protected:
    void OnPaint() override;

private:
    COLORREF m_clrNew = RGB(0, 0, 0);
    COLORREF m_clrCurrent = RGB(0, 0, 0);
};

class CXTColorPageStandard : public CLocPropertyPage
{
    DECLARE_DYNAMIC(CXTColorPageStandard)
    DECLARE_MESSAGE_MAP()
public:
    explicit CXTColorPageStandard(CXTColorDialog* pSheet);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void ShowColor(COLORREF color);
    CXTColorSelectorCtrl& GetSelectorCtrl() { return m_selector; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CXTColorDialog* m_pSheet;
    CXTColorSelectorCtrl m_selector;
    CXTColorPreview m_preview;
    BOOL m_bUpdating = FALSE;
};

class CXTColorPageCustom : public CLocPropertyPage
{
    DECLARE_DYNAMIC(CXTColorPageCustom)
    DECLARE_MESSAGE_MAP()
public:
    explicit CXTColorPageCustom(CXTColorDialog* pSheet);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void ShowColor(COLORREF color);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

private:
    CRect ItemRect(UINT nID) const;
    void PickAt(CPoint point);
    void ReadRgb();
    void ReadHsl();
    // The hue, saturation and luminance of a colour (0 to 240, hue below 240).
    void TakeHsl(COLORREF color);
    // Shows the colour in the red, green and blue boxes and the kept HSL in theirs, as asked.
    void ShowBoxes(COLORREF color, BOOL bRgb, BOOL bHsl);

    CXTColorDialog* m_pSheet;
    CXTColorPreview m_preview;
    int m_nHue = 0, m_nSat = 0, m_nLum = 0; // 0..240 (hue 0..239)
    BOOL m_bUpdating = FALSE;
    int m_nDragging = 0; // 1 the field, 2 the bar
};

class CXTColorDialog : public CLocPropertySheet
{
    DECLARE_DYNAMIC(CXTColorDialog)
public:
    CXTColorDialog(COLORREF clrNew, COLORREF clrCurrent, DWORD dwFlags = 0, CWnd* pWndParent = nullptr);
    ~CXTColorDialog() override;

    COLORREF GetColor() const { return m_clrNew; }
    COLORREF GetCurrentColor() const { return m_clrCurrent; }
    DWORD GetFlags() const { return m_dwFlags; }
    // The new colour; the page that did not set it shows it.
    void SetNewColor(COLORREF color, CPropertyPage* pFrom = nullptr);

    CXTColorPageStandard& GetStandardPage() { return m_pageStandard; }
    CXTColorPageCustom& GetCustomPage() { return m_pageCustom; }

    BOOL OnInitDialog() override;
    BOOL Localize() override;

private:
    COLORREF m_clrNew;
    COLORREF m_clrCurrent;
    DWORD m_dwFlags;
    CXTColorPageStandard m_pageStandard;
    CXTColorPageCustom m_pageCustom;
};
