// CDockingFrame: the small frame that a docking pane shows around one window: command-bar
// toolbars stacked at its top (in the order added) and the hosted window in the rest.
// Commands that reach the frame (its toolbars' buttons among them) go to the hosted window
// only, never to the frame or the application, as long as that window exists.
//
// Ownership: the toolbars belong to the frame and are deleted with it; the hosted window
// does not. A frame made by WrapPaneWindow deletes itself when its window is destroyed;
// frames that are members of another object (the split frames of the file and FTP
// browsers) do not. User-interface thread only. Failures are results (NULL), never messages.
#pragma once

#include "framework/win/FrameWnd.h"

#include <memory>
#include <vector>

class CXTPDockingPane;
class CXTPToolBar;

class CDockingFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(CDockingFrame)
    DECLARE_MESSAGE_MAP()
public:
    CDockingFrame();
    ~CDockingFrame() override;

    // A toolbar of the id list (0 = separator) below the ones already there; NULL when it
    // cannot be made. The caller lays the frame out (ShowToolBar with the setting's flag).
    CXTPToolBar* AddToolBar(const UINT* pIds, int nCount);
    // A self-deleting frame, child of the main window, that hosts pWnd and is attached to the
    // pane. When no frame can be made the window itself is attached and NULL returned.
    static CDockingFrame* WrapPaneWindow(CXTPDockingPane* pPane, CWnd* pWnd);

    // FALSE for an index past the last toolbar.
    BOOL IsToolBarVisible(int nIndex) const;
    // The toolbar takes part in the layout (and shows) or not; an index past the last
    // toolbar is ignored.
    void ShowToolBar(int nIndex, BOOL bShow);

    int GetToolBarCount() const { return static_cast<int>(m_toolBars.size()); }
    CXTPToolBar* GetToolBar(int nIndex) const;
    // The hosted window while it exists, else NULL.
    CWnd* GetHostedWindow() const;
    // The window placed below the toolbars (not owned); NULL for none.
    void SetHostedWindow(CWnd* pWnd);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnWindowPosChanged(WINDOWPOS* lpwndpos) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    // Stacks the toolbars that take part and gives the rest of cx by cy to the hosted window.
    void LayOut(int cx, int cy);

    // Set only for frames made by WrapPaneWindow.
    BOOL m_bAutoDelete = FALSE;

private:
    CWnd* m_pHostedWnd = nullptr;
    // The window handle the hosted window had when it was given: a window destroyed (and
    // perhaps deleted) since is never called.
    HWND m_hHostedWnd = nullptr;
    std::vector<std::unique_ptr<CXTPToolBar>> m_toolBars;
    std::vector<int> m_toolBarFlags;
};
