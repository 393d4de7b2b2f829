/*
 * Turns toolbar bitmaps and icons into straight-alpha ARGB pictures stored by command id, and
 * builds normal and greyed icons from them on request. The SetIcons overloads end in AddPictures,
 * which cuts a bitmap into pictures; SetIcon stores a single one. GetIcon and GetDisabledIcon go
 * through IconOf, which caches each icon by size inside its picture, so replacing a picture drops
 * its icons too. CXTPImageListFiller takes the same pixels through GetPixels and batches them,
 * handing out indexes before Flush has put the pictures in the list.
 */
#include "kit/ImageManager.h"

#include "kit/Control.h"

#include "core/DpiScaler.h"
#include "framework/base/Handle.h"
#include "framework/base/Resources.h"
#include "framework/gdi/Gdi.h"

#include <algorithm>

namespace
{
const int kBaseIconSize = 16;
// A toolbar resource of the framework's layout: version 1, then WORDs.
const WORD kToolBarVersion = 1;
const UINT kMaxToolBarItems = 4096;
// Disabled copies of own icons kept before the cache starts afresh.
const size_t kMaxDisabledCustom = 256;

bool HasAlpha(const std::vector<uint32_t>& pixels, int bitsPerPixel)
{
    return bitsPerPixel == 32 && std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) != 0; });
}

// The pixels of a bitmap as straight-alpha ARGB, top-down. Pixels of the mask colour are
// transparent unless the bitmap has an alpha channel of its own.
BOOL ReadBitmapPixels(HBITMAP hBitmap, COLORREF clrMask, std::vector<uint32_t>& pixels, int& width, int& height)
{
    int bitsPerPixel = 0;
    if (!AfxReadBitmapPixels(hBitmap, pixels, width, height, bitsPerPixel))
        return FALSE;
    if (HasAlpha(pixels, bitsPerPixel))
        return TRUE;
    // A COLORREF keeps red in its low byte while the pixels keep blue there, so the mask colour is
    // rebuilt in pixel order before comparing: RGB(255, 0, 128) becomes 0xFF0080.
    const uint32_t mask = (static_cast<uint32_t>(GetRValue(clrMask)) << 16) |
                          (static_cast<uint32_t>(GetGValue(clrMask)) << 8) | GetBValue(clrMask);
    for (uint32_t& p : pixels)
        p = (p & 0x00FFFFFFu) == mask ? 0u : (p | 0xFF000000u);
    return TRUE;
}

// Nearest-neighbour scaling keeps the transparent edge exact.
std::vector<uint32_t> ScalePixels(const std::vector<uint32_t>& src, int cx, int cy, int size)
{
    std::vector<uint32_t> out(static_cast<size_t>(size) * size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Rounding down keeps the source index in range: from 16 to 24 pixels, x = 23 gives 23
            // * 16 / 24 = 15, the last column. A source that is not square is stretched to the
            // square.
            int sx = x * cx / size;
            int sy = y * cy / size;
            out[static_cast<size_t>(y) * size + x] = src[static_cast<size_t>(sy) * cx + sx];
        }
    return out;
}

std::vector<uint32_t> DisabledPixels(const std::vector<uint32_t>& src)
{
    std::vector<uint32_t> out(src.size());
    for (size_t i = 0; i < src.size(); ++i)
    {
        uint32_t p = src[i];
        uint32_t a = p >> 24;
        uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        uint32_t gray = (r * 30 + g * 59 + b * 11) / 100;
        // Grey runs from 0 to 255 and is pressed into 110 to 220, and alpha drops to three
        // quarters: opaque black 0xFF000000 becomes 0xBF6E6E6E, opaque white 0xBFDCDCDC.
        uint32_t light = 110 + gray * 110 / 255;
        out[i] = ((a * 3 / 4) << 24) | (light << 16) | (light << 8) | light;
    }
    return out;
}

