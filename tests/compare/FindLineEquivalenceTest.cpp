// The indexed line search against the plain forward scan it replaces, on random partitions
// made from a few line texts so that equal lines, normalisation variants and a hash collision
// are common.
#include "compare/LineCompare.h"

#include "CompareTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Look at each line from pos on; a line matches when its stored hash and normalised text
// equal those of the wanted line.
BOOL ScanFindLine(const CFilePartition& self, int line, const CFilePartition& other, int& pos)
{
    if (self.GetHashCount() == 0 || line >= self.GetLineCount() || other.GetHashCount() == 0)
        return FALSE;
    const uint32_t hash = self.GetHash(line);
    const CString text = self.GetNormalizedLine(line);
    for (int k = pos; k < other.GetLineCount(); ++k)
        if (other.GetHash(k) == hash && other.GetNormalizedLine(k) == text)
        {
            pos = k;
            return TRUE;
        }
    return FALSE;
}

// Variants that differ only in case or white space, and "ac" and "b`", which share a hash.
const wchar_t* const kTexts[] = {L"a", L"A", L"a ", L" a", L"", L" \t", L"b", L"ac", L"b`", L"B\t"};
constexpr unsigned kTextCount = sizeof(kTexts) / sizeof(kTexts[0]);

CDiffStringArray RandomOptions(std::mt19937& random)
{
    static const wchar_t* const choices[][3] = {
        {nullptr},
        {L"trailwhitespaces;no"},
        {L"indent;no", L"case;no"},
        {L"trailwhitespaces;Yes", L"case;yes"},
        {L"indent;no", L"trailwhitespaces;no", L"case;no"},
    };
    CDiffStringArray options;
    for (const wchar_t* entry : choices[random() % 5])
        if (entry)
            options.Add(entry);
    return options;
}

// Mostly source lines; now and then a line without a hash, which counts as hash 0. Lines come
// from the texts above and, with a larger alphabet, from "w0", "w1"...: then equal lines lie
// further apart and the search goes past its first few lines to the index.
void AddRandomLines(CFilePartition& partition, int count, unsigned alphabet, std::mt19937& random)
{
    for (int i = 0; i < count; ++i)
    {
        const unsigned pick = random() % alphabet;
        CString text = pick < kTextCount ? CString(kTexts[pick]) : CString();
        if (pick >= kTextCount)
            text.Format(L"w%u", pick);
        if (random() % 40 == 0)
            partition.AddLine(text, DiffSame);
        else
            partition.AddSourceLine(text);
    }
}

// Every line (and one past the end) from every position (and one past the end).
void ExpectSameSearches(const CFilePartition& self, const CFilePartition& other, unsigned seed)
{
    for (int line = 0; line <= self.GetLineCount(); ++line)
        for (int from = 0; from <= other.GetLineCount(); ++from)
        {
            int indexed = from, scanned = from;
            const BOOL found = self.FindLine(line, other, indexed);
            ASSERT_EQ(ScanFindLine(self, line, other, scanned), found)
                << "seed " << seed << " line " << line << " from " << from;
            ASSERT_EQ(scanned, indexed) << "seed " << seed << " line " << line << " from " << from;
        }
}
}

TEST(FindLineEquivalence, IndexedSearchAnswersAsTheForwardScanOnRandomPartitions)
{
    const unsigned firstSeed = 20261214;
    for (unsigned seed = firstSeed; seed < firstSeed + 3000; ++seed)
    {
        std::mt19937 random(seed);
        CFilePartition left, right;
        left.AppendOptions(RandomOptions(random));
        right.AppendOptions(RandomOptions(random));
        const unsigned alphabet = seed % 3 == 0 ? 40 : kTextCount;
        AddRandomLines(left, static_cast<int>(random() % 40), alphabet, random);
        AddRandomLines(right, static_cast<int>(random() % 40), alphabet, random);
        ExpectSameSearches(left, right, seed);
        ExpectSameSearches(right, left, seed);
        if (HasFatalFailure())
            return;

        // The index follows lines and options added after a search.
        AddRandomLines(right, 3, alphabet, random);
        if (seed % 7 == 0)
            right.SetOption(L"case", L"no");
        ExpectSameSearches(left, right, seed);
        if (HasFatalFailure())
            return;
    }
}
