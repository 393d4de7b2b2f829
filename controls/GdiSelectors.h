// Scoped selections of one device-context attribute for the progress drawing. Each selector
// remembers the value it replaced first, so that after several selections its restore (and
// its destructor) puts back the state from before the first; after a restore it remembers
// afresh. The DC is not owned and must outlive the selector. CSelFont may own a font of its
// own (CMyFont): it is deleted whenever another font is selected and when the selector
// restores, never while it is selected. User-interface thread (the DC's thread); no throws.
#pragma once

#include "framework/gdi/Gdi.h"

class CSelect
{
public:
    explicit CSelect(CDC* pDC) : m_pDC(pDC) {}
    virtual ~CSelect() = default;
    CSelect(const CSelect&) = delete;
    CSelect& operator=(const CSelect&) = delete;

protected:
    CDC* m_pDC;
};

// A font a selector made itself (from a LOGFONT) and owns.
class CMyFont : public CFont
{
};

class CSelFont : public CSelect
{
public:
    explicit CSelFont(CDC* pDC) : CSelect(pDC) {}
    ~CSelFont() override { Restore(); }
    // Selects a font the caller keeps alive while it is selected.
    void Select(HFONT hFont);
    void Select(CFont* pFont) { Select(pFont ? static_cast<HFONT>(pFont->m_hObject) : nullptr); }
    // Makes a font of its own from lf and selects it; FALSE when it cannot be made.
    BOOL Select(const LOGFONTW& lf);
    void Restore();

private:
    HFONT m_hOldFont = nullptr;
    CMyFont m_font;
};

class CSelBkMode : public CSelect
{
public:
    CSelBkMode(CDC* pDC, int nMode) : CSelect(pDC) { Select(nMode); }
    ~CSelBkMode() override;
    void Select(int nMode);

private:
    int m_nOldMode = 0;
};

class CSelTextColor : public CSelect
{
public:
    CSelTextColor(CDC* pDC, COLORREF color) : CSelect(pDC) { Select(color); }
    ~CSelTextColor() override { Restore(); }
    void Select(COLORREF color);
    void Restore();

private:
    COLORREF m_oldColor = CLR_INVALID;
};

class CSelTextAlign : public CSelect
{
public:
    CSelTextAlign(CDC* pDC, UINT nAlign) : CSelect(pDC) { Select(nAlign); }
    ~CSelTextAlign() override;
    void Select(UINT nAlign);

private:
    UINT m_nOldAlign = GDI_ERROR;
};
