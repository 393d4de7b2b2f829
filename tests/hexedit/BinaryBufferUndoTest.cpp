// Undo groups, undo and redo, the undo limit and the saved position of the byte buffer.
#include "HexTestSupport.h"

#include <gtest/gtest.h>

using namespace hextest;

namespace
{
class BinaryBufferUndo : public BufferOverFileTest
{
protected:
    void SetUp() override { Open(20000); }
    // Counts undo steps. GetCount on the same log counts single records, so a group of five edits
    // is one here and five there.
    int GroupCount() const { return buffer.GetUndoLog().GetGroupCount(); }
};
}

TEST_F(BinaryBufferUndo, TypedBytesAreGroupsOfOneAndAPasteIsOneGroup)
{
    // No group is open, so each overwrite becomes a step of its own.
    for (UINT i = 0; i < 3; ++i)
        ASSERT_TRUE(buffer.OverwriteData(100 + i, Bytes("k"), 1));
    EXPECT_EQ(3, GroupCount());

    std::string paste = PatternBytes(300, 5);
    // The delete and the insert between opening and closing share one step. Without the group, one
    // undo would take back the insert alone and leave the ten bytes missing.
    buffer.OpenUndoGroup(FALSE);
    ASSERT_TRUE(buffer.DeleteData(500, 10));
    ASSERT_TRUE(buffer.InsertData(500, Bytes(paste), 300));
    buffer.CloseUndoGroup(FALSE);
    EXPECT_EQ(4, GroupCount());

    buffer.Undo(); // the whole replacement at once
    std::string expected = original;
    expected.replace(100, 3, "kkk");
    EXPECT_TRUE(SameBytes(expected, ReadAll(buffer)));
    buffer.Redo();
    expected.replace(500, 10, paste);
    EXPECT_TRUE(SameBytes(expected, ReadAll(buffer)));
}

TEST_F(BinaryBufferUndo, MergedGroupContinuesThePreviousOne)
{
    ASSERT_TRUE(buffer.OverwriteData(0, Bytes("a"), 1));
    buffer.OpenUndoGroup(TRUE);
    ASSERT_TRUE(buffer.OverwriteData(1, Bytes("b"), 1));
    buffer.CloseUndoGroup(TRUE);
    // The merge ends with the closed group: "a" and "b" form one step, and "c" starts the second.
    ASSERT_TRUE(buffer.OverwriteData(2, Bytes("c"), 1));
    EXPECT_EQ(2, GroupCount());
    buffer.Undo();
    buffer.Undo();
    EXPECT_TRUE(SameBytes(original, ReadAll(buffer)));
    EXPECT_FALSE(buffer.CanUndo());
}

TEST_F(BinaryBufferUndo, UndoAndRedoWalkBackToTheSavedPosition)
{
    ASSERT_TRUE(buffer.InsertData(10, Bytes("abc"), 3));
    ASSERT_TRUE(buffer.SaveToFile(path, SaveFlags::Quiet));
    EXPECT_FALSE(buffer.IsModified());
    ASSERT_TRUE(buffer.DeleteData(0, 5));
    // After the delete the inserted "abc" sits at 5 to 7, so this overwrites the "c" and the file
    // byte behind it. Undo has to bring back both kinds.
    ASSERT_TRUE(buffer.OverwriteData(7, Bytes("zz"), 2));
    EXPECT_TRUE(buffer.IsModified());

    buffer.Undo();
    buffer.Undo();
    // There are still steps to redo here; what counts is that the buffer stands at the position of
    // the save.
    EXPECT_FALSE(buffer.IsModified());
    std::string saved = original;
    saved.insert(10, "abc");
    EXPECT_TRUE(SameBytes(saved, ReadAll(buffer)));

    buffer.Undo(); // behind the save: the data goes back, the buffer is modified again
    EXPECT_TRUE(buffer.IsModified());
    EXPECT_TRUE(SameBytes(original, ReadAll(buffer)));
    buffer.Redo();
    EXPECT_FALSE(buffer.IsModified());
    EXPECT_TRUE(SameBytes(saved, ReadAll(buffer)));
}

TEST_F(BinaryBufferUndo, UndoAcrossASaveKeepsShownAndSavedDataAlike)
{
    ASSERT_TRUE(buffer.OverwriteData(5000, Bytes("XY"), 2));
    ASSERT_TRUE(buffer.DeleteData(100, 50));
    // The file is now 50 bytes shorter than the original, with "XY" at 4950. The undos below
    // therefore have to rebuild the old data over a file that no longer holds it.
    ASSERT_TRUE(buffer.SaveToFile(path, SaveFlags::Quiet));
    buffer.Undo();
    buffer.Undo();
    EXPECT_TRUE(SameBytes(original, ReadAll(buffer)));
    // The data equals the original again, but the file does not, so edits must be reported. A
    // count of 0 is no empty range here: the differences lie at 100 and 5000, not at offset 0.
    EXPECT_NE(0u, buffer.GetEditFlags(0, 0) & ByteEdited);
    ASSERT_TRUE(buffer.SaveToFile(path, SaveFlags::Quiet));
    EXPECT_TRUE(SameBytes(original, qvtest::ReadBytes(path)));
    // The save rewrote the file the buffer reads from, so the shown data is checked again as well
    // as the file.
    EXPECT_TRUE(SameBytes(original, ReadAll(buffer)));
}

