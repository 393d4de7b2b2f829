// One coloured run of a row: what a line parser hands the drawing. A run covers the
// characters from its start up to the next run's start (the last one up to the row's end).
// Parsers append runs in ascending order of start; the caller gives room for three runs per
// character of the parsed text.
#pragma once

// The colour numbers by which views, parsers and derived views ask a text view for a
// colour. The view resolves every number through its colour table (GetColourOfIndex);
// numbers without a meaning of their own give the normal text colour. The parser uses 2 and
// 11 to 17 only.
enum TextColourIndex : int
{
    TextColourPastLineEnd = 0,       // background past the end of a line
    TextColourBackground = 1,
    TextColourNormal = 2,
    TextColourMargin = 3,
    TextColourSelBackground = 5,
    TextColourSelText = 6,
    TextColourSelBackgroundInactive = 7, // selection shown while the view has no focus
    TextColourSelTextInactive = 8,
    TextColourLineNumberBackground = 9,
    TextColourLineNumberText = 10,
    TextColourKeyword1 = 11,
    TextColourKeyword2 = 12,
    TextColourComment = 13,
    TextColourNumber = 14,
    TextColourSyntaxSpare = 15,      // a syntax colour without use
    TextColourString = 16,           // strings and character literals
    TextColourPreprocessor = 17,
    TextColourBookmarkBackground = 27,
    TextColourEditMarkModified = 29,
    TextColourEditMarkSaved = 30,
    TextColourCurrentLine = 34,
    TextColourBracketText = 36,
    TextColourBracketBackground = 37,
    TextColourFindMarkBackground = 38, // find marks without a colour of their own
    TextColourIndexCount = 39,
};

struct SColourRun
{
    int m_nStart;  // character index relative to the start of the parsed text
    int m_nColour; // a TextColourIndex
};
