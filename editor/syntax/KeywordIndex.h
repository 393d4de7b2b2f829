// A lookup table over one keyword group, so that finding a word costs one hash probe instead
// of a walk over the whole group, and no copy of the word: the hash and the comparison fold
// A-Z as they read the word. It answers exactly what a walk in list order would: the first
// keyword that matches. Keywords are grouped under their text with A-Z folded to a-z, so
// every keyword that can match a word sits in the same entry, in list order.
// The index remembers the list it was built for and reports when that list has since been
// replaced or resized; the owner then builds it again. A plain value; one thread at a time.
#pragma once

#include "editor/syntax/AsciiCase.h"
#include "framework/base/String.h"

#include <cstdint>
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
    // The same with the text's hash already taken (HashFolded), for a parser that looks one
    // word up in several groups; MayHold rules out a length no keyword has.
    int Find(const std::vector<CString>& aKeywords, const wchar_t* pText, int nLength, std::uint32_t nHash,
             bool bExactOnly) const;
    bool MayHold(int nLength) const
    {
        return nLength > 0 && (m_lengthMask & (1ull << (nLength < 63 ? nLength : 63))) != 0;
    }
    static std::uint32_t HashFolded(const wchar_t* pText, int nLength);

private:
    // The keywords of one folded text: where that text lies in m_folded, and their indexes
    // in list order (m_indexes[m_nFirstIndex] on).
    struct SEntry
    {
        std::uint32_t nHash;
        int nText;
        int nLength;
        int nFirstIndex;
        int nIndexCount;
    };
    int FindEntry(const wchar_t* pText, int nLength, std::uint32_t nHash) const;

    std::vector<SEntry> m_entries;
    std::vector<int> m_slots; // open addressing, a power of two in size; -1 empty
    std::vector<wchar_t> m_folded;
    std::vector<int> m_indexes;
    unsigned long long m_lengthMask = 0; // bit n: some keyword has n characters (63: 63 or more)
    const CString* m_pBuiltData = nullptr;
    size_t m_nBuiltCount = 0;
    bool m_bBuilt = false;
};
