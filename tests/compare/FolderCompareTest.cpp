/*
 * Checks how a folder tree is listed into a partition and how two trees are compared row by row,
 * using real files in a scratch folder. The helpers create entries with fixed write times, and
 * expected lines are formatted by the same functions the listing uses. CompareTrees turns the two
 * results into "left|right" rows, where a mark after the text gives the status: "+" for the side
 * that has an entry, "-" for the side that lacks it and "*" for the newer copy.
 */
#include "compare/FolderCompare.h"
#include "compare/FolderListing.h"
#include "compare/FolderWalk.h"

#include "CompareTestSupport.h"
#include "TestSupport.h"

#include "framework/base/Handle.h"

#include <gtest/gtest.h>

using comparetest::Rows;
using qvtest::ScratchDir;
using Lines = std::vector<std::wstring>;

namespace
{
// 14 December 2026, 10:20:30 UTC, plus whole seconds and 100-nanosecond ticks.
FILETIME TestTime(int seconds, int ticks = 0)
{
    // Zeroing the structure also sets the milliseconds to 0, so the base time falls exactly on a
    // second and small tick offsets stay within it.
    SYSTEMTIME utc = {};
    utc.wYear = 2026;
    utc.wMonth = 12;
    utc.wDay = 14;
    utc.wHour = 10;
    utc.wMinute = 20;
    utc.wSecond = 30;
    FILETIME fileTime = {};
    ::SystemTimeToFileTime(&utc, &fileTime);
    // A FILETIME is two 32-bit halves. Adding through the 64-bit view carries from the low half
    // into the high one.
    ULARGE_INTEGER value;
    value.LowPart = fileTime.dwLowDateTime;
    value.HighPart = fileTime.dwHighDateTime;
    // A second has 10,000,000 ticks, so TestTime(2, 1000) adds 20,001,000. The cast comes first so
    // that the product is computed in 64 bits.
    value.QuadPart += static_cast<ULONGLONG>(seconds) * 10000000 + ticks;
    fileTime.dwLowDateTime = value.LowPart;
    fileTime.dwHighDateTime = value.HighPart;
    return fileTime;
}

// A file with the given last-write time.
void MakeFile(const CString& path, const FILETIME& written = TestTime(0))
{
    // The content is written before the time is set, since writing would change the last-write
    // time again. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(qvtest::WriteBytes(path, "text"));
    CFileHandle file(::CreateFileW(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
    // The null arguments leave the creation and last-access times as they are.
    ASSERT_TRUE(file && ::SetFileTime(file.Get(), nullptr, nullptr, &written));
}

void MakeFolder(const CString& path)
{
    // Creates one level only and fails if the folder exists, so tests must make parents before
    // children.
    ASSERT_TRUE(::CreateDirectoryW(path, nullptr));
}

// The file part of a listing line as the listing writes it.
std::wstring Dated(const wchar_t* name, int seconds = 0)
{
    return (CString(name) + L" (" + FormatFolderListTime(CTime(TestTime(seconds))) + L")").Str();
}

Lines CompareTrees(const CString& left, const CString& right)
{
    CFilePartition leftResult, rightResult;
    EXPECT_TRUE(CompareFolders(left, right, leftResult, rightResult));
    // Row i joins line i of both results, so they must be equally long. An entry missing on one
    // side still takes a line there.
    EXPECT_EQ(leftResult.GetLineCount(), rightResult.GetLineCount());
    return Rows(leftResult, rightResult);
}
}

TEST(FolderListing, ListsSubtreesFirstThenSortedFilesIndentedByDepth)
{
    ScratchDir scratch;
    const CString top = scratch / L"top";
    MakeFolder(top);
    MakeFolder(top + L"\\sub");
    MakeFolder(top + L"\\sub\\deep");
    MakeFile(top + L"\\sub\\x.c", TestTime(5));
    MakeFile(top + L"\\b.txt");
    MakeFile(top + L"\\A.txt", TestTime(1));

    CFilePartition partition;
    ASSERT_TRUE(partition.BuildFromFolder(top, comparetest::SideOptions()));
    EXPECT_STREQ(top, partition.GetName());
    // Each folder level adds two spaces, and files sit four deeper than the line of their own
    // folder: "sub" has two, its file "x.c" six. "A.txt" comes before "b.txt" although it was
    // created later.
    const Lines expected = {L"+ top",          L"  + sub",          L"    + deep", L"      " + Dated(L"x.c", 5),
                            L"    " + Dated(L"A.txt", 1), L"    " + Dated(L"b.txt")};
    EXPECT_EQ(expected, comparetest::Texts(partition));
    // Each listing line has a hash, so a listing can be searched like a source text.
    EXPECT_EQ(partition.GetLineCount(), partition.GetHashCount());

    // Trailing backslashes are dropped from the path; the name keeps what was given.
    CFilePartition withSlashes;
    ASSERT_TRUE(withSlashes.BuildFromFolder(top + L"\\\\", CDiffStringArray()));
    EXPECT_STREQ(top + L"\\\\", withSlashes.GetName());
    EXPECT_EQ(expected, comparetest::Texts(withSlashes));

    CFilePartition empty;
    // An empty path is refused before any line is added, not even a heading.
    EXPECT_FALSE(ListFolderIntoPartition(empty, L"", CDiffStringArray(), 0));
    EXPECT_EQ(0, empty.GetLineCount());
}

TEST(FolderListing, SubfoldersKeepTheFileSystemOrder)
{
    ScratchDir scratch;
    for (const wchar_t* name : {L"zeta", L"Alpha", L"mid", L"beta"})
        MakeFolder(scratch / name);
    std::vector<CString> folders, files;
    // The expected order is read from the file system rather than written down, because it depends
    // on the file system in use.
    ReadFolderEntries(scratch.Path(), folders, files);
    ASSERT_EQ(4u, folders.size());

    CFilePartition partition;
    partition.BuildFromFolder(scratch.Path(), CDiffStringArray());
    ASSERT_EQ(5, partition.GetLineCount());
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(L"  + " + folders[static_cast<size_t>(i)], partition.GetLine(i + 1));
}

TEST(FolderListing, AFileWhoseTimeCannotBeReadIsListedByName)
{
    ScratchDir scratch;
    MakeFile(scratch / L"locked.txt");
    // Share mode 0 makes other attempts to open the file for reading fail while this handle is
    // open, so it has to stay open through the checks below.
    CFileHandle exclusive(::CreateFileW(scratch / L"locked.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(exclusive);
    EXPECT_STREQ(L"locked.txt", FormatFolderListEntry(scratch.Path(), L"locked.txt"));
    // A file that does not exist is treated the same way: the name without a time.
    EXPECT_STREQ(L"gone.txt", FormatFolderListEntry(scratch.Path(), L"gone.txt"));
}

TEST(FolderCompare, EqualTreesGiveOnlySameRows)
{
    ScratchDir scratch;
    for (const wchar_t* side : {L"left", L"right"})
    {
        MakeFolder(scratch / side);
        MakeFolder(scratch / side + L"\\src");
        // Both sides get the same default write time; otherwise one copy would be marked as newer.
        MakeFile(scratch / side + L"\\src\\main.c");
        MakeFile(scratch / side + L"\\readme");
    }
    const std::wstring mainC = L"      " + Dated(L"main.c"), readme = L"    " + Dated(L"readme");
    EXPECT_EQ((Lines{L"+ left|+ right", L"  + src|  + src", mainC + L"|" + mainC, readme + L"|" + readme}),
              CompareTrees(scratch / L"left", scratch / L"right"));
}

TEST(FolderCompare, StatusesSayWhereAnEntryIsAndWhichCopyIsNewer)
{
    ScratchDir scratch;
    const CString left = scratch / L"L", right = scratch / L"R";
    MakeFolder(left);
    MakeFolder(right);
    // Folders: one on both sides named in other letter case, one on each side only.
    MakeFolder(left + L"\\Src");
    // Names are matched without regard to case, so this gives one row in which each side keeps its
    // own spelling.
    MakeFolder(right + L"\\src");
    MakeFolder(left + L"\\old");
    MakeFolder(right + L"\\new");
    MakeFolder(right + L"\\new\\inner");
    MakeFile(right + L"\\new\\inner\\n.txt");
    // Files: newer on the left, newer on the right, equal to the second, names in other case,
    // and one on each side only.
    MakeFile(left + L"\\a.txt", TestTime(10));
    MakeFile(right + L"\\a.txt", TestTime(0));
    MakeFile(left + L"\\b.txt", TestTime(0));
    MakeFile(right + L"\\b.txt", TestTime(3));
    // The two times differ by 8000 ticks, less than a millisecond, within the same second. Neither
    // copy counts as newer.
    MakeFile(left + L"\\c.txt", TestTime(2, 1000));
    MakeFile(right + L"\\c.txt", TestTime(2, 9000));
    MakeFile(left + L"\\Read.me");
    MakeFile(right + L"\\READ.ME");
    MakeFile(left + L"\\left.only");
    MakeFile(right + L"\\right.only");

    const std::wstring in = L"    "; // files sit two spaces deeper than folders
    // The right-only folder follows the folders of the left side, while files from both sides form
    // one run sorted by name. Everything below a one-sided folder gets the marks of that folder. A
    // one-sided file shows the same date on both sides, taken from the copy that exists.
    EXPECT_EQ((Lines{
                  L"+ L|+ R",
                  L"  + old+|  + old-",
                  L"  + Src|  + Src",
                  L"  + new-|  + new+",
                  L"    + inner-|    + inner+",
                  L"        " + Dated(L"n.txt") + L"-|        " + Dated(L"n.txt") + L"+",
                  in + Dated(L"a.txt", 10) + L"*|" + in + Dated(L"a.txt", 0),
                  in + Dated(L"b.txt", 0) + L"|" + in + Dated(L"b.txt", 3) + L"*",
                  in + Dated(L"c.txt", 2) + L"|" + in + Dated(L"c.txt", 2),
                  in + Dated(L"left.only") + L"+|" + in + Dated(L"left.only") + L"-",
                  in + Dated(L"Read.me") + L"|" + in + Dated(L"READ.ME"),
                  in + Dated(L"right.only") + L"-|" + in + Dated(L"right.only") + L"+",
              }),
              CompareTrees(left, right));
}

TEST(FolderCompare, AOneSidedFileWhoseTimeCannotBeReadShowsItsNameAlone)
{
    ScratchDir scratch;
    MakeFolder(scratch / L"L");
    MakeFolder(scratch / L"R");
    MakeFile(scratch / L"L\\locked");
    CFileHandle exclusive(::CreateFileW(scratch / L"L\\locked", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(exclusive);
    // The marks depend on which side has the file, not on its time, so they appear even when the
    // time is left out.
    EXPECT_EQ((Lines{L"+ L|+ R", L"    locked+|    locked-"}), CompareTrees(scratch / L"L", scratch / L"R"));
}

TEST(FolderCompare, AMissingFolderHasNoEntries)
{
    ScratchDir scratch;
    MakeFolder(scratch / L"L");
    MakeFile(scratch / L"L\\f");
    // The comparison still succeeds and writes a heading for the missing folder; the entries of
    // the other side become one-sided rows.
    EXPECT_EQ((Lines{L"+ L|+ nowhere", L"    " + Dated(L"f") + L"+|    " + Dated(L"f") + L"-"}),
              CompareTrees(scratch / L"L", scratch / L"nowhere"));
}
