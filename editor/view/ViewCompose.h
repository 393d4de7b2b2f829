// While a text view's paint composes its lines in its memory DC: that DC, in which the
// transparent background mode stays set for the whole paint, and the font, text colour and
// background colour set in it now, set again only when they change. Lines drawn in any other DC (no paint
// running, or a bitmap that could not be made) set and restore that DC's state themselves.
// One paint at a time per thread; user-interface thread only.
#pragma once

#include "framework/gdi/Gdi.h"

struct SViewCompose
{
    HDC hDC = nullptr;
    HGDIOBJ font = nullptr;
    COLORREF text = CLR_INVALID;
    COLORREF back = CLR_INVALID; // drawing that sets it its own way makes it CLR_INVALID
};

// The thread's composing state (hDC null while no paint composes).
SViewCompose& ViewCompose();

inline bool IsComposing(const CDC* pDC)
{
    return ViewCompose().hDC && pDC->m_hDC == ViewCompose().hDC;
}

// The composing DC's font and text colour, set only when they change.
inline void SelectComposeFont(HGDIOBJ font)
{
    SViewCompose& compose = ViewCompose();
    if (font != compose.font)
    {
        ::SelectObject(compose.hDC, font);
        compose.font = font;
    }
}

inline void SetComposeTextColour(COLORREF colour)
{
    SViewCompose& compose = ViewCompose();
    if (colour != compose.text)
    {
        ::SetTextColor(compose.hDC, colour);
        compose.text = colour;
    }
}

// Fills the rectangle of the composing DC with the colour.
inline void ComposeFill(const RECT& rect, COLORREF colour)
{
    SViewCompose& compose = ViewCompose();
    if (colour != compose.back)
    {
        ::SetBkColor(compose.hDC, colour);
        compose.back = colour;
    }
    ::ExtTextOutW(compose.hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// A fill of a line's field: through the composing state while composing, else one that
// leaves the DC's background colour as it was.
inline void FillField(CDC* pDC, const RECT& rect, COLORREF colour)
{
    if (IsComposing(pDC))
        ComposeFill(rect, colour);
    else
        pDC->FillSolidRect(&rect, colour);
}
