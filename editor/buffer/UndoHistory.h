// The undo records of one text buffer and the positions that walk them.
//
// Records form one list of groups: a group is a run whose first record carries
// RecordGroupStart. The undo position counts the records currently applied (before it: undo,
// from it on: redo). The saved position is the undo position whose text matches the file,
// or kUnreachable once that state can no longer be reached by undo or redo.
//
// When the list reaches its limit, whole groups are dropped from the front, never the group
// still being recorded, and the saved position moves with them; a saved state that is
// dropped (or cut off with the redo tail) becomes unreachable, so the buffer cannot report
// "not modified" for a text that differs from the file.
//
// Owned by CCrystalTextBuffer, which applies and reverts the records; not thread-safe.
// Memory exhaustion raises the framework's memory exception.
#pragma once

#include <windows.h>

#include <deque>
#include <string>

class CUndoHistory
{
public:
    enum RecordFlag : DWORD
    {
        RecordInsert = 0x1,       // the step inserted text (clear: it deleted text)
        RecordExactText = 0x2,    // the text was read from the buffer: replay it exactly,
                                  // a final CR included
        RecordGroupStart = 0x100, // the step is the first of its group
    };
    static constexpr int kDefaultLimit = 4096;
    static constexpr int kUnreachable = -1;

    struct SUndoRecord
    {
        DWORD m_dwFlags = 0;
        POINT m_ptStartPos{};
        POINT m_ptEndPos{};
        int m_nAction = 0;
        std::wstring m_text; // a short text needs no heap block of its own

        bool IsInsert() const { return (m_dwFlags & RecordInsert) != 0; }
        bool IsExactText() const { return (m_dwFlags & RecordExactText) != 0; }
        bool StartsGroup() const { return (m_dwFlags & RecordGroupStart) != 0; }
    };

    // Empty list, both positions 0, limit 4096, no group open.
    void Reset();

    int GetCount() const { return static_cast<int>(m_records.size()); }
    const SUndoRecord& GetRecord(int index) const { return m_records[static_cast<size_t>(index)]; }
    int GetUndoPosition() const { return m_undoPosition; }
    void SetUndoPosition(int position) { m_undoPosition = position; }
    int GetSavedPosition() const { return m_savedPosition; }
    void MarkSaved() { m_savedPosition = m_undoPosition; }
    bool IsAtSavedPosition() const { return m_undoPosition == m_savedPosition; }
    // TRUE once records have been dropped at the limit: position 0 is then no longer the
    // text the history started from.
    bool HasDroppedRecords() const { return m_droppedRecords; }

    int GetLimit() const { return m_limit; }

    bool IsGroupOpen() const { return m_groupOpen; }
    // merge FALSE: the next record starts a new group. merge TRUE: it joins the last group.
    void OpenGroup(bool merge);
    void CloseGroup()
    {
        m_groupOpen = false;
        m_openGroupStart = -1;
    }
    void SetNextStartsGroup() { m_nextStartsGroup = true; }

    // Drops the redo tail, makes room under the limit and appends one record.
    void Push(bool insert, bool exactText, POINT start, POINT end, const wchar_t* text, size_t length, int action);

private:
    void DropOldestGroups();

    std::deque<SUndoRecord> m_records;
    int m_undoPosition = 0;
    int m_savedPosition = 0;
    int m_limit = kDefaultLimit;
    int m_openGroupStart = -1; // first record of the group being recorded; -1 when none
    bool m_groupOpen = false;
    bool m_nextStartsGroup = false;
    bool m_droppedRecords = false;
};
