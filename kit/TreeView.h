// CXTTreeView: the kit's tree in the form of a view (the view's window is the tree control
// itself), for trees that live in a splitter pane. It gives the kit tree's helpers on its own
// window and bold items, which the trees use to mark what has been read.
// User-interface thread only; nothing here throws.
#pragma once

#include "framework/docview/CtrlView.h"
#include "kit/TreeCtrl.h"

class CXTTreeView : public CTreeView
{
    DECLARE_DYNCREATE(CXTTreeView)
public:
    // The control of the view (a wrapper of its window).
    CXTTreeCtrl& GetTreeCtrl() const { return *AfxWndFromHandle<CXTTreeCtrl>(m_hWnd); }

    BOOL SetItemBold(HTREEITEM hItem, BOOL bBold);
    BOOL IsItemBold(HTREEITEM hItem) const;
};
