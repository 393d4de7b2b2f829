// The colour drop-down of the command bars.
//   CXTPControlPopupColor     a button that drops a colour palette down (on a toolbar below
//                             itself; chosen from a menu, at the mouse). Its bar is a
//                             CXTPPopupColorBar holding a CXTPControlColorSelector and,
//                             usually, a CXTPControlButtonColor (a bar of another kind, such
//                             as one read back from a saved state, is turned into one before
//                             it shows). OnClick opens the drop-down: executing the control
//                             does exactly that (no command of its own).
//   CXTPControlColorSelector  the palette in the drop-down; a colour chosen with the mouse or
//                             the keys becomes its colour and the control is executed: its
//                             site hears CBN_XTP_EXECUTE with this control (the frame routes
//                             it to the active view first), then, when no handler answers,
//                             WM_COMMAND with its id.
//   CXTPControlButtonColor    "More Colors..." in the drop-down: executed, it sends its id
//                             (XTP_ID_MORE_COLORS by default).
//   CXTPPopupColorBar         the bar that is drawn as the drop-down (never a native menu).
// Esc, a click elsewhere or another window taking the focus closes the drop-down and sends
// nothing. User-interface thread only.
#pragma once

#include "kit/ControlButton.h"
#include "kit/PopupBar.h"

class CXTPControlColorSelector : public CXTPControl
{
    DECLARE_DYNCREATE(CXTPControlColorSelector)
public:
    CXTPControlColorSelector();
    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color) { m_color = color; }
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;

private:
    COLORREF m_color = RGB(0, 0, 0);
};

class CXTPControlButtonColor : public CXTPControlButton
{
    DECLARE_DYNCREATE(CXTPControlButtonColor)
public:
    CXTPControlButtonColor();
    // The caption, else the kit's "More Colors...".
    CString GetDisplayText() const;
};

class CXTPPopupColorBar : public CXTPPopupBar
{
    DECLARE_DYNCREATE(CXTPPopupColorBar)
public:
    static CXTPPopupColorBar* CreatePopupColorBar(CXTPCommandBars* pCommandBars);
    BOOL IsNativeSubmenu() const override { return FALSE; }
    // Draws the drop-down at (x, y) (below rcExclude when given) and runs it until it closes.
    UINT Popup(UINT nFlags, int x, int y, CWnd* pOwner, LPCRECT rcExclude = nullptr) override;

    CXTPControlColorSelector* GetSelector() const;
    CXTPControlButtonColor* GetMoreButton() const;
};

class CXTPControlPopupColor : public CXTPControlPopup
{
    DECLARE_DYNCREATE(CXTPControlPopupColor)
public:
    CXTPControlPopupColor();
    // The colour last chosen in the drop-down.
    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color) { m_color = color; }

    void OnClick() override;
    // Each layout of its bar: a drop-down that is not a colour bar becomes one.
    void OnCalcDynamicSize(DWORD dwMode) override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
    // Moves the controls of a drop-down of another kind into a CXTPPopupColorBar.
    void EnsureColorBar();

private:
    friend class CXTPPopupColorBar;
    COLORREF m_color = RGB(0, 0, 0);
};
