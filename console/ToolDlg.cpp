/*
 * Keeps the settings of one user-defined external tool, turns them into a command line and working
 * folder, and starts the tool either in an output pane or as a process of its own. A run saves the
 * document if asked, gives way to an installed runner, asks for parameters, then puts the active
 * document, view and project into the process environment, from which the references in the folder
 * and the line are looked up. Those steps depend on their order, because each lookup sees what was
 * set before it. The preview takes the same path but starts nothing. Handles of started tools that
 * must be watched go into one global map, keyed by tool number and shared by copies of a record.
 */
#include "console/ToolDlg.h"

#include "console/OutputView.h"
#include "console/Redirect.h"
#include "console/ToolCommandLine.h"
#include "console/ToolHost.h"
#include "console/ToolSettings.h"
#include "core/Env.h"
#include "core/FileUtil.h"
#include "core/LocString.h"
#include "core/PathString.h"
#include "core/RegKeyEx.h"
#include "core/SystemErrorText.h"
#include "htmltext/PPToolTip.h"
#include "res/ConsoleRes.h"

#include <shellapi.h>

#include <utility>
#include <vector>

// Each entry owns the process handle of the tool with that number. Copies of a CToolDlg carry the
// same number, so they all work on the same entry.
CToolProcessMap g_mapToolProcesses;

