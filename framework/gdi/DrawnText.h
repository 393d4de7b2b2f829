// Text as it is drawn, not as it is measured. GetTextExtentPoint32 and DrawText's DT_CALCRECT
// add up each character's advance; a font whose glyphs are drawn wider than those advances
// say (advances rounded down, as Wine's substitutes for the dialog fonts are) paints past the
// measured width, and a control sized to the measured width cuts the last letters of its
// longest line ("the changes wi"). These functions draw the text once into a memory bitmap
// and answer how far its ink really reaches.
// User-interface thread; nothing throws (a text that cannot be drawn answers its measured
// width); each call costs a draw of the text or, for a fit, a few.
#pragma once

#include <windows.h>

// The width from the left edge to the last pixel the text paints, drawn in the font with the
// DrawText format given (DT_WORDBREAK wraps it at wrapWidth; DT_CALCRECT is ignored), never
// less than DrawText's DT_CALCRECT measure; 0 for an empty text.
int AfxDrawnTextWidth(HFONT hFont, LPCWSTR text, UINT format, int wrapWidth);

// The width a text control needs so that its text, wrapped at the control's width
// (DT_WORDBREAK), is not cut: width itself when the drawn text fits in it, otherwise wider,
// wrapped again at each new width until the drawn text fits.
int AfxFitWrappedTextWidth(HFONT hFont, LPCWSTR text, UINT format, int width);
