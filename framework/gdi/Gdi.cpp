/*
 * Wraps GDI handles and device contexts in objects that differ in who frees the handle. A
 * CGdiObject deletes what it holds when Attach gives it something new, while a CDC deletes its
 * handle only when AttachOwned has set m_owned. The FromHandle and Select methods return temporary
 * wrappers, which are detached from their handles at cleanup and must not be kept past
 * AfxDeleteTempGdiObjects. CPaintDC, CClientDC and CMemDC pair acquiring a DC with its matching
 * release and throw when they get none.
 */
#include "framework/gdi/Gdi.h"

#include "framework/base/Handle.h"
#include "framework/base/Resources.h"
#include "framework/base/TempHandleMap.h"
#include "framework/win/Wnd.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CClientDC)
IMPLEMENT_DYNAMIC(CMemDC, CDC)

namespace
{
template <typename T, typename H>
T* TempGdi(H h)
{
    if (!h)
        return nullptr;
    // The second function takes the handle off the wrapper again, so the handle outlives a wrapper
    // that does not own it.
    return afx_detail::TempHandleMap<T, H>::Get(
        h, [](T* p, H handle) { p->m_hObject = handle; }, [](T* p) { p->Detach(); });
}

// What ask answers on pDC's DC, or on the screen's for a null pDC.
template <typename Ask>
auto OnDCOrScreen(CDC* pDC, Ask ask)
{
    if (pDC)
        return ask(pDC->m_hDC);
    // The screen DC lasts only until this function returns, so ask must answer with something that
    // does not need it open.
    const CClientDCHandle screen(nullptr);
    return ask(screen.Get());
}
}

BOOL CGdiObject::Attach(HGDIOBJ h)
{
    // A null handle leaves the present object in place, so a failed Create call that ends here
    // does not lose the old one.
    if (!h)
        return FALSE;
    DeleteObject();
    m_hObject = h;
    return TRUE;
}

// Detach clears m_hObject first, and the local owner then disposes of the handle. TRUE means that
// there was a handle, not that the system deleted it.
BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Stock objects are shared by the system; deleting them is a no-op, so this is safe too.
    CGdiHandle owner(Detach());
    return TRUE;
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    // A stock object is never deleted: keep it as a non-owned handle.
    DeleteObject();
    // The old object is already gone here, so a bad index leaves this one empty, whereas Attach
    // would have kept the old handle.
    m_hObject = ::GetStockObject(nIndex);
    return m_hObject != nullptr;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) { return TempGdi<CGdiObject>(h); }
CPen* CPen::FromHandle(HPEN h) { return TempGdi<CPen>(h); }
CBrush* CBrush::FromHandle(HBRUSH h) { return TempGdi<CBrush>(h); }
CFont* CFont::FromHandle(HFONT h) { return TempGdi<CFont>(h); }
CBitmap* CBitmap::FromHandle(HBITMAP h) { return TempGdi<CBitmap>(h); }
CRgn* CRgn::FromHandle(HRGN h) { return TempGdi<CRgn>(h); }
CPalette* CPalette::FromHandle(HPALETTE h) { return TempGdi<CPalette>(h); }

int CPalette::GetEntryCount() const
{
    // For a palette GetObject fills in a WORD with the number of entries. No handle or a failed
    // call gives 0.
    WORD count = 0;
    return m_hObject && ::GetObjectW(m_hObject, sizeof(count), &count) ? count : 0;
}

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    // A constructor has no result to test, so a failure is thrown; the Create methods return FALSE
    // instead.
    if (!CreatePen(nPenStyle, nWidth, crColor))
        AfxThrowMemoryException();
}

