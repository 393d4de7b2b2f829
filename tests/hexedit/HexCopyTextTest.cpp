// The special copies' texts and the Go To Offset dialog's numbers, as pure functions.
#include "HexTestSupport.h"
#include "hexedit/GoToPos.h"
#include "hexedit/HexCopyText.h"

#include <gtest/gtest.h>

#include <string>

using hextest::Bytes;

TEST(HexCopyTextTest, ValuesAndSourceArrays)
{
    const std::string three("\x01\x02\x03", 3);
    EXPECT_EQ("010203", HexValuesText(Bytes(three), 3));
    EXPECT_EQ("unsigned char data[3] = {\r\n\t0x01, 0x02, 0x03\r\n};\r\n", CSourceText(Bytes(three), 3));
    // Pascal bounds are inclusive, so the upper one is the count less one: a single byte gives
    // 0..0.
    EXPECT_EQ("data: array[0..0] of byte = (\r\n\t$FF\r\n);\r\n", PascalSourceText(Bytes("\xFF"), 1));

    // Seventeen bytes: sixteen on the first line, the sixteenth followed by ", " and a break.
    std::string seventeen;
    for (int i = 0; i < 17; ++i)
        seventeen += static_cast<char>(0xA0 + i);
    std::string expected = "unsigned char data[17] = {\r\n\t";
    // The expected digits are built apart from the tested code, high nibble first: for i = 10 the
    // byte is 0xAA, for i = 15 it is 0xAF.
    for (int i = 0; i < 16; ++i)
        expected += "0x" + std::string(1, "0123456789ABCDEF"[(0xA0 + i) >> 4]) +
                    std::string(1, "0123456789ABCDEF"[(0xA0 + i) & 0xF]) + ", ";
    expected += "\r\n\t0xB0\r\n};\r\n";
    EXPECT_EQ(expected, CSourceText(Bytes(seventeen), 17));
}

TEST(HexCopyTextTest, EditorDisplayShowsTheRowsOfTheSelectionWithBlanksAround)
{
    SHexLayout layout;
    layout.bytesPerRow = 4;
    layout.showAddress = TRUE;
    layout.hexAddresses = TRUE;
    layout.length = 100;
    // The row texts rely on fields derived here, such as the address width, so this must run after
    // the length is set and again when it changes.
    ComputeHexLayout(layout);
    // Bytes 6 to 9 ("AB\x01C"): the rows at 4 and 8.
    const std::string bytes("AB\x01" "C", 4);
    // Row 4 leaves two blank cells for bytes 4 and 5, row 8 two for bytes 10 and 11, and the
    // character column keeps the same gaps. Byte 0x01 shows as a dot.
    EXPECT_EQ("           0  1  2  3 \r\n\r\n"
              "00000004        41 42    AB \r\n"
              "00000008  01 43        .C   \r\n",
              EditorDisplayText(Bytes(bytes), 6, 4, layout));

    // Row offsets read unsigned: a row past 2 GB in decimal.
    layout.hexAddresses = FALSE;
    layout.showAddress = TRUE;
    layout.length = 0xF0000000u;
    ComputeHexLayout(layout);
    // 0xC0000000 is a multiple of four, so the byte stands in the row's first cell, right after
    // the address. Read as signed, the address would come out negative.
    const std::string text = EditorDisplayText(Bytes("Z"), 0xC0000000u, 1, layout);
    EXPECT_NE(std::string::npos, text.find("3221225472  5A ")) << text;
}

TEST(GoToPosTest, ResultFollowsTheOrigin)
{
    const struct
    {
        UINT value;
        int origin;
        UINT result;
    } cases[] = {
        {50, GoToFromCurrent, 150},    {450, GoToFromCurrent, 500},   {150, GoToBackFromCurrent, 0},
        {40, GoToBackFromCurrent, 60}, {1, GoToBackFromEnd, 499},     {900, GoToBackFromEnd, 0},
        {900, GoToFromBeginning, 900}, // the view cuts it to the length
    };
    // The position is 100 and the length 500: 100 + 450 stops at 500, and 100 - 150 stops at 0
    // instead of wrapping round.
    for (const auto& c : cases)
        EXPECT_EQ(c.result, GoToPosResult(c.value, 100, 500, c.origin)) << c.value << " " << c.origin;
    // In 32 bits this sum wraps to 0xE0000000, which is below the length and would pass for a
    // valid offset; the result must be the length instead.
    EXPECT_EQ(0xFFFFFFFFu, GoToPosResult(0xF0000000u, 0xF0000000u, 0xFFFFFFFFu, GoToFromCurrent));
}

TEST(GoToPosTest, NumbersReadAndShowUnsigned)
{
    EXPECT_EQ(255u, ParseGoToValue(L"255", FALSE));
    EXPECT_EQ(255u, ParseGoToValue(L"000000FF", TRUE));
    EXPECT_EQ(0xABu, ParseGoToValue(L"ab", TRUE));
    EXPECT_EQ(3221225472u, ParseGoToValue(L"3221225472", FALSE));
    EXPECT_EQ(0xFFFFFFFFu, ParseGoToValue(L"99999999999999999999", FALSE)); // too large: the end
    EXPECT_EQ(0u, ParseGoToValue(L"", FALSE));
    // Reading stops at the first character that is no digit and keeps the number so far.
    EXPECT_EQ(12u, ParseGoToValue(L"12x", FALSE));
    EXPECT_EQ(CString(L"000000FF"), FormatGoToValue(255, TRUE, TRUE));
    EXPECT_EQ(CString(L"C0000000"), FormatGoToValue(0xC0000000u, TRUE));
    EXPECT_EQ(CString(L"3221225472"), FormatGoToValue(0xC0000000u, FALSE));
}
