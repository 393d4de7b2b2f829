#include "editor/search/PlainTextMatcher.h"

#include "core/WordCharacters.h"
#include "editor/search/SearchFlag.h"

#include <emmintrin.h>

#include <algorithm>
#include <cwchar>

namespace
{
inline bool IsAsciiLetter(wchar_t c)
{
    return static_cast<unsigned>((c | 0x20) - L'a') < 26u;
}

inline wchar_t FoldAscii(wchar_t c)
{
    return static_cast<unsigned>(c - L'a') < 26u ? static_cast<wchar_t>(c - 32) : c;
}

// The character to look for (lower case when letters fold) and the bits to OR into the text
// before comparing, eight times over.
void MakeProbe(wchar_t c, bool matchCase, __m128i& value, __m128i& foldBits)
{
    const bool fold = !matchCase && IsAsciiLetter(c);
    value = _mm_set1_epi16(static_cast<short>(fold ? (c | 0x20) : c));
    foldBits = _mm_set1_epi16(static_cast<short>(fold ? 0x20 : 0));
}
}

CPlainTextMatcher::CPlainTextMatcher(const wchar_t* pattern, int length, DWORD searchFlags)
    : m_pattern(pattern ? pattern : L"", pattern && length > 0 ? static_cast<size_t>(length) : 0),
      m_matchCase((searchFlags & SearchMatchCase) != 0),
      m_wholeWord((searchFlags & SearchWholeWord) != 0)
{
    if (!m_matchCase)
        for (wchar_t& c : m_pattern)
            c = FoldAscii(c);
    if (!m_pattern.empty())
    {
        MakeProbe(m_pattern.front(), m_matchCase, m_first, m_firstFold);
        MakeProbe(m_pattern.back(), m_matchCase, m_last, m_lastFold);
        m_middleAt = static_cast<int>(m_pattern.size() / 2);
        MakeProbe(m_pattern[static_cast<size_t>(m_middleAt)], m_matchCase, m_middle, m_middleFold);
    }
}

bool CPlainTextMatcher::IsWholeWordAt(const wchar_t* text, int length, int pos) const
{
    const int end = pos + GetPatternLength();
    if (pos > 0 && IsWordCharacter(text[pos - 1]))
        return false;
    return end >= length || !IsWordCharacter(text[end]);
}

int CPlainTextMatcher::FindFirst(const wchar_t* text, int length) const
{
    return Scan(text, length, 0, m_wholeWord);
}

int CPlainTextMatcher::FindCandidate(const wchar_t* text, int length, int from) const
{
    return Scan(text, length, from, false);
}

int CPlainTextMatcher::Scan(const wchar_t* text, int length, int from, bool wordRule) const
{
    const int m = GetPatternLength();
    if (m == 0)
        return from;
    if (length - from < m)
        return -1;
    const auto counts = [&](int pos) { return wordRule ? Counts(text, length, pos) : MatchesAt(text, pos); };
    const int lastStart = length - m;
    if (lastStart - from < 7)
    {
        const wchar_t first = m_pattern[0];
        for (int pos = from; pos <= lastStart; ++pos)
            if ((m_matchCase ? text[pos] : FoldAscii(text[pos])) == first && counts(pos))
                return pos;
        return -1;
    }
    // Sixteen starts at a time, then eight: the first, the middle and the last pattern
    // character must all match before the whole pattern is compared, which rejects almost
    // every position at once. The last eight starts are tested as one more (overlapping) group.
    int pos = from;
    for (; pos + 15 <= lastStart; pos += 16)
    {
        for (unsigned bits = ProbeSixteen(text + pos); bits != 0; bits &= bits - 1)
        {
            const int candidate = pos + __builtin_ctz(bits);
            if (counts(candidate))
                return candidate;
        }
    }
    if (pos > lastStart)
        return -1;
    // The starts before pos were turned down: testing some again changes nothing.
    for (pos = std::min(pos, lastStart - 7);;)
    {
        unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(ProbeEight(text + pos)));
        while (bits != 0)
        {
            const int candidate = pos + __builtin_ctz(bits) / 2;
            if (counts(candidate))
                return candidate;
            bits &= bits - 1;
            bits &= bits - 1; // each character sets two mask bits
        }
        if (pos == lastStart - 7)
            return -1;
        pos = std::min(pos + 8, lastStart - 7);
    }
}

int CPlainTextMatcher::FindLast(const wchar_t* text, int length) const
{
    const int m = GetPatternLength();
    if (m == 0)
        return length;
    const wchar_t first = m_pattern[0];
    for (int pos = length - m; pos >= 0; --pos)
        if ((m_matchCase ? text[pos] : FoldAscii(text[pos])) == first && Counts(text, length, pos))
            return pos;
    return -1;
}

int FindStringInLine(const wchar_t* line, const wchar_t* pattern, DWORD searchFlags, int& matchLength)
{
    const int patternLength = pattern ? static_cast<int>(std::wcslen(pattern)) : 0;
    matchLength = patternLength;
    if (!line)
        return -1;
    const CPlainTextMatcher matcher(pattern, patternLength, searchFlags);
    return matcher.FindFirst(line, static_cast<int>(std::wcslen(line)));
}
