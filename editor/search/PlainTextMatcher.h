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
    // Whether matchers made from now on may probe thirty-two places at a time where the
    // processor can (tests turn it off to walk the sixteen-place road on any processor).
    static void AllowWideProbes(bool allowed);

    // Index of the first counted occurrence in text[0, length), or -1.
    int FindFirst(const wchar_t* text, int length) const;
    // Index of the first place from `from` where the pattern's characters stand, the word
    // rule left out, or -1: for callers that search many lines held one after another and
    // judge each place against its own line (IsWholeWordAt).
    int FindCandidate(const wchar_t* text, int length, int from) const;
    // Calls onPlace(pos) for each place from `from` on where the pattern's characters stand
    // (the word rule left out), in order. onPlace returns where to go on looking (after pos),
    // or -1 to stop. One pass over the text however many places it meets, for callers that
    // take every occurrence (Find All, Replace All, counts).
    template <class OnPlace>
    void ForEachCandidate(const wchar_t* text, int length, int from, OnPlace&& onPlace) const;
    bool IsWholeWord() const { return m_wholeWord; }
    // Whether the occurrence at pos of text[0, length) is a whole word there.
    bool IsWholeWordAt(const wchar_t* text, int length, int pos) const;
    // Index of the last counted occurrence in text[0, length), or -1.
    int FindLast(const wchar_t* text, int length) const;

private:
    // One bit for each of the sixteen starts from text where the first, the middle and the
    // last pattern character all stand (the pattern has characters).
    unsigned ProbeSixteen(const wchar_t* text) const
    {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(ProbeEight(text), ProbeEight(text + 8))));
    }
    __m128i ProbeEight(const wchar_t* text) const
    {
        const auto probe = [](const wchar_t* p, __m128i value, __m128i foldBits) {
            const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            return _mm_cmpeq_epi16(_mm_or_si128(chars, foldBits), value);
        };
        return _mm_and_si128(_mm_and_si128(probe(text, m_first, m_firstFold), probe(text + m_middleAt, m_middle, m_middleFold)),
                             probe(text + m_pattern.size() - 1, m_last, m_lastFold));
    }
    // From pos on, thirty-two starts at a time while all of them come before lastStart (on
    // processors with AVX2 only): the first thirty-two with a start where the first, the
    // middle and the last pattern character stand, one bit each in bits; bits 0 where the
    // steps ended.
    int ProbeWide(const wchar_t* text, int pos, int lastStart, unsigned& bits) const;
    int Scan(const wchar_t* text, int length, int from, bool wordRule) const;
    // Inline: patterns are short and most candidates differ early.
    bool MatchesAt(const wchar_t* text, int pos) const
    {
        const wchar_t* p = text + pos;
        const wchar_t* pattern = m_pattern.data();
        const size_t n = m_pattern.size();
        if (m_matchCase)
        {
            for (size_t i = 0; i < n; ++i)
                if (p[i] != pattern[i])
                    return false;
            return true;
        }
        for (size_t i = 0; i < n; ++i)
        {
            const wchar_t c = static_cast<unsigned>(p[i] - L'a') < 26u ? static_cast<wchar_t>(p[i] - 32) : p[i];
            if (c != pattern[i])
                return false;
        }
        return true;
    }
    bool Counts(const wchar_t* text, int length, int pos) const
    {
        return MatchesAt(text, pos) && (!m_wholeWord || IsWholeWordAt(text, length, pos));
    }

    std::wstring m_pattern; // folded to upper case when case does not matter
    bool m_wide;            // ProbeWide can run here
    bool m_matchCase;
    bool m_wholeWord;
    // The first and the last pattern character, eight times over, and the bits ORed into the
    // text before comparing (0x20 on a letter when case does not matter).
    __m128i m_first{};
    __m128i m_firstFold{};
    __m128i m_last{};
    __m128i m_lastFold{};
    // A third character, from the middle, so that words sharing the first and the last
    // character with the pattern ("caret" for "count") are turned down before a comparison.
    int m_middleAt = 0;
    __m128i m_middle{};
    __m128i m_middleFold{};
};

template <class OnPlace>
void CPlainTextMatcher::ForEachCandidate(const wchar_t* text, int length, int from, OnPlace&& onPlace) const
{
    const int m = GetPatternLength();
    if (m == 0)
        return;
    const int lastStart = length - m;
    int pos = from;
    for (;;)
    {
        unsigned bits = 0;
        int width = 16;
        if (m_wide && pos + 31 <= lastStart)
        {
            pos = ProbeWide(text, pos, lastStart, bits);
            width = 32;
            if (bits == 0)
                continue; // sixteen at a time from here
        }
        else if (pos + 15 <= lastStart)
            bits = ProbeSixteen(text + pos);
        else
            break;
        int resume = pos + width;
        while (bits != 0)
        {
            const int candidate = pos + __builtin_ctz(bits);
            if (!MatchesAt(text, candidate))
            {
                bits &= bits - 1;
                continue;
            }
            const int next = onPlace(candidate);
            if (next < 0)
                return;
            if (next >= resume)
            {
                resume = next;
                break;
            }
            bits &= ~0u << (next - pos); // the starts before next are not looked at again
        }
        pos = resume;
    }
    // The last starts, fewer than sixteen.
    while (pos <= lastStart)
    {
        const int candidate = Scan(text, length, pos, false);
        if (candidate < 0)
            return;
        pos = onPlace(candidate);
        if (pos < 0)
            return;
    }
}

// The index of the first occurrence of pattern in the NUL-terminated line, or -1; with
// SearchWholeWord only whole words count, with SearchMatchCase case counts. matchLength
// receives the pattern's length.
int FindStringInLine(const wchar_t* line, const wchar_t* pattern, DWORD searchFlags, int& matchLength);
