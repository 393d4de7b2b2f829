#include "editor/syntax/KeywordIndex.h"

#include <cwchar>
#include <map>
#include <string>

namespace
{
unsigned long long LengthBit(size_t length)
{
    return 1ull << (length < 63 ? length : 63);
}
}

std::uint32_t CKeywordIndex::HashFolded(const wchar_t* pText, int nLength)
{
    // FNV-1a over the folded characters.
    std::uint32_t hash = 2166136261u;
    for (int i = 0; i < nLength; ++i)
    {
        hash ^= static_cast<std::uint32_t>(FoldAsciiCase(pText[i]));
        hash *= 16777619u;
    }
    return hash;
}

void CKeywordIndex::Build(const std::vector<CString>& aKeywords)
{
    Clear();
    // The indexes of each folded text, in list order.
    std::map<std::wstring, std::vector<int>> groups;
    std::vector<const std::wstring*> order; // folded texts in order of first appearance
    for (size_t n = 0; n < aKeywords.size(); ++n)
    {
        std::wstring key = aKeywords[n].Str();
        for (wchar_t& c : key)
            c = FoldAsciiCase(c);
        m_lengthMask |= LengthBit(key.size());
        auto [it, added] = groups.try_emplace(key);
        it->second.push_back(static_cast<int>(n));
        if (added)
            order.push_back(&it->first);
    }
    size_t slots = 16;
    while (slots < 2 * order.size())
        slots *= 2;
    m_slots.assign(slots, -1);
    for (const std::wstring* key : order)
    {
        const std::vector<int>& indexes = groups[*key];
        SEntry entry{};
        entry.nLength = static_cast<int>(key->size());
        entry.nHash = HashFolded(key->data(), entry.nLength);
        entry.nText = static_cast<int>(m_folded.size());
        entry.nFirstIndex = static_cast<int>(m_indexes.size());
        entry.nIndexCount = static_cast<int>(indexes.size());
        m_folded.insert(m_folded.end(), key->begin(), key->end());
        m_indexes.insert(m_indexes.end(), indexes.begin(), indexes.end());
        size_t slot = entry.nHash & (slots - 1);
        while (m_slots[slot] >= 0)
            slot = (slot + 1) & (slots - 1);
        m_slots[slot] = static_cast<int>(m_entries.size());
        m_entries.push_back(entry);
    }
    m_pBuiltData = aKeywords.data();
    m_nBuiltCount = aKeywords.size();
    m_bBuilt = true;
}

void CKeywordIndex::Clear()
{
    m_entries.clear();
    m_slots.clear();
    m_folded.clear();
    m_indexes.clear();
    m_lengthMask = 0;
    m_pBuiltData = nullptr;
    m_nBuiltCount = 0;
    m_bBuilt = false;
}

bool CKeywordIndex::IsBuiltFor(const std::vector<CString>& aKeywords) const
{
    return m_bBuilt && m_pBuiltData == aKeywords.data() && m_nBuiltCount == aKeywords.size();
}

int CKeywordIndex::FindEntry(const wchar_t* pText, int nLength, std::uint32_t nHash) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = nHash & mask; m_slots[slot] >= 0; slot = (slot + 1) & mask)
    {
        const SEntry& entry = m_entries[static_cast<size_t>(m_slots[slot])];
        if (entry.nHash != nHash || entry.nLength != nLength)
            continue;
        const wchar_t* folded = m_folded.data() + entry.nText;
        int k = 0;
        while (k < nLength && FoldAsciiCase(pText[k]) == folded[k])
            ++k;
        if (k == nLength)
            return m_slots[slot];
    }
    return -1;
}

int CKeywordIndex::Find(const std::vector<CString>& aKeywords, const wchar_t* pText, int nLength, bool bExactOnly) const
{
    if (!MayHold(nLength))
        return -1;
    return Find(aKeywords, pText, nLength, HashFolded(pText, nLength), bExactOnly);
}

int CKeywordIndex::Find(const std::vector<CString>& aKeywords, const wchar_t* pText, int nLength, std::uint32_t nHash,
                        bool bExactOnly) const
{
    if (!MayHold(nLength) || m_slots.empty())
        return -1;
    const int found = FindEntry(pText, nLength, nHash);
    if (found < 0)
        return -1;
    const SEntry& entry = m_entries[static_cast<size_t>(found)];
    for (int i = 0; i < entry.nIndexCount; ++i)
    {
        const int index = m_indexes[static_cast<size_t>(entry.nFirstIndex + i)];
        if (!bExactOnly)
            return index; // the entry holds only keywords equal to the text without case
        const CString& keyword = aKeywords[static_cast<size_t>(index)];
        if (std::wmemcmp(keyword.GetString(), pText, static_cast<size_t>(nLength)) == 0)
            return index;
    }
    return -1;
}
