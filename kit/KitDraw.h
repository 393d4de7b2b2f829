// Small drawing helpers of the kit's own windows (tabs, pane captions, collapsed tabs,
// colours): the system's message font and its height, lines and fills in system or given
// colours.
// User-interface thread only.
#pragma once

#include "framework/base/AfxBase.h"
#include "framework/gdi/Gdi.h"

// The font of the system's messages (the dialog font when the system does not say), bold on
// request, as a LOGFONT to make a font from.
LOGFONTW XTPMessageFont(BOOL bBold = FALSE);
// A memory DC with a font selected, to measure text on: a window's DC would cost trips to
// the window server. Get() is null when no DC could be made.
class CXTPMeasureDC
{
public:
    explicit CXTPMeasureDC(HFONT hFont);

    HDC Get() const noexcept { return m_dc.GetSafeHdc(); }

private:
    CDC m_dc;
    CSelectObject m_font; // after m_dc: put back before the DC goes
};
// The height of a line of the font's text (tmHeight) in pixels, measured on a CXTPMeasureDC.
int XTPFontHeight(HFONT hFont);
// Fills rc with a system colour (COLOR_...) or a colour.
void XTPFillSysColor(HDC hDC, const RECT& rc, int nSysColor);
void XTPFillColor(HDC hDC, const RECT& rc, COLORREF color);
// A line of one pixel from (x1, y1) up to (x2, y2), the end point left out.
void XTPDrawLine(HDC hDC, int x1, int y1, int x2, int y2, COLORREF color);
