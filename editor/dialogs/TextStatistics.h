// Counting of the Statistics dialog: lines, empty lines, words (runs of characters other
// than blanks and tabs), characters with and without blanks, and the longest line, over a
// range of a text buffer. Pure computation on the caller's thread; positions outside the
// buffer are clamped to it, so nothing throws.
#pragma once

#include <windows.h>

class CCrystalTextBuffer;

struct STextStatistics
{
    int m_nLines = 0;
    int m_nEmptyLines = 0;
    int m_nWords = 0;
    int m_nCharacters = 0;
    int m_nNonBlankCharacters = 0;
    int m_nBlankCharacters = 0;
    int m_nLongestLine = 0; // in characters, of whole lines
};

// Counts from start to end (x = character, y = line; start not after end).
STextStatistics CountTextStatistics(const CCrystalTextBuffer& buffer, POINT start, POINT end);
// The range of the whole buffer: (0, 0) to the end of its last line.
void WholeBufferRange(const CCrystalTextBuffer& buffer, POINT& start, POINT& end);
