// Thousands of random edits, undos, redos and saves applied to the buffer and to a plain
// byte string side by side; the data, and every saved file, must match the string.
#include "HexTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace hextest;

namespace
{
// savePercent of the steps save the buffer over its file; the others edit, undo or redo.
// One edit in tenth touches up to 9,000 bytes when `longEdits`, the others up to 40.
void RunRandomEdits(unsigned seed, int steps, UINT savePercent, bool longEdits)
{
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    auto pick = [&random](UINT n) { return n ? static_cast<UINT>(random() % n) : 0u; };

    qvtest::ScratchDir dir;
    CString path = dir / L"random.bin";
    std::string reference = PatternBytes(30000, 3);
    ASSERT_TRUE(qvtest::WriteBytes(path, reference));
    CBinaryBuffer buffer;
    ASSERT_TRUE(buffer.LoadFromFile(path, FALSE));

    // states[k] is the data at undo position k; each edit here is a group of its own.
    std::vector<std::string> states{reference};
    for (int step = 0; step < steps; ++step)
    {
        // The last quarter only overwrites, so that saves go in place.
        bool overwritesOnly = step >= steps * 3 / 4;
        UINT length = buffer.GetLength();
        UINT roll = pick(100);
        if (roll < 6 && buffer.CanUndo())
        {
            buffer.Undo();
            reference = states[static_cast<size_t>(buffer.GetUndoPosition())];
        }
        else if (roll < 9 && buffer.CanRedo())
        {
            buffer.Redo();
            reference = states[static_cast<size_t>(buffer.GetUndoPosition())];
        }
        else if (roll < 9 + savePercent)
        {
            ASSERT_TRUE(buffer.SaveToFile(path, SaveFlags::Quiet)) << "step " << step;
            ASSERT_TRUE(SameBytes(reference, qvtest::ReadBytes(path))) << "step " << step;
            ASSERT_FALSE(buffer.IsModified());
        }
        else
        {
            UINT offset = pick(length + 1);
            UINT count = 1 + (longEdits && pick(10) == 0 ? pick(9000) : pick(40));
            std::string bytes = PatternBytes(count, step);
            bool zeros = pick(8) == 0;
            UINT kind = overwritesOnly ? 2 : pick(3);
            size_t before = static_cast<size_t>(buffer.GetUndoPosition());
            if (kind == 0)
            {
                ASSERT_TRUE(buffer.InsertData(offset, zeros ? nullptr : Bytes(bytes), count));
                reference.insert(offset, zeros ? std::string(count, '\0') : bytes);
            }
            else if (kind == 1 && offset < length)
            {
                ASSERT_TRUE(buffer.DeleteData(offset, count));
                reference.erase(offset, count);
            }
            else if (offset < length)
            {
                count = std::min(count, length - offset);
                ASSERT_TRUE(buffer.OverwriteData(offset, zeros ? nullptr : Bytes(bytes), count));
                reference.replace(offset, count, zeros ? std::string(count, '\0') : bytes.substr(0, count));
            }
            else
            {
                continue;
            }
            states.resize(before + 1); // the redo tail goes
            states.push_back(reference);
            // The history keeps its last 1024 steps: forget the states that fell off the front.
            size_t held = static_cast<size_t>(buffer.GetUndoLog().GetGroupCount()) + 1;
            if (states.size() > held)
                states.erase(states.begin(), states.begin() + static_cast<std::ptrdiff_t>(states.size() - held));
        }

        ASSERT_EQ(reference.size(), buffer.GetLength()) << "step " << step;
        // Read a random stretch through the window, and now and then everything.
        UINT at = pick(buffer.GetLength() + 1);
        UINT n = pick(5000);
        ASSERT_TRUE(SameBytes(reference.substr(std::min<size_t>(at, reference.size()), n), ReadRange(buffer, at, n)))
            << "step " << step << " at " << at;
        if (step % 97 == 0)
        {
            ASSERT_TRUE(SameBytes(reference, ReadAll(buffer))) << "step " << step;
        }
    }

    ASSERT_TRUE(buffer.SaveToFile(path, SaveFlags::Quiet));
    EXPECT_TRUE(SameBytes(reference, qvtest::ReadBytes(path)));
    CString copy = dir / L"copy.bin";
    ASSERT_TRUE(buffer.SaveToFile(copy, SaveFlags::Quiet));
    EXPECT_TRUE(SameBytes(reference, qvtest::ReadBytes(copy)));
}
}

TEST(BinaryBufferRandom, MatchesAByteStringThroughEditsUndoAndSaves)
{
    RunRandomEdits(20261214, 4000, 2, true);
}

TEST(BinaryBufferRandom, MatchesAByteStringThroughManyEditsWithoutSaving)
{
    // Thousands of short unsaved edits: the edit map grows to thousands of runs.
    RunRandomEdits(7031, 6000, 0, false);
}
