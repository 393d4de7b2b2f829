// The external tool properties dialog: when OK is allowed, the options only console
// programs have, the values it takes back (file types, hot key), the variables menu, the
// choosers, and the Example of the command line. The host answers every chooser and prompt.
#include "TestSupport.h"
#include "ToolTestSupport.h"

#include "console/ToolDlg.h"
#include "console/ToolHost.h"
#include "core/LocMenu.h"
#include "core/LocString.h"
#include "framework/WindowTestSupport.h"
#include "res/ConsoleRes.h"

#include <gtest/gtest.h>

#include <functional>

using qvtest::After;
using tooltest::CAnsweringHost;

namespace
{
class ToolDlgTest : public testing::Test
{
protected:
    void SetUp() override { CToolHost::Install(&host); }
    void TearDown() override { CToolHost::Install(nullptr); }

    // Shows the dialog; step runs once it is up and ends it.
    INT_PTR Show(CToolDlg& dialog, std::function<void(HWND)> step)
    {
        After(30, [&dialog, step] { step(dialog.m_hWnd); });
        return dialog.DoModal();
    }
    static bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }
    static CString Text(HWND dialog, int id)
    {
        wchar_t text[512] = {};
        ::GetDlgItemTextW(dialog, id, text, static_cast<int>(std::size(text)));
        return text;
    }
    static void Click(HWND dialog, int id)
    {
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
    }
    static CString SystemProgram(const wchar_t* name)
    {
        wchar_t folder[MAX_PATH] = {};
        ::GetSystemDirectoryW(folder, MAX_PATH);
        return CString(folder) + L"\\" + name;
    }

    qvtest::AnsweringApp app;
    CAnsweringHost host;
    qvtest::ScratchDir dir;
};
} // namespace

// OK needs a description and an existing program, found as the system finds a program
// named without a folder; Use Input/Output View is for console programs and batch files
// only, and its four options for them with it ticked. The line under the options says what
// keeps them disabled, or which file a bare name runs.
TEST_F(ToolDlgTest, OkAndThePaneOptionsFollowTheDescriptionAndTheProgram)
{
    const CString document = dir / L"notes.txt";
    const CString batch = dir / L"run.bat";
    ASSERT_TRUE(qvtest::WriteBytes(document, "text"));
    ASSERT_TRUE(qvtest::WriteBytes(batch, "@echo %*\r\n"));
    const CString console = tooltest::ArgEchoPath().c_str();
    const CString windows = SystemProgram(L"notepad.exe");
    const CString shell = SystemProgram(L"cmd.exe");
    auto hint = [](UINT id, const CString& value) {
        CString text;
        text.Format(LoadStringById(id), value.GetString());
        return text;
    };
    struct SCase
    {
        const wchar_t* description;
        CString command;
        bool ok;
        bool useOutput;
        CString hint;
    };
    const SCase cases[] = {
        {L"", console, false, true, LoadStringById(IDS_TOOL_HINT_DESCRIPTION)},
        {L"Notes", document, false, false, hint(IDS_TOOL_HINT_NOT_PROGRAM, document)},
        {L"Echo", console, true, true, CString()},
        {L"Batch", batch, true, true, CString()},
        {L"Editor", windows, true, false, hint(IDS_TOOL_HINT_WINDOWS_PROGRAM, windows)},
        {L"Gone", dir / L"missing.exe", false, false, hint(IDS_TOOL_HINT_NOT_FOUND, dir / L"missing.exe")},
        {L"Shell", L"cmd.exe", true, true, hint(IDS_TOOL_HINT_FOUND, shell)},
        {L"Shell", L"cmd", true, true, hint(IDS_TOOL_HINT_FOUND, shell)},
        {L"Shell", L"%SystemRoot%\\system32\\cmd.exe", true, true, CString()},
        {L"Gone", L"no-such-tool.exe", false, false, hint(IDS_TOOL_HINT_NOT_FOUND, L"no-such-tool.exe")},
        {L"Nothing", L"", false, false, LoadStringById(IDS_TOOL_HINT_COMMAND)},
    };
    CToolDlg dialog;
    dialog.m_bUseOutputWindow = TRUE; // stored ticked: still off for a Windows program
    ASSERT_EQ(IDCANCEL, Show(dialog, [&](HWND window) {
                  for (const SCase& c : cases)
                  {
                      ::SetDlgItemTextW(window, IDC_TOOL_DESCRIPTION, c.description);
                      ::SetDlgItemTextW(window, IDC_TOOL_COMMAND, c.command);
                      EXPECT_EQ(c.ok, Enabled(window, IDOK)) << c.description << " " << CStringA(c.command).GetString();
                      EXPECT_EQ(c.useOutput, Enabled(window, IDC_TOOL_USE_OUTPUT)) << c.description;
                      for (int id : {IDC_TOOL_CLOSE_ON_EXIT, IDC_TOOL_END_LINE, IDC_TOOL_OUTPUT_PANE, IDC_TOOL_NEW_DOCUMENT})
                          EXPECT_EQ(c.useOutput, Enabled(window, id)) << c.description << " " << id;
                      EXPECT_EQ(0, c.hint.CompareNoCase(Text(window, IDC_TOOL_HINT)))
                          << CStringA(c.command).GetString() << ": " << CStringA(Text(window, IDC_TOOL_HINT)).GetString();
                  }
                  // Unticking the option disables the four below it.
                  ::SetDlgItemTextW(window, IDC_TOOL_COMMAND, console);
                  ::CheckDlgButton(window, IDC_TOOL_USE_OUTPUT, BST_UNCHECKED);
                  Click(window, IDC_TOOL_USE_OUTPUT);
                  EXPECT_FALSE(Enabled(window, IDC_TOOL_END_LINE));
                  EXPECT_TRUE(Enabled(window, IDC_TOOL_USE_OUTPUT));
                  // Enter reaches OK while it is disabled: the dialog stays (it ends by Cancel).
                  ::SetDlgItemTextW(window, IDC_TOOL_DESCRIPTION, L"");
                  ::SendMessageW(window, WM_COMMAND, IDOK, 0);
                  ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
              }));
}

