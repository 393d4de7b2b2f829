// Icons and the image-list pair: icons out of bitmap strips, files and the shell; the pair's
// choice of list by display scale, its stretched high-DPI images and its icon cache.
#include "ControlsTestSupport.h"

#include "controls/DpiImageListPair.h"
#include "controls/Icon.h"
#include "controls/res/ControlsRes.h"

#include <gtest/gtest.h>

using ctltest::ScaleGuard;

namespace
{
const COLORREF kMagenta = RGB(255, 0, 255);
// The valid indices are 0 to 30, and the strip is 31 x 16 = 496 pixels wide. The number must
// follow the bitmap resource, since the tests use it as the first index past the end.
const int kButtonPictures = 31;

// Answers an empty size for a null handle and for a destroyed icon, so the sharing test can also
// use it to see whether an icon is still alive.
CSize IconSize(HICON icon)
{
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info))
        return CSize();
    BITMAP bitmap{};
    ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
    return CSize(bitmap.bmWidth, bitmap.bmHeight);
}

CSize ListImageSize(CImageList* list)
{
    int cx = 0, cy = 0;
    list->GetIconSize(&cx, &cy);
    return CSize(cx, cy);
}
}

TEST(IconFromBitmapStrip, GivesEveryPictureOfTheStripAndNullPastItsEnd)
{
    HICON first = IconFromBitmapStrip(IDB_BUTTON_IMAGES, 0, kMagenta, TRUE);
    // Index 30 is the last picture; 31 and -1 below are the nearest values outside the strip. The
    // icons belong to the caller, hence the two DestroyIcon calls.
    HICON last = IconFromBitmapStrip(IDB_BUTTON_IMAGES, kButtonPictures - 1, kMagenta, TRUE);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(CSize(16, 16), IconSize(first));
    ::DestroyIcon(first);
    ::DestroyIcon(last);
    EXPECT_EQ(nullptr, IconFromBitmapStrip(IDB_BUTTON_IMAGES, kButtonPictures, kMagenta, TRUE));
    EXPECT_EQ(nullptr, IconFromBitmapStrip(IDB_BUTTON_IMAGES, -1, kMagenta, TRUE));
    EXPECT_EQ(nullptr, IconFromBitmapStrip(1, 0, kMagenta, TRUE)); // no such bitmap
}

