// CXTPImageManager: the icons of the commands, by command id, shared by every bar and menu
// of the program (XTPImageManager). Pictures come from toolbar resources (a toolbar
// resource names the commands of a bitmap of the same id, also for toolbars that are never
// shown), from a bitmap with a list of ids, or from a copy of an icon. A bitmap's pixels of
// the mask colour are transparent; 32-bit bitmaps with an alpha channel keep it.
//
// Icons are made at the size asked for (16 pixels at 96 DPI, scaled with the display:
// XTPGetIconSize) and kept until the picture changes; the disabled look is a lighter grey
// copy. The manager owns every icon it hands out: callers never destroy them.
// User-interface thread only. Failures (a missing resource, a broken toolbar resource) are
// results: nothing is added.
#pragma once

#include "framework/base/AfxBase.h"
#include "framework/base/Handle.h"
#include "framework/gdi/Types.h"

#include <commctrl.h>

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

class CXTPControl;

class CXTPImageManager
{
public:
    CXTPImageManager();
    ~CXTPImageManager();
    CXTPImageManager(const CXTPImageManager&) = delete;
    CXTPImageManager& operator=(const CXTPImageManager&) = delete;

    void SetMaskColor(COLORREF clrMask) { m_clrMask = clrMask; }
    COLORREF GetMaskColor() const { return m_clrMask; }

    // The pictures of a toolbar resource (RT_TOOLBAR) and its bitmap of the same id.
    BOOL SetIcons(UINT nIDResToolBar);
    // Pictures side by side in a bitmap resource, one per id (0 skips a picture); each as
    // wide as szIcon (an empty size: square pictures as high as the bitmap).
    BOOL SetIcons(UINT nIDBitmap, const UINT* pIds, int nCount, CSize szIcon = CSize(0, 0));
    // The same from a bitmap the caller keeps.
    BOOL SetIcons(HBITMAP hBitmap, const UINT* pIds, int nCount, CSize szIcon = CSize(0, 0));
    // A copy of the icon for the id (the caller keeps and destroys its own).
    BOOL SetIcon(HICON hIcon, UINT nId);
    void RemoveIcon(UINT nId);
    void RemoveAll();
    BOOL HasIcon(UINT nId) const { return m_images.count(nId) != 0; }
    int GetCount() const { return static_cast<int>(m_images.size()); }

    // The icon of the id at nSize pixels (0: XTPGetIconSize), or null. Owned by the manager.
    HICON GetIcon(UINT nId, int nSize = 0);
    HICON GetDisabledIcon(UINT nId, int nSize = 0);
    // The icon a control shows: its own icon, else that of its icon id; null when none.
    HICON GetControlIcon(CXTPControl* pControl, int nSize, BOOL bDisabled);
    BOOL HasControlIcon(const CXTPControl* pControl) const;
    // The pixels of the picture of the id at nSize pixels (0: XTPGetIconSize), square,
    // straight-alpha ARGB, top-down, in the disabled look with bDisabled; FALSE when the id
    // has no picture. The same pixels GetIcon and GetDisabledIcon make their icons of.
    BOOL GetPixels(UINT nId, int nSize, BOOL bDisabled, std::vector<uint32_t>& argb) const;

private:
    struct Picture
    {
        int cx = 0;
        int cy = 0;
        std::vector<uint32_t> argb; // straight alpha, top-down rows
        std::map<int, CIconHandle> normal; // by size
        std::map<int, CIconHandle> disabled;
    };
    HICON IconOf(Picture& picture, int nSize, BOOL bDisabled);
    BOOL AddPictures(const std::vector<uint32_t>& pixels, int width, int height, const UINT* pIds, int nCount,
                     CSize szIcon);

    COLORREF m_clrMask;
    std::unordered_map<UINT, Picture> m_images;
    // Disabled copies of the controls' own icons, by the icon they were made from.
    std::unordered_map<HICON, CIconHandle> m_disabledCustom;
};

// Fills an image list with the pictures of controls, in order: the manager's pictures are
// gathered into one bitmap that goes in with one call when the filler is flushed, far cheaper
// than an icon each; a control's own icon goes in as an icon. The list shows the same
// pictures either way. Flush (or let the filler go) before the list is used.
class CXTPImageListFiller
{
public:
    CXTPImageListFiller(CXTPImageManager& images, HIMAGELIST hList, int nSize, BOOL bDisabled);
    ~CXTPImageListFiller() { Flush(); }
    CXTPImageListFiller(const CXTPImageListFiller&) = delete;
    CXTPImageListFiller& operator=(const CXTPImageListFiller&) = delete;

    // The index the control's picture has in the list; -1 when it has none.
    int AddControl(CXTPControl* pControl);
    // The same for the manager's picture of an id.
    int AddId(UINT nId);
    void Flush();

private:
    CXTPImageManager& m_images;
    HIMAGELIST m_hList;
    int m_nSize;
    BOOL m_bDisabled;
    int m_nCount;
    // The pictures waiting for Flush, each nSize x nSize, one after the other.
    std::vector<std::vector<uint32_t>> m_pending;
};

// The image manager of the program.
CXTPImageManager* XTPImageManager();
// The size of command icons for a window (16 pixels at 96 DPI; null: the screen).
int XTPGetIconSize(HWND hWnd);
// The command ids of a toolbar resource (0 for separators) and its picture size; FALSE when
// the resource is missing or malformed.
BOOL XTPLoadToolBarResource(UINT nIDResource, std::vector<UINT>& ids, CSize* pImageSize = nullptr);
// A lighter grey copy of an icon (the caller destroys it); null on failure.
HICON XTPCreateDisabledIcon(HICON hIcon);
