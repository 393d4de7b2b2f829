// The buffer as a whole: filling and emptying, reading lines, line flags, find marks and the
// attached views. Editing and undo are in CrystalTextBufferEdit.cpp, searching in
// CrystalTextBufferSearch.cpp.
#include "editor/buffer/CrystalTextBuffer.h"

#include "editor/buffer/PieceLoad.h"

#include "framework/base/Exception.h"

#include <algorithm>
#include <cwchar>

IMPLEMENT_DYNCREATE(CCrystalTextBuffer, CCmdTarget)

BEGIN_MESSAGE_MAP(CCrystalTextBuffer, CCmdTarget)
END_MESSAGE_MAP()

CCrystalTextBuffer::CCrystalTextBuffer() = default;

// Defined here, where PieceLoad.h is included: the class header only forward-declares SPieceLoad,
// and the unique_ptr member needs the complete type to delete it.
CCrystalTextBuffer::~CCrystalTextBuffer() = default;

// Covers the state beside the lines. The final line end, path and encoding are not touched, so
// InitEmpty and CopyFrom set the final line end themselves after this call.
void CCrystalTextBuffer::ResetState(int lineEndMode)
{
    m_lineEndMode = lineEndMode;
    m_readOnly = FALSE;
    m_modified = FALSE;
    m_undo.Reset();
    m_lastEditPos = POINT{-1, -1};
    m_replacedBytesSource.Empty();
}

BOOL CCrystalTextBuffer::InitEmpty(int lineEndMode)
{
    // Only ever called on an empty buffer by the program; starting over is the safe answer
    // for a filled one.
    ReleaseAll();
    // The load was dropped by ReleaseAll, so the FinishLoading inside AddLine has nothing left to
    // read into the new text.
    AddLine(L"", 0);
    ResetState(lineEndMode);
    m_finalLineEnd = TRUE;
    NotifyViews(nullptr, nullptr, UpdateReset, -1);
    return TRUE;
}

// Does not tell the views and leaves path, line-end mode and modified flag as they are; InitEmpty
// and CopyFrom send UpdateReset once new lines are in.
void CCrystalTextBuffer::ReleaseAll()
{
    // Ends a load in pieces first, so that IsLoading is FALSE before the lines it was filling are
    // cleared.
    m_load.reset();
    m_incomplete = FALSE;
    m_lines.Clear();
    m_undo.Reset();
    m_lastEditPos = POINT{-1, -1};
}

void CCrystalTextBuffer::CopyFrom(const CCrystalTextBuffer& other)
{
    // A copy is of the whole text: a file still arriving in the other buffer is read first
    // (that changes none of its text, only how much of it is there).
    if (other.IsLoading())
        const_cast<CCrystalTextBuffer&>(other).FinishLoading();
    ReleaseAll();
    ResetState(other.m_lineEndMode);
    m_finalLineEnd = other.m_finalLineEnd;
    // Passing the length keeps NUL characters inside a line, which a copy up to the terminator
    // would cut off.
    for (int line = 0; line < other.GetLineCount(); ++line)
        m_lines.AppendLine(other.GetLineText(line), other.GetLineLength(line));
    // A source without lines still gives a text of one empty line.
    if (GetLineCount() == 0)
        AddLine(L"", 0);
    m_path = other.m_path;
    NotifyViews(nullptr, nullptr, UpdateReset, -1);
}

long long CCrystalTextBuffer::GetTextLength() const
{
    const int lines = GetLineCount();
    if (lines == 0)
        return 0;
    const int lineEnd = m_lineEndMode == LineEndLf || m_lineEndMode == LineEndCr ? 1 : 2;
    // Line ends are counted between lines, not after the last: "ab" and "c" with CR LF give 3 + 1
    // * 2 = 5. The cast makes the product 64-bit before it can overflow an int.
    return m_lines.GetTotalLength() + static_cast<long long>(lines - 1) * lineEnd;
}

void CCrystalTextBuffer::CheckPosition(int line, int pos) const
{
    // A position equal to the length is valid: it is the place after the last character, where a
    // range may end. A bad line index already throws in GetLineLength.
    if (pos < 0 || pos > GetLineLength(line))
        AfxThrowInvalidArgException();
}

// Measures the range in a first pass and copies it in a second. With lines "abc" and "de", the
// range from (1, 0) to (2, 1) joined by CR LF measures 2 + (2 + 2) = 6 characters and gives "bc",
// CR LF, "de". Equal start and end give an empty string.
std::wstring CCrystalTextBuffer::GetTextExact(POINT start, POINT end, const wchar_t* separator) const
{
    CheckPosition(start.y, start.x);
    CheckPosition(end.y, end.x);
    if (end.y < start.y || (end.y == start.y && end.x < start.x))
        AfxThrowInvalidArgException();
    // Room for exactly the text: a few characters of one line (what a replacement takes out)
    // need no heap block.
    const size_t separatorLength = std::wcslen(separator);
    std::wstring text;
    size_t total = 0;
    for (int line = start.y; line <= end.y; ++line)
    {
        const int from = line == start.y ? start.x : 0;
        const int to = line == end.y ? end.x : GetLineLength(line);
        total += static_cast<size_t>(to - from) + (line != start.y ? separatorLength : 0);
    }
    text.reserve(total);
    for (int line = start.y; line <= end.y; ++line)
    {
        const SLineInfo& info = m_lines.GetLine(line);
        const int from = line == start.y ? start.x : 0;
        const int to = line == end.y ? end.x : info.m_nLength;
        if (line != start.y)
            text.append(separator, separatorLength);
        text.append(info.m_pcLine + from, static_cast<size_t>(to - from));
    }
    return text;
}

