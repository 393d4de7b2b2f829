// The buffer knows whether some line carries a bookmark or an edit mark without reading its
// lines: random flag changes, insertions and deletions against a scan of every line.
#include "BufferTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// The slow answer to compare with: it reads the flags of each line until one matches the mask.
bool ScanFor(const CCrystalTextBuffer& buffer, DWORD mask)
{
    for (int line = 0; line < buffer.GetLineCount(); ++line)
        if (buffer.GetLineFlags(line) & mask)
            return true;
    return false;
}
}

TEST(TextBufferMarkCount, MarkedLinesAreKnownWithoutAScan)
{
    // The fixed seed makes the sequence repeatable; it is printed with the step when a check
    // fails.
    const unsigned seed = 20241;
    std::mt19937 random(seed);
    CCrystalTextBuffer buffer;
    buffer.InitEmpty();
    for (int line = 1; line < 3000; ++line)
        buffer.AddLine(L"text");
    const DWORD flags[] = {LineFlagBookmark, LineFlagNumberedBookmark(4), LineFlagBookmarkSpare, LineFlagModified,
                           LineFlagModifiedSaved, LineFlagBookmark | LineFlagModified};
    // The line count is read at each call because the steps change it. The range needs at least
    // one line, and deletions keep that: the line at their end remains.
    auto pickLine = [&] { return std::uniform_int_distribution<int>(0, buffer.GetLineCount() - 1)(random); };
    for (int step = 0; step < 3000; ++step)
    {
        int endLine = 0, endChar = 0;
        const int op = std::uniform_int_distribution<int>(0, 9)(random);
        if (op < 4)
        {
            // Steps 0 and 1 set flags, 2 and 3 clear them; 0 also takes the flag off the line that
            // had it, so one call can change the count twice.
            buffer.ChangeLineFlags(pickLine(), flags[std::uniform_int_distribution<int>(0, 5)(random)], op < 2,
                                   op == 0);
        }
        else if (op < 6)
        {
            // Lines go, from a single one up to several blocks of the line store.
            const int first = pickLine();
            // Step 4 removes at most 3 lines and step 5 up to 1500, cut off at the last line.
            const int last = std::min(buffer.GetLineCount() - 1,
                                      first + std::uniform_int_distribution<int>(0, op == 4 ? 3 : 1500)(random));
            if (last > first)
                buffer.DeleteTextCore(nullptr, first, 0, last, 0);
        }
        else if (op < 8)
        {
            std::wstring text;
            for (int i = std::uniform_int_distribution<int>(0, op == 6 ? 2 : 1500)(random); i > 0; --i)
                text += L"new\r\n";
            buffer.InsertTextCore(nullptr, pickLine(), 0, text.c_str(), endLine, endChar);
        }
        else if (op == 8)
        {
            // Edit marks go everywhere at once while bookmarks must stay counted.
            buffer.ClearAllEditMarks();
        }
        else if (std::uniform_int_distribution<int>(0, 50)(random) == 0)
        {
            // Reached in about one of 510 steps, so the marks can build up between restarts.
            buffer.InitEmpty();
            for (int line = 1; line < 2000; ++line)
                buffer.AddLine(L"again");
        }
        // Checking after each step pins a wrong count to the operation that caused it.
        ASSERT_EQ(ScanFor(buffer, LineFlagBookmarkMask), !!buffer.HasMarkedLines(TRUE)) << "seed " << seed << " step " << step;
        ASSERT_EQ(ScanFor(buffer, LineFlagEditMarkMask), !!buffer.HasMarkedLines(FALSE)) << "seed " << seed << " step " << step;
    }
    buffer.ReleaseAll();
    EXPECT_FALSE(buffer.HasMarkedLines(TRUE));
    EXPECT_FALSE(buffer.HasMarkedLines(FALSE));
}
