// The byte buffer's window, its edits and the mapping of data offsets to file offsets.
#include "HexTestSupport.h"

#include <gtest/gtest.h>

using namespace hextest;

using BinaryBufferFile = BufferOverFileTest;

TEST_F(BinaryBufferFile, GetDataCutsAtTheEndAndGivesNothingAtIt)
{
    Open(10000);
    UINT count = 100;
    EXPECT_NE(nullptr, buffer.GetData(9950, count));
    // Only 50 bytes lie between 9950 and the end at 10000, so the count comes back lowered.
    EXPECT_EQ(50u, count);
    // The count is both input and output, so it has to be set again before each call.
    count = 1;
    EXPECT_EQ(nullptr, buffer.GetData(10000, count));
    EXPECT_EQ(0u, count);
}

TEST_F(BinaryBufferFile, OneByteRequestFillsA4KWindowAThirdBeforeIt)
{
    Open(100000);
    // A third of 4096 is 1365, so a request at 50000 puts the window at 48635. At 1000 there are
    // fewer than 1365 bytes in front, and the start stops at 0. Each offset lies outside the
    // window of the case before it; keep that when adding cases, because the expected starts
    // assume a fresh window.
    struct Case
    {
        UINT offset, windowStart;
    } cases[] = {{50000, 50000 - 1365}, {1366, 1}, {90000, 90000 - 1365}, {1000, 0}};
    for (const Case& c : cases)
    {
        UINT count = 1;
        const BYTE* p = buffer.GetData(c.offset, count);
        ASSERT_NE(nullptr, p) << c.offset;
        EXPECT_EQ(static_cast<BYTE>(original[c.offset]), *p);
        EXPECT_EQ(c.windowStart, buffer.GetWindowStart()) << c.offset;
        EXPECT_EQ(4096u, buffer.GetWindowSize()) << c.offset;
    }
}

TEST_F(BinaryBufferFile, NewBufferReadsZeros)
{
    CBinaryBuffer empty;
    // A length of zero is refused; the smallest new buffer holds one byte or more.
    EXPECT_FALSE(empty.InitEmpty(0));
    ASSERT_TRUE(empty.InitEmpty(16));
    EXPECT_EQ(std::string(16, '\0'), ReadAll(empty));
    EXPECT_FALSE(empty.IsModified());
    // The zeros of a new buffer are its starting state and don't count as inserted.
    EXPECT_EQ(0u, empty.GetEditFlags(0, 0));
}

TEST_F(BinaryBufferFile, InsertAtStartShiftsBytesFarBehindTheWindow)
{
    Open(200000);
    ASSERT_TRUE(buffer.InsertData(0, Bytes("0123456789"), 10));
    EXPECT_EQ(200010u, buffer.GetLength());
    EXPECT_EQ("0123456789" + original.substr(0, 20), ReadRange(buffer, 0, 30));
    // This stretch was not near the window when the insert was made, so it shows whether the shift
    // of 10 reaches data that is loaded later.
    EXPECT_EQ(original.substr(150000, 64), ReadRange(buffer, 150010, 64));
    EXPECT_EQ(150000u, buffer.MapToFileOffset(150010));
    EXPECT_EQ(ByteInserted, buffer.GetByteAttributes(5));
    EXPECT_EQ(0, buffer.GetByteAttributes(10));
}

TEST_F(BinaryBufferFile, OverwriteStartingBeforeTheWindowShowsItsTailAtTheWindowStart)
{
    Open(100000);
    UINT count = 1;
    buffer.GetData(50000, count); // window from 48635
    UINT windowStart = buffer.GetWindowStart();
    std::string bytes(100, 'X');
    // The letters differ from place to place, so a wrong starting point shows. The window begins
    // with bytes[40], which is 'O'; copying from the front of the edit would put 'A' there.
    for (int i = 0; i < 100; ++i)
        bytes[i] = static_cast<char>('A' + i % 26);
    // The edit covers [48595, 48695): 40 bytes in front of the window and 60 inside it.
    ASSERT_TRUE(buffer.OverwriteData(windowStart - 40, Bytes(bytes), 100));
    count = 1;
    buffer.GetData(50000, count); // refill around the same place
    EXPECT_EQ(windowStart, buffer.GetWindowStart());
    EXPECT_EQ(bytes.substr(40), ReadRange(buffer, windowStart, 60));
    EXPECT_EQ(original.substr(windowStart + 60, 10), ReadRange(buffer, windowStart + 60, 10));
    EXPECT_EQ(ByteOverwritten, buffer.GetByteAttributes(windowStart));
}

TEST_F(BinaryBufferFile, EditsAtStartMiddleEndOfTheWindowAndAcrossIt)
{
    Open(60000);
    UINT count = 1;
    buffer.GetData(30000, count);
    // Both borders are taken once, here 28635 and 32731, and the edits below keep using them
    // although inserts and deletes change the length.
    UINT start = buffer.GetWindowStart(), end = start + buffer.GetWindowSize();
    std::string reference = original;
    struct Edit
    {
        char kind;
        UINT offset, count;
    } edits[] = {
        {'o', start, 3},      {'i', start, 5},       {'d', start + 2000, 7}, {'o', end - 2, 10},
        {'i', end - 1, 4},    {'d', end - 3, 6},     {'o', start - 5, 5000}, {'d', start - 100, 6000},
        {'i', start - 1, 20}, {'o', end + 100, 300},
    };
    int step = 0;
    for (const Edit& e : edits)
    {
        // Each step gets a pattern of its own, so bytes left over from an earlier edit can't pass
        // for the new ones.
        std::string bytes = PatternBytes(e.count, 99 + step);
        switch (e.kind)
        {
        case 'o':
            ASSERT_TRUE(buffer.OverwriteData(e.offset, Bytes(bytes), e.count));
            reference.replace(e.offset, e.count, bytes);
            break;
        case 'i':
            ASSERT_TRUE(buffer.InsertData(e.offset, Bytes(bytes), e.count));
            reference.insert(e.offset, bytes);
            break;
        case 'd':
            ASSERT_TRUE(buffer.DeleteData(e.offset, e.count));
            reference.erase(e.offset, e.count);
            break;
        }
        ++step;
        ASSERT_EQ(reference.size(), buffer.GetLength()) << "edit " << step;
        // Comparing everything after each edit names the first one that goes wrong, instead of a
        // later one that merely inherits the damage.
        ASSERT_TRUE(SameBytes(reference, ReadAll(buffer))) << "edit " << step;
    }
}

