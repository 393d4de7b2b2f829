// The state of the line parser at one point of the text, carried from the end of one line
// (or row) to the start of the next. The view caches one per line; -1 there means "not
// computed", which is never a parser result.
#pragma once

#include <cstdint>
#include <vector>

using LineParseState = std::uint32_t;

enum LineParseStateBit : LineParseState
{
    ParseLineComment = 0x01,     // inside a single-line comment
    ParsePreprocessor = 0x02,    // inside a preprocessor line
    ParseBlockComment = 0x04,    // inside a multi-line comment
    ParseString = 0x08,          // inside a string (double quote)
    ParseChar = 0x10,            // inside a character literal (single quote)
    ParseAltLineComment = 0x20,  // inside the alternative single-line comment
    ParseAltBlockComment = 0x40, // inside the alternative multi-line comment
};

// The bits that survive the end of a line that does not end with a backslash.
constexpr LineParseState ParseStateKeptAtLineEnd = ParseBlockComment | ParseAltBlockComment;

// A place inside a line where its parse can go on: the parser's state there and the colour
// of the run that covers it. Views keep marks of long lines, a few hundred characters apart,
// so that a screen far to the right of a line is parsed only from the nearest mark.
struct SParseMark
{
    int m_nPos;
    LineParseState m_state;
    int m_nColour; // a TextColourIndex
};

// The marks of one line, made by a parse that started in m_lineStart at the line's start.
// A change of the line at character x leaves the marks at or before x - m_nReach + 1 as they
// were (the parser looks that far ahead of where a mark stands).
struct SParseMarks
{
    LineParseState m_lineStart = 0;
    int m_nReach = 1;
    std::vector<SParseMark> m_marks; // in order, kParseMarkSpacing or more apart
};

constexpr int kParseMarkSpacing = 512;
