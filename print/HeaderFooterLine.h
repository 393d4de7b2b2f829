// A header or footer line as the page setup sheet edits it: three aligned parts (left,
// centre, right), each a text and the font codes written before it. Reading a stored line
// into parts and writing parts back into a line are pure functions; any thread.
//
// A stored line reads "codes &L text codes &C text codes &R text": the codes standing before
// an alignment code format the part that follows it. The codes of a part are, in this order
// and each only when set: &"face", &NN or &NN.N (size in points), &B, &I, &S, &U and &#RRGGBB
// (colour; black is no colour).
#pragma once

#include "framework/base/String.h"

#include <windows.h>

struct HeaderFooterPart
{
    wchar_t face[32] = {}; // at most 31 characters used
    int size = 0;          // tenths of a point; 0 = none
    BYTE bold = 0, italic = 0, strikeOut = 0, underline = 0;
    COLORREF colour = 0;   // 0 = none

    bool operator==(const HeaderFooterPart& other) const;
};

struct SHeaderFooterParts
{
    CString text[3]; // left, centre, right
    HeaderFooterPart part[3];
};

// Reads the codes of a part at p ("&" and a double quote first) into part, reset first;
// returns where reading stopped (the first character that is not one of the codes).
LPCWSTR ParsePartCodes(LPCWSTR p, HeaderFooterPart& part);
// The codes of a part, each only when set.
CString WritePartCodes(const HeaderFooterPart& part);
// A stored line split into its three parts.
SHeaderFooterParts LoadLine(LPCWSTR line);
// The three parts as a stored line, cut to kMaxHeaderFooterLine characters.
constexpr int kMaxHeaderFooterLine = 255;
CString StoreLine(const SHeaderFooterParts& parts);
