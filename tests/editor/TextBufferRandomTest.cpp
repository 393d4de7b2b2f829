// Random inserts and deletes against a plain string, then undo and redo of all of them.
#include "BufferTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using qvtest::BufferText;

namespace
{
// The reference text uses LF between lines, as BufferText does.
struct Reference
{
    std::wstring text;

    // Offset of a buffer position.
    size_t Offset(POINT p) const
    {
        size_t offset = 0;
        for (LONG line = 0; line < p.y; ++line)
            offset = text.find(L'\n', offset) + 1;
        return offset + static_cast<size_t>(p.x);
    }
};

// How the buffer stores an inserted text: CR LF and LF break lines, a CR just before an LF
// or at the very end goes.
std::wstring AsStored(const std::wstring& inserted)
{
    std::wstring stored;
    for (size_t i = 0; i < inserted.size(); ++i)
    {
        const wchar_t c = inserted[i];
        if (c == L'\r' && (i + 1 == inserted.size() || inserted[i + 1] == L'\n'))
            continue;
        stored += c;
    }
    return stored;
}

const wchar_t kRandomAlphabet[] = L"abcXYZ \t\r\n\r\n\x00E9\x4E2D";

// Mostly a few characters; now and then a block of hundreds of lines, so that the line
// storage splits and joins its blocks.
std::wstring RandomText(std::mt19937& random)
{
    std::uniform_int_distribution<int> pick(0, static_cast<int>(wcslen(kRandomAlphabet)) - 1);
    std::wstring text;
    if (std::uniform_int_distribution<int>(0, 99)(random) == 0)
    {
        const int lines = std::uniform_int_distribution<int>(200, 600)(random);
        for (int i = 0; i < lines; ++i)
            text += L"bulk line " + std::to_wstring(i) + (i % 3 ? L"\r\n" : L"\n");
        return text;
    }
    for (int i = std::uniform_int_distribution<int>(0, 6)(random); i > 0; --i)
        text += kRandomAlphabet[pick(random)];
    return text;
}

POINT RandomBufferPosition(std::mt19937& random, const CCrystalTextBuffer& buffer)
{
    const int line = std::uniform_int_distribution<int>(0, buffer.GetLineCount() - 1)(random);
    const int x = std::uniform_int_distribution<int>(0, buffer.GetLineLength(line))(random);
    return POINT{x, line};
}

// The position count characters after p (a line end counts one), or the end of the text.
POINT Advance(const CCrystalTextBuffer& buffer, POINT p, int count)
{
    while (count-- > 0)
    {
        if (p.x < buffer.GetLineLength(p.y))
            ++p.x;
        else if (p.y + 1 < buffer.GetLineCount())
            p = POINT{0, p.y + 1};
    }
    return p;
}

// Mostly short ranges, often across a line end; now and then hundreds of lines.
POINT RandomRangeEnd(std::mt19937& random, const CCrystalTextBuffer& buffer, POINT start)
{
    if (std::uniform_int_distribution<int>(0, 49)(random) == 0)
    {
        const int lastLine = buffer.GetLineCount() - 1;
        const int line = std::min(lastLine, static_cast<int>(start.y) + std::uniform_int_distribution<int>(1, 400)(random));
        return POINT{std::uniform_int_distribution<int>(0, buffer.GetLineLength(line))(random), line};
    }
    return Advance(buffer, start, std::uniform_int_distribution<int>(0, 8)(random));
}

// Random edits of the buffer against the reference text, then undo and redo of all of them.
void EditRandomly(CCrystalTextBuffer& buffer, Reference& reference, std::mt19937& random, int steps)
{
    std::vector<std::wstring> history{reference.text};
    for (int step = 0; step < steps; ++step)
    {
        const bool insert = buffer.GetLineCount() < 3 || std::uniform_int_distribution<int>(0, 99)(random) < 55;
        if (insert)
        {
            const POINT at = RandomBufferPosition(random, buffer);
            const std::wstring text = RandomText(random);
            int endLine = 0, endChar = 0;
            ASSERT_TRUE(buffer.InsertText(nullptr, at.y, at.x, text.c_str(), endLine, endChar, EditActionTyping));
            const size_t offset = reference.Offset(at);
            const std::wstring stored = AsStored(text);
            reference.text.insert(offset, stored);
            ASSERT_EQ(reference.Offset(POINT{endChar, endLine}), offset + stored.size()) << "step " << step;
        }
        else
        {
            const POINT a = RandomBufferPosition(random, buffer);
            const POINT b = RandomRangeEnd(random, buffer, a);
            ASSERT_TRUE(buffer.DeleteText(nullptr, a.y, a.x, b.y, b.x, EditActionDelete));
            const size_t from = reference.Offset(a);
            reference.text.erase(from, reference.Offset(b) - from);
        }
        ASSERT_EQ(reference.text, BufferText(buffer)) << "step " << step;
        history.push_back(reference.text);
    }

    // The undo limit keeps 4096 steps: all of them are there.
    POINT cursor{};
    for (int step = steps; step > 0; --step)
    {
        ASSERT_TRUE(buffer.CanUndo());
        ASSERT_TRUE(buffer.Undo(cursor));
        ASSERT_EQ(history[static_cast<size_t>(step - 1)], BufferText(buffer)) << "undoing step " << step;
    }
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_FALSE(buffer.IsModified());
    for (int step = 1; step <= steps; ++step)
    {
        ASSERT_TRUE(buffer.Redo(cursor));
        ASSERT_EQ(history[static_cast<size_t>(step)], BufferText(buffer)) << "redoing step " << step;
    }
    EXPECT_FALSE(buffer.CanRedo());
    EXPECT_TRUE(buffer.IsModified());
}
}

TEST(TextBufferRandom, EditsUndoAndRedoMatchAPlainString)
{
    const unsigned seed = 20261214;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    CCrystalTextBuffer buffer;
    buffer.InitEmpty();
    Reference reference;
    EditRandomly(buffer, reference, random, 4000);
}

// A loaded text holds its lines packed as they came from the file; editing them moves them
// out one by one.
TEST(TextBufferRandom, EditsOfALoadedTextMatchAPlainString)
{
    const unsigned seed = 20261216;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::string bytes;
    Reference reference;
    for (int i = 0; i < 3000; ++i)
    {
        // Lengths on and off the pool's steps of 16, and a few lines too long to pack.
        const size_t length = i % 500 == 7 ? 1100 : static_cast<size_t>(i % 5 == 0 ? 16 * (i % 4) : i % 45);
        const std::string line(length, static_cast<char>('a' + i % 26));
        bytes += line + "\r\n";
        reference.text += std::wstring(line.begin(), line.end()) + L"\n";
    }
    bytes += "tail";
    reference.text += L"tail";
    qvtest::ScratchDir dir;
    const CString path = dir / L"loaded.txt";
    ASSERT_TRUE(qvtest::WriteBytes(path, bytes));
    CCrystalTextBuffer buffer;
    ASSERT_TRUE(buffer.LoadFromFile(path, FALSE));
    ASSERT_EQ(reference.text, BufferText(buffer));
    EditRandomly(buffer, reference, random, 3000);
}
