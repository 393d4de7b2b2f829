#include "search/BytePrefilter.h"

#include "editor/search/RegExAnalysis.h"
#include "editor/search/SearchFlag.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace
{
// Printable ASCII that no code page the buffers read writes otherwise (the backslash and
// the tilde stand for other signs in some Far East code pages).
bool IsPlainByte(wchar_t c)
{
    return c >= 0x20 && c < 0x7F && c != L'\\' && c != L'~';
}

BYTE FoldByte(BYTE c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<BYTE>(c - 'A' + 'a') : c;
}
}

CBytePrefilter::CBytePrefilter(const CString& findText, DWORD searchFlags)
{
    if (findText.IsEmpty())
        return;
    m_matchCase = (searchFlags & SearchMatchCase) != 0;
    if (searchFlags & SearchRegExp)
    {
        // Without matching case the engine folds letters beyond ASCII too (the Kelvin sign
        // is a "k"): no byte is certain.
        if (m_matchCase)
            TakeExpressionRun(findText);
        return;
    }
    for (int i = 0; i < findText.GetLength(); ++i)
    {
        const wchar_t c = findText[i];
        if (!IsPlainByte(c))
        {
            m_needle.clear();
            return;
        }
        const BYTE b = static_cast<BYTE>(c);
        m_needle.push_back(static_cast<char>(m_matchCase ? b : FoldByte(b)));
    }
    m_active = true;
}

// The pattern compiles: the analysis is of patterns the engine takes.
void CBytePrefilter::TakeExpressionRun(const CString& pattern)
{
    const SRegExAnalysis analysis = AnalyseRegEx(std::wstring(pattern.GetString(), pattern.GetLength()), false);
    if (!analysis.staysOnLine || analysis.runawayProne)
        return;
    std::string run;
    for (const SRegExCharSet& set : analysis.factor)
    {
        // Only a position that takes exactly one such character is a byte to look for.
        const auto ranges = set.AsciiRanges();
        const bool one = !set.anyOther && set.others.empty() && ranges.size() == 1 &&
                         ranges[0].first == ranges[0].second && IsPlainByte(ranges[0].first);
        if (one)
            run.push_back(static_cast<char>(ranges[0].first));
        if (!one || &set == &analysis.factor.back())
        {
            if (run.size() > m_needle.size())
                m_needle = run;
            run.clear();
        }
    }
    m_active = !m_needle.empty();
}

bool CBytePrefilter::MayMatch(const BYTE* data, size_t size) const
{
    if (!m_active)
        return true;
    // A NUL byte or a UTF-16 byte-order mark: the text is not these bytes one to one.
    if (size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF)))
        return true;
    if (std::memchr(data, 0, size))
        return true;
    const BYTE* end = data + size;
    const BYTE* needle = reinterpret_cast<const BYTE*>(m_needle.data());
    const BYTE* needleEnd = needle + m_needle.size();
    if (m_matchCase)
        return std::search(data, end, std::boyer_moore_horspool_searcher<const BYTE*>(needle, needleEnd)) != end;
    struct FoldHash
    {
        size_t operator()(BYTE c) const { return FoldByte(c); }
    };
    struct FoldEqual
    {
        bool operator()(BYTE a, BYTE b) const { return FoldByte(a) == FoldByte(b); }
    };
    return std::search(data, end,
                       std::boyer_moore_horspool_searcher<const BYTE*, FoldHash, FoldEqual>(needle, needleEnd)) != end;
}
