// CXNamedColors: one colour read from a text as the HTML static control writes colours:
// "r,g,b" (decimal, low 8 bits of each), "#RRGGBB", one of the 140 web colour names or one of
// the system colour names (any case). A system colour is kept as 0x80000000 | its index and
// read from the system when GetRGB is called. A text that matches nothing is black.
// A value object; any thread.
#pragma once

#include <windows.h>

class CXNamedColors
{
public:
    explicit CXNamedColors(LPCWSTR text);
    virtual ~CXNamedColors() = default;

    COLORREF GetRGB() const;
    // The stored value (a COLORREF, or 0x80000000 | a system colour index).
    DWORD GetValue() const { return m_value; }

private:
    DWORD m_value = 0;
};
