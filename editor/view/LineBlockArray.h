// CLineBlockArray<T, Summary>: one value per line of a text (a display width, a list of
// wrapped rows...), kept in blocks of about kBlockLines entries. Inserting or removing lines
// anywhere moves the entries of one block plus one directory integer per block, never the
// whole array, so a view follows an edit of a million-line text without copying its caches.
//
// Each block keeps a Summary of its entries (the widest width, the number of rows), rebuilt
// on first use after the block changed. Summaries have a weight (0 for widths, the row count
// for rows); weights add up to prefix sums across blocks, so "rows before line L" and "the
// line that holds row R" cost a directory search plus one block's summary.
//
// A Summary provides:
//   void Rebuild(const T* items, int count);
//   int Weight() const;                         // total weight of the block
//   int WeightBefore(const T* items, int n) const; // weight of the first n entries
//   int Find(const T* items, int count, int weight, int& before) const;
//       // the entry holding weight (0 <= weight < Weight()) and the weight before it
//
// Owned by one text view; not thread-safe. Line indexes must lie inside the array (the view
// checks them); memory exhaustion raises std::bad_alloc.
#pragma once

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

// The summary of arrays that need none.
template <typename T>
struct SNoLineSummary
{
    void Rebuild(const T*, int) {}
    int Weight() const { return 0; }
    int WeightBefore(const T*, int) const { return 0; }
    int Find(const T*, int, int, int& before) const
    {
        before = 0;
        return 0;
    }
};

template <typename T, typename Summary = SNoLineSummary<T>>
class CLineBlockArray
{
public:
    static constexpr int kBlockLines = 1024;

    int GetCount() const { return m_count; }

    const T& Get(int line) const
    {
        const size_t b = Locate(line);
        return m_blocks[b].items[line - m_first[b]];
    }
    // The entry for writing; its block's summary is rebuilt on next use.
    T& Edit(int line)
    {
        const size_t b = Locate(line);
        Touch(b);
        return m_blocks[b].items[line - m_first[b]];
    }
    void Set(int line, T value) { Edit(line) = std::move(value); }

    // count entries of value T().
    void Reset(int count)
    {
        m_blocks.clear();
        m_first.clear();
        m_count = 0;
        m_lastBlock = 0;
        if (count > 0)
            Insert(0, count);
        else
            Renumber(0);
    }
    void Clear() { Reset(0); }

    // count entries of value T() before line at (at == GetCount() appends).
    void Insert(int at, int count)
    {
        if (count <= 0)
            return;
        if (m_blocks.empty())
        {
            m_blocks.emplace_back();
            m_first.assign(1, 0);
        }
        size_t b = at >= m_count ? m_blocks.size() - 1 : Locate(at);
        std::vector<T>& items = m_blocks[b].items;
        const size_t offset = static_cast<size_t>(at - m_first[b]);
        std::vector<T> fresh(static_cast<size_t>(count));
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(offset), std::make_move_iterator(fresh.begin()),
                     std::make_move_iterator(fresh.end()));
        m_count += count;
        Touch(b);
        if (items.size() > 2 * kBlockLines)
            Split(b);
        Renumber(b);
    }

    // Removes count entries from line at.
    void Erase(int at, int count)
    {
        count = std::min(count, m_count - at);
        if (count <= 0)
            return;
        size_t b = Locate(at);
        const size_t firstChanged = b;
        int offset = at - m_first[b];
        while (count > 0)
        {
            std::vector<T>& items = m_blocks[b].items;
            const int n = std::min(count, static_cast<int>(items.size()) - offset);
            items.erase(items.begin() + offset, items.begin() + offset + n);
            m_count -= n;
            count -= n;
            Touch(b);
            if (items.empty() && m_blocks.size() > 1)
                m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(b));
            else
                ++b;
            offset = 0;
        }
        // A block that became small joins its neighbour.
        size_t small = std::min(firstChanged, m_blocks.size() - 1);
        if (small + 1 < m_blocks.size() &&
            m_blocks[small].items.size() + m_blocks[small + 1].items.size() <= kBlockLines)
        {
            auto& into = m_blocks[small].items;
            auto& from = m_blocks[small + 1].items;
            into.insert(into.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
            m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(small + 1));
            Touch(small);
        }
        m_lastBlock = 0;
        Renumber(firstChanged > 0 ? firstChanged - 1 : 0);
    }

    // --- blocks, for summaries that need their entries filled first
    int GetBlockCount() const { return static_cast<int>(m_blocks.size()); }
    int GetBlockFirst(int b) const { return m_first[static_cast<size_t>(b)]; }
    int GetBlockSize(int b) const { return static_cast<int>(m_blocks[static_cast<size_t>(b)].items.size()); }
    T* EditBlock(int b)
    {
        Touch(static_cast<size_t>(b));
        return m_blocks[static_cast<size_t>(b)].items.data();
    }
    const Summary& GetBlockSummary(int b) const { return SummaryOf(static_cast<size_t>(b)); }
    // The block's summary for a caller that completes it from data the entries do not hold
    // (the text of the block's lines); rebuilt from the entries first when the block changed.
    Summary& EditBlockSummary(int b)
    {
        SummaryOf(static_cast<size_t>(b));
        return m_blocks[static_cast<size_t>(b)].summary;
    }
    // The block that holds line (0 <= line < GetCount()).
    int GetBlockOf(int line) const { return static_cast<int>(Locate(line)); }

    // --- weights
    int GetTotalWeight() const
    {
        if (m_blocks.empty())
            return 0;
        EnsureWeights(m_blocks.size() - 1);
        return m_weightBefore.back() + SummaryOf(m_blocks.size() - 1).Weight();
    }
    // The weight of lines 0 to line - 1 (line may be GetCount()).
    int GetWeightBefore(int line) const
    {
        if (line >= m_count)
            return GetTotalWeight();
        const size_t b = Locate(line);
        EnsureWeights(b);
        const Block& block = m_blocks[b];
        return m_weightBefore[b] + SummaryOf(b).WeightBefore(block.items.data(), line - m_first[b]);
    }
    // The line whose weight holds weight (0 <= weight < GetTotalWeight()), with the weight of
    // the lines before it; the last line when weight lies past the end.
    int FindWeight(int weight, int& before) const
    {
        before = 0;
        if (m_blocks.empty())
            return 0;
        EnsureWeights(m_blocks.size() - 1);
        size_t b = static_cast<size_t>(std::upper_bound(m_weightBefore.begin(), m_weightBefore.end(), weight) -
                                       m_weightBefore.begin());
        b = b == 0 ? 0 : b - 1;
        // Blocks of weight 0 share their start with the next one: take the one that holds it.
        while (b + 1 < m_blocks.size() && SummaryOf(b).Weight() <= weight - m_weightBefore[b])
            ++b;
        const Block& block = m_blocks[b];
        int inner = 0;
        const int index = SummaryOf(b).Find(block.items.data(), static_cast<int>(block.items.size()),
                                            weight - m_weightBefore[b], inner);
        before = m_weightBefore[b] + inner;
        return m_first[b] + index;
    }

