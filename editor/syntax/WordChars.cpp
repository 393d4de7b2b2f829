/*
 * Fills the 65,536-bit character table during static initialisation, before main; static
 * initialisers in other source files cannot rely on its contents.
 */
#include "editor/syntax/WordChars.h"

#include <cwctype>

namespace
{
std::bitset<0x10000> BuildAlnumTable()
{
    std::bitset<0x10000> table;
    for (unsigned c = 0; c < 0x10000; ++c)
    {
        bool latin1Letter = c >= 0xC0 && c <= 0xFF && c != 0xF7;
        if (latin1Letter || std::iswalnum(static_cast<wint_t>(c)))
            table.set(c);
    }
    return table;
}

const std::bitset<0x10000> s_alnumChars = BuildAlnumTable();
}

const std::bitset<0x10000>& g_alnumChars = s_alnumChars;
