// Bookmarks (and their registry value), find marks and edit marks of the byte buffer.
#include "HexTestSupport.h"
#include "core/RegKeyEx.h"

#include <gtest/gtest.h>

using namespace hextest;

namespace
{
// A scratch settings key under HKEY_CURRENT_USER, removed afterwards.
class ScratchRegKey
{
public:
    // The process id gives each test process its own key, so two runs at the same time don't
    // overwrite each other's bookmarks.
    ScratchRegKey() { m_path.Format(L"Software\\Brasmoor\\QuilvernTest-%lu\\Bookmarks", ::GetCurrentProcessId()); }
    ~ScratchRegKey()
    {
        // The parent is deleted instead of m_path, so the Bookmarks subkey and the per-process key
        // above it go together. The format has to match the one in the constructor, or the key
        // stays in the registry.
        CString parent;
        parent.Format(L"Software\\Brasmoor\\QuilvernTest-%lu", ::GetCurrentProcessId());
        ::RegDeleteTreeW(HKEY_CURRENT_USER, parent);
    }
    const CString& Path() const { return m_path; }

private:
    CString m_path;
};

class BinaryBufferMarks : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(buffer.InitEmpty(1000)); }
    CBinaryBuffer buffer;
};
}

TEST_F(BinaryBufferMarks, NextAndPreviousBookmarkWrapAround)
{
    // Without bookmarks there is nothing to wrap to, so the search gives kNone.
    EXPECT_EQ(CBinaryBuffer::kNone, buffer.GetNextBookmark(0));
    buffer.ToggleBookmark(10);
    buffer.ToggleBookmark(40);
    // The search starts behind the given offset: from 10 it finds 40, not the bookmark at 10
    // itself. From 40 nothing follows, so it wraps round to 10.
    EXPECT_EQ(40u, buffer.GetNextBookmark(10));
    EXPECT_EQ(10u, buffer.GetNextBookmark(40));
    EXPECT_EQ(10u, buffer.GetNextBookmark(5));
    EXPECT_EQ(40u, buffer.GetPrevBookmark(10));
    EXPECT_EQ(10u, buffer.GetPrevBookmark(40));
    EXPECT_EQ(40u, buffer.GetPrevBookmark(999));
    buffer.ToggleBookmark(10);
    EXPECT_EQ(1, buffer.GetBookmarkCount());
}

TEST_F(BinaryBufferMarks, BookmarkShowsInTheWindowAttributes)
{
    buffer.ToggleBookmark(30);
    EXPECT_EQ(ByteBookmarked, buffer.GetByteAttributes(30));
    buffer.ToggleBookmark(30);
    EXPECT_EQ(0, buffer.GetByteAttributes(30));
    // Clearing has to take the bookmark out of the byte attributes too, not just out of the count.
    buffer.ToggleBookmark(31);
    buffer.ClearBookmarks();
    EXPECT_EQ(0, buffer.GetByteAttributes(31));
    EXPECT_EQ(0, buffer.GetBookmarkCount());
}

TEST_F(BinaryBufferMarks, BookmarksMoveOnceWithInsertsAndDeletes)
{
    // Offset 5 lies before both edits and checks that bookmarks in front of an edit stay put.
    for (UINT offset : {5u, 100u, 200u, 300u})
        buffer.ToggleBookmark(offset);
    ASSERT_TRUE(buffer.InsertData(50, nullptr, 20)); // 100 -> 120, 200 -> 220, 300 -> 320
    ASSERT_TRUE(buffer.DeleteData(210, 30));         // 220 goes, 320 -> 290
    std::vector<UINT> marks;
    // The search wraps around, so kNone can't end this walk once a bookmark exists. It gives 5,
    // 120, 290 and then 5 again, where the break stops it. The limit of four ends the loop if the
    // search never returns to the first mark, and leaves room for a surviving 220 to show up in
    // the comparison.
    for (UINT at = buffer.GetNextBookmark(0); marks.size() < 4 && at != CBinaryBuffer::kNone;
         at = buffer.GetNextBookmark(at))
    {
        if (!marks.empty() && at == marks.front())
            break;
        marks.push_back(at);
    }
    EXPECT_EQ((std::vector<UINT>{5, 120, 290}), marks);
    buffer.Undo(); // undo leaves the bookmarks where they are
    // Had undoing the delete moved the bookmark, it would be back at 320.
    EXPECT_TRUE(buffer.IsBookmark(290));
}

