// The hexadecimal view's geometry as pure functions of its metrics record: address digits,
// header and row texts, how far a page scrolls, and rows scaled into the scroll bar's range;
// and the size answer of New Binary File.
#include "hexedit/HexCopyText.h"
#include "hexedit/HexEditDoc.h"
#include "hexedit/HexLayout.h"

#include <gtest/gtest.h>

namespace
{
SHexLayout Layout(UINT length, int bytesPerRow, BOOL showAddress = TRUE, int pageRows = 10)
{
    SHexLayout layout;
    layout.length = length;
    layout.bytesPerRow = bytesPerRow;
    layout.showAddress = showAddress;
    layout.charWidth = 8;
    layout.lineHeight = 16;
    layout.clientHeight = pageRows * 16 + 5; // a part line does not count
    layout.clientWidth = 400;
    ComputeHexLayout(layout);
    return layout;
}
}

// Every column label lies over its byte's cell ("XX "), however wide the row; the header
// is as wide as the address column and the hexadecimal pane, in the view and in a copy.
TEST(HexLayoutTest, ColumnLabelsFitTheirCellsAtEveryRowWidth)
{
    for (BOOL hex : {FALSE, TRUE})
    {
        for (int bytesPerRow : {1, 16, 99, 100, 101, 255, 256, 257, 1000, 3947, 4096})
        {
            SHexLayout layout = Layout(100000, bytesPerRow);
            layout.hexAddresses = hex;
            const CString header = HexHeaderText(layout);
            const int first = layout.addressDigits + 1;
            ASSERT_EQ(first + 3 * bytesPerRow, header.GetLength()) << bytesPerRow << (hex ? " hex" : " dec");
            for (int column = 0; column < bytesPerRow; ++column)
                ASSERT_EQ(L' ', header[first + 3 * column + 2]) << column << (hex ? " hex" : " dec");
            const std::string copy = EditorDisplayText(reinterpret_cast<const BYTE*>("x"), 0, 1, layout);
            EXPECT_EQ(static_cast<size_t>(first + 1 + 3 * bytesPerRow), copy.find("\r\n")) << bytesPerRow;
        }
    }
    const struct
    {
        int column;
        BOOL hex;
        const wchar_t* label;
    } labels[] = {{0, FALSE, L" 0"}, {9, FALSE, L" 9"}, {99, FALSE, L"99"}, {100, FALSE, L"00"}, {105, FALSE, L"05"},
                  {3946, FALSE, L"46"}, {0xF, TRUE, L" F"}, {0xFF, TRUE, L"FF"}, {0x100, TRUE, L"00"},
                  {0xF6A, TRUE, L"6A"}};
    for (const auto& c : labels)
        EXPECT_EQ(CString(c.label), HexColumnLabel(c.column, c.hex)) << c.column;
}

