// GDI objects and device contexts. CGdiObject and its kinds own their handle and delete it
// in their destructor (Detach hands it back). CDC owns a DC it created (CreateCompatibleDC
// and friends) and deletes it; CPaintDC, CClientDC and CWindowDC release theirs. FromHandle
// gives a temporary, non-owning object that lives until the thread's next idle time.
// The DC scopes: CSelectObject selects an object for a scope and restores the previous one,
// CDCAttributeScope does the same for a text colour, background mode or text alignment,
// CSaveDC saves and restores a DC's whole state; CClientDCHandle and CPaintDCHandle hold a
// window's DC (GetDC, BeginPaint) as a plain handle for a scope.
// A DC and the objects selected into it belong to the thread that uses them.
#pragma once

#include "framework/base/Exception.h"
#include "framework/gdi/Types.h"

#include <cstdint>
#include <vector>

class CWnd;

class CGdiObject : public CObject
{
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    BOOL Attach(HGDIOBJ h);
    HGDIOBJ Detach() { return std::exchange(m_hObject, nullptr); }
    // Deletes the owned object; TRUE when there was one and it was deleted.
    BOOL DeleteObject();
    int GetObject(int nCount, LPVOID lpObject) const { return ::GetObjectW(m_hObject, nCount, lpObject); }
    UINT GetObjectType() const { return ::GetObjectType(m_hObject); }
    BOOL CreateStockObject(int nIndex);
    static CGdiObject* FromHandle(HGDIOBJ h);
};

class CPen : public CGdiObject
{
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor) { return Attach(::CreatePen(nPenStyle, nWidth, crColor)); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    static CPen* FromHandle(HPEN h);
};

class CBrush : public CGdiObject
{
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor);
    BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
    BOOL CreatePatternBrush(class CBitmap* pBitmap);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH h);
};

class CFont : public CGdiObject
{
    DECLARE_DYNAMIC(CFont)
public:
    BOOL CreateFontIndirect(const LOGFONTW* lf) { return Attach(::CreateFontIndirectW(lf)); }
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename);
    // nPointSize in tenths of a point, for the screen (or pDC).
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, class CDC* pDC = nullptr);
    int GetLogFont(LOGFONTW* lf) const { return GetObject(sizeof(LOGFONTW), lf); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT h);
};

class CBitmap : public CGdiObject
{
    DECLARE_DYNAMIC(CBitmap)
public:
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    BOOL LoadOEMBitmap(UINT nIDBitmap) { return Attach(::LoadBitmapW(nullptr, MAKEINTRESOURCEW(nIDBitmap))); }
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
    {
        return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
    }
    BOOL CreateCompatibleBitmap(class CDC* pDC, int nWidth, int nHeight);
    // A top-down 32-bit DIB section; *ppBits receives its pixels (BGRA) when given.
    BOOL CreateDIBSection32(int nWidth, int nHeight, void** ppBits = nullptr);
    // A bitmap to compose a drawing in before it is copied to pDC (the screen when null): a
    // 32-bit DIB section for a display without a palette, else one compatible with pDC. Selecting a
    // display-compatible bitmap into a new memory DC asks the window server each time (about
    // a tenth of a millisecond under Wine, every paint); a DIB section does not.
    BOOL CreateDrawingSurface(class CDC* pDC, int nWidth, int nHeight);
    int GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }
    CSize GetBitmapDimension() const;
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP h);
};

class CRgn : public CGdiObject
{
    DECLARE_DYNAMIC(CRgn)
public:
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
    BOOL CreateRectRgnIndirect(LPCRECT r) { return Attach(::CreateRectRgnIndirect(r)); }
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) { return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3)); }
    BOOL CreatePolygonRgn(const POINT* pts, int n, int mode) { return Attach(::CreatePolygonRgn(pts, n, mode)); }
    int CombineRgn(const CRgn* a, const CRgn* b, int mode)
    {
        return ::CombineRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(a->m_hObject),
                            b ? static_cast<HRGN>(b->m_hObject) : nullptr, mode);
    }
    BOOL SetRectRgn(int x1, int y1, int x2, int y2) { return ::SetRectRgn(*this, x1, y1, x2, y2); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
    BOOL RectInRegion(LPCRECT r) const { return ::RectInRegion(*this, r); }
    int GetRgnBox(LPRECT r) const { return ::GetRgnBox(*this, r); }
    int OffsetRgn(int x, int y) { return ::OffsetRgn(*this, x, y); }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    static CRgn* FromHandle(HRGN h);
};

