// The edit map with thousands of runs spread over many chunks.
#include "HexTestSupport.h"
#include "hexedit/ByteEditMap.h"

#include <gtest/gtest.h>

#include <random>

using namespace hextest;

TEST(ByteEditMap, ManyRunsAcrossChunksReadLikeAByteString)
{
    const unsigned seed = 5150;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    CByteEditMap map;
    map.ResetToZeros(100000);
    std::string reference(100000, '\0');

    auto read = [&map](UINT offset, UINT count) {
        std::string out(count, '\0');
        UINT n = map.Read(nullptr, offset, count, reinterpret_cast<BYTE*>(&out[0]), nullptr);
        out.resize(n);
        return out;
    };
    for (int step = 0; step < 20000; ++step)
    {
        UINT offset = static_cast<UINT>(random() % (reference.size() + 1));
        UINT count = 1 + static_cast<UINT>(random() % 8);
        auto bytes = std::make_shared<const std::vector<BYTE>>(count, static_cast<BYTE>(step));
        switch (random() % 4)
        {
        case 0:
            map.Insert(offset, {MakeMemoryRun(bytes, 0x02)});
            reference.insert(offset, count, static_cast<char>(step));
            break;
        case 1:
            map.Erase(offset, count);
            if (offset < reference.size())
                reference.erase(offset, count);
            break;
        default:
            if (offset + count > reference.size())
                break;
            map.Replace(offset, count, {MakeMemoryRun(bytes, 0x08)});
            reference.replace(offset, count, count, static_cast<char>(step));
            break;
        }
        ASSERT_EQ(reference.size(), map.GetLength()) << "step " << step;
        if (step % 500 == 0)
        {
            ASSERT_TRUE(SameBytes(reference, read(0, map.GetLength()))) << "step " << step;
        }
    }
    EXPECT_GT(map.GetChunkCount(), 4u);
    EXPECT_TRUE(SameBytes(reference, read(0, map.GetLength())));

    // A range copied out and put back elsewhere, across chunk boundaries.
    CByteRuns runs = map.Copy(30000, 40000);
    map.Erase(30000, 40000);
    map.Insert(0, runs);
    std::string moved = reference.substr(30000, 40000);
    reference.erase(30000, 40000);
    reference.insert(0, moved);
    EXPECT_TRUE(SameBytes(reference, read(0, map.GetLength())));
    EXPECT_TRUE(SameBytes(reference.substr(12345, 9999), read(12345, 9999)));
}

// An edit undone puts back the runs it replaced: the map is one run again, not a run per cut
// (every later read of the page would pay a file read per run).
TEST(ByteEditMap, UndoneEditsLeaveOneRunBehind)
{
    for (const bool zeros : {false, true})
    {
        SCOPED_TRACE(zeros);
        CByteEditMap map;
        if (zeros)
            map.ResetToZeros(1000);
        else
            map.ResetToFile(1000);
        auto bytes = std::make_shared<const std::vector<BYTE>>(3, BYTE{0x41});
        for (UINT offset : {0u, 10u, 500u, 997u})
        {
            const CByteRuns old = map.Copy(offset, 3);
            map.Replace(offset, 3, {MakeMemoryRun(bytes, 0x08)});
            EXPECT_EQ(offset == 0 || offset == 997 ? 2u : 3u, map.Copy(0, 1000).size());
            map.Replace(offset, 3, old); // overwrite undone
            EXPECT_EQ(1u, map.Copy(0, 1000).size()) << offset;

            map.Insert(offset, {MakeMemoryRun(bytes, 0x02)});
            map.Erase(offset, 3); // insert undone
            EXPECT_EQ(1u, map.Copy(0, 1000).size()) << offset;

            const CByteRuns deleted = map.Copy(offset, 3);
            map.Erase(offset, 3);
            map.Insert(offset, deleted); // delete undone
            EXPECT_EQ(1u, map.Copy(0, 1000).size()) << offset;
        }
        // Runs that do not carry on stay apart: new bytes beside the file's.
        map.Replace(100, 3, {MakeMemoryRun(bytes, 0x08)});
        map.Replace(103, 3, {MakeMemoryRun(bytes, 0x08)});
        EXPECT_EQ(4u, map.Copy(0, 1000).size());
    }
}
