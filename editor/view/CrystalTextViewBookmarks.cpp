// CCrystalTextView: the bookmark and edit-mark commands on the caret's line. The marks are
// flag bits of the buffer's lines; the buffer tells every view of each change.
#include "editor/view/CrystalTextView.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "framework/win/CmdUI.h"
#include "res/resource.h"

#include <algorithm>

namespace
{
// The caret's line inside the buffer.
int CaretLine(CCrystalTextView& view)
{
    return std::clamp(static_cast<int>(view.GetCaretTextPos().y), 0, view.GetLineCount() - 1);
}
}

// --- bookmarks

BOOL CCrystalTextView::ToggleBookmark(UINT)
{
    if (!m_pTextBuffer)
        return TRUE;
    // A line holds one kind of bookmark at a time.
    const int line = CaretLine(*this);
    const BOOL had = (m_pTextBuffer->GetLineFlags(line) & LineFlagBookmark) != 0;
    m_pTextBuffer->ChangeLineFlags(line, LineFlagBookmarkMask, FALSE);
    if (!had)
        m_pTextBuffer->ChangeLineFlags(line, LineFlagBookmark, TRUE);
    UpdateMarkState();
    return TRUE;
}

BOOL CCrystalTextView::ToggleNumberedBookmark(UINT id)
{
    const int number = static_cast<int>(id) - ID_EDIT_TOGGLE_BOOKMARK0;
    if (!m_pTextBuffer || number < 0 || number > 9)
        return TRUE;
    const int line = CaretLine(*this);
    const DWORD bit = LineFlagNumberedBookmark(number);
    const BOOL had = (m_pTextBuffer->GetLineFlags(line) & bit) != 0;
    m_pTextBuffer->ChangeLineFlags(line, LineFlagBookmarkMask, FALSE);
    if (!had)
        m_pTextBuffer->ChangeLineFlags(line, bit, TRUE, TRUE); // taken from the line that had it
    UpdateMarkState();
    return TRUE;
}

BOOL CCrystalTextView::GoToNumberedBookmark(UINT id)
{
    const int number = static_cast<int>(id) - ID_EDIT_GO_BOOKMARK0;
    if (!m_pTextBuffer || number < 0 || number > 9)
        return TRUE;
    const int line = m_pTextBuffer->FindFlaggedLine(LineFlagNumberedBookmark(number));
    if (line < 0)
        return TRUE;
    m_ptCaret = CPoint(0, line);
    m_nIdealCaretColumn = -1;
    UpdateCaret();
    if (m_bMarkCurrentLine && HasWindow())
        Invalidate(FALSE);
    SetSelectionRange(m_ptCaret, m_ptCaret);
    m_ptSelAnchor = m_ptCaret;
    ScrollIntoView(m_ptCaret);
    return TRUE;
}

BOOL CCrystalTextView::GoToNextBookmark(UINT)
{
    if (!m_pTextBuffer)
        return TRUE;
    const int line = m_pTextBuffer->FindNextMarkedLine(CaretLine(*this), TRUE);
    if (line >= 0)
        GoToTextPos(line, 0);
    return TRUE;
}

BOOL CCrystalTextView::GoToPreviousBookmark(UINT)
{
    if (!m_pTextBuffer)
        return TRUE;
    const int line = m_pTextBuffer->FindPrevMarkedLine(CaretLine(*this), TRUE);
    if (line >= 0)
        GoToTextPos(line, 0);
    return TRUE;
}

BOOL CCrystalTextView::ClearAllMarks(UINT id)
{
    if (!m_pTextBuffer)
        return TRUE;
    if (id != ID_EDIT_CLEAR_BOOKMARKS)
    {
        m_pTextBuffer->ClearAllEditMarks();
        m_bHasEditMarks = FALSE;
        return TRUE;
    }
    // The buffer counts its bookmarked lines: the walk stops after the last one.
    for (int line = 0; line < m_pTextBuffer->GetLineCount() && m_pTextBuffer->HasMarkedLines(TRUE); ++line)
        if (m_pTextBuffer->GetLineFlags(line) & LineFlagBookmarkMask)
            m_pTextBuffer->ChangeLineFlags(line, LineFlagBookmarkMask, FALSE);
    m_bHasBookmarks = FALSE;
    return TRUE;
}

BOOL CCrystalTextView::ClearNumberedBookmarks(UINT)
{
    if (!m_pTextBuffer)
        return TRUE;
    for (int number = 0; number <= 9; ++number)
        m_pTextBuffer->ChangeLineFlags(-1, LineFlagNumberedBookmark(number), FALSE);
    UpdateMarkState();
    return TRUE;
}

void CCrystalTextView::OnUpdateBookmarkNavigation(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bHasBookmarks);
}

// --- edit marks

BOOL CCrystalTextView::ToggleEditMark(UINT)
{
    if (!m_pTextBuffer)
        return TRUE;
    const int line = CaretLine(*this);
    const BOOL marked = (m_pTextBuffer->GetLineFlags(line) & LineFlagEditMarkMask) != 0;
    m_pTextBuffer->ChangeLineFlags(line, LineFlagEditMarkMask, !marked);
    UpdateMarkState();
    return TRUE;
}

BOOL CCrystalTextView::GoToNextEditMark(UINT)
{
    if (!m_pTextBuffer)
        return TRUE;
    // Past the rest of the block the caret is in (or the block right below it), to the first
    // line of the next block.
    int from = CaretLine(*this);
    int found = m_pTextBuffer->FindNextMarkedLine(from, FALSE);
    while (found >= 0 && found == from + 1)
    {
        from = found;
        found = m_pTextBuffer->FindNextMarkedLine(from, FALSE);
    }
    if (found >= 0)
        GoToTextPos(found, 0);
    return TRUE;
}

BOOL CCrystalTextView::GoToPreviousEditMark(UINT)
{
    if (!m_pTextBuffer)
        return TRUE;
    // Past the marked lines right above, to the bottom line of the block above them.
    int from = CaretLine(*this);
    int found = m_pTextBuffer->FindPrevMarkedLine(from, FALSE);
    while (found >= 0 && found == from - 1)
    {
        from = found;
        found = m_pTextBuffer->FindPrevMarkedLine(from, FALSE);
    }
    if (found >= 0)
        GoToTextPos(found, 0);
    return TRUE;
}

void CCrystalTextView::OnUpdateEditMarkNavigation(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bHasEditMarks);
}