CBrush::CBrush(COLORREF crColor)
{
    if (!CreateSolidBrush(crColor))
        AfxThrowMemoryException();
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    // pBitmap must not be null. It stays the caller's, and the brush does not need it afterwards.
    return Attach(::CreatePatternBrush(static_cast<HBITMAP>(pBitmap->m_hObject)));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    return Attach(::CreateFontW(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                                nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    // Cuts a longer name to 31 characters and always ends it with a null.
    if (lpszFaceName)
        lstrcpynW(lf.lfFaceName, lpszFaceName, LF_FACESIZE);
    const int dpi = OnDCOrScreen(pDC, [](HDC hDC) { return ::GetDeviceCaps(hDC, LOGPIXELSY); });
    // nPointSize is in tenths of a point, and 72 points to the inch times 10 gives 720. A size of
    // 90 at 96 dpi becomes -12; the negative sign asks for the character height without internal
    // leading.
    lf.lfHeight = -::MulDiv(nPointSize, dpi, 720);
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    return LoadBitmap(MAKEINTRESOURCEW(nIDResource));
}

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName)
{
    return Attach(::LoadBitmapW(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(OnDCOrScreen(pDC, [&](HDC hDC) { return ::CreateCompatibleBitmap(hDC, nWidth, nHeight); }));
}

BOOL CBitmap::CreateDIBSection32(int nWidth, int nHeight, void** ppBits)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = nWidth;
    // A negative height makes the rows run top-down. At 32 bits they need no padding, so pixel (x,
    // y) is element y * nWidth + x.
    bi.bmiHeader.biHeight = -nHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Written on failure too, as null. The pixel memory belongs to the bitmap and goes away with
    // it.
    if (ppBits)
        *ppBits = bitmap ? bits : nullptr;
    return Attach(bitmap);
}

BOOL CBitmap::CreateDrawingSurface(CDC* pDC, int nWidth, int nHeight)
{
    // Asked through the raster caps: the display's depth (BITSPIXEL) is itself a trip to
    // the window server under Wine.
    const bool trueColourDisplay = OnDCOrScreen(pDC, [](HDC hDC) {
        // A raster display without a palette is taken to be true colour. Printers and palette
        // displays fall through to a compatible bitmap.
        return ::GetDeviceCaps(hDC, TECHNOLOGY) == DT_RASDISPLAY && !(::GetDeviceCaps(hDC, RASTERCAPS) & RC_PALETTE);
    });
    // Empty sizes go to CreateCompatibleBitmap, which still yields a bitmap for a zero width or
    // height, while CreateDIBSection fails.
    if (trueColourDisplay && nWidth > 0 && nHeight > 0)
        return CreateDIBSection32(nWidth, nHeight);
    return CreateCompatibleBitmap(pDC, nWidth, nHeight);
}

// The size in pixels, read from the bitmap itself; this is not the value GDI stores with
// SetBitmapDimensionEx.
CSize CBitmap::GetBitmapDimension() const
{
    BITMAP bm{};
    if (!GetBitmap(&bm))
        return CSize();
    return CSize(bm.bmWidth, bm.bmHeight);
}

// --- CDC

CDC::~CDC()
{
    // CPaintDC and CClientDC have detached their handle by this point, so for them there is
    // nothing left to do.
    DeleteDC();
}

BOOL CDC::Attach(HDC hDC)
{
    if (!hDC)
        return FALSE;
    DeleteDC();
    m_hDC = m_hAttribDC = hDC;
    // A handle counts as borrowed unless AttachOwned says otherwise.
    m_owned = false;
    return TRUE;
}

// Gives up ownership as well: whoever detaches an owned DC has to delete it.
HDC CDC::Detach()
{
    HDC h = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    m_owned = false;
    return h;
}

BOOL CDC::AttachOwned(HDC hDC)
{
    if (!Attach(hDC))
        return FALSE;
    // Set after Attach, which clears the flag. When creation failed, Attach has returned FALSE and
    // the former DC is still held.
    m_owned = true;
    return TRUE;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    return AttachOwned(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr));
}

BOOL CDC::CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const DEVMODEW* init)
{
    return AttachOwned(::CreateDCW(driver, device, output, init));
}

BOOL CDC::CreateIC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const DEVMODEW* init)
{
    return AttachOwned(::CreateICW(driver, device, output, init));
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // Read before Detach, which resets it. A borrowed DC is only let go, and that counts as
    // success.
    bool owned = m_owned;
    HDC h = Detach();
    return owned ? ::DeleteDC(h) : TRUE;
}

CDC* CDC::FromHandle(HDC hDC)
{
    if (!hDC)
        return nullptr;
    return afx_detail::TempHandleMap<CDC, HDC>::Get(
        hDC, [](CDC* p, HDC h) { p->Attach(h); }, [](CDC* p) { p->Detach(); });
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    // With a null pObject GDI selects nothing and returns null, and so does this method.
    HGDIOBJ old = ::SelectObject(m_hDC, pObject ? pObject->m_hObject : nullptr);
    return CGdiObject::FromHandle(old);
}