// The fields come back as typed, the file types without blanks in lower case and the hot
// key in the stored form (Ctrl+Shift+F9 is 0x0C0078); what was stored shows on opening.
TEST_F(ToolDlgTest, ValuesComeBackWithFileTypesLoweredAndTheHotKeyStored)
{
    CToolDlg dialog;
    dialog.m_strDescription = L"Echo";
    dialog.m_strCommand = tooltest::ArgEchoPath().c_str();
    dialog.m_dwHotKey = (FALT << 16) | 'K';
    dialog.m_nOutputPane = 2;
    dialog.m_bUseOutputWindow = TRUE;
    WORD shownKey = 0;
    CString shownPane;
    ASSERT_EQ(IDOK, Show(dialog, [&](HWND window) {
                  shownKey = LOWORD(::SendDlgItemMessageW(window, IDC_TOOL_HOTKEY, HKM_GETHOTKEY, 0, 0));
                  shownPane = Text(window, IDC_TOOL_OUTPUT_PANE);
                  ::SetDlgItemTextW(window, IDC_TOOL_FILE_TYPES, L"HTM, Html");
                  ::SetDlgItemTextW(window, IDC_TOOL_ARGUMENTS, L"\"%FILEPATH%\"");
                  ::SendDlgItemMessageW(window, IDC_TOOL_HOTKEY, HKM_SETHOTKEY,
                                        MAKEWORD(VK_F9, HOTKEYF_CONTROL | HOTKEYF_SHIFT | HOTKEYF_EXT), 0);
                  ::CheckDlgButton(window, IDC_TOOL_ONE_INSTANCE, BST_CHECKED);
                  ::PostMessageW(window, WM_COMMAND, IDOK, 0);
              }));
    EXPECT_EQ(MAKEWORD('K', HOTKEYF_ALT), shownKey);
    EXPECT_EQ(CString(L"Pane 2"), shownPane);
    EXPECT_EQ(CString(L"htm,html"), dialog.m_strFileTypes);
    EXPECT_EQ(CString(L"\"%FILEPATH%\""), dialog.m_strArguments);
    EXPECT_EQ(0x0C0078u, dialog.m_dwHotKey);
    EXPECT_EQ(CString(L"Ctrl+Shift+F9"), dialog.GetHotKeyText());
    EXPECT_TRUE(dialog.m_bOneInstanceOnly);
    EXPECT_EQ(2, dialog.m_nOutputPane);
    for (DWORD hotKey : {0x0C0078u, 0x100041u, 0x040070u, 0u})
        EXPECT_EQ(hotKey, CToolDlg::HotKeyFromControl(CToolDlg::HotKeyToControl(hotKey))) << hotKey;
}

