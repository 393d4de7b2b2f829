#include "compare/FilePartition.h"

#include "compare/DiffLineSource.h"

#include <algorithm>
#include <cwctype>

namespace
{
// Empty or exactly "yes" keeps a difference significant; the test is case-sensitive.
bool IsInsignificant(const CDiffStringArray& options, LPCWSTR name)
{
    const CString value = options.GetValue(name);
    return !value.IsEmpty() && value != L"yes";
}

// The part of a text that normalisation keeps when it trims.
void TrimSpan(const wchar_t*& chars, int& length, const DiffNormalization& normalization)
{
    if (normalization.trimLeading)
        while (length > 0 && iswspace(*chars))
        {
            ++chars;
            --length;
        }
    if (normalization.trimTrailing)
        while (length > 0 && iswspace(chars[length - 1]))
            --length;
}

inline wchar_t Fold(wchar_t ch, bool lowerCase)
{
    return lowerCase ? static_cast<wchar_t>(towlower(ch)) : ch;
}
}

DiffNormalization DiffNormalization::FromOptions(const CDiffStringArray& options)
{
    DiffNormalization normalization;
    if (options.IsEmpty())
        return normalization;
    normalization.trimLeading = IsInsignificant(options, L"indent");
    normalization.trimTrailing = IsInsignificant(options, L"trailwhitespaces");
    normalization.lowerCase = IsInsignificant(options, L"case");
    return normalization;
}

CString NormalizeDiffLine(const CString& text, const CDiffStringArray& options)
{
    const DiffNormalization normalization = DiffNormalization::FromOptions(options);
    const wchar_t* chars = text.GetString();
    int length = text.GetLength();
    TrimSpan(chars, length, normalization);
    CString result(chars, length);
    if (normalization.lowerCase)
        for (auto& ch : result.Str())
            ch = Fold(ch, true);
    return result;
}

uint32_t HashDiffLine(const wchar_t* text, int length)
{
    uint32_t hash = 0;
    for (int i = 0; i < length; ++i)
        hash = hash * 3u + static_cast<uint16_t>(text[i]);
    return hash;
}

uint32_t PartitionLine::SetText(const CString& text, const CDiffStringArray& options)
{
    m_text = text;
    const CString normalized = NormalizeDiffLine(text, options);
    return HashDiffLine(normalized.GetString(), normalized.GetLength());
}

void CFilePartition::AppendOptions(const CDiffStringArray& options)
{
    m_options.Append(options);
    m_normalization = DiffNormalization::FromOptions(m_options);
    Invalidate();
}

void CFilePartition::SetOption(LPCWSTR name, LPCWSTR value)
{
    m_options.SetValue(name, value);
    m_normalization = DiffNormalization::FromOptions(m_options);
    Invalidate();
}

void CFilePartition::AddSourceLine(const CString& text)
{
    // Same hash as PartitionLine::SetText, without building the normalised copy.
    m_lines.emplace_back(text, DiffSame);
    const NormalizedSpan span = Normalized(GetLineCount() - 1);
    uint32_t hash = 0;
    for (int i = 0; i < span.length; ++i)
        hash = hash * 3u + static_cast<uint16_t>(Fold(span.chars[i], span.lowerCase));
    m_hashes.push_back(hash);
    Invalidate();
}

void CFilePartition::AddLine(const CString& text, DiffLineStatus status)
{
    m_lines.emplace_back(text, status);
    Invalidate();
}

CString CFilePartition::GetLine(int line) const
{
    if (line < 0 || line >= GetLineCount())
        return CString();
    return m_lines[static_cast<size_t>(line)].GetText();
}

CString CFilePartition::GetNormalizedLine(int line) const
{
    if (line < 0 || line >= GetLineCount())
        return CString();
    return NormalizeDiffLine(m_lines[static_cast<size_t>(line)].GetText(), m_options);
}

