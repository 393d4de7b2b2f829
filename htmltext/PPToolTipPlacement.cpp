// Where a tip goes: the pointer side flips and the pointer position moves so that the window
// stays on the virtual screen, and a window that still passes an edge is moved onto it.
#include "htmltext/PPToolTip.h"

namespace
{
enum Side
{
    Top = 0,    // pointer on top: the balloon lies below the point
    Bottom = 1, // above the point
    Left = 2,   // to the right of the point
    Right = 3,  // to the left of the point
};
enum Position
{
    NearStart = 0, // near the left (or top) corner
    NearEnd = 1,   // near the right (or bottom) corner
    Centred = 2,
};

// The position along a side of length size at p, between the screen's low and high edges.
int CheckPosition(int position, int p, int size, int offset, int low, int high)
{
    switch (position)
    {
    case NearStart:
        if (p + size - offset > high)
            return p - size + offset < low ? Centred : NearEnd;
        return NearStart;
    case NearEnd:
        if (p - size + offset < low)
            return p + size - offset > high ? Centred : NearStart;
        return NearEnd;
    default:
        if (p - low < offset)
            return NearStart;
        if (high - p < offset)
            return NearEnd;
        return Centred;
    }
}

// The tip's place along a side of length size (window from p - tip to p - tip + size).
int TipAlong(int position, int p, int size, int offset, int low, int high)
{
    int tip = position == NearStart ? offset : position == NearEnd ? size - offset : size / 2;
    if (position == Centred)
    {
        if (p - tip < low && p - tip + size <= high)
            tip = p - low;
        else if (p - tip + size > high && p - tip >= low)
            tip = size - (high - p);
    }
    // Final clamp onto the edge the position starts from.
    if (position == NearEnd)
    {
        if (p - tip + size > high)
            tip = p + size - high;
    }
    else if (p - tip < low)
        tip = p - low;
    return tip;
}
}

PPToolTipPlacement PlacePPToolTip(POINT anchor, SIZE body, int direction, const PPToolTipSizes& sizes,
                                  const RECT& screen)
{
    int side = (direction >> 4) & 3;
    int position = direction & 0xF;
    if (position > Centred)
        position = NearStart;
    const bool vertical = side == Top || side == Bottom;
    const int width = body.cx + (vertical ? 0 : sizes.pointerHeight);
    const int height = body.cy + (vertical ? sizes.pointerHeight : 0);
    const int o = sizes.pointerOffset;

    if (vertical)
    {
        position = CheckPosition(position, anchor.x, width, o, screen.left, screen.right);
        if (side == Top && anchor.y + height > screen.bottom)
            side = Bottom;
        else if (side == Bottom && anchor.y - height < screen.top)
            side = Top;
    }
    else
    {
        if (side == Left && anchor.x + width > screen.right)
            side = Right;
        else if (side == Right && anchor.x - width < screen.left)
            side = Left;
        position = CheckPosition(position, anchor.y, height, o, screen.top, screen.bottom);
    }

    PPToolTipPlacement placement;
    placement.direction = (side << 4) | position;
    if (vertical)
    {
        placement.tip.y = side == Top ? 0 : height;
        placement.tip.x = TipAlong(position, anchor.x, width, o, screen.left, screen.right);
    }
    else
    {
        placement.tip.x = side == Left ? 0 : width;
        placement.tip.y = TipAlong(position, anchor.y, height, o, screen.top, screen.bottom);
    }
    placement.window = CRect(CPoint(anchor.x - placement.tip.x, anchor.y - placement.tip.y), CSize(width, height));
    placement.body = CRect(0, 0, body.cx, body.cy);
    if (side == Top)
        placement.body.OffsetRect(0, sizes.pointerHeight);
    else if (side == Left)
        placement.body.OffsetRect(sizes.pointerHeight, 0);
    return placement;
}
