// CPanePlaceholder: the window a docking pane of the main frame shows while the pane's own
// window class is not part of the program yet. It paints the pane's title (the string of its
// pane id, in the current language) in its middle and handles nothing else: commands of the
// pane's toolbar find no handler in it.
//
// A member of the main frame, made with the style of the window it stands for; its window
// is destroyed with the frame. User-interface thread only; a failed creation is a FALSE.
#pragma once

#include "framework/win/Wnd.h"

class CPanePlaceholder : public CWnd
{
    DECLARE_DYNAMIC(CPanePlaceholder)
    DECLARE_MESSAGE_MAP()
public:
    // A child of pParent with an empty rectangle and control id 0.
    [[nodiscard]] BOOL Create(CWnd* pParent, UINT nPaneID, DWORD dwStyle);
    UINT GetPaneID() const { return m_nPaneID; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);

private:
    UINT m_nPaneID = 0;
};
