// How partitions keep their lines: texts in one byte per character or in UTF-16, line by
// line, with short or long offsets; hashes worked out from the stored text; result rows in
// runs. Each is checked against the plain texts and statuses it must give back.
#include "compare/FilePartition.h"
#include "compare/LineCompare.h"
#include "compare/LineTextStore.h"
#include "editor/buffer/CrystalTextBuffer.h"

#include "CompareTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

using comparetest::CLineList;
using comparetest::Options;

namespace
{
std::wstring TextOf(const CLineTextStore::Text& text)
{
    std::wstring result;
    for (int i = 0; i < text.length; ++i)
        result += text.At(i);
    return result;
}

// Lines of one byte per character, of UTF-16 (a surrogate pair, a wide letter, a line wide
// only for a trailing ideographic space) and empty ones, in an order where wide lines start
// after texts of odd and of even length.
const wchar_t* const kMixedLines[] = {
    L"plain", L"", L"caf\xE9 \xA0\xFF", L"\x100", L"odd", L"\x20AC 5", L"\xD83D\xDE00 smile", L"x", L"x\x3000",
    L"ab", L"\xFFFF", L"",
};
}

TEST(LineTextStore, GivesEveryLineBackAsItCameWhetherKeptInBytesOrUtf16)
{
    // Offsets of four bytes, and offsets that turn to eight bytes after the first few lines.
    for (size_t longOffsetsFrom : {CLineTextStore::kShortOffsetLimit, size_t{12}})
    {
        CLineTextStore store(longOffsetsFrom);
        std::vector<std::wstring> expected;
        for (int round = 0; round < 3; ++round)
            for (const wchar_t* line : kMixedLines)
            {
                const int length = static_cast<int>(wcslen(line));
                ASSERT_EQ(static_cast<int>(expected.size()), store.Append(line, length));
                expected.push_back(line);
            }
        ASSERT_EQ(static_cast<int>(expected.size()), store.GetCount());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            const CLineTextStore::Text text = store.Get(static_cast<int>(i));
            EXPECT_EQ(expected[i], TextOf(text)) << i << " offsets from " << longOffsetsFrom;
            bool wide = false;
            for (wchar_t ch : expected[i])
                wide = wide || ch >= 0x100;
            EXPECT_EQ(wide, text.wide) << i;
        }
    }
}

// A line kept in UTF-16 equals the same text kept in bytes; the hash and the key follow the
// normalised text alone. The reference is NormalizeDiffLine on plain strings.
TEST(FilePartition, LinesKeptInUtf16CompareAsTheirNormalisedTexts)
{
    const std::vector<std::wstring> texts = {L"x", L"x\x3000", L"x \xA0", L"X", L"\x100", L"\x100\x2003", L"\x101",
                                             L"\xC4", L"\xE4", L"  x", L"", L"\x3000", L"ac", L"b`"};
    const CDiffStringArray optionSets[] = {CDiffStringArray(), comparetest::SideOptions(),
                                           Options({L"indent;no", L"trailwhitespaces;no", L"case;no"})};
    for (const CDiffStringArray& leftOptions : optionSets)
        for (const CDiffStringArray& rightOptions : optionSets)
        {
            CFilePartition left, right;
            left.BuildFromBuffer(CLineList(texts), leftOptions);
            right.BuildFromBuffer(CLineList(texts), rightOptions);
            for (size_t i = 0; i < texts.size(); ++i)
            {
                const CString leftNormalized = NormalizeDiffLine(texts[i].c_str(), leftOptions);
                EXPECT_EQ(HashDiffLine(leftNormalized, leftNormalized.GetLength()), left.GetHash(static_cast<int>(i)));
                EXPECT_STREQ(texts[i].c_str(), left.GetLine(static_cast<int>(i)));
                for (size_t j = 0; j < texts.size(); ++j)
                {
                    const bool same = leftNormalized == NormalizeDiffLine(texts[j].c_str(), rightOptions);
                    const int l = static_cast<int>(i), r = static_cast<int>(j);
                    EXPECT_EQ(same, left.IsSameLine(l, right, r) != FALSE) << i << " " << j;
                    if (same)
                    {
                        EXPECT_EQ(left.GetLineKey(l), right.GetLineKey(r)) << i << " " << j;
                    }
                }
            }
        }
}