// The mask of pixels (width x height, top-down): one bit per pixel, rows padded to 16 bits;
// set where transparent.
HBITMAP MakeMask(const std::vector<uint32_t>& argb, int width, int height)
{
    // CreateBitmap expects rows of whole WORDs: 16 pixels take 2 bytes, 24 pixels take 4. The
    // leftmost pixel is the highest bit, so x = 10 sets 0x20 in byte 1.
    const int stride = ((width + 15) / 16) * 2;
    std::vector<BYTE> maskBits(static_cast<size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((argb[static_cast<size_t>(y) * width + x] >> 24) < 128)
                maskBits[static_cast<size_t>(y) * stride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    return ::CreateBitmap(width, height, 1, 1, maskBits.data());
}

// argb must hold size x size pixels, since all of it is copied into the bitmap. CreateIconIndirect
// copies both bitmaps, so they can be freed on return; the icon belongs to the caller.
HICON MakeIcon(const std::vector<uint32_t>& argb, int size)
{
    void* bits = nullptr;
    CBitmap color;
    if (!color.CreateDIBSection32(size, size, &bits) || !bits)
        return nullptr;
    memcpy(bits, argb.data(), argb.size() * sizeof(uint32_t));
    CGdiHandle mask(MakeMask(argb, size, size));
    if (!mask)
        return nullptr;
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = static_cast<HBITMAP>(color.m_hObject);
    info.hbmMask = static_cast<HBITMAP>(mask.Get());
    return ::CreateIconIndirect(&info);
}

// The pixels of an icon (straight alpha); FALSE when it cannot be read.
BOOL ReadIconPixels(HICON hIcon, std::vector<uint32_t>& pixels, int& width, int& height)
{
    ICONINFO info{};
    if (!hIcon || !::GetIconInfo(hIcon, &info))
        return FALSE;
    // GetIconInfo hands over new bitmaps that the caller must delete, so both are wrapped before
    // any return below.
    CGdiHandle color(info.hbmColor);
    CGdiHandle mask(info.hbmMask);
    int bitsPerPixel = 0;
    if (!color || !AfxReadBitmapPixels(info.hbmColor, pixels, width, height, bitsPerPixel))
        return FALSE; // monochrome icons are not used for commands
    if (HasAlpha(pixels, bitsPerPixel))
        return TRUE;
    std::vector<uint32_t> maskPixels;
    int maskWidth = 0, maskHeight = 0, maskBits = 0;
    // The mask is used only when its rows are as wide as the colour bitmap's and it has at least
    // as many pixels, because one index walks both. A mask pixel that is not black means
    // transparent; without a usable mask every pixel becomes opaque.
    bool haveMask = mask && AfxReadBitmapPixels(info.hbmMask, maskPixels, maskWidth, maskHeight, maskBits) &&
                    maskWidth == width && maskPixels.size() >= pixels.size();
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        bool transparent = haveMask && (maskPixels[i] & 0x00FFFFFFu) != 0;
        pixels[i] = transparent ? 0u : (pixels[i] | 0xFF000000u);
    }
    return TRUE;
}
}

CXTPImageManager::CXTPImageManager() : m_clrMask(RGB(192, 192, 192))
{
}

CXTPImageManager::~CXTPImageManager()
{
    RemoveAll();
}

void CXTPImageManager::RemoveIcon(UINT nId)
{
    auto it = m_images.find(nId);
    if (it == m_images.end())
        return;
    m_images.erase(it);
}

void CXTPImageManager::RemoveAll()
{
    m_images.clear();
    m_disabledCustom.clear();
}

