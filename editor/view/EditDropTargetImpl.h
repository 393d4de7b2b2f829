// CEditDropTargetImpl: the OLE drop target of an edit view. It passes the notifications of a
// drag over the view on to its owner: the drop caret follows the mouse, the view scrolls near
// its edges, and a drop inserts the text. Text is accepted when the data offers CF_TEXT (which
// every text source offers beside its Unicode text); the drop itself takes the Unicode text
// when there is one. The effect is a copy with Ctrl held, else a move; a view that cannot edit
// refuses. Owned by its view (CCrystalEditView::m_pEditDropTarget), which registers it when
// its window is created and revokes it before the window goes. User-interface thread only;
// the framework's target stops every exception at the COM boundary.
#pragma once

#include "framework/ole/Ole.h"

class CCrystalEditView;

class CEditDropTargetImpl : public COleDropTarget
{
public:
    explicit CEditDropTargetImpl(CCrystalEditView* owner) : m_pOwner(owner) {}

    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    // Scrolls near the edges; never answers the scroll flag, so OnDragOver always decides.
    DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;

private:
    CCrystalEditView* m_pOwner;
};
