// CDiffView: the view of a comparison window. For now an empty pane; the two side-by-side
// text views join it with the comparison windows. User-interface thread only.
#pragma once

#include "framework/docview/View.h"

class CDiffView : public CView
{
    DECLARE_DYNCREATE(CDiffView)
public:
    CDiffView() = default;
    void OnDraw(CDC* pDC) override;
};
