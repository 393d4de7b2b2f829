/*
 * Fills two parallel image lists, one at the given size and one scaled, and picks between them by
 * a window's display scale. Additions and removals go to both lists so that an index means the
 * same image in each. Icons are extracted on first request and kept in a separate map per list.
 */
#include "controls/DpiImageListPair.h"

#include "core/DpiScaler.h"
#include "core/ShellIconLists.h"

#include "framework/win/Wnd.h"

namespace
{
// ILC_MASK gives the lists the mask that Add derives from clrMask.
const UINT kPictureFlags = ILC_COLOR32 | ILC_MASK;
}

CDpiImageListPair::CDpiImageListPair() = default;

CDpiImageListPair::~CDpiImageListPair() = default;

BOOL CDpiImageListPair::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow, BOOL bRoundPercent)
{
    if (!m_lists[0].Create(cx, cy, nFlags, nInitial, nGrow))
        return FALSE;
    CDpiScaler scaler;
    return m_lists[1].Create(scaler.Scale(cx, bRoundPercent), scaler.Scale(cy, bRoundPercent), nFlags, nInitial, nGrow);
}

BOOL CDpiImageListPair::CreateFromBitmap(UINT nBitmapId, UINT nLargeBitmapId, int nSize, COLORREF clrMask,
                                         BOOL bRoundPercent)
{
    // Each list is tested separately, so a call repeated after list 1 failed keeps list 0 and
    // builds only the other.
    if (!m_lists[0].GetSafeHandle())
    {
        m_sizes[0] = CSize(nSize, nSize);
        if (!m_lists[0].Create(nSize, nSize, kPictureFlags, 5, 1))
            return FALSE;
        CBitmap strip;
        if (strip.LoadBitmap(nBitmapId))
            m_lists[0].Add(&strip, clrMask);
    }
    if (!m_lists[1].GetSafeHandle())
    {
        CDpiScaler scaler;
        const int size = scaler.Scale(nSize, bRoundPercent);
        m_sizes[1] = CSize(size, size);
        if (!m_lists[1].Create(size, size, kPictureFlags, 5, 1))
            return FALSE;
        // The image list divides a strip by its own image width. A separate large strip is added
        // unstretched, so its images must already be size pixels wide; the stretched one needs the
        // same bRoundPercent as size. At 150 percent, five 16-pixel images go from 80 to 120
        // pixels, five of 24.
        CBitmap strip;
        if (nLargeBitmapId != 0)
        {
            if (strip.LoadBitmap(nLargeBitmapId))
                m_lists[1].Add(&strip, clrMask);
        }
        else if (strip.LoadBitmap(nBitmapId) && StretchBitmap(strip, scaler.Scale(100, bRoundPercent)))
            m_lists[1].Add(&strip, clrMask);
    }
    return TRUE;
}

int CDpiImageListPair::AddBitmap(UINT nBitmapId, COLORREF clrMask, BOOL bRoundPercent)
{
    // The strip is loaded twice because StretchBitmap replaces the bitmap it is given.
    CDpiScaler scaler;
    CBitmap large;
    if (large.LoadBitmap(nBitmapId) && StretchBitmap(large, scaler.Scale(100, bRoundPercent)))
        m_lists[1].Add(&large, clrMask);
    CBitmap normal;
    if (!normal.LoadBitmap(nBitmapId))
        return -1;
    return m_lists[0].Add(&normal, clrMask);
}

int CDpiImageListPair::AddIcon(HICON hIcon)
{
    // Index -1 appends instead of replacing an image.
    ImageList_ReplaceIcon(m_lists[0], -1, hIcon);
    return ImageList_ReplaceIcon(m_lists[1], -1, hIcon);
}

int CDpiImageListPair::AddShellIconForName(const CString& name)
{
    const CIconHandle icon(CopyShellIcon(name, FILE_ATTRIBUTE_NORMAL, TRUE));
    return icon ? AddIcon(icon.Get()) : -1;
}

BOOL CDpiImageListPair::Remove(int nIndex)
{
    // A failure on list 0 skips list 1. Removal moves later images down: after removing 2, the
    // former 3 is 2 in both lists.
    return ImageList_Remove(m_lists[0], nIndex) && ImageList_Remove(m_lists[1], nIndex);
}

BOOL CDpiImageListPair::DeleteImageLists()
{
    m_lists[0].DeleteImageList();
    m_lists[1].DeleteImageList();
    return TRUE;
}

int CDpiImageListPair::WhichFor(CWnd* pWnd)
{
    // The scale is measured on every call, so the answer can differ once a window's display scale
    // has changed.
    CDpiScaler scaler(pWnd ? pWnd->m_hWnd : nullptr);
    return scaler.IsScale150OrMore() ? 1 : 0;
}

CImageList* CDpiImageListPair::GetImageList(CWnd* pWnd)
{
    return &m_lists[WhichFor(pWnd)];
}

HICON CDpiImageListPair::GetIcon(int nIndex, CWnd* pWnd, SIZE* pSize)
{
    const int which = WhichFor(pWnd);
    if (pSize)
        *pSize = m_sizes[which];
    return GetCachedIcon(which, nIndex);
}

CSharedIcon CDpiImageListPair::ShareCachedIcon(int nWhich, int nIndex)
{
    // Any non-zero nWhich means list 1, here and for the list below. The map keeps its own share,
    // which lets GetCachedIcon return a bare handle taken from a temporary one.
    std::map<int, CSharedIcon>& cache = m_caches[nWhich ? 1 : 0];
    auto found = cache.find(nIndex);
    if (found != cache.end())
        return found->second;
    HIMAGELIST list = m_lists[nWhich ? 1 : 0].GetSafeHandle();
    // A missing image is remembered as such.
    return cache.emplace(nIndex, CSharedIcon(list ? ImageList_GetIcon(list, nIndex, ILD_NORMAL) : nullptr))
        .first->second;
}

BOOL CDpiImageListPair::StretchBitmap(CBitmap& bitmap, int nPercent)
{
    if (nPercent == 100)
        return TRUE;
    BITMAP info{};
    if (!bitmap.GetBitmap(&info) || nPercent <= 0)
        return FALSE;
    // Integer division drops the fraction: 15 pixels at 125 percent become 18.
    const int width = info.bmWidth * nPercent / 100;
    const int height = info.bmHeight * nPercent / 100;
    CDC source, target;
    if (!source.CreateCompatibleDC(nullptr) || !target.CreateCompatibleDC(nullptr))
        return FALSE;
    CBitmap stretched;
    if (!stretched.CreateCompatibleBitmap(nullptr, width, height))
        return FALSE;
    {
        // This scope ends before the bitmaps change hands, so both are deselected first; GDI does
        // not delete a bitmap still selected into a device context.
        CSelectObject fromSource(source, bitmap);
        CSelectObject intoTarget(target, stretched);
        target.StretchBlt(0, 0, width, height, &source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    }
    // Every failure has returned by now, so the old bitmap is given up only when its replacement
    // is ready. Detach keeps the local object from destroying the handle passed on.
    bitmap.DeleteObject();
    bitmap.Attach(stretched.Detach());
    return TRUE;
}