namespace
{
// The runner is a static inside a function, built at the first call, so SetRunner works even when
// it is called while other globals are still being constructed.
CToolDlg::Runner& InstalledRunner()
{
    static CToolDlg::Runner runner;
    return runner;
}

// Takes off one backslash at most: "C:\src\" becomes "C:\src". A drive's root "C:\" becomes "C:",
// which no longer means the root, so a caller that needs a usable folder has to check for it
// first, as MakeLaunch does.
CString WithoutTrailingBackslash(CString path)
{
    if (path.GetLength() > 0 && path[path.GetLength() - 1] == L'\\')
        path.Truncate(path.GetLength() - 1);
    return path;
}

CString ShortForm(const CString& path)
{
    return path.IsEmpty() ? CString() : GetShortPath(path);
}

CString Decimal(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// An MS-DOS program: only cmd.exe runs it with its arguments as typed.
BOOL IsDosProgram(LPCWSTR command)
{
    // With SHGFI_EXETYPE the answer is no success flag but two words: the executable's signature
    // in the low one, a Windows version in the high one. A file that is no executable gives 0 and
    // fails the first comparison.
    const DWORD_PTR info = ::SHGetFileInfoW(command, 0, nullptr, 0, SHGFI_EXETYPE);
    return LOWORD(info) == 0x5A4D && HIWORD(info) == 0;
}

// cmd.exe's own default for delayed expansion (its switches /v:on and /v:off win): the
// user's setting overrides the machine's.
BOOL CommandShellDelaysExpansion()
{
    BOOL bOn = FALSE;
    // The order carries the precedence: the user's key is read last and overwrites the machine's
    // answer, while a missing value leaves it alone. Machine 1 and user 0 give FALSE; machine 1
    // and no user value give TRUE.
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
    {
        DWORD value = 0;
        // Set anew in each round, because RegGetValueW overwrites the size it is given.
        DWORD size = sizeof(value);
        if (::RegGetValueW(root, L"Software\\Microsoft\\Command Processor", L"DelayedExpansion", RRF_RT_REG_DWORD,
                           nullptr, &value, &size) == ERROR_SUCCESS)
            bOn = value == 1;
    }
    return bOn;
}

// Why a value was refused, for the message that names it.
UINT RefusalText(ToolValueRefusal refusal)
{
    switch (refusal)
    {
    case ToolValueRefusal::LineBreak: return IDS_TOOL_REFUSED_LINE_BREAK;
    case ToolValueRefusal::Percent: return IDS_TOOL_REFUSED_PERCENT;
    case ToolValueRefusal::DelayedExpansion: return IDS_TOOL_REFUSED_DELAYED;
    case ToolValueRefusal::QuoteInProgram: return IDS_TOOL_REFUSED_QUOTE;
    case ToolValueRefusal::AmongSwitches: return IDS_TOOL_REFUSED_SWITCHES;
    // Quoting shares the general text after the switch with None, which a refused line does not
    // carry. A new refusal without a case of its own would get that text too.
    case ToolValueRefusal::Quoting:
    case ToolValueRefusal::None: break;
    }
    return IDS_TOOL_REFUSED_QUOTING;
}

// The tool variables of the active document, view and project, in the order they are set.
std::vector<std::pair<CString, CString>> GatherVariables()
{
    // Asks the host afresh at each call. A variable with nothing to tell is still listed, with an
    // empty value, so that MakeLaunch goes over its name again instead of passing by what an
    // earlier document left in the environment.
    CToolHost& host = CToolHost::Current();
    std::vector<std::pair<CString, CString>> variables;
    auto add = [&variables](LPCWSTR name, const CString& value) { variables.emplace_back(name, value); };

    CString path;
    if (!host.GetActiveDocument(path))
        path.Empty();
    const CString shortPath = ShortForm(path);
    const CString folder = path.IsEmpty() ? CString() : WithoutTrailingBackslash(GetPathFolder(path));
    add(L"FILEPATH", path);
    add(L"SFILEPATH", shortPath);
    add(L"FILEDIR", folder);
    add(L"SFILEDIR", ShortForm(folder));
    add(L"FILENAME", path.IsEmpty() ? CString() : GetPathFileTitle(path));
    // Taken from the short path as a whole, since a bare file name could not be shortened without
    // the folder it lies in.
    add(L"SFILENAME", shortPath.IsEmpty() ? CString() : GetPathFileTitle(shortPath));
    add(L"FILEEXT", path.IsEmpty() ? CString() : GetPathExtension(path));

    wchar_t current[MAX_PATH * 4] = {};
    const DWORD got = ::GetCurrentDirectoryW(static_cast<DWORD>(std::size(current)), current);
    // GetCurrentDirectoryW returns 0 on failure and the size it needs when the buffer is too
    // small. With room for 1040 characters, an answer of 1200 means nothing usable was copied, so
    // CURDIR is left empty.
    const CString curDir = got && got < std::size(current) ? WithoutTrailingBackslash(current) : CString();
    add(L"CURDIR", curDir);
    add(L"SCURDIR", ShortForm(curDir));

    int line = 0;
    int column = 0;
    CString selection;
    const BOOL hasView = host.GetActiveTextView(line, column, selection);
    // The view's first line and column are 0 and are shown as 1. Without a view the text is empty,
    // not "1", so that it cannot pass for a real position.
    add(L"LINE", hasView ? Decimal(line + 1) : CString());
    add(L"COLUMN", hasView ? Decimal(column + 1) : CString());
    add(L"SELTEXT", hasView ? selection : CString());

    SToolProject project;
    // A failed call may have filled in part of the project; starting over leaves every PROJECT_
    // value empty.
    if (!host.GetActiveProject(project))
        project = SToolProject();
    const CString projectFolder =
        project.filePath.IsEmpty() ? CString() : WithoutTrailingBackslash(GetPathFolder(project.filePath));
    add(L"PROJECT_FILEPATH", project.filePath);
    add(L"PROJECT_SFILEPATH", ShortForm(project.filePath));
    add(L"PROJECT_FOLDERPATH", projectFolder);
    add(L"PROJECT_SFOLDERPATH", ShortForm(projectFolder));
    add(L"PROJECT_NAME", project.name);
    add(L"PROJECT_DESCRIPTION", project.description);
    add(L"PROJECT_ORG", project.organization);
    add(L"PROJECT_AUTHOR", project.author);
    return variables;
}

// The relative path from the working folder to the document's folder; the folder itself
// when there is none (another drive, no working folder).
CString RelativeFolder(const CString& workingFolder, const CString& fileFolder)
{
    // Tested first: without a document folder the result is empty, whatever the working folder is.
    if (fileFolder.IsEmpty())
        return CString();
    if (workingFolder.IsEmpty())
        return fileFolder;
    const CString relative = CPathString(workingFolder, 0).RelativePathTo(fileFolder, TRUE).GetString();
    return relative.IsEmpty() ? fileFolder : relative;
}
} // namespace

// --- the running tools

HANDLE CToolProcessMap::Lookup(UINT tool) const
{
    // The handle stays the map's own. The caller must not close it, nor use it after Set, Remove
    // or Renumber has touched the entry.
    auto found = m_processes.find(tool);
    return found == m_processes.end() ? nullptr : found->second.Get();
}

// Takes ownership of the handle. An entry is made if the tool has none; otherwise the new process
// takes the place of the earlier one.
void CToolProcessMap::Set(UINT tool, HANDLE process)
{
    m_processes[tool].Reset(process);
}

// Lets go of the handle without ending the process. A tool without an entry is no error.
void CToolProcessMap::Remove(UINT tool)
{
    m_processes.erase(tool);
}

// FALSE for a tool without an entry. A process that has ended keeps its entry here until Remove,
// Set or Renumber deals with it.
BOOL CToolProcessMap::IsRunning(UINT tool) const
{
    HANDLE process = Lookup(tool);
    DWORD code = 0;
    return process && ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
}

// Moves the handles from old tool numbers to new ones and returns all the old numbers that had an
// entry, including those dropped for lack of a new number. The result is built in a second map so
// that numbers can be exchanged: with 1 to 2 and 2 to 1, moving in place would overwrite the
// handle of tool 2 before it was moved.
std::vector<UINT> CToolProcessMap::Renumber(const std::map<UINT, UINT>& numbers)
{
    std::vector<UINT> before;
    std::map<UINT, CObjectHandle> moved;
    for (auto& [tool, process] : m_processes)
    {
        before.push_back(tool);
        if (auto found = numbers.find(tool); found != numbers.end())
            moved[found->second] = std::move(process);
    }
    m_processes = std::move(moved); // the ones left behind are closed here
    return before;
}

// --- the record

CToolDlg::CToolDlg() : CLocDialog(IDD_TOOL_PROPERTIES)
{
}

// The base is built anew from the template instead of being copied, so a copy has the settings but
// no window of the other. Icons are not copied either; GetToolIcon loads them when first asked.
CToolDlg::CToolDlg(const CToolDlg& other) : CLocDialog(IDD_TOOL_PROPERTIES)
{
    CopyValues(other);
}

CToolDlg::~CToolDlg() = default;

CToolDlg& CToolDlg::operator=(const CToolDlg& other)
{
    if (this != &other)
    {
        CopyValues(other);
        // The cached icons belong to the old icon file and command. Once destroyed they are loaded
        // again from the new settings.
        m_icons[0].Destroy();
        m_icons[1].Destroy();
    }
    return *this;
}

// The one list of what makes up a record, used by both the copy constructor and the assignment. A
// new setting must be added here as well as in Load and Save, or copies lose it.
void CToolDlg::CopyValues(const CToolDlg& other)
{
    m_nTool = other.m_nTool;
    m_bEnabled = other.m_bEnabled;
    m_strDescription = other.m_strDescription;
    m_strFileTypes = other.m_strFileTypes;
    m_strCommand = other.m_strCommand;
    m_strArguments = other.m_strArguments;
    m_strInitialFolder = other.m_strInitialFolder;
    m_bPromptArguments = other.m_bPromptArguments;
    m_bCloseWindowOnExit = other.m_bCloseWindowOnExit;
    m_bUseOutputWindow = other.m_bUseOutputWindow;
    m_nOutputPane = other.m_nOutputPane;
    m_bSaveFile = other.m_bSaveFile;
    m_bLoadFileAfterRunning = other.m_bLoadFileAfterRunning;
    m_strIconFile = other.m_strIconFile;
    m_nIconIndex = other.m_nIconIndex;
    m_dwHotKey = other.m_dwHotKey;
    m_bWarningOnTerminate = other.m_bWarningOnTerminate;
    m_bOneInstanceOnly = other.m_bOneInstanceOnly;
    m_bOutputToNewDocument = other.m_bOutputToNewDocument;
}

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
    // A record can be loaded over an earlier one, whose icons would otherwise stay in use.
    m_icons[0].Destroy();
    m_icons[1].Destroy();
    LetGoOfProcess();
}

