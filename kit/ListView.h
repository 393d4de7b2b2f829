// CXTListView: the kit's report list in the form of a view (the view's window is the list
// control itself), for lists that live in a splitter pane: column headings that follow the
// language (CLocListView) with the kit's sorting state, sort arrow and stored column layout
// (CXTListBase). A click on a heading sorts by that column; the derived view sorts the rows.
// User-interface thread only; nothing here throws.
#pragma once

#include "core/LocViews.h"
#include "kit/ListCtrl.h"

class CXTListView : public CLocListView, public CXTListBase
{
    DECLARE_DYNCREATE(CXTListView)
    DECLARE_MESSAGE_MAP()

protected:
    HWND GetListHwnd() const override { return m_hWnd; }
    void SortList(int column, bool ascending) override {}
    void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
};
