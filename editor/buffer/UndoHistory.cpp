#include "editor/buffer/UndoHistory.h"

#include "framework/base/Exception.h"

#include <new>

void CUndoHistory::Reset()
{
    m_records.clear();
    m_records.shrink_to_fit();
    m_undoPosition = 0;
    m_savedPosition = 0;
    m_limit = kDefaultLimit;
    m_openGroupStart = -1;
    m_groupOpen = false;
    m_nextStartsGroup = false;
    m_droppedRecords = false;
}

void CUndoHistory::OpenGroup(bool merge)
{
    m_groupOpen = true;
    if (!merge || m_undoPosition == 0)
    {
        m_nextStartsGroup = true;
        m_openGroupStart = -1;
        return;
    }
    // Joining the last applied group: it is the one being recorded now.
    m_nextStartsGroup = false;
    int start = m_undoPosition - 1;
    while (start > 0 && !m_records[static_cast<size_t>(start)].StartsGroup())
        --start;
    m_openGroupStart = start;
}

void CUndoHistory::DropOldestGroups()
{
    while (GetCount() >= m_limit)
    {
        // The group being recorded is never cut: the list may outgrow the limit until it
        // closes, and stays a list of whole groups.
        if (m_groupOpen && m_openGroupStart == 0)
            break;
        int groupEnd = 1;
        while (groupEnd < GetCount() && !m_records[static_cast<size_t>(groupEnd)].StartsGroup())
            ++groupEnd;
        m_records.erase(m_records.begin(), m_records.begin() + groupEnd);
        m_droppedRecords = true;
        m_undoPosition -= groupEnd;
        if (m_savedPosition != kUnreachable)
            m_savedPosition = m_savedPosition >= groupEnd ? m_savedPosition - groupEnd : kUnreachable;
        if (m_openGroupStart >= 0)
            m_openGroupStart -= groupEnd;
    }
}

void CUndoHistory::Push(bool insert, bool exactText, POINT start, POINT end, const wchar_t* text, size_t length, int action)
{
    SUndoRecord record;
    record.m_ptStartPos = start;
    record.m_ptEndPos = end;
    record.m_nAction = action;
    try
    {
        if (text && length > 0)
            record.m_text.assign(text, length);
    }
    catch (const std::bad_alloc&)
    {
        AfxThrowMemoryException();
    }

    // The redo tail goes; a saved state inside it can never come back.
    if (m_undoPosition < GetCount())
    {
        m_records.erase(m_records.begin() + m_undoPosition, m_records.end());
        if (m_savedPosition > m_undoPosition)
            m_savedPosition = kUnreachable;
        if (m_openGroupStart >= m_undoPosition)
            m_openGroupStart = -1;
    }
    DropOldestGroups();

    if (m_nextStartsGroup || m_records.empty())
    {
        record.m_dwFlags |= RecordGroupStart;
        m_nextStartsGroup = false;
        m_openGroupStart = m_groupOpen ? GetCount() : -1;
    }
    if (insert)
        record.m_dwFlags |= RecordInsert;
    if (exactText)
        record.m_dwFlags |= RecordExactText;
    try
    {
        m_records.push_back(std::move(record));
    }
    catch (const std::bad_alloc&)
    {
        AfxThrowMemoryException();
    }
    m_undoPosition = GetCount();
}
