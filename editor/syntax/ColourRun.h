// One coloured run of a row: what a line parser hands the drawing. A run covers the
// characters from its start up to the next run's start (the last one up to the row's end).
// Parsers append runs in ascending order of start; the caller gives room for three runs per
// character of the parsed text.
#pragma once

// The colour numbers a line parser uses. The view resolves every number to a colour of its
// colour table and owns the others (backgrounds, selection, margin...).
enum TextColourIndex : int
{
    TextColourNormal = 2,
    TextColourKeyword1 = 11,
    TextColourKeyword2 = 12,
    TextColourComment = 13,
    TextColourNumber = 14,
    TextColourString = 16,       // strings and character literals
    TextColourPreprocessor = 17,
};

struct SColourRun
{
    int m_nStart;  // character index relative to the start of the parsed text
    int m_nColour; // a TextColourIndex
};