// A logical palette. Selected into a DC with CDC::SelectPalette and realised there; on devices
// without a palette the system ignores it.
class CPalette : public CGdiObject
{
    DECLARE_DYNAMIC(CPalette)
public:
    BOOL CreatePalette(const LOGPALETTE* lpLogPalette) { return Attach(::CreatePalette(lpLogPalette)); }
    int GetEntryCount() const;
    UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const
    {
        return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries, lpPaletteColors);
    }
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
    static CPalette* FromHandle(HPALETTE h);
};

class CDC : public CObject
{
    DECLARE_DYNAMIC(CDC)
public:
    CDC() = default;
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    // A DC attached with Attach is not deleted by this object; one made by Create... is.
    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const DEVMODEW* lpInitData);
    BOOL CreateIC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const DEVMODEW* lpInitData);
    BOOL DeleteDC();
    static CDC* FromHandle(HDC hDC);

    // --- objects
    CGdiObject* SelectObject(CGdiObject* pObject);
    CPen* SelectObject(CPen* pPen) { return static_cast<CPen*>(SelectTyped(pPen, OBJ_PEN)); }
    CBrush* SelectObject(CBrush* pBrush) { return static_cast<CBrush*>(SelectTyped(pBrush, OBJ_BRUSH)); }
    CFont* SelectObject(CFont* pFont) { return static_cast<CFont*>(SelectTyped(pFont, OBJ_FONT)); }
    CBitmap* SelectObject(CBitmap* pBitmap) { return static_cast<CBitmap*>(SelectTyped(pBitmap, OBJ_BITMAP)); }
    int SelectObject(CRgn* pRgn) { return static_cast<int>(reinterpret_cast<INT_PTR>(::SelectObject(m_hDC, pRgn->m_hObject))); }
    HGDIOBJ SelectObject(HGDIOBJ h) { return ::SelectObject(m_hDC, h); }
    CGdiObject* SelectStockObject(int nIndex);
    // The palette selected before (a temporary object), or null.
    CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground);
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }
    CFont* GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
    CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP))); }

    // --- state
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int nMode) { return ::SetBkMode(m_hDC, nMode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    int SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
    int SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
    int GetMapMode() const { return ::GetMapMode(m_hDC); }
    UINT SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
    int SetStretchBltMode(int nMode) { return ::SetStretchBltMode(m_hDC, nMode); }
    CPoint SetViewportOrg(int x, int y) { POINT p{}; ::SetViewportOrgEx(m_hDC, x, y, &p); return p; }
    CPoint SetViewportOrg(POINT pt) { return SetViewportOrg(pt.x, pt.y); }
    CPoint GetViewportOrg() const { POINT p{}; ::GetViewportOrgEx(m_hDC, &p); return p; }
    CPoint OffsetViewportOrg(int dx, int dy) { POINT p{}; ::OffsetViewportOrgEx(m_hDC, dx, dy, &p); return p; }
    CPoint SetWindowOrg(int x, int y) { POINT p{}; ::SetWindowOrgEx(m_hDC, x, y, &p); return p; }
    CSize SetViewportExt(int x, int y) { SIZE s{}; ::SetViewportExtEx(m_hDC, x, y, &s); return s; }
    CSize SetWindowExt(int x, int y) { SIZE s{}; ::SetWindowExtEx(m_hDC, x, y, &s); return s; }
    void LPtoDP(LPPOINT p, int n = 1) const { ::LPtoDP(m_hDC, p, n); }
    void LPtoDP(LPRECT r) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(r), 2); }
    void DPtoLP(LPPOINT p, int n = 1) const { ::DPtoLP(m_hDC, p, n); }
    void DPtoLP(LPRECT r) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(r), 2); }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC ? m_hAttribDC : m_hDC, nIndex); }
    BOOL IsPrinting() const { return m_bPrinting; }
    int StartDoc(const DOCINFOW* lpDocInfo) { return ::StartDocW(m_hDC, lpDocInfo); }
    int StartPage() { return ::StartPage(m_hDC); }
    int EndPage() { return ::EndPage(m_hDC); }
    int EndDoc() { return ::EndDoc(m_hDC); }
    int AbortDoc() { return ::AbortDoc(m_hDC); }
    int SetAbortProc(ABORTPROC lpfn) { return ::SetAbortProc(m_hDC, lpfn); }
    BOOL m_bPrinting = FALSE;

    // --- clipping
    int GetClipBox(LPRECT r) const { return ::GetClipBox(m_hDC, r); }
    int SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr); }
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    BOOL RectVisible(LPCRECT r) const { return ::RectVisible(m_hDC, r); }

    // --- drawing
    CPoint MoveTo(int x, int y) { POINT p{}; ::MoveToEx(m_hDC, x, y, &p); return p; }
    CPoint MoveTo(POINT pt) { return MoveTo(pt.x, pt.y); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT pt) { return LineTo(pt.x, pt.y); }
    BOOL Polyline(const POINT* pts, int n) { return ::Polyline(m_hDC, pts, n); }
    BOOL Polygon(const POINT* pts, int n) { return ::Polygon(m_hDC, pts, n); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(LPCRECT r, POINT pt) { return ::RoundRect(m_hDC, r->left, r->top, r->right, r->bottom, pt.x, pt.y); }
    BOOL Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
    void FillRect(LPCRECT r, CBrush* pBrush) { ::FillRect(m_hDC, r, static_cast<HBRUSH>(pBrush->m_hObject)); }
    void FrameRect(LPCRECT r, CBrush* pBrush) { ::FrameRect(m_hDC, r, static_cast<HBRUSH>(pBrush->m_hObject)); }
    void InvertRect(LPCRECT r) { ::InvertRect(m_hDC, r); }
    void FillSolidRect(LPCRECT r, COLORREF c);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);
    void Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    BOOL DrawEdge(LPRECT r, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, r, nEdge, nFlags); }
    void DrawFocusRect(LPCRECT r) { ::DrawFocusRect(m_hDC, r); }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
    BOOL DrawIcon(POINT pt, HICON hIcon) { return DrawIcon(pt.x, pt.y, hIcon); }
    BOOL DrawFrameControl(LPRECT r, UINT nType, UINT nState) { return ::DrawFrameControl(m_hDC, r, nType, nState); }
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
    BOOL BitBlt(int x, int y, int w, int h, CDC* pSrc, int xSrc, int ySrc, DWORD rop)
    {
        return ::BitBlt(m_hDC, x, y, w, h, pSrc ? pSrc->m_hDC : nullptr, xSrc, ySrc, rop);
    }
    BOOL StretchBlt(int x, int y, int w, int h, CDC* pSrc, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop)
    {
        return ::StretchBlt(m_hDC, x, y, w, h, pSrc ? pSrc->m_hDC : nullptr, xSrc, ySrc, wSrc, hSrc, rop);
    }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT pt) const { return GetPixel(pt.x, pt.y); }
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
    BOOL GradientFill(TRIVERTEX* v, ULONG nv, void* mesh, ULONG nm, DWORD mode);

    // --- text
    BOOL TextOut(int x, int y, LPCTSTR s, int n) { return ::TextOutW(m_hDC, x, y, s, n); }
    BOOL TextOut(int x, int y, const CString& s) { return TextOut(x, y, s, s.GetLength()); }
    BOOL ExtTextOut(int x, int y, UINT opts, LPCRECT r, LPCTSTR s, UINT n, const INT* dx)
    {
        return ::ExtTextOutW(m_hDC, x, y, opts, r, s, n, dx);
    }
    BOOL ExtTextOut(int x, int y, UINT opts, LPCRECT r, const CString& s, const INT* dx)
    {
        return ExtTextOut(x, y, opts, r, s, s.GetLength(), dx);
    }
    int DrawText(LPCTSTR s, int n, LPRECT r, UINT fmt) { return ::DrawTextW(m_hDC, s, n, r, fmt); }
    int DrawText(const CString& s, LPRECT r, UINT fmt) { return DrawText(s, s.GetLength(), r, fmt); }
    CSize GetTextExtent(LPCTSTR s, int n) const { SIZE sz{}; ::GetTextExtentPoint32W(m_hDC, s, n, &sz); return sz; }
    CSize GetTextExtent(const CString& s) const { return GetTextExtent(s, s.GetLength()); }
    CSize GetOutputTextExtent(const CString& s) const { return GetTextExtent(s); }
    BOOL GetTextMetrics(TEXTMETRICW* tm) const { return ::GetTextMetricsW(m_hAttribDC ? m_hAttribDC : m_hDC, tm); }
    BOOL GetCharWidth(UINT first, UINT last, LPINT buf) const { return ::GetCharWidth32W(m_hDC, first, last, buf); }

