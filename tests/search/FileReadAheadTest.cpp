// The read-ahead of a folder's files: what the walk takes is the file's whole bytes, in any
// pattern of taking and passing over; large, missing and unstarted files are left to the walk.
#include "TestSupport.h"
#include "search/FileReadAhead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::string Content(size_t i)
{
    return "file " + std::to_string(i) + "\n" + std::string(i * 37, static_cast<char>('a' + i % 26));
}
}

TEST(FileReadAhead, TakesEveryFileWholeWhateverIsPassedOver)
{
    qvtest::ScratchDir dir;
    const size_t count = 40;
    std::vector<CString> paths;
    for (size_t i = 0; i < count; ++i)
    {
        paths.push_back(dir / (L"f" + std::to_wstring(i) + L".txt").c_str());
        ASSERT_TRUE(qvtest::WriteBytes(paths.back(), Content(i)));
    }
    const struct
    {
        const char* name;
        size_t step; // every step-th file is taken
    } cases[] = {{"every file", 1}, {"every other file", 2}, {"a stride past the window", CFileReadAhead::kWindow + 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFileReadAhead ahead(paths);
        for (size_t i = 0; i < count; i += c.step)
        {
            // As the walk does: a file not read ahead is read there and then.
            std::vector<BYTE> bytes;
            if (!ahead.Take(i, bytes))
            {
                ASSERT_TRUE(CFileReadAhead::ReadWholeFile(paths[i], bytes, CFileReadAhead::kMaxFile));
            }
            EXPECT_EQ(Content(i), std::string(bytes.begin(), bytes.end())) << i;
        }
        std::vector<BYTE> bytes;
        EXPECT_FALSE(ahead.Take(0, bytes)) << "a file is taken once";
    }
    // Left at once or half-way, reads under way: the workers stop.
    {
        CFileReadAhead ahead(paths);
    }
    CFileReadAhead ahead(paths);
    std::vector<BYTE> bytes;
    ahead.Take(3, bytes);
}

TEST(FileReadAhead, LargeAndMissingFilesAreLeftToTheWalk)
{
    qvtest::ScratchDir dir;
    const CString small = dir / L"small.txt";
    const CString large = dir / L"large.txt";
    ASSERT_TRUE(qvtest::WriteBytes(small, "small"));
    ASSERT_TRUE(qvtest::WriteBytes(large, std::string(static_cast<size_t>(CFileReadAhead::kMaxFile) + 1, 'x')));
    CFileReadAhead ahead({dir / L"missing.txt", large, small, small});
    std::vector<BYTE> bytes;
    EXPECT_FALSE(ahead.Take(0, bytes));
    EXPECT_FALSE(ahead.Take(1, bytes));
    ahead.Take(3, bytes);
    std::vector<BYTE> whole;
    EXPECT_TRUE(CFileReadAhead::ReadWholeFile(large, whole, CFileReadAhead::kMaxFile + 1));
    EXPECT_EQ(static_cast<size_t>(CFileReadAhead::kMaxFile) + 1, whole.size());
    EXPECT_FALSE(CFileReadAhead::ReadWholeFile(large, whole, CFileReadAhead::kMaxFile));
}
