/*
 * Redirects drawing to a bitmap in the constructor and copies it to the target in the destructor,
 * so the lifetime of the object frames one painting pass. When a bitmap is not wanted or cannot be
 * made, PassThrough borrows the target's handles and the destructor only lets go of them. m_bMemDC
 * records which of the two ways applies.
 */
#include "controls/MemDCEx.h"

#include <vector>

CMemDCEx::CMemDCEx(CDC* pDC, const RECT* pRect, BOOL bCopyFirst, BOOL bRealizePalette)
    : m_pDC(pDC), m_bMemDC(!pDC->IsPrinting()), m_bRealizePalette(bRealizePalette)
{
    if (!m_bMemDC)
    {
        PassThrough();
        return;
    }
    if (pRect)
        m_rect = *pRect;
    else
        pDC->GetClipBox(&m_rect);
    const int width = std::max(0, m_rect.Width());
    const int height = std::max(0, m_rect.Height());
    // Each failure from here on falls back to the target, so callers can draw without checking for
    // errors.
    if (!CreateCompatibleDC(pDC))
    {
        PassThrough();
        return;
    }
    // An empty rectangle still gets a (zero-sized) bitmap: nothing is drawn or copied.
    if (!m_bitmap.CreateDrawingSurface(pDC, width, height) && width > 0 && height > 0)
    {
        // The memory context has to go before PassThrough attaches the target's handle to this
        // same object.
        DeleteDC();
        PassThrough();
        return;
    }
    if (m_bitmap.m_hObject)
        m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap.m_hObject);
    // Makes the target's coordinates valid here: for a rectangle starting at (10, 20), drawing at
    // (10, 20) lands on the bitmap's first pixel.
    SetWindowOrg(m_rect.left, m_rect.top);
    if (bCopyFirst)
        BitBlt(m_rect.left, m_rect.top, width, height, pDC, m_rect.left, m_rect.top, SRCCOPY);
}

void CMemDCEx::PassThrough()
{
    m_bMemDC = FALSE;
    Attach(m_pDC->m_hDC);
    m_hAttribDC = m_pDC->m_hAttribDC;
    m_bPrinting = m_pDC->m_bPrinting;
}

CMemDCEx::~CMemDCEx()
{
    if (!m_bMemDC)
    {
        // Borrowed handles: dropped, not deleted.
        Detach();
        return;
    }
    CPalette palette;
    HPALETTE oldPalette = nullptr;
    // The palette has to be in the target before the copy, and is taken out again after it, before
    // the local object is destroyed.
    if (m_bRealizePalette && (GetDeviceCaps(RASTERCAPS) & RC_PALETTE))
        oldPalette = CreateColorTablePalette(palette);
    if (m_rect.Width() > 0 && m_rect.Height() > 0)
        m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                      SRCCOPY);
    if (oldPalette)
        ::SelectPalette(m_pDC->m_hDC, oldPalette, TRUE);
    // A bitmap still selected into a context cannot be deleted, so the old one goes back before
    // the m_bitmap member is destroyed.
    if (m_hOldBitmap)
        ::SelectObject(m_hDC, m_hOldBitmap);
    DeleteDC();
}

HPALETTE CMemDCEx::CreateColorTablePalette(CPalette& palette)
{
    const UINT kMostEntries = 236;
    RGBQUAD table[kMostEntries] = {};
    const UINT count = ::GetDIBColorTable(m_hDC, 0, kMostEntries, table);
    // No colour table, as with a true-colour bitmap, means no palette is needed.
    if (count == 0)
        return nullptr;
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    auto* logPalette = reinterpret_cast<LOGPALETTE*>(buffer.data());
    logPalette->palVersion = 0x300;
    logPalette->palNumEntries = static_cast<WORD>(count);
    for (UINT i = 0; i < count; ++i)
        logPalette->palPalEntry[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    if (!palette.CreatePalette(logPalette))
        return nullptr;
    HPALETTE old = ::SelectPalette(m_pDC->m_hDC, palette, FALSE);
    ::RealizePalette(m_pDC->m_hDC);
    return old;
}
