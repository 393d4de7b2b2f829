// Insertion, deletion, undo and redo, the modified state and the update contexts.
#include "editor/buffer/CrystalTextBuffer.h"

#include "core/LocString.h"
#include "core/WideScan.h"
#include "framework/base/Exception.h"
#include "res/resource.h"

#include <algorithm>
#include <optional>
#include <climits>
#include <cwchar>

namespace
{
// New lines of an insertion are stored this many at a time.
constexpr size_t kInsertBatchLines = 16384;
// A text this long (a large paste, a file inserted) has its lines packed as a loaded file's
// are: no slack, and the room goes back with the last of them.
constexpr size_t kPackedInsertChars = 64 * 1024;

POINT MakePoint(int x, int y)
{
    return POINT{x, y};
}

// Where a text read from the buffer (lines joined by CR LF) ends when it starts at start.
POINT EndOfText(POINT start, const wchar_t* text, size_t length)
{
    POINT end = start;
    size_t lineStart = 0;
    for (size_t i = 0; i < length; ++i)
        if (text[i] == L'\n')
        {
            ++end.y;
            lineStart = i + 1;
        }
    end.x = static_cast<int>(length - lineStart) + (end.y == start.y ? start.x : 0);
    return end;
}

const UINT kActionNameIds[EditActionCount] = {
    IDS_EDIT_OP_UNKNOWN,    IDS_EDIT_OP_PASTE,      IDS_EDIT_OP_DELSEL,     IDS_EDIT_OP_CUT,
    IDS_EDIT_OP_TYPING,     IDS_EDIT_OP_BACKSPACE,  IDS_EDIT_OP_INDENT,     IDS_EDIT_OP_DRAGDROP,
    IDS_EDIT_OP_REPLACE,    IDS_EDIT_OP_DELETE,     IDS_EDIT_OP_AUTOINDENT, IDS_EDIT_OP_UPPERCASE,
    IDS_EDIT_OP_LOWERCASE,  IDS_EDIT_OP_INSERTDATE, IDS_EDIT_OP_INSERTTIME, IDS_EDIT_OP_CASE,
    IDS_EDIT_OP_WRAPTEXT,
};
}

// --- update contexts

void CCrystalTextBuffer::CInsertContext::AdjustPoint(POINT& pt)
{
    if (pt.y < m_ptStart.y)
        return;
    if (pt.y > m_ptStart.y)
    {
        pt.y += m_ptEnd.y - m_ptStart.y;
        return;
    }
    // A position exactly at the insertion point stays in front of the new text.
    if (pt.x <= m_ptStart.x)
        return;
    pt.y = m_ptEnd.y;
    pt.x = m_ptEnd.x + pt.x - m_ptStart.x;
}

void CCrystalTextBuffer::CDeleteContext::AdjustPoint(POINT& pt)
{
    if (pt.y < m_ptStart.y)
        return;
    if (pt.y > m_ptEnd.y)
    {
        pt.y -= m_ptEnd.y - m_ptStart.y;
        return;
    }
    if (pt.y == m_ptEnd.y && pt.x >= m_ptEnd.x)
    {
        pt.y = m_ptStart.y;
        pt.x = m_ptStart.x + pt.x - m_ptEnd.x;
        return;
    }
    if (pt.y == m_ptStart.y)
    {
        if (pt.x > m_ptStart.x)
            pt.x = m_ptStart.x;
        return;
    }
    pt = m_ptStart;
}

// --- insertion and deletion

BOOL CCrystalTextBuffer::InsertTextCore(ITextBufferView* source, int line, int pos, const wchar_t* text,
                                        int& endLine, int& endChar)
{
    if (!MayEdit())
        return FALSE;
    return InsertTextCoreExact(source, line, pos, text, text ? std::wcslen(text) : 0, false, endLine, endChar);
}

