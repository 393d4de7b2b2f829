// Where saved windows may go: a rectangle read from the settings (a floating pane, a window
// placement) is outside input. XTPIsStoredRectValid says whether it can be a window's at all;
// it may still name a monitor that is gone, and XTPFitRectToWorkArea moves it onto the work
// area of the nearest monitor. User-interface thread only; no failures.
#pragma once

#include "framework/gdi/Types.h"

// Larger than any desktop of today, small enough that sums and differences of coordinates
// cannot overflow.
const int kXTPMaxStoredCoordinate = 100000;

// TRUE when each edge lies within kXTPMaxStoredCoordinate of 0 and, checked only then, left
// lies before right and top before bottom by at least minSize: no width is taken before the
// edges are known to be in range, so a reversed rectangle cannot pass by wrapping around.
BOOL XTPIsStoredRectValid(const RECT& rc, int minSize);

// TRUE when rc was moved (or shrunk to fit): too little of it was on any monitor to be
// reached with the mouse. A rectangle larger than the work area is made to fit it.
BOOL XTPFitRectToWorkArea(CRect& rc);
// The work area of the monitor nearest to the rectangle.
CRect XTPWorkAreaOf(const CRect& rc);
