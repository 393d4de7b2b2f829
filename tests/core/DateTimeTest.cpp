/*
 * Checks how a file's last access and last write are read, as values and as text, and how percent
 * codes turn into date text. The file tests stamp a scratch file with UTC instants and compare the
 * instants read back; the text is compared with FormatDateTime on the same value, which holds in
 * any time zone. Fixed texts elsewhere start from CTime values built from local parts, so the zone
 * does not matter there either. They do expect US English as the user's locale, while other
 * languages are passed in by locale identifier.
 */
#include "core/FileTimes.h"
#include "core/TimeCodes.h"

#include "TestSupport.h"
#include "framework/base/Handle.h"

#include <gtest/gtest.h>

using qvtest::ScratchDir;
using qvtest::WriteBytes;

namespace
{
FILETIME UtcFileTime(WORD year, WORD month, WORD day, WORD hour, WORD minute)
{
    SYSTEMTIME utc = {};
    utc.wYear = year;
    utc.wMonth = month;
    utc.wDay = day;
    utc.wHour = hour;
    utc.wMinute = minute;
    FILETIME fileTime = {};
    ::SystemTimeToFileTime(&utc, &fileTime);
    return fileTime;
}

bool SetTimes(LPCWSTR path, const FILETIME& accessed, const FILETIME& written)
{
    // Setting times needs only the right to write attributes. The backup flag is what lets
    // CreateFileW open a folder as well as a file.
    CFileHandle file(::CreateFileW(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    // The null leaves the creation time as it is. A failed open gives false before SetFileTime
    // could see the handle.
    return file && ::SetFileTime(file.Get(), nullptr, &accessed, &written);
}

const LCID kGermanLcid = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);
const LCID kFrenchLcid = MAKELCID(MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), SORT_DEFAULT);
const LCID kRussian = MAKELCID(MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA), SORT_DEFAULT);
}

TEST(FileTimes, ReadsTimesSetOnAFileAsValuesAndTexts)
{
    ScratchDir dir;
    const CString path = dir / L"dated.txt";
    ASSERT_TRUE(WriteBytes(path, "x"));
    // Wine keeps no creation time on Linux file systems: the two days are set as the last
    // access and the last write.
    const FILETIME accessed = UtcFileTime(2020, 1, 2, 12, 0);
    // January and July lie on different sides of the clock change in zones that have one, so
    // applying today's offset to both would put one of them an hour out.
    const FILETIME written = UtcFileTime(2021, 7, 4, 12, 30);
    ASSERT_TRUE(SetTimes(path, accessed, written));

    // Exactly the stored instants, whatever daylight-saving season it is now.
    CTime lastAccess, lastWrite;
    ASSERT_TRUE(GetFileTimes(path, nullptr, &lastAccess, &lastWrite));
    EXPECT_EQ(CTime(accessed), lastAccess);
    EXPECT_EQ(CTime(written), lastWrite);

    CString accessText, writeText;
    ASSERT_TRUE(GetFileTimesText(path, nullptr, &accessText, &writeText, TRUE, TRUE, FALSE, TRUE));
    EXPECT_NE(accessText, writeText);
    EXPECT_STREQ(FormatDateTime(lastAccess, TRUE, TRUE, FALSE, TRUE), accessText);
    TIME_ZONE_INFORMATION zone;
    // The fixed texts hold only where local time equals UTC all year. A zone with Bias 0 but a
    // DaylightBias of -60 would show the July time as 13:30, so both are tested.
    if (::GetTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID && zone.Bias == 0 && zone.DaylightBias == 0)
    {
        EXPECT_STREQ(L"1/2/2020 12:00", accessText);
        EXPECT_STREQ(L"7/4/2021 12:30", writeText);
    }
    EXPECT_TRUE(GetFileTimes(dir.Path(), nullptr, nullptr, &lastWrite)); // folders too
}

TEST(FileTimes, LeavesOutputsUntouchedForAMissingFile)
{
    ScratchDir dir;
    // The same variable serves as all three outputs, so a write through any of them would show.
    CTime time(12345);
    CString text = L"kept";
    EXPECT_FALSE(GetFileTimes(dir / L"missing", &time, &time, &time));
    EXPECT_FALSE(GetFileTimesText(dir / L"missing", &text, &text, &text, TRUE, TRUE, FALSE, FALSE));
    EXPECT_EQ(CTime(12345), time);
    EXPECT_STREQ(L"kept", text);
}

TEST(FileTimes, FormatsDateAndTimeInTheUserLocale)
{
    const CTime time(2020, 1, 2, 13, 5, 42);
    // The flags stand for date, time, long date and 24-hour clock. 13:05:42 reads "1:05 PM" or
    // "13:05", and the seconds are dropped; with neither date nor time the text is empty.
    EXPECT_STREQ(L"1:05 PM", FormatDateTime(time, FALSE, TRUE, FALSE, FALSE));
    EXPECT_STREQ(L"13:05", FormatDateTime(time, FALSE, TRUE, FALSE, TRUE));
    EXPECT_STREQ(L"1/2/2020", FormatDateTime(time, TRUE, FALSE, FALSE, FALSE));
    EXPECT_STREQ(L"Thursday, January 2, 2020 1:05 PM", FormatDateTime(time, TRUE, TRUE, TRUE, FALSE));
    EXPECT_STREQ(L"", FormatDateTime(time, FALSE, FALSE, TRUE, TRUE));
}

TEST(TimeCodes, ExpandsCodesInTheUserLocale)
{
    const CTime monday(2024, 5, 6, 13, 5, 9);
    // 6 May 2024 is day 31 + 29 + 31 + 30 + 6 = 127 of a leap year. Unknown codes and a lone
    // percent sign stay as written, and the "%d" left from "%%d" is not expanded again.
    const struct
    {
        LPCWSTR format, expected;
    } cases[] = {
        {L"%A, %d.%m.%Y", L"Monday, 06.05.2024"},
        {L"%a %b %B", L"Mon May May"},
        {L"%X", L"1:05 PM"},
        {L"%x", L"5/6/2024"},
        {L"%D", L"Monday, May 6, 2024"},
        {L"%H:%M:%S %I%p", L"13:05:09 01PM"},
        {L"%j %y %w", L"127 24 1"},
        {L"100%", L"100%"},
        {L"%%d", L"%d"},
        {L"%q and %", L"%q and %"},
        {L"", L""},
        {L"plain", L"plain"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, FormatTimeCodes(monday, c.format)) << c.format;
    EXPECT_STREQ(L"Monday", FormatTimeCode(monday, L'A'));
    EXPECT_STREQ(L"%Q", FormatTimeCode(monday, L'Q'));
}

TEST(TimeCodes, CapitalisesNamesOfOtherLocales)
{
    const CTime monday(2024, 5, 6, 13, 5, 9);
    EXPECT_STREQ(L"Montag, 06.05.2024", FormatTimeCodes(monday, L"%A, %d.%m.%Y", kGermanLcid));
    // French writes day and month names in lower case, so the capital has to come from the
    // function.
    EXPECT_STREQ(L"Lundi", FormatTimeCodes(monday, L"%A", kFrenchLcid));
    EXPECT_STREQ(L"Mai", FormatTimeCodes(monday, L"%B", kFrenchLcid));
    // Cyrillic: the same letter in upper case, not another character.
    EXPECT_STREQ(L"\u041F\u043E\u043D\u0435\u0434\u0435\u043B\u044C\u043D\u0438\u043A",
                 FormatTimeCodes(monday, L"%A", kRussian));
}
