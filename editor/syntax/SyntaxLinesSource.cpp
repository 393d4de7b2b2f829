/*
 * Answers the parser's questions about lines and rows from stored strings, working out each row's
 * extent from the starts of the rows after the first.
 */
#include "editor/syntax/SyntaxLinesSource.h"

void CSyntaxLinesSource::SetRowStarts(int nLine, std::vector<int> aStarts)
{
    if (m_aRowStarts.size() <= static_cast<size_t>(nLine))
        m_aRowStarts.resize(static_cast<size_t>(nLine) + 1);
    m_aRowStarts[static_cast<size_t>(nLine)] = std::move(aStarts);
}

int CSyntaxLinesSource::GetLineLength(int nLine)
{
    return GetLine(nLine).GetLength();
}

LPCTSTR CSyntaxLinesSource::GetLineText(int nLine)
{
    return GetLine(nLine).GetString();
}

int CSyntaxLinesSource::GetRowCount(int nLine)
{
    // Wrapping is stored only up to the highest line given starts; lines beyond it have one row.
    if (static_cast<size_t>(nLine) >= m_aRowStarts.size())
        return 1;
    return static_cast<int>(m_aRowStarts[static_cast<size_t>(nLine)].size()) + 1;
}

int CSyntaxLinesSource::GetRowStart(int nLine, int nRow)
{
    if (nRow <= 0 || nRow >= GetRowCount(nLine))
        return 0;
    return m_aRowStarts[static_cast<size_t>(nLine)][static_cast<size_t>(nRow - 1)];
}

int CSyntaxLinesSource::GetRowLength(int nLine, int nRow)
{
    // Starts {10, 20} in a 25-character line give rows of 10, 10 and 5 characters.
    int end = nRow + 1 < GetRowCount(nLine) ? GetRowStart(nLine, nRow + 1) : GetLineLength(nLine);
    return end - GetRowStart(nLine, nRow);
}

LPCTSTR CSyntaxLinesSource::GetRowText(int nLine, int nRow)
{
    return GetLineText(nLine) + GetRowStart(nLine, nRow);
}

void CSyntaxLinesSource::OverwriteText(int nLine, int nStart, LPCTSTR pszText, int nLength)
{
    CString& line = m_aLines.at(static_cast<size_t>(nLine));
    // Text past the line's end is dropped, so the length never changes and row starts stay valid.
    for (int k = 0; k < nLength && nStart + k < line.GetLength(); ++k)
        line.SetAt(nStart + k, pszText[k]);
    m_bModified = TRUE;
}
