// CSyntaxLinesSource: text for the line parser that lives in plain lines rather than in a
// view: previews, samples and measurements. Each line is one row unless row starts are
// given; the caret and the editable switch steer keyword case correction, which overwrites
// the line in place and marks the text modified. Patterns that give up are counted, not shown
// (previews and measurements have no user to tell). Owns its lines; one thread at a time.
#pragma once

#include "editor/syntax/SyntaxTextSource.h"
#include "framework/base/String.h"

#include <vector>

class CSyntaxLinesSource : public ISyntaxTextSource
{
public:
    CSyntaxLinesSource() = default;
    explicit CSyntaxLinesSource(std::vector<CString> aLines) : m_aLines(std::move(aLines)) {}

    void AddLine(const CString& strLine) { m_aLines.push_back(strLine); }
    int GetLineCount() const { return static_cast<int>(m_aLines.size()); }
    const CString& GetLine(int nLine) const { return m_aLines.at(static_cast<size_t>(nLine)); }
    // Wraps a line: the starts of its rows after the first, ascending, inside the line.
    void SetRowStarts(int nLine, std::vector<int> aStarts);
    void SetCaret(int nLine, int nChar) { m_ptCaret = {nChar, nLine}; }
    void SetEditable(BOOL bEditable) { m_bEditable = bEditable; }
    BOOL IsModified() const { return m_bModified; }

    int GetLineLength(int nLine) override;
    LPCTSTR GetLineText(int nLine) override;
    int GetRowCount(int nLine) override;
    int GetRowStart(int nLine, int nRow) override;
    int GetRowLength(int nLine, int nRow) override;
    LPCTSTR GetRowText(int nLine, int nRow) override;
    BOOL CanCorrectText() override { return m_bEditable; }
    POINT GetCaretTextPos() override { return m_ptCaret; }
    void OverwriteText(int nLine, int nStart, LPCTSTR pszText, int nLength) override;
    void ReportPatternsGaveUp(CSyntaxColoring&) override { ++m_nGiveUpReports; }
    int GetGiveUpReports() const { return m_nGiveUpReports; }

private:
    std::vector<CString> m_aLines;
    std::vector<std::vector<int>> m_aRowStarts; // per line: starts of rows 1, 2, ...
    POINT m_ptCaret = {-1, -1};
    BOOL m_bEditable = TRUE;
    BOOL m_bModified = FALSE;
    int m_nGiveUpReports = 0;
};
