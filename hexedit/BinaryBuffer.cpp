/*
 * Serves the bytes of a binary document from a movable cached window and lays inserts, deletes and
 * overwrites over the base file through an edit map. GetData refills the window from the map on a
 * miss, while ReadData reads around the window. The three edits meet in ApplyLiveEdit, which
 * prepares an undo record, lets ApplyToMap change the map, length and marks, commits the record,
 * then drops the window and tells the views. Map, length and marks must change together, and a
 * window filled before an edit must be dropped before the next read.
 */
#include "hexedit/BinaryBuffer.h"

#include "core/LocString.h"
#include "framework/res/FrameworkRes.h"

#include <algorithm>

namespace
{
const UINT kMinWindow = 0x1000;
const ULONGLONG kMaxDataLength = 0xFFFFFFFF; // offsets are 32-bit; 0xFFFFFFFF means none
}

CBinaryBuffer::CBinaryBuffer() = default;

CBinaryBuffer::~CBinaryBuffer()
{
    ReleaseAll();
}

void CBinaryBuffer::SetHost(CBufferHost* host)
{
    m_pHost = host;
}

// --- Data ---------------------------------------------------------------------------------

const BYTE* CBinaryBuffer::GetData(UINT offset, UINT& count)
{
    if (offset >= m_length)
    {
        count = 0;
        return nullptr;
    }
    count = std::min(count, m_length - offset);
    // The sum is taken in 64 bits, since offset + count near the 4 GB limit could wrap in 32.
    bool hit = m_windowValid && offset >= m_windowStart &&
               static_cast<ULONGLONG>(offset) + count <= static_cast<ULONGLONG>(m_windowStart) + m_windowSize;
    if (!hit && !RefillWindow(offset, count))
    {
        count = 0;
        return nullptr;
    }
    // Measured again after a refill, because the map may have delivered fewer bytes than asked
    // for.
    UINT available = m_windowStart + m_windowSize > offset ? m_windowStart + m_windowSize - offset : 0;
    count = std::min(count, available);
    if (!available)
        return nullptr;
    return m_cache.data() + (offset - m_windowStart);
}

const BYTE* CBinaryBuffer::GetData(UINT offset, UINT& count, const BYTE*& attributes)
{
    const BYTE* data = GetData(offset, count);
    attributes = data ? m_attributes.data() + (offset - m_windowStart) : nullptr;
    return data;
}

// The window is three times the request but at least 4096 bytes, cut at the end of the data. A
// request for 0x100 bytes at 0x5000 gives size 0x1000 and start 0x5000 - 0x555 = 0x4AAB, so the
// window ends at 0x5AAB and holds the whole request.
BOOL CBinaryBuffer::RefillWindow(UINT offset, UINT count)
{
    // One third of the window lies before the request, so scrolling back a little stays in it.
    ULONGLONG size = std::max<ULONGLONG>(3ull * count, kMinWindow);
    UINT start = offset < size / 3 ? 0 : offset - static_cast<UINT>(size / 3);
    size = std::min<ULONGLONG>(size, m_length - start);
    // Invalid until the read has succeeded, so that after an error the next GetData reads again
    // instead of serving a half-filled cache.
    m_windowValid = FALSE;
    m_windowStart = start;
    m_windowSize = 0;
    // Read fills every byte it counts; the rest is never shown.
    m_cache.resize(static_cast<size_t>(size));
    m_attributes.resize(static_cast<size_t>(size));
    try
    {
        m_windowSize = m_map.Read(m_pFile.get(), start, static_cast<UINT>(size), m_cache.data(),
                                  m_attributes.data());
    }
    catch (CFileException& e)
    {
        Host().ReportFileError(e);
        return FALSE;
    }
    m_windowValid = TRUE;
    MarkBookmarksInWindow();
    return TRUE;
}

// Bookmark bits are added to the attributes only when the window is filled, beside the edit bits
// already there. lower_bound starts at the window, so the subtraction cannot go below zero.
void CBinaryBuffer::MarkBookmarksInWindow()
{
    for (auto it = m_bookmarks.lower_bound(m_windowStart);
         it != m_bookmarks.end() && it->first - m_windowStart < m_windowSize; ++it)
        m_attributes[it->first - m_windowStart] |= ByteBookmarked;
}

UINT CBinaryBuffer::ReadData(UINT offset, UINT count, BYTE* out)
{
    if (offset >= m_length || !count)
        return 0;
    count = std::min(count, m_length - offset);
    try
    {
        return m_map.Read(m_pFile.get(), offset, count, out, nullptr);
    }
    catch (CFileException& e)
    {
        Host().ReportFileError(e);
        return 0;
    }
}