BOOL CCrystalTextBuffer::InsertTextCoreExact(ITextBufferView* source, int line, int pos, const wchar_t* text,
                                             size_t length, bool exactText, int& endLine, int& endChar)
{
    if (!MayEdit())
        return FALSE;
    CheckPosition(line, pos);

    // The text breaks into lines at LF; a CR that ends a piece (before an LF, or at the very
    // end of a caller's text) goes with the line break, any other CR stays text.
    const auto pieceLength = [&](size_t start, size_t end) {
        size_t n = end - start;
        if (n > 0 && text[end - 1] == L'\r' && (end < length || !exactText))
            --n;
        if (n > static_cast<size_t>(INT_MAX / 2))
            AfxThrowMemoryException();
        return static_cast<int>(n);
    };
    const wchar_t* firstBreak = FindWideUnit(text, text + length, L'\n');
    if (!firstBreak)
    {
        // Within one line: the characters go in place and the rest of the line moves up.
        const int n = pieceLength(0, length);
        SLineInfo& info = m_lines.GetLine(line);
        m_lines.DiscardFindMarks(info);
        m_lines.InsertText(info, pos, text, n);
        endLine = line;
        endChar = pos + n;
        FinishInsert(source, line, pos, endLine, endChar, false);
        return TRUE;
    }

    // Every new line is made and stored before line L changes, so a failure leaves the
    // text as it was. They go in batches: a large paste never holds all its records twice.
    const size_t firstEnd = static_cast<size_t>(firstBreak - text);
    const int firstLength = pieceLength(0, firstEnd);
    std::vector<SLineInfo> batch;
    int inserted = 0;
    try
    {
        // As many records as the text has lines to add, up to a batch: a typed Enter asks
        // for one, not for a batch's worth of memory.
        const auto breaks = static_cast<size_t>(std::count(firstBreak, text + length, L'\n'));
        batch.reserve(std::min(kInsertBatchLines, breaks));
        bool more = true;
        for (size_t start = firstEnd + 1; more;)
        {
            while (batch.size() < kInsertBatchLines)
            {
                const wchar_t* next = FindWideUnit(text + start, text + length, L'\n');
                const size_t end = next ? static_cast<size_t>(next - text) : length;
                batch.push_back(length >= kPackedInsertChars ? m_lines.MakePackedLine(text + start, pieceLength(start, end))
                                                             : m_lines.MakeLine(text + start, pieceLength(start, end)));
                // New lines are changed lines from the start: no flag change to tell per line.
                batch.back().m_dwFlags = LineFlagModified;
                if (!next)
                {
                    more = false;
                    break;
                }
                start = end + 1;
            }
            m_lines.InsertLines(line + 1 + inserted, batch.data(), static_cast<int>(batch.size()));
            inserted += static_cast<int>(batch.size());
            batch.clear();
        }
    }
    catch (...)
    {
        for (SLineInfo& info : batch)
            m_lines.FreeLine(info);
        if (inserted > 0)
            m_lines.RemoveLines(line + 1, inserted);
        throw;
    }
    SLineInfo& first = m_lines.GetLine(line);
    std::wstring rest(first.m_pcLine + pos, static_cast<size_t>(first.m_nLength - pos));
    m_lines.Truncate(first, pos);
    m_lines.DiscardFindMarks(first);
    m_lines.AppendText(first, text, firstLength);

    endLine = line + inserted;
    SLineInfo& last = m_lines.GetLine(endLine);
    endChar = last.m_nLength;
    m_lines.AppendText(last, rest.data(), static_cast<int>(rest.size()));

    FinishInsert(source, line, pos, endLine, endChar, true);
    return TRUE;
}

void CCrystalTextBuffer::FinishInsert(ITextBufferView* source, int line, int pos, int endLine, int endChar,
                                      bool newLines)
{
    CInsertContext context(MakePoint(pos, line), MakePoint(endChar, endLine));
    const bool recount = newLines || (source && source->GetWordWrap());
    NotifyViews(source, &context, recount ? (UpdateHorzRange | UpdateVertRange) : (UpdateSingleLine | UpdateHorzRange),
                line);
    if (!m_modified)
        SetModified(TRUE);
    // The views were told of the change and repaint the changed lines: while the text already
    // shows edit marks, a line's new mark needs no notice of its own (that would repaint each
    // typed-in line a second time). The first mark is told: the views may have a margin to show.
    const bool marksShown = HasMarkedLines(FALSE);
    for (int i = line; i <= endLine; ++i)
    {
        if (marksShown)
            SetLineFlagsQuietly(i, GetLineFlags(i) | LineFlagModified);
        else
            ChangeLineFlags(i, LineFlagModified, TRUE);
    }
    m_lastEditPos = MakePoint(pos, line);
}

