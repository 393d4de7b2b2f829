// The per-line caches of a text view that follow the lines of its buffer:
// - CWrapData: under word wrap, the rows of every line (a line that fits has no list), with
//   prefix sums of the row counts for screen-row conversions;
// - CLineWidthCache: the display width of every line (-1 until computed), with the widest
//   width kept per block so that one changed line does not rescan the text.
// Both insert and drop lines by blocks (CLineBlockArray). Owned by a text view; not
// thread-safe; memory exhaustion raises std::bad_alloc.
#pragma once

#include "editor/view/LineBlockArray.h"

#include <algorithm>
#include <memory>
#include <vector>

// One screen row of a wrapped line: its first character and its length.
struct SWrapRow
{
    int m_nStart;
    int m_nLength;
};
// The rows of one line, in order and without gaps; only lines of two rows or more have one.
using CWrapRowList = std::vector<SWrapRow>;
using CWrapRowListPtr = std::unique_ptr<CWrapRowList>;

struct SWrapRowSummary
{
    std::vector<int> m_rowsBefore{0}; // rows before each entry, then the block's total
    int m_nMaxRows = 1;

    static int RowsOf(const CWrapRowListPtr& rows) { return rows ? static_cast<int>(rows->size()) : 1; }
    void Rebuild(const CWrapRowListPtr* items, int count)
    {
        m_rowsBefore.resize(static_cast<size_t>(count) + 1);
        int total = 0;
        m_nMaxRows = 1;
        for (int i = 0; i < count; ++i)
        {
            m_rowsBefore[static_cast<size_t>(i)] = total;
            const int rows = RowsOf(items[i]);
            total += rows;
            m_nMaxRows = std::max(m_nMaxRows, rows);
        }
        m_rowsBefore[static_cast<size_t>(count)] = total;
    }
    int Weight() const { return m_rowsBefore.back(); }
    int WeightBefore(const CWrapRowListPtr*, int n) const { return m_rowsBefore[static_cast<size_t>(n)]; }
    int Find(const CWrapRowListPtr*, int count, int weight, int& before) const
    {
        if (count <= 0)
        {
            before = 0;
            return 0;
        }
        auto end = m_rowsBefore.begin() + count;
        int index = static_cast<int>(std::upper_bound(m_rowsBefore.begin(), end, weight) - m_rowsBefore.begin()) - 1;
        index = std::clamp(index, 0, count - 1);
        before = m_rowsBefore[static_cast<size_t>(index)];
        return index;
    }
};

// The rows of every line under word wrap; the weight of a line is its row count.
class CWrapData : public CLineBlockArray<CWrapRowListPtr, SWrapRowSummary>
{
public:
    // 1 for a line without a list or outside the array.
    int GetRowCount(int line) const
    {
        return line >= 0 && line < GetCount() ? SWrapRowSummary::RowsOf(Get(line)) : 1;
    }
    const CWrapRowList* GetRows(int line) const
    {
        return line >= 0 && line < GetCount() ? Get(line).get() : nullptr;
    }
    // The largest row count of one line, at least 1.
    int GetMaxRowCount() const
    {
        int rows = 1;
        for (int b = 0; b < GetBlockCount(); ++b)
            rows = std::max(rows, GetBlockSummary(b).m_nMaxRows);
        return rows;
    }
};

// A display width in columns; -1 until computed.
struct SCachedWidth
{
    int m_nWidth = -1;
};

struct SWidthSummary
{
    int m_nMax = 0;
    bool m_bIncomplete = false; // some entry is not computed yet

    void Rebuild(const SCachedWidth* items, int count)
    {
        m_nMax = 0;
        m_bIncomplete = false;
        for (int i = 0; i < count; ++i)
        {
            if (items[i].m_nWidth < 0)
                m_bIncomplete = true;
            else
                m_nMax = std::max(m_nMax, items[i].m_nWidth);
        }
    }
    int Weight() const { return 0; }
    int WeightBefore(const SCachedWidth*, int) const { return 0; }
    int Find(const SCachedWidth*, int, int, int& before) const
    {
        before = 0;
        return 0;
    }
};

class CLineWidthCache : public CLineBlockArray<SCachedWidth, SWidthSummary>
{
public:
    // The widest width of all lines; computeWidth(line) fills the entries not computed yet.
    template <typename F>
    int GetMaxWidth(F&& computeWidth)
    {
        int widest = 0;
        for (int b = 0; b < GetBlockCount(); ++b)
        {
            if (GetBlockSummary(b).m_bIncomplete)
            {
                SCachedWidth* items = EditBlock(b);
                const int first = GetBlockFirst(b);
                for (int i = 0; i < GetBlockSize(b); ++i)
                    if (items[i].m_nWidth < 0)
                        items[i].m_nWidth = computeWidth(first + i);
            }
            widest = std::max(widest, GetBlockSummary(b).m_nMax);
        }
        return widest;
    }
    // Every entry from line on becomes not computed.
    void DropFrom(int line)
    {
        for (int i = std::max(0, line); i < GetCount(); ++i)
            Edit(i).m_nWidth = -1;
    }
};
