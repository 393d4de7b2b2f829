// CCrystalTextView: the margin of each line (bookmark and marker symbols, the edit-mark
// strip, the line number) and the colour set of whole lines.
#include "editor/view/CrystalTextView.h"

#include "editor/view/CrystalLineMarker.h"
#include "editor/view/ViewCompose.h"

#include <algorithm>

namespace
{
// Line flags no part of the program sets yet; lines that carry them are drawn as follows.
constexpr DWORD kFlagArrowA = 0x1000;       // arrow in the margin; line colours 23 and 24
constexpr DWORD kFlagHighlighted = 0x2000;  // line colours 32 and 33, also beside the marker area
constexpr DWORD kFlagArrowB = 0x4000;       // arrow in the margin; line colours 21 and 22
constexpr DWORD kFlagEllipseA = 0x10000;    // filled ellipse; line colours 25 and 26
constexpr DWORD kFlagEllipseHollow = 0x20000;
constexpr DWORD kFlagEllipseB = 0x40000;    // filled ellipse; line colours 23 and 24
constexpr DWORD kFlagEllipseSmall = 0x80000;

// Colour numbers of those lines and marks (the base view gives them the normal text colour).
constexpr int kColourArrowBBack = 21;
constexpr int kColourArrowBText = 22;
constexpr int kColourArrowABack = 23;
constexpr int kColourArrowAText = 24;
constexpr int kColourEllipse = 25;
constexpr int kColourEllipseText = 26;
constexpr int kColourBookmarkText = 28;
constexpr int kColourEditMarkText = 31;
constexpr int kColourHighlightedBack = 32;
constexpr int kColourHighlightedText = 33;
}

void CCrystalTextView::PaintMargin(CDC* pDC, const CRect& rect, int line)
{
    if (!m_bMarkerArea)
    {
        FillLineField(pDC, rect, GetColourOfIndex(TextColourBackground));
        return;
    }
    if (!m_pLineMarker)
        m_pLineMarker = std::make_unique<CCrystalLineMarker>();
    FillLineField(pDC, rect, GetColourOfIndex(TextColourMargin));
    if (line < 0)
        return;

    // The symbols take the first row of the line, the edit-mark strip its whole height.
    const CRect symbolRect(rect.left, rect.top, rect.left + kMarkerAreaWidth, rect.top + GetLineHeight());
    const CRect stripRect(rect.left + kMarkerAreaWidth, rect.top, rect.left + kMarkerAreaWidth + kEditMarkWidth,
                          rect.bottom);
    CCrystalLineMarker& marker = *m_pLineMarker;
    // Kind, outline and fill of the painter before a symbol; a fill of "none" leaves it.
    auto prepare = [&](int kind, COLORREF outline, COLORREF fill) {
        marker.m_nKind = kind;
        marker.m_crOutline = outline;
        if (fill != kNoColour)
            marker.m_crFill = fill;
    };
    const DWORD flags = GetLineFlags(line);
    if (flags == 0)
        return;
    // The symbols set the DC's background colour their own way.
    if (IsComposing(pDC))
        ViewCompose().back = CLR_INVALID;
    for (int n = 0; n < 10; ++n)
    {
        if (!(flags & LineFlagNumberedBookmark(n)))
            continue;
        prepare(0, 0, GetColourOfIndex(TextColourBookmarkBackground));
        marker.DrawSymbol(pDC, symbolRect, CCrystalLineMarker::SymbolNumberedBookmark0 + n);
    }
    if (flags & LineFlagBookmark)
    {
        prepare(15, 0, GetColourOfIndex(TextColourBookmarkBackground));
        marker.DrawSymbol(pDC, symbolRect, CCrystalLineMarker::SymbolBookmark);
    }
    auto filledEllipse = [&] {
        prepare(CCrystalLineMarker::KindBoxPlus, 0xFFFFFF, GetColourOfIndex(kColourEllipse));
        marker.DrawSymbol(pDC, symbolRect, CCrystalLineMarker::SymbolEllipse);
    };
    if (flags & kFlagEllipseA)
        filledEllipse();
    if (flags & kFlagEllipseHollow)
    {
        prepare(CCrystalLineMarker::KindBoxPlus, GetColourOfIndex(kColourEllipse), 0xFFFFFF);
        marker.DrawSymbol(pDC, symbolRect, CCrystalLineMarker::SymbolHollowEllipse);
    }
    if (flags & kFlagEllipseB)
        filledEllipse();
    if (flags & kFlagEllipseSmall)
    {
        prepare(CCrystalLineMarker::KindCircle, 0xFFFFFF, GetColourOfIndex(kColourEllipse));
        marker.DrawSymbol(pDC, symbolRect, CCrystalLineMarker::SymbolEllipse);
    }
    const BOOL showEditMarks = (m_dwEditMarks & 0x1) != 0;
    if (flags & LineFlagModifiedSaved)
    {
        m_bHasEditMarks = TRUE;
        if (showEditMarks)
        {
            prepare(0, 0, GetColourOfIndex(TextColourEditMarkSaved));
            marker.DrawSymbol(pDC, stripRect, CCrystalLineMarker::SymbolFill);
        }
    }
    if (flags & LineFlagModified)
    {
        m_bHasEditMarks = TRUE;
        if (showEditMarks)
        {
            prepare(0, 0, GetColourOfIndex(TextColourEditMarkModified));
            marker.DrawSymbol(pDC, stripRect, CCrystalLineMarker::SymbolFill);
        }
    }
    for (DWORD arrow : {kFlagArrowA, kFlagArrowB})
    {
        if (!(flags & arrow))
            continue;
        prepare(CCrystalLineMarker::KindArrow, 0, GetColourOfIndex(kColourArrowABack));
        marker.DrawShape(pDC, symbolRect);
    }
}

