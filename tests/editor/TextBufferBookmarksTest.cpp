// The bookmarks of a file kept in the registry: the stored value, its limit, its removal,
// and restoring from a value that no longer fits the file or was written by others.
#include "BufferTestSupport.h"
#include "core/ScratchRegKey.h"

#include <gtest/gtest.h>

#include <vector>

using qvtest::CRecordingView;
using qvtest::ScratchRegKey;

namespace
{
// Serves as the buffer's path and as the name of the registry value, which is how the helpers find
// what SaveBookmarks wrote.
const wchar_t kPath[] = L"C:\\work\\notes.txt";

void FillLines(CCrystalTextBuffer& buffer, int count)
{
    // An emptied buffer already has one line, so the loop starts at 1: a count of 6 adds five
    // lines.
    buffer.InitEmpty();
    for (int line = 1; line < count; ++line)
        buffer.AddLine(L"line");
    buffer.SetPath(kPath);
}

// Builds the expected bytes by hand: each pair takes eight bytes, the line index and then its
// flags, lowest byte first. A value of 0x0102 becomes 02 01 00 00.
std::vector<BYTE> Pairs(std::initializer_list<std::pair<DWORD, DWORD>> pairs)
{
    std::vector<BYTE> data;
    for (const auto& pair : pairs)
        for (DWORD value : {pair.first, pair.second})
            for (int i = 0; i < 4; ++i)
                data.push_back(static_cast<BYTE>(value >> (8 * i)));
    return data;
}

// Returns an empty vector for a missing key, a missing value and a value that is not binary, so
// the tests can read "empty" as "nothing stored".
std::vector<BYTE> StoredValue(const ScratchRegKey& key)
{
    CRegKeyEx reg;
    DWORD type = 0;
    ULONG size = 0;
    if (reg.Open(HKEY_CURRENT_USER, key.Path(), KEY_READ) != ERROR_SUCCESS ||
        reg.QueryValue(kPath, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_BINARY)
        return {};
    // The query above passed no buffer and only fetched the size; this second one reads the bytes.
    std::vector<BYTE> data(size);
    reg.QueryValue(kPath, &type, data.data(), &size);
    return data;
}

// A failed ASSERT leaves only this helper, not the calling test, which then goes on without the
// value.
void StoreValue(const ScratchRegKey& key, const std::vector<BYTE>& data)
{
    CRegKeyEx reg;
    ASSERT_EQ(ERROR_SUCCESS, reg.Create(HKEY_CURRENT_USER, key.Path()));
    ASSERT_EQ(ERROR_SUCCESS, reg.SetBinaryValue(kPath, data.data(), static_cast<ULONG>(data.size())));
}
}

TEST(TextBufferBookmarks, StoresBookmarkBitsOfMarkedLinesAndRestoresThem)
{
    ScratchRegKey key;
    CCrystalTextBuffer buffer;
    FillLines(buffer, 6);
    // The edit mark set along with the bookmark must not reach the registry; the stored pair below
    // holds the bookmark bit alone.
    buffer.ChangeLineFlags(1, LineFlagBookmark | LineFlagModified, TRUE);
    buffer.ChangeLineFlags(4, LineFlagNumberedBookmark(3), TRUE);
    buffer.ChangeLineFlags(5, LineFlagModified, TRUE); // an edit mark is no bookmark
    ASSERT_TRUE(buffer.SaveBookmarks(HKEY_CURRENT_USER, key.Path()));
    EXPECT_EQ(Pairs({{1, LineFlagBookmark}, {4, LineFlagNumberedBookmark(3)}}), StoredValue(key));

    CCrystalTextBuffer reopened;
    FillLines(reopened, 6);
    CRecordingView view;
    reopened.RegisterView(&view);
    ASSERT_TRUE(reopened.LoadBookmarks(HKEY_CURRENT_USER, key.Path()));
    EXPECT_EQ(static_cast<DWORD>(LineFlagBookmark), reopened.GetLineFlags(1));
    EXPECT_EQ(LineFlagNumberedBookmark(3), reopened.GetLineFlags(4));
    EXPECT_EQ(0u, reopened.GetLineFlags(5));
    EXPECT_EQ(2u, view.calls.size());
    reopened.UnregisterView(&view);
}

TEST(TextBufferBookmarks, StoresAtMost512Lines)
{
    ScratchRegKey key;
    CCrystalTextBuffer buffer;
    FillLines(buffer, 700);
    for (int line = 0; line < 600; ++line)
        buffer.ChangeLineFlags(line, LineFlagBookmark, TRUE);
    ASSERT_TRUE(buffer.SaveBookmarks(HKEY_CURRENT_USER, key.Path()));
    const std::vector<BYTE> stored = StoredValue(key);
    // 512 pairs of eight bytes.
    ASSERT_EQ(4096u, stored.size());
    // The last pair starts at 511 * 8 = 4088. Its two low bytes, 0xFF and 0x01, join to 511, so
    // the first 512 marked lines are kept and the later ones left out.
    EXPECT_EQ(511, stored[4088] | stored[4089] << 8);

    CCrystalTextBuffer reopened;
    FillLines(reopened, 700);
    ASSERT_TRUE(reopened.LoadBookmarks(HKEY_CURRENT_USER, key.Path()));
    EXPECT_EQ(static_cast<DWORD>(LineFlagBookmark), reopened.GetLineFlags(511));
    EXPECT_EQ(0u, reopened.GetLineFlags(512));
}

TEST(TextBufferBookmarks, RemovingTheLastBookmarkDeletesTheValue)
{
    ScratchRegKey key;
    CCrystalTextBuffer buffer;
    FillLines(buffer, 3);
    buffer.ChangeLineFlags(2, LineFlagBookmark, TRUE);
    ASSERT_TRUE(buffer.SaveBookmarks(HKEY_CURRENT_USER, key.Path()));
    ASSERT_FALSE(StoredValue(key).empty());
    buffer.ChangeLineFlags(2, LineFlagBookmark, FALSE);
    EXPECT_TRUE(buffer.SaveBookmarks(HKEY_CURRENT_USER, key.Path()));
    EXPECT_TRUE(StoredValue(key).empty());
    // Nothing stored and nothing to store is no failure either.
    EXPECT_TRUE(buffer.SaveBookmarks(HKEY_CURRENT_USER, key.Path()));
    // Loading, unlike saving, reports FALSE when there is nothing to read, whether the value or
    // the whole key is missing.
    EXPECT_FALSE(buffer.LoadBookmarks(HKEY_CURRENT_USER, key.Path()));
    EXPECT_FALSE(buffer.LoadBookmarks(HKEY_CURRENT_USER, key / L"missing"));
}

TEST(TextBufferBookmarks, RestoreStopsAtTheFirstLineBeyondTheFile)
{
    struct Case
    {
        const char* name;
        std::vector<BYTE> value;
        std::vector<DWORD> flags; // of the 8 lines after the restore
    };
    const DWORD b = LineFlagBookmark;
    const Case cases[] = {
        {"line 10 of 8 ends it", Pairs({{2, b}, {10, b}, {5, b}}), {0, 0, b, 0, 0, 0, 0, 0}},
        {"a negative index ends it", Pairs({{1, b}, {0xFFFFFFFF, b}, {3, b}}), {0, b, 0, 0, 0, 0, 0, 0}},
        {"only bookmark bits are taken", Pairs({{0, 0xFFFFFFFF}}), {0xFFF, 0, 0, 0, 0, 0, 0, 0}},
        {"a trailing partial pair is ignored", [&] {
             std::vector<BYTE> v = Pairs({{7, b}});
             v.insert(v.end(), {6, 0, 0});
             return v;
         }(), {0, 0, 0, 0, 0, 0, 0, b}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new key for each case keeps one case's value from being read by the next.
        ScratchRegKey key;
        StoreValue(key, c.value);
        CCrystalTextBuffer buffer;
        FillLines(buffer, 8);
        // Stopping early still counts as success, since the pairs before the stop were applied.
        EXPECT_TRUE(buffer.LoadBookmarks(HKEY_CURRENT_USER, key.Path()));
        for (int line = 0; line < 8; ++line)
            EXPECT_EQ(c.flags[static_cast<size_t>(line)], buffer.GetLineFlags(line)) << "line " << line;
    }
}
