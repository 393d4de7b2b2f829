// Text through the system clipboard, plain and through OLE.
#include "framework/ole/Ole.h"

#include <gtest/gtest.h>

#include <cstring>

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

TEST(Clipboard, AnsiTextHasNoBestFitLookAlikes)
{
    // U+0100 would become "A" by best fit; U+4E2D has no mapping at all.
    const CString text = L"x\x0100y\x4E2Dz\x00E9";
    for (bool throughOle : {false, true})
    {
        if (throughOle)
        {
            COleDataSource source;
            source.CacheText(text);
            ASSERT_TRUE(source.SetClipboard());
        }
        else
        {
            ASSERT_TRUE(AfxSetClipboardText(nullptr, text));
        }
        ASSERT_TRUE(::OpenClipboard(nullptr));
        HGLOBAL ansi = static_cast<HGLOBAL>(::GetClipboardData(CF_TEXT));
        CString read;
        EXPECT_TRUE(AfxTextFromGlobal(ansi, CF_TEXT, read));
        ::CloseClipboard();
        EXPECT_EQ(CString(L"x?y?z\x00E9"), read) << (throughOle ? "OLE" : "plain");
    }
}

TEST(Clipboard, TextIsReadNoFurtherThanItsBlock)
{
    // Blocks without a terminator, as another program may leave them.
    const wchar_t wide[] = {L'a', L'b', L'c'};
    const char narrow[] = {'d', 'e'};
    HGLOBAL wideBlock = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(wide));
    HGLOBAL narrowBlock = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(narrow));
    ASSERT_TRUE(wideBlock && narrowBlock);
    std::memcpy(::GlobalLock(wideBlock), wide, sizeof(wide));
    ::GlobalUnlock(wideBlock);
    std::memcpy(::GlobalLock(narrowBlock), narrow, sizeof(narrow));
    ::GlobalUnlock(narrowBlock);

    CString text;
    EXPECT_TRUE(AfxTextFromGlobal(wideBlock, CF_UNICODETEXT, text));
    EXPECT_EQ(CString(L"abc"), text);
    EXPECT_TRUE(AfxTextFromGlobal(narrowBlock, CF_TEXT, text));
    EXPECT_EQ(CString(L"de"), text);
    EXPECT_FALSE(AfxTextFromGlobal(narrowBlock, CF_BITMAP, text));

    ::GlobalFree(wideBlock);
    ::GlobalFree(narrowBlock);
}
