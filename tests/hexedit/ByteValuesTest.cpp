// How find and replace texts read in a binary document: lists of byte values against texts.
#include "hexedit/ByteValues.h"

#include <gtest/gtest.h>

#include <string>

// Each row goes through both functions: ParseByteValues decides whether the text is a list, and
// SearchBytesOfText gives the bytes to look for. A list yields its values, so "de ad" searches two
// bytes; other text yields its own characters, so "FF" searches two letters F.
TEST(ByteValuesTest, TwoOrMoreBlankSeparatedPairsOfDigitsAreValuesAnythingElseIsText)
{
    const struct
    {
        const wchar_t* text;
        bool values;
        std::string bytes; // what the text searches
    } cases[] = {
        {L"DE AD BE EF", true, "\xDE\xAD\xBE\xEF"},
        {L"de ad", true, "\xDE\xAD"},
        {L"  00\t7f  ", true, std::string("\x00\x7F", 2)},
        {L"00  FF", true, std::string("\x00\xFF", 2)},
        // Text: one value, values without blanks, odd digits, other characters.
        {L"FF", false, "FF"},
        {L"DEADBEEF", false, "DEADBEEF"},
        {L"DE ADB", false, "DE ADB"},
        {L"DE A", false, "DE A"},
        {L"0x12 0x34", false, "0x12 0x34"},
        {L"DE,AD", false, "DE,AD"},
        {L"GG HH", false, "GG HH"},
        {L"", false, ""},
        {L"   ", false, "   "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(CStringA(c.text).GetString());
        std::vector<BYTE> values;
        EXPECT_EQ(c.values, ParseByteValues(c.text, values));
        // The vector starts empty for each row, so this also holds that a refused text leaves no
        // values behind: "DE ADB" must not leave the DE it began with.
        EXPECT_EQ(c.values, !values.empty());
        const std::vector<BYTE> searched = SearchBytesOfText(c.text);
        EXPECT_EQ(c.bytes, std::string(searched.begin(), searched.end()));
    }
}

TEST(ByteValuesTest, ValuesAreShownUpperCaseAndTheirTextReadsBackAsTheBytes)
{
    const std::vector<BYTE> bytes = {0x00, 0x0A, 0xDE, 0xFF};
    EXPECT_EQ(CString(L"00 0A DE FF"), FormatByteValues(bytes));
    const CString text = TextOfBytes(bytes);
    // The first byte is 0x00, so a length of four shows that a zero byte neither ends the text nor
    // drops out of it.
    ASSERT_EQ(4, text.GetLength());
    std::vector<BYTE> back;
    for (int i = 0; i < text.GetLength(); ++i)
        back.push_back(static_cast<BYTE>(text[i]));
    EXPECT_EQ(bytes, back);
}
