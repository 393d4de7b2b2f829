// CFrameConsoleHost: the main frame's answers to the input/output and console panes
// (console/ConsoleHost.h): their docking panes shown or closed, the closing flag, and new
// untitled text documents made from captured output. Owned by the frame's panes and
// installed while they exist. User-interface thread only.
#pragma once

#include "console/ConsoleHost.h"

class CMainFrame;

class CFrameConsoleHost : public CConsoleHost
{
public:
    explicit CFrameConsoleHost(CMainFrame& frame) : m_frame(frame) {}

    void ShowPane(UINT nPaneId, BOOL bShow) override;
    BOOL IsClosing() override;
    BOOL OpenModifiedDocumentFromFile(LPCWSTR path) override;
    CWnd* GetMainWindow() override;

private:
    CMainFrame& m_frame;
};
