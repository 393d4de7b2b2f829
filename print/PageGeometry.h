// Where things go on a printed page and which rows fall on which page. All coordinates are
// MM_TWIPS logical units: x grows right, y grows up, so the page runs from top 0 down to a
// negative bottom. Pure functions; any thread; nothing fails (degenerate sizes give at least
// one row per line and one row per page).
#pragma once

#include "framework/gdi/Types.h"
#include "print/PrintSettings.h"

#include <functional>
#include <vector>

struct SPageLayout
{
    CRect printed;  // the page less its margins; the header is drawn from its top
    CRect body;     // the printed area less the indents and the header and footer bands
    CRect footer;   // the footer band: top body.bottom - 20, bottom printed.bottom
    bool twoUp = false;
    CRect leftHalf;  // with two pages on a sheet, the two bodies
    CRect rightHalf;
    // The body that pagination fills (the left half on two-up sheets).
    const CRect& FirstBody() const { return twoUp ? leftHalf : body; }
};

SPageLayout ComputePageLayout(const CRect& page, const SPrintSettings& settings);

// Rows a line of displayLength characters takes in textWidth twips of characters charWidth
// wide when wrapping; 1 without wrapping, for an empty line and for a width below a character.
int CountRows(int displayLength, int textWidth, int charWidth, bool wrap);

// The width rows of text have in a body: less the gutter and one character when numbered.
int TextWidthOfBody(int bodyWidth, int gutterWidth, int charWidth, bool numbered);

struct SPagination
{
    std::vector<UINT> pages; // the first row of each page, counted from line 0
    UINT endRow = 0;         // the row after the last printed row
    UINT sheetCount = 0;     // what the print dialog shows as its last page
};

// Splits lines first..last (inclusive) into pages of rows lineHeight high between bodyTop
// and bodyBottom; rowsOfLine gives the rows of any line (the lines before first count too).
SPagination Paginate(const std::function<int(int)>& rowsOfLine, int firstLine, int lastLine, int bodyTop,
                     int bodyBottom, int lineHeight, bool twoUp);

// The same for lineCount lines that take rowsPerLine rows each, the last one lastLineRows:
// the page starts are computed, not walked, so a document of millions of lines costs only
// its page count.
SPagination PaginateUniform(int rowsPerLine, int lastLineRows, int lineCount, int firstLine, int lastLine,
                            int bodyTop, int bodyBottom, int lineHeight, bool twoUp);

// Which pages the print dialog asked for.
enum class PrintWhich : int
{
    All = 0,
    Odd = 1,
    Even = 2,
};

// The logical page that the physical page p (from 1, in the order the printer receives
// them) of a job over pageCount pages prints.
UINT LogicalPage(UINT physical, UINT pageCount, PrintWhich which, bool reverse);
// The two logical pages of sheet p on two-up sheets (0 for none).
void LogicalPagesOfSheet(UINT sheet, UINT pageCount, PrintWhich which, bool reverse, UINT& left, UINT& right);
