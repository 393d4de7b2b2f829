// The line store against a vector of strings: lines put in and taken out in bulk and one by
// one, anywhere, so that blocks split, empty, join and renumber.
#include "editor/buffer/LineStore.h"

#include "core/TextFileRead.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{
void ExpectSame(const CLineStore& store, const std::vector<std::wstring>& expected, int step)
{
    ASSERT_EQ(static_cast<int>(expected.size()), store.GetCount()) << "step " << step;
    long long total = 0;
    for (int i = 0; i < store.GetCount(); ++i)
    {
        const CLineStore::SLineInfo& info = store.GetLine(i);
        ASSERT_EQ(expected[static_cast<size_t>(i)], std::wstring(info.m_pcLine, static_cast<size_t>(info.m_nLength)))
            << "line " << i << ", step " << step;
        total += info.m_nLength;
    }
    EXPECT_EQ(total, store.GetTotalLength()) << "step " << step;
}
}

TEST(LineStore, BulkAndSingleChangesMatchAVector)
{
    const unsigned seed = 777;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    CLineStore store;
    std::vector<std::wstring> expected;
    int serial = 0;
    for (int step = 0; step < 400; ++step)
    {
        const int count = static_cast<int>(expected.size());
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);
        if (kind < 6 || count == 0)
        {
            // Mostly single lines, sometimes thousands.
            const int lines = kind == 0 ? std::uniform_int_distribution<int>(500, 3000)(random)
                                        : std::uniform_int_distribution<int>(1, 3)(random);
            const int at = std::uniform_int_distribution<int>(0, count)(random);
            std::vector<CLineStore::SLineInfo> made;
            std::vector<std::wstring> texts;
            for (int i = 0; i < lines; ++i)
            {
                texts.push_back(L"line " + std::to_wstring(serial++));
                made.push_back(store.MakeLine(texts.back().c_str(), static_cast<int>(texts.back().size())));
            }
            store.InsertLines(at, made.data(), lines);
            expected.insert(expected.begin() + at, texts.begin(), texts.end());
        }
        else
        {
            // Removals that often start at a block's first line and span whole blocks.
            const int at = kind == 9 ? (std::uniform_int_distribution<int>(0, count - 1)(random) / 1024) * 1024
                                     : std::uniform_int_distribution<int>(0, count - 1)(random);
            const int most = count - at;
            const int lines = kind >= 8 ? std::uniform_int_distribution<int>(1, std::min(most, 2500))(random)
                                        : std::uniform_int_distribution<int>(1, std::min(most, 3))(random);
            store.RemoveLines(at, lines);
            expected.erase(expected.begin() + at, expected.begin() + at + lines);
        }
        ExpectSame(store, expected, step);
        if (HasFatalFailure())
            return;
        // Appending text to a line keeps the total.
        if (!expected.empty() && step % 7 == 0)
        {
            const int line = std::uniform_int_distribution<int>(0, static_cast<int>(expected.size()) - 1)(random);
            store.AppendText(store.GetLine(line), L"+tail", 5);
            expected[static_cast<size_t>(line)] += L"+tail";
        }
    }
    ExpectSame(store, expected, -1);
}

// Lines appended in bulk have their texts packed without room to grow: each moves to a slot
// of its own when it grows, and the room it leaves never holds another line's characters.
TEST(LineStore, PackedLinesGrowMoveAndGoLikeOthers)
{
    const unsigned seed = 4242;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    CLineStore store;
    std::vector<std::wstring> expected;
    for (int i = 0; i < 5000; ++i)
    {
        // Lengths on and off the pool's steps of 16, now and then too long to pack.
        const int length = i % 97 == 0 ? 1500 + i % 300 : i % 5 == 0 ? 16 * (i % 8) : i % 70;
        std::wstring text(static_cast<size_t>(length), static_cast<wchar_t>(L'a' + i % 26));
        store.AppendLine(text.c_str(), length, i % 11 == 0 ? DWORD(LineFlagModified) : DWORD(0));
        expected.push_back(text);
    }
    ExpectSame(store, expected, 0);
    EXPECT_EQ(5000 / 11 + 1, store.GetEditMarkedLineCount());
    for (int step = 1; step <= 3000; ++step)
    {
        const int count = static_cast<int>(expected.size());
        const int line = std::uniform_int_distribution<int>(0, count - 1)(random);
        switch (std::uniform_int_distribution<int>(0, 4)(random))
        {
        case 0:
            store.AppendText(store.GetLine(line), L"+grown", 6);
            expected[static_cast<size_t>(line)] += L"+grown";
            break;
        case 1:
        {
            const int at = std::uniform_int_distribution<int>(0, static_cast<int>(expected[static_cast<size_t>(line)].size()))(random);
            store.InsertText(store.GetLine(line), at, L"<in>", 4);
            expected[static_cast<size_t>(line)].insert(static_cast<size_t>(at), L"<in>");
            break;
        }
        case 2:
        {
            const int keep = std::uniform_int_distribution<int>(0, static_cast<int>(expected[static_cast<size_t>(line)].size()))(random);
            store.Truncate(store.GetLine(line), keep);
            expected[static_cast<size_t>(line)].resize(static_cast<size_t>(keep));
            break;
        }
        case 3:
        {
            // New lines take the room that grown lines gave back.
            std::vector<CLineStore::SLineInfo> made;
            std::vector<std::wstring> texts;
            for (int i = std::uniform_int_distribution<int>(1, 4)(random); i > 0; --i)
            {
                texts.push_back(std::wstring(static_cast<size_t>(16 * std::uniform_int_distribution<int>(0, 4)(random)),
                                             L'N'));
                made.push_back(store.MakeLine(texts.back().c_str(), static_cast<int>(texts.back().size())));
            }
            store.InsertLines(line, made.data(), static_cast<int>(made.size()));
            expected.insert(expected.begin() + line, texts.begin(), texts.end());
            break;
        }
        default:
            if (count > 10)
            {
                store.RemoveLines(line, 1);
                expected.erase(expected.begin() + line);
            }
            break;
        }
        if (step % 100 == 0)
        {
            ExpectSame(store, expected, step);
            if (HasFatalFailure())
                return;
        }
    }
    ExpectSame(store, expected, -1);
}

