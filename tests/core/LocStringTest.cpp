/*
 * Tests the helpers below the localising windows: the check that a translated format fits the
 * arguments of the built-in one, the string class that loads and formats by resource id, the hex
 * and case helpers, and the list of system locales. No window or language pack is involved, and
 * the tests are independent of each other. Most of the format checks are rows of a table that
 * pairs a built-in text with a candidate and the expected verdict.
 */
#include "core/FormatConversions.h"
#include "core/LocString.h"
#include "core/LocaleList.h"
#include "core/StringHelpers.h"
#include "res/resource.h"
#include "SettingsTestIds.h"

#include <gtest/gtest.h>

#include <algorithm>

// A translation is formatted with the arguments the program passes for the built-in text. If it
// read them in another order or as other types, an integer could be taken for a string pointer, so
// a candidate that differs there has to be refused.
TEST(FormatConversions, TranslationMustReadTheSameArguments)
{
    struct Case
    {
        const wchar_t* builtIn;
        const wchar_t* candidate;
        bool match;
    };
    // Conversions such as %d and %s take arguments in sequence, so their order, number, type and
    // size must agree. Numbered inserts pick an argument by its number and may move, but the same
    // numbers must be used with the same formats: "%1 nach %3." fails against %1 and %2. A doubled
    // percent sign is plain text.
    const Case cases[] = {
        {L"Line %d of %s", L"Zeile %d von %s", true},
        {L"Line %d of %s", L"Zeile %-d von %s", true},      // flags read nothing
        {L"Line %d of %s", L"Zeile %d von %.20s", false},   // precisions must stay as they are
        {L"Line %d of %.20s", L"Zeile %d von %.20s", true},
        {L"File '%s'", L"Datei '%-999999999s'", false},     // a width would allocate that much
        {L"Line %d", L"Zeile %\x096Ed", false},              // a Devanagari digit, read by its low byte as 'n'
        {L"Line %d", L"Zeile %1\x0968d", false},             // digits of other scripts are no width
        {L"Line %d", L"Zeile %d \x096E", true},              // outside a conversion it is text
        {L"Line %s", L"Zeile %\xFF73", false},               // low byte 's'
        {L"Copied %1 to %2.", L"Kopiert %1!n nach %2.", false}, // an insert format left open
        {L"Copied %1!s! to %2.", L"%2 aus %1!s! kopiert.", true},
        {L"Line %d of %s", L"Zeile %5d von %s", false},     // %5 may also be a numbered insert
        {L"Line %d of %s", L"von %s Zeile %d", false},      // order
        {L"Line %d of %s", L"Zeile %d", false},             // count
        {L"Line %d of %s", L"Zeile %d von %d", false},      // type
        {L"%d", L"%I64d", false},                           // size
        {L"%d", L"%*d", false},                             // a width argument
        {L"%d", L"%d%n", false},                            // %n never
        {L"50%% done", L"50%% fertig", true},
        {L"Close", L"Schlie\x00dfen", true},
        {L"Close", L"100 %s", false},
        {L"Close", L"100 %", false},
        {L"Copied %1 to %2.", L"%2 wurde aus %1 kopiert.", true}, // numbered inserts may move
        {L"Copied %1 to %2.", L"%1 kopiert.", false},
        {L"Copied %1 to %2.", L"%1 nach %3.", false},
        {L"Copied %1!s! to %2!d!.", L"%1!s! nach %2!s!.", false},
        // An incomplete conversion at the end still reads its '*' arguments.
        {L"Gray-40%", L"Gray-40%.*", false},
        {L"Gray-40%", L"Gray-40%*", false},
        {L"Gray-40%", L"Gray-40%*.*", false},
        {L"Gray-40%.*", L"Grau-40%.*", true},
        {L"Gray-40%", L"Grau-40%.5", false},
        {L"Gray-40%", L"Grau-40%", true},
        {L"Done %1.", L"%1 fertig.", true},   // an insert before a full stop
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.match, FormatConversionsMatch(c.builtIn, c.candidate)) << c.candidate;
    // Flags, precision and size are skipped before the letter is judged, so "%-5hn" still counts
    // as %n. In "%%n" the percent signs form a pair and the n is ordinary text.
    EXPECT_TRUE(HasCountConversion(L"x%-5hn"));
    EXPECT_FALSE(HasCountConversion(L"%%n"));
    EXPECT_TRUE(HasCountConversion(L"%\x096E"));
}

