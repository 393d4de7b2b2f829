#include "compare/DiffView.h"

#include "framework/gdi/Gdi.h"

IMPLEMENT_DYNCREATE(CDiffView, CView)

void CDiffView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
}
