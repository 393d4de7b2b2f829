// CCrystalLineMarker: the painter of the symbols in a text view's margin (bookmark boxes,
// edit-mark strips, shapes). The view owns one, made on the first margin it draws, and sets
// the kind and colours before each call. Until the margin drawing exists this is the bare
// class with its fields; it draws nothing. User-interface thread only.
#pragma once

#include <windows.h>

class CCrystalLineMarker
{
public:
    virtual ~CCrystalLineMarker() = default;

    int m_nKind = 0;              // shape kind
    COLORREF m_crOutline = 0;     // pen, digit colour
    COLORREF m_crFill = 0xFFFFFF; // brush, digit background
};
