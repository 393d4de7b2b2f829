// CResultRowList<Row>: the rows of one results group, appended in runs of up to a million.
// Rows live in chunks of kChunkRows that never move, so that a long run is appended without
// copying or re-touching the rows already there (a vector doubling would copy them all and
// hold twice the memory on the way). The first chunk grows as a vector does, so that small
// groups stay small. Random access is a shift and a mask.
// Not thread-safe; memory exhaustion throws std::bad_alloc.
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

template <class Row>
class CResultRowList
{
public:
    static constexpr size_t kChunkShift = 12;
    static constexpr size_t kChunkRows = size_t(1) << kChunkShift;

    template <class List, class Value>
    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        Iterator(List* list, size_t index) : m_list(list), m_index(index) {}
        reference operator*() const { return (*m_list)[m_index]; }
        pointer operator->() const { return &(*m_list)[m_index]; }
        Iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_index == other.m_index; }
        bool operator!=(const Iterator& other) const { return m_index != other.m_index; }

    private:
        List* m_list;
        size_t m_index;
    };
    using iterator = Iterator<CResultRowList, Row>;
    using const_iterator = Iterator<const CResultRowList, const Row>;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Row& operator[](size_t index) { return m_chunks[index >> kChunkShift][index & (kChunkRows - 1)]; }
    const Row& operator[](size_t index) const { return m_chunks[index >> kChunkShift][index & (kChunkRows - 1)]; }
    Row& front() { return (*this)[0]; }
    Row& back() { return (*this)[m_size - 1]; }

    void push_back(const Row& row)
    {
        if (m_chunks.empty() || m_chunks.back().size() == kChunkRows)
        {
            m_chunks.emplace_back();
            if (m_chunks.size() > 1)
                m_chunks.back().reserve(kChunkRows);
        }
        m_chunks.back().push_back(row);
        ++m_size;
    }
    void clear()
    {
        m_chunks.clear();
        m_size = 0;
    }
    void swap(CResultRowList& other) noexcept
    {
        m_chunks.swap(other.m_chunks);
        std::swap(m_size, other.m_size);
    }

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, m_size); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_size); }

private:
    std::vector<std::vector<Row>> m_chunks;
    size_t m_size = 0;
};
