#include "editor/syntax/KeywordIndex.h"

#include <cwchar>

namespace
{
unsigned long long LengthBit(size_t length)
{
    return 1ull << (length < 63 ? length : 63);
}
}

void CKeywordIndex::Build(const std::vector<CString>& aKeywords)
{
    Clear();
    for (size_t n = 0; n < aKeywords.size(); ++n)
    {
        std::wstring key = aKeywords[n].Str();
        for (wchar_t& c : key)
            c = FoldAsciiCase(c);
        m_lengthMask |= LengthBit(key.size());
        m_buckets[key].push_back(static_cast<int>(n));
    }
    m_pBuiltData = aKeywords.data();
    m_nBuiltCount = aKeywords.size();
    m_bBuilt = true;
}

void CKeywordIndex::Clear()
{
    m_buckets.clear();
    m_lengthMask = 0;
    m_pBuiltData = nullptr;
    m_nBuiltCount = 0;
    m_bBuilt = false;
}

bool CKeywordIndex::IsBuiltFor(const std::vector<CString>& aKeywords) const
{
    return m_bBuilt && m_pBuiltData == aKeywords.data() && m_nBuiltCount == aKeywords.size();
}

int CKeywordIndex::Find(const std::vector<CString>& aKeywords, const wchar_t* pText, int nLength, bool bExactOnly) const
{
    if (nLength <= 0 || (m_lengthMask & LengthBit(static_cast<size_t>(nLength))) == 0)
        return -1;
    m_scratch.assign(pText, static_cast<size_t>(nLength));
    for (wchar_t& c : m_scratch)
        c = FoldAsciiCase(c);
    auto found = m_buckets.find(m_scratch);
    if (found == m_buckets.end())
        return -1;
    for (int index : found->second)
    {
        if (!bExactOnly)
            return index; // the bucket holds only keywords equal to the text without case
        const CString& keyword = aKeywords[static_cast<size_t>(index)];
        if (std::wmemcmp(keyword.GetString(), pText, static_cast<size_t>(nLength)) == 0)
            return index;
    }
    return -1;
}
