/*
 * Turns an array of keys into a lookup from key to ascending line numbers, held in a
 * linear-probing hash table and one flat array. Build numbers the distinct keys as groups in order
 * of first appearance, counts their lines and lays them out as in a counting sort; Find probes the
 * same way and narrows the run by binary search. Both go through Slot, whose shift must match the
 * table size.
 */
#include "compare/LineIndex.h"

#include <algorithm>

int CLineIndex::Slot(uint32_t key) const
{
    // Fibonacci hashing: the top bits of the product spread the keys over the table.
    return static_cast<int>((key * 11400714819323198485ull) >> m_shift);
}

void CLineIndex::Clear()
{
    m_slotKeys.clear();
    m_slotGroups.clear();
    m_groupStarts.clear();
    m_lines.clear();
    m_shift = 64;
}

void CLineIndex::Build(const std::vector<uint32_t>& keys)
{
    Clear();
    const int count = static_cast<int>(keys.size());
    // At least twice as many slots as keys, plus two, so an empty slot remains to end every probe.
    // Three keys ask for 8: bits becomes 3 and the shift 61.
    int bits = 1;
    while ((size_t{1} << bits) < 2 * keys.size() + 2)
        ++bits;
    m_shift = 64 - bits;
    const size_t mask = (size_t{1} << bits) - 1;
    m_slotKeys.assign(size_t{1} << bits, 0);
    m_slotGroups.assign(size_t{1} << bits, -1);

    // Give each distinct key a group and count its lines.
    std::vector<int> groupOfLine(keys.size());
    std::vector<int> sizes;
    for (int line = 0; line < count; ++line)
    {
        const uint32_t key = keys[static_cast<size_t>(line)];
        size_t slot = static_cast<size_t>(Slot(key));
        while (m_slotGroups[slot] >= 0 && m_slotKeys[slot] != key)
            slot = (slot + 1) & mask;
        if (m_slotGroups[slot] < 0)
        {
            m_slotKeys[slot] = key;
            m_slotGroups[slot] = static_cast<int>(sizes.size());
            sizes.push_back(0);
        }
        groupOfLine[static_cast<size_t>(line)] = m_slotGroups[slot];
        ++sizes[static_cast<size_t>(m_slotGroups[slot])];
    }

    // Lay the groups out one after another; filling in line order keeps each run sorted.
    m_groupStarts.assign(sizes.size() + 1, 0);
    // Keys 7, 9, 7 give sizes 2 and 1, starts 0, 2, 3 and m_lines 0, 2, 1.
    for (size_t group = 0; group < sizes.size(); ++group)
        m_groupStarts[group + 1] = m_groupStarts[group] + sizes[group];
    std::vector<int> fill(m_groupStarts.begin(), m_groupStarts.end() - 1);
    m_lines.resize(keys.size());
    for (int line = 0; line < count; ++line)
        m_lines[static_cast<size_t>(fill[static_cast<size_t>(groupOfLine[static_cast<size_t>(line)])]++)] = line;
}

void CLineIndex::Find(uint32_t key, int pos, const int*& first, const int*& last) const
{
    first = last = nullptr;
    // Without a table m_shift is 64, and shifting a 64-bit value that far is undefined, so this
    // return must come before Slot.
    if (m_slotGroups.empty())
        return;
    const size_t mask = m_slotGroups.size() - 1;
    size_t slot = static_cast<size_t>(Slot(key));
    while (m_slotGroups[slot] >= 0 && m_slotKeys[slot] != key)
        slot = (slot + 1) & mask;
    const int group = m_slotGroups[slot];
    if (group < 0)
        return;
    const int* begin = m_lines.data() + m_groupStarts[static_cast<size_t>(group)];
    last = m_lines.data() + m_groupStarts[static_cast<size_t>(group) + 1];
    first = std::lower_bound(begin, last, pos);
}
