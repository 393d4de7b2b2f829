// CCrystalTextView: changes of the buffer, focus, the mouse cursor, and the clipboard and
// drag-source hooks.
#include "editor/view/CrystalTextView.h"

#include "editor/buffer/CrystalTextBuffer.h"

#include <algorithm>

namespace
{
// Where an edit added or removed lines, read from the update context of the change.
struct SLineShift
{
    bool known = false;
    int at = 0;       // the first line added or removed
    int added = 0;
    int removed = 0;
    int firstChanged = 0;
    int lastChanged = 0;
};

SLineShift ShiftOf(CUpdateContext* context)
{
    SLineShift shift;
    if (auto* insert = dynamic_cast<CCrystalTextBuffer::CInsertContext*>(context))
    {
        shift.known = true;
        shift.at = insert->m_ptStart.y + 1;
        shift.added = insert->m_ptEnd.y - insert->m_ptStart.y;
        shift.firstChanged = insert->m_ptStart.y;
        shift.lastChanged = insert->m_ptEnd.y;
    }
    else if (auto* erase = dynamic_cast<CCrystalTextBuffer::CDeleteContext*>(context))
    {
        shift.known = true;
        shift.at = erase->m_ptStart.y + 1;
        shift.removed = erase->m_ptEnd.y - erase->m_ptStart.y;
        shift.firstChanged = erase->m_ptStart.y;
        shift.lastChanged = erase->m_ptStart.y;
    }
    return shift;
}
}

// --- buffer changes

void CCrystalTextView::AdjustLineCaches(CUpdateContext* context, DWORD flags, int line)
{
    const int count = m_pTextBuffer ? m_pTextBuffer->GetLineCount() : 0;
    const int first = std::clamp(line, 0, std::max(0, count - 1));
    m_nParseStatesValid = std::min(m_nParseStatesValid, first);

    if (flags & UpdateSingleLine)
    {
        if (m_pnLineWidths && m_pnLineWidths->GetCount() == count && line >= 0 && line < count)
            m_pnLineWidths->Set(line, SCachedWidth());
        if (m_pWrapData && m_pWrapData->GetCount() == count)
            WrapLine(line);
        else if (m_pWrapData)
            WrapLines(first, -1);
        return;
    }

    // Lines moved: the caches move with them when the context tells where; otherwise every
    // entry from the changed line on is computed again.
    const SLineShift shift = ShiftOf(context);
    if (m_pnLineWidths)
    {
        CLineWidthCache& widths = *m_pnLineWidths;
        if (shift.known && widths.GetCount() + shift.added - shift.removed == count)
        {
            widths.Erase(shift.at, shift.removed);
            widths.Insert(shift.at, shift.added);
            for (int i = shift.firstChanged; i <= shift.lastChanged && i < count; ++i)
                widths.Set(i, SCachedWidth());
        }
        else
        {
            if (widths.GetCount() > count)
                widths.Erase(count, widths.GetCount() - count);
            else
                widths.Insert(widths.GetCount(), count - widths.GetCount());
            widths.DropFrom(first);
        }
        m_nWidthsSize = widths.GetCount();
    }
    if (m_pWrapData)
    {
        if (shift.known && m_pWrapData->GetCount() + shift.added - shift.removed == count)
        {
            m_pWrapData->Erase(shift.at, shift.removed);
            m_pWrapData->Insert(shift.at, shift.added);
            WrapLines(shift.firstChanged, std::min(shift.lastChanged, count - 1));
        }
        else
        {
            WrapLines(first, -1);
        }
    }
}