// Menu 183: the parameters' popup inserts a variable where the selection was; the folder's
// popup inserts into the working folder, and its Browse For Folder replaces the whole text
// (Cancel leaves it).
TEST_F(ToolDlgTest, VariablesMenuInsertsIntoItsFieldAndBrowseReplacesTheFolder)
{
    CLocMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TOOL_VARIABLES_MENU));
    ASSERT_NE(nullptr, menu.GetSubMenu(0));
    ASSERT_NE(nullptr, menu.GetSubMenu(1));
    EXPECT_EQ(25, menu.GetSubMenu(0)->GetMenuItemCount()); // 22 variables, 3 separators
    EXPECT_EQ(4, menu.GetSubMenu(1)->GetMenuItemCount());

    CToolDlg dialog;
    dialog.m_strArguments = L"-a OLD -b";
    dialog.m_strInitialFolder = L"C:\\work";
    CString arguments;
    CString folder;
    CString browsed;
    CString cancelled;
    ASSERT_EQ(IDCANCEL, Show(dialog, [&](HWND window) {
                  ::SendDlgItemMessageW(window, IDC_TOOL_ARGUMENTS, EM_SETSEL, 3, 6);
                  dialog.OnVariableCommand(ID_TOOL_VAR_SFILEPATH);
                  ::SendMessageW(window, WM_COMMAND, ID_TOOL_VAR_PROJECT_ORG, 0);
                  arguments = Text(window, IDC_TOOL_ARGUMENTS);
                  ::SendDlgItemMessageW(window, IDC_TOOL_FOLDER, EM_SETSEL, 0, -1);
                  dialog.OnVariableCommand(ID_TOOL_FOLDER_FILEDIR);
                  folder = Text(window, IDC_TOOL_FOLDER);
                  dialog.OnVariableCommand(ID_TOOL_FOLDER_BROWSE); // cancelled: no answer
                  cancelled = Text(window, IDC_TOOL_FOLDER);
                  host.folderAnswer = L"D:\\chosen folder";
                  dialog.OnVariableCommand(ID_TOOL_FOLDER_BROWSE);
                  browsed = Text(window, IDC_TOOL_FOLDER);
                  ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
              }));
    // Quoted where the user would quote it; right after a quote, as it stands.
    EXPECT_EQ(CString(L"-a \"%SFILEPATH%\"%PROJECT_ORG% -b"), arguments);
    EXPECT_EQ(CString(L"%FILEDIR%"), folder);
    EXPECT_EQ(folder, cancelled);
    EXPECT_EQ(CString(L"D:\\chosen folder"), browsed);
}

// Browse puts the chosen program in; Change Icon opens on the command while there is no
// icon file and keeps the choice; Cancel of either changes nothing.
TEST_F(ToolDlgTest, BrowseAndChangeIconTakeTheChoice)
{
    const CString program = tooltest::ArgEchoPath().c_str();
    const CString icons = SystemProgram(L"shell32.dll");
    CToolDlg dialog;
    dialog.m_strDescription = L"Echo";
    dialog.m_nIconIndex = -1;
    bool okBefore = true;
    bool okAfter = false;
    HICON shown = nullptr;
    ASSERT_EQ(IDOK, Show(dialog, [&](HWND window) {
                  Click(window, IDC_TOOL_BROWSE); // cancelled
                  okBefore = Enabled(window, IDOK);
                  host.programAnswer = program;
                  Click(window, IDC_TOOL_BROWSE);
                  okAfter = Enabled(window, IDOK);
                  Click(window, IDC_TOOL_CHANGE_ICON); // cancelled
                  host.iconAnswer = icons;
                  host.iconIndexAnswer = 3;
                  Click(window, IDC_TOOL_CHANGE_ICON);
                  shown = reinterpret_cast<HICON>(::SendDlgItemMessageW(window, IDC_TOOL_ICON, STM_GETICON, 0, 0));
                  ::PostMessageW(window, WM_COMMAND, IDOK, 0);
              }));
    EXPECT_FALSE(okBefore);
    EXPECT_TRUE(okAfter);
    EXPECT_EQ(program, dialog.m_strCommand);
    EXPECT_EQ(program, host.iconAskedWith);
    EXPECT_EQ(0, host.iconIndexAskedWith);
    EXPECT_EQ(icons, dialog.m_strIconFile);
    EXPECT_EQ(3, dialog.m_nIconIndex);
    EXPECT_NE(nullptr, shown);
}