DiffLineStatus CFilePartition::GetStatus(int line) const
{
    if (line < 0 || line >= GetLineCount())
        return DiffSame;
    return m_lines[static_cast<size_t>(line)].GetStatus();
}

void CFilePartition::GetStatusCounts(int& added, int& changed, int& deleted) const
{
    added = changed = deleted = 0;
    for (const PartitionLine& line : m_lines)
        switch (line.GetStatus())
        {
        case DiffAdded: ++added; break;
        case DiffChanged: ++changed; break;
        case DiffDeleted: ++deleted; break;
        default: break;
        }
}

uint32_t CFilePartition::GetHash(int line) const
{
    if (line < 0 || line >= GetHashCount())
        return 0;
    return m_hashes[static_cast<size_t>(line)];
}

BOOL CFilePartition::IsBlankLine(int line) const
{
    if (line < 0 || line >= GetLineCount())
        return TRUE;
    return Normalized(line).length == 0;
}

CFilePartition::NormalizedSpan CFilePartition::Normalized(int line) const
{
    const CString& text = m_lines[static_cast<size_t>(line)].GetText();
    NormalizedSpan span{text.GetString(), text.GetLength(), m_normalization.lowerCase};
    TrimSpan(span.chars, span.length, m_normalization);
    return span;
}

bool CFilePartition::SpansEqual(const NormalizedSpan& a, const NormalizedSpan& b)
{
    if (a.length != b.length)
        return false;
    for (int i = 0; i < a.length; ++i)
        if (Fold(a.chars[i], a.lowerCase) != Fold(b.chars[i], b.lowerCase))
            return false;
    return true;
}

uint64_t CFilePartition::IndexKey(const NormalizedSpan& span)
{
    // 64-bit FNV-1a: unlike the line hash it spreads similar lines apart, so that a look-up
    // rarely meets a line of another text under the same key.
    uint64_t key = 14695981039346656037ull;
    for (int i = 0; i < span.length; ++i)
    {
        key ^= static_cast<uint16_t>(Fold(span.chars[i], span.lowerCase));
        key *= 1099511628211ull;
    }
    return key;
}

void CFilePartition::BuildIndex() const
{
    m_index.clear();
    m_index.reserve(m_lines.size());
    for (int line = 0; line < GetLineCount(); ++line)
        m_index.emplace_back(IndexKey(Normalized(line)), line);
    std::sort(m_index.begin(), m_index.end());
    m_indexed = true;
}

BOOL CFilePartition::FindLine(int line, const CFilePartition& other, int& pos) const
{
    if (m_hashes.empty() || line < 0 || line >= GetLineCount() || other.m_hashes.empty())
        return FALSE;
    if (!other.m_indexed)
        other.BuildIndex();

    // Lines with equal normalised texts share a key, so the candidates under the key, taken
    // in line order from pos, contain every line a forward scan could stop at.
    const uint32_t hash = GetHash(line);
    const NormalizedSpan wanted = Normalized(line);
    const uint64_t key = IndexKey(wanted);
    auto candidate = std::lower_bound(other.m_index.begin(), other.m_index.end(),
                                      std::make_pair(key, pos < 0 ? 0 : pos));
    for (; candidate != other.m_index.end() && candidate->first == key; ++candidate)
    {
        const int k = candidate->second;
        if (other.GetHash(k) == hash && SpansEqual(other.Normalized(k), wanted))
        {
            pos = k;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CFilePartition::BuildFromBuffer(const IDiffLineSource& source, const CDiffStringArray& options)
{
    m_name = source.GetFileName();
    AppendOptions(options);
    const int count = source.GetLineCount();
    m_lines.reserve(m_lines.size() + static_cast<size_t>(count > 0 ? count : 0));
    m_hashes.reserve(m_hashes.size() + static_cast<size_t>(count > 0 ? count : 0));
    for (int line = 0; line < count; ++line)
        AddSourceLine(CString(source.GetLineChars(line), source.GetLineLength(line)));
    return TRUE;
}