// Options given after lines were added apply to the lines that follow: a line's hash is the
// one it got when it came, whether the partition works it out from the text or keeps it.
TEST(FilePartition, HashesStayAsTheLinesCameWhenOptionsChangeLater)
{
    const auto hashOf = [](const wchar_t* normalized) { return HashDiffLine(normalized, static_cast<int>(wcslen(normalized))); };
    CFilePartition partition;
    partition.AddSourceLine(L"Ab ");
    partition.SetOption(L"case", L"no");
    partition.AddSourceLine(L"Cd ");
    partition.AppendOptions(comparetest::SideOptions());
    partition.AddSourceLine(L"Ef ");
    const std::vector<uint32_t> expected = {hashOf(L"Ab "), hashOf(L"cd "), hashOf(L"ef")};
    ASSERT_EQ(3, partition.GetHashCount());
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(expected[static_cast<size_t>(line)], partition.GetHash(line)) << line;
    // Comparisons use the options in force now.
    EXPECT_STREQ(L"ab", partition.GetNormalizedLine(0));

    // A line without a hash: the hashes are kept from here on, unchanged, and the next
    // source line's hash comes after them, whatever its row.
    partition.AddLine(L"result row", DiffChanged);
    partition.AddSourceLine(L"Gh");
    ASSERT_EQ(4, partition.GetHashCount());
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(expected[static_cast<size_t>(line)], partition.GetHash(line)) << line;
    EXPECT_EQ(hashOf(L"gh"), partition.GetHash(3));
    EXPECT_EQ(0u, partition.GetHash(4));
    EXPECT_EQ(DiffChanged, partition.GetStatus(3));
    EXPECT_STREQ(L"Gh", partition.GetLine(4));
}

// Rows of a result made in every way a partition allows, read back in order and at random
// against a plain list of texts and statuses. Seed printed on failure.
TEST(FilePartition, ResultRowsReadBackAsTheyWereAdded)
{
    const unsigned seed = 20261216;
    std::mt19937 random(seed);
    CFilePartition first, second;
    std::vector<std::wstring> firstTexts, secondTexts;
    for (int i = 0; i < 60; ++i)
    {
        firstTexts.push_back(i % 7 == 0 ? L"" : L"first " + std::to_wstring(i));
        secondTexts.push_back(i % 5 == 0 ? L"\x100 second " + std::to_wstring(i) : L"second " + std::to_wstring(i));
    }
    first.BuildFromBuffer(CLineList(firstTexts), comparetest::SideOptions());
    second.BuildFromBuffer(CLineList(secondTexts), comparetest::SideOptions());

    CFilePartition result;
    std::vector<std::pair<std::wstring, DiffLineStatus>> expected;
    int firstLine = 0, secondLine = 0;
    for (int row = 0; row < 400; ++row)
    {
        const DiffLineStatus status = static_cast<DiffLineStatus>(random() % 4);
        // Mostly runs of consecutive lines, as a comparison writes them, now and then a jump.
        const unsigned kind = random() % 10;
        if (kind < 4)
        {
            firstLine = random() % 8 == 0 ? static_cast<int>(random() % 60) : (firstLine + 1) % 60;
            result.AddLineOf(first, firstLine, status);
            expected.emplace_back(firstTexts[static_cast<size_t>(firstLine)], status);
        }
        else if (kind < 7)
        {
            secondLine = random() % 8 == 0 ? static_cast<int>(random() % 60) : (secondLine + 1) % 60;
            result.AddLineOf(second, secondLine, status);
            expected.emplace_back(secondTexts[static_cast<size_t>(secondLine)], status);
        }
        else if (kind < 8)
        {
            result.AddBlankLine();
            expected.emplace_back(L"", DiffSame);
        }
        else if (kind < 9)
        {
            const std::wstring text = L"own " + std::to_wstring(row);
            result.AddLine(text.c_str(), status);
            expected.emplace_back(text, status);
        }
        else
        {
            // A row of the result itself, and one past its end (an empty text).
            const int from = static_cast<int>(random() % (expected.size() + 1));
            result.AddLineOf(result, from, status);
            expected.emplace_back(from < static_cast<int>(expected.size()) ? expected[static_cast<size_t>(from)].first : L"",
                                  status);
        }
    }
    ASSERT_EQ(static_cast<int>(expected.size()), result.GetLineCount());
    EXPECT_EQ(0, result.GetHashCount());
    int counts[4] = {};
    for (size_t row = 0; row < expected.size(); ++row)
    {
        EXPECT_STREQ(expected[row].first.c_str(), result.GetLine(static_cast<int>(row))) << "seed " << seed << " row " << row;
        EXPECT_EQ(expected[row].second, result.GetStatus(static_cast<int>(row))) << "seed " << seed << " row " << row;
        ++counts[expected[row].second];
    }
    for (int probe = 0; probe < 400; ++probe)
    {
        const size_t row = random() % expected.size();
        ASSERT_STREQ(expected[row].first.c_str(), result.GetLine(static_cast<int>(row))) << "seed " << seed << " row " << row;
        ASSERT_EQ(expected[row].second, result.GetStatus(static_cast<int>(row))) << "seed " << seed << " row " << row;
    }
    int added = 0, changed = 0, deleted = 0;
    result.GetStatusCounts(added, changed, deleted);
    EXPECT_EQ(counts[DiffAdded], added);
    EXPECT_EQ(counts[DiffChanged], changed);
    EXPECT_EQ(counts[DiffDeleted], deleted);
}

