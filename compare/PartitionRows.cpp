/*
 * Stores rows as runs and answers questions about them run by run. Append extends the last run or
 * begins a new one; Get and CountOneSidedBefore find a row's run through RunOf. A run holds no
 * length: it ends where the next begins, the last one at m_count. The cached running counts rely
 * on runs being added only at the end.
 */
#include "compare/PartitionRows.h"

#include <algorithm>

void CPartitionRows::Append(const Row& row, int count)
{
    if (count <= 0)
        return;
    if (!m_runs.empty())
    {
        const Run& last = m_runs.back();
        const uint32_t next = last.firstLine == kNoText ? kNoText
                                                        : last.firstLine + (static_cast<uint32_t>(m_count) - last.firstRow);
        if (last.store == row.store && last.status == row.status && row.line == next)
        {
            m_count += count;
            return;
        }
    }
    m_runs.push_back(Run{static_cast<uint32_t>(m_count), row.line, row.store, row.status});
    m_count += count;
}

size_t CPartitionRows::RunOf(int row) const
{
    const uint32_t at = static_cast<uint32_t>(row);
    const auto endOf = [this](size_t run) {
        return run + 1 < m_runs.size() ? m_runs[run + 1].firstRow : static_cast<uint32_t>(m_count);
    };
    if (m_lastRun < m_runs.size() && m_runs[m_lastRun].firstRow <= at)
    {
        if (at < endOf(m_lastRun))
            return m_lastRun;
        if (m_lastRun + 1 < m_runs.size() && at < endOf(m_lastRun + 1))
            return ++m_lastRun;
    }
    // This finds the first run that begins after the row, so the one before it holds the row. The
    // first run begins at row 0, which keeps the subtraction from going below zero.
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), at,
                                        [](uint32_t r, const Run& run) { return r < run.firstRow; });
    m_lastRun = static_cast<size_t>(after - m_runs.begin()) - 1;
    return m_lastRun;
}

CPartitionRows::Row CPartitionRows::Get(int row) const
{
    const Run& run = m_runs[RunOf(row)];
    const uint32_t line = run.firstLine == kNoText ? kNoText : run.firstLine + (static_cast<uint32_t>(row) - run.firstRow);
    return Row{line, run.store, run.status};
}

void CPartitionRows::CountStatuses(int counts[4]) const
{
    counts[0] = counts[1] = counts[2] = counts[3] = 0;
    for (size_t run = 0; run < m_runs.size(); ++run)
    {
        const uint32_t end = run + 1 < m_runs.size() ? m_runs[run + 1].firstRow : static_cast<uint32_t>(m_count);
        counts[m_runs[run].status & 3] += static_cast<int>(end - m_runs[run].firstRow);
    }
}

int CPartitionRows::CountOneSidedBefore(int row) const
{
    if (row <= 0 || m_runs.empty())
        return 0;
    const auto oneSided = [](uint16_t status) { return status == 2 || status == 3; };
    // Only runs not yet counted are added. An entry covers the rows before its run, so it stays
    // right when Append lengthens the last run.
    for (size_t run = m_oneSidedBefore.size(); run < m_runs.size(); ++run)
    {
        uint32_t before = 0;
        if (run > 0)
        {
            const Run& previous = m_runs[run - 1];
            before = m_oneSidedBefore[run - 1] +
                     (oneSided(previous.status) ? m_runs[run].firstRow - previous.firstRow : 0);
        }
        m_oneSidedBefore.push_back(before);
    }
    // Looking up the last row counted, not row itself, lets row equal m_count. After 10 rows of
    // status 0 and 5 of status 2, row 12 finds the second run with inRun 2, and the answer is 2.
    const size_t run = RunOf(std::min(row, m_count) - 1);
    const uint32_t inRun = static_cast<uint32_t>(std::min(row, m_count)) - m_runs[run].firstRow;
    return static_cast<int>(m_oneSidedBefore[run] + (oneSided(m_runs[run].status) ? inRun : 0));
}