TEST_F(BinaryBufferFile, DeleteLongerThanTheWindowLowersTheLengthByTheWholeRange)
{
    Open(100000);
    UINT count = 1;
    buffer.GetData(20000, count);
    // The range [10000, 60000) is far longer than the 4096 bytes of the window and encloses it.
    // The length has to fall by all 50000 bytes, not just by the part that was loaded.
    ASSERT_TRUE(buffer.DeleteData(10000, 50000));
    EXPECT_EQ(50000u, buffer.GetLength());
    EXPECT_EQ(original.substr(60000, 100), ReadRange(buffer, 10000, 100));
    EXPECT_EQ(60000u, buffer.MapToFileOffset(10000));
    // No deleted byte is left to carry the flag, so the delete is reported for the place where the
    // two sides now meet.
    EXPECT_EQ(CBinaryBuffer::UndoDelete, buffer.GetEditFlags(10000, 10) & CBinaryBuffer::UndoDelete);
    EXPECT_EQ(0u, buffer.GetEditFlags(0, 100));

    ASSERT_TRUE(buffer.DeleteData(49000, 1000)); // the file's tail
    // After this delete the data ends at 49000 and nothing follows the cut. The range runs past
    // the end on purpose, and the delete still has to be reported.
    EXPECT_EQ(CBinaryBuffer::UndoDelete, buffer.GetEditFlags(48990, 0x1000) & CBinaryBuffer::UndoDelete);
}

TEST_F(BinaryBufferFile, MapToFileOffsetFollowsInsertsAndDeletes)
{
    Open(10000);
    ASSERT_TRUE(buffer.InsertData(100, nullptr, 50)); // data [100,150) new
    ASSERT_TRUE(buffer.DeleteData(1000, 200));        // file [950,1150) gone
    // An inserted byte maps to the file offset it was put in front of, so both 120 and 150 give
    // 100. Behind the insert 50 is taken off: 999 gives 949. Behind the delete 200 is added again:
    // 1000 gives 1150. The last byte, 9849, maps to the file's last, 9999.
    struct Case
    {
        UINT data;
        ULONGLONG file;
    } cases[] = {{0, 0}, {99, 99}, {120, 100}, {150, 100}, {999, 949}, {1000, 1150}, {9849, 9999}};
    for (const Case& c : cases)
        EXPECT_EQ(c.file, buffer.MapToFileOffset(c.data)) << c.data;
    // Inserted zeros show no edit colour but still count as an insert.
    EXPECT_EQ(0, buffer.GetByteAttributes(120));
    EXPECT_EQ(std::string(50, '\0'), ReadRange(buffer, 100, 50));
    EXPECT_EQ(CBinaryBuffer::UndoInsert, buffer.GetEditFlags(100, 50) & CBinaryBuffer::UndoInsert);
}

TEST_F(BinaryBufferFile, ReadOnlyBufferRefusesEveryEdit)
{
    Open(1000);
    buffer.SetReadOnly(TRUE);
    EXPECT_FALSE(buffer.InsertData(0, Bytes("x"), 1));
    EXPECT_FALSE(buffer.DeleteData(0, 1));
    EXPECT_FALSE(buffer.OverwriteData(0, Bytes("x"), 1));
    EXPECT_TRUE(SameBytes(original, ReadAll(buffer)));
    // A refused edit leaves neither a modified state nor an undo step behind.
    EXPECT_FALSE(buffer.IsModified());
    EXPECT_FALSE(buffer.CanUndo());
}

TEST_F(BinaryBufferFile, EditsTellTheViewsAndTheirDocuments)
{
    Open(1000);
    CRecordingView view;
    // The buffer is given the address of a local that dies before the fixture's buffer does, so
    // the view has to be unregistered before the test ends.
    buffer.RegisterView(&view);
    ASSERT_TRUE(buffer.OverwriteData(10, Bytes("ab"), 2));
    ASSERT_FALSE(view.changes.empty());
    EXPECT_EQ(std::make_pair(10u, 2u), view.changes.back());
    EXPECT_TRUE(view.documentModified);
    buffer.UnregisterView(&view);
    // The pointer is set by hand after the first call, so the check below can tell whether the
    // second call wrote to the view.
    view.attached = &buffer;
    buffer.UnregisterView(&view); // not registered any more: untouched
    EXPECT_EQ(&buffer, view.attached);
}

TEST_F(BinaryBufferFile, InsertThatWouldReach4GBIsRefused)
{
    CBinaryBuffer big;
    ASSERT_TRUE(big.InitEmpty(0xFFFFFFF0u));
    // 0xFFFFFFF0 plus 0x10 is 0x100000000, which no longer fits in 32 bits. One byte less gives
    // 0xFFFFFFFF, the largest length. That sum also shows that the refused insert added nothing.
    EXPECT_FALSE(big.InsertData(0, nullptr, 0x10));
    EXPECT_TRUE(big.InsertData(0, nullptr, 0x0F));
    EXPECT_EQ(0xFFFFFFFFu, big.GetLength());
}