// Packed room goes back with the last line that holds it: removing what was loaded (or a
// large paste, or growing every line of it) gives the memory back, and loading again after a
// removal takes no more than the first time.
TEST(LineStore, PackedRoomGoesBackWithItsLastLine)
{
    CLineStore store;
    const std::wstring text(48, L'p');
    const auto fill = [&](int lines) {
        for (int i = 0; i < lines; ++i)
            store.AppendLine(text.c_str(), i % 5 == 0 ? 0 : 40 + i % 9);
    };
    store.AppendLine(L"first", 5);
    const size_t empty = store.GetReservedBytes();
    fill(200000); // about 16 MB of characters: several slabs
    const size_t full = store.GetReservedBytes();
    ASSERT_GT(full, empty + (15u << 20));
    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE(round);
        store.RemoveLines(1, store.GetCount() - 1);
        EXPECT_LT(store.GetReservedBytes(), empty + (5u << 20)) << "at most the slab being filled stays";
        EXPECT_EQ(L"first", std::wstring(store.GetLine(0).m_pcLine, 5));
        fill(200000);
        EXPECT_LE(store.GetReservedBytes(), full + (4u << 20));
    }
    // Every packed line grows into a slot of its own: the packed slabs go, but the one being
    // filled, which is filled anew.
    for (int line = 0; line < store.GetCount(); ++line)
        store.AppendText(store.GetLine(line), L"+", 1);
    EXPECT_EQ(L"first+", std::wstring(store.GetLine(0).m_pcLine, 6));
    EXPECT_EQ(L"+", std::wstring(store.GetLine(1).m_pcLine, 1));
    EXPECT_EQ(std::wstring(41, L'p') + L"+", std::wstring(store.GetLine(2).m_pcLine, 42));
    const size_t grown = store.GetReservedBytes();
    fill(1000);
    EXPECT_LT(store.GetReservedBytes(), grown + (1u << 20)) << "the emptied slab takes the new lines";
}

// Lines the reader decodes straight into the store are what the same lines appended one by
// one would be: the same texts (lines up to the packed limit, one past it, far past it, empty
// ones, slab ends met inside a line), packed one after another, the same memory, and lines
// that grow, shrink and go as any other.
TEST(LineStore, LinesReadFromAFileEqualAppendedOnes)
{
    std::vector<std::wstring> expected;
    std::string bytes = "\xEF\xBB\xBF";
    for (int i = 0; i < 60000; ++i)
    {
        const size_t length = i % 1001 == 0 ? 1024 + i % 3 : i % 7919 == 0 ? 5000 : static_cast<size_t>(i % 83);
        std::wstring line(length, static_cast<wchar_t>(L'a' + i % 26));
        std::string utf8(length, static_cast<char>('a' + i % 26));
        if (i % 13 == 0 && length > 2)
        {
            line[1] = L'\u20ac';
            utf8.replace(1, 1, "\xE2\x82\xAC");
        }
        expected.push_back(line);
        bytes += utf8 + (i % 2 ? "\r\n" : "\n");
    }
    CTextFileRead file(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), L"lines.txt");
    CLineStore read;
    while (read.AppendLineFrom(file))
    {
    }
    CLineStore appended;
    for (const std::wstring& line : expected)
        appended.AppendLine(line.c_str(), static_cast<int>(line.size()));
    ExpectSame(read, expected, 0);
    EXPECT_EQ(appended.GetReservedBytes(), read.GetReservedBytes());
    int adjacent = 0;
    for (int i = 1; i < read.GetCount(); ++i)
        adjacent += read.GetLine(i).m_pcLine == read.GetLine(i - 1).m_pcLine + read.GetLine(i - 1).m_nLength ? 1 : 0;
    EXPECT_GT(adjacent, read.GetCount() * 9 / 10) << "packed one after another";

    read.AppendText(read.GetLine(5), L"+grown", 6);
    expected[5] += L"+grown";
    read.Truncate(read.GetLine(1001), 3);
    expected[1001].resize(3);
    read.RemoveLines(100, 20000);
    expected.erase(expected.begin() + 100, expected.begin() + 20100);
    ExpectSame(read, expected, 1);
}
