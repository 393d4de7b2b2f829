#include "compare/LineCompare.h"

#include "compare/FilePartition.h"

namespace
{
// The two result partitions being written and the next unread line of each source.
class CLineComparison
{
public:
    CLineComparison(const CFilePartition& left, const CFilePartition& right, CFilePartition& leftResult,
                    CFilePartition& rightResult)
        : m_left(left), m_right(right), m_leftResult(leftResult), m_rightResult(rightResult)
    {
    }

    void Run();

private:
    void DeleteLeft()
    {
        m_leftResult.AddLineOf(m_left, m_i++, DiffDeleted);
        m_rightResult.AddBlankLine();
    }
    void AddRight()
    {
        m_leftResult.AddBlankLine();
        m_rightResult.AddLineOf(m_right, m_j++, DiffAdded);
    }
    void Pair(int rightLine, DiffLineStatus status)
    {
        m_leftResult.AddLineOf(m_left, m_i, status);
        m_rightResult.AddLineOf(m_right, rightLine, status);
    }

    const CFilePartition& m_left;
    const CFilePartition& m_right;
    CFilePartition& m_leftResult;
    CFilePartition& m_rightResult;
    int m_i = 0;
    int m_j = 0;
};

void CLineComparison::Run()
{
    const int leftCount = m_left.GetLineCount();
    const int rightCount = m_right.GetLineCount();
    while (m_i < leftCount)
    {
        if (m_j >= rightCount)
            break;
        while (m_i < leftCount && m_left.IsBlankLine(m_i) && !m_right.IsBlankLine(m_j))
            DeleteLeft();
        while (m_j < rightCount && m_right.IsBlankLine(m_j) && !m_left.IsBlankLine(m_i))
            AddRight();
        if (m_j >= rightCount || m_i >= leftCount)
            break;

        int p = m_j;
        if (m_left.FindLine(m_i, m_right, p))
        {
            if (p == m_j)
            {
                Pair(m_j++, DiffSame);
            }
            else
            {
                int q = m_i;
                if (m_right.FindLine(m_j, m_left, q) && q - m_i <= p - m_j)
                {
                    // The left side re-synchronises with no more skipped lines: drop those.
                    while (m_i < q)
                        DeleteLeft();
                    continue;
                }
                while (m_j < p)
                    AddRight();
                Pair(m_j++, DiffSame);
            }
        }
        else
        {
            int q = m_i;
            if (m_right.FindLine(m_j, m_left, q))
            {
                while (m_i < q)
                    DeleteLeft();
                continue;
            }
            Pair(m_j++, DiffChanged);
        }
        ++m_i;
    }
    // One side has run out: the rest of the other is one-sided.
    while (m_i < leftCount)
        DeleteLeft();
    while (m_j < rightCount)
        AddRight();
}
}

BOOL CompareTextPartitions(const CFilePartition& leftSource, const CFilePartition& rightSource,
                           CFilePartition& leftResult, CFilePartition& rightResult)
{
    leftResult.SetName(leftSource.GetName());
    rightResult.SetName(rightSource.GetName());
    // Each source line appears once in its result, beside at most one filler per line of the
    // other side.
    const int rows = leftSource.GetLineCount() + rightSource.GetLineCount();
    leftResult.Reserve(rows);
    rightResult.Reserve(rows);
    CLineComparison(leftSource, rightSource, leftResult, rightResult).Run();
    return TRUE;
}

