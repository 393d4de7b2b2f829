// The mouse-wheel setting shared by the scrolling views (text and hexadecimal).
// Any thread; nothing fails: a failed query answers the default.
#pragma once

#include "framework/base/AfxBase.h"

// Lines one notch of the wheel scrolls: SPI_GETWHEELSCROLLLINES, 3 when the system cannot
// tell. The system may answer 0 (the wheel does not scroll) or WHEEL_PAGESCROLL (-1 as an
// int: a page per notch).
int GetMouseWheelScrollLines();
