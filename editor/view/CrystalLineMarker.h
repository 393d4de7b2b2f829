// CCrystalLineMarker: the painter of the symbols in a text view's margin: the boxes of the
// numbered bookmarks with their digit, the plain bookmark box, ellipses, the filled strip of
// the edit marks, and a set of shapes (circles, rounded rectangles, triangles, an arrow, plus
// and minus signs, folding boxes and tree lines) and single characters.
//
// The view owns one painter, made on the first margin it draws, sets the kind and colours
// before each call and passes the device context and the rectangle; the painter keeps no
// other state. Every drawing selects its own pens, brushes and fonts and puts the previous
// ones back before it returns; GDI objects that cannot be made leave that part undrawn.
// User-interface thread only.
#pragma once

#include "framework/gdi/Gdi.h"

class CPPDrawManager;

class CCrystalLineMarker
{
public:
    // Shape kinds of DrawShape that the text view uses; 10000 + c draws the ASCII character c.
    enum Kind : int
    {
        KindCircle = 0,
        KindArrow = 4,
        KindBoxPlus = 12,
        KindCharFirst = 10000,
        KindCharLast = 10127,
    };
    // Symbol codes of DrawSymbol: 1 to 10 the numbered bookmarks 0 to 9, 12 a filled and 13
    // a hollow ellipse, 15 the plain bookmark, 19 a solid fill; any other code draws nothing.
    enum Symbol : int
    {
        SymbolNumberedBookmark0 = 1,
        SymbolEllipse = 12,
        SymbolHollowEllipse = 13,
        SymbolBookmark = 15,
        SymbolFill = 19,
    };

    CCrystalLineMarker() = default;
    virtual ~CCrystalLineMarker() = default;

    void DrawSymbol(CDC* pDC, const CRect& rect, int symbol);
    // The shape of m_nKind; the font serves the character kinds only (none: the DC's font).
    void DrawShape(CDC* pDC, const CRect& rect, CFont* pFont = nullptr);
    // A bookmark box: a rounded outline around a shaded inside, with the digit 0 to 9 when
    // digit is not negative.
    virtual void DrawBookmarkBox(CDC* pDC, const CRect& rect, int digit);

    // The drawing effects shared by every painter (made on first use).
    static CPPDrawManager& GetDrawManager();

    int m_nKind = 0;              // shape kind
    COLORREF m_crOutline = 0;     // pen, signs, digit colour
    COLORREF m_crFill = 0xFFFFFF; // brush, fill of symbol 19, digit background
};

// Drawing steps of the shapes, around the centre (cx, cy) with the half size h.
// A square (cx - h, cy - h) to (cx + h + 1, cy + h + 1), outlined and filled.
void DrawMarkerBox(CDC* pDC, int cx, int cy, int h, COLORREF outline, COLORREF fill);
// A circle in the same square.
void DrawMarkerCircle(CDC* pDC, int cx, int cy, int h, COLORREF outline, COLORREF fill);
// A one-pixel bar (cx - h + 2, cy) to (cx + h - 1, cy + 1); the colour stays the DC's
// background colour.
void DrawMarkerMinus(CDC* pDC, int cx, int cy, int h, COLORREF colour);
// An upright bar (cx, cy - h + 2) to (cx + 1, cy + h - 1), then the minus bar.
void DrawMarkerPlus(CDC* pDC, int cx, int cy, int h, COLORREF colour);
