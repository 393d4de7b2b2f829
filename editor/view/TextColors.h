// STextColors: the colour and flag table of a text view, 23 DWORDs stored as they are in
// the registry binary value "Colors" (92 bytes, entries in the order of Entry). The default
// constructor fills the program's defaults (system colours where the defaults follow the
// desktop); Blank() is the all-zero table a view holds until its settings are loaded.
// Plain data: any thread may copy it.
#pragma once

#include <windows.h>

struct STextColors
{
    enum Entry : int
    {
        Background = 0,
        NormalText = 1,
        SelBackground = 2,
        SelText = 3,
        Preprocessor = 4,
        Comment = 5,
        Number = 6,
        Unused7 = 7,
        Keyword1 = 8,
        String = 9,
        BracketText = 10,
        BracketBackground = 11,
        HighlightBrackets = 12, // flag: highlight matching brackets
        SyntaxHighlighting = 13, // flag: colour syntax
        Keyword2 = 14,
        MarginBackground = 15,
        LineNumberBackground = 16,
        LineNumberText = 17,
        CurrentLine = 18,
        Unused19 = 19,
        FindMark = 20,
        EditMarkModified = 21,
        EditMarkSaved = 22,
        EntryCount = 23,
    };

    STextColors();
    static STextColors Blank();

    DWORD& operator[](Entry entry) { return m_adwEntries[entry]; }
    DWORD operator[](Entry entry) const { return m_adwEntries[entry]; }

    DWORD m_adwEntries[EntryCount];
};

static_assert(sizeof(STextColors) == 92, "the registry value \"Colors\" holds exactly 92 bytes");
