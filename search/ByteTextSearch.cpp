#include "search/ByteTextSearch.h"

#include "editor/search/SearchFlag.h"

#include <cstring>

namespace
{
bool IsAsciiLetter(BYTE c)
{
    return static_cast<unsigned>((c | 0x20) - 'a') < 26u;
}

BYTE FoldByte(BYTE c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<BYTE>(c | 0x20) : c;
}

void MakeProbe(BYTE c, bool matchCase, __m128i& value, __m128i& foldBits)
{
    const bool fold = !matchCase && IsAsciiLetter(c);
    value = _mm_set1_epi8(static_cast<char>(fold ? (c | 0x20) : c));
    foldBits = _mm_set1_epi8(static_cast<char>(fold ? 0x20 : 0));
}

bool IsLineEnd(BYTE c)
{
    return c == '\r' || c == '\n';
}

// The first CR or LF at or after from; size when none.
size_t FindLineEnd(const BYTE* data, size_t size, size_t from)
{
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    size_t i = from;
    for (; i + 16 <= size; i += 16)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const int ends = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
        if (ends != 0)
            return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(ends)));
    }
    for (; i < size; ++i)
        if (IsLineEnd(data[i]))
            return i;
    return size;
}
}

CByteTextSearch::CByteTextSearch(const CString& findText, DWORD searchFlags)
    : m_matchCase((searchFlags & SearchMatchCase) != 0)
{
    if (searchFlags & (SearchRegExp | SearchWholeWord))
        return;
    for (int i = 0; i < findText.GetLength(); ++i)
    {
        const wchar_t c = findText[i];
        if (c == 0 || c >= 0x80 || c == L'\r' || c == L'\n')
        {
            m_needle.clear();
            return;
        }
        const BYTE b = static_cast<BYTE>(c);
        m_needle.push_back(static_cast<char>(m_matchCase ? b : FoldByte(b)));
    }
    if (m_needle.empty())
        return;
    MakeProbe(static_cast<BYTE>(m_needle.front()), m_matchCase, m_first, m_firstFold);
    MakeProbe(static_cast<BYTE>(m_needle.back()), m_matchCase, m_last, m_lastFold);
}

bool CByteTextSearch::IsPlainAscii(const BYTE* data, size_t size)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i bad = zero;
    size_t i = 0;
    for (; i + 16 <= size; i += 16)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        // The high bit of a byte beyond ASCII, or all bits of a NUL.
        bad = _mm_or_si128(bad, _mm_or_si128(bytes, _mm_cmpeq_epi8(bytes, zero)));
        if ((i & 4095) == 0 && _mm_movemask_epi8(bad) != 0)
            return false;
    }
    if (_mm_movemask_epi8(bad) != 0)
        return false;
    for (; i < size; ++i)
        if (data[i] == 0 || data[i] >= 0x80)
            return false;
    return true;
}

bool CByteTextSearch::MatchesAt(const BYTE* p) const
{
    const size_t n = m_needle.size();
    const BYTE* needle = reinterpret_cast<const BYTE*>(m_needle.data());
    if (m_matchCase)
        return std::memcmp(p, needle, n) == 0;
    for (size_t i = 0; i < n; ++i)
        if (FoldByte(p[i]) != needle[i])
            return false;
    return true;
}

size_t CByteTextSearch::Find(const BYTE* data, size_t size, size_t from) const
{
    const size_t m = m_needle.size();
    if (size < m || from > size - m)
        return size;
    const size_t lastStart = size - m;
    size_t pos = from;
    // Sixteen starts at a time: the first and the last byte must both match before the
    // whole text is compared, which rejects almost every place at once.
    for (; pos + 15 <= lastStart; pos += 16)
    {
        const __m128i first = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos)), m_firstFold);
        const __m128i last =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos + m - 1)), m_lastFold);
        unsigned bits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(first, m_first), _mm_cmpeq_epi8(last, m_last))));
        for (; bits != 0; bits &= bits - 1)
        {
            const size_t candidate = pos + static_cast<size_t>(__builtin_ctz(bits));
            if (MatchesAt(data + candidate))
                return candidate;
        }
    }
    for (; pos <= lastStart; ++pos)
        if (MatchesAt(data + pos))
            return pos;
    return size;
}

bool CByteTextSearch::FindAll(const BYTE* data, size_t size, const std::function<bool(const SMatch&)>& found) const
{
    if (!IsUsable() || !IsPlainAscii(data, size))
        return false;
    const size_t m = m_needle.size();
    // The line being counted: its number and where it starts; where its end is, once asked.
    int line = 0;
    size_t lineStart = 0;
    size_t lineEnd = FindLineEnd(data, size, 0);
    for (size_t pos = 0; (pos = Find(data, size, pos)) < size; pos += m)
    {
        // The text holds no line end: a match lies within one line.
        while (lineEnd < pos)
        {
            lineStart = lineEnd + (data[lineEnd] == '\r' && lineEnd + 1 < size && data[lineEnd + 1] == '\n' ? 2 : 1);
            ++line;
            lineEnd = FindLineEnd(data, size, lineStart);
        }
        SMatch match;
        match.line = line;
        match.column = static_cast<int>(pos - lineStart);
        match.lineText = reinterpret_cast<const char*>(data + lineStart);
        match.lineLength = static_cast<int>(lineEnd - lineStart);
        if (!found(match))
            break;
    }
    return true;
}