TEST_F(BinaryBufferMarks, BookmarksRoundTripThroughTheRegistry)
{
    ScratchRegKey key;
    const wchar_t* file = L"C:\\data\\file.bin";
    buffer.ToggleBookmark(7);
    // The offset needs more than 16 bits, so a narrower registry entry would lose part of it. It
    // also lies past this buffer's 1000 bytes, which is why the reading buffer below is made
    // 100000 long.
    buffer.ToggleBookmark(70000);
    ASSERT_TRUE(buffer.SaveBookmarks(HKEY_CURRENT_USER, key.Path(), file));

    CBinaryBuffer other;
    ASSERT_TRUE(other.InitEmpty(100000));
    ASSERT_TRUE(other.LoadBookmarks(HKEY_CURRENT_USER, key.Path(), file));
    EXPECT_EQ(2, other.GetBookmarkCount());
    EXPECT_TRUE(other.IsBookmark(7));
    EXPECT_TRUE(other.IsBookmark(70000));

    buffer.ClearBookmarks(); // no bookmarks: the value goes
    ASSERT_TRUE(buffer.SaveBookmarks(HKEY_CURRENT_USER, key.Path(), file));
    // The other buffer still holds 7 and 70000 from the first load. A load that finds no value has
    // to fail and also drop those, or bookmarks of an earlier load would linger.
    EXPECT_FALSE(other.LoadBookmarks(HKEY_CURRENT_USER, key.Path(), file));
    EXPECT_EQ(0, other.GetBookmarkCount());
}

TEST_F(BinaryBufferMarks, OffsetListedTwiceInTheRegistryCancelsOut)
{
    ScratchRegKey key;
    const UINT offsets[] = {12, 34, 12, 56}; // little-endian 32-bit entries, plus a stray byte
    // Four entries of four bytes make 16 bytes. The extra 0xFF makes 17, and the odd byte at the
    // end must not become a fifth bookmark.
    std::vector<BYTE> value(reinterpret_cast<const BYTE*>(offsets), reinterpret_cast<const BYTE*>(offsets) + 16);
    value.push_back(0xFF);
    CRegKeyEx writer;
    ASSERT_EQ(ERROR_SUCCESS, writer.Create(HKEY_CURRENT_USER, key.Path()));
    // The value carries the same name that is passed to LoadBookmarks as the file.
    ASSERT_EQ(ERROR_SUCCESS, writer.SetBinaryValue(L"f", value.data(), static_cast<ULONG>(value.size())));

    ASSERT_TRUE(buffer.LoadBookmarks(HKEY_CURRENT_USER, key.Path(), L"f"));
    // Loading acts like toggling each entry in turn: 12 goes on, 34 goes on, 12 goes off, 56 goes
    // on, which leaves two.
    EXPECT_FALSE(buffer.IsBookmark(12));
    EXPECT_TRUE(buffer.IsBookmark(34));
    EXPECT_TRUE(buffer.IsBookmark(56));
    EXPECT_EQ(2, buffer.GetBookmarkCount());
}

TEST_F(BinaryBufferMarks, FindMarksStaySortedAndAreFoundByContainedOffset)
{
    // The marks are added out of order, and two of them start at 50, so both the sorting and the
    // handling of equal offsets are put to the test.
    buffer.AddFindMark(50, 5);
    buffer.AddFindMark(10, 3);
    buffer.AddFindMark(50, 2);
    const auto& marks = buffer.GetFindMarks();
    ASSERT_EQ(3u, marks.size());
    EXPECT_EQ(10u, marks[0].offset);
    EXPECT_EQ(5, marks[1].length); // equal offsets keep their insertion order
    EXPECT_EQ(2, marks[2].length);
    ASSERT_NE(nullptr, buffer.FindFindMark(12));
    // The mark covers [10,13): 12 is its last byte, and 13 is already outside.
    EXPECT_EQ(10u, buffer.FindFindMark(12)->offset);
    EXPECT_EQ(nullptr, buffer.FindFindMark(13));
    // Both marks at 50 start before 53, but the shorter one covers only [50,52). The lookup has to
    // settle on the longer one, [50,55).
    EXPECT_EQ(5, buffer.FindFindMark(53)->length);
    buffer.ClearFindMarks();
    EXPECT_TRUE(buffer.GetFindMarks().empty());
}