TEST(CIcon, EveryLoadReplacesTheIconEvenWhenNothingComesOut)
{
    // The 16 is a picture index here, not a size in pixels.
    CIcon icon(IDB_BUTTON_IMAGES, 16, kMagenta, TRUE);
    ASSERT_NE(nullptr, icon.GetHandle());
    // The load fails, yet the old icon must be gone: callers cannot count on the previous picture
    // after a failure.
    EXPECT_FALSE(icon.LoadFromBitmap(IDB_BUTTON_IMAGES, kButtonPictures, kMagenta, TRUE));
    EXPECT_EQ(nullptr, icon.GetHandle());

    EXPECT_FALSE(icon.LoadFromFile(L"", 0, TRUE));
    EXPECT_FALSE(icon.LoadFromFile(nullptr, 0, TRUE));
    wchar_t shell32[MAX_PATH] = {};
    ::GetSystemDirectoryW(shell32, MAX_PATH);
    lstrcatW(shell32, L"\\shell32.dll");
    EXPECT_TRUE(icon.LoadFromFile(shell32, 0, TRUE));
    EXPECT_NE(nullptr, icon.GetHandle());

    EXPECT_TRUE(icon.LoadShellIcon(L"C:\\nowhere\\notes.txt", TRUE, FILE_ATTRIBUTE_NORMAL)); // need not exist
    // The line before left an icon in place, so the null handle afterwards shows that this failed
    // call cleared it.
    EXPECT_FALSE(icon.LoadShellIcon(L"", TRUE, FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(nullptr, icon.GetHandle());

    // Replace takes over the new icon and Detach hands it back, leaving the object empty. The test
    // must then destroy it itself.
    icon.Replace(IconFromBitmapStrip(IDB_BUTTON_IMAGES, 1, kMagenta, TRUE));
    HICON taken = icon.Detach();
    EXPECT_NE(nullptr, taken);
    EXPECT_EQ(nullptr, icon.GetHandle());
    ::DestroyIcon(taken);
}

TEST(DpiImageListPair, ChoosesTheListByTheMeasuredScaleAndStretchesOnlyFromTwoHundred)
{
    struct Case
    {
        UINT percent;
        int expectedList;
        int expectedSize;
    };
    // At 150 % list 1 is chosen, but its rounded scale is 100 %: 16-pixel images unstretched.
    const Case cases[] = {{100, 0, 16}, {149, 0, 16}, {150, 1, 16}, {175, 1, 32}, {250, 1, 32}};
    // The rows at 149 and 150 fix where the list changes, those at 150 and 175 where the images
    // double from 16 to 32 pixels. At 250 they are still only doubled.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.percent);
        // Set before the pair exists, so that both the choice of the list and the stretching see
        // this scale.
        ScaleGuard scale(c.percent);
        CDpiImageListPair pair;
        ASSERT_TRUE(pair.CreateFromBitmap(IDB_BUTTON_IMAGES, 0, 16, kMagenta, TRUE));
        EXPECT_EQ(pair.GetList(c.expectedList), pair.GetImageList(nullptr));
        EXPECT_EQ(kButtonPictures, pair.GetList(0)->GetImageCount());
        EXPECT_EQ(kButtonPictures, pair.GetList(1)->GetImageCount());
        EXPECT_EQ(CSize(c.expectedSize, c.expectedSize), ListImageSize(pair.GetImageList(nullptr)));
        SIZE size{};
        HICON icon = pair.GetIcon(0, nullptr, &size);
        EXPECT_EQ(CSize(c.expectedSize, c.expectedSize), CSize(size));
        EXPECT_EQ(CSize(c.expectedSize, c.expectedSize), IconSize(icon));
    }
}

TEST(DpiImageListPair, CachesIconsNullAndRemovedOnesToo)
{
    CDpiImageListPair pair;
    ASSERT_TRUE(pair.CreateFromBitmap(IDB_BUTTON_IMAGES, 0, 16, kMagenta, TRUE));
    HICON first = pair.GetIcon(0, nullptr, nullptr);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, pair.GetIcon(0, nullptr, nullptr)); // made once

    // A missing index stays missing: the NULL is cached, also after images are added.
    EXPECT_EQ(nullptr, pair.GetIcon(kButtonPictures, nullptr, nullptr));
    // Returns the index of the first added picture, 31. That index now has an image, but the
    // lookup above has already cached a null for it, and the cache wins.
    EXPECT_EQ(kButtonPictures, pair.AddBitmap(IDB_BUTTON_IMAGES, kMagenta, TRUE));
    EXPECT_EQ(2 * kButtonPictures, pair.GetList(0)->GetImageCount());
    EXPECT_EQ(nullptr, pair.GetIcon(kButtonPictures, nullptr, nullptr));

    // Removing an image keeps the icon made of it.
    EXPECT_TRUE(pair.Remove(0));
    EXPECT_EQ(2 * kButtonPictures - 1, pair.GetList(1)->GetImageCount());
    // Index 0 now stands for another picture, since the rest moved down by one. The cache goes by
    // index and still answers the icon made before the removal.
    EXPECT_EQ(first, pair.GetIcon(0, nullptr, nullptr));
    EXPECT_EQ(CSize(16, 16), IconSize(first));

    // A second creation adds nothing.
    EXPECT_TRUE(pair.CreateFromBitmap(IDB_BUTTON_IMAGES, 0, 16, kMagenta, TRUE));
    // The count stays at 62 - 1 = 61, although the call reports success.
    EXPECT_EQ(2 * kButtonPictures - 1, pair.GetList(0)->GetImageCount());

    // Without lists the cached icons stay valid.
    EXPECT_TRUE(pair.DeleteImageLists());
    // The list object can still be asked for; only its handle is gone.
    EXPECT_EQ(nullptr, pair.GetList(0)->GetSafeHandle());
    EXPECT_EQ(first, pair.GetIcon(0, nullptr, nullptr));
    EXPECT_EQ(CSize(16, 16), IconSize(first));
    EXPECT_FALSE(pair.Remove(0));
}

