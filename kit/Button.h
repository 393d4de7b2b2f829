// CXTButton: the kit's push button. It stays the system's button (focus, Space, the default
// button and Enter, mnemonics, keyboard cues, accessibility) and is drawn by the kit as an
// owner-drawn button in one of the kit's themes (CXTButtonTheme), with an optional picture
// left of its caption. Because the system does not know an owner-drawn button as a push
// button, the button itself answers WM_GETDLGCODE as a default or plain push button and
// keeps the default state the dialog manager gives it with BM_SETSTYLE.
//
// Made by Create or bound to a dialog's push button (DDX_Control / SubclassDlgItem); buttons
// of other kinds (check boxes, radio buttons) are left as the system draws them.
// Ownership: the button owns its theme object; the pictures given to SetIcon stay the
// caller's, who keeps them alive while the button shows them. User-interface thread only.
#pragma once

#include "kit/ButtonTheme.h"

#include "framework/controls/Controls.h"

#include <memory>

class CXTButton : public CButton
{
    DECLARE_DYNAMIC(CXTButton)
    DECLARE_MESSAGE_MAP()
public:
    CXTButton();
    ~CXTButton() override;

    // --- look
    // A theme by number (xtButtonThemeStandard, xtButtonThemeOffice2003); FALSE and no
    // change for a number the kit does not know. Repaints when the window exists.
    BOOL SetTheme(int nThemeId);
    // Takes ownership of a theme object (null: the standard theme).
    void SetTheme(CXTButtonTheme* pTheme);
    CXTButtonTheme* GetTheme() const { return m_pTheme.get(); }
    int GetThemeId() const { return m_pTheme->GetThemeId(); }
    // The kit's style bits (BS_XT_VISUALSTYLE); the window style is not touched.
    void SetXButtonStyle(DWORD dwStyle, BOOL bRedraw = TRUE);
    DWORD GetXButtonStyle() const { return m_dwXStyle; }

    // --- picture: drawn at the given size left of the caption; hIconHot while the mouse is
    // over the button (null: the same picture). The caller keeps both.
    BOOL SetIcon(CSize size, HICON hIcon, HICON hIconHot = nullptr, BOOL bRedraw = TRUE);
    HICON GetIconHandle() const { return m_hIcon; }
    HICON GetHotIconHandle() const { return m_hIconHot; }
    CSize GetIconSize() const { return m_sizeIcon; }

    // The button is the dialog's default button now (the system's BS_DEFPUSHBUTTON).
    BOOL IsDefaultButton() const { return m_bDefault; }
    // The mouse is over the button.
    BOOL IsHot() const { return m_bHot; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;
    UINT OnGetDlgCode() override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateUIState(WPARAM wParam, LPARAM lParam);

    void Redraw();

private:
    // Makes a push button owner-drawn and remembers whether it was the default one.
    DWORD TakeOverStyle(DWORD dwStyle);

    std::unique_ptr<CXTButtonTheme> m_pTheme;
    DWORD m_dwXStyle = 0;
    HICON m_hIcon = nullptr;
    HICON m_hIconHot = nullptr;
    CSize m_sizeIcon;
    BOOL m_bDefault = FALSE;
    BOOL m_bHot = FALSE;
    BOOL m_bOwnerDrawn = FALSE; // a push button that the kit draws
};
