// Small drawing helpers of the kit's own windows (tabs, pane captions, collapsed tabs,
// colours): the system's message font and its height, lines and fills in system or given
// colours.
// User-interface thread only.
#pragma once

#include "framework/base/AfxBase.h"

// The font of the system's messages (the dialog font when the system does not say), bold on
// request, as a LOGFONT to make a font from.
LOGFONTW XTPMessageFont(BOOL bBold = FALSE);
// The height of a line of the font's text (tmHeight) in pixels. Measured on a memory DC: a
// window's DC would cost trips to the window server.
int XTPFontHeight(HFONT hFont);
// Fills rc with a system colour (COLOR_...) or a colour.
void XTPFillSysColor(HDC hDC, const RECT& rc, int nSysColor);
void XTPFillColor(HDC hDC, const RECT& rc, COLORREF color);
// A line of one pixel from (x1, y1) up to (x2, y2), the end point left out.
void XTPDrawLine(HDC hDC, int x1, int y1, int x2, int y2, COLORREF color);
