/*
 * Checks calendar time arithmetic and conversions, and a directory search over a fixture folder.
 * The time test takes one moment through its parts, SYSTEMTIME, FILETIME and text, then adds a
 * span and subtracts again. The search test relies on the exact contents of the folder, found
 * relative to the working directory.
 */
#include "framework/base/File.h"
#include "framework/base/FileFind.h"
#include "framework/base/Time.h"

#include <gtest/gtest.h>

#include <set>

TEST(CTime, RoundTripsThroughPartsSystemTimeAndFileTime)
{
    // Leap day, two seconds before midnight. Adding one day and two seconds below goes through
    // March 1, 23:59:58 and carries into March 2, 00:00:00.
    CTime t(2024, 2, 29, 23, 59, 58);
    EXPECT_EQ(2024, t.GetYear());
    EXPECT_EQ(2, t.GetMonth());
    EXPECT_EQ(29, t.GetDay());
    EXPECT_EQ(23, t.GetHour());
    EXPECT_EQ(59, t.GetMinute());
    EXPECT_EQ(58, t.GetSecond());
    EXPECT_EQ(5, t.GetDayOfWeek()); // Thursday

    SYSTEMTIME st;
    ASSERT_TRUE(t.GetAsSystemTime(st));
    EXPECT_EQ(t, CTime(st));

    FILETIME ft;
    ASSERT_TRUE(t.GetAsFileTime(ft));
    EXPECT_EQ(t, CTime(ft));

    EXPECT_STREQ(L"2024-02-29 23:59:58", t.Format(L"%Y-%m-%d %H:%M:%S").GetString());
    CTime later = t + CTimeSpan(1, 0, 0, 2);
    EXPECT_STREQ(L"2024-03-02 00:00:00", later.Format(L"%Y-%m-%d %H:%M:%S").GetString());
    CTimeSpan span = later - t;
    EXPECT_EQ(1, span.GetDays());
    EXPECT_EQ(2, span.GetSeconds());
    EXPECT_STREQ(L"1d 00:00:02", span.Format(L"%Dd %H:%M:%S").GetString());
    EXPECT_THROW(CTime(2024, 13, 1, 0, 0, 0), CInvalidArgException);
}

TEST(CFileFind, WalksFixtureFolder)
{
    CFileFind finder;
    BOOL more = finder.FindFile(L"fixtures\\find\\*");
    ASSERT_TRUE(more);
    std::set<std::wstring> files, folders;
    int dots = 0;
    while (more)
    {
        // FindFile only starts the search; an entry can be read after this call. It returns FALSE
        // when the entry just fetched is the last, so the body still handles that entry before the
        // loop ends.
        more = finder.FindNextFile();
        if (finder.IsDots())
            ++dots;
        else if (finder.IsDirectory())
            folders.insert(finder.GetFileName().GetString());
        else
        {
            files.insert(finder.GetFileName().GetString());
            EXPECT_EQ(finder.GetRoot() + L"\\" + finder.GetFileName(), finder.GetFilePath());
            CFile f(finder.GetFilePath(), CFile::modeRead);
            EXPECT_EQ(f.GetLength(), finder.GetLength());
        }
    }
    // The entries for the folder itself and its parent.
    EXPECT_EQ(2, dots);
    EXPECT_EQ((std::set<std::wstring>{L"a.txt", L"b.txt", L"c.log"}), files);
    EXPECT_EQ((std::set<std::wstring>{L"sub"}), folders);

    ASSERT_TRUE(finder.FindFile(L"fixtures\\find\\*.log"));
    EXPECT_FALSE(finder.FindNextFile()); // the only match is also the last one
    EXPECT_STREQ(L"c.log", finder.GetFileName().GetString());
    EXPECT_STREQ(L"c", finder.GetFileTitle().GetString());
    CTime written;
    EXPECT_TRUE(finder.GetLastWriteTime(written));

    EXPECT_FALSE(finder.FindFile(L"fixtures\\find\\*.none"));
}
