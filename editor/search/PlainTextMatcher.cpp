#include "editor/search/PlainTextMatcher.h"

#include "core/WordCharacters.h"
#include "editor/search/SearchFlag.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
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

// Whether the processor and the system run AVX2 code (asked once; a matcher may be made
// before the run-time library has looked at the processor).
bool HasAvx2()
{
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
    return has;
}

std::atomic<bool> g_wideAllowed{true};

// Sixteen starts from text: where the character, its bits ORed with foldBits, is value.
__attribute__((target("avx2"))) inline __m256i ProbeWideAt(const wchar_t* text, __m256i value, __m256i foldBits)
{
    const __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
    return _mm256_cmpeq_epi16(_mm256_or_si256(chars, foldBits), value);
}
}

CPlainTextMatcher::CPlainTextMatcher(const wchar_t* pattern, int length, DWORD searchFlags)
    : m_pattern(pattern ? pattern : L"", pattern && length > 0 ? static_cast<size_t>(length) : 0),
      m_wide(g_wideAllowed.load() && HasAvx2()),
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

void CPlainTextMatcher::AllowWideProbes(bool allowed)
{
    g_wideAllowed = allowed;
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

__attribute__((target("avx2"))) int CPlainTextMatcher::ProbeWide(const wchar_t* text, int pos, int lastStart,
                                                                  unsigned& bits) const
{
    const __m256i first = _mm256_broadcastsi128_si256(m_first);
    const __m256i firstFold = _mm256_broadcastsi128_si256(m_firstFold);
    const __m256i middle = _mm256_broadcastsi128_si256(m_middle);
    const __m256i middleFold = _mm256_broadcastsi128_si256(m_middleFold);
    const __m256i last = _mm256_broadcastsi128_si256(m_last);
    const __m256i lastFold = _mm256_broadcastsi128_si256(m_lastFold);
    const std::ptrdiff_t lastAt = static_cast<std::ptrdiff_t>(m_pattern.size()) - 1;
    for (; pos + 31 <= lastStart; pos += 32)
    {
        const wchar_t* const p = text + pos;
        const __m256i low = _mm256_and_si256(
            _mm256_and_si256(ProbeWideAt(p, first, firstFold), ProbeWideAt(p + m_middleAt, middle, middleFold)),
            ProbeWideAt(p + lastAt, last, lastFold));
        const __m256i high = _mm256_and_si256(_mm256_and_si256(ProbeWideAt(p + 16, first, firstFold),
                                                               ProbeWideAt(p + 16 + m_middleAt, middle, middleFold)),
                                              ProbeWideAt(p + 16 + lastAt, last, lastFold));
        // Packing works within each half: put the quarters back in the order of the starts.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(low, high), 0xD8);
        bits = static_cast<unsigned>(_mm256_movemask_epi8(packed));
        if (bits != 0)
            return pos;
    }
    bits = 0;
    return pos;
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
