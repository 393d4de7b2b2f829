// Case folding of syntax definitions: delimiters, keywords, extensions and file names ignore
// the case of A-Z only and compare every other character exactly.
#pragma once

#include "framework/base/String.h"

inline wchar_t FoldAsciiCase(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
}

inline CString FoldAsciiCase(CString text)
{
    for (wchar_t& c : text.Str())
        c = FoldAsciiCase(c);
    return text;
}