private:
    CGdiObject* SelectTyped(CGdiObject* pObject, DWORD type);
    BOOL AttachOwned(HDC hDC);
    bool m_owned = false;   // created here: DeleteDC at the end
};

// The DC of a window's WM_PAINT: BeginPaint in the constructor, EndPaint in the destructor.
class CPaintDC : public CDC
{
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;
};

// GetDC of a window's client area (or GetWindowDC for CWindowDC), released in the destructor.
class CClientDC : public CDC
{
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    CClientDC(HWND hWnd, bool wholeWindow);
    HWND m_hWnd;
};

class CWindowDC : public CClientDC
{
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* pWnd);
};

// A memory DC compatible with pDC (the screen when null) holding a bitmap of the given
// size; the bitmap stays selected for the DC's lifetime.
class CMemDC : public CDC
{
    DECLARE_DYNAMIC(CMemDC)
public:
    CMemDC(CDC* pDC, int cx, int cy);
    ~CMemDC() override;
    CBitmap& GetBitmap() { return m_bitmap; }

private:
    CBitmap m_bitmap;
    HGDIOBJ m_oldBitmap = nullptr;
};

// Selects an object into a DC for a scope and puts the previous one back. A null object
// selects nothing. Select may change the selection within the scope (a row drawn in several
// fonts): the object that was selected before the first change is the one put back. One kind
// of object (font, pen, brush, bitmap) per guard.
class CSelectObject
{
public:
    CSelectObject(CDC& dc, CGdiObject& object) : CSelectObject(dc.m_hDC, object.m_hObject) {}
    CSelectObject(HDC hDC, HGDIOBJ object) : m_hDC(hDC) { Select(object); }
    // Selects nothing yet.
    explicit CSelectObject(HDC hDC) : m_hDC(hDC) {}
    ~CSelectObject()
    {
        if (m_old)
            ::SelectObject(m_hDC, m_old);
    }
    CSelectObject(const CSelectObject&) = delete;
    CSelectObject& operator=(const CSelectObject&) = delete;

