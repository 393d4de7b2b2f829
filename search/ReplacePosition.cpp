#include "search/ReplacePosition.h"

namespace
{
bool IsBefore(const CPoint& a, const CPoint& b)
{
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}
}

CPoint ReplacePosition::MoveAcross(const CPoint& pos, const CPoint& start, const CPoint& oldEnd, const CPoint& newEnd,
                                   bool isRangeEnd)
{
    if (!IsBefore(start, pos))
        return pos;
    if (IsBefore(pos, oldEnd))
        return isRangeEnd ? newEnd : start;
    if (pos.y == oldEnd.y)
        return CPoint(newEnd.x + pos.x - oldEnd.x, newEnd.y);
    return CPoint(pos.x, pos.y + newEnd.y - oldEnd.y);
}

CPoint ReplacePosition::StepPast(const CPoint& pos, int lineLength, int lastLine)
{
    if (pos.y >= 0 && pos.x + 1 > lineLength && pos.y < lastLine)
        return CPoint(0, pos.y + 1);
    return CPoint(pos.x + 1, pos.y);
}
