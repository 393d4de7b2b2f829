// CChildFrame: the MDI child frame of text, hexadecimal and quick-view documents, and the
// base of the comparison frame. It remembers the state icon its document asked for (the
// FrameStateIcon index: 0 text, 1 text modified, 2 quick view, 3 text read-only, 4-7 the
// same for hexadecimal documents, 8 comparison); drawing it on the frame and its tab, the tab
// texts, the caption rules and the recovery timer join it with the child-frame work.
// Created dynamically by the document templates; deletes itself with its window.
// User-interface thread only.
#pragma once

#include "framework/docview/MDIFrame.h"

class CChildFrame : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame() = default;

    // Shows state icon index on the frame; nothing happens when it is the current one.
    void SetStateIcon(int index);
    int GetStateIcon() const { return m_nStateIcon; }

protected:
    // Subclasses may choose their first icon before the window exists.
    int m_nStateIcon = 0;
};
