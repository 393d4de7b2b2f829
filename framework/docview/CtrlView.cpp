/*
 * Makes the view's window a control, using the stored class name and style.
 */
#include "framework/docview/CtrlView.h"

#include "framework/win/WndMsgMap.h"

IMPLEMENT_DYNAMIC(CCtrlView, CView)
IMPLEMENT_DYNCREATE(CListView, CCtrlView)
IMPLEMENT_DYNCREATE(CTreeView, CCtrlView)

BEGIN_MESSAGE_MAP(CCtrlView, CView)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CCtrlView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.lpszClass = m_strClass;
    // Added to the style bits already requested.
    cs.style |= m_dwDefaultStyle;
    return CView::PreCreateWindow(cs);
}
