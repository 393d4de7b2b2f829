// CDiffStringArray: a growable array of texts, used for the option entries of a line partition
// ("name;value") and for the sorted name lists of folder listings.
// A plain value that owns its texts; nothing throws except on memory exhaustion; one thread at
// a time per object. Reading an index outside the array gives an empty text.
#pragma once

#include "framework/base/String.h"

#include <vector>

class CDiffStringArray
{
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    CString GetAt(int index) const;
    CString operator[](int index) const { return GetAt(index); }
    void Add(const CString& text) { m_items.push_back(text); }
    // An index past the end is clamped to an append; a negative one inserts at the front.
    void InsertAt(int index, const CString& text);
    // Grows the array with empty texts when the index lies past its end.
    void SetAtGrow(int index, const CString& text);
    void SetSize(int size);
    void RemoveAll() { m_items.clear(); }
    void Append(const CDiffStringArray& other);

    // The text after the first ';' of the first non-empty entry that begins with name (a
    // prefix test, so "case" also finds "cases;x"); empty when the entry has no ';' or when no
    // entry begins with name.
    CString GetValue(LPCWSTR name) const;
    // Replaces the value of the first entry beginning with name, keeping that entry's own text
    // before its first ';'; appends "name;value" when none begins with name.
    void SetValue(LPCWSTR name, LPCWSTR value);

    // Inserts before the first entry that compares greater than or equal to the text without
    // regard to letter case, or appends; an equal entry therefore ends up after the new one.
    void InsertSorted(const CString& text);

    const std::vector<CString>& Items() const { return m_items; }

private:
    int FindPrefixed(LPCWSTR name, bool skipEmpty) const;

    std::vector<CString> m_items;
};