// The wrapper for the old object is made as the class that type names, so that the caller can cast
// the result. type therefore has to match the kind of pObject.
CGdiObject* CDC::SelectTyped(CGdiObject* pObject, DWORD type)
{
    HGDIOBJ old = ::SelectObject(m_hDC, pObject ? pObject->m_hObject : nullptr);
    if (!old)
        return nullptr;
    switch (type)
    {
    case OBJ_PEN: return CPen::FromHandle(static_cast<HPEN>(old));
    case OBJ_BRUSH: return CBrush::FromHandle(static_cast<HBRUSH>(old));
    case OBJ_FONT: return CFont::FromHandle(static_cast<HFONT>(old));
    case OBJ_BITMAP: return CBitmap::FromHandle(static_cast<HBITMAP>(old));
    default: return CGdiObject::FromHandle(old);
    }
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    HPALETTE old = ::SelectPalette(m_hDC, pPalette ? static_cast<HPALETTE>(pPalette->m_hObject) : nullptr,
                                   bForceBackground);
    return CPalette::FromHandle(old);
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

void CDC::FillSolidRect(LPCRECT r, COLORREF c)
{
    // ExtTextOut with ETO_OPAQUE and no text fills the rectangle with the background colour, which
    // saves making a brush. The old colour is put back for later text output.
    COLORREF old = ::SetBkColor(m_hDC, c);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c)
{
    CRect r(x, y, x + cx, y + cy);
    FillSolidRect(&r, c);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, topLeft, bottomRight);
}

// With x and y 0, cx 10 and cy 5, the top edge covers x 0 to 8 and the left edge y 0 to 3. The
// negative sizes reach back from x 10 and y 5, so the other two edges cover column 9 and row 4,
// including the top right and bottom left corners.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

BOOL CDC::GradientFill(TRIVERTEX* v, ULONG nv, void* mesh, ULONG nm, DWORD mode)
{
    return ::GradientFill(m_hDC, v, nv, mesh, nm, mode);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd)
{
    // m_ps must stay unchanged until the destructor, which passes it to EndPaint.
    if (!Attach(::BeginPaint(m_hWnd, &m_ps)))
        AfxThrowMemoryException();
}

CPaintDC::~CPaintDC()
{
    // Lets go of the handle first, because EndPaint is what releases it.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}

// A null pWnd gives the DC of the whole screen.
CClientDC::CClientDC(CWnd* pWnd) : CClientDC(pWnd ? pWnd->m_hWnd : nullptr, false) {}

// Serves CWindowDC too: GetWindowDC also covers the frame and caption. ReleaseDC in the destructor
// is right for either kind, and it needs the same window handle.
CClientDC::CClientDC(HWND hWnd, bool wholeWindow) : m_hWnd(hWnd)
{
    if (!Attach(wholeWindow ? ::GetWindowDC(hWnd) : ::GetDC(hWnd)))
        AfxThrowMemoryException();
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd) : CClientDC(pWnd ? pWnd->m_hWnd : nullptr, true) {}

CMemDC::CMemDC(CDC* pDC, int cx, int cy)
{
    if (!CreateCompatibleDC(pDC))
        AfxThrowMemoryException();
    // Compatible with the reference DC, not with this memory DC (that would be monochrome).
    CClientDC screen(nullptr);
    if (!m_bitmap.CreateDrawingSurface(pDC ? pDC : &screen, cx, cy))
        AfxThrowMemoryException();
    // The DC's first bitmap is kept because it has to go back before m_bitmap can be deleted.
    m_oldBitmap = ::SelectObject(m_hDC, m_bitmap.m_hObject);
}

CMemDC::~CMemDC()
{
    // The order matters: GDI does not delete a bitmap that is selected in a DC. m_bitmap is
    // destroyed after this body, when it is free again.
    if (m_oldBitmap)
        ::SelectObject(m_hDC, m_oldBitmap);
    DeleteDC();
}

void AfxDeleteTempGdiObjects()
{
    afx_detail::DeleteTempMaps();
}

// GetDIBits converts whatever format the bitmap has to 32 bits, top row first, while bitsPerPixel
// reports the original depth. The bitmap must not be selected in a DC during the call. The outputs
// can already be changed when the final read fails.
BOOL AfxReadBitmapPixels(HBITMAP hBitmap, std::vector<uint32_t>& pixels, int& width, int& height, int& bitsPerPixel)
{
    BITMAP bm{};
    if (!hBitmap || !::GetObjectW(hBitmap, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight == 0)
        return FALSE;
    width = bm.bmWidth;
    height = std::abs(bm.bmHeight);
    bitsPerPixel = bm.bmBitsPixel;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    // The cast comes before the multiplication, so the product is not computed in int.
    pixels.assign(static_cast<size_t>(width) * height, 0);
    const CClientDCHandle screen(nullptr);
    const int lines =
        ::GetDIBits(screen.Get(), hBitmap, 0, static_cast<UINT>(height), pixels.data(), &bi, DIB_RGB_COLORS);
    return lines != 0;
}
