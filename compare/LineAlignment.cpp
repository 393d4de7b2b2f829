#include "compare/LineAlignment.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace
{
// One piece of the alignment still to do: a[xoff, xlim) against b[yoff, ylim).
struct SPart
{
    int xoff, xlim, yoff, ylim;
};

struct SSplit
{
    int x, y;
};

// Myers' search for the middle of an optimal path, from both ends at once, in two vectors
// indexed by diagonal (x - y): the furthest x a path of the current cost reaches on it.
class CAligner
{
public:
    CAligner(const std::vector<int>& a, const std::vector<int>& b, std::vector<char>& changedA,
             std::vector<char>& changedB, int costLimit)
        : m_a(a.data()), m_b(b.data()), m_changedA(changedA.data()), m_changedB(changedB.data()),
          m_costLimit(costLimit)
    {
        // Left uncleared: the search writes every diagonal before it reads it, and reaches
        // only the diagonals near the middle when the texts are alike, so most of the
        // vectors are never touched.
        const size_t diagonals = a.size() + b.size() + 3;
        m_forwardStore.reset(new int[diagonals]);
        m_backwardStore.reset(new int[diagonals]);
        // Diagonals run from -|b| - 1 to |a| + 1.
        m_forward = m_forwardStore.get() + b.size() + 1;
        m_backward = m_backwardStore.get() + b.size() + 1;
    }

    void Run(int n, int m)
    {
        std::vector<SPart> parts{{0, n, 0, m}};
        while (!parts.empty())
        {
            SPart part = parts.back();
            parts.pop_back();
            // Common heads and tails are aligned at once.
            while (part.xoff < part.xlim && part.yoff < part.ylim && m_a[part.xoff] == m_b[part.yoff])
            {
                ++part.xoff;
                ++part.yoff;
            }
            while (part.xlim > part.xoff && part.ylim > part.yoff && m_a[part.xlim - 1] == m_b[part.ylim - 1])
            {
                --part.xlim;
                --part.ylim;
            }
            if (part.xoff == part.xlim || part.yoff == part.ylim)
            {
                MarkAll(part);
                continue;
            }
            const SSplit split = FindSplit(part);
            if ((split.x == part.xoff && split.y == part.yoff) || (split.x == part.xlim && split.y == part.ylim))
            {
                // No division: cannot happen with an optimal split; never loop on it.
                MarkAll(part);
                continue;
            }
            // The first half is done first: pushed last.
            parts.push_back(SPart{split.x, part.xlim, split.y, part.ylim});
            parts.push_back(SPart{part.xoff, split.x, part.yoff, split.y});
        }
    }

private:
    void MarkAll(const SPart& part)
    {
        for (int x = part.xoff; x < part.xlim; ++x)
            m_changedA[x] = 1;
        for (int y = part.yoff; y < part.ylim; ++y)
            m_changedB[y] = 1;
    }

    SSplit FindSplit(const SPart& part)
    {
        const int xoff = part.xoff, xlim = part.xlim, yoff = part.yoff, ylim = part.ylim;
        int* const fd = m_forward;
        int* const bd = m_backward;
        const int dmin = xoff - ylim, dmax = xlim - yoff;
        const int fmid = xoff - yoff, bmid = xlim - ylim;
        int fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
        const bool odd = ((fmid - bmid) & 1) != 0;
        fd[fmid] = xoff;
        bd[bmid] = xlim;
        for (int cost = 1;; ++cost)
        {
            // Forward: one more edit on every diagonal in reach, then the snake of equal lines.
            if (fmin > dmin)
                fd[--fmin - 1] = -1;
            else
                ++fmin;
            if (fmax < dmax)
                fd[++fmax + 1] = -1;
            else
                --fmax;
            for (int d = fmax; d >= fmin; d -= 2)
            {
                const int lower = fd[d - 1], upper = fd[d + 1];
                // The furthest reach: one deletion from the diagonal below, or one insertion
                // from the one above.
                int x = lower >= upper ? lower + 1 : upper;
                int y = x - d;
                while (x < xlim && y < ylim && m_a[x] == m_b[y])
                {
                    ++x;
                    ++y;
                }
                fd[d] = x;
                if (odd && bmin <= d && d <= bmax && bd[d] <= x)
                    return SSplit{x, y};
            }

            // Backward, the same from the ends.
            if (bmin > dmin)
                bd[--bmin - 1] = INT_MAX;
            else
                ++bmin;
            if (bmax < dmax)
                bd[++bmax + 1] = INT_MAX;
            else
                --bmax;
            for (int d = bmax; d >= bmin; d -= 2)
            {
                const int lower = bd[d - 1], upper = bd[d + 1];
                int x = lower < upper ? lower : upper - 1;
                int y = x - d;
                while (x > xoff && y > yoff && m_a[x - 1] == m_b[y - 1])
                {
                    --x;
                    --y;
                }
                bd[d] = x;
                if (!odd && fmin <= d && d <= fmax && x <= fd[d])
                    return SSplit{x, y};
            }

            if (m_costLimit > 0 && cost >= m_costLimit)
                return FurthestReach(part, fmin, fmax, bmin, bmax);
        }
    }

    // Too expensive: divide where a path of the cost spent got furthest, forward or backward.
    SSplit FurthestReach(const SPart& part, int fmin, int fmax, int bmin, int bmax) const
    {
        int forwardBest = -1, forwardX = part.xoff;
        for (int d = fmax; d >= fmin; d -= 2)
        {
            int x = std::min(m_forward[d], part.xlim);
            int y = x - d;
            if (y > part.ylim)
            {
                x = part.ylim + d;
                y = part.ylim;
            }
            if (x + y > forwardBest)
            {
                forwardBest = x + y;
                forwardX = x;
            }
        }
        int backwardBest = INT_MAX, backwardX = part.xlim;
        for (int d = bmax; d >= bmin; d -= 2)
        {
            int x = std::max(m_backward[d], part.xoff);
            int y = x - d;
            if (y < part.yoff)
            {
                x = part.yoff + d;
                y = part.yoff;
            }
            if (x + y < backwardBest)
            {
                backwardBest = x + y;
                backwardX = x;
            }
        }
        if ((part.xlim + part.ylim) - backwardBest < forwardBest - (part.xoff + part.yoff))
            return SSplit{forwardX, forwardBest - forwardX};
        return SSplit{backwardX, backwardBest - backwardX};
    }

    const int* m_a;
    const int* m_b;
    char* m_changedA;
    char* m_changedB;
    int m_costLimit;
    std::unique_ptr<int[]> m_forwardStore;
    std::unique_ptr<int[]> m_backwardStore;
    int* m_forward = nullptr;
    int* m_backward = nullptr;
};
}

