/*
 * Keeps texts in a vector and treats entries of the form "name;value" as a small option table.
 * Reading and writing a value share one linear prefix search, which differs only in whether empty
 * entries may match. Sorted insertion relies on the order that earlier insertions left.
 */
#include "compare/DiffStringArray.h"

#include <cwchar>

CString CDiffStringArray::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return CString();
    return m_items[static_cast<size_t>(index)];
}

void CDiffStringArray::InsertAt(int index, const CString& text)
{
    if (index < 0)
        index = 0;
    if (index > GetSize())
        index = GetSize();
    m_items.insert(m_items.begin() + index, text);
}

void CDiffStringArray::SetAtGrow(int index, const CString& text)
{
    if (index < 0)
        return;
    // With two entries, index 4 resizes the array to five and leaves entries 2 and 3 empty.
    if (index >= GetSize())
        m_items.resize(static_cast<size_t>(index) + 1);
    m_items[static_cast<size_t>(index)] = text;
}

void CDiffStringArray::SetSize(int size)
{
    m_items.resize(static_cast<size_t>(size > 0 ? size : 0));
}

void CDiffStringArray::Append(const CDiffStringArray& other)
{
    m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
}

// An entry shorter than name never matches. A null or empty name matches the first entry looked
// at, so skipEmpty then decides whether an empty one is taken.
int CDiffStringArray::FindPrefixed(LPCWSTR name, bool skipEmpty) const
{
    const size_t nameLength = name ? wcslen(name) : 0;
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        const std::wstring& entry = m_items[i].Str();
        if (skipEmpty && entry.empty())
            continue;
        if (entry.compare(0, nameLength, name ? name : L"") == 0 && entry.size() >= nameLength)
            return static_cast<int>(i);
    }
    return -1;
}

CString CDiffStringArray::GetValue(LPCWSTR name) const
{
    const int found = FindPrefixed(name, true);
    if (found < 0)
        return CString();
    const CString& entry = m_items[static_cast<size_t>(found)];
    const int semicolon = entry.Find(L';');
    // Only the first ';' splits: "a;b;c" gives "b;c".
    return semicolon < 0 ? CString() : entry.Mid(semicolon + 1);
}

void CDiffStringArray::SetValue(LPCWSTR name, LPCWSTR value)
{
    const int found = FindPrefixed(name, false);
    if (found < 0)
    {
        m_items.push_back(CString(name) + L";" + value);
        return;
    }
    CString& entry = m_items[static_cast<size_t>(found)];
    const int semicolon = entry.Find(L';');
    // "case;no" set to "yes" becomes "case;yes"; an entry without ';' keeps its whole text as the
    // name.
    entry = (semicolon < 0 ? entry : entry.Left(semicolon)) + L";" + value;
}

void CDiffStringArray::InsertSorted(const CString& text)
{
    size_t at = 0;
    // The scan finds the right place only in an array already sorted this way: "b" goes between
    // "A" and "C".
    while (at < m_items.size() && _wcsicmp(m_items[at], text) < 0)
        ++at;
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), text);
}
