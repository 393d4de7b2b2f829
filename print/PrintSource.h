// IPrintSource: what the print engine reads of the view it prints: its lines with tabs
// expanded as on screen, the colouring of a whole line, the colours and font styles of the
// colour indexes, the screen font, the selected lines, the document's path or title and
// the time of its file. The text view's adapter (TextViewPrintSource.h) is one; tests give
// their own. Calls come from the user-interface thread during a job; the source answers
// for the document as it is at the call (lines may change between pages).
#pragma once

#include "editor/syntax/ColourRun.h"
#include "editor/syntax/LineParseState.h"
#include "framework/base/String.h"

class IPrintSource
{
public:
    virtual ~IPrintSource() = default;

    virtual int GetLineCount() = 0;
    virtual int GetLineLength(int line) = 0;
    virtual LPCWSTR GetLineText(int line) = 0;
    // Characters [start, start + count) of the line with tabs expanded from the line start,
    // without the marks of shown tabs and spaces.
    virtual CString ExpandForPrint(int line, int start, int count) = 0;
    // The runs of the whole line from the parse state at its start (room for three runs per
    // character plus three); the state at its end. No runs for a source without colouring.
    virtual LineParseState ColourLine(LineParseState state, int line, SColourRun* runs, int* count) = 0;
    virtual COLORREF GetColourOfIndex(int colourIndex) = 0;
    virtual BOOL IsBoldColour(int colourIndex) = 0;
    virtual BOOL IsItalicColour(int colourIndex) = 0;
    // The plain screen font: what prints when a print font cannot be made.
    virtual LOGFONTW GetScreenFont() = 0;
    // The first and last line of the selection; false without one.
    virtual bool GetSelectedLines(int& first, int& last) = 0;
    virtual CString GetPathName() = 0;
    virtual CString GetTitle() = 0;

    // --- the gutter left of the text; a text view's defaults: line numbers, printed with
    // the line-number option only, right-aligned, as wide as the line count's digits.
    // True when the gutter prints even with the line-number option off.
    virtual bool AlwaysPrintsGutter() { return false; }
    virtual int GutterChars();
    virtual CString GutterText(int line);
    virtual COLORREF GetGutterColour();
    virtual bool IsGutterRightAligned() { return true; }
    // The length every line has when all lines are equally long (except perhaps a shorter
    // last line, which never takes more rows): then rows and pages are counted without
    // visiting the lines. -1 when lines differ.
    virtual int GetUniformLineLength() { return -1; }
};
