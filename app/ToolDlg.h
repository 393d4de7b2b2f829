// The external-tool record and the map of running tools, as the main frame uses them.
//
// CToolDlg (stand-in until the tools' properties dialog exists): one tool's values, loaded
// from its registry key "Tools\<n>" with the defaults of a missing value, its shortcut, and
// Run. Run starts the command with its arguments (no variables are expanded yet) and keeps
// the process in g_mapToolProcesses when the tool is "OneInstanceOnly" or
// "LoadFileAfterRunning"; a runner installed with SetRunner (tests) replaces it.
//
// g_mapToolProcesses owns every handle in it: replacing or removing an entry closes the
// handle it held, so whoever stores one hands over a handle of its own (an output pane that
// keeps its process handle stores a duplicate). User-interface thread only; nothing throws;
// a failed start is shown to the user by Run.
#pragma once

#include "framework/base/Handle.h"
#include "framework/base/String.h"

#include <functional>
#include <map>

class CRegKeyEx;

class CToolProcessMap
{
public:
    // The process of the tool, nullptr when none is kept.
    HANDLE Lookup(UINT tool) const;
    // Keeps the process (owned from now on), closing the one kept before.
    void Set(UINT tool, HANDLE process);
    void Remove(UINT tool);
    void RemoveAll() { m_processes.clear(); }
    // The tool's process is kept and has not ended.
    BOOL IsRunning(UINT tool) const;

private:
    std::map<UINT, CObjectHandle> m_processes;
};

extern CToolProcessMap g_mapToolProcesses;

class CToolDlg
{
public:
    CToolDlg() = default;

    // Reads every value of the tool's key; a kept process is let go unless the tool keeps
    // one ("OneInstanceOnly" or "LoadFileAfterRunning").
    void Load(CRegKeyEx& key, UINT tool);
    // Runs the tool, after saving the active document when the tool asks for that; FALSE
    // when nothing was started, also when that save failed or its Save As was cancelled.
    BOOL Run();
    // The tool's shortcut for the command: its "HotKey" modifiers with FVIRTKEY and its key.
    void GetAccel(ACCEL& accel, UINT command) const;
    // The tool keeps its process while it runs.
    BOOL KeepsProcess() const { return m_bOneInstanceOnly || m_bLoadFileAfterRunning; }

    using Runner = std::function<BOOL(CToolDlg&)>;
    // Replaces Run's own start (nullptr restores it).
    static void SetRunner(Runner runner);

    UINT m_nTool = 0;
    BOOL m_bEnabled = TRUE;
    CString m_strDescription; // the key's default value; "-" marks a separator
    CString m_strFileTypes;
    CString m_strCommand;
    CString m_strArguments;
    CString m_strInitialFolder;
    BOOL m_bPromptArguments = FALSE;
    BOOL m_bCloseWindowOnExit = FALSE;
    BOOL m_bUseOutputWindow = FALSE;
    int m_nOutputPane = 0;
    BOOL m_bSaveFile = TRUE;
    BOOL m_bLoadFileAfterRunning = TRUE; // a new record has 0; a missing value loads as 1
    CString m_strIconFile;
    int m_nIconIndex = 0;
    DWORD m_dwHotKey = 0;
    BOOL m_bWarningOnTerminate = FALSE;
    BOOL m_bOneInstanceOnly = FALSE;
    BOOL m_bOutputToNewDocument = FALSE;

private:
    BOOL StartProcess();
};
