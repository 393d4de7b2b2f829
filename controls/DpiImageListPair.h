// CDpiImageListPair keeps every image twice: list 0 at 100 % and list 1 for displays scaled
// to 150 % or more, and hands each window the list, or an icon of an image, that fits the
// display scale CDpiScaler measures for it. List 1 is built once, by the scale measured when
// the pair is created, and not rebuilt when the scale changes later. Both lists hold the
// same images in the same order, so one index addresses both.
//
// Icons taken out of a list are made once per list and index and cached, a NULL result too;
// the pair owns every cached icon and destroys them with itself, so callers never destroy
// an icon it hands out (it stays valid until the pair goes, also after Remove or
// DeleteImageLists). A caller that needs an icon longer takes a share of it. Failures are results: a bitmap that cannot be loaded adds nothing, a
// list that cannot be made fails the creation. User-interface thread only.
#pragma once

#include "framework/base/Handle.h"
#include "framework/controls/ImageList.h"

#include <map>

class CWnd;

class CDpiImageListPair
{
public:
    CDpiImageListPair();
    ~CDpiImageListPair();
    CDpiImageListPair(const CDpiImageListPair&) = delete;
    CDpiImageListPair& operator=(const CDpiImageListPair&) = delete;

    // Both lists empty: list 0 cx x cy, list 1 scaled (the sizes are not recorded).
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow, BOOL bRoundPercent);
    // Both lists from a bitmap strip of nSize-pixel images: list 1 from nLargeBitmapId when
    // not 0, else from the strip stretched by the scale. Lists that exist already are left
    // as they are, so a second call adds nothing (and answers TRUE).
    BOOL CreateFromBitmap(UINT nBitmapId, UINT nLargeBitmapId, int nSize, COLORREF clrMask, BOOL bRoundPercent);
    // Adds a strip to both lists (stretched for list 1); list 0's index of its first image,
    // -1 on failure.
    int AddBitmap(UINT nBitmapId, COLORREF clrMask, BOOL bRoundPercent);
    // A copy of the icon in both lists (the caller keeps its icon); list 1's index, -1 on
    // failure.
    int AddIcon(HICON hIcon);
    // Adds the shell's small icon for a file of that name, found from the name alone (the
    // file is never read); its index, -1 when the shell has none or adding failed.
    int AddShellIconForName(const CString& name);
    // Removes the image from list 0, then list 1; FALSE at the first failure. The cached
    // icons stay.
    BOOL Remove(int nIndex);
    // Destroys both lists; the cached icons stay. TRUE.
    BOOL DeleteImageLists();

    CImageList* GetList(int nWhich) { return &m_lists[nWhich ? 1 : 0]; }
    // List 1 when the window's display (the screen's without a window) is scaled to 150 % or
    // more, else list 0.
    CImageList* GetImageList(CWnd* pWnd);
    // Image nIndex of the list for the window, as a cached icon owned by the pair; the image
    // size recorded for that list in *pSize (0 x 0 for a pair made by Create).
    HICON GetIcon(int nIndex, CWnd* pWnd, SIZE* pSize);
    // The cached icon of a list and index, making it when it is not cached yet.
    HICON GetCachedIcon(int nWhich, int nIndex) { return ShareCachedIcon(nWhich, nIndex).Get(); }
    // The same icon held with the pair: valid as long as the share, even past the pair.
    CSharedIcon ShareCachedIcon(int nWhich, int nIndex);

    // Stretches a bitmap to nPercent of its size (nothing for 100); FALSE when the new bitmap
    // cannot be made (the bitmap stays as it was).
    static BOOL StretchBitmap(CBitmap& bitmap, int nPercent);

private:
    static int WhichFor(CWnd* pWnd);

    CImageList m_lists[2];
    CSize m_sizes[2];
    std::map<int, CSharedIcon> m_caches[2];
};
