/*
 * Loads an external tool's record from its registry key, starts its command and tracks the
 * processes of tools that need it. Run saves the active document if asked, then hands over to an
 * installed runner or to StartProcess. Load and StartProcess both use KeepsProcess to decide
 * whether the shared map holds an entry for the tool's number, so Load must come before Run.
 */
#include "app/ToolDlg.h"

#include "app/AppSettings.h"
#include "app/MainFrame.h"
#include "app/QuilvernApp.h"
#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "core/SystemErrorText.h"
#include "editor/document/QuilvernDoc.h"

#include <vector>

CToolProcessMap g_mapToolProcesses;

namespace
{
CToolDlg::Runner& InstalledRunner()
{
    // Made at first use, so a runner can be installed at any time, even during static
    // initialisation. An empty one means that Run starts the process itself.
    static CToolDlg::Runner runner;
    return runner;
}
}

// --- the running tools

HANDLE CToolProcessMap::Lookup(UINT tool) const
{
    // Uses find because indexing the map would add an empty entry. The map still owns the returned
    // handle, so the caller must not close it.
    auto found = m_processes.find(tool);
    return found == m_processes.end() ? nullptr : found->second.Get();
}

void CToolProcessMap::Set(UINT tool, HANDLE process)
{
    m_processes[tool].Reset(process);
}

void CToolProcessMap::Remove(UINT tool)
{
    m_processes.erase(tool);
}

// No kept process, or a failed query, counts as not running. An ended process stays in the map
// until Set, Remove or RemoveAll drops it.
BOOL CToolProcessMap::IsRunning(UINT tool) const
{
    HANDLE process = Lookup(tool);
    DWORD code = 0;
    return process && ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
}

// --- the record

void CToolDlg::Load(CRegKeyEx& key, UINT tool)
{
    m_nTool = tool;
    m_bEnabled = ReadSetting(ToolSettings::Enabled, key) != 0;
    m_strDescription = ReadSettingText(ToolSettings::Description, key);
    m_strFileTypes = ReadSettingText(ToolSettings::FileTypes, key);
    m_strCommand = ReadSettingText(ToolSettings::Command, key);
    m_strArguments = ReadSettingText(ToolSettings::Arguments, key);
    m_strInitialFolder = ReadSettingText(ToolSettings::InitialFolder, key);
    m_bPromptArguments = ReadSetting(ToolSettings::PromptArguments, key) != 0;
    m_bCloseWindowOnExit = ReadSetting(ToolSettings::CloseWindowOnExit, key) != 0;
    m_bUseOutputWindow = ReadSetting(ToolSettings::UseOutputWindow, key) != 0;
    m_nOutputPane = ReadSetting(ToolSettings::OutputPane, key);
    m_bSaveFile = ReadSetting(ToolSettings::SaveFile, key) != 0;
    m_bLoadFileAfterRunning = ReadSetting(ToolSettings::LoadFileAfterRunning, key) != 0;
    m_strIconFile = ReadSettingText(ToolSettings::IconFile, key);
    m_nIconIndex = ReadSetting(ToolSettings::IconIndex, key);
    m_dwHotKey = static_cast<DWORD>(ReadSetting(ToolSettings::HotKey, key));
    m_bWarningOnTerminate = ReadSetting(ToolSettings::WarningOnTerminate, key) != 0;
    m_bOneInstanceOnly = ReadSetting(ToolSettings::OneInstanceOnly, key) != 0;
    m_bOutputToNewDocument = ReadSetting(ToolSettings::OutputToNewDocument, key) != 0;
    // A tool that no longer keeps its process lets the kept one go. One that reloads its
    // document afterwards keeps it too: the main frame's poll waits for that process.
    if (!KeepsProcess())
        g_mapToolProcesses.Remove(tool);
}

void CToolDlg::GetAccel(ACCEL& accel, UINT command) const
{
    // The high word holds the modifiers, the low word the key. For example, 0x00080041 gives 8
    // (FCONTROL) with FVIRTKEY, so fVirt is 9 and key is 0x41: Ctrl+A.
    accel.fVirt = static_cast<BYTE>(((m_dwHotKey >> 16) & 0xFF) | FVIRTKEY);
    accel.key = LOWORD(m_dwHotKey);
    accel.cmd = static_cast<WORD>(command);
}

void CToolDlg::SetRunner(Runner runner)
{
    InstalledRunner() = std::move(runner);
}

BOOL CToolDlg::Run()
{
    CQuilvernApp* app = GetQuilvernApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (m_bSaveFile && frame)
    {
        // The tool would read the file as it was: a save that failed (it told the user why)
        // or a cancelled Save As leaves the tool unstarted.
        CQuilvernDoc* doc = frame->GetActiveEditorDoc();
        // Asks IsModified again after the save: a Save that returns FALSE but leaves nothing
        // unsaved does not stop the tool.
        if (doc && doc->IsModified() && !doc->Save() && doc->IsModified())
            return FALSE;
    }
    // The runner comes after the save, so it too finds the file up to date. Its result is returned
    // unchanged.
    if (Runner& runner = InstalledRunner())
        return runner(*this);
    return StartProcess();
}

BOOL CToolDlg::StartProcess()
{
    // The quotes keep a path with spaces together: C:\My Tools\fmt.exe with -a becomes "C:\My
    // Tools\fmt.exe" -a.
    CString commandLine = L"\"" + m_strCommand + L"\" " + m_strArguments;
    // CreateProcessW may write into its command line, so it gets a writable copy; the extra
    // character is the terminating null.
    std::vector<wchar_t> buffer(commandLine.GetString(), commandLine.GetString() + commandLine.GetLength() + 1);
    STARTUPINFOW startup = {sizeof(startup)};
    startup.lpTitle = const_cast<LPWSTR>(m_strDescription.GetString());
    PROCESS_INFORMATION info = {};
    // Without an application name, the program is taken from the quoted first part of the command
    // line. An empty initial folder passes nullptr, which starts the tool in this process's
    // current folder.
    if (!::CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          m_strInitialFolder.IsEmpty() ? nullptr : m_strInitialFolder.GetString(), &startup, &info))
    {
        LocMessageBoxString(SystemErrorText(::GetLastError()), MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    // These owners close both handles on return. Release hands the process handle to the map;
    // closing a handle does not end the tool.
    CObjectHandle thread(info.hThread);
    CObjectHandle process(info.hProcess);
    if (KeepsProcess())
        g_mapToolProcesses.Set(m_nTool, process.Release());
    else
        g_mapToolProcesses.Remove(m_nTool);
    return TRUE;
}