// Example shows the line a run would start from the texts as typed; with Prompt parameters
// ticked it asks for them first (Cancel: no example). The record keeps its own values.
TEST_F(ToolDlgTest, ExampleShowsTheExpandedLineAndAsksForPromptedParameters)
{
    host.hasDocument = TRUE;
    host.documentPath = L"C:\\a b\\doc.txt";
    const CString program = tooltest::ArgEchoPath().c_str();
    CToolDlg dialog;
    dialog.m_strDescription = L"Echo";
    dialog.m_strCommand = program;
    dialog.m_strArguments = L"stored";
    ASSERT_EQ(IDCANCEL, Show(dialog, [&](HWND window) {
                  ::SetDlgItemTextW(window, IDC_TOOL_ARGUMENTS, L"%FILENAME% x");
                  ::SetDlgItemTextW(window, IDC_TOOL_FOLDER, L"%FILEDIR%");
                  ::CheckDlgButton(window, IDC_TOOL_USE_OUTPUT, BST_CHECKED); // no console of its own
                  Click(window, IDC_TOOL_EXAMPLE);
                  ::CheckDlgButton(window, IDC_TOOL_PROMPT, BST_CHECKED);
                  host.promptAccepts = FALSE;
                  Click(window, IDC_TOOL_EXAMPLE);
                  host.promptAccepts = TRUE;
                  host.promptAnswer = L"-p %FILEEXT%";
                  Click(window, IDC_TOOL_EXAMPLE);
                  ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
              }));
    ASSERT_EQ(2u, host.messages.size());
    EXPECT_EQ(L"Command:\n\"" + program + L"\" doc x\n\nWorking Folder:\nC:\\a b", host.messages[0]);
    EXPECT_EQ(L"Command:\n\"" + program + L"\" -p txt\n\nWorking Folder:\nC:\\a b", host.messages[1]);
    EXPECT_EQ(2, host.prompts);
    EXPECT_EQ(CString(L"%FILENAME% x"), host.promptedWith);
    EXPECT_EQ(CString(L"stored"), dialog.m_strArguments);
    EXPECT_FALSE(dialog.m_bPromptArguments);
    EXPECT_FALSE(dialog.m_bUseOutputWindow);
}

// The Example of a console program that runs in a console of its own, with an untitled
// document active: the line the program gets (the console's "& pause" is the run's own), the
// variables that have no value now named with the reason, and the console's wait said.
TEST_F(ToolDlgTest, ExampleNamesTheVariablesWithoutAValueAndTheConsolesWait)
{
    host.hasDocument = TRUE; // untitled: no path
    const CString shell = SystemProgram(L"cmd.exe");
    CToolDlg dialog;
    dialog.m_strDescription = L"Type";
    dialog.m_strCommand = L"cmd.exe";
    dialog.m_strArguments = L"/c type \"%FILEPATH%\" %filename%.bak";
    dialog.m_strInitialFolder = L"%FILEDIR%";
    ASSERT_EQ(IDCANCEL, Show(dialog, [&](HWND window) {
                  Click(window, IDC_TOOL_EXAMPLE);
                  ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
              }));
    ASSERT_EQ(1u, host.messages.size());
    CString unset;
    unset.Format(LoadStringById(IDS_TOOL_EXAMPLE_UNSET), L"%FILEPATH%, %FILEDIR%, %FILENAME%");
    EXPECT_EQ(L"Command:\n\"cmd.exe\" /c type \"%FILEPATH%\" %filename%.bak\n\nWorking Folder:\n%FILEDIR%" + unset +
                  LoadStringById(IDS_TOOL_EXAMPLE_PAUSE),
              host.messages[0]);
    EXPECT_EQ(host.messages[0].Find(L"pause"), -1);
}