// The comparison window's sides: a partition that refers to a text buffer's lines answers as
// one holding copies of them does, also once empty lines were put between them in the buffer
// (the rewrite's fillers) and once a line was appended to it (copied then).
TEST(FilePartition, APartitionReferringToABufferAnswersAsACopyDoes)
{
    std::vector<std::wstring> lines;
    for (int round = 0; round < 2; ++round)
        for (const wchar_t* line : kMixedLines)
        {
            lines.push_back(line);
            lines.push_back(std::wstring(L" ") + line + L"  ");
        }
    std::wstring text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? L"\r\n" : L"") + lines[i];
    CCrystalTextBuffer buffer;
    buffer.InitEmpty();
    int endLine = 0, endChar = 0;
    ASSERT_TRUE(buffer.InsertTextCore(nullptr, 0, 0, text.c_str(), endLine, endChar));
    ASSERT_EQ(static_cast<int>(lines.size()), buffer.GetLineCount());
    buffer.SetPath(L"C:\\work\\side.txt");

    CFilePartition copy, referring;
    ASSERT_TRUE(copy.BuildFromBuffer(buffer, comparetest::SideOptions()));
    ASSERT_TRUE(referring.BuildReferringTo(buffer, comparetest::SideOptions()));
    // The other side: lines deleted, changed and added, so that the rows take every status.
    std::vector<std::wstring> otherLines = lines;
    otherLines.erase(otherLines.begin() + 3, otherLines.begin() + 6);
    otherLines[10] = L"changed";
    otherLines.insert(otherLines.begin() + 20, {L"added", L"", L"\x100 added"});
    CFilePartition other;
    other.BuildFromBuffer(CLineList(otherLines), comparetest::SideOptions());

    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_STREQ(copy.GetName(), referring.GetName());
        ASSERT_EQ(copy.GetLineCount(), referring.GetLineCount());
        EXPECT_EQ(comparetest::Texts(copy), comparetest::Texts(referring));
        for (int line = 0; line < copy.GetLineCount(); ++line)
        {
            EXPECT_EQ(copy.GetHash(line), referring.GetHash(line)) << line;
            EXPECT_EQ(copy.GetLineKey(line), referring.GetLineKey(line)) << line;
            EXPECT_EQ(copy.IsBlankLine(line), referring.IsBlankLine(line)) << line;
            EXPECT_TRUE(referring.IsSameLine(line, copy, line)) << line;
            int fromCopy = 0, fromReferring = 0;
            EXPECT_EQ(other.FindLine(line, copy, fromCopy), other.FindLine(line, referring, fromReferring)) << line;
            EXPECT_EQ(fromCopy, fromReferring) << line;
        }
        for (const bool referringLeft : {true, false})
        {
            CFilePartition copyLeft, copyRight, left, right;
            CompareTextPartitions(referringLeft ? copy : other, referringLeft ? other : copy, copyLeft, copyRight);
            CompareTextPartitions(referringLeft ? referring : other, referringLeft ? other : referring, left, right);
            EXPECT_EQ(comparetest::Rows(copyLeft, copyRight), comparetest::Rows(left, right)) << referringLeft;
        }
    };
    check("as built");
    ASSERT_TRUE(buffer.InsertEmptyLinesCore(0, 2));
    ASSERT_TRUE(buffer.InsertEmptyLinesCore(7, 3));
    ASSERT_TRUE(buffer.InsertEmptyLinesCore(buffer.GetLineCount(), 1));
    check("after empty lines went into the buffer");
    for (CFilePartition* partition : {&copy, &referring})
    {
        partition->AddSourceLine(L"appended \x100");
        partition->AddSourceLine(L"");
        partition->AddSourceLine(L"appended");
    }
    check("after lines were appended");
}
