// A compiled Perl-syntax pattern of a syntax definition, matched over wide text so that
// positions are character indexes whatever the ANSI code page is. A pattern that does not
// compile is kept as an unusable pattern that never matches; neither compiling nor matching
// throws. Matching spends the regular-expression work budget in force (RegExWorkLimit.h); a
// match that runs out of it gives up. The engine stays inside SyntaxPattern.cpp.
// One thread at a time per object.
#pragma once

#include "framework/base/String.h"

#include <memory>
#include <vector>

enum class SyntaxMatch
{
    NoMatch,
    Match,
    GaveUp, // the work budget ran out
};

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

    // The first place from pFrom on where the pattern matches text that may reach pEnd (what
    // follows a match does not matter): its offset from pFrom in nMatchStart, and in aGroups
    // the whole match at index 0 and sub-expression n at index n (offsets from the match
    // start). "^", "\b" and look-behind see the text from pTextStart on. The match found at a
    // place is the one an attempt anchored there would find.
    SyntaxMatch Find(const wchar_t* pTextStart, const wchar_t* pFrom, const wchar_t* pEnd, int& nMatchStart,
                     std::vector<SGroup>& aGroups) const;

private:
    struct SImpl;
    std::unique_ptr<SImpl> m_pImpl;
};