private:
    struct Block
    {
        std::vector<T> items;
        mutable Summary summary;
        mutable bool dirty = true;
    };

    size_t Locate(int line) const
    {
        const size_t last = m_lastBlock;
        if (last < m_blocks.size() && line >= m_first[last] &&
            line < m_first[last] + static_cast<int>(m_blocks[last].items.size()))
            return last;
        size_t b = static_cast<size_t>(std::upper_bound(m_first.begin(), m_first.end(), line) - m_first.begin());
        b = b == 0 ? 0 : b - 1;
        // Empty blocks exist only when the whole array is empty.
        while (b + 1 < m_blocks.size() && line >= m_first[b] + static_cast<int>(m_blocks[b].items.size()))
            ++b;
        m_lastBlock = b;
        return b;
    }

    void Touch(size_t b)
    {
        m_blocks[b].dirty = true;
        m_weightsValid = std::min(m_weightsValid, b + 1);
    }

    const Summary& SummaryOf(size_t b) const
    {
        const Block& block = m_blocks[b];
        if (block.dirty)
        {
            block.summary.Rebuild(block.items.data(), static_cast<int>(block.items.size()));
            block.dirty = false;
        }
        return block.summary;
    }

    // Cuts an oversized block into blocks of kBlockLines entries.
    void Split(size_t b)
    {
        std::vector<T> all = std::move(m_blocks[b].items);
        std::vector<Block> parts;
        for (size_t start = 0; start < all.size(); start += kBlockLines)
        {
            const size_t end = std::min(all.size(), start + kBlockLines);
            Block part;
            part.items.reserve(kBlockLines);
            part.items.insert(part.items.end(), std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(start)),
                              std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(end)));
            parts.push_back(std::move(part));
        }
        m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(b));
        m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(b), std::make_move_iterator(parts.begin()),
                        std::make_move_iterator(parts.end()));
        m_lastBlock = 0;
    }

    // First lines of the blocks from b on; the weights from b on must be summed again.
    void Renumber(size_t b)
    {
        m_first.resize(m_blocks.size());
        m_weightBefore.resize(m_blocks.size());
        for (size_t i = b; i < m_blocks.size(); ++i)
            m_first[i] = i == 0 ? 0 : m_first[i - 1] + static_cast<int>(m_blocks[i - 1].items.size());
        m_weightsValid = std::min(m_weightsValid, std::max<size_t>(b, 1));
    }

    // Makes the prefix weights valid up to block b.
    void EnsureWeights(size_t b) const
    {
        if (m_weightBefore.empty())
            return;
        m_weightBefore[0] = 0;
        for (size_t i = std::max<size_t>(m_weightsValid, 1); i <= b; ++i)
            m_weightBefore[i] = m_weightBefore[i - 1] + SummaryOf(i - 1).Weight();
        m_weightsValid = std::max(m_weightsValid, b + 1);
    }

    std::vector<Block> m_blocks;
    std::vector<int> m_first;                // first line of each block
    mutable std::vector<int> m_weightBefore; // weight of the blocks before each block
    mutable size_t m_weightsValid = 0;       // m_weightBefore holds for blocks below this
    mutable size_t m_lastBlock = 0;
    int m_count = 0;
};