TEST(CLocString, IdPointerLoadsTheProgramsOwnTable)
{
    // A resource id travels as a pointer whose value is the small id itself. The constructor has
    // to recognise this and load the string instead of reading characters at that address; the
    // next check does the same with a narrow pointer.
    EXPECT_STREQ(L"Software\\Brasmoor\\Quilvern", CLocString(MAKEINTRESOURCEW(IDS_APP_REG_KEY)).GetString());
    EXPECT_STREQ(L"Ready", CLocString(reinterpret_cast<LPCSTR>(AFX_IDS_IDLEMESSAGE)).GetString());
    // The count limits the copy, so 2 takes "ab" out of "abc". In the repeating form a negative
    // count gives an empty string.
    EXPECT_STREQ(L"ab", CLocString("abc", 2).GetString());
    EXPECT_STREQ(L"", CLocString("abc", 0).GetString());
    EXPECT_STREQ(L"xxx", CLocString('x', 3).GetString());
    EXPECT_STREQ(L"", CLocString('x', -1).GetString());

    CLocString text;
    EXPECT_TRUE(text.LoadString(AFX_IDS_IDLEMESSAGE));
    EXPECT_STREQ(L"Ready", text.GetString());
    // The string still holds "Ready" here. A failed load must clear it, so a caller who ignores
    // the result does not show the previous text.
    EXPECT_FALSE(text.LoadString(IDS_TEST_MISSING));
    EXPECT_TRUE(text.IsEmpty());
    text.Format(IDS_TEST_FORMAT, 3, L"file.txt");
    EXPECT_STREQ(L"Line 3 of file.txt", text.GetString());
    // Formatting with an unknown id also clears the string instead of keeping the last result.
    text.Format(IDS_TEST_MISSING, 3);
    EXPECT_TRUE(text.IsEmpty());
    text.Format(L"%d-%s", 7, L"x");
    EXPECT_STREQ(L"7-x", text.GetString());
    EXPECT_STREQ(L"Close", LoadStringById(IDS_TEST_PLAIN).GetString());
}

TEST(StringHelpers, HexTextAndAccentedCase)
{
    std::vector<BYTE> bytes{0x99};
    // Bytes are appended after the existing 0x99. The result 5 matches the number of characters
    // read, not the three bytes added, and the unpaired last digit becomes a byte of its own,
    // 0x01.
    EXPECT_EQ(5, HexToBytes(L"0aFF1", bytes));
    EXPECT_EQ((std::vector<BYTE>{0x99, 0x0A, 0xFF, 0x01}), bytes);
    bytes.clear();
    // Characters that are not hex digits count as zero, so "zz" yields one byte 0x00 and no error.
    HexToBytes(L"zz", bytes);
    EXPECT_EQ(std::vector<BYTE>{0x00}, bytes);
    const BYTE data[] = {0x00, 0xAB};
    EXPECT_STREQ(L"00AB", BytesToHex(data, 2).GetString());
    EXPECT_STREQ(L"", BytesToHex(data, 0).GetString());
    EXPECT_STREQ(L"-12", IntToString(-12).GetString());

    // Only some accented letters change case: é and ñ do, while â and ç stay as they are, unlike
    // in a full Unicode mapping. In the other direction Ü changes and Å does not.
    EXPECT_EQ(L'\x00c9', ToUpperAccented(L'\x00e9'));
    EXPECT_EQ(L'\x00d1', ToUpperAccented(L'\x00f1'));
    EXPECT_EQ(L'\x00e2', ToUpperAccented(L'\x00e2'));
    EXPECT_EQ(L'\x00e7', ToUpperAccented(L'\x00e7'));
    EXPECT_EQ(L'a', ToLowerAccented(L'A'));
    EXPECT_EQ(L'\x00fc', ToLowerAccented(L'\x00dc'));
    EXPECT_EQ(L'\x00c5', ToLowerAccented(L'\x00c5'));
}

TEST(EnumSupportedLocales, ListsTheSystemLocalesWithTheirNames)
{
    std::vector<CLanguageInfo> locales;
    ASSERT_TRUE(EnumSupportedLocales(locales));
    auto english = std::find_if(locales.begin(), locales.end(), [](const CLanguageInfo& l) { return l.m_lcid == 1033; });
    // An ASSERT, because the lines below dereference the iterator and must not run when the locale
    // was not found.
    ASSERT_NE(locales.end(), english);
    EXPECT_STREQ(L"English", english->GetName(TRUE).GetString());
    // This name can differ between systems, so the test asks only that there is one.
    EXPECT_FALSE(english->GetName(FALSE).IsEmpty());
    CLanguageInfo unknown;
    // An id without a locale must give an empty name.
    unknown.m_lcid = 0xFFFF;
    EXPECT_TRUE(unknown.GetName(TRUE).IsEmpty());
}