TEST_F(BinaryBufferMarks, FindMarksMoveWithEditsAndGoWhenTouched)
{
    // A mark survives when the edit only touches its border. Inserting 3 at 20 pushes the mark
    // there to 23, and inserting at 24 leaves [20,24) alone. Inserting at 22 splits that mark, so
    // it is dropped. Deleting [18,21) takes its first byte, so it goes as well, and 30 becomes 27.
    struct Case
    {
        const char* name;
        char kind;
        UINT offset, count;
        std::vector<UINT> expected; // offsets of the marks [10,14), [20,24), [30,34) afterwards
    } cases[] = {
        {"insert before all", 'i', 5, 3, {13, 23, 33}},
        {"insert at a mark start", 'i', 20, 3, {10, 23, 33}},
        {"insert splitting a mark", 'i', 22, 3, {10, 33}},
        {"insert at a mark end", 'i', 24, 3, {10, 20, 33}},
        {"delete before all", 'd', 0, 5, {5, 15, 25}},
        {"delete overlapping a mark", 'd', 18, 3, {10, 27}},
        {"delete between marks", 'd', 25, 5, {10, 20, 25}},
        {"delete ending at a mark", 'd', 14, 6, {10, 14, 24}},
    };
    for (const Case& c : cases)
    {
        CBinaryBuffer b;
        ASSERT_TRUE(b.InitEmpty(100));
        for (UINT offset : {10u, 20u, 30u})
            b.AddFindMark(offset, 4);
        if (c.kind == 'i')
            ASSERT_TRUE(b.InsertData(c.offset, nullptr, c.count));
        else
            ASSERT_TRUE(b.DeleteData(c.offset, c.count));
        std::vector<UINT> offsets;
        for (const auto& mark : b.GetFindMarks())
            offsets.push_back(mark.offset);
        EXPECT_EQ(c.expected, offsets) << c.name;
        b.Undo(); // replays never move find marks
        // A mark that the edit dropped doesn't come back with the undo: after the splitting insert
        // there are still two.
        EXPECT_EQ(c.expected.size(), b.GetFindMarks().size()) << c.name;
    }
}

TEST_F(BinaryBufferMarks, EditMarksWalkRunsOfEditedBytes)
{
    EXPECT_EQ(CBinaryBuffer::kNone, buffer.GetNextEditMark(0));
    ASSERT_TRUE(buffer.OverwriteData(0, Bytes("ab"), 2));
    ASSERT_TRUE(buffer.InsertData(100, Bytes("xyz"), 3));
    ASSERT_TRUE(buffer.OverwriteData(103, Bytes("q"), 1)); // joins the run [100, 104)
    ASSERT_TRUE(buffer.OverwriteData(500, Bytes("r"), 1));
    // The edited runs are [0,2), [100,104) and [500,501). Both searches give the start of another
    // run, skip the one they begin in, and don't wrap. A run ending right at the given offset
    // still counts as the current one, so going back from 104 gives 0, while from 105 it gives
    // 100.
    struct Case
    {
        UINT from, next, prev;
    } cases[] = {
        {0, 100, CBinaryBuffer::kNone}, {1, 100, CBinaryBuffer::kNone}, {50, 100, 0},
        {101, 500, 0}, {104, 500, 0}, {105, 500, 100}, {500, CBinaryBuffer::kNone, 100}, {900, CBinaryBuffer::kNone, 500},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.next, buffer.GetNextEditMark(c.from)) << c.from;
        EXPECT_EQ(c.prev, buffer.GetPrevEditMark(c.from)) << c.from;
    }
}
