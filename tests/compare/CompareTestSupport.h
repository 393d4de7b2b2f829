// Fixtures of the comparison tests: partitions from lists of lines, and results as readable
// rows.
#pragma once

#include "compare/DiffLineSource.h"
#include "compare/FilePartition.h"

#include <string>
#include <vector>

namespace comparetest
{
// Lines held in memory, standing in for a text buffer.
class CLineList : public IDiffLineSource
{
public:
    CLineList(std::vector<std::wstring> lines, const wchar_t* fileName = L"")
        : m_lines(std::move(lines)), m_fileName(fileName) {}
    int GetLineCount() const override { return static_cast<int>(m_lines.size()); }
    const wchar_t* GetLineChars(int line) const override { return m_lines[static_cast<size_t>(line)].data(); }
    int GetLineLength(int line) const override { return static_cast<int>(m_lines[static_cast<size_t>(line)].size()); }
    CString GetFileName() const override { return m_fileName; }

private:
    std::vector<std::wstring> m_lines;
    CString m_fileName;
};

// Option entries from "name;value" texts.
CDiffStringArray Options(std::initializer_list<const wchar_t*> entries);
// The options both sides of a comparison window use: trailing white space does not count.
CDiffStringArray SideOptions();

// Each row as "left|right", every text followed by its status mark: nothing for same, '*'
// changed, '+' added, '-' deleted. A filler is an empty text.
std::vector<std::wstring> Rows(const CFilePartition& left, const CFilePartition& right);
std::wstring Row(const CFilePartition& left, const CFilePartition& right, int row);
// The stored texts of a partition's lines.
std::vector<std::wstring> Texts(const CFilePartition& partition);
}
