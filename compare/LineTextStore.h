// CLineTextStore: the characters of a partition's lines, kept in blocks that never move, so
// that a line's text stays where it is for as long as the store lives. Result partitions hold
// a share of the stores of the source partitions their rows come from instead of copies.
// Filled by one partition on one thread; afterwards only read. Throws only on memory
// exhaustion.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class CLineTextStore
{
public:
    // A stable copy of the characters; an empty text gives a pointer to an empty text.
    const wchar_t* Append(const wchar_t* chars, int length);
    // Room for this many more characters in one block.
    void Reserve(size_t chars);

private:
    std::vector<std::unique_ptr<wchar_t[]>> m_blocks;
    size_t m_used = 0;     // in the last block
    size_t m_capacity = 0; // of the last block
};