// Picture i starts at column i * cx, and an id of 0 still uses up its place. A 48 x 16 bitmap with
// an empty szIcon gives 16 x 16 pictures at 0, 16 and 32; a fourth would end at 64 and stops the
// loop. TRUE means at least one picture was stored; of duplicate ids the last one stays.
BOOL CXTPImageManager::AddPictures(const std::vector<uint32_t>& pixels, int width, int height, const UINT* pIds,
                                   int nCount, CSize szIcon)
{
    int cx = szIcon.cx > 0 ? szIcon.cx : height;
    int cy = szIcon.cy > 0 ? szIcon.cy : height;
    if (cx <= 0 || cy <= 0 || cy > height)
        return FALSE;
    BOOL added = FALSE;
    for (int i = 0; i < nCount; ++i)
    {
        if (pIds[i] == 0)
            continue;
        int left = i * cx;
        if (left + cx > width)
            break; // the bitmap has fewer pictures than ids
        Picture picture;
        picture.cx = cx;
        picture.cy = cy;
        picture.argb.resize(static_cast<size_t>(cx) * cy);
        for (int y = 0; y < cy; ++y)
            memcpy(&picture.argb[static_cast<size_t>(y) * cx], &pixels[static_cast<size_t>(y) * width + left],
                   static_cast<size_t>(cx) * sizeof(uint32_t));
        RemoveIcon(pIds[i]);
        m_images[pIds[i]] = std::move(picture);
        added = TRUE;
    }
    return added;
}

BOOL CXTPImageManager::SetIcons(HBITMAP hBitmap, const UINT* pIds, int nCount, CSize szIcon)
{
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (!pIds || nCount <= 0 || !ReadBitmapPixels(hBitmap, m_clrMask, pixels, width, height))
        return FALSE;
    return AddPictures(pixels, width, height, pIds, nCount, szIcon);
}

BOOL CXTPImageManager::SetIcons(UINT nIDBitmap, const UINT* pIds, int nCount, CSize szIcon)
{
    // LR_CREATEDIBSECTION keeps the bitmap's own colour format rather than the display's, so an
    // alpha channel survives. The pictures are copied out, so the bitmap can go on return.
    CGdiHandle bitmap(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDBitmap), IMAGE_BITMAP, 0, 0,
                                   LR_CREATEDIBSECTION));
    return bitmap && SetIcons(static_cast<HBITMAP>(bitmap.Get()), pIds, nCount, szIcon);
}

BOOL CXTPImageManager::SetIcons(UINT nIDResToolBar)
{
    std::vector<UINT> ids;
    CSize size;
    if (!XTPLoadToolBarResource(nIDResToolBar, ids, &size) || ids.empty())
        return FALSE;
    // The bitmap holds the pictures of the buttons only, not of the separators.
    std::vector<UINT> pictures;
    // AddPictures gives each entry a place in the bitmap, 0 included, so separators have to go
    // first: 100, 0, 101 becomes 100, 101 for pictures 0 and 1.
    for (UINT id : ids)
        if (id != 0)
            pictures.push_back(id);
    return SetIcons(nIDResToolBar, pictures.data(), static_cast<int>(pictures.size()), size);
}

BOOL CXTPImageManager::SetIcon(HICON hIcon, UINT nId)
{
    Picture picture;
    // The icon is read before the old picture is removed, so a failure leaves that picture in
    // place, and hIcon may even be the icon cached for this id.
    if (nId == 0 || !ReadIconPixels(hIcon, picture.argb, picture.cx, picture.cy))
        return FALSE;
    RemoveIcon(nId);
    m_images[nId] = std::move(picture);
    return TRUE;
}

// nSize must be positive; the callers replace 0 by the default size. The cache keeps ownership of
// the icon returned. A failed icon is not cached, so the next call tries again.
HICON CXTPImageManager::IconOf(Picture& picture, int nSize, BOOL bDisabled)
{
    std::map<int, CIconHandle>& cache = bDisabled ? picture.disabled : picture.normal;
    auto it = cache.find(nSize);
    if (it != cache.end())
        return it->second.Get();
    std::vector<uint32_t> pixels = ScalePixels(picture.argb, picture.cx, picture.cy, nSize);
    if (bDisabled)
        pixels = DisabledPixels(pixels);
    HICON icon = MakeIcon(pixels, nSize);
    if (icon)
        cache[nSize] = CIconHandle(icon);
    return icon;
}

BOOL CXTPImageManager::GetPixels(UINT nId, int nSize, BOOL bDisabled, std::vector<uint32_t>& argb) const
{
    auto it = m_images.find(nId);
    if (it == m_images.end())
        return FALSE;
    const Picture& picture = it->second;
    if (nSize <= 0)
        nSize = XTPGetIconSize(nullptr);
    argb = ScalePixels(picture.argb, picture.cx, picture.cy, nSize);
    if (bDisabled)
        argb = DisabledPixels(argb);
    return TRUE;
}

