/*
 * Works out where a text or byte position lands once a match is replaced, with IsBefore giving the
 * order that MoveAcross decides by and OffsetSum wrapping 32-bit patterns where StepPast and
 * MoveAcross add in x.
 */
#include "search/ReplacePosition.h"

bool ReplacePosition::IsBefore(const CPoint& a, const CPoint& b)
{
    if (a.y < 0 && b.y < 0)
        return static_cast<UINT>(a.x) < static_cast<UINT>(b.x);
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

namespace
{
// x + y - z over byte offsets' 32-bit patterns, without signed overflow.
int OffsetSum(int x, int y, int z)
{
    return static_cast<int>(static_cast<UINT>(x) + static_cast<UINT>(y) - static_cast<UINT>(z));
}
}

CPoint ReplacePosition::MoveAcross(const CPoint& pos, const CPoint& start, const CPoint& oldEnd, const CPoint& newEnd,
                                   bool isRangeEnd)
{
    if (!IsBefore(start, pos))
        return pos;
    if (IsBefore(pos, oldEnd))
        return isRangeEnd ? newEnd : start;
    // On the old end's line, x keeps its distance from that end: oldEnd.x 8, newEnd.x 5 and pos.x
    // 10 give 7.
    if (pos.y == oldEnd.y)
        return CPoint(OffsetSum(newEnd.x, pos.x, oldEnd.x), newEnd.y);
    return CPoint(pos.x, pos.y + newEnd.y - oldEnd.y);
}

CPoint ReplacePosition::StepPast(const CPoint& pos, int lineLength, int lastLine)
{
    if (pos.y >= 0 && pos.x + 1 > lineLength && pos.y < lastLine)
        return CPoint(0, pos.y + 1);
    return CPoint(OffsetSum(pos.x, 1, 0), pos.y);
}
