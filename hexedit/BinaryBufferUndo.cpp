// Undo groups, undo and redo of the byte buffer's edit records.
#include "hexedit/BinaryBuffer.h"

#include <algorithm>

void CBinaryBuffer::OpenUndoGroup(BOOL merge)
{
    m_bGroupOpen = TRUE;
    if (!(merge && m_undoPosition > 0))
        m_bGroupStartPending = TRUE;
}

void CBinaryBuffer::CloseUndoGroup(BOOL close)
{
    m_bGroupOpen = FALSE;
    if (close && m_undoPosition > 0)
        m_bGroupStartPending = TRUE;
}

void CBinaryBuffer::PushUndoRecord(UINT offset, UINT count, const BYTE* bytes, DWORD kind)
{
    // A new edit ends the redo tail. When the saved state lay in it, no undo position
    // matches the file any more.
    if (m_savedPosition > m_undoPosition)
        m_savedPosition = -1;
    m_records.erase(m_records.begin() + m_undoPosition, m_records.end());

    if (static_cast<int>(m_records.size()) >= m_undoLimit)
        DropOldestGroup();

    SUndoRecord record;
    record.flags = kind;
    if (m_bGroupStartPending)
    {
        m_bGroupStartPending = FALSE;
        record.flags |= UndoGroupStart;
    }
    record.offset = offset;
    record.length = count;
    record.noBytes = bytes == nullptr;
    record.newBytes = bytes ? std::make_shared<const std::vector<BYTE>>(bytes, bytes + count)
                            : std::make_shared<const std::vector<BYTE>>(count, BYTE(0));
    if (kind != UndoInsert)
    {
        record.oldRuns = m_map.Copy(offset, count);
        record.runsGeneration = m_baseGeneration;
        record.oldBytes.assign(count, 0);
        try
        {
            m_map.Read(m_pFile.get(), offset, count, record.oldBytes.data(), nullptr);
        }
        catch (CFileException&)
        {
            // Zeros stand in; undo takes the runs while the base file stays the same.
        }
    }
    m_records.push_back(std::move(record));
    m_undoPosition = static_cast<int>(m_records.size());
}

void CBinaryBuffer::DropOldestGroup()
{
    // The dropped records leave the history only: their effect stays in the data.
    size_t end = 1;
    while (end < m_records.size() && !(m_records[end].flags & UndoGroupStart))
        ++end;
    m_records.erase(m_records.begin(), m_records.begin() + static_cast<std::ptrdiff_t>(end));
    int dropped = static_cast<int>(end);
    m_undoPosition -= dropped;
    // The saved state moves with the records; once it has left the history, nothing
    // undoes back to it.
    if (m_savedPosition >= 0)
        m_savedPosition = m_savedPosition >= dropped ? m_savedPosition - dropped : -1;
}

CByteRuns CBinaryBuffer::RestoredRuns(const SUndoRecord& record, BYTE attribute) const
{
    if (record.runsGeneration == m_baseGeneration)
        return record.oldRuns;
    // The file changed since (a save): the old bytes now differ from it and are an edit.
    return {MakeMemoryRun(std::make_shared<const std::vector<BYTE>>(record.oldBytes), attribute)};
}

void CBinaryBuffer::Undo()
{
    while (m_undoPosition > 0)
    {
        SUndoRecord& record = m_records[static_cast<size_t>(--m_undoPosition)];
        if (record.flags & UndoInsert)
        {
            m_map.Erase(record.offset, record.length);
            m_length -= record.length;
        }
        else if (record.flags & UndoDelete)
        {
            m_map.Insert(record.offset, RestoredRuns(record, ByteInserted));
            m_length += record.length;
        }
        else
        {
            m_map.Replace(record.offset, record.length, RestoredRuns(record, ByteOverwritten));
        }
        record.written = FALSE;
        InvalidateWindow();
        NotifyViews(record.offset, record.length);
        if (record.flags & UndoGroupStart)
            break;
    }
    UpdateModifiedFromPositions();
}

void CBinaryBuffer::Redo()
{
    while (m_undoPosition < static_cast<int>(m_records.size()))
    {
        SUndoRecord& record = m_records[static_cast<size_t>(m_undoPosition)];
        if (record.flags & UndoInsert)
        {
            m_map.Insert(record.offset, {MakeNewBytesRun(record)});
            m_length += record.length;
        }
        else
        {
            // Take the replaced bytes again: the base file may have changed since.
            record.oldRuns = m_map.Copy(record.offset, record.length);
            record.runsGeneration = m_baseGeneration;
            if (record.flags & UndoDelete)
            {
                m_map.Erase(record.offset, record.length);
                m_length -= record.length;
            }
            else
            {
                m_map.Replace(record.offset, record.length, {MakeNewBytesRun(record)});
            }
        }
        record.written = FALSE;
        InvalidateWindow();
        NotifyViews(record.offset, record.length);
        ++m_undoPosition;
        if (m_undoPosition < static_cast<int>(m_records.size()) &&
            (m_records[static_cast<size_t>(m_undoPosition)].flags & UndoGroupStart))
            break;
    }
    UpdateModifiedFromPositions();
}

void CBinaryBuffer::UpdateModifiedFromPositions()
{
    BOOL modified = m_undoPosition != m_savedPosition;
    if (modified != m_bModified)
        SetModified(modified);
}
