/*
 * Holds one icon handle and changes it through Replace: each load gets its new icon first, hands
 * it over and reports whether a handle came out. Icons of bitmap strips are cut by a temporary
 * image list.
 */
#include "controls/Icon.h"

#include "core/ShellIconLists.h"
#include "framework/base/Resources.h"
#include "framework/controls/ImageList.h"

#include <shellapi.h>

CIcon::~CIcon()
{
    Destroy();
}

void CIcon::Replace(HICON hIcon)
{
    // Setting the handle already held must not destroy it, or the object would keep a dead icon.
    if (m_hIcon && m_hIcon != hIcon)
        ::DestroyIcon(m_hIcon);
    m_hIcon = hIcon;
}

HICON CIcon::Detach()
{
    // From here the caller owns the icon and has to destroy it; the destructor finds nothing left.
    HICON icon = m_hIcon;
    m_hIcon = nullptr;
    return icon;
}

BOOL CIcon::LoadFromBitmap(UINT nBitmapId, int nIndex, COLORREF clrMask, BOOL bSmall)
{
    Replace(IconFromBitmapStrip(nBitmapId, nIndex, clrMask, bSmall));
    return m_hIcon != nullptr;
}

BOOL CIcon::LoadFromFile(LPCTSTR lpszPath, int nIndex, BOOL bSmall)
{
    HICON icon = nullptr;
    if (lpszPath && *lpszPath)
    {
        if (bSmall)
            ::ExtractIconExW(lpszPath, nIndex, nullptr, &icon, 1);
        else
            ::ExtractIconExW(lpszPath, nIndex, &icon, nullptr, 1);
    }
    Replace(icon);
    return m_hIcon != nullptr;
}

BOOL CIcon::LoadShellIcon(LPCTSTR lpszPath, BOOL bSmall, DWORD dwFileAttributes)
{
    Replace(CopyShellIcon(lpszPath, dwFileAttributes, bSmall));
    return m_hIcon != nullptr;
}

HICON IconFromBitmapStrip(UINT nBitmapId, int nIndex, COLORREF clrMask, BOOL bSmall)
{
    const int size = bSmall ? 16 : 32;
    CImageList list;
    if (!list.Create(size, size, ILC_COLOR32 | ILC_MASK, 1, 1))
        return nullptr;
    CBitmap strip;
    if (!strip.LoadBitmap(nBitmapId))
        return nullptr;
    list.Add(&strip, clrMask);
    // A strip 128 pixels wide at size 32 gives images 0 to 3, so index 4 yields no icon.
    if (nIndex < 0 || nIndex >= list.GetImageCount())
        return nullptr;
    return ImageList_GetIcon(list, nIndex, ILD_NORMAL);
}