TEST(DpiImageListPair, ASharedCachedIconOutlivesThePairAndGoesWithTheLastShare)
{
    CSharedIcon shared;
    HICON cached = nullptr;
    {
        CDpiImageListPair pair;
        ASSERT_TRUE(pair.CreateFromBitmap(IDB_BUTTON_IMAGES, 0, 16, kMagenta, TRUE));
        cached = pair.GetCachedIcon(0, 2);
        shared = pair.ShareCachedIcon(0, 2);
        EXPECT_EQ(cached, shared.Get()); // the cached icon itself, not a copy
        EXPECT_FALSE(pair.ShareCachedIcon(0, kButtonPictures)); // a missing image shares nothing
    }
    // The pair has left its scope, and the share alone keeps the icon alive.
    EXPECT_EQ(CSize(16, 16), IconSize(cached));
    shared.Reset();
    EXPECT_EQ(CSize(), IconSize(cached)); // destroyed
}

TEST(DpiImageListPair, MadeEmptyItKeepsNoSizesAndTakesCopiesOfIcons)
{
    ScaleGuard scale(200);
    CDpiImageListPair pair;
    ASSERT_TRUE(pair.Create(16, 16, ILC_COLOR32 | ILC_MASK, 5, 1, TRUE));
    EXPECT_EQ(CSize(16, 16), ListImageSize(pair.GetList(0)));
    EXPECT_EQ(CSize(32, 32), ListImageSize(pair.GetList(1)));

    CIcon icon(IDB_BUTTON_IMAGES, 3, kMagenta, TRUE);
    EXPECT_EQ(0, pair.AddIcon(icon));
    EXPECT_EQ(1, pair.AddIcon(icon));
    // Destroyed before the lists are used, so GetIcon below cannot depend on the original.
    icon.Destroy(); // the lists hold copies
    // Starts with values other than zero, so the check below proves that GetIcon wrote the zeros.
    SIZE size{1, 1};
    EXPECT_NE(nullptr, pair.GetIcon(1, nullptr, &size));
    EXPECT_EQ(CSize(0, 0), CSize(size));

    // When list 1 cannot take an icon the answer is -1, though list 0 took it.
    EXPECT_TRUE(pair.GetList(1)->DeleteImageList());
    CIcon another(IDB_BUTTON_IMAGES, 4, kMagenta, TRUE);
    EXPECT_EQ(-1, pair.AddIcon(another));
    // Two icons from before plus this one make 3: the entry in list 0 is not taken back, so after
    // an answer of -1 the lists may differ in length.
    EXPECT_EQ(3, pair.GetList(0)->GetImageCount());
}

TEST(DpiImageListPair, StretchesABitmapByPercent)
{
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(IDB_BUTTON_IMAGES));
    EXPECT_TRUE(CDpiImageListPair::StretchBitmap(bitmap, 100));
    BITMAP info{};
    bitmap.GetBitmap(&info);
    EXPECT_EQ(16 * kButtonPictures, info.bmWidth);
    EXPECT_TRUE(CDpiImageListPair::StretchBitmap(bitmap, 200));
    // The bitmap's data is read again because the stretched picture has a new size: the width goes
    // from 496 to 992 and the height from 16 to 32.
    bitmap.GetBitmap(&info);
    EXPECT_EQ(32 * kButtonPictures, info.bmWidth);
    EXPECT_EQ(32, info.bmHeight);
}
