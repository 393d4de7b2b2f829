/*
 * Builds and probes an open-addressing hash table that looks a word up in two keyword groups, by
 * exact spelling or by folded case. Build gives each distinct folded text one slot and stores its
 * keywords side by side in m_items, with all characters in m_chars, reached by offset because that
 * array grows. Probe walks the slots and hands a text with several keywords to MatchItems. Build
 * must have run since the last Clear, which leaves no slots to probe.
 */
#include "editor/syntax/KeywordIndex.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

void CKeywordIndex::Build(const Groups& aGroups)
{
    Clear();
    // The keywords of each folded text, group 1's first, each group in list order; the
    // folded texts in the order they first appear.
    std::map<std::wstring, std::vector<SItem>> byText;
    // Points at the map's own keys, which stay put while further keys are added.
    std::vector<const std::wstring*> order;
    for (int group = 0; group < 2; ++group)
    {
        const std::vector<CString>& keywords = aGroups[group];
        for (size_t n = 0; n < keywords.size(); ++n)
        {
            const std::wstring& text = keywords[n].Str();
            if (text.empty())
                continue; // no word is empty
            std::wstring folded = text;
            for (wchar_t& c : folded)
                c = FoldAsciiCase(c);
            m_nMaxLength = std::max(m_nMaxLength, static_cast<int>(text.size()));
            auto [it, added] = byText.try_emplace(std::move(folded));
            it->second.push_back({group, static_cast<int>(n), static_cast<int>(m_chars.size())});
            m_chars.insert(m_chars.end(), text.begin(), text.end());
            if (added)
                order.push_back(&it->first);
        }
    }
    // A power of two, at least twice the number of texts, so free slots always remain to end a
    // probe, and slots - 1 works as a wrap-around mask. With 20 texts it grows from 16 to 64,
    // giving 6 bits and a shift of 58.
    size_t slots = 16;
    int bits = 4;
    while (slots < 2 * order.size())
    {
        slots *= 2;
        ++bits;
    }
    m_slots.assign(slots, SSlot{});
    m_nSlotShift = 64 - bits;
    for (const std::wstring* folded : order)
    {
        const std::vector<SItem>& items = byText[*folded];
        const int length = static_cast<int>(folded->size());
        SSlot entry{};
        entry.nKey = KeyOf(folded->data(), length);
        entry.nFolded = static_cast<int>(m_chars.size());
        entry.nFirstItem = static_cast<int>(m_items.size());
        entry.nItemCount = static_cast<int>(items.size());
        entry.first = items.front();
        m_chars.insert(m_chars.end(), folded->begin(), folded->end());
        m_items.insert(m_items.end(), items.begin(), items.end());
        m_lengthsByFirst[FirstClassOf(folded->front())] |= LengthBit(length);
        size_t slot = SlotOf(entry.nKey);
        // Key 0 marks a free slot, so KeyOf must not yield 0 for a keyword.
        while (m_slots[slot].nKey != 0)
            slot = (slot + 1) & (slots - 1);
        m_slots[slot] = entry;
    }
    // Only the address and length of each list are noted, so changing a keyword in place leaves
    // these values the same.
    for (int group = 0; group < 2; ++group)
        m_built[group] = {aGroups[group].data(), aGroups[group].size()};
    m_bBuilt = true;
}

void CKeywordIndex::Clear()
{
    m_slots.clear();
    m_nSlotShift = 64;
    m_items.clear();
    m_chars.clear();
    std::fill(std::begin(m_lengthsByFirst), std::end(m_lengthsByFirst), 0);
    m_nMaxLength = 0;
    m_built[0] = m_built[1] = {};
    m_bBuilt = false;
}

CKeywordIndex::SHit CKeywordIndex::Probe(const wchar_t* pText, int nLength, bool bExactOnly, int nGroup) const
{
    const std::uint64_t key = KeyOf(pText, nLength);
    const size_t mask = m_slots.size() - 1;
    for (size_t s = SlotOf(key);; s = (s + 1) & mask)
    {
        const SSlot& slot = m_slots[s];
        // Equal keys do not prove equal texts: when the comparison fails, the walk goes on to the
        // next slot, and only a free one ends it.
        if (slot.nKey == key)
        {
            if (slot.nItemCount > 1)
            {
                if (const SHit hit = MatchItems(slot, pText, nLength, bExactOnly, nGroup))
                    return hit;
            }
            else if ((nGroup == kBothGroups || slot.first.nGroup == nGroup) &&
                     (bExactOnly ? SameText(m_chars.data() + slot.first.nText, pText, nLength)
                                 : SameFolded(m_chars.data() + slot.nFolded, pText, nLength)))
            {
                return {slot.first.nGroup, slot.first.nIndex};
            }
        }
        else if (slot.nKey == 0)
        {
            return {};
        }
    }
}

// A folded text with several keywords (of both groups, or differing in case): the first of
// the group that matches.
CKeywordIndex::SHit CKeywordIndex::MatchItems(const SSlot& slot, const wchar_t* pText, int nLength, bool bExactOnly,
                                              int nGroup) const
{
    // All items of the slot share this folded text, so one comparison serves them all. With "If"
    // in group 0 and "if" in group 1, looking up "if" in both groups gives group 0 here, but group
    // 1 when bExactOnly is set.
    if (!bExactOnly && !SameFolded(m_chars.data() + slot.nFolded, pText, nLength))
        return {};
    for (int i = 0; i < slot.nItemCount; ++i)
    {
        const SItem& item = m_items[static_cast<size_t>(slot.nFirstItem + i)];
        if (nGroup != kBothGroups && item.nGroup != nGroup)
            continue;
        if (!bExactOnly || SameText(m_chars.data() + item.nText, pText, nLength))
            return {item.nGroup, item.nIndex};
    }
    return {};
}
