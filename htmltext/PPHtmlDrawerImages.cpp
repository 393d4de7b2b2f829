// Pictures ("bmp", "icon", "ilst") and strings of the string table ("string"), and where
// they may come from: the program's resources, local files, a resource module in the program's
// folder mapped as data only, and handles the owner registered.
#include "htmltext/PPHtmlDrawer.h"

#include "core/LocString.h"
#include "framework/base/Handle.h"
#include "htmltext/HtmlValues.h"
#include "htmltext/HtmlVocabulary.h"

#include <algorithm>

using HtmlValues::Saturate;
using HtmlBounds::SaturateCoordinate;

namespace
{
int ImageSize(long long value)
{
    return Saturate(value, 0, HtmlBounds::kMaxImageSize);
}

// value x percent / 100, rounded.
long long PercentOf(long long value, long long percent)
{
    // Adding 50 rounds to the nearest whole for values from 0 up: 33 percent of 32 is (1056 + 50)
    // / 100 = 11.
    return (value * percent + 50) / 100;
}

// A module named by markup: only a plain file name in the program's folder, mapped as data so
// that none of its code runs. Empty for anything else.
CModuleHandle LoadDataModule(const CString& name)
{
    if (name.IsEmpty() || name.FindOneOf(L"\\/:") >= 0 || name == L"." || name == L"..")
        return CModuleHandle();
    wchar_t program[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return CModuleHandle();
    CString path(program);
    // The program's path is kept up to and including its last backslash, so the loader gets a full
    // path and does not search other folders for the name.
    path = path.Left(path.ReverseFind(L'\\') + 1) + name;
    const DWORD attributes = ::GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return CModuleHandle();
    return CModuleHandle(
        ::LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

bool IsResourceId(int id)
{
    // MAKEINTRESOURCEW keeps only the low 16 bits: without this range check 65537 would load
    // resource 1.
    return id > 0 && id <= 0xFFFF;
}

// A picture for one tag, freed after it is drawn unless the owner lent it.
struct LoadedPicture
{
    // This runs at each return of DrawImageTag, so the early ones free the picture too. Bitmaps
    // and icons need different calls.
    ~LoadedPicture()
    {
        if (owned && bitmap)
            ::DeleteObject(bitmap);
        if (owned && icon)
            ::DestroyIcon(icon);
    }
    HBITMAP bitmap = nullptr;
    HICON icon = nullptr;
    bool owned = true;
};
}

void CPPHtmlDrawer::DrawImageTag(int kind, std::wstring_view attributes)
{
    PPHtmlImage image;
    AnalyseImageParam(attributes, image);
    const bool isIcon = kind == HtmlVocabulary::TagIcon;
    if (isIcon)
        image.bUseMask = false;
    // An icon is asked for at a size: a percentage of the system's icon size, or pixels.
    const int requestWidth =
        ImageSize(image.bPercentWidth ? PercentOf(::GetSystemMetrics(SM_CXICON), image.nWidth) : image.nWidth);
    const int requestHeight =
        ImageSize(image.bPercentHeight ? PercentOf(::GetSystemMetrics(SM_CYICON), image.nHeight) : image.nHeight);

    LoadedPicture picture;
    const UINT type = isIcon ? IMAGE_ICON : IMAGE_BITMAP;
    // Only icons are loaded at the requested size. A bitmap is loaded at its own size, which is
    // needed below for percentages and cell counts.
    const int loadWidth = isIcon ? requestWidth : 0, loadHeight = isIcon ? requestHeight : 0;
    HANDLE loaded = nullptr;
    // The first source named decides: an idres out of range does not fall back to a file, a module
    // or a handle.
    if (image.nIdRes)
    {
        if (IsResourceId(image.nIdRes))
            loaded = ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(image.nIdRes), type, loadWidth,
                                  loadHeight, LR_DEFAULTCOLOR);
    }
    else if (!image.strSrcFile.IsEmpty())
    {
        if (HtmlValues::IsLocalPicturePath(image.strSrcFile.Str()))
            loaded = ::LoadImageW(nullptr, image.strSrcFile, type, loadWidth, loadHeight,
                                  isIcon ? LR_LOADFROMFILE : LR_CREATEDIBSECTION | LR_DEFAULTSIZE | LR_LOADFROMFILE);
    }
    else if (image.nIdDll)
    {
        // The module is let go at the end of this block; the picture stays usable because
        // LoadImageW without LR_SHARED makes a copy.
        CModuleHandle module = LoadDataModule(image.strPathDll);
        if (module && IsResourceId(image.nIdDll))
            loaded = ::LoadImageW(module.Get(), MAKEINTRESOURCEW(image.nIdDll), type, loadWidth, loadHeight,
                                  isIcon ? LR_DEFAULTCOLOR : LR_CREATEDIBSECTION | LR_DEFAULTSIZE);
    }
    else if (image.nHandle && m_imageHandles.count(image.nHandle))
    {
        // The owner's own picture, checked to be of the kind the tag draws.
        HANDLE handle = reinterpret_cast<HANDLE>(image.nHandle);
        if (isIcon && CPPDrawManager::GetIconSize(static_cast<HICON>(handle)).cx > 0)
            loaded = handle;
        else if (!isIcon && ::GetObjectType(handle) == OBJ_BITMAP)
        {
            loaded = handle;
        }
        // The lent picture must survive the tag, so the destructor of LoadedPicture has to leave
        // it alone.
        picture.owned = false;
    }
    if (!loaded)
        return;
    if (isIcon)
        picture.icon = static_cast<HICON>(loaded);
    else
        picture.bitmap = static_cast<HBITMAP>(loaded);

    int drawnWidth = 0, drawnHeight = 0, cellWidth = 0, cellHeight = 0, index = image.nIndex;
    if (kind == HtmlVocabulary::TagBitmap)
    {
        const SIZE natural = CPPDrawManager::GetBitmapSize(picture.bitmap);
        drawnWidth = ImageSize(image.bPercentWidth ? PercentOf(natural.cx, image.nWidth) : image.nWidth);
        drawnHeight = ImageSize(image.bPercentHeight ? PercentOf(natural.cy, image.nHeight) : image.nHeight);
    }
    else if (isIcon)
    {
        const SIZE size = CPPDrawManager::GetIconSize(picture.icon);
        drawnWidth = ImageSize(size.cx);
        drawnHeight = ImageSize(size.cy);
    }
    else
    {
        const SIZE strip = CPPDrawManager::GetBitmapSize(picture.bitmap);
        // A single cell dimension given stands for both. With neither, the shorter side of the
        // strip is the cell: 64 x 16 gives four cells of 16 x 16.
        cellWidth = image.cx ? image.cx : image.cy;
        cellHeight = image.cy ? image.cy : image.cx;
        if (!cellWidth)
            cellWidth = cellHeight = ImageSize(std::min(strip.cx, strip.cy));
        if (cellWidth <= 0 || cellHeight <= 0)
            return;
        // Only whole cells count: a strip of 70 x 16 with 16 x 16 cells holds 4. The check above
        // keeps both divisors from being zero.
        const long long cells = static_cast<long long>(strip.cx / cellWidth) * (strip.cy / cellHeight);
        if (index >= cells)
            return; // past the last cell: nothing, and no room
        drawnWidth = ImageSize(image.bPercentWidth ? PercentOf(cellWidth, image.nWidth) : image.nWidth);
        drawnHeight = ImageSize(image.bPercentHeight ? PercentOf(cellHeight, image.nHeight) : image.nHeight);
        if (image.nSpeed)
        {
            // The measure pass stores one record per animated picture. The draw pass counts up for
            // each such tag and shows the frame that the record with the same number holds now;
            // without a matching record the tag's own index is drawn.
            if (!IsDrawing())
            {
                m_animations.push_back({index, static_cast<int>(cells), 0, image.nSpeed});
            }
            else if (++m_nAnimation < static_cast<int>(m_animations.size()) &&
                     m_animations[m_nAnimation].nIndex < cells)
            {
                index = m_animations[m_nAnimation].nIndex;
            }
        }
    }

    const DWORD shadowBits = CPPDrawManager::ImageShadow | CPPDrawManager::ImageBlurredShadow;
    // Room for the shadow is kept when either the normal or the hot style has one, so hovering
    // does not shift the layout: a 32 x 32 picture takes 36 x 36 in both states.
    const bool shadow = ((image.nStyles | image.nHotStyles) & shadowBits) != 0;
    const bool visible = drawnWidth > 0 && drawnHeight > 0;
    const int occupiedWidth = drawnWidth + (shadow && visible ? kShadowDx : 0);
    const int occupiedHeight = drawnHeight + (shadow && visible ? kShadowDy : 0);
    // In the draw pass m_line is the stored record, so only measuring sets its alignment.
    if (!IsDrawing())
        m_line.nHorzAlign = m_style.nHorzAlign;
    const int y = VerticalAlignImage(m_y, kind == HtmlVocabulary::TagImageList ? occupiedHeight : drawnHeight);
    if (IsDrawing() && visible)
    {
        StoreHyperlinkArea(m_x, y, m_x + occupiedWidth, y + occupiedHeight);
        // m_nLink is -1 before the first link and the hover number is -2 when there is none, so
        // the two do not match by chance.
        const bool hovered = m_style.nTypeLink != 0 && m_nLink == m_nHoverLink;
        const DWORD effects = hovered ? image.nHotStyles : image.nStyles;
        if (kind == HtmlVocabulary::TagBitmap)
            m_drawManager.DrawBitmap(m_hDC, m_x, y, drawnWidth, drawnHeight, picture.bitmap, image.bUseMask,
                                     image.crMask, effects, shadow, kShadowDx, kShadowDy, kShadowBlur, kShadowBlur,
                                     kShadowColour);
        else if (isIcon)
            m_drawManager.DrawIcon(m_hDC, m_x, y, drawnWidth, drawnHeight, picture.icon, effects, shadow, kShadowDx,
                                   kShadowDy, kShadowBlur, kShadowBlur, kShadowColour);
        else
            m_drawManager.DrawImageListItem(m_hDC, m_x, y, drawnWidth, drawnHeight, picture.bitmap, index, cellWidth,
                                            cellHeight, image.bUseMask, image.crMask, effects, shadow, kShadowDx,
                                            kShadowDy, kShadowBlur, kShadowBlur, kShadowColour);
        // The names are found by kind, so TagBitmap, TagIcon and TagImageList must keep
        // consecutive values in this order.
        static constexpr const wchar_t* kNames[] = {L"bmp", L"icon", L"ilst"};
        LogPiece(PPHtmlDrawLogEntry::Image, kNames[kind - HtmlVocabulary::TagBitmap],
                 CRect(m_x, y, m_x + occupiedWidth, y + occupiedHeight), m_style.crText);
    }
    m_x = SaturateCoordinate(static_cast<long long>(m_x) + occupiedWidth);
}

CString CPPHtmlDrawer::GetStringFromDll(UINT id, const CString& moduleName) const
{
    CModuleHandle module = LoadDataModule(moduleName);
    if (!module || id == 0 || id > 0xFFFF)
        return CString();
    // Read into 256 characters, and again with 256 more while the text fills the buffer.
    for (int size = 256; size <= 65536; size += 256)
    {
        std::wstring buffer(static_cast<size_t>(size), L'\0');
        const int length = ::LoadStringW(module.Get(), id, buffer.data(), size);
        // LoadStringW answers at most size - 1 characters, so a smaller count proves the text
        // complete. Exactly 255 characters in the first buffer could be a cut text and are read
        // again with 512; a missing string gives 0 and an empty result.
        if (length < size - 1)
            return CString(buffer.substr(0, static_cast<size_t>(std::max(length, 0))));
    }
    // Reached only when the text fills even the largest buffer; nothing is returned rather than a
    // cut text.
    return CString();
}

void CPPHtmlDrawer::DrawStringTag(std::wstring_view attributes)
{
    const auto parsed = HtmlValues::ParseAttributes(attributes);
    auto number = [&](const wchar_t* name) {
        const auto* attribute = HtmlValues::FindAttribute(parsed, name);
        // A missing attribute and a value of 0 or less both give 0, which the tests below read as
        // not given.
        return attribute ? Saturate(GetLengthUnit(attribute->value, 0), 0, 0xFFFF) : 0;
    };
    CString text;
    if (const int id = number(L"idres"))
    {
        CLocString loaded;
        loaded.LoadString(id);
        text = loaded;
    }
    else if (const int dllId = number(L"iddll"))
    {
        const auto* module = HtmlValues::FindAttribute(parsed, L"srcdll");
        if (module)
            text = GetStringFromDll(dllId, CString(std::wstring(module->value)));
    }
    if (text.IsEmpty())
        return;
    // The text is measured directly in both passes instead of through PieceExtent, so it takes no
    // piece number and the numbering stays in step. UpdateContext may only have noted the font, so
    // it is selected here first.
    EnsureFont();
    SIZE size = {};
    ::GetTextExtentPoint32W(m_hDC, text, text.GetLength(), &size);
    if (!IsDrawing())
        m_line.nHorzAlign = m_style.nHorzAlign;
    const int y = VerticalAlignText(m_y, size.cy);
    if (IsDrawing())
    {
        // The string goes to TextOutW as one piece: tags in it show as plain characters.
        StoreHyperlinkArea(m_x, y, m_x + size.cx, y + size.cy);
        ::TextOutW(m_hDC, m_x, y, text, text.GetLength());
        LogPiece(PPHtmlDrawLogEntry::Text, text, CRect(m_x, y, m_x + size.cx, y + size.cy), m_style.crText);
    }
    m_x = SaturateCoordinate(static_cast<long long>(m_x) + size.cx);
}
