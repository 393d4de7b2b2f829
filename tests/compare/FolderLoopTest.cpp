// Folder walks over fixtures/looptree, where sub\loop links back to the top of the tree and
// out links to fixtures/plain beside it.
#include "compare/FolderCompare.h"
#include "compare/FolderListing.h"
#include "compare/FilePartition.h"

#include "CompareTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// A relative path: the tests must run in the directory that contains the fixtures.
const wchar_t kTree[] = L"fixtures\\looptree";

bool Has(const std::vector<std::wstring>& lines, const std::wstring& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
}

TEST(FolderLoop, ListingShowsALinkBackUpTheTreeWithoutEnteringIt)
{
    CFilePartition partition;
    ASSERT_TRUE(partition.BuildFromFolder(kTree, CDiffStringArray()));
    const std::vector<std::wstring> lines = comparetest::Texts(partition);
    // The six lines are the top folder, "sub", "loop", "note.txt", "out" and "p.txt". Entering
    // "loop" would add more. Only the first has a fixed place, as subfolders come in file system
    // order, so the others are searched for.
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ(L"+ looptree", lines[0]);
    EXPECT_TRUE(Has(lines, L"  + sub"));
    EXPECT_TRUE(Has(lines, L"    + loop"));
    EXPECT_TRUE(Has(lines, L"      " + FormatFolderListEntry(L"fixtures\\looptree\\sub", L"note.txt").Str()));
    // A link that leads elsewhere is followed.
    EXPECT_TRUE(Has(lines, L"  + out"));
    // The file is indented as a child of "out", but its time can be read through the real folder
    // the link leads to.
    EXPECT_TRUE(Has(lines, L"      " + FormatFolderListEntry(L"fixtures\\plain", L"p.txt").Str()));
}

TEST(FolderLoop, ComparisonOfATreeWithALoopEnds)
{
    CFilePartition left, right;
    // With the same tree on both sides, any status mark would be wrong.
    ASSERT_TRUE(CompareFolders(kTree, kTree, left, right));
    const std::vector<std::wstring> lines = comparetest::Texts(left);
    EXPECT_EQ(lines, comparetest::Texts(right));
    EXPECT_EQ(6u, lines.size());
    EXPECT_TRUE(Has(lines, L"    + loop"));
    int added = 0, changed = 0, deleted = 0;
    left.GetStatusCounts(added, changed, deleted);
    EXPECT_EQ(0, added + changed + deleted);
}
