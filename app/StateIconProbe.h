// Which document-state picture an icon shows: the probe reports it for every tab, so that a
// test sees the picture a user sees rather than the number a frame keeps. Icons are compared
// pixel by pixel (colours and mask) with the pictures of bitmap 153.
// User-interface thread only; never fails.
#pragma once

#include <windows.h>

// The index (0-8) of the state picture the icon shows; -1 for no icon or another picture.
int StateIconIndexOf(HICON hIcon);
