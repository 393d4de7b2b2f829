// CXTPFrameHook: a part of the kit that lives beside a kit frame's bars (the docking panes,
// the MDI tab client) and takes part in the frame's work without the frame knowing it:
//   RepositionFrame   the frame's layout: after the command bars and the status bar have
//                     taken their room, a hook may take more from rcClient (the docking
//                     panes) or learn where the client goes (the tab client refreshes);
//   OnFrameMessage    every message of the frame, before the frame's own handling; TRUE
//                     with *pResult ends the message there.
// Hooks run in the order they were installed. A hook is installed on a frame window and
// removed by its owner (at the latest when the frame's window is destroyed, which removes
// every hook of it). The hook objects are not owned by the registry.
// CXTPFrameWndBase calls Reposition and OnMessage; nothing else needs to.
// User-interface thread only.
#pragma once

#include "framework/base/AfxBase.h"
#include "framework/gdi/Types.h"

class CFrameWnd;

class CXTPFrameHook
{
public:
    virtual ~CXTPFrameHook();

    virtual void RepositionFrame(CRect& rcClient) {}
    virtual BOOL OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) { return FALSE; }

    // Adds the hook to the frame's list (once). FALSE without a frame window.
    BOOL InstallFrameHook(CFrameWnd* pFrame);
    void RemoveFrameHook();
    CFrameWnd* GetHookedFrame() const { return m_pHookedFrame; }

    // --- called by the kit's frame base
    static void Reposition(CFrameWnd* pFrame, CRect& rcClient);
    static BOOL OnMessage(CFrameWnd* pFrame, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

private:
    CFrameWnd* m_pHookedFrame = nullptr;
    HWND m_hHookedWnd = nullptr;
};