BOOL CCrystalTextBuffer::InsertEmptyLinesCore(int line, int count)
{
    return InsertEmptyLineRuns({{line, count}});
}

void CCrystalTextBuffer::CInsertSeriesContext::AdjustPoint(POINT& pt)
{
    for (CInsertContext& step : m_steps)
        step.AdjustPoint(pt);
}

BOOL CCrystalTextBuffer::InsertEmptyLineRuns(const std::vector<std::pair<int, int>>& runs)
{
    if (!MayEdit())
        return FALSE;
    // Each run is checked against the line count the runs before it leave. An append is told
    // from the end of the last line: the text's own last line the first time, a new empty
    // line after that.
    std::vector<CInsertContext> steps;
    long long lines = GetLineCount();
    int appendFrom = GetLineLength(GetLineCount() - 1);
    int previous = 0;
    try
    {
        steps.reserve(runs.size());
        for (const auto& [line, count] : runs)
        {
            if (line < previous || line > lines || count < 0)
                AfxThrowInvalidArgException();
            previous = line;
            if (count == 0)
                continue;
            POINT start = MakePoint(0, line);
            if (line == lines)
            {
                start = MakePoint(appendFrom, static_cast<int>(lines) - 1);
                appendFrom = 0;
            }
            steps.emplace_back(start, MakePoint(0, start.y + count));
            lines += count;
        }
    }
    catch (const std::bad_alloc&)
    {
        AfxThrowMemoryException();
    }
    if (steps.empty())
        return TRUE;
    m_lines.InsertEmptyRuns(runs);
    const POINT first = steps.front().m_ptStart;
    m_lastEditPos = steps.back().m_ptStart;
    CInsertSeriesContext context;
    context.m_steps = std::move(steps);
    NotifyViews(nullptr, &context, UpdateHorzRange | UpdateVertRange, first.y);
    if (!m_modified)
        SetModified(TRUE);
    return TRUE;
}

BOOL CCrystalTextBuffer::DeleteTextCore(ITextBufferView* source, int startLine, int startChar, int endLine,
                                        int endChar)
{
    if (!MayEdit())
        return FALSE;
    CheckPosition(startLine, startChar);
    CheckPosition(endLine, endChar);
    if (endLine < startLine || (endLine == startLine && endChar < startChar))
        AfxThrowInvalidArgException();

    CDeleteContext context(MakePoint(startChar, startLine), MakePoint(endChar, endLine));
    if (startLine != endLine)
    {
        const SLineInfo& lastLine = m_lines.GetLine(endLine);
        std::wstring rest(lastLine.m_pcLine + endChar, static_cast<size_t>(lastLine.m_nLength - endChar));
        m_lines.RemoveLines(startLine + 1, endLine - startLine);
        SLineInfo& first = m_lines.GetLine(startLine);
        m_lines.Truncate(first, startChar);
        m_lines.AppendText(first, rest.data(), static_cast<int>(rest.size()));
        NotifyViews(source, &context, UpdateHorzRange | UpdateVertRange, startLine);
    }
    else
    {
        SLineInfo& info = m_lines.GetLine(startLine);
        std::wmemmove(info.m_pcLine + startChar, info.m_pcLine + endChar, static_cast<size_t>(info.m_nLength - endChar));
        m_lines.Truncate(info, info.m_nLength - (endChar - startChar));
        m_lines.DiscardFindMarks(info);
        NotifyViews(source, &context, UpdateSingleLine | UpdateHorzRange, startLine);
    }
    if (!m_modified)
        SetModified(TRUE);
    if (HasMarkedLines(FALSE)) // as after an insert
        SetLineFlagsQuietly(startLine, GetLineFlags(startLine) | LineFlagModified);
    else
        ChangeLineFlags(startLine, LineFlagModified, TRUE);
    m_lastEditPos = MakePoint(startChar, startLine);
    return TRUE;
}