TEST(HexLayoutTest, AddressDigitsGrowWithTheLength)
{
    const struct
    {
        UINT length;
        int digits;
    } cases[] = {{0, 8}, {99999999, 8}, {100000000, 9}, {999999999, 9}, {1000000000, 10}, {0xFFFFFFFF, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(c.digits, HexAddressDigits(c.length)) << c.length;
}

TEST(HexLayoutTest, HeaderAndRowTextsFollowTheAddressSetting)
{
    SHexLayout layout = Layout(100, 16);
    EXPECT_EQ(CString(L"          0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 "), HexHeaderText(layout));
    EXPECT_EQ(CString(L"00000032"), HexAddressText(32, layout));
    layout.hexAddresses = TRUE;
    EXPECT_EQ(CString(L"          0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F "), HexHeaderText(layout));
    EXPECT_EQ(CString(L"00000020"), HexAddressText(32, layout));

    layout = Layout(1000000000, 4);
    layout.hexAddresses = TRUE;
    EXPECT_EQ(CString(L"00FFFFFFFF"), HexAddressText(0xFFFFFFFF, layout));
    layout.hexAddresses = FALSE;
    EXPECT_EQ(CString(L"4294967295"), HexAddressText(0xFFFFFFFF, layout));

    const BYTE bytes[] = {0x00, 0x41, 0x7F, 0xFF};
    EXPECT_EQ(CString(L"00 41 7F FF "), HexBytesText(bytes, 4));
    EXPECT_EQ(L'.', HexDisplayChar(0x00));
    EXPECT_EQ(L'A', HexDisplayChar(0x41));
    EXPECT_EQ(L'.', HexDisplayChar(0x7F));
    EXPECT_EQ(L'~', HexDisplayChar(0x7E));
}

TEST(HexLayoutTest, PanesStartAfterTheAddressAndMoveWithTheHorizontalScroll)
{
    SHexLayout layout = Layout(100, 16);
    EXPECT_EQ(9 * 8, layout.hexPaneX);
    EXPECT_EQ((9 + 48) * 8, layout.charPaneX);
    EXPECT_EQ(9 + 64, HexTotalColumns(layout));
    layout.horzScroll = 3;
    ComputeHexLayout(layout);
    EXPECT_EQ(-24, layout.horzOffset);
    EXPECT_EQ(6 * 8, layout.hexPaneX);

    layout = Layout(100, 16, FALSE);
    EXPECT_EQ(0, layout.hexPaneX);
    EXPECT_EQ(48 * 8, layout.charPaneX);
    EXPECT_EQ(64, HexTotalColumns(layout));
}

TEST(HexLayoutTest, TheLastPageEndsWithTheRowOfTheDataEnd)
{
    // Ten lines: with the header, nine rows of data.
    const struct
    {
        const char* name;
        UINT length;
        int bytesPerRow;
        BOOL showAddress;
        ULONGLONG rows, endRow, maxTop;
    } cases[] = {
        {"empty", 0, 16, TRUE, 0, 0, 0},
        {"32 bytes: rows 0, 16, 32", 32, 16, TRUE, 2, 2, 0},
        {"fits exactly", 8 * 16 + 15, 16, TRUE, 9, 8, 0},
        {"one row more", 9 * 16, 16, TRUE, 9, 9, 1},
        {"no header: ten rows", 9 * 16, 16, FALSE, 9, 9, 0},
        {"4 GB - 1, one byte a row", 0xFFFFFFFF, 1, TRUE, 0xFFFFFFFFull, 0xFFFFFFFFull, 0xFFFFFFFFull - 8},
        {"4 GB - 1, sixteen a row", 0xFFFFFFFF, 16, TRUE, 0x10000000ull, 0xFFFFFFFull, 0xFFFFFFFull - 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SHexLayout layout = Layout(c.length, c.bytesPerRow, c.showAddress);
        EXPECT_EQ(c.rows, HexRowCount(layout));
        EXPECT_EQ(c.endRow, HexEndRow(layout));
        EXPECT_EQ(c.maxTop, HexMaxTopRow(layout));
    }
}

TEST(HexLayoutTest, RowsBeyondTheBarsRangeAreScaledAndItsEndsStayExact)
{
    const struct
    {
        ULONGLONG maxTop;
        ULONGLONG page;
    } cases[] = {{0, 9}, {1, 9}, {1000, 9}, {0x3FFFFFFFull, 30}, {0xFFFFFFFFull - 8, 9}, {0xFFFFFFFull - 8, 9}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.maxTop);
        const SHexScrollBar bar = MakeHexScrollBar(c.maxTop, c.page);
        EXPECT_GE(bar.page, 1);
        EXPECT_GE(bar.rangeMax, bar.maxPos);
        EXPECT_LT(bar.rangeMax, 0x7FFFFFFF - bar.page) << "the thumb's sums stay in range";
        EXPECT_EQ(bar.maxPos + bar.page - 1, bar.rangeMax);
        EXPECT_EQ(0, HexBarPosOfRow(bar, c.maxTop, 0));
        EXPECT_EQ(bar.maxPos, HexBarPosOfRow(bar, c.maxTop, c.maxTop));
        EXPECT_EQ(0u, HexRowOfBarPos(bar, c.maxTop, 0));
        EXPECT_EQ(c.maxTop, HexRowOfBarPos(bar, c.maxTop, bar.maxPos)) << "the thumb at its end shows the last row";
        // Positions and rows go up together.
        const ULONGLONG middle = c.maxTop / 2;
        EXPECT_LE(HexRowOfBarPos(bar, c.maxTop, HexBarPosOfRow(bar, c.maxTop, middle)), middle);
        if (c.maxTop < 0x40000000)
            EXPECT_EQ(1u, bar.factor);
        else
            EXPECT_GT(bar.factor, 1u);
    }
}

TEST(HexLayoutTest, TheThumbOfALongFileIsNeverShorterThanTheLeastLength)
{
    // A 300 MB file of 16-byte rows, a page of 30 rows, a track of 400 pixels.
    const ULONGLONG maxTop = 300ull * 1024 * 1024 / 16 - 30;
    const struct
    {
        ULONGLONG maxTop;
        int track;
        int least;
    } cases[] = {{maxTop, 400, 17}, {maxTop, 100, 17}, {0xFFFFFFFFull / 16, 2000, 17}, {1000, 400, 17}, {20, 400, 17}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.maxTop);
        const SHexScrollBar plain = MakeHexScrollBar(c.maxTop, 30);
        const SHexScrollBar bar = MakeHexScrollBar(c.maxTop, 30, c.track, c.least);
        // What the system draws: track x page / (range + 1).
        const double thumb = static_cast<double>(c.track) * bar.page / (bar.rangeMax + 1.0);
        EXPECT_GE(thumb, c.least - 0.001);
        EXPECT_GE(bar.page, plain.page) << "the page only grows";
        EXPECT_EQ(plain.maxPos, bar.maxPos) << "positions keep their rows";
        EXPECT_EQ(plain.factor, bar.factor);
        EXPECT_EQ(bar.maxPos + bar.page - 1, bar.rangeMax);
        EXPECT_LT(bar.rangeMax, 0x7FFFFFFF - bar.page) << "the thumb's sums stay in range";
        EXPECT_EQ(c.maxTop, HexRowOfBarPos(bar, c.maxTop, bar.maxPos));
    }
    // A file whose thumb is long enough keeps the page of its rows.
    EXPECT_EQ(30, MakeHexScrollBar(100, 30, 400, 17).page);
}

TEST(NewBinaryFileSizeTest, OnlyCountsFromOneToTheLargest32BitNumberAreSizes)
{
    const struct
    {
        const wchar_t* text;
        BOOL valid;
        UINT size;
    } cases[] = {
        {L"16", TRUE, 16},          {L"  +16", TRUE, 16},      {L"16 bytes", TRUE, 16},
        {L"4294967295", TRUE, 0xFFFFFFFF},
        {L"abc", FALSE, 0},         {L"0", FALSE, 0},          {L"", FALSE, 0},
        {L"-1", FALSE, 0},          {L"-0", FALSE, 0},         {L"4294967296", FALSE, 0},
        {L"99999999999999999999999", FALSE, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(CStringA(c.text).GetString());
        UINT size = 7;
        EXPECT_EQ(c.valid, ParseBinaryFileSize(c.text, size));
        if (c.valid)
        {
            EXPECT_EQ(c.size, size);
        }
    }
}

TEST(HexLayoutTest, HitTestFindsThePaneAndNibbleUnderAPoint)
{
    // 9-digit addresses: the hexadecimal pane starts at column 10 (digits and a blank).
    SHexLayout layout = Layout(200000000, 16);
    ASSERT_EQ(9, layout.addressDigits);
    const int cw = layout.charWidth;
    const int row1 = 2 * layout.lineHeight + 1; // the header line, then data row 0, then row 1
    const struct
    {
        int column;
        int y;
        BOOL hit;
        UINT caret;
        int pane;
    } cases[] = {
        {10, row1, TRUE, 16 + 0, 2},          // the first digit of byte 0 of row 1: high nibble
        {11, row1, TRUE, 16 + 0, 3},          // its second digit
        {12, row1, TRUE, 16 + 1, 2},          // the blank after it: the next byte's first digit
        {0, row1, TRUE, 16, 0},               // the address column: the row's first byte
        {9, row1, TRUE, 16, 0},               // the blank after the address too
        {10 + 47, row1, TRUE, 16 + 0, 1},     // the blank before the character pane: its first character
        {10 + 48, row1, TRUE, 16 + 0, 1},
        {10 + 48 + 15, row1, TRUE, 16 + 15, 1},
        {10 + 48 + 16, row1, FALSE, 0, 0},    // right of the character pane
        {10, 3, FALSE, 0, 0},                 // the header line
    };
    for (const auto& c : cases)
    {
        SHexHit hit;
        EXPECT_EQ(c.hit, HexHitTest(layout, 0, c.column * cw + cw / 2, c.y, hit)) << c.column;
        if (c.hit)
        {
            EXPECT_EQ(c.caret, hit.caret) << c.column;
            EXPECT_EQ(c.pane, hit.pane) << c.column;
        }
    }
    SHexHit hit;
    EXPECT_FALSE(HexHitTest(layout, 0, -1, row1, hit));
}

TEST(HexLayoutTest, HitTestPastTheDataLandsOnItsEnd)
{
    SHexLayout layout = Layout(20, 16); // row 1 holds bytes 16 to 19, the end is 20
    SHexHit hit;
    ASSERT_TRUE(HexHitTest(layout, 0, (9 + 3 * 10) * 8, 2 * 16 + 2, hit)); // byte 26's first digit
    EXPECT_EQ(20u, hit.caret);
    EXPECT_EQ(2, hit.pane);
    EXPECT_EQ(9 + 3 * 4, hit.column); // the end's first-digit column
    ASSERT_TRUE(HexHitTest(layout, 0, (9 + 48 + 1 + 10) * 8, 2 * 16 + 2, hit));
    EXPECT_EQ(20u, hit.caret);
    ASSERT_TRUE(HexHitTest(layout, 0, 4, 8 * 16, hit)); // an address far below the data
    EXPECT_EQ(20u, hit.caret);
    EXPECT_EQ(1, hit.row);
}
