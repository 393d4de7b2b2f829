// Helpers of the syntax tests: a scratch syntax folder, a C-like definition, and a parse that
// shows its runs as one letter per character.
#pragma once

#include "TestSupport.h"
#include "editor/syntax/SyntaxColoring.h"
#include "editor/syntax/SyntaxLinesSource.h"

#include <ostream>
#include <string>
#include <vector>

namespace qvtest
{
// Points the syntax folder at a fresh scratch folder while it lives.
class ScratchSyntaxFolder
{
public:
    ScratchSyntaxFolder();
    ~ScratchSyntaxFolder();
    const CString& Path() const { return m_dir.Path(); }
    CString operator/(const wchar_t* name) const { return m_dir / name; }

private:
    ScratchDir m_dir;
};

// Sets g_IntelliSenseOptions.m_bAutoCorrectKeywords while it lives.
class AutoCorrectKeywords
{
public:
    explicit AutoCorrectKeywords(BOOL bOn);
    ~AutoCorrectKeywords();

private:
    BOOL m_bSaved;
};

// Block comment /* */, line comment //, preprocessor #, match case; group 1: int return for
// while, group 2: NULL printf.
void MakeCLike(CSyntaxColoring& definition);

// Every stored field of the two definitions is equal.
void ExpectSameDefinition(const CSyntaxColoring& expected, const CSyntaxColoring& actual);
// The names of every file in the folder, for spotting left-over or renamed files.
std::vector<CString> FilesIn(const CString& folder);

struct ParseResult
{
    std::vector<SColourRun> runs;
    LineParseState endState = 0;
    // One letter per character: . normal, A group 1, B group 2, C comment, N number,
    // S string, P preprocessor, ? anything else.
    std::string mask;
};

// Parses line nLine (or row nRow) of the source with runs; checks that no run was written
// past the room of three per character and that starts never decrease.
ParseResult Parse(CSyntaxColoring& definition, CSyntaxLinesSource& source, int nLine, LineParseState state = 0,
                  int nRow = -1);
// A one-line source.
ParseResult ParseText(CSyntaxColoring& definition, const CString& text, LineParseState state = 0);
}