void CCrystalTextBuffer::GetText(int startLine, int startChar, int endLine, int endChar, CString& text,
                                 const wchar_t* separator) const
{
    text = GetTextExact(POINT{startChar, startLine}, POINT{endChar, endLine}, separator ? separator : L"\r\n");
    // Like a C string, the text ends at its first NUL character.
    std::wstring& out = text.Str();
    const size_t nul = out.find(L'\0');
    if (nul != std::wstring::npos)
        out.resize(nul);
}

void CCrystalTextBuffer::AddLine(const wchar_t* text, int length, int position)
{
    // Must come before the count is taken below: an appended line would otherwise land in the
    // middle of a file still arriving.
    FinishLoading();
    if (length < 0)
        length = text ? static_cast<int>(std::wcslen(text)) : 0;
    if (position < 0)
        position = GetLineCount();
    if (position > GetLineCount())
        AfxThrowInvalidArgException();
    // The new line belongs to this function until InsertLines succeeds, so a failure there has to
    // free it before the exception goes on.
    SLineInfo info = m_lines.MakeLine(text, length);
    try
    {
        m_lines.InsertLines(position, &info, 1);
    }
    catch (...)
    {
        m_lines.FreeLine(info);
        throw;
    }
}

void CCrystalTextBuffer::AppendToLine(int line, const wchar_t* text, int length)
{
    // Comes before the reference is taken, since arriving lines may move the line records. The
    // index is then checked against the whole text, even when there is no text to append.
    FinishLoading();
    SLineInfo& info = m_lines.GetLine(line);
    if (!text)
        return;
    if (length < 0)
        length = static_cast<int>(std::wcslen(text));
    m_lines.AppendText(info, text, length);
}

void CCrystalTextBuffer::SetLineFlagsQuietly(int line, DWORD flags)
{
    // Goes through the line store instead of writing the flag word, because the store also holds
    // the marked-line counts that HasMarkedLines reads.
    m_lines.SetFlags(m_lines.GetLine(line), flags);
}

void CCrystalTextBuffer::ChangeLineFlags(int line, DWORD flags, BOOL set, BOOL move)
{
    if (flags == 0)
        return;
    if (line == -1)
    {
        line = FindFlaggedLine(flags);
        if (line == -1)
            return;
        // The line found is itself the first holder of the bits, so there is no other line to move
        // them from.
        move = FALSE;
    }
    const DWORD oldFlags = GetLineFlags(line);
    const DWORD newFlags = set ? (oldFlags | flags) : (oldFlags & ~flags);
    // Also ends a move onto a line that already has all the bits; other holders then keep theirs.
    if (newFlags == oldFlags)
        return;
    if (move && set)
    {
        const int previous = FindFlaggedLine(flags);
        if (previous != -1)
        {
            SetLineFlagsQuietly(previous, GetLineFlags(previous) & ~flags);
            NotifyViews(nullptr, nullptr, UpdateSingleLine | UpdateFlagsOnly, previous);
        }
    }
    // Read again: the line that lost the bits may be this one.
    SetLineFlagsQuietly(line, set ? (GetLineFlags(line) | flags) : (GetLineFlags(line) & ~flags));
    NotifyViews(nullptr, nullptr, UpdateSingleLine | UpdateFlagsOnly, line);
}

BOOL CCrystalTextBuffer::HasMarkedLines(BOOL bookmarks) const
{
    return (bookmarks ? m_lines.GetBookmarkedLineCount() : m_lines.GetEditMarkedLineCount()) > 0;
}

int CCrystalTextBuffer::FindFlaggedLine(DWORD mask) const
{
    if (mask == 0)
        return -1;
    // Nothing to look for when no line carries a mark of the masks the mask lies within.
    if ((mask & ~static_cast<DWORD>(LineFlagBookmarkMask)) == 0 && !HasMarkedLines(TRUE))
        return -1;
    // A mask with bits outside both groups, or from both at once, passes these two tests and is
    // settled by the scan.
    if ((mask & ~static_cast<DWORD>(LineFlagEditMarkMask)) == 0 && !HasMarkedLines(FALSE))
        return -1;
    for (int line = 0; line < GetLineCount(); ++line)
        if (GetLineFlags(line) & mask)
            return line;
    return -1;
}

