// Lengths in their text form, and the print settings as the profile holds them.
#include "core/ScratchRegKey.h"
#include "print/PrintSettings.h"
#include "print/PrintSettingsTable.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct ParseCase
{
    const wchar_t* text;
    Measurement value; // 0: refused
};

TEST(Measurement, ParsesLengthsInEveryUnitAndRefusesMalformedOnes)
{
    const ParseCase cases[] = {
        {L"1cm", 0x04000237},   {L"0.5cm", 0x0400011B}, {L"1.5in", 0x02000870}, {L"1.5\"", 0x02000870},
        {L"1.5IN", 0x02000870}, {L"10mm", 0x03000237},  {L"12pt", 0x050000F0},  {L"1440", 0x010005A0},
        {L"2 cm", 0x0400046E},  {L" 2cm", 0x0400046E},  {L"cm", 0x04000000},    {L"32767", 0x01007FFF},
        {L"2cm ", 0},           {L"1,5cm", 0},          {L"1.2.3", 0},          {L"-1cm", 0},
        {L"1 c m", 0},          {L"3km", 0},            {L"", 0},      {L"32768", 0},
        {L"60cm", 0},           {L"99999999999in", 0},
    };
    for (const ParseCase& c : cases)
    {
        Measurement value = 0xDEADBEEF;
        const int parsed = ParseMeasurement(c.text, &value);
        if (c.value)
        {
            EXPECT_NE(0, parsed) << c.text;
            EXPECT_EQ(c.value, value) << c.text;
        }
        else
        {
            // A failure leaves the value alone.
            EXPECT_EQ(0, parsed) << c.text;
            EXPECT_EQ(0xDEADBEEF, value) << c.text;
        }
    }
    Measurement value = 0;
    EXPECT_EQ(0, ParseMeasurement(std::wstring(128, L'1').c_str(), &value));
    EXPECT_NE(0, ParseMeasurement((std::wstring(124, L' ') + L"1in").c_str(), &value));
}

TEST(Measurement, FormatsWithTwoDecimalsAtMostAndTheUnitTyped)
{
    const std::pair<Measurement, const wchar_t*> cases[] = {
        {0x04000237, L"1cm"},  {0x0400011B, L"0.5cm"}, {0x02000870, L"1.5in"}, {0x03000237, L"10mm"},
        {0x050000F0, L"12pt"}, {0x05000064, L"5pt"},   {0x010005A0, L"1440"},  {0x01000000, L"0"},
        {0x00000010, L"16"},   {0x06000000, L""},      {0x05FFFFFF + 1, L""},  {0x04000001, L"0cm"},
        {0x04000010, L"0.03cm"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(CString(text), FormatMeasurement(value)) << std::hex << value;
    // Every unit reads back what it wrote.
    for (Measurement value : {0x04000237u, 0x0400011Bu, 0x02000870u, 0x03000237u, 0x050000F0u, 0x010005A0u})
    {
        Measurement back = 0;
        ASSERT_NE(0, ParseMeasurement(FormatMeasurement(value), &back));
        EXPECT_EQ(value, back);
    }
    wchar_t small[3];
    EXPECT_EQ(0, FormatMeasurement(0x04000237, small, 3)) << "no room for \"1cm\"";
}

class PrintSettingsTest : public ::testing::Test
{
protected:
    void Write(const SSetting& setting, const CString& text)
    {
        CRegKeyEx section;
        ASSERT_EQ(ERROR_SUCCESS, section.Create(HKEY_CURRENT_USER, key / PrintSettings::kSection));
        ASSERT_EQ(ERROR_SUCCESS, section.SetStringValue(setting.name, text));
    }
    void WriteBytes(const SSetting& setting, const void* bytes, ULONG n)
    {
        CRegKeyEx section;
        ASSERT_EQ(ERROR_SUCCESS, section.Create(HKEY_CURRENT_USER, key / PrintSettings::kSection));
        ASSERT_EQ(ERROR_SUCCESS, section.SetBinaryValue(setting.name, bytes, n));
    }
    qvtest::ScratchRegKey key;
};

TEST_F(PrintSettingsTest, DefaultsWithoutTheSection)
{
    SPrintSettings s;
    s.Load(key.Path());
    EXPECT_EQ(4u, s.Options);
    for (Measurement m : {s.MarginLeft, s.MarginTop, s.MarginRight, s.MarginBottom, s.HeaderHeight, s.FooterHeight})
        EXPECT_EQ(0x04000237u, m);
    EXPECT_EQ(0x0400011Bu, s.GutterSize);
    EXPECT_EQ(0x01000000u, s.BodyLeft);
    EXPECT_EQ(0x01000000u, s.BodyRight);
    EXPECT_STREQ(L"&\"MS Sans Serif\"&11&B&L&F&R&D  &T", s.HeaderLine1);
    EXPECT_STREQ(L"", s.HeaderLine2);
    EXPECT_STREQ(L"", s.FooterLine1);
    EXPECT_STREQ(L"&\"MS Sans Serif\"&11&B&C- &P -", s.FooterLine2);
    EXPECT_STREQ(L"Courier New", s.PortraitFont.lfFaceName);
    EXPECT_EQ(-200, s.PortraitFont.lfHeight);
    EXPECT_EQ(FW_NORMAL, s.PortraitFont.lfWeight);
    EXPECT_EQ(FIXED_PITCH, s.PortraitFont.lfPitchAndFamily);
    EXPECT_EQ(-140, s.LandscapeFont.lfHeight);
}

TEST_F(PrintSettingsTest, MalformedValuesFallBackAndLongLinesAreCut)
{
    Write(PrintSettings::MarginLeft, L"2 cm");
    Write(PrintSettings::MarginRight, L"2cm "); // a blank after the unit: unchanged (0 when new)
    Write(PrintSettings::HeaderLine1, CString(std::wstring(300, L'h').c_str()));
    LOGFONTW font{};
    wcscpy(font.lfFaceName, L"Arial");
    WriteBytes(PrintSettings::PortraitFont, &font, 60);
    WriteBytes(PrintSettings::LandscapeFont, &font, sizeof(font));

    SPrintSettings s;
    s.Load(key.Path());
    EXPECT_EQ(0x0400046Eu, s.MarginLeft);
    EXPECT_EQ(0u, s.MarginRight);
    EXPECT_EQ(std::wstring(255, L'h'), s.HeaderLine1);
    EXPECT_STREQ(L"Courier New", s.PortraitFont.lfFaceName) << "a 60-byte font is ignored";
    EXPECT_STREQ(L"Arial", s.LandscapeFont.lfFaceName);
}

TEST_F(PrintSettingsTest, SavedSettingsLoadBackEqual)
{
    SPrintSettings s;
    s.Load(key.Path());
    s.Options = PrintLineNumbers | PrintWrapLines | PrintTwoUpPortrait;
    s.MarginLeft = 0x02000870;
    s.BodyRight = 0x050000F0;
    wcscpy(s.FooterLine1, L"&C&P of &N");
    s.LandscapeFont.lfWeight = FW_BOLD;
    ASSERT_TRUE(s.Save(key.Path()));

    SPrintSettings back;
    back.Load(key.Path());
    EXPECT_EQ(s.Options, back.Options);
    EXPECT_EQ(s.MarginLeft, back.MarginLeft);
    EXPECT_EQ(s.BodyRight, back.BodyRight);
    EXPECT_STREQ(s.FooterLine1, back.FooterLine1);
    EXPECT_EQ(0, memcmp(&s.LandscapeFont, &back.LandscapeFont, sizeof(LOGFONTW)));
}
}