namespace
{
// Keeps, in place and in order, the lines of a sequence whose class both sides hold; the
// others are marked changed at once.
void KeepLinesOnBothSides(std::vector<int>& lines, const std::vector<unsigned char>& onSides, std::vector<char>& changed)
{
    size_t kept = 0;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (onSides[static_cast<size_t>(lines[i])] == 3)
            lines[kept++] = lines[i];
        else
            changed[i] = 1;
    }
    lines.resize(kept);
}

// The verdicts on the kept lines, back onto the lines they were kept from: the lines not yet
// marked, in order.
void MarkKeptLines(const std::vector<char>& keptChanged, std::vector<char>& changed)
{
    size_t kept = 0;
    for (char& mark : changed)
        if (!mark)
            mark = keptChanged[kept++];
}
}

int DefaultAlignmentCostLimit(size_t linesA, size_t linesB)
{
    const double root = std::sqrt(static_cast<double>(linesA + linesB));
    return std::max(4096, static_cast<int>(4 * root));
}

void AlignLines(std::vector<int> a, std::vector<int> b, std::vector<char>& changedA, std::vector<char>& changedB,
                const SAlignmentLimits& limits)
{
    changedA.assign(a.size(), 0);
    changedB.assign(b.size(), 0);

    // A line whose class the other side lacks can never be common: set it aside, so that the
    // search only walks lines that may match.
    int classes = 0;
    for (int c : a)
        classes = std::max(classes, c + 1);
    for (int c : b)
        classes = std::max(classes, c + 1);
    std::vector<unsigned char> onSides(static_cast<size_t>(classes), 0);
    for (int c : a)
        onSides[static_cast<size_t>(c)] |= 1;
    for (int c : b)
        onSides[static_cast<size_t>(c)] |= 2;
    KeepLinesOnBothSides(a, onSides, changedA);
    KeepLinesOnBothSides(b, onSides, changedB);

    std::vector<char> keptChangedA(a.size(), 0), keptChangedB(b.size(), 0);
    CAligner aligner(a, b, keptChangedA, keptChangedB, limits.nCostLimit);
    aligner.Run(static_cast<int>(a.size()), static_cast<int>(b.size()));
    MarkKeptLines(keptChangedA, changedA);
    MarkKeptLines(keptChangedB, changedB);
}
