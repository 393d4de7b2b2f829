/*
 * Stores positions in a hash map under keys made by KeyOf. Find and Add share that function, so
 * case folding happens there and the map compares keys exactly.
 */
#include "core/NameIndex.h"

#include <cwctype>

namespace
{
size_t& Comparisons()
{
    thread_local size_t count = 0;
    return count;
}
}

size_t NameIndexComparisons()
{
    return Comparisons();
}

bool CNameIndex::SCountingEqual::operator()(const std::wstring& a, const std::wstring& b) const
{
    ++Comparisons();
    return a == b;
}

std::wstring CNameIndex::KeyOf(const CString& name) const
{
    if (m_match == NameMatch::Exact)
        return name.Str();
    // The characters CompareNoCase looks at, as it sees them.
    std::wstring key;
    const std::wstring& text = name.Str();
    key.reserve(text.size());
    for (wchar_t c : text)
    {
        // Under NoCase, names differing only after a NUL share one key.
        if (c == L'\0')
            break;
        key.push_back(static_cast<wchar_t>(std::towlower(c)));
    }
    return key;
}

int CNameIndex::Find(const CString& name) const
{
    const auto found = m_positions.find(KeyOf(name));
    return found == m_positions.end() ? -1 : found->second;
}

int CNameIndex::Add(const CString& name, int position)
{
    // try_emplace leaves an existing entry untouched, so the first position wins.
    return m_positions.try_emplace(KeyOf(name), position).first->second;
}
