// Scanning UTF-16 text for one unit, eight units at a time: line feeds in a pasted text, tabs
// in a line whose display width is wanted.
#pragma once

#include <emmintrin.h>

// The first unit equal to unit in [p, end); null when there is none.
inline const wchar_t* FindWideUnit(const wchar_t* p, const wchar_t* end, wchar_t unit)
{
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
    for (; end - p >= 8; p += 8)
    {
        const int hit =
            _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), wanted));
        if (hit != 0)
            return p + __builtin_ctz(static_cast<unsigned>(hit)) / 2;
    }
    for (; p < end; ++p)
        if (*p == unit)
            return p;
    return nullptr;
}
