// The state of the line parser at one point of the text, carried from the end of one line
// (or row) to the start of the next. The view caches one per line; -1 there means "not
// computed", which is never a parser result.
#pragma once

#include <cstdint>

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
