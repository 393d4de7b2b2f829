// CTextEditView: the program's text view, the view of the text and quick-view templates and
// the base of the comparison views. For now it is the edit view as it stands, shown in the
// default colours and connected to its document's buffer; the program's own settings,
// commands and status panes join it later.
// The view never owns the buffer (its document does). User-interface thread only.
#pragma once

#include "editor/view/CrystalEditView.h"

class CTextEditView : public CCrystalEditView
{
    DECLARE_DYNCREATE(CTextEditView)
    DECLARE_MESSAGE_MAP()
public:
    CTextEditView() = default;

    // The buffer of the view's text document; nullptr for another document.
    CCrystalTextBuffer* QueryTextBuffer() override;
    void OnInitialUpdate() override;

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override;
};
