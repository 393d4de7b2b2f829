// Undo groups, undo and redo of the byte buffer's edit records. The list, its groups, the
// limit and the saved position are the shared undo log; this file says how a record is made,
// reverted and applied again.
#include "hexedit/BinaryBuffer.h"

#include <algorithm>

void CBinaryBuffer::OpenUndoGroup(BOOL merge)
{
    m_undo.OpenGroup(merge != FALSE);
}

void CBinaryBuffer::CloseUndoGroup(BOOL close)
{
    m_undo.CloseGroup(close != FALSE);
}

CBinaryBuffer::SUndoRecord CBinaryBuffer::MakeUndoRecord(UINT offset, UINT count, const BYTE* bytes, DWORD kind) const
{
    CheckByteFault(ByteFaultPoint::Allocate);
    SUndoRecord record;
    record.flags = kind;
    record.offset = offset;
    record.length = count;
    record.noBytes = bytes == nullptr;
    if (kind != UndoDelete)
        record.newBytes = bytes ? std::make_shared<const std::vector<BYTE>>(bytes, bytes + count)
                                : std::make_shared<const std::vector<BYTE>>(count, BYTE(0));
    if (kind != UndoInsert)
    {
        // References to what is there now; nothing is read.
        record.oldRuns = m_map.Copy(offset, count);
        record.runsGeneration = m_baseGeneration;
    }
    return record;
}

void CBinaryBuffer::KeepOldBytesOfRecords()
{
    for (int i = 0; i < m_undo.GetUndoPosition(); ++i)
    {
        SUndoRecord& record = m_undo.GetRecord(i);
        if (record.oldRuns.empty() || record.runsGeneration != m_baseGeneration || !record.oldBytes.empty())
            continue;
        bool kept = true;
        try
        {
            std::vector<BYTE> bytes(record.length);
            ReadRuns(m_pFile.get(), record.oldRuns, bytes.data());
            record.oldBytes = std::move(bytes);
        }
        catch (const std::bad_alloc&)
        {
            kept = false;
        }
        catch (CMemoryException&)
        {
            kept = false;
        }
        if (!kept)
        {
            // Too much to hold in memory: the history no longer reaches back past this
            // record. The records left have moved to the front: start over.
            m_undo.DropThrough(i);
            i = -1;
        }
    }
}

CByteRuns CBinaryBuffer::RestoredRuns(const SUndoRecord& record, BYTE attribute) const
{
    if (record.runsGeneration == m_baseGeneration)
        return record.oldRuns;
    // The file changed since (a save): the old bytes now differ from it and are an edit.
    return {MakeMemoryRun(std::make_shared<const std::vector<BYTE>>(record.oldBytes), attribute)};
}

UINT CBinaryBuffer::Undo()
{
    UINT caret = kNone;
    int position = m_undo.GetUndoPosition();
    while (position > 0)
    {
        SUndoRecord& record = m_undo.GetRecord(--position);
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
        m_undo.SetUndoPosition(position);
        record.written = FALSE;
        InvalidateWindow();
        NotifyViews(record.offset, record.length);
        caret = record.offset;
        if (record.StartsGroup())
            break;
    }
    UpdateModifiedFromPositions();
    return caret;
}

UINT CBinaryBuffer::Redo()
{
    UINT caret = kNone;
    int position = m_undo.GetUndoPosition();
    while (position < m_undo.GetCount())
    {
        SUndoRecord& record = m_undo.GetRecord(position);
        if (record.flags & UndoInsert)
        {
            m_map.Insert(record.offset, {MakeNewBytesRun(record)});
            m_length += record.length;
        }
        else
        {
            // Take the replaced bytes again: the base file may have changed since.
            CByteRuns oldRuns = m_map.Copy(record.offset, record.length);
            if (record.flags & UndoDelete)
            {
                m_map.Erase(record.offset, record.length);
                m_length -= record.length;
            }
            else
            {
                m_map.Replace(record.offset, record.length, {MakeNewBytesRun(record)});
            }
            record.oldRuns = std::move(oldRuns);
            record.runsGeneration = m_baseGeneration;
            record.oldBytes.clear();
        }
        record.written = FALSE;
        InvalidateWindow();
        NotifyViews(record.offset, record.length);
        caret = record.flags & UndoDelete ? record.offset : record.offset + record.length;
        m_undo.SetUndoPosition(++position);
        if (position < m_undo.GetCount() && m_undo.GetRecord(position).StartsGroup())
            break;
    }
    UpdateModifiedFromPositions();
    return caret;
}

void CBinaryBuffer::UpdateModifiedFromPositions()
{
    BOOL modified = !m_undo.IsAtSavedPosition();
    if (modified != m_bModified)
        SetModified(modified);
}