// Also answers 0 past the end or after a read error, which a caller cannot tell from a stored zero
// byte.
BYTE CBinaryBuffer::GetByte(UINT offset)
{
    UINT count = 1;
    const BYTE* p = GetData(offset, count);
    return p && count ? *p : 0;
}

BYTE CBinaryBuffer::GetByteAttributes(UINT offset)
{
    UINT count = 1;
    const BYTE* p = GetData(offset, count);
    // m_windowStart is read after GetData, which may have moved the window.
    return p && count ? m_attributes[offset - m_windowStart] : 0;
}

void CBinaryBuffer::SetModified(BOOL modified)
{
    m_bModified = modified;
    for (size_t i = 0; i < m_views.size(); ++i)
        m_views[i]->SetDocumentModified(modified);
}

// --- Edits --------------------------------------------------------------------------------

BOOL CBinaryBuffer::InsertData(UINT offset, const BYTE* bytes, UINT count)
{
    return ApplyLiveEdit(EditKind::Insert, offset, bytes, count);
}

BOOL CBinaryBuffer::DeleteData(UINT offset, UINT count)
{
    return ApplyLiveEdit(EditKind::Delete, offset, nullptr, count);
}

BOOL CBinaryBuffer::OverwriteData(UINT offset, const BYTE* bytes, UINT count)
{
    return ApplyLiveEdit(EditKind::Overwrite, offset, bytes, count);
}

BOOL CBinaryBuffer::ApplyLiveEdit(EditKind kind, UINT offset, const BYTE* bytes, UINT count)
{
    // offset may equal the length: an insert there appends, while a delete or overwrite is cut to
    // nothing and succeeds without a record.
    if (m_bReadOnly || offset > m_length)
        return FALSE;
    if (kind == EditKind::Insert)
    {
        // The length may reach 0xFFFFFFFF at most, so the last offset is 0xFFFFFFFE and never
        // equals kNone. At length 0xFFFFFFF0, 15 more bytes fit and 16 are refused.
        if (count > kMaxDataLength - m_length)
            return FALSE;
    }
    else
    {
        count = std::min(count, m_length - offset);
    }
    if (!count)
        return TRUE;

    // The record is built and prepared first, the edit made second and the record committed
    // last: running out of memory on the way leaves the data, the flags and the open group
    // as they were.
    const DWORD flag = kind == EditKind::Insert ? UndoInsert : kind == EditKind::Delete ? UndoDelete : UndoOverwrite;
    // Both flags are taken before OpenGroup and Prepare, because a failed edit has to put back the
    // state from before them.
    const bool wasOpen = m_undo.IsGroupOpen();
    const bool nextStartedGroup = m_undo.NextStartsGroup();
    try
    {
        if (!wasOpen)
            m_undo.OpenGroup(false); // a group of one record
        m_undo.Prepare(MakeUndoRecord(offset, count, bytes, flag));
        ApplyToMap(kind, m_undo.GetRecord(m_undo.GetCount()));
    }
    catch (const std::bad_alloc&)
    {
        UndoPreparedEdit(wasOpen, nextStartedGroup);
        return FALSE;
    }
    catch (CMemoryException&)
    {
        UndoPreparedEdit(wasOpen, nextStartedGroup);
        return FALSE;
    }
    m_undo.Commit();
    if (!wasOpen)
        m_undo.CloseGroup(false);
    // The window goes before the views are called, as a view may read the changed bytes at once.
    InvalidateWindow();
    SetModified(TRUE);
    NotifyViews(offset, count);
    return TRUE;
}

// The moved marks are built aside, then the map changes (it stays as it was when it throws),
// then the marks are swapped in.
void CBinaryBuffer::ApplyToMap(EditKind kind, const SUndoRecord& record)
{
    SMarks marks;
    switch (kind)
    {
    case EditKind::Insert:
        marks = MarksAfterInsert(record.offset, record.length);
        m_map.Insert(record.offset, {MakeNewBytesRun(record)});
        m_length += record.length;
        break;
    case EditKind::Delete:
        marks = MarksAfterDelete(record.offset, record.length);
        m_map.Erase(record.offset, record.length);
        m_length -= record.length;
        break;
    case EditKind::Overwrite:
        // Returns before the swaps: an overwrite moves nothing, and swapping in the empty marks
        // would lose every bookmark and find mark.
        m_map.Replace(record.offset, record.length, {MakeNewBytesRun(record)});
        return;
    }
    m_bookmarks.swap(marks.bookmarks);
    m_findMarks.swap(marks.findMarks);
}

