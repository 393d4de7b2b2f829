#include "hexedit/ByteEditMap.h"

#include "framework/base/File.h"

#include <algorithm>
#include <cstring>

SByteRun MakeMemoryRun(std::shared_ptr<const std::vector<BYTE>> bytes, BYTE attribute)
{
    SByteRun run;
    run.kind = SByteRun::kMemory;
    run.attribute = attribute;
    run.edit = attribute ? attribute : 0x02;
    run.length = static_cast<UINT>(bytes->size());
    run.bytes = std::move(bytes);
    return run;
}

void CByteEditMap::ResetToFile(UINT length)
{
    m_runs.clear();
    m_length = m_baseLength = length;
    if (length)
    {
        SByteRun run;
        run.length = length;
        m_runs.push_back(run);
    }
}

void CByteEditMap::ResetToZeros(UINT length)
{
    ResetToFile(length);
    m_baseLength = 0;
    if (length)
        m_runs.front().kind = SByteRun::kZero;
}

size_t CByteEditMap::FindRun(UINT offset) const
{
    auto it = std::upper_bound(m_runs.begin(), m_runs.end(), offset,
                               [](UINT value, const SByteRun& run) { return value < run.start; });
    return it == m_runs.begin() ? 0 : static_cast<size_t>(it - m_runs.begin()) - 1;
}

size_t CByteEditMap::SplitAt(UINT offset)
{
    if (offset >= m_length)
        return m_runs.size();
    size_t i = FindRun(offset);
    SByteRun& run = m_runs[i];
    if (run.start == offset)
        return i;
    UINT head = offset - run.start;
    SByteRun tail = run;
    tail.start = offset;
    tail.length = run.length - head;
    if (tail.kind != SByteRun::kZero)
        tail.source += head;
    run.length = head;
    m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, tail);
    return i + 1;
}

void CByteEditMap::Renumber(size_t from)
{
    UINT start = from ? m_runs[from - 1].start + m_runs[from - 1].length : 0;
    for (size_t i = from; i < m_runs.size(); ++i)
    {
        m_runs[i].start = start;
        start += m_runs[i].length;
    }
}

CByteRuns CByteEditMap::Copy(UINT offset, UINT count) const
{
    CByteRuns out;
    if (offset >= m_length || count == 0)
        return out;
    UINT end = offset + std::min(count, m_length - offset);
    for (size_t i = FindRun(offset); i < m_runs.size() && m_runs[i].start < end; ++i)
    {
        SByteRun part = m_runs[i];
        UINT from = std::max(offset, part.start);
        UINT to = std::min(end, part.start + part.length);
        if (part.kind != SByteRun::kZero)
            part.source += from - part.start;
        part.start = from;
        part.length = to - from;
        out.push_back(std::move(part));
    }
    return out;
}

void CByteEditMap::Insert(UINT offset, const CByteRuns& runs)
{
    size_t i = SplitAt(std::min(offset, m_length));
    UINT added = 0;
    CByteRuns kept;
    for (const SByteRun& run : runs)
        if (run.length)
        {
            kept.push_back(run);
            added += run.length;
        }
    m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(i), kept.begin(), kept.end());
    m_length += added;
    Renumber(i);
}

void CByteEditMap::Erase(UINT offset, UINT count)
{
    if (offset >= m_length || count == 0)
        return;
    count = std::min(count, m_length - offset);
    size_t first = SplitAt(offset);
    size_t last = SplitAt(offset + count);
    m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(first),
                 m_runs.begin() + static_cast<std::ptrdiff_t>(last));
    m_length -= count;
    Renumber(first);
}

void CByteEditMap::Replace(UINT offset, UINT count, const CByteRuns& runs)
{
    Erase(offset, count);
    Insert(offset, runs);
}

