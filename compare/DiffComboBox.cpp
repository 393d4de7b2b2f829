#include "compare/DiffComboBox.h"

#include "compare/DiffTextDoc.h"
#include "compare/DiffTextView.h"

IMPLEMENT_DYNAMIC(CDiffComboBox, CHistoryCombo)

BOOL CDiffComboBox::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_pSideView)
    {
        if (CDiffTextDoc* side = m_pSideView->GetSide())
        {
            CString text;
            GetWindowText(text);
            side->SetCopyFrom(nullptr);
            side->OnOpenDocument(text);
        }
    }
    return CHistoryCombo::PreTranslateMessage(pMsg);
}
