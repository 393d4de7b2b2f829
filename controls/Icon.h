// CIcon owns one icon handle, loaded from an image of a bitmap strip of the program, from an
// icon in a file or from the shell's icon for a path; IconFromBitmapStrip makes one icon out
// of a bitmap strip (images side by side, each as wide as the strip is high, one colour
// transparent).
//
// Every load replaces the icon held, even when nothing came out (the object is then empty);
// the previous icon is destroyed first. Failures are results (FALSE, NULL), never messages.
// User-interface thread only.
#pragma once

#include "framework/base/AfxBase.h"

class CIcon
{
public:
    CIcon() = default;
    explicit CIcon(HICON hIcon) : m_hIcon(hIcon) {}
    CIcon(UINT nBitmapId, int nIndex, COLORREF clrMask, BOOL bSmall) { LoadFromBitmap(nBitmapId, nIndex, clrMask, bSmall); }
    CIcon(LPCTSTR lpszPath, int nIndex, BOOL bSmall) { LoadFromFile(lpszPath, nIndex, bSmall); }
    CIcon(LPCTSTR lpszPath, BOOL bSmall, DWORD dwFileAttributes) { LoadShellIcon(lpszPath, bSmall, dwFileAttributes); }
    virtual ~CIcon();
    CIcon(const CIcon&) = delete;
    CIcon& operator=(const CIcon&) = delete;

    // Image nIndex of the strip (16 pixels when small, else 32). TRUE when an icon came out.
    BOOL LoadFromBitmap(UINT nBitmapId, int nIndex, COLORREF clrMask, BOOL bSmall);
    // Icon nIndex of an icon or program file (ExtractIconEx, the small or the large one); an
    // empty path gives no icon.
    BOOL LoadFromFile(LPCTSTR lpszPath, int nIndex, BOOL bSmall);
    // The shell's icon for a path of these attributes; the path need not exist.
    BOOL LoadShellIcon(LPCTSTR lpszPath, BOOL bSmall, DWORD dwFileAttributes);

    void Replace(HICON hIcon);
    void Destroy() { Replace(nullptr); }
    HICON Detach();
    HICON GetHandle() const { return m_hIcon; }
    operator HICON() const { return m_hIcon; }

private:
    HICON m_hIcon = nullptr;
};

// Image nIndex of bitmap strip nBitmapId (16 x 16 when small, else 32 x 32), the mask colour
// transparent; the caller owns the icon. NULL when the bitmap or the image is missing.
HICON IconFromBitmapStrip(UINT nBitmapId, int nIndex, COLORREF clrMask, BOOL bSmall);