// The record is prepared before the text changes and committed after, so that running out
// of memory on the way leaves neither a change without its record nor a record without its
// change, and the group flags as they were.
template <typename Change>
BOOL CCrystalTextBuffer::RecordStep(ITextBufferView* source, bool insert, bool exactText, POINT start,
                                    const wchar_t* text, size_t length, int action, Change change)
{
    const bool openedHere = !m_undo.IsGroupOpen();
    const bool nextStartedGroup = m_undo.NextStartsGroup();
    if (openedHere)
        OpenUndoGroup(FALSE);
    POINT end = start;
    try
    {
        m_undo.Prepare(insert, exactText, start, start, text, length, action);
        if (!change(end))
        {
            m_undo.Abandon();
            m_undo.RestoreGroupState(!openedHere, nextStartedGroup);
            return FALSE;
        }
    }
    catch (...)
    {
        m_undo.Abandon();
        m_undo.RestoreGroupState(!openedHere, nextStartedGroup);
        throw;
    }
    m_undo.GetRecord(m_undo.GetCount()).m_ptEndPos = end; // the prepared record
    m_undo.Commit();
    if (openedHere)
        CloseUndoGroup(source);
    return TRUE;
}

BOOL CCrystalTextBuffer::InsertText(ITextBufferView* source, int line, int pos, const wchar_t* text, int& endLine,
                                    int& endChar, int action)
{
    if (!MayEdit())
        return FALSE;
    const size_t length = text ? std::wcslen(text) : 0;
    return RecordStep(source, true, false, MakePoint(pos, line), text, length, action, [&](POINT& end) {
        if (!InsertTextCoreExact(source, line, pos, text, length, false, endLine, endChar))
            return false;
        end = MakePoint(endChar, endLine);
        return true;
    });
}

BOOL CCrystalTextBuffer::DeleteText(ITextBufferView* source, int startLine, int startChar, int endLine, int endChar,
                                    int action)
{
    if (!MayEdit())
        return FALSE;
    // The record keeps the exact text, NUL characters included, so that undo restores it.
    const std::wstring deleted = GetTextExact(MakePoint(startChar, startLine), MakePoint(endChar, endLine));
    return RecordStep(source, false, true, MakePoint(startChar, startLine), deleted.data(), deleted.size(), action,
                      [&](POINT& end) {
                          end = MakePoint(endChar, endLine);
                          return DeleteTextCore(source, startLine, startChar, endLine, endChar) != FALSE;
                      });
}

BOOL CCrystalTextBuffer::ReplaceText(ITextBufferView* source, int startLine, int startChar, int endLine, int endChar,
                                     const wchar_t* text, int& newEndLine, int& newEndChar, int action)
{
    if (!MayEdit())
        return FALSE;
    const POINT start = MakePoint(startChar, startLine);
    const std::wstring deleted = GetTextExact(start, MakePoint(endChar, endLine));
    const size_t length = text ? std::wcslen(text) : 0;
    const bool openedHere = !m_undo.IsGroupOpen();
    const bool nextStartedGroup = m_undo.NextStartsGroup();
    if (openedHere)
        OpenUndoGroup(FALSE);
    try
    {
        m_undo.PrepareReplace(start, deleted, text, length, action);
        DeleteTextCore(source, startLine, startChar, endLine, endChar);
    }
    catch (...)
    {
        m_undo.Abandon();
        m_undo.RestoreGroupState(!openedHere, nextStartedGroup);
        throw;
    }
    SUndoRecord& record = m_undo.GetRecord(m_undo.GetCount()); // the prepared record
    newEndLine = startLine;
    newEndChar = startChar;
    try
    {
        if (length > 0)
            InsertTextCoreExact(source, startLine, startChar, text, length, false, newEndLine, newEndChar);
    }
    catch (...)
    {
        // The deletion stands: the record keeps it alone (shortening allocates nothing), so
        // that undo still gives the text back.
        record.m_text.resize(deleted.size());
        record.m_dwFlags = (record.m_dwFlags & ~SUndoRecord::RecordReplace) | SUndoRecord::RecordExactText;
        record.m_nDeleted = 0;
        record.m_ptEndPos = MakePoint(endChar, endLine);
        m_undo.Commit();
        if (openedHere)
            m_undo.CloseGroup(false);
        throw;
    }
    record.m_ptEndPos = MakePoint(newEndChar, newEndLine);
    m_undo.Commit();
    if (openedHere)
        CloseUndoGroup(source);
    return TRUE;
}

