#include "compare/LineCompare.h"

#include "compare/FilePartition.h"
#include "compare/LineAlignment.h"

#include <cstdint>
#include <vector>

namespace
{
// Numbers the distinct normalised lines of both sides: equal lines get equal numbers. An open
// hash table over the partitions' line keys, checked against the texts, so that two texts
// that share a key still get numbers of their own. The table starts at a quarter of the lines
// and doubles as numbers are given out: fresh memory is costly, and texts repeat many lines.
class CLineClasses
{
public:
    CLineClasses(const CFilePartition& left, const CFilePartition& right) : m_sides{&left, &right}
    {
        const size_t lines = static_cast<size_t>(left.GetLineCount()) + static_cast<size_t>(right.GetLineCount());
        int bits = 12;
        while ((size_t{1} << bits) < lines / 4)
            ++bits;
        m_representatives.reserve(size_t{1} << (bits - 1));
        Resize(bits);
    }

    // side 0 is the left partition, 1 the right one.
    int ClassOf(int side, int line)
    {
        const CFilePartition& partition = *m_sides[side];
        const uint64_t key = partition.GetLineKey(line);
        const uint32_t print = Fingerprint(key);
        for (size_t slot = Home(key);; slot = (slot + 1) & m_mask)
        {
            SSlot& entry = m_slots[slot];
            if (entry.lineClass < 0)
            {
                const int lineClass = static_cast<int>(m_representatives.size());
                m_representatives.push_back(SLine{side, line});
                entry = SSlot{print, lineClass};
                if (2 * m_representatives.size() > m_slots.size())
                    Resize(m_bits + 1);
                return lineClass;
            }
            if (entry.fingerprint != print)
                continue;
            const SLine& first = m_representatives[static_cast<size_t>(entry.lineClass)];
            if (partition.IsSameLine(line, *m_sides[first.side], first.line))
                return entry.lineClass;
        }
    }

private:
    struct SSlot
    {
        uint32_t fingerprint = 0;
        int lineClass = -1;
    };
    struct SLine
    {
        int side;
        int line;
    };

    static uint32_t Fingerprint(uint64_t key) { return static_cast<uint32_t>(key); }
    size_t Home(uint64_t key) const { return static_cast<size_t>((key * 11400714819323198485ull) >> (64 - m_bits)); }

    void Resize(int bits)
    {
        m_bits = bits;
        m_mask = (size_t{1} << bits) - 1;
        m_slots.assign(size_t{1} << bits, SSlot{});
        for (size_t lineClass = 0; lineClass < m_representatives.size(); ++lineClass)
        {
            const SLine& first = m_representatives[lineClass];
            const uint64_t key = m_sides[first.side]->GetLineKey(first.line);
            size_t slot = Home(key);
            while (m_slots[slot].lineClass >= 0)
                slot = (slot + 1) & m_mask;
            m_slots[slot] = SSlot{Fingerprint(key), static_cast<int>(lineClass)};
        }
    }

    const CFilePartition* m_sides[2];
    std::vector<SSlot> m_slots;
    std::vector<SLine> m_representatives; // the first line of each class
    size_t m_mask = 0;
    int m_bits = 0;
};

// The two result partitions being written.
class CRowWriter
{
public:
    CRowWriter(const CFilePartition& left, const CFilePartition& right, CFilePartition& leftResult,
               CFilePartition& rightResult)
        : m_left(left), m_right(right), m_leftResult(leftResult), m_rightResult(rightResult)
    {
    }

    void Delete(int i)
    {
        m_leftResult.AddLineOf(m_left, i, DiffDeleted);
        m_rightResult.AddBlankLine();
    }
    void Add(int j)
    {
        m_leftResult.AddBlankLine();
        m_rightResult.AddLineOf(m_right, j, DiffAdded);
    }
    void Pair(int i, int j, DiffLineStatus status)
    {
        m_leftResult.AddLineOf(m_left, i, status);
        m_rightResult.AddLineOf(m_right, j, status);
    }

    // Left lines [i, iEnd) gone and right lines [j, jEnd) new, between two common lines.
    void Hunk(int i, int iEnd, int j, int jEnd)
    {
        while (i < iEnd && j < jEnd)
        {
            const bool leftBlank = m_left.IsBlankLine(i) != FALSE;
            const bool rightBlank = m_right.IsBlankLine(j) != FALSE;
            if (leftBlank && !rightBlank)
                Delete(i++);
            else if (rightBlank && !leftBlank)
                Add(j++);
            else if (leftBlank)
                Pair(i++, j++, DiffSame); // two blank lines are equal lines
            else
                Pair(i++, j++, DiffChanged);
        }
        while (i < iEnd)
            Delete(i++);
        while (j < jEnd)
            Add(j++);
    }

private:
    const CFilePartition& m_left;
    const CFilePartition& m_right;
    CFilePartition& m_leftResult;
    CFilePartition& m_rightResult;
};
}

BOOL CompareTextPartitions(const CFilePartition& leftSource, const CFilePartition& rightSource,
                           CFilePartition& leftResult, CFilePartition& rightResult)
{
    leftResult.SetName(leftSource.GetName());
    rightResult.SetName(rightSource.GetName());
    const int leftCount = leftSource.GetLineCount();
    const int rightCount = rightSource.GetLineCount();
    // Each source line appears once in its result, beside at most one filler per line of the
    // other side.
    leftResult.Reserve(leftCount + rightCount);
    rightResult.Reserve(leftCount + rightCount);

    std::vector<int> leftClasses(static_cast<size_t>(leftCount)), rightClasses(static_cast<size_t>(rightCount));
    {
        CLineClasses classes(leftSource, rightSource);
        for (int i = 0; i < leftCount; ++i)
            leftClasses[static_cast<size_t>(i)] = classes.ClassOf(0, i);
        for (int j = 0; j < rightCount; ++j)
            rightClasses[static_cast<size_t>(j)] = classes.ClassOf(1, j);
    }
    std::vector<char> leftChanged, rightChanged;
    SAlignmentLimits limits;
    limits.nCostLimit = DefaultAlignmentCostLimit(leftClasses.size(), rightClasses.size());
    AlignLines(leftClasses, rightClasses, leftChanged, rightChanged, limits);

    CRowWriter rows(leftSource, rightSource, leftResult, rightResult);
    int i = 0, j = 0;
    while (i < leftCount || j < rightCount)
    {
        if (i < leftCount && j < rightCount && !leftChanged[static_cast<size_t>(i)] &&
            !rightChanged[static_cast<size_t>(j)])
        {
            rows.Pair(i++, j++, DiffSame);
            continue;
        }
        int iEnd = i, jEnd = j;
        while (iEnd < leftCount && leftChanged[static_cast<size_t>(iEnd)])
            ++iEnd;
        while (jEnd < rightCount && rightChanged[static_cast<size_t>(jEnd)])
            ++jEnd;
        if (iEnd == i && jEnd == j)
        {
            // A common line without its partner (one side has run out): one-sided.
            if (i < leftCount)
                rows.Delete(i++);
            else
                rows.Add(j++);
            continue;
        }
        rows.Hunk(i, iEnd, j, jEnd);
        i = iEnd;
        j = jEnd;
    }
    return TRUE;
}
