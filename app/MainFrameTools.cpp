// The external tools' commands of the main frame: each runs through the frame's tools part
// (FrameTools.h); a running one that may not run twice is disabled.
#include "app/MainFrame.h"

#include "console/ToolDlg.h"
#include "framework/win/CmdUI.h"
#include "res/resource.h"

void CMainFrame::OnToolCommand(UINT nID)
{
    m_tools.OnToolCommand(nID);
}

void CMainFrame::OnUpdateToolCommand(CCmdUI* pCmdUI)
{
    // A kept process is one that may not run twice (or is waited for): not while it runs.
    pCmdUI->Enable(!g_mapToolProcesses.IsRunning(pCmdUI->m_nID - ID_EXTERNAL_TOOL_FIRST));
}

void CMainFrame::OnConfigureTools()
{
    static BOOL open = FALSE;
    if (open)
        return;
    open = TRUE;
    // The options sheet with only its External Tools page runs here once it exists.
    open = FALSE;
}
