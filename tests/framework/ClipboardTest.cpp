// Text and private formats through the system clipboard, plain and through OLE.
#include "TestSupport.h"
#include "framework/ole/Clipboard.h"
#include "framework/ole/Ole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

// Puts text and bytes on the real system clipboard and reads them back by another route or by the
// same one: the Afx text helpers, an OLE data source and data object, raw Windows calls, and
// CClipboard. Windows lets one window at a time hold the clipboard open, so CClipboard objects are
// scoped to be gone before the next open. The tests replace whatever the clipboard held and count
// on no other program using it meanwhile.
TEST(Clipboard, TextRoundTripsPlainAndThroughOle)
{
    ASSERT_TRUE(AfxOleInit());
    // A \x escape takes in all the hex digits that follow it, so the letter after one must not be
    // a to f: \x00E9a would be a single character.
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
        // The handle still belongs to the clipboard: it must not be freed here, and it has to be
        // read before CloseClipboard.
        HGLOBAL ansi = static_cast<HGLOBAL>(::GetClipboardData(CF_TEXT));
        CString read;
        EXPECT_TRUE(AfxTextFromGlobal(ansi, CF_TEXT, read));
        ::CloseClipboard();
        // Each character that cannot be mapped gives one question mark, so the length stays 6.
        // U+00E9 survives only if the system's ANSI code page has it.
        EXPECT_EQ(CString(L"x?y?z\x00E9"), read) << (throughOle ? "OLE" : "plain");
    }
}

TEST(Clipboard, TextIsReadNoFurtherThanItsBlock)
{
    // Blocks without a terminator, as another program may leave them.
    const wchar_t wide[] = {L'a', L'b', L'c'};
    const char narrow[] = {'d', 'e'};
    // The sizes are exact, 6 bytes for three wide characters and 2 for the narrow ones, so a
    // reader that looked for a NUL instead of asking for the block's size would run past the end.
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
    // The block itself is readable; it is the format, which is not text, that makes the call fail.
    EXPECT_FALSE(AfxTextFromGlobal(narrowBlock, CF_BITMAP, text));

    ::GlobalFree(wideBlock);
    ::GlobalFree(narrowBlock);
}

TEST(Clipboard, TextAndPrivateBytesRoundTrip)
{
    const UINT privateFormat = CClipboard::RegisterFormat(L"QuilvernClipboardTestBytes");
    ASSERT_NE(0u, privateFormat);
    // Registering the same name again gives the same number, which is how separate programs agree
    // on a private format.
    EXPECT_EQ(privateFormat, CClipboard::RegisterFormat(L"QuilvernClipboardTestBytes"));
    struct Case
    {
        const char* name;
        CString text;
        CString textRead; // text stops at its first NUL
        std::vector<BYTE> bytes;
    };
    // The length given to CString keeps the NUL inside the third text, so all five characters are
    // put and "ab" is read back. The private bytes have no such end: their NULs must survive. The
    // empty row checks that a block made from no bytes is still accepted and offered.
    const Case cases[] = {
        {"plain", L"line one\r\nline two \x00E9\x4E2D", L"line one\r\nline two \x00E9\x4E2D", {'a', 'b'}},
        {"empty", L"", L"", {}},
        {"embedded NULs", CString(L"ab\0cd", 5), L"ab", {'x', 0, 0, 'y', 0}},
    };
    for (const Case& c : cases)
    {
        {
            CClipboard clipboard(nullptr);
            ASSERT_TRUE(clipboard.IsOpen()) << c.name;
            ASSERT_TRUE(clipboard.Empty()) << c.name;
            EXPECT_TRUE(clipboard.PutText(c.text)) << c.name;
            CGlobalHandle block = CClipboard::MakeBlock(c.bytes.data(), c.bytes.size());
            EXPECT_TRUE(clipboard.Put(privateFormat, block)) << c.name;
            EXPECT_FALSE(block) << c.name << ": the clipboard owns the block it took";
        }
        EXPECT_TRUE(CClipboard::Offers(CF_UNICODETEXT)) << c.name;
        EXPECT_TRUE(CClipboard::Offers(privateFormat)) << c.name;
        // The writing object above has gone out of scope by now; while it held the clipboard this
        // second open would fail.
        const CClipboard clipboard(nullptr);
        CString text;
        EXPECT_TRUE(clipboard.GetText(text)) << c.name;
        EXPECT_EQ(c.textRead, text) << c.name;
        // Starts with other content, so that bytes left over from before the read would show up in
        // the comparison.
        std::vector<BYTE> bytes{'s', 't', 'a', 'l', 'e'};
        EXPECT_TRUE(clipboard.GetBytes(privateFormat, bytes)) << c.name;
        // A block is at least as large as asked for: what was put leads it.
        ASSERT_GE(bytes.size(), c.bytes.size()) << c.name;
        EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), bytes.begin())) << c.name;
        // A format that was not put fails and also empties the vector, rather than leaving the
        // bytes of the read before.
        EXPECT_FALSE(clipboard.GetBytes(CF_BITMAP, bytes)) << c.name;
        EXPECT_TRUE(bytes.empty()) << c.name;
    }
}

TEST(Clipboard, HeldByAnotherWindowFailsQuietlyAndChangesNothing)
{
    ASSERT_TRUE(AfxSetClipboardText(nullptr, L"before"));
    {
        // For as long as the holder lives, the open fails, and every later call on the unopened
        // object has to report failure too.
        qvtest::ClipboardHolder holder;
        CClipboard clipboard(nullptr);
        EXPECT_FALSE(clipboard.IsOpen());
        EXPECT_FALSE(clipboard.Empty());
        EXPECT_FALSE(clipboard.PutText(L"lost"));
        // Not empty at first, to show that a failed read clears its output.
        CString text = L"stale";
        EXPECT_FALSE(clipboard.GetText(text));
        EXPECT_TRUE(text.IsEmpty());
        EXPECT_FALSE(AfxSetClipboardText(nullptr, L"lost too"));
    }
    CString text;
    ASSERT_TRUE(AfxGetClipboardText(text));
    EXPECT_EQ(CString(L"before"), text);
}
