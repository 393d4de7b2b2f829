#include "editor/frame/ChildFrame.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

void CChildFrame::SetStateIcon(int index)
{
    if (index == m_nStateIcon)
        return;
    m_nStateIcon = index;
}
