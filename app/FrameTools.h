// CFrameTools: the external tools as the main frame runs them: the shortcuts of the tools
// that apply to the active document, a tool's command (34001 + n), and the one-second poll
// that waits for a tool to end and reloads the document it worked on. The tools themselves
// are read from the settings' "Tools" key each time (ToolDlg.h). Owned by the main frame,
// whose window holds the poll timers; user-interface thread only. A tool key that cannot be
// read leaves no shortcut and runs nothing.
#pragma once

#include "app/FrameToolHost.h"
#include "framework/base/Handle.h"
#include "framework/base/String.h"

#include <map>
#include <vector>

class CMainFrame;
class CRegKeyEx;

// The settings' "Tools" key (sub: one tool's key below it) opened for reading; FALSE when
// there is none.
BOOL OpenToolKey(CRegKeyEx& key, LPCWSTR sub = nullptr);

class CFrameTools
{
public:
    // Installs the tools' host (the active document, view and panes) while it exists.
    explicit CFrameTools(CMainFrame& frame);
    ~CFrameTools();
    CFrameTools(const CFrameTools&) = delete;
    CFrameTools& operator=(const CFrameTools&) = delete;

    // The shortcuts of the tools that apply to the active document; the tools lists of the
    // bars are rebuilt with them.
    void LoadToolsAccelerators();
    HACCEL GetToolsAccelerators() const { return m_toolsAccelerators.Get(); }
    // Runs tool nID - 34001; a tool that reloads its document when it ends is polled.
    void OnToolCommand(UINT nID);
    // The document path a running tool reloads when it ends, by tool number.
    const std::map<UINT, CString>& GetToolDocs() const { return m_mapToolDocs; }
    // The tools were renumbered (CToolHost::ToolsRenumbered): the polls and the documents to
    // reload follow their tools.
    void ToolsRenumbered(const std::vector<UINT>& before, const std::map<UINT, UINT>& numbers);

private:
    void ReadToolsAccelerators();
    // The timer procedure of the tools' process polls (ids ID_EXTERNAL_TOOL_FIRST + n).
    static void CALLBACK ToolProcessPollProc(HWND hWnd, UINT message, UINT_PTR id, DWORD time) noexcept;
    void PollToolProcess(UINT tool);

    CMainFrame& m_frame;
    CFrameToolHost m_host;
    CAccelTableHandle m_toolsAccelerators;
    std::map<UINT, CString> m_mapToolDocs;
};
