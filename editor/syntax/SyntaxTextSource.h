// What the line parser needs of a text view: the characters of a line or of one row of a
// wrapped line, and for keyword case correction the caret and a way to overwrite characters
// in place. The text view implements it; CSyntaxLinesSource implements it over plain lines.
// Pointers returned stay valid until the text changes. User-interface thread only.
#pragma once

#include "framework/base/AfxBase.h"

class CSyntaxColoring;

class ISyntaxTextSource
{
public:
    virtual ~ISyntaxTextSource() = default;

    virtual int GetLineLength(int nLine) = 0;
    virtual LPCTSTR GetLineText(int nLine) = 0;

    // Rows of a wrapped line; a line that is not wrapped has one row starting at 0.
    virtual int GetRowCount(int nLine) = 0;
    virtual int GetRowStart(int nLine, int nRow) = 0;
    virtual int GetRowLength(int nLine, int nRow) = 0;
    virtual LPCTSTR GetRowText(int nLine, int nRow) = 0;

    // Keyword case correction. CanCorrectText is FALSE without a buffer or when it is
    // read-only. OverwriteText copies nLength characters over the line at nStart without an
    // undo step or change notification and marks the buffer modified.
    virtual BOOL CanCorrectText() = 0;
    virtual POINT GetCaretTextPos() = 0; // x = character index, y = line
    virtual void OverwriteText(int nLine, int nStart, LPCTSTR pszText, int nLength) = 0;

    // A pattern of the definition gave up on a line (once per definition until it is loaded
    // again). The default names the definition in the main window's status bar.
    virtual void ReportPatternsGaveUp(CSyntaxColoring& definition);
};
