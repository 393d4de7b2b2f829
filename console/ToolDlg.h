// The external-tool record and the map of running tools.
//
// CToolDlg: one tool's values, loaded from and saved to its registry key "Tools\<n>" (the
// description is the key's default value, "-" marks a separator), its shortcut and icons,
// the expansion of its variables and Run. Everything around the tool (the active document,
// view and project, the input/output panes, questions and the choosers of files, folders and
// icons) comes from CToolHost.
//
// The record is also its own "External Tool Properties" dialog (215, ToolDlgWindow.cpp):
// DoModal shows the values and OK takes them back (file types without blanks and in lower
// case, the hot key from its control). OK is enabled while the description is not empty and
// the command names an existing program; the input/output options only for console
// programs. Whoever edits a tool that must stay as it was on Cancel edits a copy: Change
// Icon takes the fields into the record at once.
//
// A tool's command line is built by one builder (ToolCommandLine.h) for the run, the pane and
// the Example alike: what a variable inserts reaches the program as the text it holds, as one
// argument, on every route (the program itself, cmd.exe for batch files and MS-DOS programs,
// the console that pauses after the program, cmd.exe as the tool's own program). A value a
// route cannot carry refuses the run with a message naming the variable.
//
// g_mapToolProcesses owns every handle in it: replacing or removing an entry closes the
// handle it held, so whoever stores one hands over a handle of its own (an output pane that
// keeps its process handle stores a duplicate). It is keyed by the tools' numbers; when the
// tools page stores a new order it moves the kept processes with their tools. User-interface thread only; nothing throws;
// a failed start is shown to the user by Run.
#pragma once

#include "framework/base/Handle.h"
#include "framework/base/String.h"

#include "controls/Icon.h"
#include "controls/XButton.h"
#include "core/LocDialogs.h"
#include "framework/controls/CommonCtrls.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class CPPToolTip;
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
    // The kept processes follow their tools to new numbers (old number -> new one) after the
    // list was reordered; the process of a tool left out of the table is let go. Gives the
    // numbers that kept a process before.
    std::vector<UINT> Renumber(const std::map<UINT, UINT>& numbers);
    // Every kept process taken out, and put back (writing the list must not let any go).
    std::map<UINT, CObjectHandle> TakeAll() { return std::exchange(m_processes, {}); }
    void PutBack(std::map<UINT, CObjectHandle> processes) { m_processes = std::move(processes); }

private:
    std::map<UINT, CObjectHandle> m_processes;
};

extern CToolProcessMap g_mapToolProcesses;

enum class ToolIconSize
{
    Small, // 16 pixels: menus, bars and the tools page's list
    Large  // 32 pixels: the properties dialog
};

// How a tool's command line is started.
struct SToolLaunch
{
    CString commandLine;
    CString folder;       // empty: the program's current folder
    BOOL bInPane = FALSE; // in an input/output pane, with its output captured
    BOOL bPauses = FALSE; // in a console window of its own that waits for a key afterwards
};

// What a tool's command line is made for: a run, or the Example, which shows the line the
// program itself gets (without the console that waits for a key afterwards).
enum class ToolLineUse
{
    Run,
    Example
};

class CToolDlg : public CLocDialog
{
    DECLARE_DYNAMIC(CToolDlg)
    DECLARE_MESSAGE_MAP()
public:
    // A new record: the defaults of a new tool (it does not reload the document).
    CToolDlg();
    // Copies the values (not the dialog's window).
    CToolDlg(const CToolDlg& other);
    CToolDlg& operator=(const CToolDlg& other);
    ~CToolDlg() override;

    // Reads every value of the tool's key; a kept process is let go unless the tool keeps
    // one ("OneInstanceOnly" or "LoadFileAfterRunning").
    void Load(CRegKeyEx& key, UINT tool);
    // Writes every value into the key in the table's order; FALSE when one was refused.
    // The kept process is let go as by Load.
    [[nodiscard]] BOOL Save(CRegKeyEx& key);

