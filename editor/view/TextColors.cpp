#include "editor/view/TextColors.h"

#include <cstring>

STextColors::STextColors()
{
    const DWORD defaults[EntryCount] = {
        ::GetSysColor(COLOR_WINDOW),
        ::GetSysColor(COLOR_WINDOWTEXT),
        ::GetSysColor(COLOR_HIGHLIGHT),
        ::GetSysColor(COLOR_HIGHLIGHTTEXT),
        0xC08000, // preprocessor
        0x8000,   // comment
        0x80,     // number
        0,
        0xFF0000, // keywords of group 1
        0x80,     // string
        0xC0,     // matching bracket text
        ::GetSysColor(COLOR_WINDOW),
        1,        // highlight matching brackets
        1,        // syntax highlighting
        0xFF,     // keywords of group 2
        ::GetSysColor(COLOR_BTNFACE),
        ::GetSysColor(COLOR_WINDOW),
        0xFF0000, // line-number text
        0xFFFF,   // current line
        ::GetSysColor(COLOR_WINDOWTEXT),
        0xCCFFCC, // find marks
        0xA4A4F0, // edit mark of a modified line
        0x6CE26C, // edit mark of a modified and saved line
    };
    std::memcpy(m_adwEntries, defaults, sizeof(m_adwEntries));
}

STextColors STextColors::Blank()
{
    STextColors colors;
    std::memset(colors.m_adwEntries, 0, sizeof(colors.m_adwEntries));
    return colors;
}
