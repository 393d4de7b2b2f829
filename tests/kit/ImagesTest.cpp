// The image manager: icons by command id from toolbar resources (also from a toolbar never
// shown), from a bitmap with ids and from a copy of an icon; magenta is transparent; the
// disabled look is grey; sizes follow the request.
#include "KitTestSupport.h"
#include "KitShellRes.h"

#include "kit/ImageManager.h"

#include "framework/base/Handle.h"
#include "framework/res/FrameworkRes.h"

namespace
{
// The colour an icon leaves at a point when drawn on white.
COLORREF PixelOf(HICON hIcon, int size, int x, int y)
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
    EXPECT_EQ(RGB(255, 255, 255), PixelOf(save, 16, 0, 0)); // the magenta corner is transparent
    COLORREF blue = PixelOf(save, 16, 2, 8);
    EXPECT_GT(GetBValue(blue), GetRValue(blue) + 60);
    COLORREF gray = PixelOf(images.GetDisabledIcon(ID_FILE_SAVE, 16), 16, 2, 8);
    EXPECT_EQ(GetRValue(gray), GetGValue(gray));
    EXPECT_EQ(GetGValue(gray), GetBValue(gray));
    EXPECT_EQ(32, IconWidth(images.GetIcon(ID_FILE_SAVE, 32)));

    // Pictures of a bitmap by the ids given (0 skips one).
    const UINT ids[] = {0, 40002};
    ASSERT_TRUE(images.SetIcons(IDR_KITSHELL_EXTRAS, ids, 2));
    EXPECT_TRUE(images.HasIcon(40002));
    EXPECT_FALSE(images.HasIcon(0));
    COLORREF green = PixelOf(images.GetIcon(40002, 16), 16, 7, 7); // the second picture, a green ball
    EXPECT_GT(GetGValue(green), GetRValue(green) + 40);

    // A copy of an icon: the caller's may go.
    HICON own = ::CopyIcon(images.GetIcon(ID_KS_CUT, 16));
    ASSERT_TRUE(images.SetIcon(own, 40003));
    ::DestroyIcon(own);
    HICON copy = images.GetIcon(40003, 16);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(PixelOf(images.GetIcon(ID_KS_CUT, 16), 16, 4, 12), PixelOf(copy, 16, 4, 12));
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
