// The looks of the kit's push button (CXTButton). A theme draws one whole button into a DC
// from a description of its state; it keeps no state of its own, so one theme object may
// serve any number of buttons. Themes are numbered: 0 the standard look (the system's
// push-button face), 2 the Office 2003 look (a flat face with a soft gradient, warm colours
// while the mouse is over it or the button is pressed). The kit draws with GDI only and
// with the "BUTTON" visual style where the button asks for it and styles are active.
// User-interface thread only; drawing never throws.
#pragma once

#include "framework/base/String.h"
#include "framework/gdi/Types.h"

enum XTButtonThemeId
{
    xtButtonThemeStandard = 0,
    xtButtonThemeOffice2003 = 2,
};

// Button style bit (CXTButton::SetXButtonStyle): the face is drawn with the visual style of
// the system's "BUTTON" class while visual styles are active, else plainly.
const DWORD BS_XT_VISUALSTYLE = 0x1000;

// What a theme needs to draw one button.
struct XT_BUTTON_DRAWSTATE
{
    HWND hWnd = nullptr;
    CRect rcItem;
    CString strText;            // with its '&' mnemonic
    HFONT hFont = nullptr;
    HBRUSH hbrParent = nullptr; // the parent's background behind the face (WM_CTLCOLORBTN)
    HICON hIcon = nullptr;      // the picture beside the text, or null
    CSize sizeIcon;
    DWORD dwXStyle = 0;         // BS_XT_... bits
    BOOL bPressed = FALSE;
    BOOL bHot = FALSE;
    BOOL bFocused = FALSE;
    BOOL bDefault = FALSE;
    BOOL bDisabled = FALSE;
    BOOL bHideFocus = FALSE;    // keyboard cues: no focus rectangle
    BOOL bHideAccel = FALSE;    // keyboard cues: no underlined mnemonic
};

class CXTButtonTheme
{
public:
    CXTButtonTheme() = default;
    virtual ~CXTButtonTheme() = default;
    CXTButtonTheme(const CXTButtonTheme&) = delete;
    CXTButtonTheme& operator=(const CXTButtonTheme&) = delete;

    virtual int GetThemeId() const { return xtButtonThemeStandard; }
    // The parent's background, the face, the picture and caption, and the focus rectangle.
    void DrawButton(HDC hDC, const XT_BUTTON_DRAWSTATE& state) const;
    // A new theme object for a theme number; null for a number the kit does not know.
    static CXTButtonTheme* CreateTheme(int nThemeId);

protected:
    // Draws the face and narrows rcContent to the area the picture and caption go in.
    virtual void DrawFace(HDC hDC, const XT_BUTTON_DRAWSTATE& state, CRect& rcContent) const;
    virtual COLORREF GetTextColor(const XT_BUTTON_DRAWSTATE& state) const;
    // The face in the "BUTTON" visual style; FALSE when styles are not active.
    static BOOL DrawVisualStyleFace(HDC hDC, const XT_BUTTON_DRAWSTATE& state, CRect& rcContent);
    void DrawContent(HDC hDC, const XT_BUTTON_DRAWSTATE& state, const CRect& rcContent) const;
};

class CXTButtonThemeOffice2003 : public CXTButtonTheme
{
public:
    int GetThemeId() const override { return xtButtonThemeOffice2003; }

protected:
    void DrawFace(HDC hDC, const XT_BUTTON_DRAWSTATE& state, CRect& rcContent) const override;
};

// Fills a rectangle with a vertical gradient from one colour to another.
void XTFillVerticalGradient(HDC hDC, const CRect& rect, COLORREF clrTop, COLORREF clrBottom);
