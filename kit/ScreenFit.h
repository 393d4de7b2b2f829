// Where saved windows may go: a rectangle read from the settings (a floating pane, a window
// placement) may name a monitor that is gone. XTPFitRectToWorkArea moves such a rectangle
// onto the work area of the nearest monitor. User-interface thread only; no failures.
#pragma once

#include "framework/gdi/Types.h"

// TRUE when rc was moved (or shrunk to fit): too little of it was on any monitor to be
// reached with the mouse. A rectangle larger than the work area is made to fit it.
BOOL XTPFitRectToWorkArea(CRect& rc);
// The work area of the monitor nearest to the rectangle.
CRect XTPWorkAreaOf(const CRect& rc);
