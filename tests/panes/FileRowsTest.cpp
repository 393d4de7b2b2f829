// The file list's rows: filter and hidden files, a refill of the same folder that keeps rows
// in place and appends new files unsorted, an outside rename that swaps the row, another
// folder that starts afresh, and the sort orders.
#include "TestSupport.h"

#include "framework/base/Handle.h"
#include "panes/FileRows.h"

#include <gtest/gtest.h>

namespace
{
// Keeps the row order, so comparing the result checks the sorting as well as the content.
std::vector<CString> Names(const CFileRows& rows)
{
    std::vector<CString> names;
    for (const SFileRow& row : rows.Rows())
        names.push_back(row.name);
    return names;
}

// Gives a file a fixed write time, so sorting by date does not depend on how fast the test creates
// its files. FILETIME counts 100 ns steps, so one minute is 600,000,000 of them.
void SetTime(const CString& path, int minutes)
{
    // FILE_WRITE_ATTRIBUTES is all the access SetFileTime needs.
    CFileHandle file(::CreateFileW(path, FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ULARGE_INTEGER value;
    value.QuadPart = 133'000'000'000'000'000ull + static_cast<ULONGLONG>(minutes) * 600'000'000ull;
    FILETIME time{value.LowPart, value.HighPart};
    ASSERT_TRUE(::SetFileTime(file.Get(), nullptr, nullptr, &time));
}
}

TEST(FileRows, FilterAndHiddenFilesChooseTheRows)
{
    qvtest::ScratchDir dir;
    for (const wchar_t* name : {L"a.txt", L"b.c", L"c.h", L"d.sql", L"e.txt"})
        ASSERT_TRUE(qvtest::WriteBytes(dir / name, "x"));
    // Matches *.txt by name but appears in no expected list: folders are not rows, whatever the
    // filter.
    ASSERT_TRUE(::CreateDirectoryW(dir / L"folder.txt", nullptr));
    ASSERT_TRUE(::SetFileAttributesW(dir / L"e.txt", FILE_ATTRIBUTE_HIDDEN));

    CFileRows rows;
    // The pattern pair "*.c; *.H" covers two rules at once: the blank after the semicolon is
    // ignored, and so is case, since it must find c.h.
    const struct
    {
        const wchar_t* filter;
        BOOL hidden;
        std::vector<CString> names;
    } cases[] = {
        {L"", FALSE, {L"a.txt", L"b.c", L"c.h", L"d.sql"}},
        {L"*.*", FALSE, {L"a.txt", L"b.c", L"c.h", L"d.sql"}},
        {L"*.txt", FALSE, {L"a.txt"}},
        {L"*.txt", TRUE, {L"a.txt", L"e.txt"}},
        {L"*.c; *.H", FALSE, {L"b.c", L"c.h"}},
        {L"*.none", TRUE, {}},
    };
    for (const auto& c : cases)
    {
        // Without this, the next Refill would be a repeat for the same folder, which keeps
        // existing rows in place instead of starting afresh.
        rows.Clear();
        rows.SetFilter(c.filter);
        rows.SetShowHidden(c.hidden);
        rows.Refill(dir.Path());
        // Sorted so that the comparison does not depend on the order in which the file system
        // lists the files.
        rows.Sort(FileColumn::Name, true);
        EXPECT_EQ(c.names, Names(rows)) << c.filter << c.hidden;
    }
}

TEST(FileRows, RefillOfTheSameFolderKeepsRowsInPlaceAndAppendsNewFiles)
{
    qvtest::ScratchDir dir;
    for (const wchar_t* name : {L"b.txt", L"c.txt", L"d.txt"})
        ASSERT_TRUE(qvtest::WriteBytes(dir / name, "x"));
    CFileRows rows;
    SRowChanges changes = rows.Refill(dir.Path());
    EXPECT_TRUE(changes.refilled);
    EXPECT_EQ(3u, changes.appended);
    // Descending order makes a later re-sort visible: z.txt would then move to the top instead of
    // staying behind b.txt.
    rows.Sort(FileColumn::Name, false);
    EXPECT_EQ((std::vector<CString>{L"d.txt", L"c.txt", L"b.txt"}), Names(rows));

    // A new file goes to the end, unsorted; a changed size is taken; an outside rename drops
    // the old row and appends the new name.
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"a.txt", "x"));
    // Grows d.txt from one byte to six, the size expected in row 0 below.
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"d.txt", "longer"));
    ASSERT_TRUE(::MoveFileW(dir / L"c.txt", dir / L"z.txt"));
    changes = rows.Refill(dir.Path());
    EXPECT_FALSE(changes.refilled);
    EXPECT_EQ((std::vector<CString>{L"c.txt"}), changes.removed);
    // The two are a.txt and the renamed z.txt: three rows, less c.txt, plus two make four.
    EXPECT_EQ(2u, changes.appended);
    const std::vector<CString> names = Names(rows);
    // Stops the test here on a wrong count, because the next checks index into the list.
    ASSERT_EQ(4u, names.size());
    EXPECT_EQ(L"d.txt", names[0]);
    EXPECT_EQ(L"b.txt", names[1]);
    EXPECT_EQ(6u, rows.Rows()[0].size);
    // Find ignores case and answers the row's index, or -1 for a name that is not listed.
    EXPECT_EQ(1, rows.Find(L"B.TXT"));
    EXPECT_EQ(-1, rows.Find(L"c.txt"));
    // The order of the two new rows among themselves is left open; they only have to come after
    // the two kept ones.
    EXPECT_GE(rows.Find(L"z.txt"), 2);
    EXPECT_GE(rows.Find(L"a.txt"), 2);

    // Nothing changed: nothing moves.
    changes = rows.Refill(dir.Path());
    EXPECT_TRUE(changes.removed.empty());
    EXPECT_EQ(0u, changes.appended);
    EXPECT_EQ(names, Names(rows));

    // Another folder starts afresh; a folder that cannot be read gives no rows.
    qvtest::ScratchDir other;
    ASSERT_TRUE(qvtest::WriteBytes(other / L"only.txt", ""));
    changes = rows.Refill(other.Path());
    EXPECT_TRUE(changes.refilled);
    EXPECT_EQ((std::vector<CString>{L"only.txt"}), Names(rows));
    // The rows of the folder shown before must go too, not linger when the new one fails to open.
    rows.Refill(other / L"missing");
    EXPECT_TRUE(rows.Rows().empty());
}

