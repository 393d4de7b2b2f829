// The listing parser: Unix "ls -l" and DOS lines of LIST and MLSD facts, as a table of lines
// (names with blanks, links, sizes over 4 GB, dates with and without a year), hostile names
// dropped, and the reader's lines split across blocks, over-long lines and its cap.
#include "ftp/FtpListParser.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// 2026-12-16 09:00 UTC.
SYSTEMTIME Now()
{
    // A fixed clock, so the year chosen for dates without one does not depend on the day the test
    // runs. The fields not set stay zero.
    SYSTEMTIME now{};
    now.wYear = 2026;
    now.wMonth = 12;
    now.wDay = 16;
    now.wHour = 9;
    return now;
}

// One listing line and what the parser should make of it. When taken is false the fields after it
// are not read, so those rows hold nullptr and zeros.
struct SLineCase
{
    FtpListForm form;
    const char* line;
    bool taken;
    const wchar_t* name;
    bool folder;
    // Zero for folders, even where the line itself gives a number such as 4096.
    ULONGLONG size;
    WORD year, month, day, hour, minute; // year 0: no time
};

// Converts without a time zone shift, so the result can be compared with the digits written in the
// line.
SYSTEMTIME TimeOf(const SFtpEntry& entry)
{
    SYSTEMTIME time{};
    ::FileTimeToSystemTime(&entry.modified, &time);
    return time;
}

// Short names that keep the table rows readable.
constexpr FtpListForm L = FtpListForm::List;
constexpr FtpListForm M = FtpListForm::Mlsd;