    void Select(HGDIOBJ object)
    {
        if (!object)
            return;
        const HGDIOBJ previous = ::SelectObject(m_hDC, object);
        if (!m_old)
            m_old = previous;
    }
    // Puts the first object back now; a later Select remembers afresh.
    void Restore()
    {
        if (m_old)
            ::SelectObject(m_hDC, m_old);
        m_old = nullptr;
    }

private:
    HDC m_hDC;
    HGDIOBJ m_old = nullptr;
};

// Sets one attribute of a DC (text colour, background mode, text alignment) for a scope and
// puts back the value from before the first change, as CSelectObject does for objects.
// Failed is the setter's failure value, which also stands for "nothing to put back".
template <class Value, Value(WINAPI* Set)(HDC, Value), Value Failed>
class CDCAttributeScope
{
public:
    CDCAttributeScope(HDC hDC, Value value) : m_hDC(hDC) { Select(value); }
    ~CDCAttributeScope() { Restore(); }
    CDCAttributeScope(const CDCAttributeScope&) = delete;
    CDCAttributeScope& operator=(const CDCAttributeScope&) = delete;

    void Select(Value value)
    {
        const Value previous = Set(m_hDC, value);
        if (m_old == Failed)
            m_old = previous;
    }
    // Puts the first value back now; a later Select remembers afresh.
    void Restore()
    {
        if (m_old != Failed)
            Set(m_hDC, m_old);
        m_old = Failed;
    }

private:
    HDC m_hDC;
    Value m_old = Failed;
};

