// The image manager: icons by command id from toolbar resources (also from a toolbar never
// shown), from a bitmap with ids and from a copy of an icon; magenta is transparent; the
// disabled look is grey; sizes follow the request.
#include "KitTestSupport.h"
#include "KitShellRes.h"

#include "kit/ImageManager.h"

#include "framework/base/Handle.h"
#include "framework/controls/ImageList.h"
#include "framework/res/FrameworkRes.h"

#include <vector>

namespace
{
// The colour an icon leaves at a point when drawn on white.
COLORREF ImagePixelOf(HICON hIcon, int size, int x, int y)
{
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    CGdiHandle bitmap(::CreateCompatibleBitmap(screen, size, size));
    HGDIOBJ old = ::SelectObject(dc, bitmap.Get());
    RECT all = {0, 0, size, size};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::DrawIconEx(dc, 0, 0, hIcon, size, size, 0, nullptr, DI_NORMAL);
    COLORREF pixel = ::GetPixel(dc, x, y);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return pixel;
}

int IconWidth(HICON hIcon)
{
    ICONINFO info{};
    if (!::GetIconInfo(hIcon, &info))
        return 0;
    CGdiHandle color(info.hbmColor), mask(info.hbmMask);
    BITMAP bm{};
    ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
    return bm.bmWidth;
}
}

TEST(ImageManagerTest, IconsComeFromToolbarResourcesBitmapsAndIconCopies)
{
    CXTPImageManager images;
    images.SetMaskColor(RGB(255, 0, 255));
    ASSERT_TRUE(images.SetIcons(IDR_KITSHELL_STANDARD));
    ASSERT_TRUE(images.SetIcons(IDR_KITSHELL_MENUICONS)); // a toolbar that is never shown
    EXPECT_TRUE(images.HasIcon(ID_KS_CUT));
    EXPECT_TRUE(images.HasIcon(ID_APP_EXIT));
    EXPECT_FALSE(images.HasIcon(ID_KS_BOLD));

    // The Save picture: a blue disk on magenta.
    HICON save = images.GetIcon(ID_FILE_SAVE, 16);
    ASSERT_NE(nullptr, save);
    EXPECT_EQ(16, IconWidth(save));
    EXPECT_EQ(RGB(255, 255, 255), ImagePixelOf(save, 16, 0, 0)); // the magenta corner is transparent
    COLORREF blue = ImagePixelOf(save, 16, 2, 8);
    EXPECT_GT(GetBValue(blue), GetRValue(blue) + 60);
    COLORREF gray = ImagePixelOf(images.GetDisabledIcon(ID_FILE_SAVE, 16), 16, 2, 8);
    EXPECT_EQ(GetRValue(gray), GetGValue(gray));
    EXPECT_EQ(GetGValue(gray), GetBValue(gray));
    EXPECT_EQ(32, IconWidth(images.GetIcon(ID_FILE_SAVE, 32)));

    // Pictures of a bitmap by the ids given (0 skips one).
    const UINT ids[] = {0, 40002};
    ASSERT_TRUE(images.SetIcons(IDR_KITSHELL_EXTRAS, ids, 2));
    EXPECT_TRUE(images.HasIcon(40002));
    EXPECT_FALSE(images.HasIcon(0));
    COLORREF green = ImagePixelOf(images.GetIcon(40002, 16), 16, 7, 7); // the second picture, a green ball
    EXPECT_GT(GetGValue(green), GetRValue(green) + 40);

    // A copy of an icon: the caller's may go.
    HICON own = ::CopyIcon(images.GetIcon(ID_KS_CUT, 16));
    ASSERT_TRUE(images.SetIcon(own, 40003));
    ::DestroyIcon(own);
    HICON copy = images.GetIcon(40003, 16);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(ImagePixelOf(images.GetIcon(ID_KS_CUT, 16), 16, 4, 12), ImagePixelOf(copy, 16, 4, 12));
}

TEST(ImageManagerTest, ToolbarResourcesAreReadWithTheirIds)
{
    std::vector<UINT> ids;
    CSize size;
    ASSERT_TRUE(XTPLoadToolBarResource(IDR_KITSHELL_FORMAT, ids, &size));
    EXPECT_EQ((std::vector<UINT>{ID_KS_BOLD, ID_KS_ITALIC, 0, ID_KS_WRAP, ID_KS_ZOOM}), ids);
    EXPECT_EQ(CSize(16, 16), size);
    EXPECT_FALSE(XTPLoadToolBarResource(4242, ids));
    CXTPImageManager images;
    EXPECT_FALSE(images.SetIcons(4242));
    EXPECT_EQ(0, images.GetCount());
}

namespace
{
// The pixels an image list's picture leaves on a background of the colour, read back.
std::vector<uint32_t> DrawnPixels(HIMAGELIST list, int index, int size, COLORREF background)
{
    void* bits = nullptr;
    CBitmap bitmap;
    if (!bitmap.CreateDIBSection32(size, size, &bits) || !bits)
        return {};
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap.m_hObject);
    CGdiHandle brush(::CreateSolidBrush(background));
    RECT all = {0, 0, size, size};
    ::FillRect(dc, &all, static_cast<HBRUSH>(brush.Get()));
    ImageList_Draw(list, index, dc, 0, 0, ILD_NORMAL);
    ::GdiFlush();
    std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + size * size);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return pixels;
}
}

TEST(ImageManagerTest, AFilledImageListShowsWhatTheIconsWouldShow)
{
    // The pictures of a toolbar go into an image list in one go; each shows as the manager's
    // icon of it would, normal and disabled, at two sizes, on light and dark ground.
    CXTPImageManager images;
    images.SetMaskColor(RGB(255, 0, 255));
    ASSERT_TRUE(images.SetIcons(IDR_KITSHELL_STANDARD));
    ASSERT_TRUE(images.SetIcons(IDR_KITSHELL_MENUICONS));
    const UINT ids[] = {ID_FILE_SAVE, ID_KS_CUT, ID_APP_EXIT, ID_KS_BOLD, ID_FILE_SAVE};
    for (int size : {16, 24})
        for (BOOL disabled : {FALSE, TRUE})
        {
            CImageList byIcons, filled;
            ASSERT_TRUE(byIcons.Create(size, size, ILC_COLOR32 | ILC_MASK, 8, 8));
            ASSERT_TRUE(filled.Create(size, size, ILC_COLOR32 | ILC_MASK, 8, 8));
            std::vector<int> indexes;
            {
                CXTPImageListFiller filler(images, filled.GetSafeHandle(), size, disabled);
                for (UINT id : ids)
                {
                    HICON icon = disabled ? images.GetDisabledIcon(id, size) : images.GetIcon(id, size);
                    const int index = filler.AddId(id);
                    EXPECT_EQ(icon != nullptr, index >= 0) << id;
                    if (icon)
                    {
                        EXPECT_EQ(ImageList_ReplaceIcon(byIcons.GetSafeHandle(), -1, icon), index) << id;
                        indexes.push_back(index);
                    }
                }
            }
            ASSERT_EQ(4u, indexes.size()) << "a picture for each id but the one without";
            ASSERT_EQ(4, ImageList_GetImageCount(filled.GetSafeHandle()));
            for (int index : indexes)
                for (COLORREF ground : {RGB(255, 255, 255), RGB(40, 60, 90)})
                    EXPECT_EQ(DrawnPixels(byIcons.GetSafeHandle(), index, size, ground), DrawnPixels(filled.GetSafeHandle(), index, size, ground))
                        << "size " << size << " disabled " << disabled << " picture " << index;
        }
}
