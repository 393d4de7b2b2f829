/*
 * Counts lines, words and characters between two positions, where x is the character and y the
 * line, with the end character excluded.
 */
#include "editor/dialogs/TextStatistics.h"

#include "editor/buffer/CrystalTextBuffer.h"

#include <algorithm>

void WholeBufferRange(const CCrystalTextBuffer& buffer, POINT& start, POINT& end)
{
    start = {0, 0};
    const int last = buffer.GetLineCount() - 1;
    // Three lines with a last line of 5 characters give the end (5, 2); a buffer without lines
    // gives (0, 0).
    end = {last >= 0 ? buffer.GetLineLength(last) : 0, std::max(last, 0)};
}

STextStatistics CountTextStatistics(const CCrystalTextBuffer& buffer, POINT start, POINT end)
{
    STextStatistics stats;
    const int lineCount = buffer.GetLineCount();
    if (lineCount <= 0)
        return stats;
    const int firstLine = std::clamp<int>(start.y, 0, lineCount - 1);
    const int lastLine = std::clamp<int>(end.y, 0, lineCount - 1);
    for (int line = firstLine; line <= lastLine; ++line)
    {
        const int length = buffer.GetLineLength(line);
        const wchar_t* text = buffer.GetLineText(line);
        // Only the first and last lines are cut to the range; those between count whole.
        const int from = line == firstLine ? std::clamp<int>(start.x, 0, length) : 0;
        const int to = line == lastLine ? std::clamp<int>(end.x, 0, length) : length;
        if (to < from)
            continue;
        ++stats.m_nLines;
        // A range that ends at column 0 of a line still counts that line, as an empty one.
        if (to == from)
        {
            ++stats.m_nEmptyLines;
            continue;
        }
        stats.m_nCharacters += to - from;
        stats.m_nLongestLine = std::max(stats.m_nLongestLine, length);
        int blanks = 0;
        bool inWord = false;
        // A word starts at each non-blank after a blank or the piece's start: "a  bc" gives 2
        // words, 2 blanks and 3 non-blanks.
        for (int i = from; i < to; ++i)
        {
            const bool blank = text[i] == L' ' || text[i] == L'\t';
            if (blank)
                ++blanks;
            else if (!inWord)
                ++stats.m_nWords;
            inWord = !blank;
        }
        stats.m_nBlankCharacters += blanks;
        stats.m_nNonBlankCharacters += (to - from) - blanks;
    }
    return stats;
}
