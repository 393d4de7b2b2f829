// CUndoLog<Record>: the undo history of one buffer (the text buffer and the byte buffer each
// keep one), as a list of records in groups with the positions that walk it. The buffer
// decides what a record holds and how it is applied and reverted; the log decides where
// groups start, what is dropped at the limit and which position matches the file.
//
//  - A group is a run of records whose first one starts the group (Record::StartsGroup). One
//    group is one undo step.
//  - The undo position counts the records currently applied: before it, undo; from it on,
//    redo. A new record discards the redo tail.
//  - The limit counts groups (undo steps), not records: when a new group would exceed it,
//    the oldest whole groups go. A group being recorded is never cut, however many records
//    it holds, so one large command (replace all, indenting a long selection) always undoes
//    whole.
//  - The saved position is the undo position whose content matches the file, or kUnreachable
//    once that state has left the history (dropped at the limit or cut with the redo tail):
//    then "not modified" can never be reported for content that differs from the file.
//
// Adding a record is strongly exception-safe: Prepare appends it without touching anything
// else (the only step that allocates), Commit makes it part of the history and never throws,
// Abandon takes a prepared record back. A buffer prepares the record, makes its edit, then
// commits, so a failure leaves its data, flags and open group as they were. At most one
// record is prepared at a time: a buffer does not record a new edit from inside the change
// it is recording (views only move their carets when told of a change).
//
// Record needs: bool StartsGroup() const; void SetGroupStart(); a move that never throws.
// Owned by one buffer; not thread-safe. Memory exhaustion raises std::bad_alloc.
#pragma once

#include <cstddef>
#include <deque>
#include <type_traits>
#include <utility>

template <class Record>
class CUndoLog
{
    static_assert(std::is_nothrow_move_assignable<Record>::value && std::is_nothrow_move_constructible<Record>::value,
                  "dropping records must not throw");

public:
    static constexpr int kUnreachable = -1;

    explicit CUndoLog(int limit) : m_limit(limit), m_defaultLimit(limit) {}

    // Empty list, both positions 0, the default limit, no group open.
    void Reset()
    {
        m_records.clear();
        m_records.shrink_to_fit();
        m_undoPosition = m_savedPosition = m_groupCount = 0;
        m_limit = m_defaultLimit;
        m_groupOpen = m_nextStartsGroup = m_prepared = m_droppedRecords = false;
    }

    int GetCount() const { return static_cast<int>(m_records.size()) - (m_prepared ? 1 : 0); }
    int GetGroupCount() const { return m_groupCount; }
    const Record& GetRecord(int index) const { return m_records[static_cast<size_t>(index)]; }
    Record& GetRecord(int index) { return m_records[static_cast<size_t>(index)]; }

    int GetUndoPosition() const { return m_undoPosition; }
    // Undo and redo move the position one record at a time while they revert or apply.
    void SetUndoPosition(int position) { m_undoPosition = position; }
    bool CanUndo() const { return m_undoPosition > 0; }
    bool CanRedo() const { return m_undoPosition < GetCount(); }
    // The first record of the group that ends just before position.
    int GetGroupStart(int position) const
    {
        int start = position - 1;
        while (start > 0 && !GetRecord(start).StartsGroup())
            --start;
        return start;
    }

    int GetSavedPosition() const { return m_savedPosition; }
    void MarkSaved() { m_savedPosition = m_undoPosition; }
    // No position matches the file any more (the file was written from elsewhere).
    void ForgetSavedPosition() { m_savedPosition = kUnreachable; }
    bool IsAtSavedPosition() const { return m_undoPosition == m_savedPosition; }
    // True once records have been dropped at the limit: position 0 is then no longer the
    // content the history started from.
    bool HasDroppedRecords() const { return m_droppedRecords; }

    int GetLimit() const { return m_limit; }
    void SetLimit(int limit) { m_limit = limit > 0 ? limit : 1; }