// Sizes of 5, 1 and 3 bytes and times of 1, 3 and 2 minutes give Name, Size and Modified three
// different ascending orders, so sorting by the wrong one of these columns shows up.
TEST(FileRows, SortsByEveryColumnBothWays)
{
    qvtest::ScratchDir dir;
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"b.txt", "12345"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"A.c", "1"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"c.h", "123"));
    // Times are set once all the files are written, because writing would update them again.
    SetTime(dir / L"b.txt", 1);
    SetTime(dir / L"A.c", 3);
    SetTime(dir / L"c.h", 2);
    CFileRows rows;
    rows.Refill(dir.Path());
    const struct
    {
        FileColumn column;
        bool ascending;
        std::vector<CString> names;
    } cases[] = {
        {FileColumn::Name, true, {L"A.c", L"b.txt", L"c.h"}},
        {FileColumn::Name, false, {L"c.h", L"b.txt", L"A.c"}},
        {FileColumn::Size, true, {L"A.c", L"c.h", L"b.txt"}},
        {FileColumn::Size, false, {L"b.txt", L"c.h", L"A.c"}},
        {FileColumn::Type, true, {L"A.c", L"c.h", L"b.txt"}},
        {FileColumn::Modified, true, {L"b.txt", L"c.h", L"A.c"}},
        {FileColumn::Modified, false, {L"A.c", L"c.h", L"b.txt"}},
    };
    for (const auto& c : cases)
    {
        // The rows are not refilled between cases, so each sort starts from the order the previous
        // one left.
        rows.Sort(c.column, c.ascending);
        EXPECT_EQ(c.names, Names(rows)) << static_cast<int>(c.column) << c.ascending;
        // Find has to follow the new order: after sorting by size, descending, b.txt must be found
        // at 0.
        EXPECT_EQ(0, rows.Find(c.names.front()));
    }
}