// --- undo groups and records

void CCrystalTextBuffer::OpenUndoGroup(BOOL merge)
{
    m_undo.OpenGroup(merge != FALSE);
}

void CCrystalTextBuffer::CloseUndoGroup(ITextBufferView* source)
{
    const int position = m_undo.GetUndoPosition();
    // The hook hears of the group's last step; a group that recorded nothing (a cancelled
    // drag, a case change that changed nothing) has none, and an older step must not be
    // handed on as if it had just been made.
    const bool recordedSomething = !m_undo.NextStartsGroup();
    if (source && position > 0 && recordedSomething)
    {
        // What the view records from its hook forms a group of its own.
        m_undo.SetNextStartsGroup();
        const SUndoRecord& last = m_undo.GetRecord(position - 1);
        std::wstring text = last.m_text;
        // A replacement is heard of as its insertion (its deletion when it inserted nothing).
        if (last.IsReplace() && text.size() > static_cast<size_t>(last.m_nDeleted))
            text.erase(0, static_cast<size_t>(last.m_nDeleted));
        source->AfterTextEdit(last.m_nAction, text.c_str());
    }
    m_undo.CloseGroup(false);
}

void CCrystalTextBuffer::PushUndoRecord(BOOL insert, POINT start, POINT end, const wchar_t* text, int action)
{
    m_undo.Push(insert != FALSE, false, start, end, text, text ? std::wcslen(text) : 0, action);
}

void CCrystalTextBuffer::MarkSaved()
{
    m_undo.MarkSaved();
}

void CCrystalTextBuffer::RevertRecord(const SUndoRecord& record, POINT& cursor)
{
    int endLine = 0, endChar = 0;
    if (record.IsReplace())
    {
        if (record.m_text.size() > static_cast<size_t>(record.m_nDeleted))
            DeleteTextCore(nullptr, record.m_ptStartPos.y, record.m_ptStartPos.x, record.m_ptEndPos.y,
                           record.m_ptEndPos.x);
        InsertTextCoreExact(nullptr, record.m_ptStartPos.y, record.m_ptStartPos.x, record.m_text.data(),
                            static_cast<size_t>(record.m_nDeleted), true, endLine, endChar);
        cursor = MakePoint(endChar, endLine);
        return;
    }
    if (record.IsInsert())
    {
        DeleteTextCore(nullptr, record.m_ptStartPos.y, record.m_ptStartPos.x, record.m_ptEndPos.y,
                       record.m_ptEndPos.x);
        cursor = record.m_ptStartPos;
    }
    else
    {
        InsertTextCoreExact(nullptr, record.m_ptStartPos.y, record.m_ptStartPos.x, record.m_text.data(),
                            record.m_text.size(), record.IsExactText(), endLine, endChar);
        cursor = record.m_ptEndPos;
    }
}

void CCrystalTextBuffer::ApplyRecord(const SUndoRecord& record, POINT& cursor)
{
    if (record.IsReplace())
    {
        const size_t deleted = static_cast<size_t>(record.m_nDeleted);
        const POINT deletedEnd = EndOfText(record.m_ptStartPos, record.m_text.data(), deleted);
        DeleteTextCore(nullptr, record.m_ptStartPos.y, record.m_ptStartPos.x, deletedEnd.y, deletedEnd.x);
        int endLine = 0, endChar = 0;
        if (record.m_text.size() > deleted)
            InsertTextCoreExact(nullptr, record.m_ptStartPos.y, record.m_ptStartPos.x, record.m_text.data() + deleted,
                                record.m_text.size() - deleted, false, endLine, endChar);
        cursor = record.m_ptEndPos;
        return;
    }
    if (record.IsInsert())
    {
        int endLine = 0, endChar = 0;
        InsertTextCoreExact(nullptr, record.m_ptStartPos.y, record.m_ptStartPos.x, record.m_text.data(),
                            record.m_text.size(), record.IsExactText(), endLine, endChar);
        cursor = record.m_ptEndPos;
    }
    else
    {
        DeleteTextCore(nullptr, record.m_ptStartPos.y, record.m_ptStartPos.x, record.m_ptEndPos.y,
                       record.m_ptEndPos.x);
        cursor = record.m_ptStartPos;
    }
}

