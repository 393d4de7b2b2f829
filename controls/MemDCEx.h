// CMemDCEx: a device context that draws off screen and copies the picture to its target when
// it goes, so that a bar painted in many strips does not flicker. The caller draws in the
// target's logical coordinates over the rectangle given (else the target's clip box); with
// copy-first the drawing starts from the target's pixels, so a transparent bar draws over
// what is already there. On a printer context (and when no bitmap can be made) it draws
// straight into the target instead and frees nothing of it. The target is not owned and must
// outlive this object. The target's thread only; no throws.
#pragma once

#include "framework/gdi/Gdi.h"

class CMemDCEx : public CDC
{
public:
    explicit CMemDCEx(CDC* pDC, const RECT* pRect = nullptr, BOOL bCopyFirst = FALSE, BOOL bRealizePalette = FALSE);
    ~CMemDCEx() override;

    // The logical rectangle covered.
    const CRect& GetRect() const { return m_rect; }
    // FALSE when drawing goes straight into the target.
    BOOL IsOffScreen() const { return m_bMemDC; }

private:
    void PassThrough();
    // Selects a palette made of the off-screen bitmap's colour table into the target and
    // realises it; the palette that was there before, else null.
    HPALETTE CreateColorTablePalette(CPalette& palette);

    CBitmap m_bitmap;
    HGDIOBJ m_hOldBitmap = nullptr;
    CDC* m_pDC;
    CRect m_rect;
    BOOL m_bMemDC;
    BOOL m_bRealizePalette;
};
