/*
 * Packs an edit into one undo record and hands it to the CUndoLog base. Push prepares and commits
 * in one go; a caller of Prepare or PrepareReplace has Commit as a separate step. An allocation
 * failure leaves here as the framework's memory exception instead of std::bad_alloc.
 */
#include "editor/buffer/UndoHistory.h"

#include "framework/base/Exception.h"

#include <climits>
#include <new>

void CUndoHistory::Push(bool insert, bool exactText, POINT start, POINT end, const wchar_t* text, size_t length,
                        int action)
{
    Prepare(insert, exactText, start, end, text, length, action);
    Commit();
}

void CUndoHistory::Prepare(bool insert, bool exactText, POINT start, POINT end, const wchar_t* text, size_t length,
                           int action)
{
    try
    {
        SUndoRecord record;
        record.m_ptStartPos = start;
        record.m_ptEndPos = end;
        record.m_nAction = action;
        // Null or empty text still makes a record, with m_text left empty.
        if (text && length > 0)
            record.m_text.assign(text, length);
        if (insert)
            record.m_dwFlags |= SUndoRecord::RecordInsert;
        if (exactText)
            record.m_dwFlags |= SUndoRecord::RecordExactText;
        CUndoLog<STextUndoRecord>::Prepare(std::move(record));
    }
    catch (const std::bad_alloc&)
    {
        AfxThrowMemoryException();
    }
}

void CUndoHistory::PrepareReplace(POINT start, const std::wstring& deleted, const wchar_t* inserted,
                                  size_t insertedLength, int action)
{
    // m_nDeleted is an int, so a longer deleted text could not be split off again.
    if (deleted.size() > static_cast<size_t>(INT_MAX))
        AfxThrowMemoryException();
    try
    {
        SUndoRecord record;
        record.m_ptStartPos = start;
        record.m_ptEndPos = start;
        record.m_nAction = action;
        record.m_nDeleted = static_cast<int>(deleted.size());
        // Room for both texts is taken before copying. Deleted "cat" and inserted "horse" become
        // "cathorse" with m_nDeleted 3, which marks where the inserted part begins.
        record.m_text.reserve(deleted.size() + insertedLength);
        record.m_text = deleted;
        if (inserted && insertedLength > 0)
            record.m_text.append(inserted, insertedLength);
        record.m_dwFlags |= SUndoRecord::RecordReplace;
        CUndoLog<STextUndoRecord>::Prepare(std::move(record));
    }
    catch (const std::bad_alloc&)
    {
        AfxThrowMemoryException();
    }
}
