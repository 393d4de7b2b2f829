#include "compare/FilePartition.h"

#include "compare/DiffLineSource.h"

#include <algorithm>
#include <cstring>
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

inline wchar_t Fold(unsigned char ch, bool lowerCase)
{
    return Fold(static_cast<wchar_t>(ch), lowerCase);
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

void TrimText(CLineTextStore::Text& text, const DiffNormalization& normalization)
{
    int first = 0;
    if (normalization.trimLeading)
        while (first < text.length && IsWhiteSpace(text.At(first)))
            ++first;
    int end = text.length;
    if (normalization.trimTrailing)
        while (end > first && IsWhiteSpace(text.At(end - 1)))
            --end;
    text.chars = static_cast<const unsigned char*>(text.chars) + (text.wide ? 2 : 1) * static_cast<size_t>(first);
    text.length = end - first;
}

// Hands the folded code units of a text to `four`, four at a time, and the last few to `one`.
template <typename Char, typename Four, typename One>
void ForEachCodeUnit(const Char* chars, int length, bool lowerCase, Four four, One one)
{
    int i = 0;
    for (; i + 4 <= length; i += 4)
        four(static_cast<uint16_t>(Fold(chars[i], lowerCase)), static_cast<uint16_t>(Fold(chars[i + 1], lowerCase)),
             static_cast<uint16_t>(Fold(chars[i + 2], lowerCase)), static_cast<uint16_t>(Fold(chars[i + 3], lowerCase)));
    for (; i < length; ++i)
        one(static_cast<uint16_t>(Fold(chars[i], lowerCase)));
}

// The line hash h = h * 3 + c, taken four code units at a time (3^4 = 81).
template <typename Char>
uint32_t HashChars(const Char* chars, int length, bool lowerCase)
{
    uint32_t hash = 0;
    ForEachCodeUnit(
        chars, length, lowerCase,
        [&hash](uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3) { hash = hash * 81u + (c0 * 27u + c1 * 9u + c2 * 3u + c3); },
        [&hash](uint32_t c) { hash = hash * 3u + c; });
    return hash;
}

// The index key: a 64-bit polynomial hash with a large odd multiplier, after a final
// avalanche. Unlike the line hash it spreads similar lines apart, so that a look-up rarely
// meets a line of another text under the same key.
template <typename Char>
uint32_t KeyChars(const Char* chars, int length, bool lowerCase)
{
    constexpr uint64_t m1 = 0x9E3779B97F4A7C15ull, m2 = m1 * m1, m3 = m2 * m1, m4 = m3 * m1;
    uint64_t poly = 0;
    ForEachCodeUnit(
        chars, length, lowerCase,
        [&poly](uint64_t c0, uint64_t c1, uint64_t c2, uint64_t c3) { poly = poly * m4 + (c0 * m3 + c1 * m2 + c2 * m1 + c3); },
        [&poly](uint64_t c) { poly = poly * m1 + c; });
    uint64_t mixed = poly ^ (static_cast<uint64_t>(length) << 32);
    mixed = (mixed ^ (mixed >> 33)) * 0xFF51AFD7ED558CCDull;
    mixed = (mixed ^ (mixed >> 33)) * 0xC4CEB9FE1A85EC53ull;
    return static_cast<uint32_t>(mixed ^ (mixed >> 33));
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
    // Hashes taken from the text keep the normalisation of the time their lines came.
    if (m_hashEpochs.back().firstLine == m_lineCount)
        m_hashEpochs.back().normalization = m_normalization;
    else
        m_hashEpochs.push_back(SHashEpoch{m_lineCount, m_normalization});
    m_keysCurrent = false;
    m_keys.clear();
    m_indexed = false;
}

CLineTextStore& CFilePartition::Own()
{
    if (m_stores.empty())
        m_stores.push_back(nullptr);
    if (!m_stores[0])
        m_stores[0] = std::make_shared<CLineTextStore>();
    return *m_stores[0];
}

void CFilePartition::StoreHashes()
{
    if (!m_hashesFromText)
        return;
    m_hashes.reserve(static_cast<size_t>(m_lineCount));
    for (int line = 0; line < m_lineCount; ++line)
        m_hashes.push_back(HashFromText(line));
    m_hashesFromText = false;
    m_hashEpochs.clear();
}

void CFilePartition::ListRows()
{
    if (m_listed)
        return;
    StoreHashes();
    m_listed = true;
    m_rows.Append(Row{0, 0, DiffSame}, m_lineCount);
}

void CFilePartition::AddRow(uint32_t line, uint16_t store, DiffLineStatus status)
{
    // While nothing else was added, the own store's next line with status 0 is row i.
    if (!m_listed && (store != 0 || status != DiffSame || line != static_cast<uint32_t>(m_lineCount)))
        ListRows();
    if (m_listed)
        m_rows.Append(Row{line, store, static_cast<uint16_t>(status)});
    ++m_lineCount;
    m_indexed = false;
}

void CFilePartition::AddOwnLine(const wchar_t* chars, int length, DiffLineStatus status)
{
    if (!chars || length < 0)
        length = 0;
    // Listed rows need no text for an empty line; while row i is own line i, every line has
    // one.
    if (length == 0 && (m_listed || status != DiffSame))
    {
        AddRow(kNoText, 0, status);
        return;
    }
    const int line = Own().Append(chars, length);
    AddRow(static_cast<uint32_t>(line), 0, status);
}

void CFilePartition::AddSourceLine(const wchar_t* chars, int length)
{
    AddOwnLine(chars, length, DiffSame);
    // The hash PartitionLine::SetText gives; kept only once hashes are no longer taken from
    // the text.
    if (!m_hashesFromText)
        m_hashes.push_back(LineHash(Normalized(GetLineCount() - 1)));
}

void CFilePartition::AddLine(const wchar_t* chars, int length, DiffLineStatus status)
{
    StoreHashes(); // a line without a hash
    AddOwnLine(chars, length, status);
}

void CFilePartition::Reserve(int lines)
{
    if (lines > 0)
        Own().Reserve(static_cast<size_t>(lines), 0);
}

int CFilePartition::StoreIndex(const std::shared_ptr<CLineTextStore>& store)
{
    if (m_lastStore < m_stores.size() && m_stores[m_lastStore] == store)
        return static_cast<int>(m_lastStore);
    for (size_t index = 0; index < m_stores.size(); ++index)
        if (m_stores[index] == store)
        {
            m_lastStore = index;
            return static_cast<int>(index);
        }
    if (m_stores.size() > 0xFFFF)
        return -1;
    if (m_stores.empty())
        m_stores.push_back(nullptr); // index 0 stays this partition's own store
    m_stores.push_back(store);
    m_lastStore = m_stores.size() - 1;
    return static_cast<int>(m_lastStore);
}

void CFilePartition::AddLineOf(const CFilePartition& source, int line, DiffLineStatus status)
{
    StoreHashes(); // a line without a hash
    if (line < 0 || line >= source.GetLineCount())
    {
        AddOwnLine(nullptr, 0, status);
        return;
    }
    const Row row = source.RowAt(line);
    if (row.line == kNoText)
    {
        AddOwnLine(nullptr, 0, status);
        return;
    }
    // Rows point into the stores of the partition that holds the text; sharing the store
    // keeps it alive.
    const std::shared_ptr<CLineTextStore> store = source.m_stores[row.store]; // a copy: m_stores may grow below
    const int index = StoreIndex(store);
    if (index < 0)
    {
        const CString text = source.GetLine(line);
        AddOwnLine(text.GetString(), text.GetLength(), status);
        return;
    }
    AddRow(row.line, static_cast<uint16_t>(index), status);
}

CLineTextStore::Text CFilePartition::TextOf(int line) const
{
    const Row row = RowAt(line);
    if (row.line == kNoText)
        return CLineTextStore::Text{"", 0, false};
    return m_stores[row.store]->Get(static_cast<int>(row.line));
}

CString CFilePartition::GetLine(int line) const
{
    if (line < 0 || line >= GetLineCount())
        return CString();
    const CLineTextStore::Text text = TextOf(line);
    if (text.wide)
        return CString(static_cast<const wchar_t*>(text.chars), text.length);
    CString result;
    const auto* bytes = static_cast<const unsigned char*>(text.chars);
    result.Str().assign(bytes, bytes + text.length);
    return result;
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
    return static_cast<DiffLineStatus>(RowAt(line).status);
}

void CFilePartition::GetStatusCounts(int& added, int& changed, int& deleted) const
{
    int counts[4] = {};
    if (m_listed)
        m_rows.CountStatuses(counts);
    added = counts[DiffAdded];
    changed = counts[DiffChanged];
    deleted = counts[DiffDeleted];
}

uint32_t CFilePartition::HashFromText(int line) const
{
    // The epoch of the line: the last one that starts at or before it.
    auto epoch = std::upper_bound(m_hashEpochs.begin(), m_hashEpochs.end(), line,
                                  [](int l, const SHashEpoch& e) { return l < e.firstLine; });
    return LineHash(Normalized(line, (epoch - 1)->normalization));
}

uint32_t CFilePartition::GetHash(int line) const
{
    if (line < 0 || line >= GetHashCount())
        return 0;
    return m_hashesFromText ? HashFromText(line) : m_hashes[static_cast<size_t>(line)];
}

BOOL CFilePartition::IsBlankLine(int line) const
{
    if (line < 0 || line >= GetLineCount())
        return TRUE;
    return Normalized(line).text.length == 0;
}

CFilePartition::NormalizedSpan CFilePartition::Normalized(int line, const DiffNormalization& normalization) const
{
    NormalizedSpan span{TextOf(line), normalization.lowerCase};
    TrimText(span.text, normalization);
    return span;
}

bool CFilePartition::SpansEqual(const NormalizedSpan& a, const NormalizedSpan& b)
{
    const int length = a.text.length;
    if (length != b.text.length)
        return false;
    if (length == 0)
        return true; // an empty text may have no characters to point at
    if (!a.lowerCase && !b.lowerCase && a.text.wide == b.text.wide)
        return std::memcmp(a.text.chars, b.text.chars, static_cast<size_t>(length) * (a.text.wide ? 2 : 1)) == 0;
    // A wide line may still equal a narrow one: the character that made it wide may have
    // been trimmed, or lower-case to a narrow one.
    for (int i = 0; i < length; ++i)
        if (Fold(a.text.At(i), a.lowerCase) != Fold(b.text.At(i), b.lowerCase))
            return false;
    return true;
}

// Stored narrow or wide, a text has the same code units and so the same hash and key.
uint32_t CFilePartition::LineHash(const NormalizedSpan& span)
{
    if (span.text.wide)
        return HashChars(static_cast<const wchar_t*>(span.text.chars), span.text.length, span.lowerCase);
    return HashChars(static_cast<const unsigned char*>(span.text.chars), span.text.length, span.lowerCase);
}

uint32_t CFilePartition::IndexKey(const NormalizedSpan& span)
{
    if (span.text.wide)
        return KeyChars(static_cast<const wchar_t*>(span.text.chars), span.text.length, span.lowerCase);
    return KeyChars(static_cast<const unsigned char*>(span.text.chars), span.text.length, span.lowerCase);
}

uint32_t CFilePartition::KeyOf(int line) const
{
    return m_keysCurrent && static_cast<size_t>(line) < m_keys.size() ? m_keys[static_cast<size_t>(line)]
                                                                       : IndexKey(Normalized(line));
}

void CFilePartition::BuildIndex() const
{
    if (!m_keysCurrent)
        m_keys.clear();
    m_keys.reserve(static_cast<size_t>(m_lineCount));
    for (int line = static_cast<int>(m_keys.size()); line < GetLineCount(); ++line)
        m_keys.push_back(IndexKey(Normalized(line)));
    m_keysCurrent = true;
    m_index.Build(m_keys);
    m_indexed = true;
}
BOOL CFilePartition::FindLine(int line, const CFilePartition& other, int& pos) const
{
    if (GetHashCount() == 0 || line < 0 || line >= GetLineCount() || other.GetHashCount() == 0)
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

uint32_t CFilePartition::GetLineKey(int line) const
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
        // Every table is sized once, to what the lines need.
        size_t bytes = 0;
        for (int line = 0; line < count; ++line)
            bytes += CLineTextStore::BytesFor(source.GetLineChars(line), source.GetLineLength(line));
        Own().Reserve(static_cast<size_t>(count), bytes);
        if (!m_hashesFromText)
            m_hashes.reserve(m_hashes.size() + static_cast<size_t>(count));
    }
    for (int line = 0; line < count; ++line)
        AddSourceLine(source.GetLineChars(line), source.GetLineLength(line));
    return TRUE;
}