BOOL CToolDlg::Save(CRegKeyEx& key)
{
    // A failed write does not stop the others: as many settings as possible are stored, and one
    // failure anywhere makes the result FALSE.
    LONG failed = ERROR_SUCCESS;
    auto number = [&](const SSetting& setting, int value) {
        const LONG result = WriteSetting(setting, value, key);
        if (result != ERROR_SUCCESS)
            failed = result;
    };
    auto text = [&](const SSetting& setting, const CString& value) {
        const LONG result = WriteSettingText(setting, value, key);
        if (result != ERROR_SUCCESS)
            failed = result;
    };
    number(ToolSettings::Enabled, m_bEnabled ? 1 : 0);
    text(ToolSettings::Description, m_strDescription);
    text(ToolSettings::FileTypes, m_strFileTypes);
    text(ToolSettings::Command, m_strCommand);
    text(ToolSettings::Arguments, m_strArguments);
    text(ToolSettings::InitialFolder, m_strInitialFolder);
    number(ToolSettings::PromptArguments, m_bPromptArguments ? 1 : 0);
    number(ToolSettings::CloseWindowOnExit, m_bCloseWindowOnExit ? 1 : 0);
    number(ToolSettings::UseOutputWindow, m_bUseOutputWindow ? 1 : 0);
    number(ToolSettings::OutputPane, m_nOutputPane);
    number(ToolSettings::SaveFile, m_bSaveFile ? 1 : 0);
    number(ToolSettings::LoadFileAfterRunning, m_bLoadFileAfterRunning ? 1 : 0);
    text(ToolSettings::IconFile, m_strIconFile);
    number(ToolSettings::IconIndex, m_nIconIndex);
    // The hot key's bits go through a signed number and come back unchanged by the opposite cast
    // in Load.
    number(ToolSettings::HotKey, static_cast<int>(m_dwHotKey));
    number(ToolSettings::WarningOnTerminate, m_bWarningOnTerminate ? 1 : 0);
    number(ToolSettings::OneInstanceOnly, m_bOneInstanceOnly ? 1 : 0);
    number(ToolSettings::OutputToNewDocument, m_bOutputToNewDocument ? 1 : 0);
    LetGoOfProcess();
    return failed == ERROR_SUCCESS;
}