using CTextColorScope = CDCAttributeScope<COLORREF, ::SetTextColor, CLR_INVALID>;
using CBkModeScope = CDCAttributeScope<int, ::SetBkMode, 0>;
using CTextAlignScope = CDCAttributeScope<UINT, ::SetTextAlign, GDI_ERROR>;

// SaveDC for a scope, RestoreDC in the destructor: everything the scope selects or sets in
// the DC (clipping, origins, objects) goes back at once, however the scope is left.
class CSaveDC
{
public:
    explicit CSaveDC(HDC hDC) noexcept : m_hDC(hDC), m_saved(hDC ? ::SaveDC(hDC) : 0) {}
    ~CSaveDC()
    {
        if (m_saved)
            ::RestoreDC(m_hDC, m_saved);
    }
    CSaveDC(const CSaveDC&) = delete;
    CSaveDC& operator=(const CSaveDC&) = delete;

private:
    HDC m_hDC;
    int m_saved;
};

// GetDCEx's flag for "clip as the window's styles say" (the DC ScrollWindow and the system's
// own drawing use), which the MinGW headers lack.
#ifndef DCX_USESTYLE
#define DCX_USESTYLE 0x00010000L
#endif

// GetDC of a window's client area (the screen's for a null window), or GetDCEx with the
// given DCX_ flags, as a plain handle for a scope, ReleaseDC in the destructor. Get() is
// null when Windows gave no DC; drawing and measuring on it then fail and change nothing.
// CClientDC is the CDC that throws instead.
class CClientDCHandle
{
public:
    explicit CClientDCHandle(HWND hWnd) noexcept : m_hWnd(hWnd), m_hDC(::GetDC(hWnd)) {}
    CClientDCHandle(HWND hWnd, DWORD dcxFlags) noexcept : m_hWnd(hWnd), m_hDC(::GetDCEx(hWnd, nullptr, dcxFlags)) {}
    ~CClientDCHandle()
    {
        if (m_hDC)
            ::ReleaseDC(m_hWnd, m_hDC);
    }
    CClientDCHandle(const CClientDCHandle&) = delete;
    CClientDCHandle& operator=(const CClientDCHandle&) = delete;

    HDC Get() const noexcept { return m_hDC; }

private:
    HWND m_hWnd;
    HDC m_hDC;
};

// BeginPaint of a window as a plain handle for a scope, EndPaint in the destructor; for
// window procedures that have no CWnd (CPaintDC is the CDC for those that have one).
class CPaintDCHandle
{
public:
    explicit CPaintDCHandle(HWND hWnd) noexcept : m_hWnd(hWnd), m_hDC(::BeginPaint(hWnd, &m_ps)) {}
    ~CPaintDCHandle() { ::EndPaint(m_hWnd, &m_ps); }
    CPaintDCHandle(const CPaintDCHandle&) = delete;
    CPaintDCHandle& operator=(const CPaintDCHandle&) = delete;

    HDC Get() const noexcept { return m_hDC; }
    const PAINTSTRUCT& Paint() const noexcept { return m_ps; }

private:
    HWND m_hWnd;
    PAINTSTRUCT m_ps{};
    HDC m_hDC;
};

// Frees the thread's temporary GDI and DC objects (called at idle time).
void AfxDeleteTempGdiObjects();

// The pixels of a bitmap as 32-bit values, top-down, with its size and bits per pixel; FALSE
// when it cannot be read.
BOOL AfxReadBitmapPixels(HBITMAP hBitmap, std::vector<uint32_t>& pixels, int& width, int& height, int& bitsPerPixel);