    bool IsGroupOpen() const { return m_groupOpen; }
    // merge false, or nothing applied: the next record starts a new group. merge true: the
    // records that follow continue the group of the last applied record.
    void OpenGroup(bool merge)
    {
        m_groupOpen = true;
        m_nextStartsGroup = !merge || m_undoPosition == 0;
    }
    // Closes the open group; with startNext (and something applied) the next record starts a
    // new group even if a group is opened with merge.
    void CloseGroup(bool startNext)
    {
        m_groupOpen = false;
        if (startNext && m_undoPosition > 0)
            m_nextStartsGroup = true;
    }
    void SetNextStartsGroup() { m_nextStartsGroup = true; }
    // Sets the open flag back as it was before a failed edit opened a group for itself.
    void RestoreGroupState(bool open, bool nextStartsGroup)
    {
        m_groupOpen = open;
        m_nextStartsGroup = nextStartsGroup;
    }
    bool NextStartsGroup() const { return m_nextStartsGroup; }

    // Appends record after the list, not yet part of the history. May throw; changes nothing
    // else. At most one record is prepared at a time.
    void Prepare(Record record)
    {
        if (m_nextStartsGroup || m_undoPosition == 0)
            record.SetGroupStart();
        m_records.push_back(std::move(record));
        m_prepared = true;
    }
    // The prepared record is not wanted (its edit failed).
    void Abandon() noexcept
    {
        if (m_prepared)
            m_records.pop_back();
        m_prepared = false;
    }
    // The prepared record becomes the last applied one: the redo tail goes, and the oldest
    // groups go while there are more than the limit.
    void Commit() noexcept
    {
        if (!m_prepared)
            return;
        m_prepared = false;
        const int tailEnd = static_cast<int>(m_records.size()) - 1;
        if (m_undoPosition < tailEnd)
        {
            for (int i = m_undoPosition; i < tailEnd; ++i)
                if (GetRecord(i).StartsGroup())
                    --m_groupCount;
            m_records.erase(m_records.begin() + m_undoPosition, m_records.begin() + tailEnd);
            if (m_savedPosition > m_undoPosition)
                m_savedPosition = kUnreachable; // a saved state in the redo tail is gone for good
        }
        if (m_records.back().StartsGroup())
        {
            ++m_groupCount;
            m_nextStartsGroup = false;
        }
        m_undoPosition = static_cast<int>(m_records.size());
        while (m_groupCount > m_limit)
            DropOldestGroup();
    }
    // Prepare and Commit in one: strongly exception-safe.
    void Push(Record record)
    {
        Prepare(std::move(record));
        Commit();
    }

    // Drops whole groups from the front until the record at index has gone (for a buffer that
    // can no longer undo past it). Never drops the records after the group holding index.
    void DropThrough(int index) noexcept
    {
        while (index >= 0 && GetCount() > 0)
            index -= DropOldestGroup();
    }

private:
    // The oldest group leaves the history (its effect stays in the content); returns how many
    // records went.
    int DropOldestGroup() noexcept
    {
        const int count = GetCount();
        int end = 1;
        while (end < count && !GetRecord(end).StartsGroup())
            ++end;
        m_records.erase(m_records.begin(), m_records.begin() + end);
        --m_groupCount;
        m_droppedRecords = true;
        m_undoPosition = m_undoPosition >= end ? m_undoPosition - end : 0;
        if (m_savedPosition != kUnreachable)
            m_savedPosition = m_savedPosition >= end ? m_savedPosition - end : kUnreachable;
        return end;
    }

    std::deque<Record> m_records;
    int m_undoPosition = 0;
    int m_savedPosition = 0;
    int m_groupCount = 0;
    int m_limit;
    int m_defaultLimit;
    bool m_groupOpen = false;
    bool m_nextStartsGroup = false;
    bool m_prepared = false;
    bool m_droppedRecords = false;
};