void CToolDlg::LetGoOfProcess()
{
    // A tool that no longer keeps its process lets the kept one go. One that reloads its
    // document afterwards keeps it too: the main frame's poll waits for that process.
    if (!KeepsProcess())
        g_mapToolProcesses.Remove(m_nTool);
}

// The hot key holds the virtual key in its low word and the ACCEL modifier flags in bits 16 to 23.
// For 0x00080074 the key is 0x74 (F5) and the flags are FCONTROL (0x08), to which FVIRTKEY (0x01)
// is added, giving 0x09. Without FVIRTKEY the key would be taken for a character code.
void CToolDlg::GetAccel(ACCEL& accel, UINT command) const
{
    accel.fVirt = static_cast<BYTE>(((m_dwHotKey >> 16) & 0xFF) | FVIRTKEY);
    accel.key = LOWORD(m_dwHotKey);
    accel.cmd = static_cast<WORD>(command);
}

CString CToolDlg::GetHotKeyText() const
{
    const UINT key = LOWORD(m_dwHotKey);
    // Modifiers without a key are no hot key and give no text.
    if (key == 0)
        return CString();
    const BYTE modifiers = static_cast<BYTE>((m_dwHotKey >> 16) & 0xFF);
    CString text;
    if (modifiers & FCONTROL)
        text += L"Ctrl+";
    if (modifiers & FALT)
        text += L"Alt+";
    if (modifiers & FSHIFT)
        text += L"Shift+";
    wchar_t name[64] = {};
    // GetKeyNameTextW expects the scan code in bits 16 to 23, as in a keyboard message, hence the
    // shift. The name comes from the keyboard layout: 0x00080074 reads "Ctrl+F5" on an English
    // one.
    const LONG scan = static_cast<LONG>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    if (::GetKeyNameTextW(scan, name, static_cast<int>(std::size(name))) > 0)
        text += name;
    return text;
}

// Loads the icon at the first request and caches it by size. The record owns the handle: callers
// must not destroy it, and must ask again after Load or an assignment. If neither source yields an
// icon the result is null, and the next call tries again.
HICON CToolDlg::GetToolIcon(ToolIconSize size)
{
    const BOOL bSmall = size == ToolIconSize::Small;
    CIcon& icon = m_icons[bSmall ? 0 : 1];
    if (!icon.GetHandle())
    {
        if (!m_strIconFile.IsEmpty())
            icon.LoadFromFile(m_strIconFile, m_nIconIndex, bSmall);
        // Reached without an icon file of the user's own, and also when that file could not be
        // loaded.
        if (!icon.GetHandle())
            icon.LoadShellIcon(ProgramFileOrCommand(m_strCommand), bSmall, FILE_ATTRIBUTE_NORMAL);
    }
    return icon.GetHandle();
}

