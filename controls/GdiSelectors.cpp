/*
 * Sets one attribute of a device context and later puts the replaced value back. Each Select
 * applies the new value at once and stores the old one only while none is held, so repeated calls
 * keep the first.
 */
#include "controls/GdiSelectors.h"

void CSelFont::Select(HFONT hFont)
{
    HFONT old = static_cast<HFONT>(::SelectObject(m_pDC->m_hDC, hFont));
    if (!m_hOldFont)
        m_hOldFont = old;
    // Our own font is no longer selected now (unless it was selected again).
    if (m_font.m_hObject && m_font.m_hObject != hFont)
        m_font.DeleteObject();
}

BOOL CSelFont::Select(const LOGFONTW& lf)
{
    CMyFont font;
    if (!font.CreateFontIndirect(&lf))
        return FALSE;
    // Select runs before Attach: it deselects and deletes the former m_font, leaving it empty for
    // the new handle.
    Select(static_cast<HFONT>(font.m_hObject));
    m_font.Attach(font.Detach());
    return TRUE;
}

void CSelFont::Restore()
{
    if (m_hOldFont)
        ::SelectObject(m_pDC->m_hDC, m_hOldFont);
    m_hOldFont = nullptr;
    m_font.DeleteObject();
}

CSelBkMode::~CSelBkMode()
{
    // SetBkMode returns 0 only on failure, so 0 can mark that nothing was replaced.
    if (m_nOldMode)
        m_pDC->SetBkMode(m_nOldMode);
}

void CSelBkMode::Select(int nMode)
{
    const int old = m_pDC->SetBkMode(nMode);
    if (!m_nOldMode)
        m_nOldMode = old;
}

void CSelTextColor::Select(COLORREF color)
{
    const COLORREF old = m_pDC->SetTextColor(color);
    if (m_oldColor == CLR_INVALID)
        m_oldColor = old;
}

void CSelTextColor::Restore()
{
    if (m_oldColor != CLR_INVALID)
        m_pDC->SetTextColor(m_oldColor);
    m_oldColor = CLR_INVALID;
}

CSelTextAlign::~CSelTextAlign()
{
    if (m_nOldAlign != GDI_ERROR)
        m_pDC->SetTextAlign(m_nOldAlign);
}

void CSelTextAlign::Select(UINT nAlign)
{
    const UINT old = m_pDC->SetTextAlign(nAlign);
    if (m_nOldAlign == GDI_ERROR)
        m_nOldAlign = old;
}
