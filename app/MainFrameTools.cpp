// The external tools' commands of the main frame: each runs through the frame's tools part
// (FrameTools.h); a running one that may not run twice is disabled. Configure External
// Tools shows the options sheet with the tools page alone.
#include "app/MainFrame.h"

#include "app/FrameOptionsHost.h"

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
    // The options sheet with only its External Tools page; not twice at once.
    static BOOL open = FALSE;
    if (open)
        return;
    open = TRUE;
    RunOptionsSheet(this, TRUE);
    open = FALSE;
}
