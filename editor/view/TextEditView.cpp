#include "editor/view/TextEditView.h"

#include "editor/document/TextEditDoc.h"
#include "framework/win/WndMsgMap.h"

IMPLEMENT_DYNCREATE(CTextEditView, CCrystalEditView)

BEGIN_MESSAGE_MAP(CTextEditView, CCrystalEditView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int CTextEditView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CCrystalEditView::OnCreate(lpcs) == -1)
        return -1;
    // Until the view reads its colours from the settings: the default ones.
    m_colors = STextColors();
    return 0;
}

CCrystalTextBuffer* CTextEditView::QueryTextBuffer()
{
    auto* doc = dynamic_cast<CTextEditDoc*>(GetDocument());
    return doc ? doc->GetTextBuffer() : nullptr;
}

void CTextEditView::OnInitialUpdate()
{
    // A view made after its document was loaded (a new window on it) joins its buffer here.
    if (!GetTextBuffer())
        ConnectBuffer(nullptr);
    CCrystalEditView::OnInitialUpdate();
}
