#include "compare/LineCompare.h"

#include "compare/FilePartition.h"
#include "compare/LineAlignment.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace
{
// Numbers the distinct normalised lines of both sides: equal lines get equal numbers. A
// chained hash table over the partitions' line keys, checked against the texts, so that two
// texts that share a key still get numbers of their own. Its heads are sized once, at half
// the lines, and a class costs twelve bytes: fresh memory is what a comparison pays for most.
class CLineClasses
{
public:
    CLineClasses(const CFilePartition& left, const CFilePartition& right) : m_sides{&left, &right}
    {
        const size_t lines = static_cast<size_t>(left.GetLineCount()) + static_cast<size_t>(right.GetLineCount());
        int bits = 10;
        while (bits < 31 && (size_t{1} << bits) < lines / 2)
            ++bits;
        m_shift = 32 - bits;
        m_heads.assign(size_t{1} << bits, -1);
        m_classes.reserve(lines);
    }

    // side 0 is the left partition, 1 the right one.
    int ClassOf(int side, int line)
    {
        const CFilePartition& partition = *m_sides[side];
        const uint32_t key = partition.GetLineKey(line);
        int& head = m_heads[key >> m_shift];
        for (int lineClass = head; lineClass >= 0;)
        {
            const SClass& entry = m_classes[static_cast<size_t>(lineClass)];
            if (entry.key == key && partition.IsSameLine(line, *m_sides[entry.where & 1], static_cast<int>(entry.where >> 1)))
                return lineClass;
            lineClass = entry.next;
        }
        const int lineClass = static_cast<int>(m_classes.size());
        m_classes.push_back(SClass{key, head, static_cast<uint32_t>(line) << 1 | static_cast<uint32_t>(side)});
        head = lineClass;
        return lineClass;
    }

    // The first line of a class when it is a left line; -1 otherwise.
    int FirstLeftLine(int lineClass) const
    {
        const uint32_t where = m_classes[static_cast<size_t>(lineClass)].where;
        return (where & 1) == 0 ? static_cast<int>(where >> 1) : -1;
    }

private:
    struct SClass
    {
        uint32_t key;
        int next;       // the next class under the same head, -1 at the end
        uint32_t where; // the first line of the class, times two, plus its side
    };

    const CFilePartition* m_sides[2];
    std::vector<int> m_heads;
    std::vector<SClass> m_classes;
    int m_shift = 32;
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

    std::vector<int> leftClasses(static_cast<size_t>(leftCount)), rightClasses(static_cast<size_t>(rightCount));
    {
        CLineClasses classes(leftSource, rightSource);
        for (int i = 0; i < leftCount; ++i)
            leftClasses[static_cast<size_t>(i)] = classes.ClassOf(0, i);
        // Two versions of a text run in step for long stretches: a right line equal to the
        // left line after the last one it met takes that line's class without a look-up.
        int next = 0;
        for (int j = 0; j < rightCount; ++j)
        {
            if (next < leftCount && rightSource.IsSameLine(j, leftSource, next))
            {
                rightClasses[static_cast<size_t>(j)] = leftClasses[static_cast<size_t>(next++)];
                continue;
            }
            const int lineClass = classes.ClassOf(1, j);
            rightClasses[static_cast<size_t>(j)] = lineClass;
            const int first = classes.FirstLeftLine(lineClass);
            if (first >= 0)
                next = first + 1;
        }
    }
    std::vector<char> leftChanged, rightChanged;
    SAlignmentLimits limits;
    limits.nCostLimit = DefaultAlignmentCostLimit(leftClasses.size(), rightClasses.size());
    AlignLines(std::move(leftClasses), std::move(rightClasses), leftChanged, rightChanged, limits);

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
