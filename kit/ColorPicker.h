// CXTColorPicker: a push button that shows a colour and lets the user choose another. A
// click (or Space) drops the kit's palette down below the button (CXTColorPopupWnd);
// "More Colors..." there opens the colour dialog (CXTColorDialog). A colour chosen either
// way becomes the button's colour, and the parent hears WM_COMMAND with CPN_XT_SELENDOK and
// the button's id; Esc or Cancel changes nothing and says nothing. The button is drawn by
// itself: subclass a push button of a dialog (the picker makes it owner-drawn).
// User-interface thread only.
#pragma once

#include "framework/controls/Controls.h"

// Notification code (the high word of WM_COMMAND's wParam): the user chose a colour.
const UINT CPN_XT_SELENDOK = 0x0D01;

class CXTColorPicker : public CButton
{
    DECLARE_DYNAMIC(CXTColorPicker)
    DECLARE_MESSAGE_MAP()
public:
    COLORREF GetColor() const { return m_color; }
    // Shows color; tells no one.
    void SetColor(COLORREF color);
    // color becomes the picker's, as if the user had chosen it: the parent is told.
    void ChooseColor(COLORREF color);

protected:
    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    BOOL OnClicked();

private:
    COLORREF m_color = RGB(0, 0, 0);
};
