/*
 * Draws margin symbols and shapes with GDI. DrawSymbol picks its drawing from the code it is
 * given, DrawShape from m_nKind, and both take their colours from m_crOutline and m_crFill.
 * Bookmark codes go on to the virtual DrawBookmarkBox, which a derived painter can replace. Pens
 * and brushes are held by a scope object, so a drawing can return early or nest another one
 * without leaving its tools in the DC. The free DrawMarker steps know nothing of the painter and
 * work from a centre and a half size; the folding shapes are put together from them.
 */
#include "editor/view/CrystalLineMarker.h"

#include "core/PPDrawManager.h"

#include <algorithm>
#include <initializer_list>

namespace
{
// The frame and shading of the bookmark box are fixed; of the painter's colours only m_crOutline
// shows there, in the digit.
constexpr COLORREF kBoxOutline = RGB(93, 117, 164);
constexpr COLORREF kBoxBegin = RGB(255, 255, 255);
constexpr COLORREF kBoxMiddle = RGB(217, 227, 255);
constexpr COLORREF kBoxEnd = RGB(169, 199, 255);

// A solid fill that leaves the colour as the DC's background colour.
void FillSolid(CDC* pDC, const CRect& rect, COLORREF colour)
{
    pDC->SetBkColor(colour);
    // With no text, ETO_OPAQUE just paints the rectangle in the background colour, so no brush has
    // to be made.
    pDC->ExtTextOut(0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// A one-pixel solid pen and a solid brush selected for a scope (either may be left out).
class CPenAndBrush
{
public:
    // Each tool is created inside the condition that selects it, so a null colour pointer or a
    // failed creation hands on a null handle.
    CPenAndBrush(CDC* pDC, const COLORREF* outline, const COLORREF* fill)
        : m_selectPen(pDC->m_hDC, outline && m_pen.CreatePen(PS_SOLID, 1, *outline) ? m_pen.m_hObject : nullptr),
          m_selectBrush(pDC->m_hDC, fill && m_brush.CreateSolidBrush(*fill) ? m_brush.m_hObject : nullptr)
    {
    }

private:
    // The pen and the brush live longer than their selections.
    CPen m_pen;
    CBrush m_brush;
    // Members are destroyed in reverse order, so the selections end before the pen and brush are
    // deleted; GDI objects must not be deleted while selected. The constructor needs the same
    // order, since it creates the tools while initialising these two.
    CSelectObject m_selectPen;
    CSelectObject m_selectBrush;
};

// LineTo leaves out the end pixel: a line from x 3 to x 8 paints 3 to 7.
void Line(CDC* pDC, int x1, int y1, int x2, int y2)
{
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
}

// The figure stays open and the DC's current position is not used, unlike in Line.
void Polyline(CDC* pDC, std::initializer_list<POINT> points)
{
    pDC->Polyline(points.begin(), static_cast<int>(points.size()));
}

// GDI joins the last point to the first and fills the inside with the selected brush.
void Polygon(CDC* pDC, std::initializer_list<POINT> points)
{
    pDC->Polygon(points.begin(), static_cast<int>(points.size()));
}
}

// --- free drawing steps

void DrawMarkerBox(CDC* pDC, int cx, int cy, int h, COLORREF outline, COLORREF fill)
{
    CPenAndBrush tools(pDC, &outline, &fill);
    // Rectangle leaves out the right and bottom edges, hence the + 1: with cx 10 and h 4 it covers
    // 6 to 14, nine pixels centred on 10.
    pDC->Rectangle(cx - h, cy - h, cx + h + 1, cy + h + 1);
}

void DrawMarkerCircle(CDC* pDC, int cx, int cy, int h, COLORREF outline, COLORREF fill)
{
    CPenAndBrush tools(pDC, &outline, &fill);
    const CRect box(cx - h, cy - h, cx + h + 1, cy + h + 1);
    pDC->Ellipse(&box);
}

void DrawMarkerMinus(CDC* pDC, int cx, int cy, int h, COLORREF colour)
{
    // With cx 10 and h 4 the bar covers 8 to 12, which leaves one free pixel on each side inside
    // the outline of a box of the same h.
    FillSolid(pDC, CRect(cx - h + 2, cy, cx + h - 1, cy + 1), colour);
}

void DrawMarkerPlus(CDC* pDC, int cx, int cy, int h, COLORREF colour)
{
    FillSolid(pDC, CRect(cx, cy - h + 2, cx + 1, cy + h - 1), colour);
    DrawMarkerMinus(pDC, cx, cy, h, colour);
}

// --- the painter

CPPDrawManager& CCrystalLineMarker::GetDrawManager()
{
    static CPPDrawManager manager;
    return manager;
}

void CCrystalLineMarker::DrawSymbol(CDC* pDC, const CRect& rect, int symbol)
{
    if (symbol >= SymbolNumberedBookmark0 && symbol <= SymbolNumberedBookmark0 + 9)
    {
        // Codes 1 to 10 become digits 0 to 9, so code 4 shows a 3.
        DrawBookmarkBox(pDC, rect, symbol - SymbolNumberedBookmark0);
        return;
    }
    switch (symbol)
    {
    case SymbolEllipse:
    case SymbolHollowEllipse:
    {
        CPenAndBrush tools(pDC, &m_crOutline, &m_crFill);
        CRect ellipse = rect;
        // The inset comes from the width alone and is used on all four sides: a strip 16 wide
        // gives 2, one narrower than 8 gives 0.
        const int inset = rect.Width() / 8;
        ellipse.DeflateRect(inset, inset);
        pDC->Ellipse(&ellipse);
        break;
    }
    case SymbolBookmark:
        DrawBookmarkBox(pDC, rect, -1);
        break;
    case SymbolFill:
        FillSolid(pDC, rect, m_crFill);
        break;
    default:
        break;
    }
}

void CCrystalLineMarker::DrawBookmarkBox(CDC* pDC, const CRect& rect, int digit)
{
    CRect box = rect;
    box.DeflateRect(2, 2);
    const int left = box.left;
    const int top = box.top;
    const int right = box.right;
    const int bottom = box.bottom;
    // Two pixels are already gone on each side, so a rectangle less than 6 wide or high draws
    // nothing.
    if (right - left < 2 || bottom - top < 2)
        return;
    {
        const COLORREF outline = kBoxOutline;
        CPenAndBrush tools(pDC, &outline, &m_crFill);
        // The outline without its four corner pixels.
        Line(pDC, left + 1, top, right - 1, top);
        // The end pixel is left out: with left 10 and right 22 the horizontal lines paint 11 to
        // 20, and the corners at 10 and 21 keep what was there.
        Line(pDC, left, top + 1, left, bottom - 1);
        Line(pDC, right - 1, top + 1, right - 1, bottom - 1);
        Line(pDC, left + 1, bottom - 1, right - 1, bottom - 1);

        CRect inside = box;
        inside.DeflateRect(1, 1);
        GetDrawManager().FillWithEffect(pDC->m_hDC, CPPDrawManager::EffectDiagonalShade, &inside, kBoxBegin, kBoxMiddle,
                                        kBoxEnd, 1, 5);
        // The inside's corners in the outline colour round the box off.
        pDC->SetPixel(inside.left, inside.top, kBoxOutline);
        // The corner pixels must follow the shading, which would paint over them.
        pDC->SetPixel(inside.right - 1, inside.top, kBoxOutline);
        pDC->SetPixel(inside.left, inside.bottom - 1, kBoxOutline);
        pDC->SetPixel(inside.right - 1, inside.bottom - 1, kBoxOutline);
    }
    if (digit < 0)
        return;

    CFont font;
    // The font is as high as the box; if it cannot be made, the box stays without its digit.
    if (!font.CreateFont(bottom - top, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial"))
        return;
    CSelectObject selectFont(*pDC, font);
    const UINT oldAlign = pDC->SetTextAlign(TA_CENTER);
    const COLORREF oldText = pDC->SetTextColor(m_crOutline);
    const COLORREF oldBack = pDC->SetBkColor(m_crFill);
    pDC->SetBkMode(TRANSPARENT);
    // Negative digits have returned above, and anything over 9 shows as 9.
    const wchar_t character = static_cast<wchar_t>(L'0' + std::min(digit, 9));
    CRect inside = box;
    inside.DeflateRect(1, 1);
    // TA_CENTER makes x the middle of the character, 16 for a box from 10 to 22. Clipping to the
    // inside keeps a wide glyph off the outline.
    pDC->ExtTextOut(left + (right - left) / 2, top, ETO_CLIPPED, &inside, &character, 1, nullptr);
    pDC->SetTextAlign(oldAlign);
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBack);
}

void CCrystalLineMarker::DrawShape(CDC* pDC, const CRect& rect, CFont* pFont)
{
    const int L = rect.left;
    const int T = rect.top;
    const int R = rect.right;
    const int B = rect.bottom;
    const int t1 = T + 1;
    const int b1 = B - 1;
    const int w = R - L;
    const int h = b1 - t1;
    const int m = std::min(w, h);
    int cx = (L + R) / 2;
    const int cy = (t1 + b1) / 2;
    // Sizes follow the smaller side, one pixel being kept free at top and bottom. A 16 by 16 strip
    // at the origin gives w 16, h 14, m 14, cx and cy 8, r 6 and q 3.
    const int r = (m - 1) / 2;
    const int q = (m - 1) / 4;
    const int r1 = r - 1;
    const int r2 = r - 2;
    // A strip much wider than high keeps the shape at its left end.
    if (w > 2 * h)
        cx = L + 1 + r;

    const int kind = m_nKind;
    // These two kinds draw nothing, so they leave before any tool is made.
    if (kind == 5 || kind == 22)
        return;
    CPenAndBrush tools(pDC, &m_crOutline, &m_crFill);
    switch (kind)
    {
    case 0:
    {
        const CRect circle(cx - r, cy - r, cx + r, cy + r);
        pDC->Ellipse(&circle);
        break;
    }
    case 1:
    {
        const CRect box(L + 1, T + 1, R - 1, B - 1);
        pDC->RoundRect(&box, CPoint(8, 8));
        break;
    }
    case 2:
        // Moving the triangle back by q keeps it centred: with cx 8, r 6 and q 3 it spans 5 to 11.
        Polygon(pDC, {{cx - q, cy - r}, {cx - q, cy + r}, {cx + r - q, cy}});
        break;
    case 3:
        pDC->Rectangle(L + 1, T + 3, R - 1, B - 3);
        break;
    case 6:
        Polygon(pDC, {{cx - r, cy - q}, {cx + r, cy - q}, {cx, cy + r - q}});
        break;
    case 7:
        Polygon(pDC, {{cx - r2, cy - 1}, {cx + r2, cy - 1}, {cx + r2, cy + 1}, {cx - r2, cy + 1}});
        break;
    case 8:
        // The corners of the plus run clockwise from the left arm; the arms reach r2 from the
        // centre.
        Polygon(pDC, {{cx - r2, cy - 1},
                      {cx - 1, cy - 1},
                      {cx - 1, cy - r2},
                      {cx + 1, cy - r2},
                      {cx + 1, cy - 1},
                      {cx + r2, cy - 1},
                      {cx + r2, cy + 1},
                      {cx + 1, cy + 1},
                      {cx + 1, cy + r2},
                      {cx - 1, cy + r2},
                      {cx - 1, cy + 1},
                      {cx - r2, cy + 1}});
        break;
    case 9:
        // Tree lines run from T to B rather than t1 to b1, so they join those of the rows above
        // and below.
        Line(pDC, cx, T, cx, B);
        break;
    case 10:
        Polyline(pDC, {{cx, T}, {cx, t1 + r}, {R - 2, t1 + r}});
        break;
    case 11:
        Line(pDC, cx, T, cx, B);
        Line(pDC, cx, t1 + r, R - 2, t1 + r);
        break;
    case 12:
    case 13:
    case 14:
    case 15:
    case 18:
    case 19:
    case 20:
    case 21:
    {
        // Folding symbols: a box (12 to 15) or a circle (18 to 21) holding a plus (the first
        // two) or a minus, with the tree line below (all but the first) and above (the second
        // and the fourth).
        const bool circle = kind >= 18;
        // Kind 19 is a circle of variant 1: a plus with lines above and below. Kind 14 is a box of
        // variant 2: a minus with a line below only.
        const int variant = kind - (circle ? 18 : 12);
        if (circle)
            DrawMarkerCircle(pDC, cx, cy, r1, m_crOutline, m_crFill);
        else
            DrawMarkerBox(pDC, cx, cy, r1, m_crOutline, m_crFill);
        // The sign comes after the box or circle, whose fill would cover it.
        if (variant < 2)
            DrawMarkerPlus(pDC, cx, cy, r1, m_crOutline);
        else
            DrawMarkerMinus(pDC, cx, cy, r1, m_crOutline);
        if (variant != 0)
            Line(pDC, cx, cy + r1, cx, B);
        if (variant == 1 || variant == 3)
            Line(pDC, cx, T, cx, cy - r1);
        break;
    }
    case 16:
        // The same elbow as kind 10, with its corner cut by a slant of three pixels.
        Polyline(pDC, {{cx, T}, {cx, t1 + r - 3}, {cx + 3, t1 + r}, {R - 1, t1 + r}});
        break;
    case 17:
        Line(pDC, cx, T, cx, B);
        Polyline(pDC, {{cx, t1 + r - 3}, {cx + 3, t1 + r}, {R - 1, t1 + r}});
        break;
    default:
        if (kind >= KindCharFirst && kind <= KindCharLast)
        {
            // One character, centred in a square text box as wide as the character is high.
            CSelectObject selectFont(pDC->m_hDC, pFont ? pFont->m_hObject : nullptr);
            // Kind 10065 gives character 65, an A.
            const wchar_t character = static_cast<wchar_t>(kind - KindCharFirst);
            SIZE extent{};
            ::GetTextExtentPoint32W(pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC, &character, 1, &extent);
            // A character 13 high in a strip 16 wide starts at L + 1 and gets a box 13 wide.
            const int left = L + ((R - L) - extent.cy) / 2;
            CRect box(left, t1, left + extent.cy, b1);
            // DT_NOPREFIX draws an ampersand as itself instead of underlining the next character;
            // DT_VCENTER works only with DT_SINGLELINE.
            pDC->DrawText(&character, 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            break;
        }
        // Kind 4, 23 to 9999 and every negative kind: an arrow pointing right.
        Polygon(pDC, {{cx, cy + r},
                      {cx + r, cy},
                      {cx, cy - r},
                      {cx, cy - q},
                      {cx - q, cy - q},
                      {cx - q, cy + q},
                      {cx, cy + q},
                      {cx, cy + r}});
        break;
    }
}
