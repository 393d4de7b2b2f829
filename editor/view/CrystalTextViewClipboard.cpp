// CCrystalTextView: Copy and Copy (Append), the clipboard access the edit view's Cut and Paste
// use, and the view as the source of an OLE drag of its selection.
#include "editor/view/CrystalTextView.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "framework/ole/Clipboard.h"
#include "framework/ole/Ole.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"

// --- clipboard

BOOL CCrystalTextView::IsClipboardFormatAvailable()
{
    return CClipboard::Offers(CF_TEXT);
}

BOOL CCrystalTextView::CopyTextToClipboard(const CString& text)
{
    if (text.IsEmpty())
        return FALSE;
    CWaitCursor wait;
    return AfxSetClipboardText(HasWindow() ? m_hWnd : nullptr, text);
}

BOOL CCrystalTextView::ReadClipboardText(CString& text)
{
    return AfxGetClipboardText(text, HasWindow() ? m_hWnd : nullptr);
}

void CCrystalTextView::OnEditCopy()
{
    if (!IsSelection())
        return;
    CString text;
    GetSelectedText(text);
    // A clipboard that cannot be written stays as it was, without a message (see the header).
    static_cast<void>(CopyTextToClipboard(text));
}

void CCrystalTextView::OnEditCopyAppend()
{
    if (!IsSelection() || !m_pTextBuffer)
        return;
    // Appended as running text, also from a column selection.
    CPoint start;
    CPoint end;
    GetSelectionRange(start, end, TRUE);
    CString text;
    if (!ReadClipboardText(text))
        text.Empty(); // nothing to append to without text on the clipboard
    CString selected;
    GetText(start, end, selected);
    // A clipboard that cannot be written stays as it was, without a message (see the header).
    static_cast<void>(CopyTextToClipboard(text + selected));
}

void CCrystalTextView::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsSelection());
}

// --- drag source

HGLOBAL CCrystalTextView::MakeDragData(UINT format)
{
    CPoint start;
    CPoint end;
    GetSelectionRange(start, end);
    if (start == end)
        return nullptr;
    m_ptDraggedStart = start;
    m_ptDraggedEnd = end;
    m_bDraggedColumn = IsColumnSelection();
    CString text;
    GetSelectedText(text);
    return AfxGlobalFromText(text, static_cast<CLIPFORMAT>(format));
}

HGLOBAL CCrystalTextView::MakeDragDataAnsi()
{
    return MakeDragData(CF_TEXT);
}

HGLOBAL CCrystalTextView::MakeDragDataUnicode()
{
    return MakeDragData(CF_UNICODETEXT);
}

DWORD CCrystalTextView::RunDragLoop(COleDataSource& source, DWORD allowedEffects)
{
    return source.DoDragDrop(allowedEffects);
}

void CCrystalTextView::BeginDrag()
{
    m_bDragPending = FALSE;
    HGLOBAL ansi = MakeDragDataAnsi();
    if (!ansi)
        return;
    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, ansi);
    if (HGLOBAL unicode = MakeDragDataUnicode())
        source.CacheGlobalData(CF_UNICODETEXT, unicode);

    // What the drop and the end of the drag change undoes as one step; the group closes and
    // the drag ends however the loop or the hook leave.
    CCrystalTextBuffer* buffer = m_pTextBuffer;
    if (buffer)
        buffer->OpenUndoGroup(FALSE);
    struct SDragScope
    {
        CCrystalTextView& view;
        CCrystalTextBuffer* buffer;
        ~SDragScope()
        {
            view.m_bDragInProgress = FALSE;
            if (buffer && view.m_pTextBuffer == buffer)
                buffer->CloseUndoGroup(&view);
        }
    } scope{*this, buffer};
    m_bDragInProgress = TRUE;
    const DWORD effect = RunDragLoop(source, QueryDropEffect());
    if (effect != DROPEFFECT_NONE)
        OnDragFinished(effect);
}
