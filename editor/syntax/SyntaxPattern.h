// A compiled Perl-syntax pattern of a syntax definition, matched over wide text so that
// positions are character indexes whatever the ANSI code page is. A pattern that does not
// compile is kept as an unusable pattern that never matches; neither compiling nor matching
// throws (an engine failure counts as no match). The engine stays inside SyntaxPattern.cpp:
// this is the one place to move onto the program's regular-expression adapter.
// One thread at a time per object.
#pragma once

#include "framework/base/String.h"

#include <memory>
#include <vector>

class CSyntaxPattern
{
public:
    // One sub-expression of a match; nPosition is -1 when it took no part in the match.
    struct SGroup
    {
        int nPosition;
        int nLength;
    };

    CSyntaxPattern();
    ~CSyntaxPattern();
    CSyntaxPattern(CSyntaxPattern&&) noexcept;
    CSyntaxPattern& operator=(CSyntaxPattern&&) noexcept;
    CSyntaxPattern(const CSyntaxPattern&) = delete;
    CSyntaxPattern& operator=(const CSyntaxPattern&) = delete;

    // FALSE when the pattern is invalid; the object is then unusable.
    BOOL Compile(const CString& strPattern, BOOL bIgnoreCase);
    BOOL IsUsable() const;
    // Number of parenthesised sub-expressions; 0 for an unusable pattern.
    int GetGroupCount() const;

    // TRUE when the pattern matches the whole of [pBegin, pEnd). aGroups then holds the whole
    // match at index 0 and sub-expression n at index n (offsets from pBegin).
    BOOL MatchWhole(const wchar_t* pBegin, const wchar_t* pEnd, std::vector<SGroup>& aGroups) const;

private:
    struct SImpl;
    std::unique_ptr<SImpl> m_pImpl;
};
