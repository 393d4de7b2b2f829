// CPartitionRows: the rows of a partition, each a line of one of the partition's text stores
// (or no text) with a status, kept as runs. A row that continues the run before it (the next
// line of the same store with the same status, or another textless row of that status) costs
// nothing, so a comparison result with a few thousand changes takes a few thousand runs
// however long its texts are. Rows read in order are answered from the run read last, others
// by a binary search over the runs.
// A plain value owned by its partition; one thread at a time (reading moves the cache).
// Nothing throws except on memory exhaustion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CPartitionRows
{
public:
    struct Row
    {
        uint32_t line;   // in the store; kNoText for a row without text
        uint16_t store;  // the partition's index of the store
        uint16_t status; // a DiffLineStatus
    };
    static constexpr uint32_t kNoText = 0xFFFFFFFFu;

    int GetCount() const { return m_count; }
    // count rows: the row given and the lines after it (rows without text stay without).
    void Append(const Row& row, int count = 1);
    // row must lie in 0..GetCount()-1.
    Row Get(int row) const;
    // How many rows have each status (indexes 0 to 3).
    void CountStatuses(int counts[4]) const;
    // How many rows before row (0..GetCount()) are added or deleted: a binary search over the
    // runs and their running counts, kept as the runs grow.
    int CountOneSidedBefore(int row) const;

private:
    struct Run
    {
        uint32_t firstRow;
        uint32_t firstLine;
        uint16_t store;
        uint16_t status;
    };
    size_t RunOf(int row) const;

    std::vector<Run> m_runs;
    int m_count = 0;
    mutable size_t m_lastRun = 0;
    // Added and deleted rows before each run, for the runs counted so far.
    mutable std::vector<uint32_t> m_oneSidedBefore;
};