int CCrystalTextBuffer::FindNextMarkedLine(int line, BOOL bookmarks) const
{
    const int count = GetLineCount();
    if (line < 0 || line >= count || !HasMarkedLines(bookmarks))
        return -1;
    const DWORD mask = bookmarks ? LineFlagBookmarkMask : LineFlagEditMarkMask;
    // A marked start line is skipped so that repeated calls advance. The second loop covers the
    // whole text, so with marks on 2 and 5 a call from 5 gives 2, and with a mark on 5 alone it
    // gives 5 again.
    const int from = (GetLineFlags(line) & mask) ? line + 1 : line;
    for (int i = from; i < count; ++i)
        if (GetLineFlags(i) & mask)
            return i;
    for (int i = 0; i < count; ++i)
        if (GetLineFlags(i) & mask)
            return i;
    return -1;
}

int CCrystalTextBuffer::FindPrevMarkedLine(int line, BOOL bookmarks) const
{
    const int count = GetLineCount();
    if (line < 0 || line >= count || !HasMarkedLines(bookmarks))
        return -1;
    const DWORD mask = bookmarks ? LineFlagBookmarkMask : LineFlagEditMarkMask;
    const int from = (GetLineFlags(line) & mask) ? line - 1 : line;
    for (int i = from; i >= 0; --i)
        if (GetLineFlags(i) & mask)
            return i;
    for (int i = count - 1; i >= 0; --i)
        if (GetLineFlags(i) & mask)
            return i;
    return -1;
}

void CCrystalTextBuffer::ClearAllEditMarks()
{
    // The count is tested on each turn, so the walk stops after the last marked line instead of
    // reading the rest of the text.
    for (int line = 0; line < GetLineCount() && HasMarkedLines(FALSE); ++line)
    {
        const DWORD flags = GetLineFlags(line);
        if (flags & LineFlagEditMarkMask)
        {
            SetLineFlagsQuietly(line, flags & ~LineFlagEditMarkMask);
            NotifyViews(nullptr, nullptr, UpdateSingleLine | UpdateFlagsOnly, line);
        }
    }
}

void CCrystalTextBuffer::AddFindMark(POINT pos, int length, COLORREF background)
{
    if (pos.y < 0 || pos.y >= GetLineCount())
        return;
    CFindMarkList& marks = m_lines.FindMarksOf(m_lines.GetLine(pos.y));
    try
    {
        marks.push_back(LINEFINDMARK{pos.x, length, background});
    }
    catch (const std::bad_alloc&)
    {
        // Turns the standard container's failure into the framework's memory exception that
        // callers of the buffer expect.
        AfxThrowMemoryException();
    }
}

void CCrystalTextBuffer::ClearFindMarks()
{
    m_lines.ClearAllFindMarks();
    NotifyViews(nullptr, nullptr, 0, -1);
}

void CCrystalTextBuffer::RegisterView(ITextBufferView* view)
{
    // No check for duplicates: a view registered twice is told twice, and UnregisterView removes
    // one entry per call.
    m_views.push_back(view);
}

void CCrystalTextBuffer::UnregisterView(ITextBufferView* view)
{
    const auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it != m_views.end())
        m_views.erase(it);
}

void CCrystalTextBuffer::EndEditRun()
{
    // Called by the destructor of CEditRun. An inner run only lowers the count, and an outermost
    // run in which nothing was reported ends silently.
    if (--m_nEditRuns > 0 || !m_bRunChanged)
        return;
    // With the count at 0 and the flag cleared, the notice below goes out as an ordinary one and
    // the next run starts fresh.
    m_bRunChanged = false;
    NotifyViews(nullptr, nullptr, UpdateBatchEnd, -1);
}

void CCrystalTextBuffer::NotifyViews(ITextBufferView* source, CUpdateContext* context, DWORD updateFlags, int line)
{
    if (m_views.empty())
        return;
    // A reset is passed on unchanged even inside a run, since the views' old positions and caches
    // no longer fit the text.
    if (m_nEditRuns > 0 && !(updateFlags & UpdateReset))
    {
        m_bRunChanged = true;
        if (updateFlags & UpdateFlagsOnly)
            return; // repainted when the run ends
        updateFlags |= UpdateBatched;
    }
    // A view may detach itself (or another) while it is told; work from a copy and skip
    // views that are gone by their turn.
    ITextBufferView* inlineCopy[8];
    std::vector<ITextBufferView*> heapCopy;
    ITextBufferView** views = inlineCopy;
    const size_t count = m_views.size();
    if (count > _countof(inlineCopy))
    {
        heapCopy = m_views;
        views = heapCopy.data();
    }
    else
    {
        std::copy(m_views.begin(), m_views.end(), inlineCopy);
    }
    for (size_t i = 0; i < count; ++i)
    {
        // The first view needs no check, as nothing has run since the copy was made. Later ones
        // are looked up in the live list before the pointer is used, because a detached view may
        // already be destroyed. A view attached during the loop is not told of this change.
        if (i > 0 && std::find(m_views.begin(), m_views.end(), views[i]) == m_views.end())
            continue;
        views[i]->OnBufferChanged(source, context, updateFlags, line);
    }
}
