// A lookup table over one keyword group, so that finding a word costs one hash probe instead
// of a walk over the whole group. It answers exactly what a walk in list order would: the
// first keyword that matches. Keywords are grouped under their text with A-Z folded to a-z,
// so every keyword that can match a word sits in the same bucket, in list order.
// The index remembers the list it was built for and reports when that list has since been
// replaced or resized; the owner then builds it again. A plain value; one thread at a time.
#pragma once

#include "editor/syntax/AsciiCase.h"
#include "framework/base/String.h"

#include <string>
#include <unordered_map>
#include <vector>

class CKeywordIndex
{
public:
    void Build(const std::vector<CString>& aKeywords);
    void Clear();
    bool IsBuiltFor(const std::vector<CString>& aKeywords) const;

    // The index in aKeywords of the first keyword of nLength characters that equals the text
    // exactly (bExactOnly) or ignoring the case of A-Z; -1 when there is none.
    int Find(const std::vector<CString>& aKeywords, const wchar_t* pText, int nLength, bool bExactOnly) const;

private:
    std::unordered_map<std::wstring, std::vector<int>> m_buckets;
    unsigned long long m_lengthMask = 0; // bit n: some keyword has n characters (63: 63 or more)
    const CString* m_pBuiltData = nullptr;
    size_t m_nBuiltCount = 0;
    bool m_bBuilt = false;
    mutable std::wstring m_scratch;
};
