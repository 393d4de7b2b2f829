// CCrystalEditView: the drop side of drag and drop (drop caret, scrolling at the edges, the
// dropped text) and the end of a drag that this view started (moved text is deleted).
#include "editor/view/CrystalEditView.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "framework/ole/Ole.h"

#include <algorithm>
#include <utility>

// --- drop caret

void CCrystalEditView::ShowDropCaret(const CPoint& point)
{
    if (!HasWindow())
        return;
    // The carets are swapped and the view's own position is stored only while no drop caret is
    // shown; further calls just move it.
    if (!m_bDropCaretShown)
    {
        HideCaretTemporarily();
        m_ptCaretBeforeDrag = GetCaretTextPos();
        m_bDropCaretShown = TRUE;
        // A grey caret (bitmap handle 1), two pixels wide and one row high.
        ::CreateCaret(m_hWnd, reinterpret_cast<HBITMAP>(1), 2, GetLineHeight());
        ForgetSystemCaret(TRUE);
    }
    m_ptDropPosition = ClientToTextPos(point);
    // A position to the left of the visible columns gets no caret.
    if (CharPosToColumn(m_ptDropPosition).x < m_nFirstColumn)
    {
        ::HideCaret(m_hWnd);
        return;
    }
    const CPoint client = TextPosToClient(m_ptDropPosition);
    ::SetCaretPos(client.x, client.y);
    ::ShowCaret(m_hWnd);
}

void CCrystalEditView::HideDropCaret()
{
    // Without a drop caret m_ptCaretBeforeDrag holds no position to return to, so it must not be
    // put back.
    if (!m_bDropCaretShown)
        return;
    m_bDropCaretShown = FALSE;
    SetCaretTextPos(m_ptCaretBeforeDrag);
    RestoreCaret();
}

void CCrystalEditView::ScrollWhileDragging(const CPoint& point)
{
    if (!HasWindow())
        return;
    CRect client;
    GetClientRect(&client);
    // The first edge that matches wins, so in a corner the view scrolls by lines, not by columns.
    // Each zone is 5 pixels deep, and the left one also covers the margin.
    void (CCrystalTextView::*scroll)() = nullptr;
    if (point.y < client.top + 5)
        scroll = &CCrystalTextView::ScrollLineUp;
    else if (point.y >= client.bottom - 5)
        scroll = &CCrystalTextView::ScrollLineDown;
    else if (point.x < client.left + GetMarginWidth() + 5)
        scroll = &CCrystalTextView::ScrollColumnLeft;
    else if (point.x >= client.right - 5)
        scroll = &CCrystalTextView::ScrollColumnRight;
    if (!scroll)
        return;
    // The drop caret goes before the scroll and returns after the repaint, so that its image is
    // not carried along with the moved pixels.
    HideDropCaret();
    (this->*scroll)();
    UpdateWindow();
    ShowDropCaret(point);
}

// --- the drop

BOOL CCrystalEditView::InsertDroppedText(COleDataObject* pDataObject, const CPoint& point)
{
    CString text;
    if (!pDataObject || !pDataObject->GetText(text))
        return FALSE;
    CPoint pos = ClientToTextPos(point);
    if (m_bDragInProgress && IsInsideSelectionNow(pos))
    {
        // Dropped onto the text being dragged: nothing moves but the caret.
        PlaceCaret(ToCaretPos(pos));
        return FALSE;
    }
    if (IsColumnMode())
        pos = CharPosToColumn(pos);
    // Collapses the selection at the drop point. InsertTextAtCursor deletes the selection first
    // and would otherwise take the dragged text or whatever else was selected.
    SetCaretTextPos(pos);
    SetSelectionRange(pos, pos);
    InsertTextAtCursor(text, EditActionDragDrop);

    // The dropped text ends up selected.
    CPoint end = GetCaretTextPos();
    if (IsColumnMode())
    {
        // The right edge of the block comes from the longest line: for "ab" and "abcd" widest is 4
        // and end.x becomes pos.x + 4. A CR and its LF each end a line, the second an empty one
        // that changes nothing.
        int widest = 0;
        int lineStart = 0;
        for (int i = 0; i <= text.GetLength(); ++i)
        {
            if (i == text.GetLength() || text[i] == L'\r' || text[i] == L'\n')
            {
                widest = std::max(widest, i - lineStart);
                lineStart = i + 1;
            }
        }
        end = CPoint(pos.x + widest, end.y);
        SetCaretTextPos(end);
    }
    SetSelectionAnchor(pos);
    SetSelectionRange(pos, end);
    ScrollIntoView(end);
    return TRUE;
}

// --- the end of a drag from this view

void CCrystalEditView::OnDragFinished(DWORD effect)
{
    // Only a move deletes the source; after a copy or a cancelled drag the text stays. The range
    // comes from the stored drag positions, as the selection may already mark the dropped text.
    if (!m_bDragInProgress || effect != DROPEFFECT_MOVE || !CanEdit())
        return;
    CCrystalTextBuffer* buffer = GetTextBuffer();
    if (!m_bDraggedColumn)
    {
        const CPoint start = ClampTextPos(m_ptDraggedStart);
        const CPoint end = ClampTextPos(m_ptDraggedEnd);
        if (start != end)
            buffer->DeleteText(this, start.y, start.x, end.y, end.x, EditActionDragDrop);
        return;
    }
    if (m_ptDraggedEnd.x < m_ptDraggedStart.x)
        std::swap(m_ptDraggedStart.x, m_ptDraggedEnd.x);
    const int left = m_ptDraggedStart.x;
    const int right = m_ptDraggedEnd.x;
    const int lastLine = std::min(static_cast<int>(m_ptDraggedEnd.y), GetLineCount() - 1);
    for (int line = std::max(0, static_cast<int>(m_ptDraggedStart.y)); line <= lastLine; ++line)
    {
        const int width = GetLineLength(line, TRUE);
        // Lines that end at or before the left edge hold nothing of the block; on the others the
        // right edge is cut to the line's width.
        if (width <= left)
            continue;
        const int from = ColumnToCharPos(CPoint(left, line));
        const int to = ColumnToCharPos(CPoint(std::min(right, width), line));
        if (from != to)
            buffer->DeleteText(this, line, from, line, to, EditActionDeleteSelection);
    }
}
