#include "search/ByteTextSearch.h"

#include "editor/search/SearchFlag.h"
#include "hexedit/ByteSearch.h"

#include <emmintrin.h>

namespace
{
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
        m_needle.push_back(static_cast<char>(m_matchCase ? b : FoldByteCase(b)));
    }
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

size_t CByteTextSearch::Find(const BYTE* data, size_t size, size_t from) const
{
    // The files read here are no larger than a UINT can count (larger ones are loaded).
    const auto* needle = reinterpret_cast<const BYTE*>(m_needle.data());
    const unsigned flags = m_matchCase ? static_cast<unsigned>(SearchMatchCase) : 0u;
    UINT length = 0;
    const int at = FindInBlock(data + from, static_cast<UINT>(size - from), needle, static_cast<UINT>(m_needle.size()),
                               flags, length);
    return at < 0 ? size : from + static_cast<size_t>(at);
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
