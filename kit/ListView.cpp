/*
 * Passes the zero-based column index from the list's own reflected heading-click notification to
 * the shared sorting code in CXTListBase.
 */
#include "kit/ListView.h"

#include "framework/win/WndMsgMap.h"

IMPLEMENT_DYNCREATE(CXTListView, CLocListView)

BEGIN_MESSAGE_MAP(CXTListView, CLocListView)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

void CXTListView::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    OnColumnHeadingClick(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
    *pResult = 0;
}