void CCrystalTextView::OnBufferChanged(ITextBufferView* source, CUpdateContext* context, DWORD flags, int line)
{
    if (flags & UpdateReset)
    {
        ResetViewState();
        UpdateVertScrollBar();
        UpdateHorzScrollBar();
        return;
    }
    // Where the window starts, as a line and a row of it, before the rows move.
    int topLine = m_nTopRow;
    int topRow = 0;
    ScreenRowToLine(m_nTopRow, topLine, topRow);

    const int count = m_pTextBuffer ? m_pTextBuffer->GetLineCount() : 0;
    if (line >= 0 && line < count)
    {
        // A mark set on the line shows at once. Whether the last mark of the text went is
        // not looked up here: that would read every line at every keystroke.
        const DWORD lineFlags = m_pTextBuffer->GetLineFlags(line);
        if (lineFlags & LineFlagBookmarkMask)
            m_bHasBookmarks = TRUE;
        if (lineFlags & LineFlagEditMarkMask)
            m_bHasEditMarks = TRUE;
    }
    if (!(flags & UpdateFlagsOnly))
        AdjustLineCaches(context, flags, line);
    InvalidateLineRange(std::max(0, line), -1);

    if (context)
    {
        context->AdjustPoint(m_ptCaret);
        context->AdjustPoint(m_ptSelFrom);
        context->AdjustPoint(m_ptSelTo);
        context->AdjustPoint(m_ptSelAnchor);
        if (m_bDragInProgress)
        {
            context->AdjustPoint(m_ptDraggedStart);
            context->AdjustPoint(m_ptDraggedEnd);
        }
        POINT top{0, topLine};
        context->AdjustPoint(top);
        topLine = std::clamp(static_cast<int>(top.y), 0, std::max(0, count - 1));
        m_nTopRow = LineToScreenRow(topLine) + std::min(topRow, GetRowCount(topLine) - 1);
        UpdateCaret();
    }
    if (flags & UpdateVertRange)
        UpdateVertScrollBar();
    if (flags & UpdateHorzRange)
    {
        m_nMaxLineWidth = -1;
        if (!m_bSuppressHorzUpdate)
            UpdateHorzScrollBar();
    }
}

// --- focus and cursor

void CCrystalTextView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    m_bHasFocus = TRUE;
    if (IsSelection())
        InvalidateLineRange(m_ptSelFrom.y, m_ptSelTo.y);
    UpdateCaret();
}

void CCrystalTextView::OnKillFocus(CWnd* pNewWnd)
{
    CView::OnKillFocus(pNewWnd);
    m_bHasFocus = FALSE;
    UpdateCaret();
    ::DestroyCaret();
    if (IsSelection())
        InvalidateLineRange(m_ptSelFrom.y, m_ptSelTo.y);
    if (m_bMouseSelecting)
    {
        ::ReleaseCapture();
        if (m_nAutoScrollTimer)
            KillTimer(m_nAutoScrollTimer);
        m_nAutoScrollTimer = 0;
        m_bMouseSelecting = FALSE;
    }
}

BOOL CCrystalTextView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest != HTCLIENT)
        return CView::OnSetCursor(pWnd, nHitTest, message);
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    HCURSOR cursor = nullptr;
    if (point.x < GetMarginWidth())
        cursor = ::LoadCursorW(GetResourceModule(), MAKEINTRESOURCEW(142));
    else if (IsInsideSelectionNow(ClientToTextPos(point)))
        cursor = ::LoadCursorW(nullptr, IDC_ARROW);
    else
        cursor = ::LoadCursorW(nullptr, IDC_IBEAM);
    ::SetCursor(cursor ? cursor : ::LoadCursorW(nullptr, IDC_ARROW));
    return TRUE;
}

// --- clipboard and drag source (filled in with the clipboard commands)

BOOL CCrystalTextView::IsClipboardFormatAvailable()
{
    return ::IsClipboardFormatAvailable(CF_TEXT);
}

BOOL CCrystalTextView::CopyTextToClipboard(const CString& text)
{
    return FALSE;
}

BOOL CCrystalTextView::ReadClipboardText(CString& text)
{
    text.Empty();
    return FALSE;
}

HGLOBAL CCrystalTextView::MakeDragDataAnsi()
{
    return nullptr;
}

HGLOBAL CCrystalTextView::MakeDragDataUnicode()
{
    return nullptr;
}
