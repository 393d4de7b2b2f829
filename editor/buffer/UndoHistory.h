// The undo records of one text buffer. The list, its groups, the limit (4096 undo steps) and
// the saved position are the shared undo log (core/UndoLog.h); a text record says what one
// step inserted or deleted, and CCrystalTextBuffer applies and reverts it.
#pragma once

#include "core/UndoLog.h"

#include <windows.h>

#include <string>

struct STextUndoRecord
{
    enum RecordFlag : DWORD
    {
        RecordInsert = 0x1,       // the step inserted text (clear: it deleted text)
        RecordExactText = 0x2,    // the text was read from the buffer: replay it exactly,
                                  // a final CR included
        RecordReplace = 0x4,      // the step deleted the first m_nDeleted characters of the
                                  // text (read from the buffer) and inserted the rest
        RecordGroupStart = 0x100, // the step is the first of its group
    };

    DWORD m_dwFlags = 0;
    POINT m_ptStartPos{};
    POINT m_ptEndPos{};
    int m_nAction = 0;
    int m_nDeleted = 0;  // replace records: characters of the text that were deleted
    std::wstring m_text; // a short text needs no heap block of its own

    bool IsInsert() const { return (m_dwFlags & RecordInsert) != 0; }
    bool IsReplace() const { return (m_dwFlags & RecordReplace) != 0; }
    bool IsExactText() const { return (m_dwFlags & RecordExactText) != 0; }
    bool StartsGroup() const { return (m_dwFlags & RecordGroupStart) != 0; }
    void SetGroupStart() { m_dwFlags |= RecordGroupStart; }
};

class CUndoHistory : public CUndoLog<STextUndoRecord>
{
public:
    using SUndoRecord = STextUndoRecord;
    static constexpr int kDefaultLimit = 4096;

    CUndoHistory() : CUndoLog<STextUndoRecord>(kDefaultLimit) {}

    // Builds a record and adds it (strongly exception-safe: the framework's memory exception
    // when it cannot be held, with nothing changed).
    void Push(bool insert, bool exactText, POINT start, POINT end, const wchar_t* text, size_t length, int action);
    // Builds a record and prepares it (see CUndoLog::Prepare); the same failure.
    void Prepare(bool insert, bool exactText, POINT start, POINT end, const wchar_t* text, size_t length,
                 int action);
    // Prepares one record for a deletion at start followed by an insertion there: half the
    // records (and memory) of a delete record and an insert record.
    void PrepareReplace(POINT start, const std::wstring& deleted, const wchar_t* inserted, size_t insertedLength,
                        int action);
};
