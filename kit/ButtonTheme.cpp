/*
 * Paints a button from back to front: the parent's background, the face, the picture with its
 * caption, and last the focus rectangle. DrawButton fixes that order; the face step also hands on
 * the rectangle in which DrawContent centres the picture and caption. A derived theme replaces the
 * face or the text colour and inherits the rest. If the visual style bit is set and the system can
 * draw the style, that face is used in place of the theme's own DrawFace, whichever theme it is.
 */
#include "kit/ButtonTheme.h"

#include "kit/ImageManager.h"
#include "kit/ThemeApi.h"

#include "framework/base/Handle.h"
#include "framework/gdi/Gdi.h"

#include <uxtheme.h>
#include <vssym32.h>

namespace
{
// Averages each channel on its own in whole numbers, with percentOfB from 0 to 100. For red values
// 127 and 203 at 40 percent: (127 * 60 + 203 * 40) / 100 = 157, the fraction being cut off.
COLORREF Mix(COLORREF a, COLORREF b, int percentOfB)
{
    auto channel = [&](int shift) {
        int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        return static_cast<COLORREF>((ca * (100 - percentOfB) + cb * percentOfB) / 100) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// Draws a line one unit wide just inside the rectangle and leaves the interior alone, so a face
// that is already painted stays.
void FrameSolid(HDC hDC, const CRect& rect, COLORREF colour)
{
    CGdiHandle brush(::CreateSolidBrush(colour));
    ::FrameRect(hDC, &rect, static_cast<HBRUSH>(brush.Get()));
}
}

void XTFillVerticalGradient(HDC hDC, const CRect& rect, COLORREF clrTop, COLORREF clrBottom)
{
    if (rect.IsRectEmpty())
        return;
    TRIVERTEX vertices[2] = {};
    vertices[0].x = rect.left;
    vertices[0].y = rect.top;
    // Vertex channels have 16 bits, so the 8-bit value goes into the high byte: 203 (0xCB) becomes
    // 0xCB00.
    vertices[0].Red = static_cast<COLOR16>(GetRValue(clrTop) << 8);
    vertices[0].Green = static_cast<COLOR16>(GetGValue(clrTop) << 8);
    vertices[0].Blue = static_cast<COLOR16>(GetBValue(clrTop) << 8);
    vertices[1].x = rect.right;
    vertices[1].y = rect.bottom;
    vertices[1].Red = static_cast<COLOR16>(GetRValue(clrBottom) << 8);
    vertices[1].Green = static_cast<COLOR16>(GetGValue(clrBottom) << 8);
    vertices[1].Blue = static_cast<COLOR16>(GetBValue(clrBottom) << 8);
    // The rectangle is given by vertex 0, its top left, and vertex 1, its bottom right.
    GRADIENT_RECT mesh = {0, 1};
    // If the gradient cannot be drawn, the area is filled with the colour halfway between the two,
    // so the face is not left unpainted.
    if (!::GradientFill(hDC, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V))
    {
        CGdiHandle brush(::CreateSolidBrush(Mix(clrTop, clrBottom, 50)));
        ::FillRect(hDC, &rect, static_cast<HBRUSH>(brush.Get()));
    }
}

// The caller owns the new object. The numbers have a gap: 1 has no case here and gives null.
CXTButtonTheme* CXTButtonTheme::CreateTheme(int nThemeId)
{
    switch (nThemeId)
    {
    case xtButtonThemeStandard: return new CXTButtonTheme;
    case xtButtonThemeOffice2003: return new CXTButtonThemeOffice2003;
    default: return nullptr;
    }
}

void CXTButtonTheme::DrawButton(HDC hDC, const XT_BUTTON_DRAWSTATE& state) const
{
    ::FillRect(hDC, &state.rcItem, state.hbrParent ? state.hbrParent : ::GetSysColorBrush(COLOR_BTNFACE));
    // Starts as the whole button, which is what DrawContent gets if the visual style draws its
    // face but reports no content rectangle.
    CRect content = state.rcItem;
    if (!((state.dwXStyle & BS_XT_VISUALSTYLE) && DrawVisualStyleFace(hDC, state, content)))
        DrawFace(hDC, state, content);
    DrawContent(hDC, state, content);
    if (state.bFocused && !state.bHideFocus)
    {
        // DrawContent may have left the caption's colour in the DC, so text and background colour
        // are set afresh before the focus rectangle is drawn.
        CRect focus = state.rcItem;
        focus.DeflateRect(4, 4);
        ::SetTextColor(hDC, RGB(0, 0, 0));
        ::SetBkColor(hDC, RGB(255, 255, 255));
        ::DrawFocusRect(hDC, &focus);
    }
}

void CXTButtonTheme::DrawFace(HDC hDC, const XT_BUTTON_DRAWSTATE& state, CRect& rcContent) const
{
    CRect face = state.rcItem;
    if (state.bDefault)
    {
        // The classic default frame: one dark line around the face.
        FrameSolid(hDC, face, ::GetSysColor(COLOR_WINDOWFRAME));
        // The face moves inside the frame just drawn; otherwise it would paint over it.
        face.DeflateRect(1, 1);
    }
    UINT flags = DFCS_BUTTONPUSH | (state.bPressed ? DFCS_PUSHED | DFCS_FLAT : 0);
    if (state.bPressed)
    {
        ::FillRect(hDC, &face, ::GetSysColorBrush(COLOR_BTNFACE));
        FrameSolid(hDC, face, ::GetSysColor(COLOR_BTNSHADOW));
    }
    else
        ::DrawFrameControl(hDC, &face, DFC_BUTTON, flags);
    rcContent = face;
    // For a default button of 75 by 23 the face is (1,1)-(74,22) and the content (4,4)-(71,19).
    // Pressed, the content moves to (5,5)-(72,20), so that the caption seems to go down with the
    // face.
    rcContent.DeflateRect(3, 3);
    if (state.bPressed)
        rcContent.OffsetRect(1, 1);
}

BOOL CXTButtonTheme::DrawVisualStyleFace(HDC hDC, const XT_BUTTON_DRAWSTATE& state, CRect& rcContent)
{
    const SThemeFunctions& ux = ThemeFunctions();
    if (!ux.Usable())
        return FALSE;
    HTHEME theme = ux.open(state.hWnd, L"BUTTON");
    if (!theme)
        return FALSE;
    // This holds the state of the push button part. The order of the tests is the priority: a
    // disabled button shows no other state, and pressed wins over hot, hot over default.
    int part = PBS_NORMAL;
    if (state.bDisabled)
        part = PBS_DISABLED;
    else if (state.bPressed)
        part = PBS_PRESSED;
    else if (state.bHot)
        part = PBS_HOT;
    else if (state.bDefault)
        part = PBS_DEFAULTED;
    BOOL drawn = SUCCEEDED(ux.drawBackground(theme, hDC, BP_PUSHBUTTON, part, &state.rcItem, nullptr));
    RECT content = state.rcItem;
    // rcContent changes only when both calls succeed. The result tells only whether the face was
    // drawn, so a failed content query does not cause a second face to be painted.
    if (drawn && SUCCEEDED(ux.contentRect(theme, hDC, BP_PUSHBUTTON, part, &state.rcItem, &content)))
        rcContent = content;
    ux.close(theme);
    return drawn;
}

COLORREF CXTButtonTheme::GetTextColor(const XT_BUTTON_DRAWSTATE& state) const
{
    return ::GetSysColor(state.bDisabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
}

void CXTButtonTheme::DrawContent(HDC hDC, const XT_BUTTON_DRAWSTATE& state, const CRect& rcContent) const
{
    CSelectObject selectFont(hDC, state.hFont);
    // The same flags serve for measuring and drawing, so the measured width fits the drawn text.
    // DT_HIDEPREFIX hides the underline but still treats '&' as a mnemonic mark.
    UINT format = DT_SINGLELINE | DT_VCENTER | (state.bHideAccel ? DT_HIDEPREFIX : 0);
    CRect measure(0, 0, 0, 0);
    if (!state.strText.IsEmpty())
        ::DrawTextW(hDC, state.strText, state.strText.GetLength(), &measure, format | DT_CALCRECT);

    // The picture and the caption together, centred. A button too small for both shows
    // its picture alone.
    bool showText = !state.strText.IsEmpty();
    const int iconWidth = state.hIcon ? state.sizeIcon.cx : 0;
    const int spacing = 4;
    // In a content width of 69, a picture of 16 and a caption of 60 need 16 + 4 + 60 = 80, so the
    // caption is dropped. A caption without a picture is kept and shortened with an ellipsis when
    // drawn.
    if (state.hIcon && showText && iconWidth + spacing + measure.Width() > rcContent.Width())
        showText = false;
    const int gap = state.hIcon && showText ? spacing : 0;
    int total = iconWidth + gap + (showText ? measure.Width() : 0);
    // With a picture of 16 and a caption of 30 the total is 50, so in a width of 69 the group
    // starts 9 from the left. Content that is too wide starts at the left edge.
    int x = rcContent.left + std::max(0, (rcContent.Width() - total) / 2);
    if (state.hIcon)
    {
        int y = rcContent.top + (rcContent.Height() - state.sizeIcon.cy) / 2;
        // The grey copy is made for this one draw; if there is none, the normal picture is drawn.
        const CIconHandle grey(state.bDisabled ? XTPCreateDisabledIcon(state.hIcon) : nullptr);
        ::DrawIconEx(hDC, x, y, grey ? grey.Get() : state.hIcon, state.sizeIcon.cx, state.sizeIcon.cy, 0, nullptr,
                     DI_NORMAL);
        x += iconWidth + gap;
    }
    if (showText)
    {
        CRect text(x, rcContent.top, rcContent.right, rcContent.bottom);
        ::SetBkMode(hDC, TRANSPARENT);
        ::SetTextColor(hDC, GetTextColor(state));
        ::DrawTextW(hDC, state.strText, state.strText.GetLength(), &text, format | DT_END_ELLIPSIS);
    }
}

void CXTButtonThemeOffice2003::DrawFace(HDC hDC, const XT_BUTTON_DRAWSTATE& state, CRect& rcContent) const
{
    // A flat face: pale blue at rest, warm while the mouse is over it, deeper when pressed.
    COLORREF top = RGB(255, 255, 255), bottom = RGB(203, 220, 244), border = RGB(127, 157, 185);
    // The tests run by priority, so a disabled button stays grey even if it is also hot or
    // pressed.
    if (state.bDisabled)
    {
        top = RGB(246, 246, 246);
        bottom = RGB(226, 226, 226);
        border = RGB(180, 180, 180);
    }
    else if (state.bPressed)
    {
        top = RGB(254, 145, 78);
        bottom = RGB(255, 211, 142);
        border = RGB(0, 0, 128);
    }
    else if (state.bHot)
    {
        top = RGB(255, 244, 204);
        bottom = RGB(255, 208, 145);
        border = RGB(0, 0, 128);
    }
    CRect face = state.rcItem;
    // Leaves a margin of one unit in which the parent's background, filled by DrawButton, stays
    // visible.
    face.DeflateRect(1, 1);
    XTFillVerticalGradient(hDC, face, top, bottom);
    FrameSolid(hDC, face, border);
    // The default button gets a second line inside the border, its colour moved 40 percent towards
    // the lower face colour. The content area is the same with or without it.
    if (state.bDefault && !state.bDisabled)
    {
        CRect inner = face;
        inner.DeflateRect(1, 1);
        FrameSolid(hDC, inner, Mix(border, bottom, 40));
    }
    rcContent = face;
    rcContent.DeflateRect(3, 2);
}
