#include "compare/FilePartition.h"

#include "compare/DiffLineSource.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace
{
// Lines FindLine tries one by one before it turns to the index.
constexpr int kShortScan = 4;

// Empty or exactly "yes" keeps a difference significant; the test is case-sensitive.
bool IsInsignificant(const CDiffStringArray& options, LPCWSTR name)
{
    const CString value = options.GetValue(name);
    return !value.IsEmpty() && value != L"yes";
}

// The C run time's tests, answered at once for ASCII, where they are the same in every locale.
inline bool IsWhiteSpace(wchar_t ch)
{
    if (ch < 0x80)
        return ch == L' ' || (ch >= L'\t' && ch <= L'\r');
    return iswspace(ch) != 0;
}

inline wchar_t Fold(wchar_t ch, bool lowerCase)
{
    if (!lowerCase)
        return ch;
    if (ch < 0x80)
        return ch >= L'A' && ch <= L'Z' ? static_cast<wchar_t>(ch + (L'a' - L'A')) : ch;
    return static_cast<wchar_t>(towlower(ch));
}

// The part of a text that normalisation keeps when it trims.
void TrimSpan(const wchar_t*& chars, int& length, const DiffNormalization& normalization)
{
    if (normalization.trimLeading)
        while (length > 0 && IsWhiteSpace(*chars))
        {
            ++chars;
            --length;
        }
    if (normalization.trimTrailing)
        while (length > 0 && IsWhiteSpace(chars[length - 1]))
            --length;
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
    OptionsChanged();
}

void CFilePartition::SetOption(LPCWSTR name, LPCWSTR value)
{
    m_options.SetValue(name, value);
    OptionsChanged();
}

void CFilePartition::OptionsChanged()
{
    m_normalization = DiffNormalization::FromOptions(m_options);
    m_keysCurrent = m_rows.empty();
    m_keys.clear();
    m_indexed = false;
}

void CFilePartition::AddSourceLine(const wchar_t* chars, int length)
{
    AddLine(chars, length, DiffSame);
    // The line hash and the index key in one pass over the normalised text; the hash is the
    // one PartitionLine::SetText gives.
    uint64_t key = 0;
    const uint32_t hash = Digest(Normalized(GetLineCount() - 1), key);
    m_hashes.push_back(hash);
    if (m_keysCurrent && m_keys.size() + 1 == m_rows.size())
        m_keys.push_back(key);
    else
        m_keysCurrent = false;
}

void CFilePartition::Reserve(int lines)
{
    m_rows.reserve(m_rows.size() + static_cast<size_t>(lines > 0 ? lines : 0));
}

CLineTextStore& CFilePartition::Store()
{
    if (!m_store)
        m_store = std::make_shared<CLineTextStore>();
    return *m_store;
}

void CFilePartition::AddLine(const wchar_t* chars, int length, DiffLineStatus status)
{
    if (!chars || length < 0)
        length = 0;
    m_rows.push_back(Row{Store().Append(chars, length), length, status});
    m_indexed = false;
}

void CFilePartition::AddLineOf(const CFilePartition& source, int line, DiffLineStatus status)
{
    if (line < 0 || line >= source.GetLineCount())
    {
        AddLine(nullptr, 0, status);
        return;
    }
    // Rows point into the stores of the partition that holds the text; keep those alive.
    const Row row = source.m_rows[static_cast<size_t>(line)]; // a copy: m_rows may grow below
    if (&source != this)
    {
        if (source.m_store && source.m_store != m_store &&
            std::find(m_sharedStores.begin(), m_sharedStores.end(), source.m_store) == m_sharedStores.end())
            m_sharedStores.push_back(source.m_store);
        for (const auto& store : source.m_sharedStores)
            if (store != m_store && std::find(m_sharedStores.begin(), m_sharedStores.end(), store) == m_sharedStores.end())
                m_sharedStores.push_back(store);
    }
    m_rows.push_back(Row{row.chars, row.length, status});
    m_indexed = false;
}

CString CFilePartition::GetLine(int line) const
{
    if (line < 0 || line >= GetLineCount())
        return CString();
    const Row& row = m_rows[static_cast<size_t>(line)];
    return CString(row.chars, row.length);
}

CString CFilePartition::GetNormalizedLine(int line) const
{
    if (line < 0 || line >= GetLineCount())
        return CString();
    return NormalizeDiffLine(GetLine(line), m_options);
}

DiffLineStatus CFilePartition::GetStatus(int line) const
{
    if (line < 0 || line >= GetLineCount())
        return DiffSame;
    return m_rows[static_cast<size_t>(line)].status;
}

void CFilePartition::GetStatusCounts(int& added, int& changed, int& deleted) const
{
    added = changed = deleted = 0;
    for (const Row& row : m_rows)
        switch (row.status)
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
    const Row& row = m_rows[static_cast<size_t>(line)];
    NormalizedSpan span{row.chars, row.length, m_normalization.lowerCase};
    TrimSpan(span.chars, span.length, m_normalization);
    return span;
}

bool CFilePartition::SpansEqual(const NormalizedSpan& a, const NormalizedSpan& b)
{
    if (a.length != b.length)
        return false;
    if (!a.lowerCase && !b.lowerCase)
        return wmemcmp(a.chars, b.chars, static_cast<size_t>(a.length)) == 0;
    for (int i = 0; i < a.length; ++i)
        if (Fold(a.chars[i], a.lowerCase) != Fold(b.chars[i], b.lowerCase))
            return false;
    return true;
}

uint32_t CFilePartition::Digest(const NormalizedSpan& span, uint64_t& key)
{
    // The line hash h = h * 3 + c taken four code units at a time (3^4 = 81), and beside it a
    // 64-bit polynomial hash with a large odd multiplier that, after a final avalanche, is
    // the index key: unlike the line hash it spreads similar lines apart, so that a look-up
    // rarely meets a line of another text under the same key.
    constexpr uint64_t m1 = 0x9E3779B97F4A7C15ull, m2 = m1 * m1, m3 = m2 * m1, m4 = m3 * m1;
    uint32_t hash = 0;
    uint64_t poly = 0;
    const wchar_t* chars = span.chars;
    int i = 0;
    for (; i + 4 <= span.length; i += 4)
    {
        const uint32_t c0 = static_cast<uint16_t>(Fold(chars[i], span.lowerCase));
        const uint32_t c1 = static_cast<uint16_t>(Fold(chars[i + 1], span.lowerCase));
        const uint32_t c2 = static_cast<uint16_t>(Fold(chars[i + 2], span.lowerCase));
        const uint32_t c3 = static_cast<uint16_t>(Fold(chars[i + 3], span.lowerCase));
        hash = hash * 81u + (c0 * 27u + c1 * 9u + c2 * 3u + c3);
        poly = poly * m4 + (c0 * m3 + c1 * m2 + c2 * m1 + c3);
    }
    for (; i < span.length; ++i)
    {
        const uint32_t ch = static_cast<uint16_t>(Fold(chars[i], span.lowerCase));
        hash = hash * 3u + ch;
        poly = poly * m1 + ch;
    }
    uint64_t mixed = poly ^ (static_cast<uint64_t>(span.length) << 32);
    mixed = (mixed ^ (mixed >> 33)) * 0xFF51AFD7ED558CCDull;
    mixed = (mixed ^ (mixed >> 33)) * 0xC4CEB9FE1A85EC53ull;
    key = mixed ^ (mixed >> 33);
    return hash;
}

uint64_t CFilePartition::IndexKey(const NormalizedSpan& span)
{
    uint64_t key = 0;
    Digest(span, key);
    return key;
}

uint64_t CFilePartition::KeyOf(int line) const
{
    return m_keysCurrent && static_cast<size_t>(line) < m_keys.size() ? m_keys[static_cast<size_t>(line)]
                                                                       : IndexKey(Normalized(line));
}

void CFilePartition::BuildIndex() const
{
    if (!m_keysCurrent || m_keys.size() != m_rows.size())
    {
        m_keys.clear();
        m_keys.reserve(m_rows.size());
        for (int line = 0; line < GetLineCount(); ++line)
            m_keys.push_back(IndexKey(Normalized(line)));
        m_keysCurrent = true;
    }
    m_index.Build(m_keys);
    m_indexed = true;
}

BOOL CFilePartition::FindLine(int line, const CFilePartition& other, int& pos) const
{
    if (m_hashes.empty() || line < 0 || line >= GetLineCount() || other.m_hashes.empty())
        return FALSE;

    const uint32_t hash = GetHash(line);
    const NormalizedSpan wanted = Normalized(line);
    const auto matches = [&](int k) {
        return other.GetHash(k) == hash && SpansEqual(other.Normalized(k), wanted);
    };

    // Where the texts run in step the line is found at pos or just after it: a short scan
    // answers without touching the index.
    const int from = pos < 0 ? 0 : pos;
    const int scanEnd = other.GetLineCount() - from > kShortScan ? from + kShortScan : other.GetLineCount();
    for (int k = from; k < scanEnd; ++k)
        if (matches(k))
        {
            pos = k;
            return TRUE;
        }

    // Lines with equal normalised texts share a key, so the candidates under the key, taken
    // in line order, contain every line a forward scan could stop at.
    if (!other.m_indexed)
        other.BuildIndex();
    const int* candidate = nullptr;
    const int* end = nullptr;
    other.m_index.Find(KeyOf(line), scanEnd, candidate, end);
    for (; candidate != end; ++candidate)
        if (matches(*candidate))
        {
            pos = *candidate;
            return TRUE;
        }
    return FALSE;
}

uint64_t CFilePartition::GetLineKey(int line) const
{
    if (line < 0 || line >= GetLineCount())
        return 0;
    return KeyOf(line);
}

BOOL CFilePartition::IsSameLine(int line, const CFilePartition& other, int otherLine) const
{
    if (line < 0 || line >= GetLineCount() || otherLine < 0 || otherLine >= other.GetLineCount())
        return FALSE;
    return SpansEqual(Normalized(line), other.Normalized(otherLine));
}

BOOL CFilePartition::BuildFromBuffer(const IDiffLineSource& source, const CDiffStringArray& options)
{
    m_name = source.GetFileName();
    AppendOptions(options);
    const int count = source.GetLineCount();
    if (count > 0)
    {
        size_t chars = 0;
        for (int line = 0; line < count; ++line)
            chars += static_cast<size_t>(source.GetLineLength(line));
        Store().Reserve(chars);
        m_rows.reserve(m_rows.size() + static_cast<size_t>(count));
        m_hashes.reserve(m_hashes.size() + static_cast<size_t>(count));
        m_keys.reserve(m_keys.size() + static_cast<size_t>(count));
    }
    for (int line = 0; line < count; ++line)
        AddSourceLine(source.GetLineChars(line), source.GetLineLength(line));
    return TRUE;
}
