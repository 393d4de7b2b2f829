// The file list's rows from a listing: folders never, names the filter refuses not, the rest
// sorted by the chosen column the way the file browser sorts (ties by name).
#include "ftp/FtpListRows.h"

#include <gtest/gtest.h>

namespace
{
// The time goes into the low half only; small numbers are enough to give the entries an order.
SFtpEntry Entry(const wchar_t* name, ULONGLONG size, DWORD time, bool folder = false)
{
    SFtpEntry e;
    e.name = name;
    e.size = size;
    e.folder = folder;
    e.modified.dwLowDateTime = time;
    return e;
}

// Reduces the rows to their names in the order given, so one comparison checks both filter and
// sorting.
std::vector<CString> Names(const std::vector<SFileRow>& rows)
{
    std::vector<CString> names;
    for (const SFileRow& row : rows)
        names.push_back(row.name);
    return names;
}
} // namespace

TEST(FtpListRows, FilesThatPassTheFilterSortedByTheColumn)
{
    // The folder "sub" has the latest time and would stand out in the date order if it were let
    // through.
    const std::vector<SFtpEntry> entries = {Entry(L"b.txt", 2000, 3), Entry(L"sub", 0, 9, true),
                                            Entry(L"A.cpp", 5ull << 30, 1), Entry(L"c.txt", 999, 2),
                                            Entry(L"d.txt", 2000, 1)};
    using Names_ = std::vector<CString>;
    EXPECT_EQ((Names_{L"A.cpp", L"b.txt", L"c.txt", L"d.txt"}), Names(MakeFtpFileRows(entries, L"", FileColumn::Name, true)));
    EXPECT_EQ((Names_{L"d.txt", L"c.txt", L"b.txt", L"A.cpp"}), Names(MakeFtpFileRows(entries, L"*.*", FileColumn::Name, false)));
    // b.txt and d.txt are both 2000 bytes, so their names decide.
    EXPECT_EQ((Names_{L"c.txt", L"b.txt", L"d.txt", L"A.cpp"}), Names(MakeFtpFileRows(entries, L"", FileColumn::Size, true)));
    // A.cpp and d.txt share time 1 and again fall back to the name.
    EXPECT_EQ((Names_{L"A.cpp", L"d.txt", L"c.txt", L"b.txt"}), Names(MakeFtpFileRows(entries, L"", FileColumn::Modified, true)));
    // The blank after the semicolon must not become part of the second pattern.
    EXPECT_EQ((Names_{L"b.txt", L"c.txt"}), Names(MakeFtpFileRows(entries, L"b*; c*", FileColumn::Name, true)));
    EXPECT_EQ((Names_{L"A.cpp"}), Names(MakeFtpFileRows(entries, L"*.cpp", FileColumn::Type, true)));
    // Cut to 32 bits, 5 GB would read as 1 GB and still sort last, so the value itself is checked.
    EXPECT_EQ(5ull << 30, MakeFtpFileRows(entries, L"*.cpp", FileColumn::Name, true)[0].size);
}