void CCrystalTextView::DrawLineNumber(CDC* pDC, const CRect& rect, int line)
{
    if (!m_bShowLineNumbers)
        return;
    FillLineField(pDC, rect, GetColourOfIndex(TextColourLineNumberBackground));
    if (line < 0)
        return;
    CString number;
    number.Format(L"%d", line + 1);
    CRect box = rect;
    box.right -= GetCharWidth(); // a cell of air between the number and the text
    if (IsComposing(pDC))
    {
        SelectComposeFont(GetFont()->m_hObject);
        SetComposeTextColour(GetColourOfIndex(TextColourLineNumberText));
        pDC->DrawText(number, &box, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        return;
    }
    CSelectObject selectFont(*pDC, *GetFont());
    const COLORREF oldText = pDC->SetTextColor(GetColourOfIndex(TextColourLineNumberText));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(number, &box, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldText);
}

void CCrystalTextView::GetLineColourSet(int line, COLORREF& background, COLORREF& text, BOOL& drawWhitespace)
{
    drawWhitespace = TRUE;
    const DWORD flags = GetLineFlags(line);
    // With the marker area shown these flags appear as margin symbols instead.
    struct SRule
    {
        DWORD flag;
        int back;
        int text;
    };
    static const SRule rules[] = {
        {LineFlagBookmark, TextColourBookmarkBackground, kColourBookmarkText},
        {LineFlagModified, TextColourEditMarkModified, kColourEditMarkText},
        {LineFlagModifiedSaved, TextColourEditMarkSaved, kColourEditMarkText},
        {kFlagArrowA, kColourArrowABack, kColourArrowAText},
        {kFlagEllipseA, kColourEllipse, kColourEllipseText},
        {kFlagEllipseB, kColourArrowABack, kColourArrowAText},
        {kFlagArrowB, kColourArrowBBack, kColourArrowBText},
    };
    if (!m_bMarkerArea)
    {
        for (const SRule& rule : rules)
        {
            if (flags & rule.flag)
            {
                background = GetColourOfIndex(rule.back);
                text = GetColourOfIndex(rule.text);
                return;
            }
        }
    }
    if (flags & kFlagHighlighted)
    {
        background = GetColourOfIndex(kColourHighlightedBack);
        text = GetColourOfIndex(kColourHighlightedText);
        return;
    }
    text = kNoColour;
    if (m_bMarkCurrentLine && line == m_ptCaret.y)
    {
        background = GetColourOfIndex(TextColourCurrentLine);
        return;
    }
    background = kNoColour;
    drawWhitespace = FALSE;
}

COLORREF CCrystalTextView::GetLineBackground(int line, int colourIndex)
{
    COLORREF background = kNoColour;
    COLORREF text = kNoColour;
    BOOL drawWhitespace = TRUE;
    GetLineColourSet(line, background, text, drawWhitespace);
    return background;
}

LineParseState CCrystalTextView::ColourRow(LineParseState state, int line, int row, SColourRun* runs, int* count)
{
    return 0;
}

LineParseState CCrystalTextView::ColourLine(LineParseState state, int line, SColourRun* runs, int* count)
{
    return 0;
}

BOOL CCrystalTextView::ColourLineFrom(const SParseMark&, int, int, SColourRun*, int*, SParseMarks*, LineParseState&,
                                      BOOL&)
{
    return FALSE;
}