HICON CXTPImageManager::GetIcon(UINT nId, int nSize)
{
    auto it = m_images.find(nId);
    if (it == m_images.end())
        return nullptr;
    return IconOf(it->second, nSize > 0 ? nSize : XTPGetIconSize(nullptr), FALSE);
}

HICON CXTPImageManager::GetDisabledIcon(UINT nId, int nSize)
{
    auto it = m_images.find(nId);
    if (it == m_images.end())
        return nullptr;
    return IconOf(it->second, nSize > 0 ? nSize : XTPGetIconSize(nullptr), TRUE);
}

BOOL CXTPImageManager::HasControlIcon(const CXTPControl* pControl) const
{
    if (!pControl)
        return FALSE;
    return pControl->GetCustomIcon() || HasIcon(static_cast<UINT>(pControl->GetIconId()));
}

HICON CXTPImageManager::GetControlIcon(CXTPControl* pControl, int nSize, BOOL bDisabled)
{
    if (!pControl)
        return nullptr;
    // A control's own icon wins over its icon id and is returned at its own size: nSize counts
    // only for the manager's pictures.
    if (HICON own = pControl->GetCustomIcon())
    {
        if (!bDisabled)
            return own;
        auto it = m_disabledCustom.find(own);
        if (it != m_disabledCustom.end())
            return it->second.Get();
        if (m_disabledCustom.size() >= kMaxDisabledCustom)
            m_disabledCustom.clear();
        HICON disabled = XTPCreateDisabledIcon(own);
        if (disabled)
            m_disabledCustom[own] = CIconHandle(disabled);
        return disabled ? disabled : own;
    }
    UINT id = static_cast<UINT>(pControl->GetIconId());
    return bDisabled ? GetDisabledIcon(id, nSize) : GetIcon(id, nSize);
}

// Counting starts at the number of images already in the list, so indexes also fit a list that is
// not empty. nSize has to be the real size in pixels, because Flush lays out the strip with it.
CXTPImageListFiller::CXTPImageListFiller(CXTPImageManager& images, HIMAGELIST hList, int nSize, BOOL bDisabled)
    : m_images(images), m_hList(hList), m_nSize(nSize), m_bDisabled(bDisabled),
      m_nCount(hList ? ImageList_GetImageCount(hList) : 0)
{
}

int CXTPImageListFiller::AddId(UINT nId)
{
    std::vector<uint32_t> pixels;
    if (!m_hList || !m_images.GetPixels(nId, m_nSize, m_bDisabled, pixels))
        return -1;
    m_pending.push_back(std::move(pixels));
    // The index is promised before the picture is in the list: with two images there, the next ids
    // get 2 and 3. It holds only if nothing else adds to the list before Flush.
    return m_nCount++;
}

int CXTPImageListFiller::AddControl(CXTPControl* pControl)
{
    if (!m_hList || !pControl)
        return -1;
    if (!pControl->GetCustomIcon())
        return AddId(static_cast<UINT>(pControl->GetIconId()));
    // A disabled own icon that cannot be greyed shows as it is.
    HICON icon = m_images.GetControlIcon(pControl, m_nSize, m_bDisabled);
    if (!icon && m_bDisabled)
        icon = m_images.GetControlIcon(pControl, m_nSize, FALSE);
    if (!icon)
        return -1;
    // The waiting pictures already have their indexes, so they must enter the list before this
    // icon is appended behind them.
    Flush();
    const int index = ImageList_ReplaceIcon(m_hList, -1, icon);
    if (index >= 0)
        m_nCount = index + 1;
    return index;
}

