// CDiffChildFrame: the MDI child frame of a comparison window. It keeps the comparison's
// state picture whatever its sides do, takes the comparison's keys (F5, Alt+Down, Alt+Up and
// the read-only text keys), addresses its commands to the comparison document while a side
// has the focus, and names its tab after the two files. User-interface thread only.
#pragma once

#include "editor/frame/ChildFrame.h"

class CDiffDoc;

class CDiffChildFrame : public CChildFrame
{
    DECLARE_DYNCREATE(CDiffChildFrame)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr int kStateIcon = 8;

    CDiffChildFrame() { m_nStateIcon = kStateIcon; }

    // The comparison document, also while a side view is the active view.
    CDocument* GetActiveDocument() override;
    // The sides' modified and read-only states do not show: the picture stays.
    void SetStateIcon(int index) override {}
    CDiffDoc* GetDiffDoc();

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override;
    LRESULT OnDiffTabGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnDiffTabGetTooltip(WPARAM wParam, LPARAM lParam);
};
