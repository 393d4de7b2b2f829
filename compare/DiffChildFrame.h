// CDiffChildFrame: the MDI child frame of a comparison document; it shows the comparison's
// state icon. User-interface thread only.
#pragma once

#include "editor/frame/ChildFrame.h"

class CDiffChildFrame : public CChildFrame
{
    DECLARE_DYNCREATE(CDiffChildFrame)
public:
    CDiffChildFrame() { m_nStateIcon = 8; }
};