// Finds the program's file after expanding references from the environment. When nothing is found
// the command comes back as typed, with its references unexpanded, so the result need not be an
// existing path.
CString CToolDlg::ProgramFileOrCommand(const CString& command)
{
    const CString found = FindProgramFile(ExpandToolText(command, LookUpEnvironmentVariable));
    return found.IsEmpty() ? command : found;
}

// 0 means that no program file was found, 2 a console program; other values are passed on from
// GetExeType. MakeLaunch uses the 2 to choose between pane, pause and plain start.
int CToolDlg::GetProgramType(LPCWSTR command)
{
    const CString program = FindProgramFile(command);
    if (program.IsEmpty())
        return 0;
    // The system calls a batch file no program at all (Wine) or a Windows one (Windows);
    // either way it is a console program that only cmd.exe runs.
    return IsBatchFile(program) ? 2 : GetExeType(program);
}

// The runner takes over the whole start in Run, after the document was saved. An empty one gives
// the start back to Run.
void CToolDlg::SetRunner(Runner runner)
{
    InstalledRunner() = std::move(runner);
}

// --- expanding and running

BOOL CToolDlg::AskParameters(CString& parameters)
{
    // The prompt works on a copy, so what the user types for one run does not change the stored
    // arguments.
    parameters = m_strArguments;
    return !m_bPromptArguments || CToolHost::Current().PromptParameters(parameters);
}

// The question comes first: after a cancel MakeLaunch is not reached, and neither the environment
// nor the launch is changed.
BOOL CToolDlg::PrepareLaunch(ToolLineUse use, SToolLaunch& launch)
{
    CString parameters;
    return AskParameters(parameters) && MakeLaunch(parameters, use, launch);
}

// May ask for parameters and show a refusal, like a real run, but starts nothing. On FALSE both
// outputs keep what they held.
BOOL CToolDlg::ExpandVariables(CString& commandLine, CString& folder)
{
    SToolLaunch launch;
    if (!PrepareLaunch(ToolLineUse::Run, launch))
        return FALSE;
    commandLine = launch.commandLine;
    folder = launch.folder;
    return TRUE;
}

BOOL CToolDlg::MakeExample(CString& text)
{
    // Does the two steps of PrepareLaunch itself, because the parameters the user gave are
    // searched again below for references without a value.
    CString parameters;
    SToolLaunch launch;
    if (!AskParameters(parameters) || !MakeLaunch(parameters, ToolLineUse::Example, launch))
        return FALSE;
    CLocString example;
    example.Format(IDS_TOOL_EXAMPLE, launch.commandLine.GetString(), launch.folder.GetString());
    text = example;
    // A reference to a variable without a value stays as written: the user is told why.
    std::vector<CString> names = {L"FILERELDIR", L"SFILERELDIR"};
    // Inserting before the last two names keeps the order of GatherVariables and leaves the
    // relative folders at the end. Those two are named by hand because MakeLaunch sets them, not
    // GatherVariables.
    for (const auto& [name, value] : GatherVariables())
        names.insert(names.end() - 2, name);
    CString unset;
    for (const CString& name : names)
    {
        CString value;
        // Relies on MakeLaunch having filled the environment above. Just the tool variables are
        // checked; an unset variable of the user's own is not reported.
        if (LookUpEnvironmentVariable(name, value))
            continue;
        const CString reference = L"%" + name + L"%";
        // The fields are copied, so that upper-casing them to find %filepath% as well does not
        // alter the settings. The break lists a variable once, even if several fields refer to it.
        for (CString field : {m_strCommand, parameters, m_strInitialFolder})
            if (field.MakeUpper().Find(reference) >= 0)
            {
                unset += (unset.IsEmpty() ? L"" : L", ") + reference;
                break;
            }
    }
    if (!unset.IsEmpty())
    {
        CLocString note;
        note.Format(IDS_TOOL_EXAMPLE_UNSET, unset.GetString());
        text += note;
    }
    // The example's line was built without the pause, so the text has to mention it.
    if (launch.bPauses)
        text += LoadStringById(IDS_TOOL_EXAMPLE_PAUSE);
    return TRUE;
}

