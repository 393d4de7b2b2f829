// Plain (not regular-expression) matching of one find text inside pieces of text: the text
// buffer's plain find runs it over each line piece, and FindStringInLine wraps it for callers
// that hold a NUL-terminated line.
//
// Rules: without SearchMatchCase only A-Z and a-z fold together (every other character must
// match exactly); with SearchWholeWord an occurrence counts only when the piece's start or a
// non-word character precedes it and the piece's end or a non-word character follows it.
// An empty find text matches at the start of any piece.
// The matcher keeps its own copy of the pattern; it is immutable once built, so any thread
// may use it. It does not fail.
#pragma once

#include <windows.h>

#include <emmintrin.h>

#include <string>

class CPlainTextMatcher
{
public:
    CPlainTextMatcher(const wchar_t* pattern, int length, DWORD searchFlags);

    int GetPatternLength() const { return static_cast<int>(m_pattern.size()); }

    // Index of the first counted occurrence in text[0, length), or -1.
    int FindFirst(const wchar_t* text, int length) const;
    // Index of the first place from `from` where the pattern's characters stand, the word
    // rule left out, or -1: for callers that search many lines held one after another and
    // judge each place against its own line (IsWholeWordAt).
    int FindCandidate(const wchar_t* text, int length, int from) const;
    bool IsWholeWord() const { return m_wholeWord; }
    // Whether the occurrence at pos of text[0, length) is a whole word there.
    bool IsWholeWordAt(const wchar_t* text, int length, int pos) const;
    // Index of the last counted occurrence in text[0, length), or -1.
    int FindLast(const wchar_t* text, int length) const;

private:
    int Scan(const wchar_t* text, int length, int from, bool wordRule) const;
    bool MatchesAt(const wchar_t* text, int pos) const;
    bool Counts(const wchar_t* text, int length, int pos) const
    {
        return MatchesAt(text, pos) && (!m_wholeWord || IsWholeWordAt(text, length, pos));
    }

    std::wstring m_pattern; // folded to upper case when case does not matter
    bool m_matchCase;
    bool m_wholeWord;
    // The first and the last pattern character, eight times over, and the bits ORed into the
    // text before comparing (0x20 on a letter when case does not matter).
    __m128i m_first{};
    __m128i m_firstFold{};
    __m128i m_last{};
    __m128i m_lastFold{};
};

// The index of the first occurrence of pattern in the NUL-terminated line, or -1; with
// SearchWholeWord only whole words count, with SearchMatchCase case counts. matchLength
// receives the pattern's length.
int FindStringInLine(const wchar_t* line, const wchar_t* pattern, DWORD searchFlags, int& matchLength);