void CXTPImageListFiller::Flush()
{
    if (m_pending.empty())
        return;
    // One strip, the pictures side by side.
    const int count = static_cast<int>(m_pending.size());
    const int width = m_nSize * count;
    std::vector<uint32_t> strip(static_cast<size_t>(width) * m_nSize);
    // Pictures are stored one after the other, but the strip runs row by row across all of them:
    // with three pictures of 16 pixels, row 1 of picture 2 starts at 1 * 48 + 2 * 16 = 80.
    for (int i = 0; i < count; ++i)
        for (int y = 0; y < m_nSize; ++y)
            memcpy(&strip[static_cast<size_t>(y) * width + static_cast<size_t>(i) * m_nSize],
                   &m_pending[static_cast<size_t>(i)][static_cast<size_t>(y) * m_nSize],
                   static_cast<size_t>(m_nSize) * sizeof(uint32_t));
    m_pending.clear();
    void* bits = nullptr;
    CBitmap color;
    if (!color.CreateDIBSection32(width, m_nSize, &bits) || !bits)
        return;
    memcpy(bits, strip.data(), strip.size() * sizeof(uint32_t));
    CGdiHandle mask(MakeMask(strip, width, m_nSize));
    ImageList_Add(m_hList, static_cast<HBITMAP>(color.m_hObject), static_cast<HBITMAP>(mask.Get()));
    // The list's own count from here on: a strip it refused leaves no gap to fill.
    m_nCount = ImageList_GetImageCount(m_hList);
}

CXTPImageManager* XTPImageManager()
{
    static CXTPImageManager manager;
    return &manager;
}

int XTPGetIconSize(HWND hWnd)
{
    CDpiScaler scaler = hWnd ? CDpiScaler(hWnd) : CDpiScaler();
    // Pictures stay at their size below 150 percent; from there on they grow with the scale.
    if (!scaler.IsScale150OrMore())
        return kBaseIconSize;
    return scaler.Scale(kBaseIconSize, FALSE);
}

BOOL XTPLoadToolBarResource(UINT nIDResource, std::vector<UINT>& ids, CSize* pImageSize)
{
    ids.clear();
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(nIDResource), MAKEINTRESOURCEW(241));
    HGLOBAL handle = resource ? ::LoadResource(module, resource) : nullptr;
    const BYTE* data = handle ? static_cast<const BYTE*>(::LockResource(handle)) : nullptr;
    DWORD size = resource ? ::SizeofResource(module, resource) : 0;
    if (!data || size < 8)
        return FALSE;
    // Copied with memcpy so that the data need not be aligned. The index counts units, not bytes:
    // word(3) is at byte 6, dword(2) at byte 8.
    auto word = [&](size_t i) { WORD w; memcpy(&w, data + i * 2, 2); return w; };
    auto dword = [&](size_t i) { DWORD d; memcpy(&d, data + i * 4, 4); return d; };
    // The framework's layout: WORD version, width, height, count, then a WORD per item.
    if (word(0) == kToolBarVersion)
    {
        UINT count = word(3);
        // The cap comes first, so count * 2 cannot overflow; three items need 8 + 6 = 14 bytes.
        if (count > kMaxToolBarItems || size < 8u + count * 2u)
            return FALSE;
        for (UINT i = 0; i < count; ++i)
            ids.push_back(word(4 + i));
        if (pImageSize)
            *pImageSize = CSize(word(1), word(2));
        return word(1) > 0 && word(2) > 0;
    }
    // The resource compiler's own layout: DWORD width, height, count, then a DWORD per item.
    if (size >= 12)
    {
        DWORD count = dword(2);
        if (count > kMaxToolBarItems || size < 12u + count * 4u)
            return FALSE;
        for (DWORD i = 0; i < count; ++i)
            ids.push_back(dword(3 + i) & 0xFFFF);
        if (pImageSize)
            *pImageSize = CSize(static_cast<int>(dword(0)), static_cast<int>(dword(1)));
        return dword(0) > 0 && dword(1) > 0 && dword(0) <= 256 && dword(1) <= 256;
    }
    return FALSE;
}

HICON XTPCreateDisabledIcon(HICON hIcon)
{
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    // MakeIcon takes a single side length, so only square icons can be copied. The copy keeps the
    // source's size and is not cached here.
    if (!ReadIconPixels(hIcon, pixels, width, height) || width != height)
        return nullptr;
    return MakeIcon(DisabledPixels(pixels), width);
}
