// A lookup table over both keyword groups of a syntax definition, so that finding a word
// costs a bit test or one short probe, and no copy of the word. It answers exactly what a
// walk of the lists would: group 1 before group 2, and within a group the first keyword that
// matches (exactly, or ignoring the case of A-Z). Keywords are grouped under their text with
// A-Z folded to a-z, so every keyword that can match a word sits in one entry, group 1's
// first and each group's in list order.
// A word is first checked against the lengths of the keywords that begin with its first
// letter (one bit), which turns most words away at once; the rest are looked up by a key made
// of the length and the first and last characters folded (no loop over the word). An entry
// holds its first keyword itself, so the usual entry (one keyword) is answered from its slot
// and the text: compared with the keyword's own text when case counts, else folded.
// The index remembers the lists it was built for and reports when one has since been
// replaced or resized; the owner then builds it again. A plain value; one thread at a time.
#pragma once

#include "editor/syntax/AsciiCase.h"
#include "framework/base/String.h"

#include <cstdint>
#include <vector>

class CKeywordIndex
{
public:
    static const int kBothGroups = -1;
    // A keyword found: its group (0 or 1) and its index in that group's list.
    struct SHit
    {
        int nGroup = -1;
        int nIndex = -1;
        explicit operator bool() const { return nGroup >= 0; }
    };
    using Groups = std::vector<CString>[2];

    void Build(const Groups& aGroups);
    void Clear();
    bool IsBuiltFor(const Groups& aGroups) const
    {
        return m_bBuilt && m_built[0].IsFor(aGroups[0]) && m_built[1].IsFor(aGroups[1]);
    }

    // The first keyword of nLength characters that equals the text exactly (bExactOnly) or
    // ignoring the case of A-Z: in group nGroup, or in group 1 and then group 2.
    SHit Find(const wchar_t* pText, int nLength, bool bExactOnly, int nGroup = kBothGroups) const
    {
        return MayHold(pText, nLength) ? Probe(pText, nLength, bExactOnly, nGroup) : SHit{};
    }
    // False when no keyword has the text's length and first letter: Find would find nothing.
    bool MayHold(const wchar_t* pText, int nLength) const
    {
        return nLength > 0 && nLength <= m_nMaxLength &&
               (m_lengthsByFirst[FirstClassOf(pText[0])] & LengthBit(nLength)) != 0;
    }
    // Find for a text MayHold lets through.
    SHit Probe(const wchar_t* pText, int nLength, bool bExactOnly, int nGroup = kBothGroups) const;

private:
    struct SItem
    {
        int nGroup;
        int nIndex;
        int nText; // where the keyword's own text starts in m_chars
    };
    // One folded text: its key (0 marks an empty slot; no key is 0, a keyword has a length),
    // where the folded text starts in m_chars, its keywords in m_items and the first of them
    // again, so that a slot with one keyword is answered without m_items.
    struct SSlot
    {
        std::uint64_t nKey;
        int nFolded;
        int nFirstItem;
        int nItemCount;
        SItem first;
    };
    // What a built index remembers of one list, to see whether it still is that list.
    struct SListStamp
    {
        const CString* pData = nullptr;
        size_t nCount = 0;
        bool IsFor(const std::vector<CString>& list) const { return pData == list.data() && nCount == list.size(); }
    };

    static std::uint64_t LengthBit(int nLength) { return 1ull << (nLength < 63 ? nLength : 63); }
    // The first character's row of m_lengthsByFirst: A-Z folded; 0 for all beyond ASCII.
    static size_t FirstClassOf(wchar_t c)
    {
        const wchar_t folded = FoldAsciiCase(c);
        return folded < 128 ? folded : 0;
    }
    static std::uint64_t KeyOf(const wchar_t* pText, int nLength)
    {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(nLength)) |
               static_cast<std::uint64_t>(FoldAsciiCase(pText[0])) << 32 |
               static_cast<std::uint64_t>(FoldAsciiCase(pText[nLength - 1])) << 48;
    }
    size_t SlotOf(std::uint64_t key) const
    {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> m_nSlotShift);
    }
    static bool SameText(const wchar_t* pKeyword, const wchar_t* pText, int nLength)
    {
        for (int k = 0; k < nLength; ++k)
            if (pKeyword[k] != pText[k])
                return false;
        return true;
    }
    static bool SameFolded(const wchar_t* pFolded, const wchar_t* pText, int nLength)
    {
        for (int k = 0; k < nLength; ++k)
            if (pFolded[k] != FoldAsciiCase(pText[k]))
                return false;
        return true;
    }
    SHit MatchItems(const SSlot& slot, const wchar_t* pText, int nLength, bool bExactOnly, int nGroup) const;

    std::vector<SSlot> m_slots; // a power of two in size, at most half full
    int m_nSlotShift = 64;
    std::vector<SItem> m_items;
    std::vector<wchar_t> m_chars;
    std::uint64_t m_lengthsByFirst[128] = {}; // by first character's class: bit n, a keyword of n characters
    int m_nMaxLength = 0;
    SListStamp m_built[2];
    bool m_bBuilt = false;
};