// Against the fixed clock of Dec 16 09:00, Dec 17 08:00 is 23 hours ahead and stays in 2026, while
// Dec 24 is more than a day ahead and becomes 2025. In the DOS rows 12:05AM is hour 0 and 12:30PM
// is hour 12, and the two-digit years 99 and 26 become 1999 and 2026. Sizes such as 5368709120 do
// not fit 32 bits. A new row needs its form first, because the same text is read differently as
// List and as Mlsd.
const SLineCase kLines[] = {
    // Unix forms
    {L, "-rw-r--r--   1 user     group        4000 Dec 16 08:01 file.txt", true, L"file.txt", false, 4000, 2026, 12, 16, 8, 1},
    {L, "drwxr-xr-x   2 user     group        4096 Mar  3  2019 src", true, L"src", true, 0, 2019, 3, 3, 0, 0},
    {L, "-rw-r--r--   1 user     group           5 Jan 02 23:59 two  blanks ", true, L"two  blanks ", false, 5, 2026, 1, 2, 23, 59},
    {L, "-rw-r--r--   1 user     group           5 Jan 02 23:59  leading", true, L" leading", false, 5, 2026, 1, 2, 23, 59},
    {L, "lrwxrwxrwx   1 user     group          11 Dec 01 12:00 link -> target/dir", true, L"link", false, 11, 2026, 12, 1, 12, 0},
    {L, "-rw-r--r--   1 user     group 5368709120 Jun 30  2025 huge.img", true, L"huge.img", false, 5368709120ull, 2025, 6, 30, 0, 0},
    {L, "-rw-r--r--   1 1000 1000 12 Feb 28 10:00 numeric owner", true, L"numeric owner", false, 12, 2026, 2, 28, 10, 0},
    {L, "-rw-r--r-- 1 owner 77 Feb 28 10:00 no group", true, L"no group", false, 77, 2026, 2, 28, 10, 0},
    // Without a year: more than a day ahead of now is last year's.
    {L, "-rw-r--r--   1 u g 1 Dec 17 08:00 tomorrow", true, L"tomorrow", false, 1, 2026, 12, 17, 8, 0},
    {L, "-rw-r--r--   1 u g 1 Dec 24 08:00 lastyear", true, L"lastyear", false, 1, 2025, 12, 24, 8, 0},
    {L, "-rw-r--r--   1 u g 3 Dec 16 08:00 caf\xc3\xa9.txt", true, L"caf\x00e9.txt", false, 3, 2026, 12, 16, 8, 0},
    {L, "total 48", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    {L, "crw-rw-rw-   1 root root 1, 3 Dec 16 08:00 null", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    {L, "-rw-r--r--   1 u g 1 Foo 16 08:00 badmonth", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    {L, "-rw-r--r--   1 u g 1 Dec 32 08:00 badday", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    {L, "-rw-r--r--   1 u g 1 Dec 16 08:00", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    // DOS forms
    {L, "12-16-26  09:01AM       <DIR>          My Folder", true, L"My Folder", true, 0, 2026, 12, 16, 9, 1},
    {L, "01-02-99  12:30PM                 4000 old file.txt", true, L"old file.txt", false, 4000, 1999, 1, 2, 12, 30},
    {L, "01-02-2024  12:05AM           6442450944 big.iso", true, L"big.iso", false, 6442450944ull, 2024, 1, 2, 0, 5},
    {L, "07-04-21  17:45                    9 x24.txt", true, L"x24.txt", false, 9, 2021, 7, 4, 17, 45},
    {L, "13-04-21  05:45PM                  9 badmonth", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    // MLSD facts
    {M, "type=file;size=4000;modify=20261216090100.123;perm=r; a; b c.txt", true, L"a; b c.txt", false, 4000, 2026, 12, 16, 9, 1},
    {M, "Type=dir;Modify=20200101000000;UNIX.mode=0755; sub", true, L"sub", true, 0, 2020, 1, 1, 0, 0},
    {M, "type=file;size=5368709120; huge", true, L"huge", false, 5368709120ull, 0, 0, 0, 0, 0},
    {M, "type=OS.unix=slink:/etc;size=4; etc", true, L"etc", false, 4, 0, 0, 0, 0, 0},
    {M, "type=cdir;modify=20200101000000; .", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    {M, "type=pdir; ..", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    {M, "type=OS.unix=chr-1/3; null", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    {M, "type=file;size=12x; badsize", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    {M, "type=file;size=1;", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    // Hostile names: nothing that could leave the folder or end a command.
    {L, "drwxr-xr-x 2 u g 0 Dec 16 08:00 ..", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    {L, "drwxr-xr-x 2 u g 0 Dec 16 08:00 .", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    {L, "-rw-r--r-- 1 u g 1 Dec 16 08:00 ../../etc/passwd", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    {L, "-rw-r--r-- 1 u g 1 Dec 16 08:00 a\\b", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    {L, "-rw-r--r-- 1 u g 1 Dec 16 08:00 /abs", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    {L, "lrwxrwxrwx 1 u g 1 Dec 16 08:00 .. -> /", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    {L, "12-16-26  09:01AM       <DIR>          ..\\up", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    {M, "type=dir; ../up", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    {M, "type=file;size=1; a\x07" "bell", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    {M, "type=file;size=1; a\rDELE x", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    // C1 control characters: byte 8F through the code page, U+0085 and U+009B in UTF-8.
    {M, "type=file;size=1; a\x8f" "b", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    {L, "-rw-r--r-- 1 u g 1 Dec 16 08:00 next\xc2\x85line", false, nullptr, false, 0, 0, 0, 0, 0, 0},
    {M, "type=file;size=1; \xc2\x9b" "2J", false, nullptr, false, 0, 0, 0, 0, 0, 0},
};
} // namespace

TEST(FtpListParserTest, LinesGiveTheirEntriesOrAreDropped)
{
    for (const SLineCase& c : kLines)
    {
        // A new entry for each line, so values left from the line before cannot satisfy the
        // checks.
        SFtpEntry entry;
        const bool taken = ParseFtpListLine(c.line, c.form, Now(), entry);
        // Stops at the first wrong verdict, since the fields of an entry that was wrongly taken or
        // dropped mean nothing. The line is printed to identify the row.
        ASSERT_EQ(c.taken, taken) << c.line;
        if (!taken)
            continue;
        EXPECT_EQ(CString(c.name), entry.name) << c.line;
        EXPECT_EQ(c.folder, entry.folder) << c.line;
        EXPECT_EQ(c.size, entry.size) << c.line;
        if (c.year == 0)
        {
            // The two halves joined by OR are zero only when both are, which is how an entry
            // without a time is recognised.
            EXPECT_EQ(0u, entry.modified.dwLowDateTime | entry.modified.dwHighDateTime) << c.line;
            continue;
        }
        const SYSTEMTIME time = TimeOf(entry);
        EXPECT_EQ(c.year, time.wYear) << c.line;
        EXPECT_EQ(c.month, time.wMonth) << c.line;
        EXPECT_EQ(c.day, time.wDay) << c.line;
        EXPECT_EQ(c.hour, time.wHour) << c.line;
        EXPECT_EQ(c.minute, time.wMinute) << c.line;
    }
}

TEST(FtpListParserTest, TheReaderJoinsLinesAcrossBlocksAndDropsOverlongLines)
{
    // Six lines: a good one, one over the length limit, the folder itself, one ending in a bare
    // newline, an empty one, and a last one without a line end.
    const std::string listing = "type=file;size=1; first\r\n"
                                "type=file;size=2; " + std::string(kMaxFtpListingLine + 10, 'x') + "\r\n"
                                "type=dir; .\r\n"
                                "type=file;size=3; second\n"
                                "\r\n"
                                "type=file;size=4; last without end";
    // Every split of the listing into two blocks, and one byte a block.
    for (size_t split = 0; split <= listing.size(); split += (split < 64 || split + 64 > listing.size()) ? 1 : 97)
    {
        // The list and the reader are made anew for each split, so a half line kept from one round
        // cannot reach the next.
        std::vector<SFtpEntry> entries;
        CFtpListingReader reader(FtpListForm::Mlsd, entries);
        // At split 0 this block is empty, and at the full length the next one is; both must be
        // accepted.
        ASSERT_TRUE(reader.Add(listing.data(), split));
        ASSERT_TRUE(reader.Add(listing.data() + split, listing.size() - split));
        // The last line has no line end, so only this call can complete it.
        reader.Finish();
        ASSERT_EQ(3u, entries.size()) << split;
        EXPECT_EQ(L"first", entries[0].name);
        EXPECT_EQ(L"second", entries[1].name);
        EXPECT_EQ(L"last without end", entries[2].name);
        // The two are the over-long line and the "." entry; the empty line is not counted as
        // dropped.
        EXPECT_EQ(2u, reader.DroppedLines()) << split;
    }
    std::vector<SFtpEntry> entries;
    CFtpListingReader bytewise(FtpListForm::Mlsd, entries);
    // With one byte a block, the carriage return and the newline also arrive separately.
    for (char c : listing)
        ASSERT_TRUE(bytewise.Add(&c, 1));
    bytewise.Finish();
    EXPECT_EQ(3u, entries.size());
}

TEST(FtpListParserTest, AListingPastTheCapIsRefused)
{
    std::vector<SFtpEntry> entries;
    CFtpListingReader reader(FtpListForm::List, entries);
    // One megabyte of bare newlines makes no entries, so it is the bytes received that reach the
    // cap, not the number of files.
    const std::string block(1 << 20, '\n');
    size_t added = 0;
    bool accepted = true;
    // The second condition ends the loop even if the reader never refuses.
    while (accepted && added <= kMaxFtpListingBytes)
    {
        accepted = reader.Add(block.data(), block.size());
        added += block.size();
    }
    EXPECT_FALSE(accepted);
    // The refused block is counted in added too. A listing of exactly the cap is thus accepted and
    // the next block refused: with a cap of four blocks, the fifth would fail and added would be
    // five. This needs a cap that is a whole number of blocks.
    EXPECT_EQ(kMaxFtpListingBytes + block.size(), added);
}
