/*
 * Passes OLE drag and drop events to the owning edit view, which shows the drop caret, scrolls and
 * inserts the text. Entering and moving over the view answer with the effect the keys ask for, or
 * with none when no text is offered. Leaving or dropping takes the drop caret away. Without an
 * owner nothing is shown or inserted.
 */
#include "editor/view/EditDropTargetImpl.h"

#include "editor/view/CrystalEditView.h"

namespace
{
DROPEFFECT EffectOfKeys(DWORD keyState)
{
    // Only Ctrl matters: held, the text is copied; otherwise it is moved.
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

BOOL OffersText(COleDataObject* data)
{
    return data && data->IsDataAvailable(CF_TEXT);
}
}

DROPEFFECT CEditDropTargetImpl::OnDragEnter(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (!m_pOwner)
        return DROPEFFECT_NONE;
    // Whether the view may take the text is asked from the next drag-over on.
    if (!OffersText(pDataObject))
    {
        m_pOwner->HideDropCaret();
        return DROPEFFECT_NONE;
    }
    m_pOwner->ShowDropCaret(point);
    return EffectOfKeys(dwKeyState);
}

DROPEFFECT CEditDropTargetImpl::OnDragOver(CWnd*, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (!m_pOwner)
        return DROPEFFECT_NONE;
    // Asked on each move, so a view that stops being editable during the drag refuses from then
    // on.
    if (!m_pOwner->CanEdit() || !OffersText(pDataObject))
    {
        m_pOwner->HideDropCaret();
        return DROPEFFECT_NONE;
    }
    m_pOwner->ShowDropCaret(point);
    return EffectOfKeys(dwKeyState);
}

BOOL CEditDropTargetImpl::OnDrop(CWnd*, COleDataObject* pDataObject, DROPEFFECT, CPoint point)
{
    if (!m_pOwner)
        return FALSE;
    // Hidden before the checks, so a refused drop leaves no caret behind either.
    m_pOwner->HideDropCaret();
    if (!m_pOwner->CanEdit() || !OffersText(pDataObject))
        return FALSE;
    return m_pOwner->InsertDroppedText(pDataObject, point);
}

void CEditDropTargetImpl::OnDragLeave(CWnd*)
{
    if (m_pOwner)
        m_pOwner->HideDropCaret();
}

DROPEFFECT CEditDropTargetImpl::OnDragScroll(CWnd*, DWORD dwKeyState, CPoint point)
{
    if (m_pOwner)
        m_pOwner->ScrollWhileDragging(point);
    return EffectOfKeys(dwKeyState);
}