    // Asks for the parameters when the tool wants that, sets the tool variables in the
    // program's environment and gives the command line and working folder as the tool would
    // run them now. FALSE when the prompt was cancelled or a value cannot be carried (the
    // user was told which).
    BOOL ExpandVariables(CString& commandLine, CString& folder);
    // The Example's text: the line the program gets and its working folder, the tool
    // variables used that have no value now, and the console that waits after the program.
    // FALSE as ExpandVariables.
    BOOL MakeExample(CString& text);
    // Runs the tool, after saving the active document when the tool asks for that; FALSE
    // when nothing was started, also when that save failed or its Save As was cancelled.
    BOOL Run();

    // The tool's shortcut for the command: its "HotKey" modifiers with FVIRTKEY and its key.
    void GetAccel(ACCEL& accel, UINT command) const;
    // "Ctrl+", "Alt+", "Shift+" and the key's name; empty without a key.
    CString GetHotKeyText() const;
    // The tool's icon of the size, owned by the record: from IconFile when it gives one,
    // else the shell's icon of the command.
    HICON GetToolIcon(ToolIconSize size);
    // The tool keeps its process while it runs.
    BOOL KeepsProcess() const { return m_bOneInstanceOnly || m_bLoadFileAfterRunning; }
    BOOL IsSeparator() const { return m_strDescription == L"-"; }

    // The program the command names, found as the system finds it (FindProgramFile): 2 console
    // and MS-DOS programs and batch files, 1 Windows programs, 0 anything else or nothing.
    static int GetProgramType(LPCWSTR command);
    // The file the command runs (its variables expanded, found as the system finds it); the
    // command itself when there is none.
    static CString ProgramFileOrCommand(const CString& command);

    using Runner = std::function<BOOL(CToolDlg&)>;
    // Replaces Run's own start (nullptr restores it); the save before it still happens.
    static void SetRunner(Runner runner);

    // --- the properties dialog
    BOOL OnInitDialog() override;
    // Enables OK and the input/output options from the texts typed now; the focus stays.
    void UpdateControls();
    // A command of the variables menu (183): its text replaces the selection of its edit
    // (Browse For Folder replaces the working folder).
    void OnVariableCommand(UINT nID);
    // The two hot-key forms: "HotKey" and the hot-key control's HKM_SETHOTKEY word.
    static WORD HotKeyToControl(DWORD hotKey);
    static DWORD HotKeyFromControl(WORD controlKey);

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
    BOOL m_bLoadFileAfterRunning = FALSE; // a missing value loads as 1
    CString m_strIconFile;
    int m_nIconIndex = 0;
    DWORD m_dwHotKey = 0;
    BOOL m_bWarningOnTerminate = FALSE;
    BOOL m_bOneInstanceOnly = FALSE;
    BOOL m_bOutputToNewDocument = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;

private:
    void OnDestroy() override;
    void OnCommandChanged();
    void OnBrowse();
    void OnArgumentsMenu();
    void OnFolderMenu();
    void OnChangeIcon();
    void OnExample();
    void ShowVariablesMenu(int nPopup, int nButton);
    void ShowIcon(const CString& command);
    void MakeToolTips();

    // The launch of this run (the parameters already asked for); FALSE when a value was
    // refused (told).
    BOOL MakeLaunch(const CString& parameters, ToolLineUse use, SToolLaunch& launch);
    BOOL AskParameters(CString& parameters);
    // The parameters asked (when the tool asks) and the launch made of them; FALSE when the
    // user cancelled or a value was refused.
    BOOL PrepareLaunch(ToolLineUse use, SToolLaunch& launch);
    BOOL RunInPane(const SToolLaunch& launch);
    BOOL RunProcess(const SToolLaunch& launch);
    void KeepProcess(HANDLE process);
    void LetGoOfProcess();
    void CopyValues(const CToolDlg& other);

    CIcon m_icons[2];

    // The dialog's controls and pictures (none while it is not shown).
    CXButton m_changeIconButton;
    CXButton m_exampleButton;
    CXButton m_browseButton;
    CXButton m_argumentsButton;
    CXButton m_folderButton;
    CXButton m_okButton;
    CXButton m_cancelButton;
    CHotKeyCtrl m_hotKey;
    CIcon m_shownIcon;
    std::unique_ptr<CPPToolTip> m_pToolTip;
};