TEST_F(BinaryBufferUndo, NewEditDiscardsTheRedoTail)
{
    ASSERT_TRUE(buffer.OverwriteData(0, Bytes("a"), 1));
    ASSERT_TRUE(buffer.OverwriteData(1, Bytes("b"), 1));
    buffer.Undo();
    EXPECT_TRUE(buffer.CanRedo());
    ASSERT_TRUE(buffer.OverwriteData(2, Bytes("c"), 1));
    EXPECT_FALSE(buffer.CanRedo());
    // The records left are "a" and "c"; "b" was dropped when "c" was added.
    EXPECT_EQ(2, buffer.GetUndoLog().GetCount());
}

TEST_F(BinaryBufferUndo, NewEditAfterUndoingPastTheSaveStaysModified)
{
    ASSERT_TRUE(buffer.OverwriteData(0, Bytes("a"), 1));
    ASSERT_TRUE(buffer.SaveToFile(path, SaveFlags::Quiet));
    buffer.Undo();
    ASSERT_TRUE(buffer.OverwriteData(1, Bytes("b"), 1)); // same undo position as the save
    // Saved at position 1, undone to 0, edited to 1 again: the numbers match but the contents
    // differ. Comparing positions is not enough once the redo tail with the saved state has been
    // discarded.
    EXPECT_TRUE(buffer.IsModified());
    buffer.Undo();
    EXPECT_TRUE(buffer.IsModified()); // the file holds "a" at 0, the data does not
}

TEST_F(BinaryBufferUndo, FullHistoryDropsTheOldestGroupButKeepsItsEdit)
{
    // The limit counts steps: a group of 5 records and 1023 single steps fill it.
    buffer.OpenUndoGroup(FALSE);
    // The five offsets are apart from those of the single steps, which start at 100, so what
    // remains of this group can be seen at the end.
    for (UINT i = 0; i < 5; ++i)
        ASSERT_TRUE(buffer.OverwriteData(i, Bytes("G"), 1));
    buffer.CloseUndoGroup(TRUE);
    for (UINT i = 0; i < 1023; ++i)
        ASSERT_TRUE(buffer.OverwriteData(100 + i, Bytes("s"), 1));
    ASSERT_EQ(1024, GroupCount());
    ASSERT_EQ(1028, buffer.GetUndoLog().GetCount());

    // This is step 1025, so the oldest group goes with all five of its records: 1028 + 1 - 5 =
    // 1024.
    ASSERT_TRUE(buffer.InsertData(0, Bytes("N"), 1));
    EXPECT_EQ(1024, GroupCount());
    EXPECT_EQ(1024, buffer.GetUndoLog().GetCount());
    EXPECT_EQ(1024, buffer.GetUndoPosition());
    EXPECT_EQ(-1, buffer.GetSavedPosition()); // the loaded state cannot be reached any more

    // The undos stop at the oldest step still held, which is the state just after the dropped
    // group.
    while (buffer.CanUndo())
        buffer.Undo();
    std::string expected = original;
    expected.replace(0, 5, "GGGGG"); // the dropped group's edit stays in the data
    EXPECT_TRUE(SameBytes(expected, ReadAll(buffer)));
    // Nothing is left to undo, yet the five bytes differ from the file, so the buffer can't count
    // as unmodified.
    EXPECT_TRUE(buffer.IsModified());
}

TEST_F(BinaryBufferUndo, UndoRestoresTheAttributesOfEarlierEdits)
{
    ASSERT_TRUE(buffer.InsertData(10, Bytes("abcd"), 4));
    ASSERT_TRUE(buffer.OverwriteData(12, Bytes("XYZW"), 4)); // over two inserted, two file bytes
    EXPECT_EQ(ByteOverwritten, buffer.GetByteAttributes(12));
    buffer.Undo();
    EXPECT_EQ(ByteInserted, buffer.GetByteAttributes(12));
    EXPECT_EQ(0, buffer.GetByteAttributes(14));
    // The range [8,16) holds two file bytes, the four inserted ones and two more file bytes. Undo
    // has to give each part its own attributes back, not one for the whole stretch.
    ASSERT_TRUE(buffer.DeleteData(8, 8));
    buffer.Undo();
    EXPECT_EQ(ByteInserted, buffer.GetByteAttributes(11));
    EXPECT_EQ(0, buffer.GetByteAttributes(9));
}
