// CNameIndex: where each name of a list stands, found by hashing instead of by comparing the
// name with every name before it, so that reading a file of n named things costs n lookups
// and not n * n / 2 comparisons. The list itself stays with its owner; the index keeps a
// copy of each name and the position the owner gave it.
//
// Two ways of matching names (NameMatch):
//   - Exact: character for character, case included;
//   - NoCase: as CString::CompareNoCase compares (each character lowered with towlower, up
//     to a first NUL character, which ends the comparison).
//
// Every name comparison a lookup makes is counted on the calling thread
// (NameIndexComparisons): tests read the count to pin that a reader's work grows with its
// input and not with its square. Not thread-safe; one owner at a time.
#pragma once

#include "framework/base/String.h"

#include <cstddef>
#include <string>
#include <unordered_map>

enum class NameMatch
{
    Exact,
    NoCase,
};

class CNameIndex
{
public:
    explicit CNameIndex(NameMatch match = NameMatch::Exact) : m_match(match) {}

    // The position given with the name, or -1.
    int Find(const CString& name) const;
    // Gives the name the position unless the index already knows the name; answers the
    // position the name has now (the earlier one when it was known).
    int Add(const CString& name, int position);
    void Clear() { m_positions.clear(); }
    size_t GetCount() const { return m_positions.size(); }

private:
    // Compares two keys and counts the comparison.
    struct SCountingEqual
    {
        bool operator()(const std::wstring& a, const std::wstring& b) const;
    };

    std::wstring KeyOf(const CString& name) const;

    NameMatch m_match;
    std::unordered_map<std::wstring, int, std::hash<std::wstring>, SCountingEqual> m_positions;
};

// The name comparisons lookups of this thread have made since it started (any index).
size_t NameIndexComparisons();