// An edit that ran out of memory: the prepared record goes, the group flags are as before,
// and the user is told.
void CBinaryBuffer::UndoPreparedEdit(bool groupWasOpen, bool nextStartedGroup)
{
    m_undo.Abandon();
    m_undo.RestoreGroupState(groupWasOpen, nextStartedGroup);
    InvalidateWindow();
    Host().ShowMessage(LoadStringById(AFX_IDP_FAILED_MEMORY_ALLOC), MB_OK | MB_ICONEXCLAMATION);
}

// Only an insert of zeros gets attribute 0; zeros written over existing bytes keep
// ByteOverwritten.
SByteRun CBinaryBuffer::MakeNewBytesRun(const SUndoRecord& record)
{
    BOOL insert = (record.flags & UndoInsert) != 0;
    // Inserted zeros show no edit colour, but still count as an insert when saving.
    SByteRun run = MakeMemoryRun(record.newBytes, insert && record.noBytes ? 0 : insert ? ByteInserted : ByteOverwritten);
    run.edit = insert ? ByteInserted : ByteOverwritten;
    return run;
}

// A mark at the insertion point moves with its byte: inserting 4 bytes at 10 turns a bookmark at
// 10 into 14 and leaves 9. A find mark at 8 of length 5 is dropped (10 - 8 < 5), one of length 2
// ends before 10 and stays.
CBinaryBuffer::SMarks CBinaryBuffer::MarksAfterInsert(UINT offset, UINT count) const
{
    SMarks result;
    std::map<UINT, int>& moved = result.bookmarks;
    for (const auto& mark : m_bookmarks)
        moved.emplace(mark.first >= offset ? mark.first + count : mark.first, mark.second);
    std::vector<SFindMark>& kept = result.findMarks;
    for (SFindMark mark : m_findMarks)
    {
        if (mark.offset >= offset)
            mark.offset += count;
        else if (mark.length > 0 && offset - mark.offset < static_cast<UINT>(mark.length))
            continue; // the insertion splits it
        kept.push_back(mark);
    }
    return result;
}

// Deleting 4 bytes at 10 drops the bookmarks at 10 to 13 and moves 14 to 10. A find mark at 8 of
// length 2 ends at 10 and stays; with length 3 it reaches into the range and goes.
CBinaryBuffer::SMarks CBinaryBuffer::MarksAfterDelete(UINT offset, UINT count) const
{
    SMarks result;
    UINT end = offset + count;
    std::map<UINT, int>& moved = result.bookmarks;
    for (const auto& mark : m_bookmarks)
    {
        if (mark.first < offset)
            moved.emplace(mark.first, mark.second);
        else if (mark.first >= end)
            moved.emplace(mark.first - count, mark.second);
    }
    std::vector<SFindMark>& kept = result.findMarks;
    for (SFindMark mark : m_findMarks)
    {
        ULONGLONG markEnd = static_cast<ULONGLONG>(mark.offset) + std::max(mark.length, 0);
        if (mark.offset >= end)
            mark.offset -= count;
        else if (markEnd > offset)
            continue; // overlaps the deleted range
        kept.push_back(mark);
    }
    return result;
}

// --- Life cycle and views -----------------------------------------------------------------

BOOL CBinaryBuffer::InitEmpty(UINT size)
{
    // Refused before ReleaseAll, so a zero size leaves the present document untouched.
    if (!size)
        return FALSE;
    ReleaseAll();
    m_map.ResetToZeros(size);
    m_length = size;
    return TRUE;
}

// Empties everything but the host. The view list goes too, without a call to the views, so a view
// must register again to hear of later changes.
void CBinaryBuffer::ReleaseAll()
{
    // The file is closed first, since Windows normally refuses to delete a file that is still
    // open.
    m_pFile.reset();
    m_baseScratch.Delete();
    m_cache.clear();
    m_attributes.clear();
    m_windowSize = m_length = m_windowStart = 0;
    m_windowValid = FALSE;
    m_bReadOnly = m_bModified = FALSE;
    m_undo.Reset();
    m_views.clear();
    m_bookmarks.clear();
    m_findMarks.clear();
    m_map.Clear();
    // Marks runs taken from the old base as no longer usable.
    ++m_baseGeneration;
}

void CBinaryBuffer::RegisterView(IBinaryBufferView* view)
{
    // A view already listed is not added twice, so it hears of each change once.
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CBinaryBuffer::UnregisterView(IBinaryBufferView* view)
{
    auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end())
        return;
    // Removed before the view is told, so a call back into this method from AttachBuffer finds
    // nothing and returns.
    m_views.erase(it);
    view->AttachBuffer(nullptr);
}

// After a delete, count is the number of bytes removed, so the range may reach past the new end of
// the data.
void CBinaryBuffer::NotifyViews(UINT offset, UINT count)
{
    for (size_t i = 0; i < m_views.size(); ++i)
        m_views[i]->OnBufferChanged(offset, count);
}
