// COptionTreeList: the list pane of an option tree (child id 30000): paints the rows into a
// memory bitmap, keeps the vertical scroll bar and the column drag, and turns mouse, wheel and
// keys into the owner tree's operations. It owns no items. User-interface thread only.
#pragma once

#include "framework/win/WndMsgMap.h"

#include "framework/base/Handle.h"
#include "framework/win/Wnd.h"

class COptionTree;

class COptionTreeList : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    COptionTreeList() = default;
    ~COptionTreeList() override;

    void SetOwnerTree(COptionTree* pTree) { m_pOwnerTree = pTree; }
    BOOL CreateList(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    void RecalcScrollRange();
    // After a collapse: a focus item that is no longer drawn loses the focus (SelectionChanged
    // with null).
    void DropHiddenFocus();
    BOOL IsDragging() const { return m_bDragging != 0; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return FALSE; }
    void OnSize(UINT nType, int cx, int cy);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnLButtonDown(UINT nFlags, CPoint pt);
    void OnLButtonUp(UINT nFlags, CPoint pt);
    void OnLButtonDblClk(UINT nFlags, CPoint pt);
    void OnMouseMove(UINT nFlags, CPoint pt);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    UINT OnGetDlgCode();
    void OnSetFocus(CWnd* pOld);
    void OnDestroy();

private:
    void Redraw();
    void ToggleExpanded(class COptionTreeItem* pItem);
    void ScrollTo(int nPos);
    BOOL TreeEnabled() const;
    int Scale(int n) const;

    COptionTree* m_pOwnerTree = nullptr;
    int m_bDragging = 0;
    CIconHandle m_hColumnCursor;
    HCURSOR m_hHandCursor = nullptr; // the system's shared hand, never destroyed
    int m_nDragX = -1;
};
