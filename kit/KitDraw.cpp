/*
 * Provides the message font, text measuring on a memory DC, and simple fills and lines; the
 * brushes and pens created here are freed before the call returns.
 */
#include "kit/KitDraw.h"

#include "framework/base/Handle.h"
#include "framework/gdi/Gdi.h"

LOGFONTW XTPMessageFont(BOOL bBold)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    LOGFONTW lf{};
    if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        lf = metrics.lfMessageFont;
    else
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    if (bBold)
        lf.lfWeight = FW_BOLD;
    return lf;
}

namespace
{
HDC CreateMemoryDC(CDC& dc)
{
    dc.CreateCompatibleDC(nullptr);
    return dc.GetSafeHdc();
}
}

// m_dc is built before m_font, so the DC exists when m_font is given its handle; when no DC could
// be made, no font is selected.
CXTPMeasureDC::CXTPMeasureDC(HFONT hFont) : m_font(CreateMemoryDC(m_dc))
{
    if (Get())
        m_font.Select(hFont);
}

int XTPFontHeight(HFONT hFont)
{
    CXTPMeasureDC dc(hFont);
    if (!dc.Get())
        return 0;
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc.Get(), &tm);
    return tm.tmHeight;
}

void XTPFillSysColor(HDC hDC, const RECT& rc, int nSysColor)
{
    ::FillRect(hDC, &rc, ::GetSysColorBrush(nSysColor));
}

void XTPFillColor(HDC hDC, const RECT& rc, COLORREF color)
{
    CGdiHandle brush(::CreateSolidBrush(color));
    ::FillRect(hDC, &rc, static_cast<HBRUSH>(brush.Get()));
}

void XTPDrawLine(HDC hDC, int x1, int y1, int x2, int y2, COLORREF color)
{
    CGdiHandle pen(::CreatePen(PS_SOLID, 1, color));
    // Declared after the pen, so it goes first and the pen is out of the DC when it is deleted.
    CSelectObject select(hDC, pen.Get());
    ::MoveToEx(hDC, x1, y1, nullptr);
    ::LineTo(hDC, x2, y2);
}
