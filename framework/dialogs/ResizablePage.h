// CResizablePage: a property page whose controls keep their anchors when the sheet (or a
// pane hosting the page) resizes it. Pages are child windows: no grip, no frame of their own;
// the page's template size is its minimum. Derived pages add anchors in OnInitDialog.
#pragma once

#include "framework/dialogs/PropertySheet.h"
#include "framework/dialogs/ResizableLayout.h"

class CResizablePage : public CPropertyPage, public CResizableLayout, public CResizableMinMax
{
    DECLARE_DYNAMIC(CResizablePage)
    DECLARE_MESSAGE_MAP()
public:
    CResizablePage() = default;
    explicit CResizablePage(UINT nIDTemplate, UINT nIDCaption = 0) : CPropertyPage(nIDTemplate, nIDCaption) {}

    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnDestroy() override;

protected:
    CWnd* GetResizableWnd() const override { return const_cast<CResizablePage*>(this); }
};
