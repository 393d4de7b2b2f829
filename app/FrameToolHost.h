// CFrameToolHost: the main frame's answers to the external tools (console/ToolHost.h): the
// active editor document and its save, the active text view's caret and selection, the two
// input/output panes, the shortcuts and lists that follow a change of the stored tools, and the
// projects pane's active project. Owned by the
// frame's tools part and installed while it exists. User-interface thread only.
#pragma once

#include "console/ToolHost.h"

class CMainFrame;

class CFrameToolHost : public CToolHost
{
public:
    explicit CFrameToolHost(CMainFrame& frame) : m_frame(frame) {}

    BOOL GetActiveDocument(CString& path) override;
    BOOL SaveActiveDocument() override;
    BOOL GetActiveTextView(int& line, int& column, CString& selection) override;
    COutputView* GetOutputPane(int index) override;
    BOOL IsOutputPaneVisible(int index) override;
    BOOL ShowOutputPane(int index) override;
    void ToolsChanged() override;
    void ToolsRenumbered(const std::vector<UINT>& before, const std::map<UINT, UINT>& numbers) override;
    BOOL GetActiveProject(SToolProject& project) override;

private:
    CMainFrame& m_frame;
};
