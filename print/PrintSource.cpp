/*
 * Default gutter of a print source: line numbers counted from 1, in a column as wide as the line
 * count.
 */
#include "print/PrintSource.h"

#include "editor/syntax/ColourRun.h"

#include <algorithm>

int IPrintSource::GutterChars()
{
    int digits = 1;
    // An empty document still gets one digit; 1000 lines get four.
    for (int n = std::max(1, GetLineCount()); n >= 10; n /= 10)
        ++digits;
    return digits;
}

CString IPrintSource::GutterText(int line)
{
    CString number;
    number.Format(L"%d", line + 1);
    return number;
}

COLORREF IPrintSource::GetGutterColour()
{
    return GetColourOfIndex(TextColourNumber);
}
