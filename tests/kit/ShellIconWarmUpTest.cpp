// The shell's system image lists readied on a thread of their own are the lists every
// later user gets.
#include "kit/ShellIconWarmUp.h"
#include "kit/ShellItemIds.h"

#include <gtest/gtest.h>

#include <commctrl.h>

TEST(ShellIconWarmUp, ReadiesTheSystemListsThatLaterUsersGet)
{
    {
        CShellIconWarmUp warmUp; // the destructor waits for the thread
    }
    const HIMAGELIST small = ShellItems::SystemSmallImages();
    const HIMAGELIST large = ShellItems::SystemLargeImages();
    ASSERT_NE(nullptr, small);
    ASSERT_NE(nullptr, large);
    EXPECT_GT(ImageList_GetImageCount(small), 0);
    EXPECT_EQ(small, ShellItems::SystemSmallImages());
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(small, &cx, &cy));
    EXPECT_EQ(::GetSystemMetrics(SM_CXSMICON), cx);
}
