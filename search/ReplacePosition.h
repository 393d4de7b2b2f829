// Position arithmetic of replacing text: where a position goes when the text [start, oldEnd)
// becomes text ending at newEnd, and the position one character further on. Positions are
// (x character, y line); a byte position has y -1 and its offset's 32-bit pattern in x.
// Pure functions.
#pragma once

#include "framework/gdi/Types.h"

namespace ReplacePosition
{
// a lies before b: by line, then by character; two byte positions by their offsets read
// unsigned (offsets from 2 GB on have the sign bit set).
bool IsBefore(const CPoint& a, const CPoint& b);
// A position before the change stays; one after it moves with the text behind it. One
// inside the replaced text goes to the new text's start, or, for the end of a range
// (isRangeEnd), to its end, so that a range around a match still holds the replacement.
CPoint MoveAcross(const CPoint& pos, const CPoint& start, const CPoint& oldEnd, const CPoint& newEnd, bool isRangeEnd);
// One character past pos on a line of lineLength characters: the next line's start when
// that passes the line's end (and a next line exists, lastLine being the last).
CPoint StepPast(const CPoint& pos, int lineLength, int lastLine);
}