BOOL CCrystalTextBuffer::Undo(POINT& cursor)
{
    if (m_readOnly || !CanUndo())
        return FALSE;
    int position = m_undo.GetUndoPosition();
    std::optional<CEditRun> run;
    if (GroupSize(position - 1, true) >= kLongGroup)
        run.emplace(*this);
    for (;;)
    {
        --position;
        m_undo.SetUndoPosition(position);
        const SUndoRecord& record = m_undo.GetRecord(position);
        RevertRecord(record, cursor);
        if (record.StartsGroup() || position == 0)
            break;
    }
    UpdateModifiedAfterUndo();
    return TRUE;
}

BOOL CCrystalTextBuffer::Redo(POINT& cursor)
{
    if (m_readOnly || !CanRedo())
        return FALSE;
    int position = m_undo.GetUndoPosition();
    std::optional<CEditRun> run;
    if (GroupSize(position, false) >= kLongGroup)
        run.emplace(*this);
    do
    {
        ApplyRecord(m_undo.GetRecord(position), cursor);
        ++position;
        m_undo.SetUndoPosition(position);
    } while (position < m_undo.GetCount() && !m_undo.GetRecord(position).StartsGroup());
    UpdateModifiedAfterUndo();
    return TRUE;
}

int CCrystalTextBuffer::GroupSize(int position, bool backward) const
{
    // Counted up to kLongGroup only: enough to choose how the views are told.
    int size = 0;
    if (backward)
    {
        for (; position >= 0 && size < kLongGroup; --position)
        {
            ++size;
            if (m_undo.GetRecord(position).StartsGroup())
                break;
        }
        return size;
    }
    for (; position < m_undo.GetCount() && size < kLongGroup; ++position)
    {
        if (size > 0 && m_undo.GetRecord(position).StartsGroup())
            break;
        ++size;
    }
    return size;
}

void CCrystalTextBuffer::UpdateModifiedAfterUndo()
{
    const bool atSaved = m_undo.IsAtSavedPosition();
    if (atSaved && m_modified)
        SetModified(FALSE);
    else if (!atSaved && !m_modified)
        SetModified(TRUE);
}

// --- modified state and menu texts

void CCrystalTextBuffer::SetModified(BOOL modified)
{
    m_modified = modified;
    if (m_views.empty())
        return;
    const std::vector<ITextBufferView*> views = m_views;
    for (ITextBufferView* view : views)
    {
        if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
            continue;
        if ((view->GetEditMarks() & 0x3) == 0x3)
        {
            // Every change undone: the marks of changed lines go. After records were dropped
            // at the limit, position 0 is no longer the starting text, so the marks stay.
            if (m_undo.GetUndoPosition() == 0 && !m_undo.HasDroppedRecords())
                for (int line = 0; line < GetLineCount(); ++line)
                    SetLineFlagsQuietly(line, GetLineFlags(line) & ~static_cast<DWORD>(LineFlagModified));
            view->OnBufferChanged(view, nullptr, 0, -1);
        }
        view->OnBufferModified(modified);
    }
}

BOOL CCrystalTextBuffer::GetUndoActionName(int action, CString& name) const
{
    if (action < 0 || action >= EditActionCount)
        return FALSE;
    CLocString text;
    text.LoadString(kActionNameIds[action]);
    name = L"<" + text + L">";
    return TRUE;
}

void CCrystalTextBuffer::GetUndoMenuText(CString& text) const
{
    text.Empty();
    if (!m_undo.CanUndo())
        return;
    const int position = m_undo.GetGroupStart(m_undo.GetUndoPosition());
    if (!GetUndoActionName(m_undo.GetRecord(position).m_nAction, text))
        text.Empty();
}

void CCrystalTextBuffer::GetRedoMenuText(CString& text) const
{
    text.Empty();
    const int position = m_undo.GetUndoPosition();
    if (position >= m_undo.GetCount())
        return;
    if (!GetUndoActionName(m_undo.GetRecord(position).m_nAction, text))
        text.Empty();
}
