// CDiffComboBox: a file box of the comparison form, a history combo box that knows the side
// view it serves: Enter loads the typed path into that side (no longer a copy of an open
// document). User-interface thread only.
#pragma once

#include "controls/HistoryCombo.h"

class CDiffTextView;

class CDiffComboBox : public CHistoryCombo
{
    DECLARE_DYNAMIC(CDiffComboBox)
public:
    // The sorted style of the form's template is kept.
    CDiffComboBox() : CHistoryCombo(TRUE) {}

    void SetSideView(CDiffTextView* view) { m_pSideView = view; }
    CDiffTextView* GetSideView() const { return m_pSideView; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

private:
    CDiffTextView* m_pSideView = nullptr;
};