UINT CByteEditMap::Read(CFile* file, UINT offset, UINT count, BYTE* bytes, BYTE* attributes) const
{
    if (offset >= m_length)
        return 0;
    UINT end = offset + std::min(count, m_length - offset);
    UINT filled = 0;
    for (size_t i = FindRun(offset); i < m_runs.size() && m_runs[i].start < end; ++i)
    {
        const SByteRun& run = m_runs[i];
        UINT from = std::max(offset, run.start);
        UINT n = std::min(end, run.start + run.length) - from;
        ULONGLONG source = run.source + (from - run.start);
        BYTE* dest = bytes + filled;
        switch (run.kind)
        {
        case SByteRun::kFile:
        {
            UINT got = 0;
            if (file)
            {
                file->Seek(static_cast<LONGLONG>(source), CFile::begin);
                while (got < n)
                {
                    UINT r = file->Read(dest + got, n - got);
                    if (!r)
                        break;
                    got += r;
                }
            }
            if (attributes)
                memset(attributes + filled, 0, got);
            filled += got;
            if (got < n)
                return filled; // the file is shorter than when it was opened
            continue;
        }
        case SByteRun::kMemory:
            memcpy(dest, run.bytes->data() + source, n);
            break;
        case SByteRun::kZero:
            memset(dest, 0, n);
            break;
        }
        if (attributes)
            memset(attributes + filled, run.attribute, n);
        filled += n;
    }
    return filled;
}

DWORD CByteEditMap::GetEditFlags(UINT offset, UINT count) const
{
    if (count == 0)
    {
        offset = 0;
        count = m_length;
    }
    DWORD flags = 0;
    if (offset + static_cast<ULONGLONG>(count) >= m_length)
    {
        // The file's tail was deleted when less data follows its last stretch than is missing.
        ULONGLONG fileEnd = 0, dataEnd = 0;
        for (auto it = m_runs.rbegin(); it != m_runs.rend(); ++it)
            if (it->kind == SByteRun::kFile)
            {
                fileEnd = it->source + it->length;
                dataEnd = it->start + it->length;
                break;
            }
        if (m_length - dataEnd < m_baseLength - fileEnd)
            flags |= 0x04;
    }
    if (offset >= m_length)
        return flags;
    UINT end = offset + std::min(count, m_length - offset);
    for (size_t i = FindRun(offset); i < m_runs.size() && m_runs[i].start < end; ++i)
    {
        const SByteRun& run = m_runs[i];
        if (run.kind != SByteRun::kFile)
            flags |= run.edit;
        else if (run.source != run.start)
            flags |= 0x04;
    }
    return flags;
}

ULONGLONG CByteEditMap::MapToFileOffset(UINT offset) const
{
    if (m_runs.empty())
        return 0;
    size_t i = FindRun(std::min(offset, m_length ? m_length - 1 : 0));
    // Bytes not from the file stand where the last file stretch before them ends.
    for (size_t k = i + 1; k-- > 0;)
    {
        const SByteRun& run = m_runs[k];
        if (run.kind == SByteRun::kFile)
            return k == i && offset < run.start + run.length ? run.source + (offset - run.start)
                                                             : run.source + run.length;
    }
    return 0;
}

BOOL CByteEditMap::IsInPlace(ULONGLONG fileLength) const
{
    if (m_length != fileLength)
        return FALSE;
    for (const SByteRun& run : m_runs)
        if (run.kind == SByteRun::kFile && run.source != run.start)
            return FALSE;
    return TRUE;
}

std::vector<std::pair<UINT, UINT>> CByteEditMap::GetChangedRanges() const
{
    return Ranges([](const SByteRun& run) { return run.kind != SByteRun::kFile; });
}

std::vector<std::pair<UINT, UINT>> CByteEditMap::GetAttributeRanges(BYTE mask) const
{
    return Ranges([mask](const SByteRun& run) { return (run.attribute & mask) != 0; });
}

template <typename Pred>
std::vector<std::pair<UINT, UINT>> CByteEditMap::Ranges(Pred wanted) const
{
    std::vector<std::pair<UINT, UINT>> ranges;
    for (const SByteRun& run : m_runs)
    {
        if (!wanted(run))
            continue;
        if (!ranges.empty() && ranges.back().second == run.start)
            ranges.back().second += run.length;
        else
            ranges.emplace_back(run.start, run.start + run.length);
    }
    return ranges;
}