// Builds everything a start needs: environment first, then the folder, the folders relative to it,
// and last the line. On FALSE the user has already seen the reason, and the launch is filled in
// part and must not be used.
BOOL CToolDlg::MakeLaunch(const CString& parameters, ToolLineUse use, SToolLaunch& launch)
{
    // The variables stay in the program's environment: later child processes see them too.
    CEnv env;
    // Has to come before any expansion, since the folder and the line both find their values in
    // the environment.
    for (const auto& [name, value] : GatherVariables())
        (void)env.SetVariable(name, value); // a variable the system refuses stays unexpanded

    // Quotes go first, so that the backslash they enclosed goes too ("C:\src\" is C:\src);
    // a drive's root keeps its backslash.
    CString folder = ExpandToolText(m_strInitialFolder, LookUpEnvironmentVariable);
    folder.Remove(L'"');
    folder.Trim();
    // Three characters are just enough for a root such as "C:\", which is left alone; the seven of
    // "C:\src\" lose the last one.
    if (folder.GetLength() > 3)
        folder = WithoutTrailingBackslash(folder);
    // An empty folder is kept empty: the start then passes no folder, and the tool inherits the
    // current directory.
    if (!folder.IsEmpty())
        folder = CPathString(folder, PathCleanupTrim | PathCleanupCanonicalize).GetString();
    launch.folder = folder;

    // The relative folders can be worked out only now that the working folder is known, and must
    // be set before the line is built.
    CString fileDir;
    CString shortFileDir;
    (void)LookUpEnvironmentVariable(L"FILEDIR", fileDir);
    (void)LookUpEnvironmentVariable(L"SFILEDIR", shortFileDir);
    (void)env.SetVariable(L"FILERELDIR", RelativeFolder(folder, fileDir));
    (void)env.SetVariable(L"SFILERELDIR", RelativeFolder(ShortForm(folder), shortFileDir.IsEmpty() ? fileDir : shortFileDir));

    // The route decides how values are written: only cmd.exe runs batch files and MS-DOS
    // programs, a console program outside a pane pauses in cmd.exe after it ends, and a tool
    // that is cmd.exe itself reads its command after /c or /k as cmd.exe does.
    // A program named without a folder is judged by the file the system will find for it.
    SToolLineSpec spec;
    // The line gets the command as typed, references included, for BuildToolCommandLine to expand
    // and quote. The file found for it below serves to choose the route.
    spec.program = m_strCommand;
    spec.parameters = parameters;
    const CString program = ProgramFileOrCommand(m_strCommand);
    const int type = GetProgramType(program);
    // Pane and pause are for console programs and exclude each other. A console tool without the
    // output window pauses unless its window is to close on exit; a Windows program does neither.
    launch.bInPane = type == 2 && m_bUseOutputWindow;
    launch.bPauses = type == 2 && !m_bUseOutputWindow && !m_bCloseWindowOnExit;
    // The example shows the line the program itself gets: the console that waits for a key
    // afterwards is the run's own addition.
    spec.bPause = launch.bPauses && use == ToolLineUse::Run;
    // The order matters: a batch file or cmd.exe keeps its own route even when it pauses. Any
    // other program goes through our cmd.exe if it must pause or is an MS-DOS one, since a direct
    // line cannot wait for a key. What remains is Direct, as for a Windows program.
    if (IsBatchFile(program))
        spec.route = ToolLineRoute::ShellBatch;
    else if (IsCommandShell(program))
    {
        spec.route = ToolLineRoute::UsersShell;
        spec.bDelayedExpansion = CommandShellDelaysExpansion();
    }
    else if (spec.bPause || (type == 2 && IsDosProgram(program)))
        spec.route = ToolLineRoute::Shell;
    spec.shell = CRedirect::FindCommandShell();

    SToolLine line;
    if (!BuildToolCommandLine(spec, LookUpEnvironmentVariable, line))
    {
        CLocString message;
        message.Format(IDS_TOOL_VALUE_REFUSED, line.badVariable.GetString(),
                       LoadStringById(RefusalText(line.refusal)).GetString());
        CToolHost::Current().ShowMessage(message, MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    launch.commandLine = line.commandLine;
    return TRUE;
}

BOOL CToolDlg::Run()
{
    CToolHost& host = CToolHost::Current();
    // The tool would read the file as it was: a save that failed (it told the user why) or
    // a cancelled Save As leaves the tool unstarted.
    if (m_bSaveFile && !host.SaveActiveDocument())
        return FALSE;
    // Asked before the parameters are prompted for, so a runner that wants them has to get them
    // itself, through ExpandVariables for instance.
    if (Runner& runner = InstalledRunner())
        return runner(*this);
    SToolLaunch launch;
    if (!PrepareLaunch(ToolLineUse::Run, launch))
        return FALSE;
    // TRUE means the tool was started, not that it has finished or succeeded.
    return launch.bInPane ? RunInPane(launch) : RunProcess(launch);
}

BOOL CToolDlg::RunInPane(const SToolLaunch& launch)
{
    CToolHost& host = CToolHost::Current();
    // Setting 1 is pane 0 and setting 2 is pane 1. Any other value takes the first visible pane,
    // or pane 0 if neither is visible: with setting 0 and just the second pane open, the output
    // goes to pane 1.
    int index = m_nOutputPane == 2 ? 1 : 0;
    if (m_nOutputPane != 1 && m_nOutputPane != 2)
        index = host.IsOutputPaneVisible(0) ? 0 : (host.IsOutputPaneVisible(1) ? 1 : 0);
    if (!host.ShowOutputPane(index))
        return FALSE;
    COutputView* pane = host.GetOutputPane(index);
    if (!pane || !pane->GetSafeHwnd())
        return FALSE;
    // Answering anything but Yes leaves the running process, the pane's settings and the process
    // map as they were.
    if (pane->IsProcessRunning())
    {
        CLocString question;
        question.Format(IDS_TOOL_PANE_BUSY, index + 1);
        if (host.ShowMessage(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return FALSE;
    }
    // The last child's end is handled with the settings it ran with (closing the pane, the
    // end line, its captured document) before this tool's are set.
    pane->StopProcess();
    pane->FlushOutput();
    pane->SetClosePaneOnEnd(m_bCloseWindowOnExit);
    pane->SetEndLine(m_bWarningOnTerminate);
    if (m_bOutputToNewDocument)
        (void)pane->CaptureOutputToNewDocument(); // without a file the output stays in the pane
    const BOOL started =
        pane->StartProcess(launch.commandLine, launch.folder.IsEmpty() ? nullptr : launch.folder.GetString(), FALSE);
    // The map gets a duplicate because the pane goes on using its own handle. After a failed
    // start, or for a tool that is not watched, the entry is removed so that it does not speak for
    // an earlier run.
    if (started && KeepsProcess())
        KeepProcess(pane->DuplicateProcessHandle());
    else
        g_mapToolProcesses.Remove(m_nTool);
    return started;
}

BOOL CToolDlg::RunProcess(const SToolLaunch& launch)
{
    // CreateProcessW may write into the command line, so it gets a writable copy; the extra
    // character is the terminating null.
    std::vector<wchar_t> buffer(launch.commandLine.GetString(),
                                launch.commandLine.GetString() + launch.commandLine.GetLength() + 1);
    STARTUPINFOW startup = {sizeof(startup)};
    // Becomes the title of the tool's console window, if it opens one. The text is not written to,
    // and the member outlives the call.
    startup.lpTitle = const_cast<LPWSTR>(m_strDescription.GetString());
    PROCESS_INFORMATION info = {};
    // Without a separate program name the system takes the program from the start of the line, so
    // its path must already be quoted there where it needs it.
    if (!::CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          launch.folder.IsEmpty() ? nullptr : launch.folder.GetString(), &startup, &info))
    {
        CToolHost::Current().ShowMessage(SystemErrorText(::GetLastError()), MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    // Both handles are closed on return, which does not end the tool. For a watched tool, Release
    // hands the process handle over to the map instead.
    CObjectHandle thread(info.hThread);
    CObjectHandle process(info.hProcess);
    if (KeepsProcess())
        KeepProcess(process.Release());
    else
        g_mapToolProcesses.Remove(m_nTool);
    return TRUE;
}

// Takes ownership of the handle. Null, as from a failed duplication, clears the entry, so an
// earlier run's process is not mistaken for this one.
void CToolDlg::KeepProcess(HANDLE process)
{
    if (process)
        g_mapToolProcesses.Set(m_nTool, process);
    else
        g_mapToolProcesses.Remove(m_nTool);
}
