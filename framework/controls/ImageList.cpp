/*
 * Holds an image list handle together with a flag saying whether this object must destroy it.
 * Create and Attach take ownership, Detach hands it back to the caller, and FromHandle yields a
 * wrapper that borrows the handle.
 */
#include "framework/controls/ImageList.h"

#include "framework/base/Resources.h"
#include "framework/base/TempHandleMap.h"

IMPLEMENT_DYNAMIC(CImageList, CObject)

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    // A failed load passes null to Attach, which returns FALSE and keeps the current list.
    return Attach(ImageList_LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nBitmapID), cx, nGrow, crMask,
                                       IMAGE_BITMAP, LR_CREATEDIBSECTION));
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    if (!hImageList)
        return FALSE;
    // The old list goes first, so hImageList must not be the one already owned.
    DeleteImageList();
    m_hImageList = hImageList;
    m_owned = true;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    m_owned = false;
    return std::exchange(m_hImageList, nullptr);
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    // Detach clears the flag, so it has to be read beforehand.
    bool owned = m_owned;
    HIMAGELIST h = Detach();
    return owned ? ImageList_Destroy(h) : TRUE;
}

CImageList* CImageList::FromHandle(HIMAGELIST h)
{
    if (!h)
        return nullptr;
    // The second callback detaches, so a borrowed list is never destroyed through its wrapper.
    return afx_detail::TempHandleMap<CImageList, HIMAGELIST>::Get(
        h, [](CImageList* p, HIMAGELIST list) { p->m_hImageList = list; p->m_owned = false; },
        [](CImageList* p) { p->Detach(); });
}
