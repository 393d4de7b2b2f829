// Text through the system clipboard, plain and through OLE.
#include "framework/ole/Ole.h"

#include <gtest/gtest.h>

TEST(Clipboard, TextRoundTripsPlainAndThroughOle)
{
    ASSERT_TRUE(AfxOleInit());
    const CString plain = L"plain \x00E9t\x00E9";
    ASSERT_TRUE(AfxSetClipboardText(nullptr, plain));
    CString read;
    ASSERT_TRUE(AfxGetClipboardText(read));
    EXPECT_EQ(plain, read);

    {
        COleDataSource source;
        source.CacheText(L"through OLE");
        ASSERT_TRUE(source.SetClipboard());
    } // the clipboard keeps the data after the source is gone
    COleDataObject object;
    ASSERT_TRUE(object.AttachClipboard());
    ASSERT_TRUE(object.GetText(read));
    EXPECT_EQ(L"through OLE", read);
    ASSERT_TRUE(AfxGetClipboardText(read));
    EXPECT_EQ(L"through OLE", read);
}
