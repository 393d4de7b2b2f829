// CPaneFrameRef: the main frame's hold on a docking frame that wraps a pane window. Such a
// frame deletes itself when its window is destroyed, without telling anyone; the reference
// keeps the frame's window handle beside the object and reads null from the moment that
// window is gone, so a frame that is gone is never used. User-interface thread only.
#pragma once

#include "framework/base/AfxBase.h"

class CDockingFrame;

class CPaneFrameRef
{
public:
    // The frame while its window exists; nullptr (and the reference cleared) otherwise.
    CDockingFrame* Get();
    void Set(CDockingFrame* pFrame);

private:
    CDockingFrame* m_pFrame = nullptr;
    HWND m_hWnd = nullptr;
};
