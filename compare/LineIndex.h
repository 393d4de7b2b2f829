// CLineIndex: for each key of a list of lines (one 32-bit key per line, equal texts having
// equal keys), the lines that carry it in increasing order, so that the first line at or after
// a position with a given key is found by one table probe and one binary search.
// A plain value owned by its partition; rebuilt whole when the lines change. Nothing throws
// except on memory exhaustion. One thread at a time.
#pragma once

#include <cstdint>
#include <vector>

class CLineIndex
{
public:
    void Build(const std::vector<uint32_t>& keys);
    void Clear();

    // The lines with the key from the first one at or after pos to the last, as [first, last).
    void Find(uint32_t key, int pos, const int*& first, const int*& last) const;

private:
    int Slot(uint32_t key) const;

    // Open addressing: slot -> key and group (-1 empty); groups are runs in m_lines.
    std::vector<uint32_t> m_slotKeys;
    std::vector<int> m_slotGroups;
    std::vector<int> m_groupStarts; // one more than there are groups
    std::vector<int> m_lines;
    int m_shift = 64;
};
